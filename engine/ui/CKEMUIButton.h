// Push buttons. A button is a label that takes the mouse: a press and the
// following release report to the parent (MouseKeyDown, MouseKeyUp, Pressed
// when released inside, DoubleClick on a second release within 0.3 s). Its
// text and images move by a small shift while hovered or held.
//   CKEMUIButton          draws elements 0 and 1 over its rectangle, text on each
//   CKEMUIImageButton     one image per state: "normal", "over", "pressed", "disabled"
//   CKEMUINavButton       its event word opens or closes dialogs on release:
//   CKEMUIImageNavButton  "back", "back:DialogName" or a dialog file name
#pragma once

#include "engine/ui/CKEMUIStatic.h"

class CKEMUIButton : public CKEMUIStatic {
public:
    explicit CKEMUIButton(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t CanTakeFocus() override { return visible && enabled; }
    // The control's rule: a button, unlike a label, takes the mouse.
    int32_t HitTest(float x, float y) override { return CKEMUIControl::HitTest(x, y); }
    // The label's copy plus both shifts.
    CKEMUIControl* Clone() override;
    // The label's attributes, "xover", "yover", "xdown", "ydown", "only_left", "need_sound".
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    int32_t OnMessage(CKEMUIMessage* message) override;

    int32_t IsPressed() const { return pressed; }
    float GetDoubleClickTimer() const { return doubleClickTimer; }

protected:
    // The draw state (an element state number) and the shift that goes with it.
    int32_t DrawState(float& dx, float& dy);
    // The drawing rectangle on the screen, moved by the shift.
    CKEMRect ShiftedRect(float dx, float dy);
    int32_t OnPress(CKEMUIMessage* message);
    int32_t OnRelease(CKEMUIMessage* message);
    int32_t OnButtonRedraw(CKEMUIMessage* message);
    // Plays the click of a released button.
    static void PlayClick();

    float doubleClickTimer;
    int32_t pressed;
    int32_t needSound;
    int32_t onlyLeft;
    float overShift[2];
    float downShift[2];
};

class CKEMUIImageButton : public CKEMUIButton {
public:
    explicit CKEMUIImageButton(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    CKEMUIControl* Clone() override { return CKEMUIButton::Clone(); }
    // The button's attributes, then each child "image" with its "type" and "name".
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    int32_t OnMessage(CKEMUIMessage* message) override;

protected:
    int32_t OnImageRedraw(CKEMUIMessage* message);
    // The draw state and its shift, with the time the button has spent in that state
    // advanced by this frame's dt (0 again when the state changes).
    int32_t AdvanceDrawState(CKEMUIMessage* redraw, float& dx, float& dy);

    int32_t lastState;
    float stateTime;
};

class CKEMUINavButton : public CKEMUIButton {
public:
    explicit CKEMUINavButton(CKEMUIControl* parent) : CKEMUIButton(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
    // The release of a navigation button: by the event word, closes or opens dialogs. Handled.
    static int32_t Navigate(CKEMUIButton* button, int32_t& pressed, CKEMUIMessage* message);
};

class CKEMUIImageNavButton : public CKEMUIImageButton {
public:
    explicit CKEMUIImageNavButton(CKEMUIControl* parent) : CKEMUIImageButton(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
};
