/*
 * Implements the push buttons. A press marks the button held and stops it from giving up focus.
 * The matching release notifies the parent, plays the click and times a double click against a 0.3
 * s window that each Update message counts down. Drawing picks a state from visibility,
 * enablement, press and hover, moves the rectangle by that state's shift, and draws either two
 * layered elements (plain buttons) or one image per state (image buttons). Navigation buttons
 * replace the release with Navigate, which turns the event word into a CloseTo or ShowDialog
 * request that the interface manager carries out in its own later Update.
 */
#include "engine/ui/CKEMUIButton.h"

#include "devices/CKEMTexture.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerBase.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIDialog.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(CKEMUIButton, "CKEMUIButton", CKEMUI_KIND_BUTTON);
CKEMUI_IMPLEMENT_CLASS(CKEMUIImageButton, "CKEMUIImageButton", CKEMUI_KIND_IMAGE_BUTTON);
// The two navigation classes reuse their bases' kinds, so only their names tell them apart.
CKEMUI_IMPLEMENT_CLASS(CKEMUINavButton, "CKEMUINavButton", CKEMUI_KIND_BUTTON);
CKEMUI_IMPLEMENT_CLASS(CKEMUIImageNavButton, "CKEMUIImageNavButton", CKEMUI_KIND_IMAGE_BUTTON);

namespace {

// Seconds after one release within which the next release counts as a double click.
const float kDoubleClickTime = 0.3f;

} // namespace

// ---- Button -----------------------------------------------------------------

CKEMUIButton::CKEMUIButton(CKEMUIControl* parent)
    : CKEMUIStatic(parent), doubleClickTimer(-1.0f), pressed(0), needSound(1), onlyLeft(0), overShift{-1, -2},
      downShift{1, 2}
{
}

CKEMUIControl* CKEMUIButton::Clone()
{
    CKEMUIButton* copy = static_cast<CKEMUIButton*>(CKEMUIStatic::Clone());
    // A null copy from the label is passed back unchanged.
    if (copy) {
        copy->overShift[0] = overShift[0];
        copy->overShift[1] = overShift[1];
        copy->downShift[0] = downShift[0];
        copy->downShift[1] = downShift[1];
    }
    return copy;
}

void CKEMUIButton::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    CKEMUIStatic::LoadFromXML(loader, node);
    // Each shift keeps its current value when its attribute is absent, so a plain button keeps
    // (-1,-2) while hovered and (1,2) while held, and an image button keeps its zeroes.
    overShift[0] = loader->GetAttributeFloat(node, "xover", overShift[0]);
    overShift[1] = loader->GetAttributeFloat(node, "yover", overShift[1]);
    downShift[0] = loader->GetAttributeFloat(node, "xdown", downShift[0]);
    downShift[1] = loader->GetAttributeFloat(node, "ydown", downShift[1]);
    // These two fall back to fixed values, not to what the button held before loading.
    onlyLeft = loader->GetAttributeBool(node, "only_left", 0);
    needSound = loader->GetAttributeBool(node, "need_sound", 1);
}

int32_t CKEMUIButton::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return OnButtonRedraw(message);
    case CKEMUI_MSG_UPDATE: {
        const int32_t r = OnUpdate(message);
        // The window only counts down while positive: from 0.3 with frames of 0.1, it reaches
        // about 0 after three updates and then stops changing.
        if (doubleClickTimer > 0)
            doubleClickTimer -= static_cast<CKEMUIUpdate*>(message)->dt;
        return r;
    }
    // Mouse moves are claimed here so they never reach the label's handling; keyboard keys are
    // returned unhandled.
    case CKEMUI_MSG_MOUSE_MOVE:
        return 1;
    case CKEMUI_MSG_MOUSE_KEY_DOWN:
        return OnPress(message);
    case CKEMUI_MSG_MOUSE_KEY_UP:
        return OnRelease(message);
    case CKEMUI_MSG_KEYBOARD_KEY_DOWN:
    case CKEMUI_MSG_KEYBOARD_KEY_UP:
        return 0;
    default:
        return CKEMUIStatic::OnMessage(message);
    }
}

void CKEMUIButton::PlayClick()
{
    if (CKEMSoundManagerBase* sound = CKEMSingleton<CKEMSoundManagerBase>::GetSingletonPtr())
        sound->PlaySound("inter");
}

int32_t CKEMUIButton::OnPress(CKEMUIMessage* message)
{
    auto* key = static_cast<CKEMUIMouseKey*>(message);
    pressed = 1;
    // Focus stays on the button while it is held; OnRelease lifts this.
    SetCanReleaseFocus(0);
    if (parent) {
        CKEMUINotifyMouseKeyDown notify(this, key->button);
        parent->Notify(&notify);
    }
    return 1;
}

int32_t CKEMUIButton::OnRelease(CKEMUIMessage* message)
{
    // A release with no earlier press on this button does nothing and is unhandled, so it starts
    // no double-click window.
    if (!pressed)
        return 0;
    auto* key = static_cast<CKEMUIMouseKey*>(message);
    if (needSound)
        PlayClick();
    pressed = 0;
    SetCanReleaseFocus(1);
    if (parent) {
        CKEMUINotifyMouseKeyUp up(this, key->button);
        parent->Notify(&up);
        // MouseKeyUp is always sent, but Pressed only when the pointer is still inside; with
        // only_left set, only button 0 counts.
        if (HitTest(key->x, key->y) && (!onlyLeft || key->button == 0)) {
            CKEMUINotifyPressed press(this, key->button);
            parent->Notify(&press);
        }
    }
    // A second release while the window is open sends DoubleClick, even outside the button, and
    // resets to -1, so a third release opens a new window instead of another double click.
    if (doubleClickTimer > 0) {
        if (parent) {
            CKEMUINotifyDoubleClick twice(this, key->button);
            parent->Notify(&twice);
        }
        doubleClickTimer = -1.0f;
    } else {
        doubleClickTimer = kDoubleClickTime;
    }
    return 1;
}

int32_t CKEMUIButton::DrawState(float& dx, float& dy)
{
    // The order decides which state wins: hidden, disabled, held, hovered, focused, normal. A held
    // button under the mouse uses the down shift.
    dx = dy = 0;
    if (!visible)
        return CKEMUI_STATE_HIDDEN;
    if (!enabled)
        return CKEMUI_STATE_DISABLED;
    if (pressed) {
        dx = downShift[0];
        dy = downShift[1];
        return CKEMUI_STATE_PRESSED;
    }
    if (mouseOver) {
        dx = overShift[0];
        dy = overShift[1];
        return CKEMUI_STATE_MOUSEOVER;
    }
    return hasFocus ? CKEMUI_STATE_FOCUS : CKEMUI_STATE_NORMAL;
}

CKEMRect CKEMUIButton::ShiftedRect(float dx, float dy)
{
    float sx, sy;
    GetScreenPosition(sx, sy);
    CKEMRect rect = drawRect;
    rect.Offset(sx + dx, sy + dy);
    return rect;
}

int32_t CKEMUIButton::OnButtonRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIRedrawMsg*>(message)->dt;
    float dx, dy;
    const int32_t state = DrawState(dx, dy);
    // Colours jump while held, so the press shows at once.
    const float rate = pressed ? 0.0f : 0.7f;
    const CKEMRect rect = ShiftedRect(dx, dy);
    // At most the first two elements are drawn, each with the text on top; a button with one
    // element draws one layer.
    for (int32_t i = 0; i < 2 && i < (int32_t)elements.size(); ++i) {
        CKEMUIElement* element = elements[(size_t)i].get();
        element->texColor.Update(state, dt, rate);
        element->textColor.Update(state, dt, rate);
        DrawElementFitted(element, rect, 0);
        DrawElementText(text.c_str(), element, rect, CKEMUI_ALIGN_CENTER, 0, 1.0f);
    }
    return 0;
}

// ---- Image button -----------------------------------------------------------

CKEMUIImageButton::CKEMUIImageButton(CKEMUIControl* parent) : CKEMUIButton(parent), lastState(2), stateTime(0)
{
    // Image buttons do not move when hovered or held.
    overShift[0] = overShift[1] = 0;
    downShift[0] = downShift[1] = 0;
}

void CKEMUIImageButton::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    CKEMUIButton::LoadFromXML(loader, node);
    static const char* const kTypes[] = {"normal", "over", "pressed", "disabled"};
    // Only element children named "image" are read; an unknown "type" is skipped.
    for (pug::xml_node image = node.first_child(); !image.empty(); image = image.next_sibling()) {
        if (image.type() != pug::node_element || strcmp(image.name(), "image") != 0)
            continue;
        const char* type = loader->GetAttributeString(image, "type", "");
        int32_t slot = -1;
        // The slot is the index in kTypes: 0 normal, 1 over, 2 pressed, 3 disabled.
        for (int32_t i = 0; i < 4; ++i)
            if (strcmp(type, kTypes[i]) == 0)
                slot = i;
        if (slot < 0)
            continue;
        if (slot >= (int32_t)elements.size()) {
            // An image named without a look of its own shows as it is.
            CKEMUIElement blank;
            blank.texColor.Init(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
            blank.texColor.current = 0xFFFFFFFF;
            // If the blank look cannot be set, this image is skipped.
            if (SetElement(slot, &blank) < 0)
                continue;
        }
        CKEMUIElement* element = elements[(size_t)slot].get();
        const char* file = loader->GetAttributeString(image, "name", "");
        if (g_pResourceManager)
            g_pResourceManager->LoadTexture(file, &element->texture);
        // The source rectangle covers the whole image, and is set only when a resource manager
        // exists and the texture is found.
        if (CKEMTexture* texture = g_pResourceManager ? g_pResourceManager->GetTexture(element->texture) : nullptr)
            element->src = CKEMRect{0, 0, (float)texture->imageWidth, (float)texture->imageHeight};
    }
}

int32_t CKEMUIImageButton::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_REDRAW)
        return OnImageRedraw(message);
    return CKEMUIButton::OnMessage(message);
}

int32_t CKEMUIImageButton::AdvanceDrawState(CKEMUIMessage* redraw, float& dx, float& dy)
{
    const int32_t state = DrawState(dx, dy);
    // A change of state restarts stateTime, which then drives the text colour.
    if (state != lastState) {
        lastState = state;
        stateTime = 0;
    }
    stateTime += static_cast<CKEMUIRedrawMsg*>(redraw)->dt;
    return state;
}

int32_t CKEMUIImageButton::OnImageRedraw(CKEMUIMessage* message)
{
    float dx, dy;
    const int32_t state = AdvanceDrawState(message, dx, dy);
    // Hidden shares the disabled image, and focus shares the normal one.
    const int32_t slot = state == CKEMUI_STATE_MOUSEOVER ? 1
                         : state == CKEMUI_STATE_PRESSED ? 2
                         : (state == CKEMUI_STATE_DISABLED || state == CKEMUI_STATE_HIDDEN) ? 3
                                                                                              : 0;
    const CKEMRect rect = ShiftedRect(dx, dy);
    if (slot < (int32_t)elements.size()) {
        CKEMUIElement* element = elements[(size_t)slot].get();
        element->textColor.Update(state, stateTime, 0.0f);
        DrawElementFitted(element, rect, 0);
    }
    // The text always uses element 0's look, whichever state image was drawn.
    if (!elements.empty())
        DrawElementText(text.c_str(), elements[0].get(), rect, CKEMUI_ALIGN_CENTER, 0, 1.0f);
    return 0;
}

// ---- Navigation buttons -----------------------------------------------------

int32_t CKEMUINavButton::Navigate(CKEMUIButton* button, int32_t& pressedFlag, CKEMUIMessage* message)
{
    // Unlike a plain button, this release sends no notifications and starts no double-click
    // window; a release without a press stays unhandled.
    if (!pressedFlag)
        return 0;
    auto* key = static_cast<CKEMUIMouseKey*>(message);
    PlayClick();
    pressedFlag = 0;
    button->SetCanReleaseFocus(1);
    CKEMUI* ui = CKEMSingleton<CKEMUI>::GetSingletonPtr();
    // Without an interface manager the release is still handled.
    if (!ui)
        return 1;
    const std::string word = button->GetEvent();
    // Closing does not need the pointer inside: "back" closes the top dialog, "back:Menu" gives
    // CloseTo("Menu"), and a bare "back:" closes the top dialog too.
    if (word == "back") {
        ui->CloseTo("");
    } else if (word.find("back:") != std::string::npos) {
        ui->CloseTo(word.size() > 5 ? word.substr(5) : std::string());
    } else if (button->HitTest(key->x, key->y)) {
        // Opening needs the pointer inside. The owner is the parent dialog, or null when the
        // parent is not a dialog, and the move plays a transition.
        ui->ShowDialog(word.c_str(), dynamic_cast<CKEMUIDialog*>(button->GetParentDialog()), 1, nullptr, nullptr);
    }
    return 1;
}

int32_t CKEMUINavButton::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_MOUSE_KEY_UP)
        return Navigate(this, pressed, message);
    return CKEMUIButton::OnMessage(message);
}

int32_t CKEMUIImageNavButton::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_MOUSE_KEY_UP)
        return CKEMUINavButton::Navigate(this, pressed, message);
    return CKEMUIImageButton::OnMessage(message);
}
