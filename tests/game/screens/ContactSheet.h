// The contact sheet of the game's screens: every dialog's frame, a third of its
// size, with its name, on one picture for a person to look through
// (build/screenshots/contact_sheet.png). Each frame is also kept whole under
// build/screenshots/dialogs/. Test programs may add frames side by side: the
// sheet is made again from every kept frame each time, one program at a time.
#pragma once

#include "tests/support/HarnessKit.h"

#include <string>

// Keeps the frame as build/screenshots/dialogs/<name>.png and makes the sheet again.
void AddToContactSheet(const std::string& name, const harness::FramePicture& frame);
