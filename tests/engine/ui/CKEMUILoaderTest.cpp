// The dialog loader: the document cache, building trees by class name, the
// common attributes every control reads, and damaged files.
#include "engine/ui/CKEMUILoader.h"

#include "engine/ui/CKEMUIControl.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/engine/ui/UITestFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Loader : public UITestFolder {
protected:
    // The loader returns the root of a new tree, and the unique_ptr makes the test its owner.
    std::unique_ptr<CKEMUIControl> Load(const char* file, void* userData = nullptr)
    {
        CKEMUILoader loader;
        return std::unique_ptr<CKEMUIControl>(loader.LoadDialog(file, userData));
    }
    // dynamic_cast gives null for a found control that is not a TestControl, and likewise when no
    // control is found.
    static TestControl* Find(CKEMUIControl* root, const char* name)
    {
        return dynamic_cast<TestControl*>(root->FindChild(name));
    }
};

} // namespace

TEST_F(Loader, BuildsTheTreeInDocumentOrderAndDropsWhatItCannotCreate)
{
    auto root = Load("tree.xml");
    ASSERT_NE(root, nullptr);
    // The root's class compares as "TestDialog", and the streamed message credits this to class
    // names being matched without regard to case.
    EXPECT_STREQ(root->GetRuntimeClass()->name, "TestDialog") << "class names ignore case";
    EXPECT_STREQ(root->GetName(), "tree");
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_STREQ(root->GetChild(0)->GetName(), "front");
    CKEMUIControl* panel = root->GetChild(1);
    EXPECT_STREQ(panel->GetName(), "panel");
    ASSERT_EQ(panel->GetChildCount(), 1) << "class elements without attributes or classname are skipped";
    CKEMUIControl* inner = panel->GetChild(0);
    EXPECT_EQ(inner->GetChildCount(), 0) << "an unknown class drops its subtree";
    EXPECT_EQ(inner->GetParent(), panel);

    float sx, sy;
    // The inner control's screen position adds up its parents' offsets. Its hit area reaches x 145
    // but not x 146.
    inner->GetScreenPosition(sx, sy);
    EXPECT_EQ(sx, 125);
    EXPECT_EQ(sy, 95);
    EXPECT_TRUE(inner->HitTest(125, 95));
    EXPECT_TRUE(inner->HitTest(145, 115));
    EXPECT_FALSE(inner->HitTest(146, 115));

    // The root's own states (its "default_elements") styled its buttons before they read their nodes.
    ASSERT_GE(root->GetChild(0)->GetElementCount(), 2);
    // The front child's second element carries the colour of the root's default elements. That
    // only happens if the defaults were applied before the child read its own node.
    EXPECT_EQ(root->GetChild(0)->GetElement(1)->texColor.colors[CKEMUI_STATE_NORMAL], 0xFF0A141Eu);
}

TEST_F(Loader, TheSameFileIsParsedOnceAndGivesIndependentTrees)
{
    auto first = Load("tree.xml");
    ASSERT_NE(first, nullptr);
    // The parsed document stays cached under the name it was loaded by. Rewriting the file below
    // must not change what the second load builds.
    pug::xml_parser* document = CKEMUILoader::GetDocument("tree.xml");
    // A changed file is not read again while its document is cached.
    ScratchFolder::Write("dialogs/tree.xml", "<class classname=\"TestControl\" name=\"changed\"/>");
    auto second = Load("tree.xml");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CKEMUILoader::GetDocument("tree.xml"), document);
    EXPECT_STREQ(second->GetName(), "tree");
    // Each load builds new controls from the cached document, so renaming one tree's child leaves
    // the other tree's child findable.
    EXPECT_NE(second.get(), first.get());
    EXPECT_NE(second->GetChild(0), first->GetChild(0));
    second->FindChild("front")->SetName("renamed");
    EXPECT_NE(first->FindChild("front"), nullptr);

    // Clearing the cache drops the document, so the next load reads the rewritten file and its
    // root is named "changed".
    CKEMUILoader::ClearCache();
    auto third = Load("tree.xml");
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->GetName(), "changed") << "after clearing the cache the file is read again";
}

// A name that opens as given wins: "local.xml" loads the working-folder file, not the one in
// "dialogs/".
TEST_F(Loader, ANameThatOpensAsGivenIsUsedAsGivenElseTheFolderGoesInFront)
{
    ScratchFolder::Write("local.xml", "<class classname=\"TestControl\" name=\"working_dir\"/>");
    ScratchFolder::Write("dialogs/local.xml", "<class classname=\"TestControl\" name=\"dialog_folder\"/>");
    struct Case {
        const char* file;
        const char* name;  // of the root, or null when nothing loads
    } cases[] = {
        {"local.xml", "working_dir"},
        {"dialogs\\local.xml", "dialog_folder"},
        {"dialogs/local.xml", "dialog_folder"},
        {"tree.xml", "tree"},
        {"DIALOGS\\TREE.XML", "tree"},  // paths are matched without regard to case, as on Windows
        {"missing.xml", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        auto root = Load(c.file);
        if (!c.name) {
            EXPECT_EQ(root, nullptr);
            continue;
        }
        ASSERT_NE(root, nullptr) << c.file;
        EXPECT_STREQ(root->GetName(), c.name) << c.file;
    }
    // The cache key is the path as spelled: the bare name maps to the backslash form, and the
    // forward-slash form is a separate entry.
    EXPECT_EQ(CKEMUILoader::GetDocument("tree.xml"), CKEMUILoader::GetDocument("dialogs\\tree.xml"))
        << "the bare name and the name with the folder in front reach one cache entry";
    EXPECT_NE(CKEMUILoader::GetDocument("tree.xml"), CKEMUILoader::GetDocument("dialogs/tree.xml"))
        << "another spelling of the path is another key";
    // A 300-character name gives null.
    EXPECT_EQ(CKEMUILoader::GetDocument(std::string(300, 'a').c_str()), nullptr) << "a path of 260 or more";
}

TEST_F(Loader, AFileThatDoesNotParseIsNotCachedAndIsTriedAgain)
{
    // The first text lacks its closing "/>", so the load fails. Nothing is cached, and the
    // corrected file loads on the next try.
    ScratchFolder::Write("dialogs/later.xml", "<class classname=\"TestControl\"");
    EXPECT_EQ(Load("later.xml"), nullptr);
    ScratchFolder::Write("dialogs/later.xml", "<class classname=\"TestControl\" name=\"fixed\"/>");
    auto root = Load("later.xml");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "fixed");
}

TEST_F(Loader, UserDataIsSetBeforeInitAndInitReachesTheWholeTreeBeforeLoaded)
{
    // Only the root gets the user data; every child reports "-" for it.
    char data[] = "data";
    auto root = Load("tree.xml", data);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetUserData(), data);
    auto* dialog = dynamic_cast<TestControl*>(root.get());
    EXPECT_EQ(dialog->lifecycle, (std::vector<std::string>{"init data", "loaded data"}));
    // Both are routed: every control of the tree hears them, Init first.
    for (CKEMUIControl* control : {root->GetChild(0), root->GetChild(1), root->GetChild(1)->GetChild(0)}) {
        auto* c = dynamic_cast<TestControl*>(control);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->lifecycle, (std::vector<std::string>{"init -", "loaded -"})) << c->GetName();
    }
}

TEST_F(Loader, DamagedDialogFilesGiveNullOrADroppedControlNeverACrash)
{
    // The nesting is 5000 elements deep, and the case expects it to load.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<class classname=\"TestControl\">";
    for (int i = 0; i < 5000; ++i)
        deep += "</class>";
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        bool logged;  // "Failed load dialog"
    } cases[] = {
        {"empty", "", false, false},
        {"truncated", "<class classname=\"TestDialog\"><class", false, false},
        {"binary", std::string("\x00\xff\xfe<\x01", 5), false, false},
        {"text only", "just words", false, false},
        {"root not class", "<dialog classname=\"TestDialog\"/>", false, false},
        {"root without attributes", "<class/>", false, false},
        {"root without classname", "<class name=\"x\"/>", false, false},
        {"unknown root class", "<class classname=\"Nope\"/>", false, true},
        {"empty class name", "<class classname=\"\"/>", false, true},
        {"deep nesting", deep, true, false},
        {"self hint", "<class classname=\"TestDialog\" hint=\"self.xml\"/>", true, false},
        {"strange numbers", "<class classname=\"TestDialog\" x=\"1e40\" y=\"nan\" width=\"-5\" height=\"abc\">"
                            "<elements><element control=\"dialog\" subelem=\"bogus\"/><element/></elements>"
                            "<bbrect x1=\"inf\"/></class>",
         true, false},
    };
    // Each case rewrites self.xml and clears the cache, so the new text is parsed. Only log text
    // written after logBefore is searched for the failure line.
    for (const Case& c : cases) {
        ScratchFolder::Write("dialogs/self.xml", c.text);
        CKEMUILoader::ClearCache();
        const size_t logBefore = LogText().size();
        auto root = Load("self.xml");
        EXPECT_EQ(root != nullptr, c.loads) << c.what;
        const std::string logged = LogText().substr(logBefore);
        EXPECT_EQ(logged.find("Failed load dialog: self.xml") != std::string::npos, c.logged) << c.what << logged;
    }
}

TEST_F(Loader, HintsAreLoadedFromTheirOwnFilesAndOwnedByTheirControl)
{
    auto root = Load("with_hint.xml");
    ASSERT_NE(root, nullptr);
    // The hint is a separate tree with no parent. A control whose hint file does not load gets
    // null.
    CKEMUIControl* hint = root->FindChild("hinted")->GetHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint->GetName(), "hint_root");
    EXPECT_EQ(hint->GetParent(), nullptr);
    EXPECT_EQ(root->FindChild("missing_hint")->GetHint(), nullptr);
}

TEST_F(Loader, CommonAttributesAndLayout)
{
    auto root = Load("layout.xml");
    ASSERT_NE(root, nullptr);

    TestControl* centred = Find(root.get(), "centred");
    // With autocenter the loaded x is ignored, later SetPosition calls are ignored too, and x
    // follows a new width: 350 once the width becomes 100.
    EXPECT_EQ(centred->GetX(), 300) << "autocenter overrides x";
    EXPECT_EQ(centred->GetY(), 250);
    centred->SetPosition(0, 0);
    EXPECT_EQ(centred->GetX(), 300) << "and every later SetPosition";
    EXPECT_EQ(centred->GetY(), 250);
    centred->SetSize(100, 50);
    EXPECT_EQ(centred->GetX(), 350);

    TestControl* boxed = Find(root.get(), "boxed");
    EXPECT_EQ(boxed->HasHitRect(), 1);
    boxed->SetSize(500, 500);
    // The bbrect keeps its own bounds (left −5, bottom 40) after a 500 × 500 resize. The drawing
    // rectangle follows the new size.
    EXPECT_EQ(boxed->GetHitRect().left, -5);
    EXPECT_EQ(boxed->GetHitRect().bottom, 40) << "a bbrect survives a resize";
    EXPECT_EQ(boxed->GetDrawRect().right, 500);
    EXPECT_TRUE(boxed->HitTest(5, 14));

    TestControl* plain = Find(root.get(), "plain");
    plain->SetSize(60, 70);
    EXPECT_EQ(plain->GetHitRect().right, 60) << "without one the hit rectangle follows the size";
    EXPECT_EQ(plain->GetHitRect().bottom, 70);

    TestControl* grown = Find(root.get(), "grown");
    EXPECT_STREQ(grown->GetEvent(), "go");
    EXPECT_EQ(grown->IsVisible(), 0);
    EXPECT_EQ(grown->IsEnabled(), 0);
    EXPECT_EQ(grown->IsDefaultChild(), 1);
    EXPECT_EQ(grown->CanRelease(), 1) << "not an attribute";
    // An element index past the end grows the list to 4. The gaps at 0 and 2 get texture −1 and
    // all-zero colours.
    ASSERT_EQ(grown->GetElementCount(), 4) << "an index past the end grows the list";
    for (int32_t i : {0, 2}) {
        const CKEMUIElement* empty = grown->GetElement(i);
        EXPECT_EQ(empty->texture, -1);
        EXPECT_EQ(empty->texColor.colors[CKEMUI_STATE_NORMAL], 0u);
        EXPECT_EQ(empty->texColor.current, 0u) << "nothing to draw";
    }
    EXPECT_EQ(grown->GetElement(3)->texColor.colors[CKEMUI_STATE_NORMAL], 0x04010203u);
    // Element 1's texture colour stays 0 because the entry of another kind is skipped. Its text
    // colour for the pressed state still comes from the entry without a kind.
    EXPECT_EQ(grown->GetElement(1)->texColor.colors[CKEMUI_STATE_NORMAL], 0u)
        << "another kind's entry is skipped; an entry without a kind is the control's own";
    EXPECT_EQ(grown->GetElement(1)->textColor.colors[CKEMUI_STATE_PRESSED], 0xFFFF0000u);
}

TEST_F(Loader, TextureAndDivrectApplyToEveryElementTheControlHasWhenRead)
{
    Image("frame");
    ScratchFolder::Write("dialogs/textured.xml",
                         "<class classname=\"TestDialog\" width=\"10\" height=\"10\">"
                         "<default_elements><element control=\"image_holder\" subelem=\"dialog_main\"/>"
                         "<element control=\"image_holder\" subelem=\"dialog_caption\"/></default_elements>"
                         "<class classname=\"TestPanel\" name=\"p\"><texture name=\"frame\" x=\"4\" y=\"5\" width=\"6\" height=\"7\"/>"
                         "<divrect x1=\"1\" x2=\"2\" y1=\"3\" y2=\"4\"/></class>"
                         "<class classname=\"TestPanel\" name=\"q\"><texture name=\"missing\"/></class>"
                         "</class>");
    auto root = Load("textured.xml");
    ASSERT_NE(root, nullptr);
    CKEMUIControl* p = root->FindChild("p");
    ASSERT_EQ(p->GetElementCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const CKEMUIElement* e = p->GetElement(i);
        EXPECT_GE(e->texture, 0);
        // The texture's x 4, y 5, width 6 and height 7 give a source rectangle of (4, 5) to (4 +
        // 6, 5 + 7) = (10, 12), set on both default elements.
        EXPECT_EQ(e->src.left, 4);
        EXPECT_EQ(e->src.top, 5);
        EXPECT_EQ(e->src.right, 10);
        EXPECT_EQ(e->src.bottom, 12);
        // divrect maps x1 to left, x2 to right, y1 to top and y2 to bottom, and having one turns
        // useDivrect on.
        EXPECT_EQ(e->divrect.left, 1);
        EXPECT_EQ(e->divrect.top, 3);
        EXPECT_EQ(e->divrect.right, 2);
        EXPECT_EQ(e->divrect.bottom, 4);
        EXPECT_EQ(e->useDivrect, 1);
    }
    Fonts();
    ScratchFolder::Write("dialogs/fonted.xml",
                         "<class classname=\"TestDialog\"><default_elements>"
                         "<element control=\"static\" subelem=\"static_main\"/></default_elements>"
                         "<class classname=\"TestLabel\" font=\"ui_14.fnt\"/>"
                         "<class classname=\"TestLabel\" font=\"nope.fnt\"/></class>");
    auto fonted = Load("fonted.xml");
    ASSERT_NE(fonted, nullptr);
    ASSERT_EQ(fonted->GetChild(0)->GetElementCount(), 1);
    // A font that loads goes to the label's element. One that fails leaves the element's font at
    // −1.
    EXPECT_NE(manager->GetFont(fonted->GetChild(0)->GetElement(0)->font), nullptr) << "the font goes to its elements";
    ASSERT_EQ(fonted->GetChild(1)->GetElementCount(), 1);
    EXPECT_EQ(fonted->GetChild(1)->GetElement(0)->font, -1) << "a font that does not load changes nothing";

    CKEMUIControl* q = root->FindChild("q");
    ASSERT_EQ(q->GetElementCount(), 2);
    // q's texture name does not load, so its first element keeps texture −1.
    EXPECT_EQ(q->GetElement(0)->texture, -1) << "a texture that does not load leaves no texture";
}
