// What the end-to-end tests of play share: the game's clock pace, the dialog
// files' rectangles on the screen, a profile that has seen every notice, and
// the waits that let a screen stand still before the next click.
#pragma once

#include "game/FProfile.h"
#include "tests/support/GameDriver.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace e2e {

using testsupport::GameDriver;
using testsupport::ScreenRect;

// 50 frames a second of the game's time, however slow the machine.
constexpr double kStep = 0.02;

inline std::filesystem::path Dialog(const std::string& file)
{
    return std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data/media/dialogs" / file;
}

// The clock time at which the logos are over and every preload item has had its frame.
inline double LoadedTime()
{
    return 8.0 + kStep * double(testsupport::PreloadStems(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data").size() + 20);
}

// A profile file as the program writes one: every notice and hint already seen.
inline std::string SeenEverything(const std::function<void(FProfile&)>& more)
{
    ScratchFolder scratch;
    FProfile profile;
    profile.SetPath("profile0");
    profile.SetName("Dev");
    for (int32_t flag = 0; flag < FProfile::kFlagCount; ++flag)
        profile.SetFlag(flag, 0);
    more(profile);
    profile.Save();
    return ScratchFolder::Read("profile0");
}

// At world 1 level 3's hard task, the quest's first that counts cubes of one colour: reached by the
// map and the level description, and played first through its introduction's "Play".
inline void AtLevelThreesHardTask(FProfile& profile)
{
    FProfileLevelRecord* record = profile.AddLevelRecord(1, 3);
    record->tasks[0].done = 1;
    record->tasks[1].done = 1;
    // The map keeps the selection on level 3 (flag 2: the next world's opening was told).
    profile.SetFlag(2, 1);
    profile.SetPosition(1, 3, 2);
    profile.SetMapSelection(1, 3, 2);
    profile.MarkTaskDescShown(1, 3, 2);
}

inline ScreenRect Moved(ScreenRect r, float dx, float dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// A control's rectangle from its dialog file, moved down by dy.
inline ScreenRect Rect(const std::string& file, const std::string& control, float dy = 0)
{
    const std::optional<ScreenRect> r = testsupport::DialogControlRect(Dialog(file), control);
    EXPECT_TRUE(r.has_value()) << file << " " << control;
    return r ? Moved(*r, 0, dy) : ScreenRect{};
}

// Most screens move all the time (pulsing buttons, drifting backgrounds): a second of frames lets
// a dialog's opening or closing finish, during which input would be dropped.
inline bool Settle(GameDriver& game) { return game.WaitFrames(50); }

// Starts the program at the game's pace and waits until its loading is over and the main menu stands.
inline ::testing::AssertionResult StartLoaded(GameDriver& game)
{
    game.StepClock(kStep);
    if (!game.Start() || !game.WaitReady())
        return ::testing::AssertionFailure() << game.Describe();
    if (!game.WaitClock(LoadedTime()) || !Settle(game))
        return ::testing::AssertionFailure() << game.Stderr();
    return ::testing::AssertionSuccess();
}

inline bool ClickRect(GameDriver& game, const ScreenRect& r)
{
    return game.ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

} // namespace e2e
