// What every game screen shares besides its class: the popup frame painter,
// the Escape handler of the browsing screens, the blank trimmer of typed and
// listed names, and the event-word test of a Pressed notification.
//
// A game screen is a dialog or control class of the interface toolkit that
// joins the class registry like the engine's own classes:
//   header:  class FMainDlg : public FScreen<CKEMUIDialog> { ... CKEMUI_DECLARE_CLASS(); ... };
//   source:  CKEMUI_IMPLEMENT_CLASS(FMainDlg, "FMainDlg", CKEMUI_KIND_DIALOG);
// It stands on FScreen (game/screens/FScreen.h), which hands each message to a
// named hook and says how screens open and close one another.
#pragma once

#include <cstdint>
#include <string>

class CKEMUIControl;
class CKEMUIDialog;
struct CKEMUIMessage;

// Draws the dialog's popup frame at its screen rectangle, with its caption over a
// marker when "show_cap" is set (in the font of its element 1). 0.
int32_t RedrawDialogFrame(CKEMUIDialog* dialog);

// rect = {left, top, right, bottom}. With dim the whole screen is darkened first;
// the "dialog_back" frame fills rect; with a caption and a font the
// "dialog_top_marker" plate is drawn over rect's top edge with the caption centred
// in it. A missing image or font leaves its piece out.
void DrawDialogFrame(const float rect[4], const char* caption, int32_t fontId, int32_t dim);

// A keyboard key-down: Escape without a bound command closes the top dialog.
// Every key is answered handled (1), so nothing below sees it.
int32_t EscapeCloses(CKEMUIMessage* message);

// Removes leading and trailing blanks (character 32 only) in place.
void TrimSpaces(std::string& text);

// Where a control rests: its place in its parent's coordinates and its size, kept
// while it pulses or is hovered, to give back afterwards.
struct FControlRest {
    float x = 0, y = 0, width = 0, height = 0;

    static FControlRest Of(const CKEMUIControl* control);
    void PutBack(CKEMUIControl* control) const;
    // The control grown by `by` on every side about its resting centre (shrunk when below 0).
    void PutGrown(CKEMUIControl* control, float by) const;
};

// The event word of a notification's sender ("" without one).
const char* SenderEvent(CKEMUIMessage* message);
// The sender of a Pressed notification, or null for any other message.
CKEMUIControl* PressedSender(CKEMUIMessage* message);
// The notify code of a Notify message, or -1 for any other message.
int32_t NotifyCode(CKEMUIMessage* message);
