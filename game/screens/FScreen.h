// The floor every game screen stands on, and the controls screens make their own.
//
// FScreen<Base> takes the toolkit's message and hands it to a named hook:
//   Redraw -> OnRedraw, AfterRedraw -> OnAfterRedraw, Update -> OnUpdate,
//   Loaded -> OnLoaded, Activate -> OnActivate, GainDraw -> OnGainDraw,
//   LooseDraw -> OnLoseDraw, keyboard key down -> OnKeyDown,
//   mouse key down -> OnMouseKeyDown, the application losing the focus ->
//   OnAppLostFocus, Notify Pressed -> OnPressed, DoubleClick -> OnDoubleClick,
//   SelChanged -> OnSelChanged, anything else -> OnOtherMessage.
// Loaded, Activate, GainDraw, LoseDraw and the focus loss carry nothing, so their
// hooks take no message. A hook answers 1 when it handled the message. Each hook
// left alone, and PassOn, hand the message to Base, the toolkit class the screen
// is made of:
//   class FMainDlg : public FScreen<CKEMUIDialog> { ... };
// A screen derived from another screen calls its parent's hook for what it
// leaves to it (FConfirmDlg::OnRedraw), never PassOn, which skips the parent.
//
// Screens open one another only through OpenScreen and close through
// CloseScreensTo; they never delete a dialog.
#pragma once

#include "engine/ui/CKEMUIMessage.h"

#include <cstdint>

class Brevant;
class CKEMUIDialog;
class FProfile;

// How a dialog is opened: by default no owner, with its transition, no user data.
// A popup's owner hears the presses made in it.
struct FOpenAs {
    CKEMUIDialog* owner = nullptr;
    bool transition = true;
    void* userData = nullptr;
};

// Opens a dialog file (FDialogFiles names them); nothing without an interface manager.
void OpenScreen(const char* file, const FOpenAs& how = {});
// Closes dialogs from the top down to the one named (the top one alone for "").
void CloseScreensTo(const char* name);

// The application and its current player, or null when there is none.
Brevant* App();
FProfile* CurrentProfile();

template <class Base>
class FScreen : public Base {
public:
    using Base::Base;

    int32_t OnMessage(CKEMUIMessage* message) final
    {
        // Kept for the hooks that take no message; a hook may make the screen answer another one.
        CKEMUIMessage* const outer = handling;
        handling = message;
        const int32_t result = Dispatch(message);
        handling = outer;
        return result;
    }

protected:
    // The toolkit's own handling of the message; without one, of the message being handled.
    int32_t PassOn(CKEMUIMessage* message) { return Base::OnMessage(message); }
    int32_t PassOn() { return Base::OnMessage(handling); }

    virtual int32_t OnRedraw(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnAfterRedraw(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnUpdate(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnLoaded() { return PassOn(); }
    virtual int32_t OnActivate() { return PassOn(); }
    virtual int32_t OnGainDraw() { return PassOn(); }
    virtual int32_t OnLoseDraw() { return PassOn(); }
    virtual int32_t OnKeyDown(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnMouseKeyDown(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnAppLostFocus() { return PassOn(); }
    virtual int32_t OnPressed(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnDoubleClick(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnSelChanged(CKEMUIMessage* message) { return PassOn(message); }
    virtual int32_t OnOtherMessage(CKEMUIMessage* message) { return PassOn(message); }

private:
    int32_t Dispatch(CKEMUIMessage* message)
    {
        switch (message->type) {
        case CKEMUI_MSG_REDRAW:
            return OnRedraw(message);
        case CKEMUI_MSG_AFTER_REDRAW:
            return OnAfterRedraw(message);
        case CKEMUI_MSG_UPDATE:
            return OnUpdate(message);
        case CKEMUI_MSG_LOADED:
            return OnLoaded();
        case CKEMUI_MSG_ACTIVATE:
            return OnActivate();
        case CKEMUI_MSG_GAIN_DRAW:
            return OnGainDraw();
        case CKEMUI_MSG_LOOSE_DRAW:
            return OnLoseDraw();
        case CKEMUI_MSG_KEYBOARD_KEY_DOWN:
            return OnKeyDown(message);
        case CKEMUI_MSG_MOUSE_KEY_DOWN:
            return OnMouseKeyDown(message);
        case CKEMUI_MSG_APP_LOST_FOCUS:
            return OnAppLostFocus();
        case CKEMUI_MSG_NOTIFY:
            switch (static_cast<CKEMUINotify*>(message)->code) {
            case CKEMUI_NOTIFY_PRESSED:
                return OnPressed(message);
            case CKEMUI_NOTIFY_DOUBLE_CLICK:
                return OnDoubleClick(message);
            case CKEMUI_NOTIFY_SEL_CHANGED:
                return OnSelChanged(message);
            default:
                break;
            }
            break;
        default:
            break;
        }
        return OnOtherMessage(message);
    }

    CKEMUIMessage* handling = nullptr;
};
