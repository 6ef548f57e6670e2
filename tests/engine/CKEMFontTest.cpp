// Bitmap fonts on a recording device: loading through the resource manager
// (sizes, names, spacing table, failures), measuring, caret positions and the
// breaking of texts into lines. What the glyphs look like on screen is
// checked with the real plug-in in CKEMFontDisplayTest.cpp.
#include "engine/CKEMFont.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"
#include "tests/engine/FontFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace fonttest;

// The constructor copies the shared test resources, then writes a spacing table that gives
// wide.fnt 5 and zero.fnt 0 and three identical font files. It also installs a recording device
// and a manager that searches the image and font folders. Because the destructor deletes the
// manager in its body, the manager goes before the renderer member, and with it the device, is
// destroyed.
class FontTest : public testing::Test {
protected:
    FontTest()
    {
        // Requires QUILLMERE_SOURCE_DIR in the environment to locate the test data.
        std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories("media/fonts");
        ScratchFolder::Write("media/fonts/spacing.ini", "[spacing]\nwide.fnt=5\nzero.fnt=0\n");
        WriteFont("media/fonts/test.fnt", TestGlyphs());
        WriteFont("media/fonts/wide.fnt", TestGlyphs());
        WriteFont("media/fonts/zero.fnt", TestGlyphs());
        log.Init(1);
        g_pRenderDevice = new RecordingDevice;  // owned by the renderer
        manager = new CKEMResourceManager(nullptr);
        manager->AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
        manager->AddSearchPath(CKEMResourceManager::kFontFolders, "media\\fonts\\");
    }
    ~FontTest() override { delete manager; }

    CKEMFont* Load(const char* name)
    {
        // Starting at −2 keeps it apart from the −1 that a failed load writes.
        int32_t id = -2;
        EXPECT_EQ(manager->LoadFont(name, &id), 0) << name;
        return manager->GetFont(id);
    }
    static std::string LogText() { return ScratchFolder::Read("gamelog.log"); }

    ScratchFolder folder;
    CKEMLog log;
    CKEMRenderer renderer;
    CKEMResourceManager* manager;
};

// The test font's glyphs are A 10, B 8 and space 6 wide, with spacing 2. A width adds one spacing
// after every glyph and removes one at the end. So "" gives 0 − 2 = −2, and "A B" gives
// 10+2+6+2+8. MeasureString with a count of 1 measures only the first character.
TEST_F(FontTest, AFullFileLoadsItsGlyphsAndTheFirstRecordGivesSpaceAndLineHeight)
{
    CKEMFont* font = Load("test.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetHeight(), 12u);
    EXPECT_EQ(font->GetLineHeight(), 12u);
    EXPECT_EQ(font->GetSpacing(), 2u) << "no entry in the spacing table";
    EXPECT_TRUE(font->HasGlyph('A'));
    EXPECT_FALSE(font->HasGlyph('Z'));
    EXPECT_FLOAT_EQ(font->MeasureString("A", 1), 10.0f) << "the first 'A' record stays; no spacing after the last";
    EXPECT_FLOAT_EQ(font->GetTextWidth("AB"), 10.0f + 2.0f + 8.0f);
    EXPECT_FLOAT_EQ(font->GetTextWidth("A B"), 10.0f + 2.0f + 6.0f + 2.0f + 8.0f);
    EXPECT_FLOAT_EQ(font->GetTextWidth("AZB"), font->GetTextWidth("AB")) << "a missing character takes no space";
    EXPECT_FLOAT_EQ(font->GetTextWidth(""), -2.0f);
    EXPECT_FLOAT_EQ(font->MeasureString("AB", 1), 10.0f);
    EXPECT_NE(LogText().find("[RESOURCE MANAGER] Load font: test.fnt"), std::string::npos);
}

// Loading a name again reuses its id. The spacing table overrides the default of 2, so with
// spacing 0 "AB" is 10 + 8 = 18. Ids that are negative or were never issued return nullptr.
TEST_F(FontTest, TheSameNameGivesTheSameIdAndTheSpacingTableSetsTheSpacing)
{
    int32_t first = -1, again = -1, wide = -1, zero = -1;
    EXPECT_EQ(manager->LoadFont("test.fnt", &first), 0);
    EXPECT_EQ(manager->LoadFont("test.fnt", &again), 0);
    EXPECT_EQ(first, again);
    EXPECT_EQ(manager->LoadFont("wide.fnt", &wide), 0);
    EXPECT_EQ(manager->LoadFont("zero.fnt", &zero), 0);
    EXPECT_NE(wide, first);
    EXPECT_EQ(manager->GetFont(wide)->GetSpacing(), 5u);
    EXPECT_EQ(manager->GetFont(zero)->GetSpacing(), 0u);
    EXPECT_FLOAT_EQ(manager->GetFont(zero)->GetTextWidth("AB"), 18.0f);
    EXPECT_EQ(manager->GetFont(-1), nullptr);
    EXPECT_EQ(manager->GetFont(99), nullptr);
}

// The third argument sets the file's size, one byte below the 159744 the full records take. The
// failed Load leaves the font with no glyphs at all, not even space. The same object then loads a
// longer file, because extra bytes after the records are ignored.
TEST_F(FontTest, AFileOneByteShortFailsAndLeavesNoGlyphs)
{
    WriteFont("short.fnt", TestGlyphs(), 159743);
    CKEMFont font;
    EXPECT_EQ(font.Load("short.fnt"), E_FAIL);
    EXPECT_FALSE(font.HasGlyph('A'));
    EXPECT_FALSE(font.HasGlyph(' '));

    int32_t id = 7;
    EXPECT_EQ(manager->LoadFont("short.fnt", &id), E_FAIL);
    EXPECT_EQ(id, -1);
    EXPECT_NE(LogText().find("[RESOURCE MANAGER] Load font: short.fnt"), std::string::npos);
    EXPECT_EQ(manager->GetFont(0), nullptr) << "nothing registered";

    WriteFont("long.fnt", TestGlyphs(), 159744 + 100);
    EXPECT_EQ(font.Load("long.fnt"), 0) << "bytes after the records are not read";
    EXPECT_TRUE(font.HasGlyph('A'));
}

// A name without the .fnt ending, a missing file, an empty name and a null name are all refused
// with −1. One glyph whose page cannot be found fails the whole font, and nothing gets registered.
TEST_F(FontTest, NamesThatCannotBeLoadedAreRefused)
{
    ScratchFolder::Write("font.txt", FontBytes(TestGlyphs()));
    int32_t id = 7;
    EXPECT_EQ(manager->LoadFont("font.txt", &id), E_FAIL);
    EXPECT_EQ(id, -1);
    EXPECT_NE(LogText().find("[RESOURCE MANAGER] Wrong font file! font.txt"), std::string::npos);

    EXPECT_EQ(manager->LoadFont("absent.fnt", &id), E_FAIL);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(manager->LoadFont("", &id), E_FAIL);
    EXPECT_EQ(manager->LoadFont(nullptr, &id), E_FAIL);

    // A glyph page that cannot be found fails the font.
    std::vector<GlyphRecord> records = TestGlyphs();
    records[3].texture = "nowhere.png";
    WriteFont("media/fonts/lost.fnt", records);
    EXPECT_EQ(manager->LoadFont("lost.fnt", &id), E_FAIL);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(manager->GetFont(0), nullptr);
}

// The record with an empty texture name, inserted at index 2, stops reading. Glyphs before it
// load, while it and every later record, B among them, are dropped.
TEST_F(FontTest, ARecordWithAnEmptyNameEndsTheGlyphs)
{
    std::vector<GlyphRecord> records = TestGlyphs();
    records.insert(records.begin() + 2, GlyphRecord{"", 0, 0, 9, 9, 'Q'});
    WriteFont("cut.fnt", records);
    CKEMFont font;
    EXPECT_EQ(font.Load("cut.fnt"), 0);
    EXPECT_TRUE(font.HasGlyph('A'));
    EXPECT_FALSE(font.HasGlyph('B'));
    EXPECT_FALSE(font.HasGlyph('Q'));
}

// Each glyph owns the caret until half of its width plus spacing. For A that is (10+2)/2 = 6, so 6
// gives 0 and 6.5 gives 1. B spans 12 to 22, so its half mark is 17. Past the end the index is the
// number of glyphs drawn, and the missing Z is not counted.
TEST_F(FontTest, TheCaretIndexFollowsTheMiddlesOfTheGlyphs)
{
    CKEMFont* font = Load("test.fnt");  // A 10, B 8, spacing 2
    struct {
        float x;
        int32_t index;
    } const cases[] = {{0.0f, 0}, {6.0f, 0}, {6.5f, 1}, {17.0f, 1}, {18.0f, 2}, {100.0f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(font->GetCharIndexAt("AB", 2, c.x), c.index) << c.x;
    EXPECT_EQ(font->GetCharIndexAt("AZB", 3, 100.0f), 2) << "a missing character is not counted";
}

struct LineCase {
    const char* what;
    const char* text;
    bool wrap;
    std::vector<std::string> lines;
};

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class FontLines : public FontTest, public testing::WithParamInterface<LineCase> {};

// DrawText records the lines it broke the text into, and GetLines returns them. The wrap width is
// 100 whether or not wrapping is on.
TEST_P(FontLines, BreakWhereTheTextSays)
{
    const LineCase& c = GetParam();
    CKEMFont* font = Load("test.fnt");
    font->SetWrap(c.wrap ? 1 : 0, 100.0f);
    font->DrawText(0, 0, 0xFFFFFFFF, 0, 1.0f, "%s", c.text);
    EXPECT_EQ(font->GetLines(), c.lines) << c.what;
}

const LineCase kLineCases[] = {
    {"a line feed", "A\nB", false, {"A", "B"}},
    {"a backslash and n", "A\\nB", false, {"A", "B"}},
    {"a carriage return and a line feed give an empty line between", "A\r\nB", false, {"A", "", "B"}},
    {"a tab is dropped", "A\tB", false, {"AB"}},
    {"a backslash before another letter stays", "A\\B", false, {"A\\B"}},
    {"without wrap a long line stays", "WWW WWW", false, {"WWW WWW"}},
    {"wrap breaks at the last space before the width", "WW AB WWW", true, {"WW AB", "WWW"}},
    {"a long word without a space before it stays on one line", "WWWWWW", true, {"WWWWWW"}},
    {"a percent sign from an argument is drawn as it stands", "50%d", false, {"50%d"}},
};

INSTANTIATE_TEST_SUITE_P(Texts, FontLines, testing::ValuesIn(kLineCases));

// A 5000-character argument is formatted into a buffer of kMaxText characters, so the one line
// that results is exactly that long.
TEST_F(FontTest, AFormattedTextLongerThanTheBufferIsCut)
{
    CKEMFont* font = Load("test.fnt");
    const std::string text(5000, 'A');
    font->DrawText(0, 0, 0xFFFFFFFF, 0, 1.0f, "%s", text.c_str());
    ASSERT_EQ(font->GetLines().size(), 1u);
    EXPECT_EQ(font->GetLines()[0].size(), CKEMFont::kMaxText);
}

} // namespace
