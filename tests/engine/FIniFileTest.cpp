/*
 * Tests FIniFile's loading and saving of section and key files. Reads use fixture files found
 * through a path relative to the working directory, and saves go to a temporary folder made for
 * each test and removed afterwards. The cases cover defaults for missing files and keys, blanks
 * kept in names and values, comments and keys outside any section, line ends, repeated sections,
 * the accepted boolean words, integer parsing at the 32-bit limits, sorted output with CRLF line
 * ends, and Windows-style paths in any letter case.
 */
#include "engine/FIniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kData = "../data/ini/";

std::string Fixture(const char* name) { return kData + name; }

// Binary mode keeps every CR, so saved line ends can be compared byte for byte.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scratch folder per test, so saved files never touch the fixtures.
class FIniFileSave : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place with a unique name and creates the folder;
    // the ASSERT ends the test if that fails.
    void SetUp() override
    {
        char pattern[] = "/tmp/quillmere-ini-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

} // namespace

// The key set before the failed Load must be gone, so a failed Load also clears what was held;
// with a null default, GetString answers null.
TEST(FIniFile, MissingFileGivesZeroAndEveryDefault)
{
    FIniFile ini;
    ini.SetString("s", "k", "stale");
    EXPECT_EQ(ini.Load(Fixture("no-such-file.ini").c_str()), 0);
    EXPECT_STREQ(ini.GetString("s", "k", "def"), "def");
    EXPECT_EQ(ini.GetInt("s", "k", -5), -5);
    EXPECT_EQ(ini.GetBool("s", "k", 1), 1);
    EXPECT_EQ(ini.HasKey("s", "k"), 0);
    EXPECT_EQ(ini.GetString("s", "k", nullptr), nullptr);
}

// A path that names a folder counts as a failed load.
TEST(FIniFile, FolderIsNoFile)
{
    FIniFile ini;
    EXPECT_EQ(ini.Load(kData.c_str()), 0);
}

// An empty file still loads, and holds no keys.
TEST(FIniFile, EmptyFileLoads)
{
    FIniFile ini;
    EXPECT_EQ(ini.Load(Fixture("empty.ini").c_str()), 1);
    EXPECT_EQ(ini.HasKey("", ""), 0);
}

// Blanks on either side of = stay part of the key and the value: the key "a " is not "a", its
// value is " 5", and GetInt still reads 5 past the leading blank.
TEST(FIniFile, BlanksAroundTheEqualsSignBelongToKeyAndValue)
{
    FIniFile ini;
    ASSERT_EQ(ini.Load(Fixture("spacing.ini").c_str()), 1);
    EXPECT_STREQ(ini.GetString("s", "a", "def"), "def");
    EXPECT_EQ(ini.HasKey("s", "a"), 0);
    EXPECT_STREQ(ini.GetString("s", "a ", "def"), " 5");
    EXPECT_EQ(ini.GetInt("s", "a ", 0), 5);
    EXPECT_STREQ(ini.GetString("s", " b", "def"), "1");
    EXPECT_STREQ(ini.GetString("s", "c ", "def"), "2");
    EXPECT_STREQ(ini.GetString("s", "d", "def"), " 3");
}

TEST(FIniFile, CommentsOrphansAndEmptyValuesAreNotKeys)
{
    FIniFile ini;
    ASSERT_EQ(ini.Load(Fixture("comments.ini").c_str()), 1);
    // A key before the first section has nowhere to go.
    EXPECT_EQ(ini.HasKey("s", "orphan"), 0);
    // Values are kept whole: a trailing note stays part of the text.
    EXPECT_STREQ(ini.GetString("s", "key", ""), "value ; trailing note");
    EXPECT_EQ(ini.GetInt("s", "num", 0), 12);
    EXPECT_EQ(ini.HasKey("s", "empty"), 0);
    EXPECT_EQ(ini.HasKey("s", "noequals"), 0);
    EXPECT_EQ(ini.HasKey("s", "# another comment"), 0);
    EXPECT_STREQ(ini.GetString("", "k", ""), "in empty name");
    EXPECT_STREQ(ini.GetString(" spaced ", "k", ""), "v");
    EXPECT_EQ(ini.HasKey("spaced", "k"), 0);
}

// Every section and key pair must answer the same in the CRLF and LF copies, including the
// differently cased Params section.
TEST(FIniFile, WindowsLineEndsReadLikeUnixOnes)
{
    FIniFile crlf, lf;
    ASSERT_EQ(crlf.Load(Fixture("crlf.ini").c_str()), 1);
    ASSERT_EQ(lf.Load(Fixture("lf.ini").c_str()), 1);
    for (const char* section : {"params", "Params"})
        for (const char* key : {"width", "name"}) {
            SCOPED_TRACE(std::string(section) + "/" + key);
            EXPECT_EQ(crlf.HasKey(section, key), lf.HasKey(section, key));
            EXPECT_STREQ(crlf.GetString(section, key, "-"), lf.GetString(section, key, "-"));
        }
    EXPECT_STREQ(crlf.GetString("params", "name", ""), "Quill"); // no stray CR
    EXPECT_EQ(crlf.GetInt("params", "width", 0), 8);
    EXPECT_EQ(crlf.GetInt("Params", "width", 0), 9); // names keep their case
}

// The two [a] blocks merge: x takes the value from its last line (4), while z from the other block
// (3) stays.
TEST(FIniFile, RepeatedSectionsMergeAndTheLastKeyWins)
{
    FIniFile ini;
    ASSERT_EQ(ini.Load(Fixture("merge.ini").c_str()), 1);
    EXPECT_EQ(ini.GetInt("a", "x", 0), 4);
    EXPECT_EQ(ini.GetInt("a", "z", 0), 3);
    EXPECT_EQ(ini.GetInt("b", "y", 0), 2);
    // The last line has no line break and is still read.
    EXPECT_STREQ(ini.GetString("b", "last", ""), "no break");
}

// Only 1, 0, true and false in any letter case are read; yes, zeroone, a value with blanks and a
// missing key all give the default, which the default of 7 makes visible.
TEST(FIniFile, BooleansAcceptOnlyTheFourWords)
{
    FIniFile ini;
    ASSERT_EQ(ini.Load(Fixture("values.ini").c_str()), 1);
    struct Case { const char* key; int32_t def; int32_t expected; };
    const Case cases[] = {
        {"one", 0, 1},      {"zero", 1, 0},    {"true", 0, 1},    {"TRUE", 0, 1},
        {"False", 1, 0},    {"yes", 7, 7},     {"zeroone", 7, 7}, {"spaced", 7, 7},
        {"missing", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.GetBool("bools", c.key, c.def), c.expected);
    }
}

// GetInt reads only the leading number: a suffix or a fraction is cut off, a word gives 0 rather
// than the default, and values beyond 32 bits are clamped to INT32_MAX or INT32_MIN. Only a
// missing key gives -1.
TEST(FIniFile, IntegersReadTheLeadingNumber)
{
    FIniFile ini;
    ASSERT_EQ(ini.Load(Fixture("values.ini").c_str()), 1);
    struct Case { const char* key; int32_t expected; };
    const Case cases[] = {
        {"plain", 42},       {"neg", -7},         {"signed", 3},  {"suffix", 12},
        {"word", 0},         {"huge", INT32_MAX}, {"tiny", INT32_MIN},
        {"float", 2},        {"missing", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.GetInt("ints", c.key, -1), c.expected);
    }
}

// The second Load discards the first file's keys.
TEST(FIniFile, LoadStartsFromEmpty)
{
    FIniFile ini;
    ASSERT_EQ(ini.Load(Fixture("merge.ini").c_str()), 1);
    ASSERT_EQ(ini.Load(Fixture("spacing.ini").c_str()), 1);
    EXPECT_EQ(ini.HasKey("a", "x"), 0);
}

// Whatever the fixture's order, sections and keys come out sorted, each line ends in CRLF, and a
// blank line follows each section.
TEST_F(FIniFileSave, WritesSectionsAndKeysSortedWithWindowsLineEnds)
{
    FIniFile ini;
    ASSERT_EQ(ini.Load(Fixture("order.ini").c_str()), 1);
    ini.Save(Path("out.ini").c_str());
    EXPECT_EQ(ReadAll(dir / "out.ini"), "[a]\r\ny=3\r\nz=2\r\n\r\n[b]\r\nk=1\r\n\r\n");
}

// The fixture is copied first, so saving over config.ini leaves it untouched; the changed width,
// the new sound section and the untouched keys must all survive the reload.
TEST_F(FIniFileSave, ChangedValuesSurviveAReloadBesideTheOtherKeys)
{
    fs::copy_file(Fixture("lf.ini"), dir / "config.ini");
    FIniFile ini;
    ASSERT_EQ(ini.Load(Path("config.ini").c_str()), 1);
    ini.SetString("params", "width", "12");
    ini.SetString("sound", "volume", "0.5");
    ini.Save(Path("config.ini").c_str());

    FIniFile again;
    ASSERT_EQ(again.Load(Path("config.ini").c_str()), 1);
    EXPECT_EQ(again.GetInt("params", "width", 0), 12);
    EXPECT_STREQ(again.GetString("params", "name", ""), "Quill");
    EXPECT_EQ(again.GetInt("Params", "width", 0), 9);
    EXPECT_STREQ(again.GetString("sound", "volume", ""), "0.5");
}

// k= is written to the file, but empty values are not keys when read back, so the reload has no k.
TEST_F(FIniFileSave, EmptyValueIsWrittenButReadsAsMissing)
{
    FIniFile ini;
    ini.SetString("s", "k", "");
    ini.Save(Path("e.ini").c_str());
    FIniFile again;
    ASSERT_EQ(again.Load(Path("e.ini").c_str()), 1);
    EXPECT_EQ(again.HasKey("s", "k"), 0);
}

// Save does not create a missing folder.
TEST_F(FIniFileSave, UnwritablePathWritesNothing)
{
    FIniFile ini;
    ini.SetString("s", "k", "v");
    ini.Save(Path("missing-folder/out.ini").c_str());
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
}

// On a case-sensitive file system the backslash path in other letter case must still find
// Media/Spacing.ini.
TEST_F(FIniFileSave, WindowsPathsFindFilesWhateverTheirCase)
{
    fs::create_directory(dir / "Media");
    fs::copy_file(Fixture("lf.ini"), dir / "Media" / "Spacing.ini");
    FIniFile ini;
    std::string windowsPath = dir.string() + "\\MEDIA\\spacing.INI";
    ASSERT_EQ(ini.Load(windowsPath.c_str()), 1);
    EXPECT_EQ(ini.GetInt("params", "width", 0), 8);
}
