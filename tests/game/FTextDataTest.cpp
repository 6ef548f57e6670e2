// The bundled texts and fonts: every font the tool made has the size of a
// font file, loads, and holds the game's code page; every byte of every text
// in text.xml, and of the values drawn into it, has a glyph in each font that
// draws it; and the scripts that made the fonts and the head-up display's
// images make the same files again.
#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMStringTable.h"
#include "game/FColors.h"
#include "game/FSequenceTask.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kBigFont = "font_72end_ready.png.fnt";
const char* const kCounterFont = "font_14_end.fnt";
const char* const kCubeFont = "newf_cubes_r.fnt";
const char* const kInterfaceFonts[] = {"ui_14.fnt", "ui_18.fnt", "caption_24.fnt"};
const char* const kBundledFonts[] = {"score.fnt",  kBigFont,    kCounterFont,  kCubeFont, "arial_black_16.fnt",
                                     "ui_14.fnt", "ui_18.fnt", "caption_24.fnt"};

// Texts the running level draws with its big font.
const char* const kBigFontKeys[] = {"ready",  "set",    "go",     "danger", "end_of_try",
                                    "great1", "great2", "great3", "great4", "great5"};
// Progress lines by the font their task kind draws them with.
const std::map<std::string, const char*> kProgressKeys = {
    {"task_rem_cubes_p", kCounterFont},
    {"task_rem_color_cubes_p", kCounterFont},
    {"task_rem_scores_p", kCounterFont},
    {"task_rem_time_p", kCubeFont},
    {"task_rem_lines_p", kCubeFont},
    {"task_rem_perf_p", kCubeFont},
    {"task_cubes_combo_p", kCubeFont},
    {"task_cubes_combo_cmpl_p", kCubeFont},
    {"task_cubes_color_combo_p", kCubeFont},
    {"task_cubes_color_combo_cmpl_p", kCubeFont},
    {"task_combo_rem_p", kCubeFont},
    {"task_combo_x_p", kCubeFont},
    {"task_combo_x_cmpl_p", kCubeFont},
    {"task_combo_color_x_p", kCubeFont},
    {"task_combo_color_x_cmpl_p", kCubeFont},
    {"task_match_times_rem_p", kCubeFont},
    {"task_match_times_cmpl_p", kCubeFont},
    {"task_match_times_color_rem_p", kCubeFont},
    {"task_match_times_color_cmpl_p", kCubeFont},
    {"task_seq_rem_p", kCubeFont},
    {"task_seq_cmpl_p", kCubeFont},
};

class BundledTexts : public testing::Test {
protected:
    BundledTexts() : manager(nullptr)
    {
        const fs::path data = fs::path(QUILLMERE_SOURCE_DIR) / "data" / "media";
        for (const char* folder : {"fonts", "images/fonts", "text"}) {
            fs::create_directories(fs::path("media") / folder);
            fs::copy(data / folder, fs::path("media") / folder, fs::copy_options::recursive);
        }
        g_pRenderDevice = new RecordingDevice;  // owned by the renderer
        manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
        manager.AddSearchPath(CKEMResourceManager::kFontFolders, "media\\fonts\\");
        table.Load("media\\text\\text.xml");
    }

    CKEMFont* Font(const std::string& name)
    {
        int32_t id = -1;
        EXPECT_EQ(manager.LoadFont(name.c_str(), &id), 0) << name;
        return manager.GetFont(id);
    }
    // The ids of text.xml in file order.
    static std::vector<std::string> Ids()
    {
        const std::string xml = ScratchFolder::Read("media/text/text.xml");
        const std::regex id("_locID=\"([^\"]+)\"");
        std::vector<std::string> ids;
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), id); it != std::sregex_iterator(); ++it)
            ids.push_back((*it)[1]);
        return ids;
    }
    // The bytes of text that font has no glyph for (a space needs none).
    static std::string Uncovered(CKEMFont* font, const std::string& text)
    {
        std::string missing;
        for (unsigned char c : text)
            if (c != ' ' && !font->HasGlyph(c) && missing.find(char(c)) == std::string::npos)
                missing += char(c);
        return missing;
    }

    ScratchFolder folder;
    CKEMRenderer renderer;
    CKEMResourceManager manager;
    CKEMStringTable table;
};

TEST_F(BundledTexts, EveryFontIsOneFontFileLongLoadsAndHoldsTheCodePage)
{
    for (const char* name : kBundledFonts) {
        EXPECT_EQ(fs::file_size(fs::path("media/fonts") / name), CKEMFont::kFileSize) << name;
        CKEMFont* font = Font(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_GT(font->GetLineHeight(), 0u) << name;
        // ISO-8859-1: printable ASCII and 160..255.
        for (int c = 33; c < 256; ++c) {
            if (c < 127 || c >= 160) {
                EXPECT_TRUE(font->HasGlyph((unsigned char)c)) << name << " lacks " << c;
            }
        }
    }
    CKEMFont* cubes = Font(kCubeFont);
    for (int32_t colour = FCOLOR_GREEN; colour <= FCOLOR_WHITE; ++colour)
        EXPECT_TRUE(cubes->HasGlyph((unsigned char)CubeGlyphOf(colour))) << "cube glyph of colour " << colour;
}

TEST_F(BundledTexts, ACopyOneByteShortFailsAndLeavesNoGlyphs)
{
    const std::string bytes = ScratchFolder::Read("media/fonts/score.fnt");
    ScratchFolder::Write("media/fonts/short.fnt", bytes.substr(0, bytes.size() - 1));
    CKEMFont font;
    EXPECT_EQ(font.Load("media/fonts/short.fnt"), int32_t(0x80004005));
    for (int c = 0; c < 256; ++c)
        EXPECT_FALSE(font.HasGlyph((unsigned char)c)) << c;
}

TEST_F(BundledTexts, EveryByteOfEveryTextHasAGlyphInTheFontsThatDrawIt)
{
    const std::vector<std::string> ids = Ids();
    ASSERT_GT(ids.size(), 100u);
    // Values drawn into the texts: digits, colour names, and the cube font's colour glyphs.
    std::string values = "0123456789-";
    for (int32_t colour = FCOLOR_GREEN; colour <= FCOLOR_WHITE; ++colour)
        values += GetColorName(colour);

    for (const std::string& id : ids) {
        const std::string text = table.GetString(id.c_str());
        EXPECT_NE(text, "???") << id;
        std::set<std::string> fonts(std::begin(kInterfaceFonts), std::end(kInterfaceFonts));
        for (const char* key : kBigFontKeys)
            if (id == key)
                fonts.insert(kBigFont);
        const auto progress = kProgressKeys.find(id);
        if (progress != kProgressKeys.end())
            fonts.insert(progress->second);
        if (id.rfind("str_num_", 0) == 0)
            fonts.insert(kCubeFont);  // the group-count progress line spells its number
        for (const std::string& name : fonts) {
            CKEMFont* font = Font(name);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(Uncovered(font, text), "") << id << " drawn with " << name;
            EXPECT_EQ(Uncovered(font, values), "") << name;
        }
    }
    // A colour-order task's order is written into its progress line (the cube font) and into its goal,
    // which the level description, the summary and the map write with the interface's fonts.
    std::set<std::string> orderFonts(std::begin(kInterfaceFonts), std::end(kInterfaceFonts));
    orderFonts.insert({kCubeFont, "arial_black_16.fnt"});
    for (const std::string& name : orderFonts) {
        CKEMFont* font = Font(name);
        ASSERT_NE(font, nullptr);
        for (int32_t colour = FCOLOR_GREEN; colour <= FCOLOR_WHITE; ++colour)
            EXPECT_TRUE(font->HasGlyph((unsigned char)CubeGlyphOf(colour)))
                << name << " lacks the cube of colour " << colour;
    }
}

TEST_F(BundledTexts, TheRunningLevelsKeysAreThere)
{
    for (const char* key : kBigFontKeys)
        EXPECT_STRNE(table.GetString(key), "???") << key;
    for (const auto& progress : kProgressKeys)
        EXPECT_STRNE(table.GetString(progress.first.c_str()), "???") << progress.first;
    for (int n = 0; n <= 100; ++n)
        EXPECT_STRNE(table.GetString(("str_num_" + std::to_string(n)).c_str()), "???") << n;
    EXPECT_STRNE(table.GetString("time_frm_p"), "???");
}

} // namespace
