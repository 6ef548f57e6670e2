// The string table: which elements of a text file become entries, repeated
// ids, letter case, and the answer for what it does not hold.
#include "engine/CKEMStringTable.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts occurrences of piece in text, resuming one character past each match, so overlapping
// matches also count: "aa" in "aaa" gives 2, and no match gives 0.
size_t Count(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// One table case: the XML fragment is wrapped in a <texts> root and loaded, then the answer for id
// and the number of uniqueness warnings in the log are compared with what is expected.
struct Case {
    const char* what;
    const char* xml;  // inside <texts>...</texts>
    const char* id;
    const char* expected;
    int warnings;  // "_locID ... is not unique!!!" lines in the log
};

const Case kCases[] = {
    {"nested in any containers", "<a><b><c><string _locID=\"deep\">Deep</string></c></b></a>", "deep", "Deep", 0},
    {"text only as CDATA", "<string _locID=\"cdata\"><![CDATA[Hidden]]></string>", "cdata", "???", 0},
    {"text only inside a child element", "<string _locID=\"child\"><b>Hidden</b></string>", "child", "???", 0},
    {"a string element's children are no entries",
     "<string _locID=\"outer\"><string _locID=\"inner\">Inner</string></string>", "inner", "???", 0},
    {"no _locID", "<string>Nameless</string>", "", "???", 0},
    {"a repeated id keeps the first text", "<string _locID=\"twice\">First</string><string _locID=\"twice\">Second</string>",
     "twice", "First", 1},
    {"ids differ in case: lower", "<string _locID=\"Case\">Upper</string><string _locID=\"case\">Lower</string>", "case",
     "Lower", 0},
    {"ids differ in case: upper", "<string _locID=\"Case\">Upper</string><string _locID=\"case\">Lower</string>", "Case",
     "Upper", 0},
    {"other element names are no entries", "<String _locID=\"cap\">Capital</String>", "cap", "???", 0},
    {"a missing key", "<string _locID=\"here\">Here</string>", "absent", "???", 0},
    {"bytes of the code page stay as they are", "<string _locID=\"cafe\">caf\xE9</string>", "cafe", "caf\xE9", 0},
};

// Lets gtest name a failing parameter by its description instead of printing its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class StringTableCases : public testing::TestWithParam<Case> {};

TEST_P(StringTableCases, AnswersAsTheFileSays)
{
    const Case& c = GetParam();
    // The scratch folder is declared before the log, so gamelog.log is made inside it, and every
    // case starts with a fresh folder, log and table.
    ScratchFolder folder;
    CKEMLog log;
    log.Init(1);
    ScratchFolder::Write("text.xml", std::string("<texts>") + c.xml + "</texts>");
    CKEMStringTable table;
    table.Load("text.xml");
    EXPECT_STREQ(table.GetString(c.id), c.expected) << c.what;
    // A warning count of zero in the two case-differing cases also shows that ids differing only
    // in letter case do not collide.
    EXPECT_EQ(Count(ScratchFolder::Read("gamelog.log"), "is not unique!!!"), size_t(c.warnings)) << c.what;
    if (c.warnings) {
        EXPECT_NE(ScratchFolder::Read("gamelog.log").find(std::string("_locID ") + c.id + " is not unique!!!"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StringTableCases, testing::ValuesIn(kCases));

TEST(StringTable, AMissingOrBrokenFileAndANullIdAnswerQuestionMarks)
{
    ScratchFolder folder;
    CKEMStringTable table;
    table.Load("absent.xml");
    EXPECT_STREQ(table.GetString("ready"), "???");
    ScratchFolder::Write("broken.xml", "<texts><string _locID=\"ready\">Ready</string>");
    table.Load("broken.xml");
    EXPECT_STREQ(table.GetString("ready"), "???");
    EXPECT_STREQ(table.GetString(nullptr), "???");
    table.Load(nullptr);
}

// The pointer from the first Load must equal the one after the second Load, because the second
// file's repeated "a" is passed over rather than replacing the entry. The singleton pointer is set
// only while the table lives.
TEST(StringTable, LoadsAddToWhatIsHeldAndTheInstanceIsRegisteredWhileItLives)
{
    ScratchFolder folder;
    EXPECT_EQ(CKEMStringTable::GetSingletonPtr(), nullptr);
    {
        CKEMStringTable table;
        EXPECT_EQ(CKEMStringTable::GetSingletonPtr(), &table);
        ScratchFolder::Write("a.xml", "<t><string _locID=\"a\">A</string></t>");
        ScratchFolder::Write("b.xml", "<t><string _locID=\"b\">B</string><string _locID=\"a\">Other</string></t>");
        table.Load("a.xml");
        const char* first = table.GetString("a");
        table.Load("b.xml");
        EXPECT_STREQ(table.GetString("b"), "B");
        EXPECT_EQ(table.GetString("a"), first) << "entries are never replaced";
        EXPECT_STREQ(first, "A");
    }
    EXPECT_EQ(CKEMStringTable::GetSingletonPtr(), nullptr);
}

} // namespace
