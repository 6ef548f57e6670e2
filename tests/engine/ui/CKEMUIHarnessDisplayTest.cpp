// The interface harness on the real plug-ins under Xvfb: a dialog file opened
// by name draws at the positions the file gives, and input sent through the
// input manager reaches its controls.
#include "tests/engine/ui/UIHarness.h"

#include "tests/engine/ui/UITestControls.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Colours of the "controls" image's list piece (tools/make-ui-skin.py).
const uint32_t kOutline = 0x7785A3;
const uint32_t kPanel = 0x232F4A;
const uint32_t kBackground = 0xFFFFFF;

// Light pixels of the label's text on the dark panel.
bool IsText(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) > 120 && ((pixel >> 8) & 0xFF) > 120 && (pixel & 0xFF) > 120;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// The bounding box of the text pixels inside the panel's inside.
Box TextBox(const UIHarness& ui)
{
    Box box;
    for (int y = 123; y < 318; ++y) {
        for (int x = 153; x < 448; ++x) {
            if (!IsText(ui.Pixel(x, y)))
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

} // namespace

TEST(UIHarnessDisplay, AFramedPanelAndALabelDrawWhereTheFileSaysWithTheDefaultsFileFonts)
{
    UIHarness ui;
    EXPECT_EQ(ui.StartResult(), 0) << "media/dialogs/ui_default.xml is bundled";
    ASSERT_NE(ui.Open("framed_panel.xml"), nullptr);
    ui.Step(0.05f);
    ASSERT_EQ(ui.FrameWidth(), 800);
    ASSERT_EQ(ui.FrameHeight(), 600);
    // For a person to look at: build/ui_screens/.
    ui.SaveFrame(std::string(getenv("QUILLMERE_BINARY_DIR")) + "/ui_screens/framed_panel.ppm");

    // The panel lies at (100 + 50, 80 + 40) and is 300 x 200: a 2-pixel outline around a light inside.
    struct Probe {
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {149, 200, kBackground}, {150, 200, kOutline}, {151, 200, kOutline}, {152, 200, kPanel},
        {300, 120, kOutline},    {300, 122, kPanel},   {449, 200, kOutline}, {450, 200, kBackground},
        {300, 319, kOutline},    {300, 320, kBackground}, {300, 250, kPanel}, {60, 60, kBackground},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ui.PixelNear(p.x, p.y, p.rgb, 6)) << p.x << ", " << p.y << ": " << std::hex << ui.Pixel(p.x, p.y);

    // The label lies at (100 + 60, 80 + 50), 280 x 40, its text centred in it with the font the
    // defaults file gives labels: the text's box is centred on (300, 150) and stays inside the label.
    const Box text = TextBox(ui);
    ASSERT_GT(text.count, 100) << "no text drawn";
    EXPECT_GE(text.left, 160);
    EXPECT_LE(text.right, 440);
    EXPECT_GE(text.top, 130);
    EXPECT_LE(text.bottom, 170);
    EXPECT_NEAR((text.left + text.right) / 2.0, 300.0, 3.0);
    EXPECT_NEAR((text.top + text.bottom) / 2.0, 150.0, 5.0);
    EXPECT_GT(text.right - text.left, 60) << "a word, not a dot";
}

TEST(UIHarnessDisplay, InputThroughTheInputManagerReachesTheControlUnderThePointer)
{
    UIHarness ui;
    ASSERT_NE(ui.Open("framed_panel.xml"), nullptr);
    auto* ok = dynamic_cast<TestControl*>(ui.Find("frame/ok"));
    ASSERT_NE(ok, nullptr);
    ok->takes = {CKEMUI_MSG_MOUSE_MOVE, CKEMUI_MSG_MOUSE_KEY_DOWN, CKEMUI_MSG_MOUSE_KEY_UP};
    EXPECT_EQ(ui.Find("nothing/here"), nullptr);
    EXPECT_EQ(ui.Find(""), ui.Dialog());

    ui.Click(ok);
    ui.Step(0.05f);
    EXPECT_EQ(CKEMUIControl::GetHoverControl(), ok);
    EXPECT_EQ(std::count(ok->received.begin(), ok->received.end(), CKEMUI_MSG_MOUSE_KEY_DOWN), 1);
    EXPECT_EQ(std::count(ok->received.begin(), ok->received.end(), CKEMUI_MSG_MOUSE_KEY_UP), 1);
    EXPECT_EQ(std::count(ok->received.begin(), ok->received.end(), CKEMUI_MSG_UPDATE), 1) << "one update per step";

    ui.MoveTo(5, 5);
    EXPECT_EQ(CKEMUIControl::GetHoverControl(), nullptr);
}
