/*
 * Test controls that record every message reaching them and draw element 0 on redraw, so tests can
 * check what the toolkit sent and what it drew. TestControl::OnMessage keeps the records, and
 * every subclass calls it last, after its own drawing. TestDialog takes its elements and its
 * children's states from the interface manager's defaults when built. TestPanel and TestLabel draw
 * in the disabled state while not enabled.
 */
#include "tests/engine/ui/UITestControls.h"

#include "engine/ui/CKEMUI.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(TestControl, "TestControl", CKEMUI_KIND_BUTTON);
CKEMUI_IMPLEMENT_CLASS(TestDialog, "TestDialog", CKEMUI_KIND_DIALOG);
CKEMUI_IMPLEMENT_CLASS(TestPanel, "TestPanel", CKEMUI_KIND_IMAGE_HOLDER);
CKEMUI_IMPLEMENT_CLASS(TestLabel, "TestLabel", CKEMUI_KIND_STATIC);

int32_t TestControl::OnMessage(CKEMUIMessage* message)
{
    received.push_back(message->type);
    switch (message->type) {
    case CKEMUI_MSG_NOTIFY:
        notifications.push_back({static_cast<CKEMUINotify*>(message)->code, message->sender});
        lastParam = static_cast<CKEMUINotify*>(message)->param;
        break;
    case CKEMUI_MSG_HOVER_LOST:
    case CKEMUI_MSG_HOVER_GAINED:
    case CKEMUI_MSG_FOCUS_GAINED:
    case CKEMUI_MSG_FOCUS_LOST: {
        auto* other = static_cast<CKEMUIMessageOther*>(message);
        others.push_back({message->type, other->target, other->other});
        break;
    }
    case CKEMUI_MSG_INIT:
    case CKEMUI_MSG_LOADED:
        // userData is read as a C string: Init with "a" records "init a"; a null userData records
        // "init -".
        lifecycle.push_back(std::string(message->type == CKEMUI_MSG_INIT ? "init " : "loaded ") +
                            (userData ? static_cast<const char*>(userData) : "-"));
        break;
    default:
        break;
    }
    // The base handler runs for every message; its answer is replaced by 1 only for types listed
    // in takes.
    const int32_t base = CKEMUIControl::OnMessage(message);
    return takes.count(message->type) ? 1 : base;
}

TestDialog::TestDialog(CKEMUIControl* parent) : TestControl(parent)
{
    // As dialogs do: every default look becomes a state for the children, the dialog's own kind its elements.
    if (CKEMUI* ui = CKEMSingleton<CKEMUI>::GetSingletonPtr()) {
        // Only dialog-kind defaults become the dialog's own elements. Without an interface manager
        // it has no elements, so the redraw below draws nothing.
        for (auto& state : ui->GetDefaults()) {
            if (state->kind == CKEMUI_KIND_DIALOG)
                SetElement(state->index, &state->element);
            SetElementState(state->kind, state->index, &state->element);
        }
    }
}

int32_t TestDialog::OnMessage(CKEMUIMessage* message)
{
    // Draws before TestControl records the message, and only when element 0 exists.
    if (message->type == CKEMUI_MSG_REDRAW && GetElementCount() > 0) {
        GetElement(0)->texColor.Update(CKEMUI_STATE_NORMAL, 10, 0.7f);
        DrawElementImage(GetElement(0), ScreenDrawRect(), 0);
    }
    return TestControl::OnMessage(message);
}

CKEMRect TestControl::ScreenDrawRect()
{
    // drawRect is relative to the control: a rect at (10, 20) with screen position (100, 50) gives
    // (110, 70).
    CKEMRect screen = drawRect;
    float sx, sy;
    GetScreenPosition(sx, sy);
    screen.Offset(sx, sy);
    return screen;
}

int32_t TestPanel::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_REDRAW && GetElementCount() > 0) {
        const CKEMRect screen = ScreenDrawRect();
        CKEMUIElement* element = GetElement(0);
        element->texColor.Update(enabled ? CKEMUI_STATE_NORMAL : CKEMUI_STATE_DISABLED, 10, 0.7f);
        // A "divrect" in the file makes the image stretch nine-sliced instead of whole.
        if (element->useDivrect)
            DrawElementNineSlice(element, screen, 0);
        else
            DrawElementImage(element, screen, 0);
    }
    return TestControl::OnMessage(message);
}

void TestLabel::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    // The base loads first; a missing "text" attribute leaves the label empty.
    CKEMUIControl::LoadFromXML(loader, node);
    text = loader->GetAttributeString(node, "text", "");
}

int32_t TestLabel::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_REDRAW && GetElementCount() > 0) {
        CKEMUIElement* element = GetElement(0);
        element->textColor.Update(enabled ? CKEMUI_STATE_NORMAL : CKEMUI_STATE_DISABLED, 10, 0.7f);
        DrawElementText(text.c_str(), element, ScreenDrawRect(), CKEMUI_ALIGN_CENTER, 0, 1.0f);
    }
    return TestControl::OnMessage(message);
}
