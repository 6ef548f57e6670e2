// Labels, the image holder and the plane as dialog files build them.
#include "engine/CKEMFont.h"
#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUIImageHolder.h"
#include "engine/ui/CKEMUIPlane.h"
#include "engine/ui/CKEMUIStatic.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/engine/ui/UITestFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each Load writes the given children into an 800 by 600 TestDialog in the same file, loads it and
// hands the root back owned by the caller. Label looks a child up and casts it.
class Labels : public UITestFolder {
protected:
    std::unique_ptr<CKEMUIControl> Load(const std::string& body)
    {
        ScratchFolder::Write("dialogs/labels.xml",
                             "<class classname=\"TestDialog\" name=\"d\" width=\"800\" height=\"600\">" + body +
                                 "</class>");
        // Every test rewrites labels.xml, so the loader cache is cleared before loading.
        CKEMUILoader::ClearCache();
        CKEMUILoader loader;
        return std::unique_ptr<CKEMUIControl>(loader.LoadDialog("labels.xml", nullptr));
    }
    // The cast gives null for a missing child or for one that is not a label, which callers assert
    // on.
    CKEMUIStatic* Label(CKEMUIControl* root, const char* name) { return dynamic_cast<CKEMUIStatic*>(root->FindChild(name)); }
};

} // namespace

TEST_F(Labels, TextComesFromTheStringTableFirstAndAlignmentFromAnExactWord)
{
    ScratchFolder::Write("text.xml", "<strings><string _locID=\"hello\">Hello there</string></strings>");
    CKEMStringTable table;
    table.Load("text.xml");
    auto root = Load("<class classname=\"CKEMUIStatic\" name=\"missing\" text_id=\"nope\" text=\"plain\"/>"
                     "<class classname=\"CKEMUIStatic\" name=\"both\" text_id=\"hello\" text=\"plain\" align=\"right\"/>"
                     "<class classname=\"CKEMUIStatic\" name=\"plain\" text=\"50% off\" align=\"Center\"/>"
                     "<class classname=\"CKEMUIStatic\" name=\"bare\" align=\"center\"/>"
                     "<class classname=\"CKEMUIStatic\" name=\"left\"/>");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        const char* text;
        int32_t alignment;
    } cases[] = {
        {"missing", "???", CKEMUI_ALIGN_LEFT}, // "text_id" naming no string
        {"both", "Hello there", CKEMUI_ALIGN_RIGHT},
        {"plain", "50% off", CKEMUI_ALIGN_CENTER}, // "Center" is not "center": the default centres too
        {"bare", "", CKEMUI_ALIGN_CENTER},
        {"left", "", CKEMUI_ALIGN_LEFT},
    };
    for (const Case& c : cases) {
        CKEMUIStatic* label = Label(root.get(), c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_STREQ(label->GetText(), c.text) << c.name;
        EXPECT_EQ(label->GetAlignment(), c.alignment) << c.name;
        EXPECT_EQ(label->GetRuntimeClass()->kind, CKEMUI_KIND_STATIC);
    }
}

TEST_F(Labels, ACentredWrappingLabelIsPlacedByItsCentreAndOthersByTheirCorner)
{
    auto root = Load("<class classname=\"CKEMUIStatic\" name=\"c\" wrap=\"1\" align=\"center\" x=\"400\" y=\"300\""
                     " width=\"200\" height=\"100\"/>"
                     "<class classname=\"CKEMUIStatic\" name=\"n\" align=\"center\" x=\"400\" y=\"300\""
                     " width=\"200\" height=\"100\"/>"
                     "<class classname=\"CKEMUIStatic\" name=\"l\" wrap=\"1\" x=\"400\" y=\"300\""
                     " width=\"200\" height=\"100\"/>");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        float x, y;
    } cases[] = {{"c", 300, 250}, {"n", 400, 300}, {"l", 400, 300}};
    for (const Case& c : cases) {
        CKEMUIControl* label = root->FindChild(c.name);
        EXPECT_EQ(label->GetX(), c.x) << c.name;
        EXPECT_EQ(label->GetY(), c.y) << c.name;
    }
}

TEST_F(Labels, PressesPassThroughALabelToTheControlBelow)
{
    auto root = Load("<class classname=\"CKEMUIStatic\" name=\"over\" text=\"x\" x=\"10\" y=\"10\" width=\"100\""
                     " height=\"50\"/>"
                     "<class classname=\"TestControl\" name=\"below\" x=\"10\" y=\"10\" width=\"100\" height=\"50\"/>");
    ASSERT_NE(root, nullptr);
    auto* below = dynamic_cast<TestControl*>(root->FindChild("below"));
    below->takes = {CKEMUI_MSG_MOUSE_KEY_DOWN};
    // The label reports no hit at a point inside its own rectangle. The mouse down at (50, 30)
    // therefore passes on to the control below, which is set to take it and ends up in handledBy.
    EXPECT_EQ(root->FindChild("over")->HitTest(50, 30), 0);
    CKEMUIMouseKeyDown down(50, 30, 0);
    EXPECT_NE(root->HandleMessage(&down), 0);
    EXPECT_EQ(down.handledBy, below);
}

TEST_F(Labels, ALabelDrawsItsTextLiterallyAndTheCloneKeepsTextButNotScale)
{
    Fonts();
    auto root = Load("<class classname=\"CKEMUIStatic\" name=\"l\" text=\"%d%s\" x=\"20\" y=\"30\""
                     " width=\"200\" height=\"40\"/>");
    ASSERT_NE(root, nullptr);
    CKEMUIStatic* label = Label(root.get(), "l");
    ASSERT_NE(label, nullptr);
    CKEMUIElement look;
    // LoadFont returns 0 and fills look.font. Element 0 then draws with that font, so the redraw's
    // lines can be read back from it.
    ASSERT_EQ(manager->LoadFont("ui_14.fnt", &look.font), 0);
    label->SetElement(0, &look);
    label->SetTextScale(2.0f);
    CKEMUIRedrawMsg redraw(0.1f);
    label->OnMessage(&redraw);
    CKEMFont* font = manager->GetFont(label->GetElement(0)->font);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetLines().size(), 1u);
    // There is one line holding the format characters as they stand, so the text is not run
    // through a formatter.
    EXPECT_EQ(font->GetLines()[0], "%d%s");

    std::unique_ptr<CKEMUIControl> copy(label->Clone());
    auto* copied = dynamic_cast<CKEMUIStatic*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied->GetText(), "%d%s");
    // The clone is back at scale 1, although the original was set to 2.
    EXPECT_EQ(copied->GetTextScale(), 1.0f);
}

TEST_F(Labels, AnImageHolderKeepsItsSourceRectangleForAnIdWithoutATexture)
{
    // Image writes photo.png so that SetImage can load a real texture for element 0.
    Image("photo");
    CKEMUIImageHolder holder(nullptr);
    holder.SetImage("photo.png");
    ASSERT_GE(holder.GetElementCount(), 1);
    EXPECT_GE(holder.GetElement(0)->texture, 0);
    CKEMUIElement shown;
    shown.src = CKEMRect{0, 0, 64, 32};
    holder.SetElement(0, &shown);
    // 4242 names no loaded texture. The element still takes the id and keeps the 64 by 32 source
    // rectangle set just before.
    holder.SetTexture(4242);
    EXPECT_EQ(holder.GetElement(0)->texture, 4242);
    EXPECT_EQ(holder.GetElement(0)->src.right, 64);
    EXPECT_EQ(holder.GetElement(0)->src.bottom, 32);
    CKEMUIMouseMove move(1, 1);
    // Mouse moves over the holder are answered with 1.
    EXPECT_EQ(holder.OnMessage(&move), 1);

    CKEMUIPlane plane(nullptr);
    EXPECT_EQ(plane.GetRuntimeClass()->kind, CKEMUI_KIND_PLANE);
    EXPECT_EQ(holder.GetRuntimeClass()->kind, CKEMUI_KIND_IMAGE_HOLDER);
}
