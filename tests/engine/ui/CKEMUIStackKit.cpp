/*
 * Gives the stack tests one journal and two test controls. Journal is a function-local static, so
 * every RecordingDialog in the process appends to the same vector until a test clears or takes it.
 * RecordingDialog labels each message with Name and logs only labels that are not empty.
 * TestPresser turns a mouse up over itself into a press notification to its parent.
 */
#include "tests/engine/ui/CKEMUIStackKit.h"

#include <new>

namespace uitest {

namespace {

// Returns an empty string for any message that is not journalled, including notifications other
// than a press. TransStart gets its kind in decimal, so kind 3 gives TransStart3. Hint status 0 is
// HintShown and any other value is HintClosed.
std::string Name(int32_t type, const CKEMUIMessage* message)
{
    switch (type) {
    case CKEMUI_MSG_APP_LOST_FOCUS:
        return "AppLostFocus";
    case CKEMUI_MSG_TRANS_START:
        return "TransStart" + std::to_string(static_cast<const CKEMUITransStartMsg*>(message)->kind);
    case CKEMUI_MSG_ACTIVATE:
        return "Activate";
    case CKEMUI_MSG_LOOSE_DRAW:
        return "LooseDraw";
    case CKEMUI_MSG_GAIN_DRAW:
        return "GainDraw";
    case CKEMUI_MSG_NOTIFY:
        if (static_cast<const CKEMUINotify*>(message)->code != CKEMUI_NOTIFY_PRESSED)
            return std::string();
        // A press without a sender is logged as "Pressed " with a trailing space.
        return std::string("Pressed ") + (message->sender ? message->sender->GetEvent() : "");
    case CKEMUI_MSG_HINT_STATUS:
        return static_cast<const CKEMUIHintStatus*>(message)->status == 0 ? "HintShown" : "HintClosed";
    default:
        return std::string();
    }
}

} // namespace

CKEMUI_IMPLEMENT_CLASS(RecordingDialog, "TestRecordingDialog", CKEMUI_KIND_DIALOG);
CKEMUI_IMPLEMENT_CLASS(TestPresser, "TestPresser", CKEMUI_KIND_BUTTON);
CKEMUIControl* TestPresser::lastHandledBy = nullptr;

std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalOf(const std::string& name)
{
    std::vector<std::string> out;
    for (const std::string& entry : Journal())
        if (entry.compare(0, name.size() + 1, name + ":") == 0)
            out.push_back(entry.substr(name.size() + 1));
    return out;
}

std::vector<std::string> TakeJournal()
{
    std::vector<std::string> out;
    // Swapping hands back the entries and leaves the journal empty.
    out.swap(Journal());
    return out;
}

RecordingDialog::~RecordingDialog() { Journal().push_back(std::string(GetName()) + ":deleted"); }

int32_t RecordingDialog::OnMessage(CKEMUIMessage* message)
{
    const std::string what = Name(message->type, message);
    if (!what.empty())
        Journal().push_back(std::string(GetName()) + ":" + what);
    if (message->type == CKEMUI_MSG_KEYBOARD_KEY_DOWN)
        ++keysDown;
    if (message->type == CKEMUI_MSG_MOUSE_KEY_DOWN)
        ++mouseDowns;
    // Press notifications stop here with takePresses, which is 0 unless a test sets it, and never
    // reach CKEMUIDialog.
    if (message->type == CKEMUI_MSG_NOTIFY && static_cast<CKEMUINotify*>(message)->code == CKEMUI_NOTIFY_PRESSED)
        return takePresses;
    return CKEMUIDialog::OnMessage(message);
}

int32_t TestPresser::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_MOUSE_KEY_DOWN)
        return 1;
    if (message->type != CKEMUI_MSG_MOUSE_KEY_UP)
        return CKEMUIControl::OnMessage(message);
    const auto* up = static_cast<CKEMUIMouseKeyUp*>(message);
    if (!HitTest(up->x, up->y))
        return 0;
    CKEMUINotifyPressed pressed(this);
    if (parent)
        parent->Notify(&pressed);
    // This is read after Notify returns. The field is static, so it keeps the previous press's
    // value until the next press.
    lastHandledBy = pressed.handledBy;
    return 1;
}

} // namespace uitest
