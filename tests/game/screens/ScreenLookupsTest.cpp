// Every control name the screens' code looks up, found by reading the screens'
// sources (ScreenLookups.h says how), exists in every dialog file whose root
// class does the lookup, unless an allowance below says why it may be missing.
// The sources are read rather than the screens run, so that a lookup on a path
// that no test reaches is checked too.
#include "tests/game/screens/ScreenLookups.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using lookups::Allowance;
using lookups::Rule;

namespace {

// Both ends are included: Range(0, 5) gives six numbers, 0 to 5. When from is greater than to, the
// list is empty, and Expand then reports the rule.
std::vector<int> Range(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// pattern must equal the format string as written in the FormatText or snprintf call, since that
// is the key Resolve looks for.
Rule Values(const char* file, const char* pattern, std::vector<std::vector<int>> values)
{
    Rule rule;
    rule.file = file;
    rule.key = pattern;
    rule.kind = Rule::VALUES;
    rule.values = std::move(values);
    return rule;
}

// argument is the text of the FindChild argument inside the wrapper. Each pair names a wrapper
// function and the 0-based index of its name argument.
Rule Wrappers(const char* file, const char* argument, std::vector<std::pair<std::string, int>> wrappers)
{
    Rule rule;
    rule.file = file;
    rule.key = argument;
    rule.kind = Rule::WRAPPERS;
    rule.wrappers = std::move(wrappers);
    return rule;
}

// For ARRAY or LETTERS. An empty via files the names under the source's own class only.
Rule Symbol(const char* file, const char* argument, Rule::Kind kind, const char* symbol, const char* via = "")
{
    Rule rule;
    rule.file = file;
    rule.key = argument;
    rule.kind = kind;
    rule.symbol = symbol;
    rule.via = via;
    return rule;
}

// Check never reads reason; it only documents why the computed names go unchecked.
Rule Allowed(const char* file, const char* key, const char* reason)
{
    Rule rule;
    rule.file = file;
    rule.key = key;
    rule.kind = Rule::ALLOWED;
    rule.reason = reason;
    return rule;
}

// The lookups of the game's screens whose names the code computes.
const std::vector<Rule>& GameRules()
{
    // Built once. Each entry must match a real lookup's key in its file, or Check reports it
    // unused. Example: "W%dLevel%d" with Range(1, 8) and Range(1, 9) gives 72 names, W1Level1 to
    // W8Level9, and "column%d" with Range(0, 5) gives column0 to column5.
    static const std::vector<Rule> rules = {
        Values("FArcadePuzzleDlg.cpp", "lvl%d", {{0}}),
        Allowed("FCreditsDlg.cpp", "CreditsTitle%d", "the title column ends at the first index without a control"),
        Symbol("FCreditsDlg.cpp", "t.name", Rule::ARRAY, "titles", "ColourTitles"),
        Wrappers("FGameOptionsDlg.cpp", "name", {{"SetLabel", 1}, {"Bar", 1}}),
        Values("FHighScoresDlg.cpp", "column%d", {Range(0, 5)}),
        Values("FHighScoresDlg.cpp", "cloud%d", {Range(0, 2)}),
        Values("FHighScoresDlg.cpp", "cubes%d_count", {Range(0, 2)}),
        Allowed("FHighScoresDlg.cpp", "iconName.c_str()", "an award icon the layout lacks is cloned from the template"),
        Allowed("FHighScoresDlg.cpp", "achiev%d_image", "an award icon the layout lacks is cloned from the template"),
        Values("FLevelDescDlg.cpp", "task_btn%d", {Range(0, 2)}),
        Wrappers("FListDlg.cpp", "listName", {{"FListDlg", 1}}),
        // World 100 holds the puzzle levels, which have no cube on the map.
        Values("FMapDlg.cpp", "W%dLevel%d", {Range(1, 8), Range(1, 9)}),
        Values("FMapDlg.cpp", "ach%d", {Range(0, 7)}),
        Values("FMapDlg.cpp", "ped%d", {Range(0, 7)}),
        Values("FMapDlg.cpp", "D%d", {Range(1, 8)}),
        Symbol("FProfileCreateDlg.cpp", "name", Rule::LETTERS, "kLetterKeys"),
        Wrappers("FQuestSummaryDlg.cpp", "name", {{"Label", 0}}),
        Values("FStoryDlg.cpp", "isle%d", {Range(1, 4)}),
    };
    return rules;
}

// Looked-up controls that a bundled dialog file may lack.
const std::vector<Allowance>& GameAllowances()
{
    // An allowance with file "" excuses the name in every dialog of that class. Each one must
    // excuse at least one missing control, or it is itself reported.
    static const std::vector<Allowance> allowances = {
        {"FArcadePuzzleDlg", "lvl0", "arcade_dialog2.xml",
         "FArcadeDlg2 gives no page-label format, so a page label would only keep its own text"},
        {"FTaskDlg", "ValLevel", "", "FTaskDlg only ever empties it; a task's introduction has no use for it"},
        {"FTaskDlg", "ValWorld", "", "FTaskDlg only ever empties it; a task's introduction has no use for it"},
    };
    return allowances;
}

} // namespace

TEST(ScreenLookups, EveryLookedUpControlIsInEveryDialogFileOfItsClass)
{
    const fs::path source(QUILLMERE_SOURCE_DIR);
    // Scans the real screens and dialogs folders with the game's rules and allowances.
    const std::vector<std::string> faults =
        lookups::Check(source / "game" / "screens", source / "data" / "media" / "dialogs", GameRules(), GameAllowances());
    // One fault per line, so a failure lists every one of them.
    std::string report;
    for (const std::string& fault : faults)
        report += fault + "\n";
    EXPECT_TRUE(faults.empty()) << report;
}

namespace {

// A tiny screens folder and dialogs folder, each file given whole.
struct Fixture {
    // Each map goes from a file name to that file's whole contents.
    std::map<std::string, std::string> screens;
    std::map<std::string, std::string> dialogs;
    std::vector<Rule> rules;
    std::vector<Allowance> allowances;
};

struct FixtureCase {
    const char* what;
    Fixture fixture;
    // The exact fault list expected, in sorted order, because Check sorts its result.
    std::vector<std::string> faults;
};

// Test listings name the case, not the bytes of its record.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.what; }

// Gives FPopup a public base, so the Scanner knows the class. Without this header, FPopup.cpp's
// lookups would be dropped.
const char* const kHeader = "class FPopup : public CKEMUIDialog {};\n";
// Makes FPopup the base of FPopupTwo, so the base's lookups apply to FPopupTwo's dialogs.
const char* const kDerivedHeader = "class FPopupTwo : public FPopup {};\n";
// The root's direct children are desc and ok.
const char* const kPopupFile = "<class classname=\"FPopup\" name=\"Popup\">\n"
                               "  <class classname=\"CKEMUIStatic\" name=\"desc\"/>\n"
                               "  <class classname=\"CKEMUIButton\" name=\"ok\"/>\n"
                               "</class>\n";

std::vector<FixtureCase> FixtureCases()
{
    return {
        {"every looked-up control present",
         {{{"FPopup.h", kHeader}, {"FPopup.cpp", "void F() { FindChild(\"desc\"); FindChild(\"ok\"); }"}},
          {{"popup.xml", kPopupFile}},
          {},
          {}},
         {}},
        {"a literal lookup the file lacks",
         {{{"FPopup.h", kHeader}, {"FPopup.cpp", "void F() {\n  FindChild(\"desc\");\n  FindChild(\"why\");\n}"}},
          {{"popup.xml", kPopupFile}},
          {},
          {}},
         {"popup.xml: FPopup looks up \"why\" (FPopup.cpp:3), which the file does not hold"}},
        {"a sender's name compared",
         {{{"FPopup.h", kHeader},
           {"FPopup.cpp", "void F(X* s) { if (std::strcmp(s->GetName(), \"why\") == 0) return; }"}},
          {{"popup.xml", kPopupFile}},
          {},
          {}},
         {"popup.xml: FPopup looks up \"why\" (FPopup.cpp:1), which the file does not hold"}},
        {"a lookup in a comment is no lookup",
         {{{"FPopup.h", kHeader}, {"FPopup.cpp", "// FindChild(\"why\")\n/* FindChild(\"gone\") */ void F() {}"}},
          {{"popup.xml", kPopupFile}},
          {},
          {}},
         {}},
        {"a derived class's file answers for the base's lookups",
         {{{"FPopup.h", kHeader},
           {"FPopup.cpp", "void F() { FindChild(\"title\"); }"},
           {"FPopupTwo.h", kDerivedHeader},
           {"FPopupTwo.cpp", "void G() {}"}},
          {{"two.xml", "<class classname=\"fpopuptwo\"><class classname=\"CKEMUIStatic\" name=\"desc\"/></class>"}},
          {},
          {}},
         {"two.xml: FPopup looks up \"title\" (FPopup.cpp:1), which the file does not hold"}},
        {"only the root's direct children are found",
         {{{"FPopup.h", kHeader}, {"FPopup.cpp", "void F() { FindChild(\"inner\"); }"}},
          {{"nest.xml", "<class classname=\"FPopup\"><class classname=\"CKEMUIPlane\" name=\"panel\">"
                        "<class classname=\"CKEMUIStatic\" name=\"inner\"/></class></class>"}},
          {},
          {}},
         {"nest.xml: FPopup looks up \"inner\" (FPopup.cpp:1), which the file does not hold"}},
        {"a braced list and an array are read",
         {{{"FPopup.h", kHeader},
           {"FPopup.cpp", "const char* const kNames[] = {\"desc\", \"icon\"};\n"
                          "void F() {\n  for (const char* name : {\"ok\", \"cancel\"})\n    FindChild(name);\n"
                          "  for (int i = 0; i < 2; ++i) FindChild(kNames[i]);\n}"}},
          {{"popup.xml", kPopupFile}},
          {},
          {}},
         {"popup.xml: FPopup looks up \"cancel\" (FPopup.cpp:4), which the file does not hold",
          "popup.xml: FPopup looks up \"icon\" (FPopup.cpp:5), which the file does not hold"}},
        {"a pattern without a rule",
         {{{"FPopup.h", kHeader},
           {"FPopup.cpp", "void F() {\n  char name[8];\n  snprintf(name, sizeof name, \"row%d\", 1);\n"
                          "  FindChild(name);\n}"}},
          {{"popup.xml", kPopupFile}},
          {},
          {}},
         {"FPopup.cpp:4: the lookup of name computes its name: give it a rule"}},
        {"a pattern expanded by its rule",
         {{{"FPopup.h", kHeader},
           {"FPopup.cpp", "void F(int i) { FindChild(FormatText(\"row%d\", i).c_str()); }"}},
          {{"popup.xml", "<class classname=\"FPopup\"><class classname=\"CKEMUIStatic\" name=\"row0\"/></class>"}},
          {Values("FPopup.cpp", "row%d", {Range(0, 1)})},
          {}},
         {"popup.xml: FPopup looks up \"row1\" (FPopup.cpp:1), which the file does not hold"}},
        {"a wrapper's calls name the controls of the calling class",
         {{{"FPopup.h", kHeader},
           {"FPopup.cpp", "X* Get(const char* name) { return FindChild(name); }\nvoid F() { Get(\"desc\"); }"},
           {"FOther.h", "class FOther : public CKEMUIDialog {};"},
           {"FOther.cpp", "void G() { Get(\"score\"); }"}},
          {{"popup.xml", kPopupFile},
           {"other.xml", "<class classname=\"FOther\"><class classname=\"CKEMUIStatic\" name=\"desc\"/></class>"}},
          {Wrappers("FPopup.cpp", "name", {{"Get", 0}})},
          {}},
         {"other.xml: FOther looks up \"score\" (FOther.cpp:1), which the file does not hold"}},
        {"an allowance excuses one file and must be needed",
         {{{"FPopup.h", kHeader}, {"FPopup.cpp", "void F() { FindChild(\"why\"); }"}},
          {{"popup.xml", kPopupFile}},
          {},
          {{"FPopup", "why", "popup.xml", "a reason"}, {"FPopup", "desc", "", "a reason"}}},
         {"allowance for FPopup \"desc\" is not needed: no file lacks it"}},
        {"a rule that matches no lookup",
         {{{"FPopup.h", kHeader}, {"FPopup.cpp", "void F() { FindChild(\"desc\"); }"}},
          {{"popup.xml", kPopupFile}},
          {Allowed("FPopup.cpp", "gone%d", "a reason")},
          {}},
         {"rule for FPopup.cpp \"gone%d\" matches no lookup"}},
    };
}

class ScreenLookupsFixture : public ::testing::TestWithParam<FixtureCase> {};

} // namespace

// The folders are made with relative paths and read back by Check under the same relative names.
TEST_P(ScreenLookupsFixture, ReportsExactlyTheFaultsOfTheFixture)
{
    ScratchFolder scratch;
    const Fixture& fixture = GetParam().fixture;
    fs::create_directories("screens");
    fs::create_directories("dialogs");
    // Each temporary stream is closed at the end of its statement, so its file is complete before
    // Check reads it.
    for (const auto& [name, text] : fixture.screens)
        std::ofstream("screens/" + name) << text;
    for (const auto& [name, text] : fixture.dialogs)
        std::ofstream("dialogs/" + name) << text;
    EXPECT_EQ(lookups::Check("screens", "dialogs", fixture.rules, fixture.allowances), GetParam().faults)
        << GetParam().what;
}

// Cases are named Case0, Case1 and so on by index, because the descriptions hold spaces, which
// test names cannot contain.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenLookupsFixture, ::testing::ValuesIn(FixtureCases()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });
