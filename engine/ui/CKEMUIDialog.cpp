/*
 * Implements the dialog root. It routes messages through the base control and, when no control
 * takes a key press, turns the navigation commands into focus cycling. It owns four transitions,
 * read from the dialog file by kind: TransStart picks one as current, RedrawTrans lets it draw the
 * dialog and TransStatus reports whether it still runs. Hint notifications go to the interface
 * manager, and ResetState clears the process-wide hover and focus before the default child takes
 * the focus again.
 */
#include "engine/ui/CKEMUIDialog.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUITransitionBase.h"
#include "engine/ui/CKEMUITransitionGeneric.h"

#include <new>

namespace {

// Navigation commands of the key bindings.
enum : int32_t { CMD_UP = 1, CMD_DOWN = 2, CMD_LEFT = 3, CMD_RIGHT = 4, CMD_TAB = 7 };

// The text of a caption id; the string table's own answer for a missing id, and the same without a table.
std::string CaptionText(const char* id)
{
    const CKEMStringTable* table = CKEMSingleton<CKEMStringTable>::GetSingletonPtr();
    return table ? table->GetString(id) : "???";
}

// Indexed by transition kind: LoadFromXML fills kind k from the attribute at position k, so this
// order fixes which kind each attribute sets.
const char* const kTransitionAttributes[CKEMUIDialog::TRANS_KINDS] = {"to", "from", "back_to", "back_from"};

} // namespace

CKEMUI_IMPLEMENT_CLASS(CKEMUIDialog, "CKEMUIDialog", CKEMUI_KIND_DIALOG);

// Every field is set before ApplyDefaults runs, so the manager's defaults override these starting
// values; exclusive input, keyboard navigation and the mouse start on, and the four corner colours
// start equal.
CKEMUIDialog::CKEMUIDialog(CKEMUIControl* parent)
    : CKEMUIControl(parent), exclusiveInput(1), exclusiveDraw(0), showCaption(0), keyboardNav(1), mouseEnabled(1),
      caption(), colors{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, transitions{}, currentTransition(nullptr)
{
    if (CKEMUI* ui = CKEMSingleton<CKEMUI>::GetSingletonPtr())
        ui->ApplyDefaults(this);
}

// The array owns every transition, and currentTransition only points at one of them, so it is
// cleared rather than deleted a second time.
CKEMUIDialog::~CKEMUIDialog()
{
    for (CKEMUITransitionBase*& transition : transitions) {
        delete transition;
        transition = nullptr;
    }
    currentTransition = nullptr;
}

int32_t CKEMUIDialog::SetElementState(int32_t kind, int32_t index, const CKEMUIElement* element)
{
    // The dialog's own looks come with the states it hands to its children.
    if (kind == GetClassKind()) {
        // Stored first, so a failed SetElement returns before the state is recorded.
        const int32_t hr = SetElement(index, element);
        if (hr < 0)
            return hr;
    }
    return CKEMUIControl::SetElementState(kind, index, element);
}

void CKEMUIDialog::GetScreenOffset(float& ox, float& oy)
{
    // Only the dialog's own position counts, so a dialog with a parent, as a confirm popup has
    // after SetOwner, is still placed on the screen by itself.
    ox += x;
    oy += y;
}

CKEMUIControl* CKEMUIDialog::GetDialog() { return this; }

void CKEMUIDialog::SetOwner(CKEMUIDialog*) {}

CKEMUITransitionBase* CKEMUIDialog::GetTransition(int32_t kind) const
{
    return kind >= 0 && kind < TRANS_KINDS ? transitions[kind] : nullptr;
}

void CKEMUIDialog::SetTransition(int32_t kind, CKEMUITransitionBase* transition)
{
    // Ownership has passed to the dialog, so a transition whose kind is outside 0 to 3 is deleted.
    if (kind < 0 || kind >= TRANS_KINDS) {
        delete transition;
        return;
    }
    // If the replaced transition was the current one, the new one (possibly null) becomes current
    // before the old one is deleted, so currentTransition never dangles.
    if (currentTransition && currentTransition == transitions[kind])
        currentTransition = transition;
    delete transitions[kind];
    transitions[kind] = transition;
}

void CKEMUIDialog::ResetState()
{
    if (s_focus)
        KillFocus();
    // Hover lost reaches the hover control before the pointer is cleared; both pointers are then
    // cleared whatever the handlers did.
    if (s_hover) {
        CKEMUIMessageOther lost(CKEMUI_MSG_HOVER_LOST, s_hover, nullptr);
        s_hover->HandleMessage(&lost);
    }
    s_hover = nullptr;
    s_focus = nullptr;
    // The base clears the flags through the subtree first, so FocusDefault starts with no focused
    // child; with keyboard navigation off the dialog stays without focus.
    CKEMUIControl::ResetState();
    if (keyboardNav)
        FocusDefault();
}

int32_t CKEMUIDialog::HandleMessage(CKEMUIMessage* message)
{
    if (!message)
        return 0;
    // With the mouse off, move, down and up messages are refused before any child sees them.
    if (!mouseEnabled && IsMouseType(message->type))
        return 0;
    if (message->type != CKEMUI_MSG_KEYBOARD_KEY_DOWN)
        return CKEMUIControl::HandleMessage(message);

    // Controls get the key first (an edit box takes typed letters), and only an untaken key is
    // tried as navigation.
    if (const int32_t taken = CKEMUIControl::HandleMessage(message))
        return taken;
    // Navigation belongs to the dialog whose direct child has the focus.
    if (!keyboardNav || (s_focus && s_focus->GetParent() != this))
        return 0;

    const int32_t command = static_cast<CKEMUIKeyboardKeyDown*>(message)->command;
    switch (command) {
    case CMD_UP:
    case CMD_LEFT:
    case CMD_DOWN:
    case CMD_RIGHT: {
        if (!s_focus)
            return 0;
        // Down and right cycle forward (1), up and left backward (0); with nothing focused the
        // arrows do nothing.
        CKEMUICycleFocus cycle(command == CMD_DOWN || command == CMD_RIGHT ? 1 : 0);
        // Sent straight to this dialog's OnMessage, so no child sees the cycle message;
        // OnCycleFocus answers 1, so the key counts as taken.
        return OnMessage(&cycle);
    }
    case CMD_TAB:
        // Tab moves on from the focused control or, when nothing has the focus yet, focuses the
        // default child.
        if (s_focus) {
            CKEMUICycleFocus cycle(1);
            return OnMessage(&cycle);
        } else {
            CKEMUIFocusDefault focusDefault;
            return OnMessage(&focusDefault);
        }
    default:
        // Already offered above: a second offer would deliver one key press twice.
        return 0;
    }
}

int32_t CKEMUIDialog::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return OnRedraw(message);
    case CKEMUI_MSG_REDRAW_TRANS:
        return OnRedrawTrans(message);
    case CKEMUI_MSG_TRANS_STATUS:
        return OnTransStatus(message);
    case CKEMUI_MSG_TRANS_START:
        return OnTransStart(message);
    case CKEMUI_MSG_CYCLE_FOCUS:
        return OnCycleFocus(message);
    case CKEMUI_MSG_FOCUS_DEFAULT:
        return OnFocusDefault(message);
    case CKEMUI_MSG_NOTIFY: {
        const int32_t code = static_cast<CKEMUINotify*>(message)->code;
        if (code == CKEMUI_NOTIFY_SHOW_HINT)
            return OnShowHint(message);
        if (code == CKEMUI_NOTIFY_HIDE_HINT)
            return OnHideHint(message);
        // Other notify codes, like every other type, fall to the base handler.
        break;
    }
    default:
        break;
    }
    return CKEMUIControl::OnMessage(message);
}

int32_t CKEMUIDialog::OnRedraw(CKEMUIMessage*)
{
    if (!visible || GetElementCount() == 0 || !g_pRenderer || !g_pResourceManager)
        return 0;
    // Element 0 is the background; nothing is drawn while hidden, without elements, or without a
    // renderer or resource manager.
    const CKEMUIElement* background = GetElement(0);
    CKEMTexture* texture = g_pResourceManager->GetTexture(background->texture);
    if (!texture)
        return 0;
    float sx = 0, sy = 0;
    GetScreenPosition(sx, sy);
    const float src[4] = {background->src.left, background->src.top, background->src.right, background->src.bottom};
    const float dst[4] = {sx, sy, sx + width, sy + height};
    // The stored colours are passed in the order 0, 1, 3, 2.
    const uint32_t corners[4] = {colors[0], colors[1], colors[3], colors[2]};
    g_pRenderer->DrawImage(texture, src, dst, corners, 0);
    return 0;
}

int32_t CKEMUIDialog::OnRedrawTrans(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIRedrawTransMsg*>(message)->dt;
    // A running transition draws the dialog itself; otherwise the same dt goes as a plain Redraw
    // through this subtree.
    if (currentTransition) {
        currentTransition->Draw(*static_cast<CKEMUIRedrawTransMsg*>(message), this);
        return 0;
    }
    CKEMUIRedrawMsg redraw(dt);
    CKEMUIControl::HandleMessage(&redraw);
    return 0;
}

int32_t CKEMUIDialog::OnTransStatus(CKEMUIMessage* message)
{
    // 1 while the current transition runs, 0 once it is finished; without one the status stays as
    // the sender set it, and the message is always taken.
    if (currentTransition)
        static_cast<CKEMUITransStatusMsg*>(message)->status = currentTransition->IsFinished() ? 0 : 1;
    return 1;
}

int32_t CKEMUIDialog::OnTransStart(CKEMUIMessage* message)
{
    // A kind without a transition, or out of range, leaves no current transition, so RedrawTrans
    // falls back to the plain redraw.
    currentTransition = GetTransition(static_cast<CKEMUITransStartMsg*>(message)->kind);
    if (currentTransition)
        currentTransition->Start(this);
    return 1;
}

int32_t CKEMUIDialog::OnCycleFocus(CKEMUIMessage* message)
{
    CycleFocus(static_cast<CKEMUICycleFocus*>(message)->direction);
    return 1;
}

int32_t CKEMUIDialog::OnFocusDefault(CKEMUIMessage*)
{
    FocusDefault();
    return 1;
}

int32_t CKEMUIDialog::OnShowHint(CKEMUIMessage* message)
{
    if (CKEMUI* ui = CKEMSingleton<CKEMUI>::GetSingletonPtr())
        ui->ShowHint(this, static_cast<CKEMUINotifyShowHint*>(message)->hint);
    return 0;
}

int32_t CKEMUIDialog::OnHideHint(CKEMUIMessage* message)
{
    if (CKEMUI* ui = CKEMSingleton<CKEMUI>::GetSingletonPtr())
        ui->HideHint(this, static_cast<CKEMUINotifyHideHint*>(message)->hint);
    return 0;
}

void CKEMUIDialog::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    CKEMUIControl::LoadFromXML(loader, node);
    // Each flag defaults to its current value, so a file that omits it keeps the constructor's or
    // the manager's setting.
    exclusiveDraw = loader->GetAttributeBool(node, "exclusive_draw", exclusiveDraw);
    exclusiveInput = loader->GetAttributeBool(node, "exclusive_input", exclusiveInput);
    showCaption = loader->GetAttributeBool(node, "show_cap", showCaption);
    // cap_id, looked up in the string table, wins over a literal cap.
    if (loader->HasAttribute(node, "cap_id"))
        caption = CaptionText(loader->GetAttributeString(node, "cap_id", ""));
    else
        caption = loader->GetAttributeString(node, "cap", "");
    for (int32_t kind = 0; kind < TRANS_KINDS; ++kind) {
        CKEMUITransitionBase* transition = nullptr;
        if (loader->HasAttribute(node, kTransitionAttributes[kind]))
            transition = LoadTransition(loader->GetAttributeString(node, kTransitionAttributes[kind], ""));
        // Runs for every kind, so a kind without an attribute is set to null, which deletes any
        // transition it held.
        SetTransition(kind, transition);
    }
    // Runs on load whatever keyboardNav is, unlike ResetState.
    FocusDefault();
}
