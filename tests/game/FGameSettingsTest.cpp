// The settings of "config.ini": each key read into its own field with its
// type, values kept within bounds with a line for the log, a file that does
// not load changing nothing, and the switches written back and read again.
#include "tests/support/ScratchFolder.h"
#include "game/FGameSettings.h"
#include "game/FLevelSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using S = FGameSettings;

// A file of one line: the record equals the defaults but for the one field,
// so a key that fills another field (or none) shows.
struct KeyCase {
    const char* line;
    std::function<void(S&)> expect; // what the line changes in the defaults
    const char* logged = "";         // the line for the log, "" when none
};

struct FGameSettingsTest : ::testing::Test {
    ScratchFolder scratch;

    static void WriteConfig(const std::string& params, const std::string& rest = "")
    {
        ScratchFolder::Write(S::kFile, "[params]\n" + params + rest);
    }
    static void ExpectRead(const KeyCase& c)
    {
        SCOPED_TRACE(c.line);
        WriteConfig(std::string(c.line) + "\n");
        S read;
        std::vector<std::string> log;
        ASSERT_TRUE(read.Load(S::kFile, &log));
        S expected;
        c.expect(expected);
        EXPECT_TRUE(read == expected);
        if (*c.logged) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].rfind(c.logged, 0), 0u) << log[0];
            const std::string grown = std::to_string(FLevelSettings::kMaxLinesPerMiss) + " are grown";
            EXPECT_NE(log[0].find(grown), std::string::npos) << log[0];
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
};

TEST_F(FGameSettingsTest, EachKeyFillsItsOwnFieldWithItsType)
{
    const KeyCase cases[] = {
        // Every key the file may give.
        {"xcombo_dec_speed=0.25", [](S& s) { s.xcomboDecSpeed = 0.25f; }},
        {"full_screen=TRUE", [](S& s) { s.fullScreen = 1; }},
        {"smooth_on=False", [](S& s) { s.smoothOn = 0; }},
        {"anim_on=0", [](S& s) { s.animOn = 0; }},
        {"brevant_modif=2", [](S& s) { s.brevantModif = 2.0f; }},
        {"zen_modif=4.5", [](S& s) { s.zenModif = 4.5f; }},
        {"xcombo_drop_dawn=0.5", [](S& s) { s.xcomboDropDown = 0.5f; }},
        {"misses_per_line=5", [](S& s) { s.missesPerLine = 5; }},
        {"lines_per_misses=2", [](S& s) { s.linesPerMisses = 2; }},
        {"disable_misses=true", [](S& s) { s.disableMisses = 1; }},
        {"right_hint=4", [](S& s) { s.rightHint = 4; }},
        {"show_pedistals=false", [](S& s) { s.showPedestals = 0; }},
        {"play_last=1", [](S& s) { s.playLast = 1; }},
        {"click_fall=0", [](S& s) { s.clickFall = 0; }},
        {"skip_summary=fAlSe", [](S& s) { s.skipSummary = 0; }},
        {"only_big=1", [](S& s) { s.onlyBig = 1; }},
        {"logging=true", [](S& s) { s.logging = 1; }},
        {"def_sound=.5", [](S& s) { s.defSound = 0.5f; }},
        {"def_music=1", [](S& s) { s.defMusic = 1.0f; }},
        // Written back when switched, never read: both start on.
        {"sound_on=false", [](S&) {}},
        {"music_on=0", [](S&) {}},
        // Only the file's own spelling counts.
        {"show_pedestals=false", [](S&) {}},
        {"SMOOTH_ON=false", [](S&) {}},
    };
    for (const KeyCase& c : cases)
        ExpectRead(c);
}

TEST_F(FGameSettingsTest, BadValuesKeepTheDefaultOrReadAsZeroAndRowsAreHeldToTheTallestBoard)
{
    const KeyCase cases[] = {
        // A boolean that is none of 1, 0, true and false keeps its default.
        {"full_screen=yes", [](S&) {}},
        {"smooth_on=no", [](S&) {}},
        // An empty value is no value.
        {"click_fall=", [](S&) {}},
        {"misses_per_line=", [](S&) {}},
        // Numbers are the number the text starts with, 0 without one.
        {"misses_per_line=5 rows", [](S& s) { s.missesPerLine = 5; }},
        {"right_hint=x3", [](S& s) { s.rightHint = 0; }},
        {"xcombo_dec_speed=0.25s", [](S& s) { s.xcomboDecSpeed = 0.25f; }},
        {"zen_modif=abc", [](S& s) { s.zenModif = 0.0f; }},
        // Floats no sum can use read as 0.
        {"brevant_modif=1e999", [](S& s) { s.brevantModif = 0.0f; }},
        {"def_music=nan", [](S& s) { s.defMusic = 0.0f; }},
        // Integers beyond 32 bits stop at the nearest one.
        {"misses_per_line=-99999999999", [](S& s) { s.missesPerLine = INT32_MIN; }},
        // Rows for misses: at most the tallest board, with a line for the log.
        {"lines_per_misses=51", [](S& s) { s.linesPerMisses = FLevelSettings::kMaxLinesPerMiss; },
         "config.ini lines_per_misses: 51 rows for misses"},
        {"lines_per_misses=2147483647", [](S& s) { s.linesPerMisses = FLevelSettings::kMaxLinesPerMiss; },
         "config.ini lines_per_misses: 2147483647 rows for misses"},
        {"lines_per_misses=99999999999", [](S& s) { s.linesPerMisses = FLevelSettings::kMaxLinesPerMiss; },
         "config.ini lines_per_misses: 2147483647 rows for misses"},
        {"lines_per_misses=50", [](S& s) { s.linesPerMisses = 50; }},
        {"lines_per_misses=-4", [](S& s) { s.linesPerMisses = -4; }}, // below 0 grows nothing
    };
    for (const KeyCase& c : cases)
        ExpectRead(c);
}

TEST_F(FGameSettingsTest, WhatTheFileDoesNotGiveKeepsTheFieldsAsTheyWere)
{
    S before;
    before.missesPerLine = 7;
    before.smoothOn = 0;
    before.defMusic = 0.2f;

    // No file, a folder in its place, a file without the section: nothing changes.
    S read = before;
    EXPECT_FALSE(read.Load("missing.ini", nullptr));
    EXPECT_TRUE(read == before);
    std::filesystem::create_directory("folder.ini");
    EXPECT_FALSE(read.Load("folder.ini", nullptr));
    EXPECT_TRUE(read == before);
    ScratchFolder::Write("other.ini", "[other]\nmisses_per_line=2\n");
    EXPECT_TRUE(read.Load("other.ini", nullptr));
    EXPECT_TRUE(read == before);

    // The keys given change; the others keep the values read before, not the defaults.
    WriteConfig("smooth_on=true\n");
    EXPECT_TRUE(read.Load(S::kFile, nullptr));
    S expected = before;
    expected.smoothOn = 1;
    EXPECT_TRUE(read == expected);
}

TEST_F(FGameSettingsTest, SwitchesAreWrittenBackAndReadAgainKeepingTheRestOfTheFile)
{
    const struct {
        int32_t S::*field;
        const char* key;
        bool readAtStart;
    } switches[] = {
        {&S::fullScreen, "full_screen", true}, {&S::smoothOn, "smooth_on", true}, {&S::animOn, "anim_on", true},
        {&S::soundOn, "sound_on", false},      {&S::musicOn, "music_on", false},
    };
    for (const auto& sw : switches) {
        SCOPED_TRACE(sw.key);
        for (const int32_t on : {0, 1}) {
            WriteConfig("misses_per_line=4\n", "[other]\nkept=1\n");
            S settings;
            settings.*sw.field = !on;
            settings.Switch(sw.field, on);
            EXPECT_EQ(settings.*sw.field, on);
            const std::string text = ScratchFolder::Read(S::kFile);
            EXPECT_NE(text.find(std::string(sw.key) + (on ? "=true" : "=false")), std::string::npos) << text;
            EXPECT_NE(text.find("misses_per_line=4"), std::string::npos) << text;
            EXPECT_NE(text.find("kept=1"), std::string::npos) << text;

            // The next start reads what was written, unless the switch is never read.
            S next;
            ASSERT_TRUE(next.Load(S::kFile, nullptr));
            EXPECT_EQ(next.*sw.field, sw.readAtStart ? on : S().*sw.field);
            EXPECT_EQ(next.missesPerLine, 4);
        }
    }
}

TEST_F(FGameSettingsTest, WritingBackNeverCreatesTheFileNorTouchesAValueThatIsNoSwitch)
{
    S settings;
    settings.Switch(&S::animOn, 0);
    FGameSettings::WriteSwitch(&S::fullScreen, 1);
    EXPECT_EQ(settings.animOn, 0);
    EXPECT_FALSE(std::filesystem::exists(S::kFile));

    const std::string config = "[params]\nmisses_per_line=4\ndisable_misses=true\n";
    ScratchFolder::Write(S::kFile, config);
    FGameSettings::WriteSwitch(&S::missesPerLine, 0);
    FGameSettings::WriteSwitch(&S::disableMisses, 0);
    EXPECT_EQ(ScratchFolder::Read(S::kFile), config);
}

} // namespace
