#pragma once

#include <cstdint>

// What each progress flag holds. Non-zero (a new profile stores -1) means the
// notice or hint is still to come; 0 means it was shown.
enum FProfileFlag : int32_t {
    kFlagTasksNotice = 2,       // a world opened: the "more tasks needed" notice may follow
    kFlagDangerHint = 5,        // FDialogFiles::kDangerDialog
    kFlagFirstLossNotice = 7,   // FDialogFiles::kNotificationFirstloose
    kFlagBridgeReveal = 9,      // bridges 0..3 use flags 9..12: the bridge is still to be revealed
    kFlagGameCompleteNotice = 13,
    kFlagPuzzleConfirm = 15,    // FDialogFiles::kArcadeConfirm on the first visit to the puzzle list
    kFlagPuzzleUnlockPage = 17, // the next puzzle unlock moves the list's unlock page
    kFlagAllTasksNotice = 18,   // every task of every quest level done: FDialogFiles::kGameCompleteDialog once more
    kFlagHalfLevelHint = 19,
    kFlagWhatToDoHint = 20,     // also pulses the map's "play" button while set
    kFlagRightMouseHint = 21,
    kFlagNewTaskHint = 22,
    kFlagDanger2Hint = 23,      // FDialogFiles::kDanger2Dialog
    kFlagStoryNotSeen = 24,
};
