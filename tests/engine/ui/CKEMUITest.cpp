// The default looks: the built-in set, the defaults file over it, and the
// element syntax they share with dialog files.
#include "engine/ui/CKEMUI.h"

#include "engine/ui/CKEMUIControl.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/engine/ui/UITestFolder.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the built-in set. SetUp writes the three images the set draws from and
// then builds it, so GetDefaults holds 19 entries before any file is read. Colours compare as
// 0xAARRGGBB words.
class Defaults : public UITestFolder {
protected:
    void SetUp() override
    {
        UITestFolder::SetUp();
        for (const char* name : {"controls", "slider", "slider_track"})
            Image(name);
        // The set is built after the images exist, since the tests expect each textured entry to
        // hold a valid id.
        ASSERT_EQ(ui.CreateDefaultSkins(), 0);
    }
    // Loads the name again and expects the id the set already uses. The result stays -1 if
    // LoadTexture leaves the id untouched.
    int32_t TextureId(const char* name)
    {
        int32_t id = -1;
        manager->LoadTexture(name, &id);
        return id;
    }
    // Writes a defaults file whose "default_elements" holds these element nodes.
    static void DefaultsFile(const std::string& elements)
    {
        // Every test writes the same ui_default.xml path, with the entries placed inside ui and
        // default_elements.
        ScratchFolder::Write("ui_default.xml", "<?xml version=\"1.0\"?><ui><default_elements>" + elements +
                                                   "</default_elements></ui>");
    }

    CKEMUI ui;
};

} // namespace

TEST_F(Defaults, TheBuiltInSetHoldsEveryLookWithItsTextureRectangleAndColours)
{
    // There is one row per built-in entry, keyed by kind and element index. Going by the names
    // test below, kind 1 is button, 3 static, 10 listbox and 14 hscrollbar.
    struct Case {
        int32_t kind, index;
        const char* texture;  // null: none
        CKEMRect src;
        uint32_t texNormal, texMouseOver, textNormal, texCurrent, textCurrent;
    } cases[] = {
        {3, 0, "controls", {0, 0, 0, 0}, 0, 0, 0xC8C8C8C8, 0, 0},
        {0, 0, nullptr, {0, 0, 0, 0}, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0},
        {0, 1, "controls", {8, 216, 198, 241}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {1, 0, "controls", {29, 10, 39, 33}, 0x96FFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0},
        {1, 1, "controls", {29, 10, 39, 33}, 0, 0xA0FFFFFF, 0xFF000000, 0xFFFFFFFF, 0},
        {2, 0, "controls", {29, 10, 39, 33}, 0xFFFFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {2, 1, "controls", {29, 10, 39, 33}, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {2, 2, "controls", {29, 10, 39, 33}, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {13, 0, "controls", {0, 0, 0, 0}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {11, 0, "controls", {213, 94, 235, 94}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {11, 3, "controls", {237, 71, 254, 114}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {8, 0, "controls", {1, 37, 210, 65}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {10, 0, "controls", {4, 71, 208, 212}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF7FC8FF, 0xFFFFFFFF, 0},
        {10, 1, "controls", {8, 216, 198, 241}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {14, 0, "slider", {0, 0, 213, 21}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {14, 1, "slider_track", {0, 0, 27, 29}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
    };
    EXPECT_EQ(ui.GetDefaults().size(), 19u);
    for (const Case& c : cases) {
        const CKEMUIElement* e = ui.GetDefaultElementState(c.kind, c.index);
        ASSERT_NE(e, nullptr) << c.kind << "," << c.index;
        EXPECT_EQ(e->texture, c.texture ? TextureId(c.texture) : -1) << c.kind << "," << c.index;
        // For a textured row the id must also be non-negative, so two failed loads of -1 cannot
        // pass the equality above.
        EXPECT_GE(c.texture ? e->texture : 0, 0);
        EXPECT_EQ(e->font, -1);
        EXPECT_EQ(e->useDivrect, 0);
        EXPECT_EQ(e->src.left, c.src.left);
        EXPECT_EQ(e->src.top, c.src.top);
        EXPECT_EQ(e->src.right, c.src.right);
        EXPECT_EQ(e->src.bottom, c.src.bottom);
        EXPECT_EQ(e->texColor.colors[CKEMUI_STATE_NORMAL], c.texNormal) << c.kind << "," << c.index;
        EXPECT_EQ(e->texColor.colors[CKEMUI_STATE_MOUSEOVER], c.texMouseOver) << c.kind << "," << c.index;
        EXPECT_EQ(e->textColor.colors[CKEMUI_STATE_NORMAL], c.textNormal) << c.kind << "," << c.index;
        EXPECT_EQ(e->texColor.current, c.texCurrent) << c.kind << "," << c.index;
        EXPECT_EQ(e->textColor.current, c.textCurrent) << c.kind << "," << c.index;
    }
    // (2, 3) is a built-in entry missing from the table, and only this one colour is checked for
    // it.
    EXPECT_EQ(ui.GetDefaultElementState(2, 3)->texColor.colors[CKEMUI_STATE_DISABLED], 0xFFFFFFFFu);
    EXPECT_EQ(ui.GetDefaultElementState(2, 2)->texColor.colors[CKEMUI_STATE_PRESSED], 0xFFFFFFFFu);
    // Checkbox, kind 4, has no built-in look.
    EXPECT_EQ(ui.GetDefaultElementState(4, 0), nullptr);
}

TEST_F(Defaults, WithoutTheFileTheBuiltInSetStaysAndTheAnswerIsNoFile)
{
    // A missing path, a null path and a file that does not parse, whose element is never closed,
    // all return CKEM_NO_FILE and leave the built-in entries as they were.
    EXPECT_EQ(ui.LoadDefaults("media\\dialogs\\ui_default.xml"), CKEM_NO_FILE);
    EXPECT_EQ(ui.LoadDefaults(nullptr), CKEM_NO_FILE);
    ScratchFolder::Write("broken.xml", "<ui><default_elements>");
    EXPECT_EQ(ui.LoadDefaults("broken.xml"), CKEM_NO_FILE);
    EXPECT_EQ(ui.GetDefaults().size(), 19u);
    EXPECT_EQ(ui.GetDefaultElementState(1, 0)->texture, TextureId("controls")) << "buttons draw from the built-in image";

    ScratchFolder::Write("no_list.xml", "<ui><something/></ui>");
    // A file that parses but has no default_elements list succeeds and changes nothing.
    EXPECT_EQ(ui.LoadDefaults("no_list.xml"), 0);
    EXPECT_EQ(ui.GetDefaults().size(), 19u);
}

TEST_F(Defaults, AnEntryChangesOnlyWhatItNamesAndNewEntriesStartFromTheOneBefore)
{
    Image("other");
    // In the first entry, r 300 keeps its low byte 44 and g -1 becomes 255, giving 0xFF2CFF00. The
    // "Normal" state and the colour child match nothing and are skipped. A pair with no entry yet
    // starts as a copy of what the previous element node produced and is then edited. So (8, 2)
    // inherits the mouse-over colour of (1, 1), and (10, 3) inherits the texture of (8, 2). The
    // node named other is not an element and is passed over.
    DefaultsFile(
        // (1, 1) exists: only its text colours change.
        "<element control=\"button\" subelem=\"button_main\">"
        "  <fontColors><color state=\"normal\" r=\"300\" g=\"-1\" b=\"0\" a=\"255\"/>"
        "  <color state=\"Normal\" r=\"1\"/><colour state=\"focus\" r=\"1\"/></fontColors>"
        "</element>"
        // (8, 2) is new: it starts from what (1, 1) left, then takes a texture and a colour.
        "<element control=\"editbox\" subelem=\"image_button_pressed\">"
        "  <texture name=\"other\" left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/>"
        "  <textureColors><color state=\"pressed\" r=\"0\" g=\"0\" b=\"255\" a=\"128\"/></textureColors>"
        "</element>"
        // (10, 3) is new too and names only its text colours: the rest comes from (8, 2).
        "<element control=\"listbox\" subelem=\"image_button_disabled\">"
        "  <fontColors><color state=\"hidden\" r=\"0\" g=\"0\" b=\"0\" a=\"1\"/></fontColors>"
        "</element>"
        // Both spellings address the label's element.
        "<element control=\"static\" subelem=\"staic_main\">"
        "  <fontColors><color state=\"focus\" r=\"0\" g=\"255\" b=\"0\" a=\"255\"/></fontColors>"
        "</element>"
        "<element control=\"static\" subelem=\"static_main\">"
        "  <fontColors><color state=\"pressed\" r=\"0\" g=\"0\" b=\"255\" a=\"255\"/></fontColors>"
        "</element>"
        "<other control=\"dialog\" subelem=\"dialog_main\"/>");
    ASSERT_EQ(ui.LoadDefaults("ui_default.xml"), 0);

    const CKEMUIElement* face = ui.GetDefaultElementState(1, 1);
    EXPECT_EQ(face->texture, TextureId("controls"));
    EXPECT_EQ(face->src.left, 29);
    EXPECT_EQ(face->src.bottom, 33);
    EXPECT_EQ(face->texColor.colors[CKEMUI_STATE_MOUSEOVER], 0xA0FFFFFFu);
    EXPECT_EQ(face->textColor.colors[CKEMUI_STATE_NORMAL], 0xFF2CFF00u) << "r 300 is 44, g -1 is 255";
    EXPECT_EQ(face->textColor.colors[CKEMUI_STATE_FOCUS], 0xFF000000u) << "unknown states and children change nothing";

    const CKEMUIElement* edit = ui.GetDefaultElementState(8, 2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->texture, TextureId("other"));
    EXPECT_EQ(edit->src.right, 3);
    // r 0, g 0, b 255 and a 128 pack as 0x800000FF.
    EXPECT_EQ(edit->texColor.colors[CKEMUI_STATE_PRESSED], 0x800000FFu);
    EXPECT_EQ(edit->texColor.colors[CKEMUI_STATE_MOUSEOVER], 0xA0FFFFFFu) << "carried over from (1, 1)";
    EXPECT_EQ(edit->textColor.colors[CKEMUI_STATE_NORMAL], 0xFF2CFF00u);

    const CKEMUIElement* list = ui.GetDefaultElementState(10, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->texture, TextureId("other"));
    EXPECT_EQ(list->texColor.colors[CKEMUI_STATE_PRESSED], 0x800000FFu);
    // Only a is 1 in this state, so the word is 0x01000000.
    EXPECT_EQ(list->textColor.colors[CKEMUI_STATE_HIDDEN], 0x01000000u);

    const CKEMUIElement* label = ui.GetDefaultElementState(3, 0);
    EXPECT_EQ(label->textColor.colors[CKEMUI_STATE_FOCUS], 0xFF00FF00u);
    EXPECT_EQ(label->textColor.colors[CKEMUI_STATE_PRESSED], 0xFF0000FFu);
    // The count is 19 built-in entries plus the new pairs (8, 2) and (10, 3). Both static
    // spellings edit (3, 0).
    EXPECT_EQ(ui.GetDefaults().size(), 21u);
}

TEST_F(Defaults, FontsOfEntriesAndTheBundledDefaultsFile)
{
    Fonts();
    // A font that loads gives the entry its id. One that does not load leaves font at -1 instead
    // of failing the whole file.
    DefaultsFile("<element control=\"static\" subelem=\"static_main\"><font name=\"ui_14.fnt\"/></element>"
                 "<element control=\"button\" subelem=\"button_main\"><font name=\"missing.fnt\"/></element>");
    ASSERT_EQ(ui.LoadDefaults("ui_default.xml"), 0);
    int32_t id = -1;
    // Loading the name again gives the id to compare with.
    manager->LoadFont("ui_14.fnt", &id);
    EXPECT_GE(id, 0);
    EXPECT_EQ(ui.GetDefaultElementState(3, 0)->font, id);
    EXPECT_EQ(ui.GetDefaultElementState(1, 1)->font, -1) << "a font that does not load";

    // The bundled file gives a font to every look that draws text.
    CKEMUI bundled;
    bundled.CreateDefaultSkins();
    // The bundled file sits under the directory named by QUILLMERE_SOURCE_DIR and is read over a
    // fresh built-in set of its own.
    const std::string file = std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/data/media/dialogs/ui_default.xml";
    ASSERT_EQ(bundled.LoadDefaults(file.c_str()), 0);
    // These are the pairs whose looks draw text, and each must end up with a font the manager
    // knows.
    for (auto [kind, index] : {std::pair{3, 0}, {1, 0}, {1, 1}, {2, 0}, {0, 1}, {10, 0}, {10, 1}, {8, 0}}) {
        ASSERT_NE(bundled.GetDefaultElementState(kind, index), nullptr);
        EXPECT_NE(manager->GetFont(bundled.GetDefaultElementState(kind, index)->font), nullptr) << kind << "," << index;
    }
    EXPECT_EQ(bundled.GetDefaults().size(), 19u) << "the bundled file only changes built-in looks";
}

TEST_F(Defaults, UnknownKindsAndElementsAreStoredUnderMinusOne)
{
    // "Button" is not a kind name, so its entry is stored as kind -1 with index 1 from
    // button_main. The element with no control and an unknown subelem lands at (-1, -1). A colour
    // giving only a reads the absent channels as 0, which makes 0x07000000. The real button entry
    // stays 0xFF000000.
    DefaultsFile("<element control=\"Button\" subelem=\"button_main\"><fontColors>"
                 "<color state=\"normal\" a=\"7\"/></fontColors></element>"
                 "<element subelem=\"nothing\"/>");
    ASSERT_EQ(ui.LoadDefaults("ui_default.xml"), 0);
    ASSERT_NE(ui.GetDefaultElementState(-1, 1), nullptr) << "kind names compare exactly";
    EXPECT_EQ(ui.GetDefaultElementState(-1, 1)->textColor.colors[0], 0x07000000u);
    EXPECT_NE(ui.GetDefaultElementState(-1, -1), nullptr);
    EXPECT_EQ(ui.GetDefaultElementState(1, 1)->textColor.colors[0], 0xFF000000u);
}

TEST(CKEMUIElementNames, KindElementAndStateNames)
{
    // Lookups compare exactly, so a case difference or a trailing space gives -1, and so does a
    // null name. The misspelt "staic_main" is accepted alongside "static_main", and both give 0.
    struct Case {
        int32_t (*lookup)(const char*);
        const char* name;
        int32_t value;
    } cases[] = {
        {CKEMUIKindFromName, "dialog", 0},          {CKEMUIKindFromName, "button", 1},
        {CKEMUIKindFromName, "image_button", 2},    {CKEMUIKindFromName, "static", 3},
        {CKEMUIKindFromName, "checkbox", 4},        {CKEMUIKindFromName, "editbox", 8},
        {CKEMUIKindFromName, "listbox", 10},        {CKEMUIKindFromName, "scrollbar", 11},
        {CKEMUIKindFromName, "plane", 12},          {CKEMUIKindFromName, "image_holder", 13},
        {CKEMUIKindFromName, "hscrollbar", 14},     {CKEMUIKindFromName, "Static", -1},
        {CKEMUIKindFromName, nullptr, -1},          {CKEMUISubelemFromName, "staic_main", 0},
        {CKEMUISubelemFromName, "static_main", 0},  {CKEMUISubelemFromName, "dialog_caption", 1},
        {CKEMUISubelemFromName, "button_back", 0},  {CKEMUISubelemFromName, "image_button_disabled", 3},
        {CKEMUISubelemFromName, "button_main ", -1}, {CKEMUIStateFromName, "mouseover", 4},
        {CKEMUIStateFromName, "pressed", 5},        {CKEMUIStateFromName, "mouseOver", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(c.name), c.value) << (c.name ? c.name : "(null)");
}

TEST(CKEMUIElementNodes, PositionsWalkTheElementChildrenOnly)
{
    pug::xml_parser parser;
    ScratchFolder folder;
    // Counted from 0 with text included, the list's children are x, element, text, y and element.
    // Positions are these child indices, and the walk stops only at element nodes.
    ScratchFolder::Write("list.xml", "<list><x/><element control=\"button\" subelem=\"button_main\"/>text<y/>"
                                     "<element/></list>");
    ASSERT_TRUE(parser.parse_file("list.xml"));
    CKEMXMLLoader loader;
    pug::xml_node list = parser.document().first_child();
    // The start position is 0 for a node with children, while the childless x gives -2 at the end.
    int32_t position = FirstElementNode(list);
    EXPECT_EQ(position, 0);
    // The value 99 shows that each call overwrites kind and index.
    int32_t kind = 99, index = 99;
    ASSERT_TRUE(NextElementNode(&loader, list, position, kind, index));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(NextElementNode(&loader, list, position, kind, index));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(index, -1);
    // Past the last element node the position becomes -2, and further calls stay there and return
    // false.
    EXPECT_FALSE(NextElementNode(&loader, list, position, kind, index));
    EXPECT_EQ(position, -2);
    EXPECT_FALSE(NextElementNode(&loader, list, position, kind, index));
    EXPECT_EQ(position, -2);

    CKEMUIElement element;
    // ParseElement fails for position -1 and for a child that is not an element node. Position 1
    // is the button entry and parses.
    EXPECT_FALSE(CKEMUIControl::ParseElement(&loader, list, -1, element));
    EXPECT_FALSE(CKEMUIControl::ParseElement(&loader, list, 0, element)) << "not an element node";
    EXPECT_TRUE(CKEMUIControl::ParseElement(&loader, list, 1, element));
    EXPECT_EQ(FirstElementNode(parser.document().first_child().child(0)), -2);
}
