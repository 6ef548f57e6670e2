// The class registry: lookup by name ignoring case, creation, every record
// answering itself, and the registry of a linked program.
#include "engine/ui/CKEMUIClassRegistry.h"

#include "engine/ui/CKEMUIControl.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace {

// The engine's classes and their kinds, as dialog files and screens rely on them.
const std::map<std::string, int32_t> kEngineKinds = {
    {"CKEMUIDialog", 0},      {"CKEMUIDialogConfirm", 0}, {"CKEMUIStatic", 3},    {"CKEMUIButton", 1},
    {"CKEMUIImageButton", 2}, {"CKEMUIImageNavButton", 2}, {"CKEMUINavButton", 1}, {"CKEMUIPlane", 12},
    {"CKEMUIImageHolder", 13}, {"CKEMUIEditBox", 8},       {"CKEMUIListBox", 10},  {"CKEMUIScrollBar", 11},
    {"CKEMUIHScrollBar", 14},
};

// Every class that the engine's sources register, read from the sources themselves.
std::vector<std::string> RegisteredInSources()
{
    // Scans each .cpp directly inside engine/ui, not its subfolders, and collects the quoted name
    // of every CKEMUI_IMPLEMENT_CLASS use. For example, CKEMUI_IMPLEMENT_CLASS( CKEMUIButton ,
    // "CKEMUIButton" yields "CKEMUIButton".
    std::vector<std::string> names;
    // The quoted name must be non-empty, and spaces are allowed around the first argument and the
    // comma.
    const std::regex implement(R"re(CKEMUI_IMPLEMENT_CLASS\(\s*\w+\s*,\s*"([^"]+)")re");
    const std::filesystem::path folder = std::filesystem::path(getenv("QUILLMERE_SOURCE_DIR")) / "engine" / "ui";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // One file can register several classes, so every match is kept. Group 1 holds the name.
        for (std::sregex_iterator it(source.begin(), source.end(), implement), end; it != end; ++it)
            names.push_back((*it)[1]);
    }
    return names;
}

} // namespace

TEST(CKEMUIClassRegistry, NamesInAnyLetterCaseCreateTheClassButBlanksFindNothing)
{
    // Find matches names in any letter case, but leading or trailing spaces, empty, null and
    // unknown names all find nothing. Create must fail in exactly those cases.
    struct Case {
        const char* name;
        const CKEMUIClassInfo* record;
    } cases[] = {
        {"TestControl", &TestControl::classInfo}, {"testcontrol", &TestControl::classInfo},
        {"TESTCONTROL", &TestControl::classInfo}, {"TestLabel", &TestLabel::classInfo},
        {" TestControl", nullptr},                {"TestControl ", nullptr},
        {"", nullptr},                            {nullptr, nullptr},
        {"NoSuchClass", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CKEMUIClassRegistry::Find(c.name), c.record) << (c.name ? c.name : "(null)");
        std::unique_ptr<CKEMUIControl> made(CKEMUIClassRegistry::Create(c.name, nullptr));
        // A made object must report the record Find returned. A failed Create compares null with
        // the expected null.
        EXPECT_EQ(made ? made->GetRuntimeClass() : nullptr, c.record);
    }
}

TEST(CKEMUIClassRegistry, CreateHandsTheParentToTheNewObject)
{
    TestDialog parent(nullptr);
    std::unique_ptr<CKEMUIControl> child(CKEMUIClassRegistry::Create("TestControl", &parent));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), &parent);
    // Create only sets the parent pointer. The new object is not in the parent's child list until
    // the caller adds it.
    EXPECT_EQ(parent.GetChildCount(), 0) << "adding it is the caller's step";
}

TEST(CKEMUIClassRegistry, EveryRecordCreatesAnObjectThatAnswersItAndClonesToItsClass)
{
    // An empty registry would let the loop pass without checking anything, so emptiness is ruled
    // out first.
    ASSERT_FALSE(CKEMUIClassRegistry::Get().empty());
    for (const CKEMUIClassInfo* info : CKEMUIClassRegistry::Get()) {
        ASSERT_NE(info->create, nullptr) << info->name;
        // Each record's create function is called with no parent. The object's runtime class and
        // kind must match the record, and so must its clone's class.
        std::unique_ptr<CKEMUIControl> made(info->create(nullptr));
        ASSERT_NE(made, nullptr) << info->name;
        EXPECT_EQ(made->GetRuntimeClass(), info) << info->name;
        EXPECT_EQ(made->GetClassKind(), info->kind) << info->name;
        std::unique_ptr<CKEMUIControl> copy(made->Clone());
        ASSERT_NE(copy, nullptr) << info->name;
        EXPECT_EQ(copy->GetRuntimeClass(), info) << info->name;
        // Only classes listed in kEngineKinds have their kind pinned. Test classes and unlisted
        // ones skip this check.
        auto known = kEngineKinds.find(info->name);
        if (known != kEngineKinds.end()) {
            EXPECT_EQ(info->kind, known->second) << info->name;
        }
    }
}

TEST(CKEMUIClassRegistry, ALinkedProgramHasEveryEngineClassRegisteredBeforeItsEntryPoint)
{
    // The probe program prints whitespace-separated name and kind pairs. Reading stops at the
    // first pair that does not parse as a word followed by an integer.
    const std::string listing = testsupport::Capture(testsupport::BuiltProgram("ui_registry_probe"));
    std::map<std::string, int32_t> registered;
    std::istringstream lines(listing);
    std::string name;
    int32_t kind;
    // A name printed twice keeps the last kind read.
    while (lines >> name >> kind)
        registered[name] = kind;

    // Every class registered in the engine's sources must appear in the probe's listing, with its
    // listed kind where one is known.
    for (const std::string& engineClass : RegisteredInSources()) {
        ASSERT_TRUE(registered.count(engineClass)) << engineClass << " is missing from the linked program";
        auto known = kEngineKinds.find(engineClass);
        if (known != kEngineKinds.end()) {
            EXPECT_EQ(registered[engineClass], known->second) << engineClass;
        }
    }
    // TestControl is absent from the listing, so the listing reflects the engine's own
    // registrations rather than this test binary's.
    EXPECT_EQ(registered.count("TestControl"), 0u) << "the probe links no test classes";
}
