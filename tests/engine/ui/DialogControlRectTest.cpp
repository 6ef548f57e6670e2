// The end-to-end driver finds a control's screen rectangle in a dialog file
// the way the dialog loader places it.
#include "tests/support/GameDriver.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Children are placed relative to their parent. The class named "skipped" has no classname, and
// the bbrect gives the hit control's own hit area inside it.
const char* kDialog = R"(<?xml version="1.0"?>
<class classname="CKEMUIDialog" name="Dlg" x="100" y="50" width="400" height="300">
  <class classname="CKEMUIButton" name="ok" x="10" y="20" width="80" height="30"/>
  <class name="skipped" x="999" y="999"/>
  <class classname="CKEMUIStatic" name="panel" x="200" y="100" width="150" height="150">
    <class classname="CKEMUIButton" name="inner" x="5.5" y="7" width="20" height="10"/>
    <class classname="CKEMUIButton" name="hit" x="10" y="10" width="100" height="100">
      <bbrect x1="20" y1="30" x2="40" y2="50"/>
    </class>
  </class>
  <class classname="CKEMUIStatic" name="centred" autocenter="TRUE" x="7" y="7" width="200" height="100"/>
</class>
)";

// path names controls from the dialog down, separated by "/". An empty path means the dialog
// itself. want holds left, top, right, bottom.
struct RectCase {
    const char* path;
    ScreenRect want;
};

} // namespace

TEST(DialogControlRect, AddsUpTheParentsAndTakesTheHitRectangle)
{
    ScratchFolder scratch;
    ScratchFolder::Write("dlg.xml", kDialog);
    // ok: (100 + 10, 50 + 20) to (110 + 80, 70 + 30). panel sits at (300, 150), so inner starts at
    // (305.5, 157). hit sits at (310, 160), and its bbrect gives (330, 190) to (350, 210).
    // centred: ((800 - 200) / 2, (600 - 100) / 2) = (300, 250), plus the dialog's (100, 50), gives
    // (400, 300).
    const RectCase cases[] = {
        {"", {100, 50, 500, 350}},
        {"ok", {110, 70, 190, 100}},
        {"panel/inner", {305.5f, 157, 325.5f, 167}},
        {"panel/hit", {330, 190, 350, 210}},
        // Centred on the screen, in its parent's coordinates as the control does it.
        {"centred", {400, 300, 600, 400}},
    };
    for (const RectCase& c : cases) {
        const std::optional<ScreenRect> r = DialogControlRect("dlg.xml", c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_FLOAT_EQ(r->left, c.want.left) << c.path;
        EXPECT_FLOAT_EQ(r->top, c.want.top) << c.path;
        EXPECT_FLOAT_EQ(r->right, c.want.right) << c.path;
        EXPECT_FLOAT_EQ(r->bottom, c.want.bottom) << c.path;
    }
}

// "skipped" has no classname and is not found. "inner" is only reachable as "panel/inner". A
// missing file or an unparseable one gives no rectangle.
TEST(DialogControlRect, MissingControlsAndFilesGiveNothing)
{
    ScratchFolder scratch;
    ScratchFolder::Write("dlg.xml", kDialog);
    ScratchFolder::Write("broken.xml", "<class classname=");
    EXPECT_FALSE(DialogControlRect("dlg.xml", "nope"));
    EXPECT_FALSE(DialogControlRect("dlg.xml", "skipped"));
    EXPECT_FALSE(DialogControlRect("dlg.xml", "inner"));
    EXPECT_FALSE(DialogControlRect("missing.xml", ""));
    EXPECT_FALSE(DialogControlRect("broken.xml", ""));
}
