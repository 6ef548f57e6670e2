/*
 * Implements the base control of a UI tree: flags, geometry, drawing elements and owned children,
 * message routing, dialog-file loading, cloning and element drawing. Three process-wide pointers
 * name the focused control, the hovered control and the control holding mouse capture, and every
 * tree reads and writes them. A message enters HandleMessage, which picks a path by type: redraws
 * paint back to front, hover and focus messages seek their target, mouse input goes to hit
 * children before the control itself, and other messages are offered focus-first. A handler
 * answers nonzero to claim a message, and the claimant is stored in handledBy, which SetHover
 * reads after a mouse move. Element states are templates keyed by class kind and index; AddChild
 * can copy them into a child's elements.
 */
#include "engine/ui/CKEMUIControl.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUILoader.h"
#include "platform/win32/Win32Types.h"

#include <algorithm>
#include <cstring>
#include <new>

// The focused control; null when none. HasFocus compares against this pointer, not the hasFocus
// flag.
CKEMUIControl* CKEMUIControl::s_focus = nullptr;
// The control that claimed the last mouse move, kept in step by SetHover.
CKEMUIControl* CKEMUIControl::s_hover = nullptr;
// While set, every other control in the capturing control's dialog fails CaptureAllows and cannot
// claim mouse input.
CKEMUIControl* CKEMUIControl::s_capture = nullptr;

namespace {

// Starting value of the hover countdown before a hint is requested; OnUpdate subtracts each
// update's dt from it.
const float kHintDelay = 0.3f;

// Each "color" child whose "state" names a state sets that state's colour; r, g, b, a keep their low 8 bits.
void ReadColors(CKEMXMLLoader* loader, pug::xml_node list, CKEMUIColorBlend& blend)
{
    // Only element children named "color" count; text, comments and other names are skipped.
    for (pug::xml_node color = list.first_child(); !color.empty(); color = color.next_sibling()) {
        if (color.type() != pug::node_element || strcmp(color.name(), "color") != 0)
            continue;
        // A negative state from the name skips the entry. When a state appears twice, the later
        // entry wins.
        const int32_t state = CKEMUIStateFromName(loader->GetAttributeString(color, "state", nullptr));
        if (state < 0)
            continue;
        const uint32_t r = (uint32_t)loader->GetAttributeInt(color, "r", 0) & 0xFF;
        const uint32_t g = (uint32_t)loader->GetAttributeInt(color, "g", 0) & 0xFF;
        const uint32_t b = (uint32_t)loader->GetAttributeInt(color, "b", 0) & 0xFF;
        const uint32_t a = (uint32_t)loader->GetAttributeInt(color, "a", 0) & 0xFF;
        // Packed as ARGB: r=255, g=128, b=0, a=255 gives 0xFFFF8000.
        blend.colors[state] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// A loaded texture of the process's resource manager, or null.
CKEMTexture* TextureOf(int32_t id) { return g_pResourceManager ? g_pResourceManager->GetTexture(id) : nullptr; }

} // namespace

// ---- Construction and destruction -------------------------------------------

CKEMUIControl::CKEMUIControl(CKEMUIControl* parent)
    : visible(1), mouseOver(0), hasFocus(0), isDefault(0), enabled(1), canReleaseFocus(1), autocenter(0), x(0), y(0),
      width(0), height(0), hasHitRect(0), parent(parent), index(0), tag(0), userData(nullptr), hintDelay(kHintDelay),
      hintDelayReset(kHintDelay), hintShown(0), hint(nullptr)
{
}

CKEMUIControl::~CKEMUIControl()
{
    // Any destruction forgets all three: none of them may outlive a tree.
    s_hover = nullptr;
    s_capture = nullptr;
    s_focus = nullptr;
    // The vectors own their objects, so clearing them destroys the whole child subtree now, and
    // each child's destructor clears the shared pointers again.
    children.clear();
    elements.clear();
    elementStates.clear();
    delete hint;
    hint = nullptr;
}

// ---- Element states ---------------------------------------------------------

int32_t CKEMUIControl::SetElementState(int32_t kind, int32_t idx, const CKEMUIElement* element)
{
    // Overwrites the record for the same (kind, idx) in place, else appends one, so through this
    // method each pair has a single record.
    if (!element)
        return E_INVALIDARG;
    for (auto& state : elementStates) {
        if (state->kind == kind && state->index == idx) {
            state->element = *element;
            return 0;
        }
    }
    // The nothrow allocation turns out-of-memory into E_OUTOFMEMORY instead of an exception.
    std::unique_ptr<CKEMUIElementState> state(new (std::nothrow) CKEMUIElementState);
    if (!state)
        return E_OUTOFMEMORY;
    state->kind = kind;
    state->index = idx;
    state->element = *element;
    elementStates.push_back(std::move(state));
    return 0;
}

// Linear search. Records live on the heap behind unique_ptr, so the pointer returned stays valid
// while elementStates grows.
CKEMUIElement* CKEMUIControl::GetElementState(int32_t kind, int32_t idx)
{
    for (auto& state : elementStates)
        if (state->kind == kind && state->index == idx)
            return &state->element;
    return nullptr;
}

// Copies each stored state whose kind equals the target's class kind into the target's element at
// the state's index. A target with no class record has kind -1 and matches only states stored with
// kind -1.
int32_t CKEMUIControl::ApplyElementStates(CKEMUIControl* target)
{
    if (!target)
        return E_INVALIDARG;
    const int32_t kind = target->GetClassKind();
    for (auto& state : elementStates) {
        if (state->kind != kind)
            continue;
        // E_INVALIDARG, such as from a negative index, skips that state. Any other failure stops
        // the loop and is returned, and elements already set stay set.
        const int32_t hr = target->SetElement(state->index, &state->element);
        if (hr < 0 && hr != E_INVALIDARG)
            return hr;
    }
    return 0;
}

// Pads elements with default entries up to i, then copies. With 2 elements, SetElement(4, e)
// appends three entries: 2 and 3 stay default and 4 becomes e. On out-of-memory the padding
// already added remains.
int32_t CKEMUIControl::SetElement(int32_t i, const CKEMUIElement* element)
{
    if (!element || i < 0)
        return E_INVALIDARG;
    while ((int32_t)elements.size() <= i) {
        std::unique_ptr<CKEMUIElement> empty(new (std::nothrow) CKEMUIElement);
        if (!empty)
            return E_OUTOFMEMORY;
        elements.push_back(std::move(empty));
    }
    *elements[(size_t)i] = *element;
    return 0;
}

// ---- Children and lookup ----------------------------------------------------

int32_t CKEMUIControl::AddChild(CKEMUIControl* child, int32_t applyStates)
{
    // On failure the child is not added and the caller still owns it; Clone deletes it in that
    // case.
    if (!child)
        return E_INVALIDARG;
    // Applying this control's states first means the child's matching elements are overwritten
    // before it joins the tree.
    if (applyStates) {
        const int32_t hr = ApplyElementStates(child);
        if (hr < 0)
            return hr;
    }
    // From here the vector owns the child. index equals its position at this moment, and
    // RemoveChild renumbers the children after a removed one.
    child->parent = this;
    child->index = (int32_t)children.size();
    children.emplace_back(child);
    return 0;
}

// Compares pointers only; answers -1 for a control that is not a direct child.
int32_t CKEMUIControl::ChildPosition(const CKEMUIControl* child) const
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child)
            return (int32_t)i;
    return -1;
}

// Wraps around: after the last child comes the first, and a lone child returns itself. A non-child
// gives null.
CKEMUIControl* CKEMUIControl::GetNextChild(CKEMUIControl* child)
{
    const int32_t at = ChildPosition(child);
    if (at < 0)
        return nullptr;
    return children[((size_t)at + 1) % children.size()].get();
}

// Wraps the other way: before the first child comes the last.
CKEMUIControl* CKEMUIControl::GetPrevChild(CKEMUIControl* child)
{
    const int32_t at = ChildPosition(child);
    if (at < 0)
        return nullptr;
    return children[at == 0 ? children.size() - 1 : (size_t)at - 1].get();
}

// Exact, case-sensitive match on name; the first child with that name wins.
CKEMUIControl* CKEMUIControl::FindChild(const char* childName)
{
    if (!childName)
        return nullptr;
    for (auto& child : children)
        if (child->name == childName)
            return child.get();
    return nullptr;
}

// A control that is not a direct child is ignored.
void CKEMUIControl::RemoveChild(CKEMUIControl* child)
{
    const int32_t at = ChildPosition(child);
    if (at < 0)
        return;
    // Moving the child out first keeps it alive until the function returns, so the pointer
    // comparisons below still see a live object. Its destructor then runs and clears all three
    // shared pointers.
    std::unique_ptr<CKEMUIControl> removed = std::move(children[(size_t)at]);
    children.erase(children.begin() + at);
    // Later children shift down by one, so their index fields are rewritten to match their new
    // positions.
    for (size_t i = (size_t)at; i < children.size(); ++i)
        children[i]->index = (int32_t)i;
    // Drops the current focus wherever it is, provided that control agrees to release it.
    KillFocus();
    if (s_focus == child)
        s_focus = nullptr;
    if (s_hover == child)
        s_hover = nullptr;
}

// A null text becomes the empty string.
void CKEMUIControl::SetName(const char* text) { name = text ? text : ""; }
void CKEMUIControl::SetEvent(const char* text) { event = text ? text : ""; }

// -1 when the class has no record.
int32_t CKEMUIControl::GetClassKind() const
{
    const CKEMUIClassInfo* info = GetRuntimeClass();
    return info ? info->kind : -1;
}

// ---- Flags ------------------------------------------------------------------

void CKEMUIControl::ResetState()
{
    mouseOver = 0;
    hasFocus = 0;
    for (auto& child : children)
        child->ResetState();
}

// The base answer is no, so SetFocus and CycleFocus skip a plain control.
int32_t CKEMUIControl::CanTakeFocus() { return 0; }
// A disabled or hidden control always releases focus, even with canReleaseFocus at 0.
int32_t CKEMUIControl::CanReleaseFocus() { return canReleaseFocus || !enabled || !visible; }
void CKEMUIControl::SetEnabled(int32_t on) { enabled = on; }
int32_t CKEMUIControl::IsEnabled() { return enabled; }
void CKEMUIControl::SetVisible(int32_t on) { visible = on; }
int32_t CKEMUIControl::IsVisible() { return visible; }
// The hasFocus flag can differ from this: focus messages set it, and it can be loaded from a file.
int32_t CKEMUIControl::HasFocus() { return s_focus == this; }
void CKEMUIControl::SetUserData(void* data) { userData = data; }
void* CKEMUIControl::GetUserData() { return userData; }

// ---- Routing ----------------------------------------------------------------

int32_t CKEMUIControl::HandleMessage(CKEMUIMessage* message)
{
    // A null message is never claimed.
    if (!message)
        return 0;
    const int32_t type = message->type;
    // Input is dropped here only when the control is both hidden and disabled. For mouse messages,
    // RouteToChildren also skips children that are disabled or hidden.
    if (IsInputType(type) && !visible && !enabled)
        return 0;

    switch (type) {
    // A hidden control draws nothing, including its children. The order is: this control, then its
    // children, then an after-redraw message to this control alone with the same dt and sender.
    case CKEMUI_MSG_REDRAW: {
        if (!visible)
            return 0;
        OnMessage(message);
        DispatchToChildren(message);
        CKEMUIAfterRedrawMsg after(static_cast<CKEMUIRedrawMsg*>(message)->dt);
        after.sender = message->sender;
        OnMessage(&after);
        return 0;
    }
    case CKEMUI_MSG_HOVER_LOST:
    case CKEMUI_MSG_HOVER_GAINED:
    case CKEMUI_MSG_FOCUS_GAINED:
    case CKEMUI_MSG_FOCUS_LOST:
        // A targeted message travels down the tree until it reaches its target, and only the
        // target's OnMessage sees it. The answer is whether anything claimed it.
        if (static_cast<CKEMUIMessageOther*>(message)->target == this)
            return OnMessage(message);
        return RouteToChildren(message);
    // Children try first. This control handles the move only when no child claimed it, the point
    // is inside its hit rect and capture allows.
    case CKEMUI_MSG_MOUSE_MOVE: {
        auto* mouse = static_cast<CKEMUIMouseMessage*>(message);
        int32_t r = RouteToChildren(message);
        if (!r && HitTest(mouse->x, mouse->y) && CaptureAllows()) {
            r = OnMessage(message);
            if (r)
                message->handledBy = this;
        }
        // Runs at every level as the recursion unwinds. The deepest claimant sets hover, and outer
        // levels see the same handledBy and return at once. When nothing claims, handledBy keeps
        // the value the message started with.
        SetHover(message);
        return r;
    }
    // When no child claims the press, a focused direct child loses focus if it can release, so a
    // click on empty space in this control clears that focus.
    case CKEMUI_MSG_MOUSE_KEY_DOWN: {
        auto* mouse = static_cast<CKEMUIMouseMessage*>(message);
        int32_t r = RouteToChildren(message);
        if (!r) {
            if (s_focus && s_focus->parent == this)
                KillFocus();
            if (HitTest(mouse->x, mouse->y) && CaptureAllows()) {
                r = OnMessage(message);
                if (r) {
                    message->handledBy = this;
                    // A claimed press moves focus here only if this control can take it.
                    if (CanTakeFocus())
                        SetFocus();
                }
            }
        }
        return r;
    }
    case CKEMUI_MSG_MOUSE_KEY_UP: {
        auto* mouse = static_cast<CKEMUIMouseMessage*>(message);
        int32_t r = RouteToChildren(message);
        // A pressed control learns of every release, wherever it happens.
        const int32_t took = OnMessage(message);
        // OnMessage has already run. The claim counts only for a release inside the hit rect that
        // capture allows.
        if (took && !r && HitTest(mouse->x, mouse->y) && CaptureAllows()) {
            message->handledBy = this;
            r = 1;
        }
        return r;
    }
    // The focused control tries first and then its children; every other control lets its children
    // try first.
    default:
        if (s_focus == this) {
            const int32_t r = OnMessage(message);
            return r ? r : RouteToChildren(message);
        } else {
            const int32_t r = RouteToChildren(message);
            return r ? r : OnMessage(message);
        }
    }
}

int32_t CKEMUIControl::RouteToChildren(CKEMUIMessage* message)
{
    // Snapshot of the focused control; handlers below may change s_focus.
    CKEMUIControl* focus = s_focus;
    const bool focusIsChild = focus && focus->parent == this;

    if (IsMouseType(message->type)) {
        const bool release = message->type == CKEMUI_MSG_MOUSE_KEY_UP;
        auto* mouse = static_cast<CKEMUIMouseMessage*>(message);
        // The focused control receives mouse input first, with no hit test, when GetDialog reports
        // this control as its dialog. A release goes on to the children even when it is claimed.
        if (focus && focus->GetDialog() == this && focus->enabled && focus != this) {
            if (focus->HandleMessage(message) && !release)
                return 1;
        }
        // By index: a handler may remove children while the walk runs.
        for (size_t i = 0; i < children.size(); ++i) {
            CKEMUIControl* child = children[i].get();
            // A focused direct child is left out of the walk.
            if (focusIsChild && child == focus)
                continue;
            if (!child->enabled || !child->visible)
                continue;
            // Every enabled, visible child hears a release, with no hit test, and its answer is
            // ignored. A release therefore always returns 0 here, and each level of HandleMessage
            // decides its own claim.
            if (release) {
                child->HandleMessage(message);
                continue;
            }
            // Index 0 draws last in DispatchToChildren, so it lies on top. This walk goes from top
            // to bottom, and the first child that is hit and claims wins.
            if (child->HitTest(mouse->x, mouse->y) && child->HandleMessage(message))
                return 1;
        }
        return 0;
    }

    // Keyboard and other messages: focused child first, then children front to back.
    return OfferFocusFirst(message, false);
}

// The focused direct child, when enabled, tries first. The rest are tried in index order or
// reverse order, skipping it, until one claims.
int32_t CKEMUIControl::OfferFocusFirst(CKEMUIMessage* message, bool backToFront)
{
    CKEMUIControl* focus = s_focus;
    const bool focusFirst = focus && focus->parent == this && focus->enabled;
    if (focusFirst && focus->HandleMessage(message))
        return 1;
    const size_t count = children.size();
    for (size_t step = 0; step < count; ++step) {
        // By index, checked each step: a handler may remove children while the walk runs.
        const size_t i = backToFront ? count - 1 - step : step;
        // count is fixed at the start. With three children, if child 0's handler removes child 0,
        // the former child 1 is now at index 0 and is skipped, and step 1 reaches the former child
        // 2.
        if (i >= children.size())
            continue;
        CKEMUIControl* child = children[i].get();
        if (focusFirst && child == focus)
            continue;
        if (child->HandleMessage(message))
            return 1;
    }
    return 0;
}

int32_t CKEMUIControl::DispatchToChildren(CKEMUIMessage* message)
{
    CKEMUIControl* focus = s_focus;
    const bool focusIsChild = focus && focus->parent == this;

    // The front child and the focused child draw last, so they lie on top.
    if (message->type == CKEMUI_MSG_REDRAW) {
        // Runs i from the last index down to 0; the check below skips indexes left past the end
        // after a handler shrinks the list.
        for (size_t i = children.size(); i-- > 0;) {
            if (i >= children.size())
                continue;
            CKEMUIControl* child = children[i].get();
            if (!(focusIsChild && child == focus))
                child->HandleMessage(message);
        }
        // The focused child draws only if it is still focused after the others have drawn.
        if (focusIsChild && s_focus == focus)
            focus->HandleMessage(message);
        return 0;
    }

    // Other messages are offered back to front, the reverse of RouteToChildren.
    return OfferFocusFirst(message, true);
}

// Goes to this control's OnMessage alone, with no routing to children. A claim records this
// control in handledBy.
int32_t CKEMUIControl::Notify(CKEMUIMessage* message)
{
    if (!message || !OnMessage(message))
        return 0;
    message->handledBy = this;
    return 1;
}

// Every type not listed answers 0, so the base class never claims mouse or key input.
int32_t CKEMUIControl::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_UPDATE:
        return OnUpdate(message);
    case CKEMUI_MSG_HOVER_GAINED:
        return OnHoverGained(message);
    case CKEMUI_MSG_HOVER_LOST:
        return OnHoverLost(message);
    case CKEMUI_MSG_FOCUS_GAINED:
        return OnFocusGained(message);
    case CKEMUI_MSG_FOCUS_LOST:
        return OnFocusLost(message);
    case CKEMUI_MSG_HINT_STATUS:
        return OnHintStatus(message);
    default:
        return 0;
    }
}

// ---- Focus and hover --------------------------------------------------------

void CKEMUIControl::SetFocus()
{
    CKEMUIControl* previous = s_focus;
    // Already focused: nothing is sent.
    if (previous == this)
        return;
    // A focused control that refuses release keeps focus, and the new control is never asked.
    if (previous && !previous->CanReleaseFocus())
        return;
    if (!CanTakeFocus())
        return;
    // Order matters: the old control hears the loss, then this control hears the gain, and only
    // then is s_focus set. During the gain handlers, HasFocus() is still false.
    if (previous) {
        CKEMUIMessageOther lost(CKEMUI_MSG_FOCUS_LOST, previous, this);
        previous->HandleMessage(&lost);
    }
    CKEMUIMessageOther gained(CKEMUI_MSG_FOCUS_GAINED, this, previous);
    HandleMessage(&gained);
    s_focus = this;
}

// Acts on the focus wherever it is, whichever control this is called on; does nothing when no
// control has focus or the focused control refuses release.
void CKEMUIControl::KillFocus()
{
    CKEMUIControl* previous = s_focus;
    if (!previous || !previous->CanReleaseFocus())
        return;
    CKEMUIMessageOther lost(CKEMUI_MSG_FOCUS_LOST, previous, nullptr);
    previous->HandleMessage(&lost);
    s_focus = nullptr;
}

// The first direct child marked default gets focus; its CanTakeFocus is not consulted. With no
// default child nothing changes.
void CKEMUIControl::FocusDefault()
{
    for (auto& child : children) {
        if (!child->isDefault)
            continue;
        CKEMUIControl* previous = s_focus;
        KillFocus();
        // Unlike SetFocus, s_focus is set before the gain message, so the child's handlers already
        // see HasFocus() true.
        s_focus = child.get();
        CKEMUIMessageOther gained(CKEMUI_MSG_FOCUS_GAINED, child.get(), previous);
        child->HandleMessage(&gained);
        return;
    }
}

// A nonzero direction moves forward. Works only when focus is a direct child that can release it.
int32_t CKEMUIControl::CycleFocus(int32_t direction)
{
    CKEMUIControl* focus = s_focus;
    if (!focus || focus->parent != this || !focus->CanReleaseFocus())
        return 0;
    // Example: children A (focused), B (cannot take focus) and C (can): going forward visits B,
    // then C, and focuses C. Returning to A without finding another candidate answers 1 with focus
    // unchanged.
    CKEMUIControl* at = focus;
    for (int32_t step = 0; step < 65535; ++step) {
        at = direction ? GetNextChild(at) : GetPrevChild(at);
        if (!at)
            return 0;
        if (at == focus)
            return 1;
        if (at->CanTakeFocus()) {
            at->SetFocus();
            return 1;
        }
    }
    return 0;
}

// The claimant of the mouse move becomes the hovered control. The loss goes to the old control,
// naming the new one, and the gain names the new control twice.
void CKEMUIControl::SetHover(CKEMUIMessage* message)
{
    CKEMUIControl* now = message->handledBy;
    CKEMUIControl* previous = s_hover;
    if (now == previous)
        return;
    if (previous) {
        CKEMUIMessageOther lost(CKEMUI_MSG_HOVER_LOST, previous, now);
        previous->HandleMessage(&lost);
    }
    s_hover = now;
    if (now) {
        CKEMUIMessageOther gained(CKEMUI_MSG_HOVER_GAINED, now, now);
        now->HandleMessage(&gained);
    }
}

bool CKEMUIControl::CaptureAllows()
{
    // Allowed when there is no capture, when this control holds it, or when the capturing control
    // belongs to another dialog.
    return !s_capture || s_capture == this || s_capture->GetDialog() != GetDialog();
}

// Only one control can hold capture; any existing holder, this one included, makes this answer 0.
int32_t CKEMUIControl::SetCapture()
{
    if (s_capture)
        return 0;
    s_capture = this;
    return 1;
}

// Only the holder can release; any other caller gets 0.
int32_t CKEMUIControl::ReleaseCapture()
{
    if (s_capture != this)
        return 0;
    s_capture = nullptr;
    return 1;
}

int32_t CKEMUIControl::OnHoverGained(CKEMUIMessage*) { return SetMouseOver(1); }

int32_t CKEMUIControl::OnHoverLost(CKEMUIMessage*) { return SetMouseOver(0); }

// The root only records the flag. Other controls also notify their parent with an enter or leave
// message. The answer is always 1, so hover messages count as claimed.
int32_t CKEMUIControl::SetMouseOver(int32_t on)
{
    mouseOver = on;
    if (!parent)
        return 1;
    if (on) {
        CKEMUINotifyMouseEnter enter(this);
        parent->Notify(&enter);
    } else {
        CKEMUINotifyMouseLeave leave(this);
        parent->Notify(&leave);
    }
    return 1;
}

// Claims the message.
int32_t CKEMUIControl::OnFocusGained(CKEMUIMessage*)
{
    hasFocus = 1;
    return 1;
}

int32_t CKEMUIControl::OnFocusLost(CKEMUIMessage*)
{
    hasFocus = 0;
    return 1;
}

// ---- Hints ------------------------------------------------------------------

int32_t CKEMUIControl::OnUpdate(CKEMUIMessage* message)
{
    // Only a control with a hint and a parent takes part; the answer is always 0, so updates go on
    // to other controls.
    if (!hint || !parent)
        return 0;
    if (hintShown) {
        // A hide request is sent on every update until a hidden status arrives through
        // OnHintStatus.
        if (!mouseOver) {
            CKEMUINotifyHideHint hide(this, hint);
            parent->Notify(&hide);
        }
    } else if (mouseOver) {
        // With the delay at 0.3 and dt 0.25 per update, the countdown goes 0.05 and then -0.2, so
        // the show request first goes out on the second update and repeats until a shown status
        // arrives. Leaving before the hint shows keeps the partial countdown.
        hintDelay -= static_cast<CKEMUIUpdate*>(message)->dt;
        if (hintDelay < 0) {
            CKEMUINotifyShowHint show(this, hint);
            parent->Notify(&show);
        }
    }
    return 0;
}

int32_t CKEMUIControl::OnHintStatus(CKEMUIMessage* message)
{
    auto* status = static_cast<CKEMUIHintStatus*>(message);
    // Only a status naming this control's own hint is claimed.
    if (!status->hint || status->hint != hint)
        return 0;
    if (status->status == CKEMUI_HINT_SHOWN) {
        hintShown = 1;
    } else {
        hintShown = 0;
        hintDelay = hintDelayReset;
    }
    return 1;
}

// ---- Geometry ---------------------------------------------------------------

int32_t CKEMUIControl::HitTest(float px, float py)
{
    // Converts the point into local coordinates: a parent at (100,50) and this control at (10,10)
    // turn the point (115,65) into (5,5) before testing the hit rect.
    float ox = 0, oy = 0;
    GetScreenOffset(ox, oy);
    return hitRect.Contains(px - ox, py - oy);
}

void CKEMUIControl::GetScreenOffset(float& ox, float& oy)
{
    // Adds onto the values passed in, so callers must start from zero, as GetScreenPosition does.
    ox += x;
    oy += y;
    if (parent)
        parent->GetScreenOffset(ox, oy);
}

void CKEMUIControl::GetScreenPosition(float& ox, float& oy)
{
    ox = 0;
    oy = 0;
    GetScreenOffset(ox, oy);
}

// The screen rectangle is the hit rect, not the draw rect, moved to screen coordinates.
void CKEMUIControl::GetScreenRect(CKEMRect& out)
{
    float ox, oy;
    GetScreenPosition(ox, oy);
    out = hitRect;
    out.Offset(ox, oy);
}

void CKEMUIControl::UpdateRects()
{
    // The draw rect is the local box of the current size. The hit rect follows it unless a bbrect
    // has been loaded.
    drawRect = CKEMRect{0, 0, width, height};
    if (!hasHitRect)
        hitRect = drawRect;
}

// The base version asks the parent, so the root reports null.
CKEMUIControl* CKEMUIControl::GetDialog() { return parent ? parent->GetDialog() : nullptr; }

// With autocenter on, CenterOnScreen replaces the given position.
void CKEMUIControl::SetPosition(float px, float py)
{
    x = px;
    y = py;
    UpdateRects();
    CenterOnScreen();
}

void CKEMUIControl::SetSize(float w, float h)
{
    width = w;
    height = h;
    UpdateRects();
    CenterOnScreen();
}

void CKEMUIControl::CenterOnScreen()
{
    if (!autocenter || !g_pRenderDevice)
        return;
    int w = 0, h = 0;
    g_pRenderDevice->GetSize(&w, &h);
    // An 800 by 600 screen and a width of 200 give x = 300.
    x = ((float)(uint32_t)w - width) * 0.5f;
    y = ((float)(uint32_t)h - height) * 0.5f;
}

// ---- Dialog file attributes -------------------------------------------------

void CKEMUIControl::SendInit()
{
    // Travels through HandleMessage like any other message, so it reaches the whole subtree by the
    // default route.
    CKEMUIInitMsg init;
    HandleMessage(&init);
}

void CKEMUIControl::LoadAndLayout(CKEMXMLLoader* loader, pug::xml_node node)
{
    // The final UpdateRects keeps a loaded bbrect because LoadFromXML sets hasHitRect.
    LoadFromXML(loader, node);
    UpdateRects();
}

void CKEMUIControl::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    // Cleared first so SetPosition and SetSize below derive the hit rect from the size; a bbrect
    // at the end sets it again.
    hasHitRect = 0;
    SetName(loader->GetAttributeString(node, "name", ""));
    SetEvent(loader->GetAttributeString(node, "event", ""));
    visible = loader->GetAttributeBool(node, "visible", 1);
    mouseOver = loader->GetAttributeBool(node, "mouseOver", 0);
    hasFocus = loader->GetAttributeBool(node, "hasFocus", 0);
    isDefault = loader->GetAttributeBool(node, "default", 0);
    enabled = loader->GetAttributeBool(node, "enabled", 1);
    autocenter = loader->GetAttributeBool(node, "autocenter", 0);

    // A non-empty hint names a dialog file. The old hint is freed and replaced by the result of
    // LoadDialog, which is given no parent.
    const char* hintFile = loader->GetAttributeString(node, "hint", "");
    if (*hintFile) {
        delete hint;
        CKEMUILoader hintLoader;
        hint = hintLoader.LoadDialog(hintFile, nullptr);
    }

    // Position comes before size, so an autocentred control is first centred with its old size and
    // then again by SetSize with the new one.
    SetPosition(loader->GetAttributeFloat(node, "x", 0), loader->GetAttributeFloat(node, "y", 0));
    SetSize(loader->GetAttributeFloat(node, "width", 0), loader->GetAttributeFloat(node, "height", 0));

    // Only elements that already exist take the texture. x, y, width and height become left, top,
    // right and bottom: x=16, y=0, width=32, height=8 gives {16,0,48,8}. Width and height default
    // to the image size.
    pug::xml_node texture = CKEMUIChildElement(node, "texture");
    const char* textureName = loader->GetAttributeString(texture, "name", nullptr);
    if (!texture.empty() && textureName && g_pResourceManager) {
        int32_t id = -1;
        g_pResourceManager->LoadTexture(textureName, &id);
        // Every element receives whatever id LoadTexture leaves, -1 if it writes none.
        for (auto& element : elements)
            element->texture = id;
        if (CKEMTexture* loaded = TextureOf(id)) {
            const float sx = loader->GetAttributeFloat(texture, "x", 0);
            const float sy = loader->GetAttributeFloat(texture, "y", 0);
            const float sw = loader->GetAttributeFloat(texture, "width", (float)loaded->imageWidth);
            const float sh = loader->GetAttributeFloat(texture, "height", (float)loaded->imageHeight);
            for (auto& element : elements)
                element->src = CKEMRect{sx, sy, sx + sw, sy + sh};
        }
    }

    // Every existing element switches to nine-slice drawing through DrawElementFitted.
    pug::xml_node divrect = CKEMUIChildElement(node, "divrect");
    if (!divrect.empty()) {
        const CKEMRect cut{loader->GetAttributeFloat(divrect, "x1", 0), loader->GetAttributeFloat(divrect, "y1", 0),
                           loader->GetAttributeFloat(divrect, "x2", 0), loader->GetAttributeFloat(divrect, "y2", 0)};
        for (auto& element : elements) {
            element->divrect = cut;
            element->useDivrect = 1;
        }
    }

    // The font is set only when loading succeeds with a non-negative id.
    const char* fontName = loader->GetAttributeString(node, "font", "");
    if (*fontName && g_pResourceManager) {
        int32_t id = -1;
        if (g_pResourceManager->LoadFont(fontName, &id) >= 0 && id >= 0)
            for (auto& element : elements)
                element->font = id;
    }

    // Defaults are stored as element states, read with no filter. They are not applied to this
    // control; AddChild with applyStates copies them into children.
    pug::xml_node defaults = CKEMUIChildElement(node, "default_elements");
    if (!defaults.empty()) {
        ReadElementNodes(
            loader, defaults, nullptr,
            [this](int32_t kind, int32_t idx) -> const CKEMUIElement* { return GetElementState(kind, idx); },
            [this](int32_t kind, int32_t idx, const CKEMUIElement& element) { SetElementState(kind, idx, &element); });
    }

    // Own elements accept only entries of this class's kind or kind -1 with a non-negative index.
    // They come after the whole-control texture, divrect and font, so they override them.
    pug::xml_node own = CKEMUIChildElement(node, "elements");
    if (!own.empty()) {
        const int32_t myKind = GetClassKind();
        ReadElementNodes(
            loader, own, [myKind](int32_t kind, int32_t idx) { return (kind == myKind || kind == -1) && idx >= 0; },
            [this](int32_t, int32_t idx) -> const CKEMUIElement* {
                // An index past the end gives no existing element, and SetElement grows the list
                // when it writes.
                return idx < (int32_t)elements.size() ? elements[(size_t)idx].get() : nullptr;
            },
            [this](int32_t, int32_t idx, const CKEMUIElement& element) { SetElement(idx, &element); });
    }

    // The bbrect is in local coordinates, and hasHitRect stops later UpdateRects calls from
    // overwriting it.
    pug::xml_node bbrect = CKEMUIChildElement(node, "bbrect");
    if (!bbrect.empty()) {
        hitRect = CKEMRect{loader->GetAttributeFloat(bbrect, "x1", 0), loader->GetAttributeFloat(bbrect, "y1", 0),
                           loader->GetAttributeFloat(bbrect, "x2", 0), loader->GetAttributeFloat(bbrect, "y2", 0)};
        hasHitRect = 1;
    }
}

bool CKEMUIControl::ParseElement(CKEMXMLLoader* loader, pug::xml_node node, int32_t position, CKEMUIElement& element)
{
    // position selects a child of node through node.child, and that child must be an element named
    // "element".
    if (position < 0)
        return false;
    pug::xml_node at = node.child((unsigned)position);
    if (at.type() != pug::node_element || strcmp(at.name(), "element") != 0)
        return false;

    // Here the source rect is read as left, top, right and bottom directly; right and bottom
    // default to the image size.
    pug::xml_node texture = CKEMUIChildElement(at, "texture");
    const char* textureName = loader->GetAttributeString(texture, "name", nullptr);
    if (!texture.empty() && textureName && g_pResourceManager) {
        g_pResourceManager->LoadTexture(textureName, &element.texture);
        if (CKEMTexture* loaded = TextureOf(element.texture)) {
            element.src = CKEMRect{loader->GetAttributeFloat(texture, "left", 0),
                                   loader->GetAttributeFloat(texture, "top", 0),
                                   loader->GetAttributeFloat(texture, "right", (float)loaded->imageWidth),
                                   loader->GetAttributeFloat(texture, "bottom", (float)loaded->imageHeight)};
        }
    }

    // Fields without a matching child keep the values already in element, so a caller can pass a
    // copy and override parts of it.
    ReadColors(loader, CKEMUIChildElement(at, "textureColors"), element.texColor);

    pug::xml_node font = CKEMUIChildElement(at, "font");
    const char* fontName = loader->GetAttributeString(font, "name", nullptr);
    if (!font.empty() && fontName && g_pResourceManager)
        g_pResourceManager->LoadFont(fontName, &element.font);

    ReadColors(loader, CKEMUIChildElement(at, "fontColors"), element.textColor);
    // The answer is true even when the texture or font fails to load.
    return true;
}

// ---- Clone ------------------------------------------------------------------

CKEMUIControl* CKEMUIControl::Clone()
{
    const CKEMUIClassInfo* info = GetRuntimeClass();
    if (!info || !info->create)
        return nullptr;
    // The copy is made through the class record with no parent.
    CKEMUIControl* copy = info->create(nullptr);
    if (!copy)
        return nullptr;
    copy->name = name;
    copy->event = event;
    copy->visible = visible;
    copy->mouseOver = mouseOver;
    copy->hasFocus = hasFocus;
    copy->isDefault = isDefault;
    copy->enabled = enabled;
    copy->autocenter = autocenter;
    copy->x = x;
    copy->y = y;
    copy->width = width;
    copy->height = height;
    copy->hitRect = hitRect;
    // Only the userData pointer is copied. hasHitRect, canReleaseFocus, tag, hint, the hint timers
    // and drawRect are not copied, and UpdateRects is not called.
    copy->userData = userData;
    for (auto& state : elementStates)
        copy->SetElementState(state->kind, state->index, &state->element);
    // Elements are copied by value at the same indexes.
    for (size_t i = 0; i < elements.size(); ++i)
        copy->SetElement((int32_t)i, elements[i].get());
    // Children are cloned recursively and added with applyStates set, so the states copied above
    // overwrite matching child elements. A child that fails to clone is dropped, and one that
    // AddChild refuses is deleted.
    for (auto& child : children) {
        CKEMUIControl* childCopy = child->Clone();
        if (childCopy && copy->AddChild(childCopy, 1) < 0)
            delete childCopy;
    }
    return copy;
}

// ---- Drawing ----------------------------------------------------------------

// The texture an element draws with, or null with the result to answer: 0 while its colour is
// fully transparent, E_FAIL when it has no texture.
static CKEMTexture* DrawnTexture(const CKEMUIElement* element, int32_t& result)
{
    result = 0;
    // Alpha is the top byte of the current colour: 0x00FFFFFF is skipped with result 0.
    if (!element || (element->texColor.current >> 24) == 0)
        return nullptr;
    CKEMTexture* texture = TextureOf(element->texture);
    // A missing renderer fails the same way as a missing texture.
    if (!texture || !g_pRenderer)
        result = E_FAIL;
    return result < 0 ? nullptr : texture;
}

int32_t CKEMUIControl::DrawElementImage(const CKEMUIElement* element, const CKEMRect& dst, uint32_t flags)
{
    int32_t result;
    CKEMTexture* texture = DrawnTexture(element, result);
    if (!texture)
        return result;
    // Rectangles are passed as left, top, right and bottom arrays, drawn with the current texture
    // colour.
    const float src[4] = {element->src.left, element->src.top, element->src.right, element->src.bottom};
    const float to[4] = {dst.left, dst.top, dst.right, dst.bottom};
    return g_pRenderer->DrawImageColor(texture, src, to, element->texColor.current, flags);
}

int32_t CKEMUIControl::DrawElementNineSlice(const CKEMUIElement* element, const CKEMRect& dst, uint32_t flags)
{
    int32_t result;
    CKEMTexture* texture = DrawnTexture(element, result);
    if (!texture)
        return result;
    const float src[4] = {element->src.left, element->src.top, element->src.right, element->src.bottom};
    const float div[4] = {element->divrect.left, element->divrect.top, element->divrect.right, element->divrect.bottom};
    const float to[4] = {dst.left, dst.top, dst.right, dst.bottom};
    return g_pRenderer->DrawNineSlice(texture, src, div, to, element->texColor.current, flags);
}

int32_t CKEMUIControl::DrawElementFitted(const CKEMUIElement* element, const CKEMRect& dst, uint32_t flags)
{
    // A null element goes to DrawElementImage, whose DrawnTexture call answers 0.
    return element && element->useDivrect ? DrawElementNineSlice(element, dst, flags)
                                          : DrawElementImage(element, dst, flags);
}

int32_t CKEMUIControl::DrawElementText(const char* text, const CKEMUIElement* element, const CKEMRect& rect,
                                       int32_t alignment, int32_t wrap, float scale)
{
    CKEMFont* font = element && g_pResourceManager ? g_pResourceManager->GetFont(element->font) : nullptr;
    if (!font)
        return E_FAIL;
    // The anchor point is the left edge, the right edge or the middle of rect, by alignment.
    const float x = alignment == CKEMUI_ALIGN_LEFT    ? rect.left
                    : alignment == CKEMUI_ALIGN_RIGHT ? rect.right
                                                      : (rect.left + rect.right) * 0.5f;
    // Wrapped text starts at the top. A single line is centred vertically: top 10, bottom 40 and a
    // font height of 12 give y = 10 + (30 - 12) / 2 = 19.
    const float y = wrap ? rect.top : rect.top + ((rect.bottom - rect.top) - (float)font->GetHeight()) * 0.5f;
    font->SetWrap(wrap, rect.right - rect.left);
    DrawFontText(font, text, element, x, y, alignment, scale);
    // Wrapping is turned off again so later draws with the same font do not wrap.
    font->SetWrap(0, 0);
    return 0;
}

int32_t CKEMUIControl::DrawElementTextAt(const char* text, const CKEMUIElement* element, float x, float y,
                                         int32_t alignment, float scale)
{
    CKEMFont* font = element && g_pResourceManager ? g_pResourceManager->GetFont(element->font) : nullptr;
    if (!font)
        return E_FAIL;
    // Drawn from the given point with wrapping off.
    font->SetWrap(0, 0);
    DrawFontText(font, text, element, x, y, alignment, scale);
    return 0;
}

void CKEMUIControl::DrawFontText(CKEMFont* font, const char* text, const CKEMUIElement* element, float x, float y,
                                 int32_t alignment, float scale)
{
    font->SetAlignment((uint32_t)alignment);
    // The text is an argument, never the format: a "%" in a name is drawn as it stands.
    font->DrawText(x, y, element->textColor.current, (int32_t)element->textColor.current2, scale, "%s",
                   text ? text : "");
}
