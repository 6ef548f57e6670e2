// The puzzle list as a player sees it who has solved world 1 level 4 (best
// score 350) and nothing else: page 0 shows level 4, page 1 (world 1 level 8)
// is locked. For Display tests over GameHarness.
#pragma once

#include "tests/game/screens/GameHarness.h"

#include "engine/ui/CKEMUIDialog.h"
#include "game/FDialogFiles.h"
#include "game/FProfile.h"
#include "game/FProfileFlag.h"

#include <gtest/gtest.h>

// Runs the start-up, makes the player in the puzzle mode (the list's first-visit
// notice already seen), opens the list and lets it draw a few frames. Null, with
// the failure recorded, when a step did not work.
inline CKEMUIDialog* OpenPuzzleListWithLevel4Solved(GameHarness& game)
{
    if (!game.SkipStartup()) {
        ADD_FAILURE() << "the start-up never ended";
        return nullptr;
    }
    game.SetGameMode(Brevant::MODE_PUZZLE);
    FProfile* profile = game.CreateProfile("Player");
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->SetFlag(kFlagPuzzleConfirm, 0);
    profile->AddPuzzleRecord(1, 4, 800);
    profile->FindPuzzleRecord(1, 4)->bestScore = 350;
    CKEMUIDialog* list = game.Open(FDialogFiles::kArcadeDialog2);
    if (!list) {
        ADD_FAILURE() << FDialogFiles::kArcadeDialog2 << " did not open";
        return nullptr;
    }
    for (int32_t i = 0; i < 5; ++i)
        game.Step(0.05f);
    return list;
}
