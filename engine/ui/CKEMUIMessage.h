// Everything that happens to an interface control reaches it as a message: a
// small record that the sender builds on its own stack, fills and hands to a
// control by pointer. Receivers never keep or delete a message. The routing
// itself lives in CKEMUIControl (HandleMessage, Notify, OnMessage).
//
// Each record's constructor sets its type and fields; `handledBy` and
// `sender` start null.
#pragma once

#include <cstdint>

class CKEMUIControl;

// CKEMUIMessage::type.
enum CKEMUIMessageType : int32_t {
    CKEMUI_MSG_APP_LOST_FOCUS = 1,
    CKEMUI_MSG_REDRAW = 2,
    CKEMUI_MSG_AFTER_REDRAW = 3,
    CKEMUI_MSG_REDRAW_TRANS = 4,
    CKEMUI_MSG_TRANS_STATUS = 5,
    CKEMUI_MSG_TRANS_START = 6,
    CKEMUI_MSG_MOUSE_MOVE = 7,
    CKEMUI_MSG_MOUSE_KEY_DOWN = 8,
    CKEMUI_MSG_MOUSE_KEY_UP = 9,
    CKEMUI_MSG_HOVER_LOST = 10,
    CKEMUI_MSG_HOVER_GAINED = 11,
    CKEMUI_MSG_FOCUS_GAINED = 12,
    CKEMUI_MSG_FOCUS_LOST = 13,
    CKEMUI_MSG_CYCLE_FOCUS = 14,
    CKEMUI_MSG_FOCUS_DEFAULT = 15,
    CKEMUI_MSG_KEYBOARD_KEY_DOWN = 16,
    CKEMUI_MSG_KEYBOARD_KEY_UP = 17,
    CKEMUI_MSG_NOTIFY = 18,
    CKEMUI_MSG_INIT = 19,
    CKEMUI_MSG_LOADED = 20,
    CKEMUI_MSG_UPDATE = 21,
    CKEMUI_MSG_ACTIVATE = 22,
    CKEMUI_MSG_LOOSE_DRAW = 23,
    CKEMUI_MSG_GAIN_DRAW = 24,
    CKEMUI_MSG_HINT_STATUS = 25,
};

// CKEMUINotify::code.
enum CKEMUINotifyCode : int32_t {
    CKEMUI_NOTIFY_PRESSED = 2,
    CKEMUI_NOTIFY_DOUBLE_CLICK = 3,
    CKEMUI_NOTIFY_SEL_CHANGED = 4,
    CKEMUI_NOTIFY_MOUSE_KEY_DOWN = 5,
    CKEMUI_NOTIFY_MOUSE_KEY_UP = 6,
    CKEMUI_NOTIFY_MOUSE_ENTER = 7,
    CKEMUI_NOTIFY_MOUSE_LEAVE = 8,
    CKEMUI_NOTIFY_SHOW_HINT = 9,
    CKEMUI_NOTIFY_HIDE_HINT = 10,
    CKEMUI_NOTIFY_EDIT_STR_CONFIRM = 11,
};

// CKEMUITransStartMsg::kind: the four transitions of a dialog.
enum CKEMUITransKind : int32_t {
    CKEMUI_TRANS_TO = 0,
    CKEMUI_TRANS_FROM = 1,
    CKEMUI_TRANS_BACK_TO = 2,
    CKEMUI_TRANS_BACK_FROM = 3,
};

// CKEMUIHintStatus::status.
enum : int32_t {
    CKEMUI_HINT_SHOWN = 0,
    CKEMUI_HINT_CLOSED = 1,
};

struct CKEMUIMessage {
    explicit CKEMUIMessage(int32_t type) : type(type) {}
    virtual ~CKEMUIMessage() {}

    int32_t type;
    // The control that took the message: set by Notify and by the mouse routing.
    CKEMUIControl* handledBy = nullptr;
    // Notifications: the control that sends it; the after-draw message copies it from its draw message.
    CKEMUIControl* sender = nullptr;
};

struct CKEMUIAppLostFocus : CKEMUIMessage {
    CKEMUIAppLostFocus() : CKEMUIMessage(CKEMUI_MSG_APP_LOST_FOCUS) {}
};

// Types 2, 3, 4 and 21 carry the seconds since the last frame.
struct CKEMUIRedrawMsg : CKEMUIMessage {
    explicit CKEMUIRedrawMsg(float dt) : CKEMUIMessage(CKEMUI_MSG_REDRAW), dt(dt) {}
    float dt;
};

struct CKEMUIAfterRedrawMsg : CKEMUIMessage {
    explicit CKEMUIAfterRedrawMsg(float dt) : CKEMUIMessage(CKEMUI_MSG_AFTER_REDRAW), dt(dt) {}
    float dt;
};

struct CKEMUIRedrawTransMsg : CKEMUIMessage {
    explicit CKEMUIRedrawTransMsg(float dt) : CKEMUIMessage(CKEMUI_MSG_REDRAW_TRANS), dt(dt) {}
    float dt;
};

// Sent with 0; a dialog whose transition still runs writes 1.
struct CKEMUITransStatusMsg : CKEMUIMessage {
    CKEMUITransStatusMsg() : CKEMUIMessage(CKEMUI_MSG_TRANS_STATUS) {}
    int32_t status = 0;
};

struct CKEMUITransStartMsg : CKEMUIMessage {
    explicit CKEMUITransStartMsg(int32_t kind) : CKEMUIMessage(CKEMUI_MSG_TRANS_START), kind(kind) {}
    int32_t kind;
};

struct CKEMUIInputMessage : CKEMUIMessage {
    explicit CKEMUIInputMessage(int32_t type) : CKEMUIMessage(type) {}
};

// Screen pixels.
struct CKEMUIMouseMessage : CKEMUIInputMessage {
    CKEMUIMouseMessage(int32_t type, float x, float y) : CKEMUIInputMessage(type), x(x), y(y) {}
    float x, y;
};

struct CKEMUIMouseMove : CKEMUIMouseMessage {
    CKEMUIMouseMove(float x, float y) : CKEMUIMouseMessage(CKEMUI_MSG_MOUSE_MOVE, x, y) {}
};

// button 0 to 7; command from the key bindings, 0 for none.
struct CKEMUIMouseKey : CKEMUIMouseMessage {
    CKEMUIMouseKey(int32_t type, float x, float y, int32_t button, int32_t command)
        : CKEMUIMouseMessage(type, x, y), button(button), command(command) {}
    int32_t button;
    int32_t command;
};

struct CKEMUIMouseKeyDown : CKEMUIMouseKey {
    CKEMUIMouseKeyDown(float x, float y, int32_t button, int32_t command = 0)
        : CKEMUIMouseKey(CKEMUI_MSG_MOUSE_KEY_DOWN, x, y, button, command) {}
};

struct CKEMUIMouseKeyUp : CKEMUIMouseKey {
    CKEMUIMouseKeyUp(float x, float y, int32_t button, int32_t command = 0)
        : CKEMUIMouseKey(CKEMUI_MSG_MOUSE_KEY_UP, x, y, button, command) {}
};

// Hover lost (10) and gained (11), focus gained (12) and lost (13).
struct CKEMUIMessageOther : CKEMUIMessage {
    CKEMUIMessageOther(int32_t type, CKEMUIControl* target, CKEMUIControl* other)
        : CKEMUIMessage(type), target(target), other(other) {}
    CKEMUIControl* target;
    CKEMUIControl* other;
};

// 0 to the previous, 1 to the next focusable child.
struct CKEMUICycleFocus : CKEMUIMessage {
    explicit CKEMUICycleFocus(int32_t direction) : CKEMUIMessage(CKEMUI_MSG_CYCLE_FOCUS), direction(direction) {}
    int32_t direction;
};

struct CKEMUIFocusDefault : CKEMUIMessage {
    CKEMUIFocusDefault() : CKEMUIMessage(CKEMUI_MSG_FOCUS_DEFAULT) {}
};

// key: keyboard scan code 0 to 255.
struct CKEMUIKeyboardMessage : CKEMUIMessage {
    CKEMUIKeyboardMessage(int32_t type, int32_t key, int32_t command) : CKEMUIMessage(type), key(key), command(command) {}
    int32_t key;
    int32_t command;
};

struct CKEMUIKeyboardKeyDown : CKEMUIKeyboardMessage {
    CKEMUIKeyboardKeyDown(int32_t key, int32_t command = 0)
        : CKEMUIKeyboardMessage(CKEMUI_MSG_KEYBOARD_KEY_DOWN, key, command) {}
};

struct CKEMUIKeyboardKeyUp : CKEMUIKeyboardMessage {
    CKEMUIKeyboardKeyUp(int32_t key, int32_t command = 0)
        : CKEMUIKeyboardMessage(CKEMUI_MSG_KEYBOARD_KEY_UP, key, command) {}
};

// A control reports something to its parent (CKEMUIControl::Notify on the parent).
struct CKEMUINotify : CKEMUIMessage {
    CKEMUINotify(int32_t code, CKEMUIControl* from, int32_t param) : CKEMUIMessage(CKEMUI_MSG_NOTIFY), code(code), param(param)
    {
        sender = from;
    }
    int32_t code;
    int32_t param;
};

struct CKEMUINotifyPressed : CKEMUINotify {
    explicit CKEMUINotifyPressed(CKEMUIControl* from, int32_t param = 0) : CKEMUINotify(CKEMUI_NOTIFY_PRESSED, from, param) {}
};

struct CKEMUINotifyDoubleClick : CKEMUINotify {
    explicit CKEMUINotifyDoubleClick(CKEMUIControl* from, int32_t param = 0)
        : CKEMUINotify(CKEMUI_NOTIFY_DOUBLE_CLICK, from, param) {}
};

struct CKEMUINotifySelChanged : CKEMUINotify {
    explicit CKEMUINotifySelChanged(CKEMUIControl* from, int32_t param = 0)
        : CKEMUINotify(CKEMUI_NOTIFY_SEL_CHANGED, from, param) {}
};

struct CKEMUINotifyMouseKeyDown : CKEMUINotify {
    explicit CKEMUINotifyMouseKeyDown(CKEMUIControl* from, int32_t param = 0)
        : CKEMUINotify(CKEMUI_NOTIFY_MOUSE_KEY_DOWN, from, param) {}
};

struct CKEMUINotifyMouseKeyUp : CKEMUINotify {
    explicit CKEMUINotifyMouseKeyUp(CKEMUIControl* from, int32_t param = 0)
        : CKEMUINotify(CKEMUI_NOTIFY_MOUSE_KEY_UP, from, param) {}
};

struct CKEMUINotifyMouseEnter : CKEMUINotify {
    explicit CKEMUINotifyMouseEnter(CKEMUIControl* from) : CKEMUINotify(CKEMUI_NOTIFY_MOUSE_ENTER, from, 0) {}
};

struct CKEMUINotifyMouseLeave : CKEMUINotify {
    explicit CKEMUINotifyMouseLeave(CKEMUIControl* from) : CKEMUINotify(CKEMUI_NOTIFY_MOUSE_LEAVE, from, 0) {}
};

// The hint control does not fit the 32-bit `param` of a 64-bit build: it travels in `hint`, `param` stays 0.
struct CKEMUINotifyShowHint : CKEMUINotify {
    CKEMUINotifyShowHint(CKEMUIControl* from, CKEMUIControl* hint)
        : CKEMUINotify(CKEMUI_NOTIFY_SHOW_HINT, from, 0), hint(hint) {}
    CKEMUIControl* hint;
};

struct CKEMUINotifyHideHint : CKEMUINotify {
    CKEMUINotifyHideHint(CKEMUIControl* from, CKEMUIControl* hint)
        : CKEMUINotify(CKEMUI_NOTIFY_HIDE_HINT, from, 0), hint(hint) {}
    CKEMUIControl* hint;
};

struct CKEMUINotifyEditStrConfirm : CKEMUINotify {
    explicit CKEMUINotifyEditStrConfirm(CKEMUIControl* from, int32_t param = 0)
        : CKEMUINotify(CKEMUI_NOTIFY_EDIT_STR_CONFIRM, from, param) {}
};

// Sent to the root of a freshly built tree.
struct CKEMUIInitMsg : CKEMUIMessage {
    CKEMUIInitMsg() : CKEMUIMessage(CKEMUI_MSG_INIT) {}
};

// Follows Init: the dialog may now look up its controls and fill them.
struct CKEMUILoaded : CKEMUIMessage {
    CKEMUILoaded() : CKEMUIMessage(CKEMUI_MSG_LOADED) {}
};

struct CKEMUIUpdate : CKEMUIMessage {
    explicit CKEMUIUpdate(float dt) : CKEMUIMessage(CKEMUI_MSG_UPDATE), dt(dt) {}
    float dt;
};

struct CKEMUIActivateMsg : CKEMUIMessage {
    CKEMUIActivateMsg() : CKEMUIMessage(CKEMUI_MSG_ACTIVATE) {}
};

struct CKEMUILooseDraw : CKEMUIMessage {
    CKEMUILooseDraw() : CKEMUIMessage(CKEMUI_MSG_LOOSE_DRAW) {}
};

struct CKEMUIGainDraw : CKEMUIMessage {
    CKEMUIGainDraw() : CKEMUIMessage(CKEMUI_MSG_GAIN_DRAW) {}
};

// status: CKEMUI_HINT_SHOWN or CKEMUI_HINT_CLOSED; hint: the hint control concerned.
struct CKEMUIHintStatus : CKEMUIMessage {
    CKEMUIHintStatus(int32_t status, CKEMUIControl* hint) : CKEMUIMessage(CKEMUI_MSG_HINT_STATUS), status(status), hint(hint) {}
    int32_t status;
    CKEMUIControl* hint;
};
