/*
 * Keeps the user interface's dialogs as a stack, with index 0 at the bottom, and changes it
 * through queued, animated moves. Show calls only queue loaded dialogs in pending, and CloseTo
 * only queues close commands. Update turns the commands into moves in stackTransitions, pushes
 * pending dialogs once no move is queued, sends every dialog an update, and then runs the moves;
 * each move sends transition start and status messages until its dialogs report it done. drawTop
 * and drawBelow, set while the moves run, tell Draw which dialogs to redraw, and input is passed
 * from the top dialog down. Per-dialog hint lists are played in and out as their dialog is drawn,
 * and default element looks are copied into dialogs by ApplyDefaults.
 */
#include "engine/ui/CKEMUI.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIElement.h"
#include "engine/ui/CKEMUILoader.h"
#include "engine/ui/CKEMUIMessage.h"

#include <algorithm>
#include <cstring>

namespace {

// One built-in look: colours per state in the order normal, disabled, hidden, focus, mouse-over, pressed.
struct BuiltInSkin {
    // The key under which CreateDefaultSkins stores this look through SetDefaultElementState.
    int32_t kind, index;
    const char* texture;  // null: none
    CKEMRect src;
    uint32_t texColors[CKEMUI_STATE_COUNT];
    uint32_t textColors[CKEMUI_STATE_COUNT];
    // Become the current colour of the element's texture colour set and text colour set.
    uint32_t texCurrent, textCurrent;
};

// Gives 0xFFFFFFFF in the one given state and 0x00FFFFFF in the other five; ONLY_IN(4) is the
// mouse-over state in the order above.
#define ONLY_IN(state) {state == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu, state == 1 ? 0xFFFFFFFFu : 0x00FFFFFFu, \
    state == 2 ? 0xFFFFFFFFu : 0x00FFFFFFu, state == 3 ? 0xFFFFFFFFu : 0x00FFFFFFu,                      \
    state == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu, state == 5 ? 0xFFFFFFFFu : 0x00FFFFFFu}

const uint32_t kWhiteText[] = {0xFFFFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
#define WHITE_TEXT {kWhiteText[0], kWhiteText[1], kWhiteText[2], kWhiteText[3], kWhiteText[4], kWhiteText[5]}
#define DIALOG_TEX {0xFFFFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
#define SCROLL_TEX {0xFFFFFFFF, 0xFFC8C8C8, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
#define LIST_TEX {0xFFFFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
#define BUTTON_TEXT {0xFF000000, 0xC8808080, 0, 0xFF000000, 0xFF000000, 0xFF000000}

// Each row becomes one default element state; a later row with the same kind and index would
// replace an earlier one.
const BuiltInSkin kSkins[] = {
    {3, 0, "controls", {0, 0, 0, 0}, {}, {0xC8C8C8C8, 0xC8808080, 0, 0xC8C8C8C8, 0xC8C8C8C8, 0xC8C8C8C8}, 0, 0},
    {0, 0, nullptr, {0, 0, 0, 0}, DIALOG_TEX, {0, 0xC8808080, 0, 0, 0, 0}, 0, 0},
    {0, 1, "controls", {8, 216, 198, 241}, DIALOG_TEX, {0xFFFFFFFF, 0xC8808080, 0, 0, 0, 0}, 0xFFFFFFFF, 0xFFFFFFFF},
    {1, 0, "controls", {29, 10, 39, 33}, {0x96FFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xC8FFFFFF}, BUTTON_TEXT,
     0xFFFFFFFF, 0},
    {1, 1, "controls", {29, 10, 39, 33}, {0, 0xC8808080, 0, 0x1EFFFFFF, 0xA0FFFFFF, 0}, BUTTON_TEXT, 0xFFFFFFFF, 0},
    {2, 0, "controls", {29, 10, 39, 33}, {0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF},
     WHITE_TEXT, 0xFFFFFFFF, 0},
    {2, 1, "controls", {29, 10, 39, 33}, ONLY_IN(4), WHITE_TEXT, 0xFFFFFFFF, 0},
    {2, 2, "controls", {29, 10, 39, 33}, ONLY_IN(5), WHITE_TEXT, 0xFFFFFFFF, 0},
    {2, 3, "controls", {29, 10, 39, 33}, ONLY_IN(1), WHITE_TEXT, 0xFFFFFFFF, 0},
    {13, 0, "controls", {0, 0, 0, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
     WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 0, "controls", {213, 94, 235, 94}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 1, "controls", {215, 75, 232, 93}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 2, "controls", {215, 105, 232, 123}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 3, "controls", {237, 71, 254, 114}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {8, 0, "controls", {1, 37, 210, 65}, {0xFFFFFFFF, 0xFF808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, WHITE_TEXT,
     0xFFFFFFFF, 0},
    {10, 0, "controls", {4, 71, 208, 212}, LIST_TEX, {0xFF7FC8FF, 0xC8808080, 0, 0xFF7FC8FF, 0xFF7FC8FF, 0xFF7FC8FF},
     0xFFFFFFFF, 0},
    {10, 1, "controls", {8, 216, 198, 241}, LIST_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {14, 0, "slider", {0, 0, 213, 21}, LIST_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {14, 1, "slider_track", {0, 0, 27, 29}, LIST_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
};

} // namespace

// A drawTop of -1 means not worked out yet: the next Update sets it to the top index.
CKEMUI::CKEMUI() : transitionStarted(0), drawTop(-1), drawBelow(0) {}

CKEMUI::~CKEMUI()
{
    DestroyDialogs();
    // Dialogs still waiting to be pushed are the manager's too.
    for (PendingDialog& entry : pending)
        delete entry.dialog;
    pending.clear();
}

CKEMUIElement* CKEMUI::GetDefaultElementState(int32_t kind, int32_t index)
{
    // A linear search. Each state is held by unique_ptr, so the pointer returned stays valid when
    // later states are added and the vector grows.
    for (auto& state : defaults)
        if (state->kind == kind && state->index == index)
            return &state->element;
    return nullptr;
}

int32_t CKEMUI::SetDefaultElementState(int32_t kind, int32_t index, const CKEMUIElement& element)
{
    // An existing state for the pair is overwritten in place, so pointers to it stay good; the
    // result is 0 either way.
    if (CKEMUIElement* known = GetDefaultElementState(kind, index)) {
        *known = element;
        return 0;
    }
    auto state = std::make_unique<CKEMUIElementState>();
    state->kind = kind;
    state->index = index;
    state->element = element;
    defaults.push_back(std::move(state));
    return 0;
}

int32_t CKEMUI::CreateDefaultSkins()
{
    for (const BuiltInSkin& skin : kSkins) {
        CKEMUIElement element;
        // With no resource manager, or for a row with no texture name, no texture is loaded for
        // the element.
        if (skin.texture && g_pResourceManager)
            g_pResourceManager->LoadTexture(skin.texture, &element.texture);
        element.src = skin.src;
        // Six colours each, copied straight over the element's colour arrays in the state order
        // above.
        memcpy(element.texColor.colors, skin.texColors, sizeof skin.texColors);
        memcpy(element.textColor.colors, skin.textColors, sizeof skin.textColors);
        element.texColor.current = skin.texCurrent;
        element.textColor.current = skin.textCurrent;
        SetDefaultElementState(skin.kind, skin.index, element);
    }
    return 0;
}

int32_t CKEMUI::LoadDefaults(const char* file)
{
    CKEMUILoader loader;
    // A null name and a file the loader cannot read both give CKEM_NO_FILE. A file without a
    // default_elements list gives 0 and changes nothing.
    if (!file || !loader.Load(file))
        return CKEM_NO_FILE;
    pug::xml_node top;
    // The first element child of the document root is the top node; any non-element nodes before
    // it are skipped.
    for (pug::xml_node node = loader.GetRootNode().first_child(); !node.empty(); node = node.next_sibling()) {
        if (node.type() == pug::node_element) {
            top = node;
            break;
        }
    }
    pug::xml_node list = CKEMUIChildElement(top, "default_elements");
    if (list.empty())
        return 0;
    // The reader is given this manager's defaults both to look up and to store into, by kind and
    // index.
    ReadElementNodes(
        &loader, list, nullptr,
        [this](int32_t kind, int32_t index) -> const CKEMUIElement* { return GetDefaultElementState(kind, index); },
        [this](int32_t kind, int32_t index, const CKEMUIElement& element) {
            SetDefaultElementState(kind, index, element);
        });
    return 0;
}

// ---- The stack ----------------------------------------------------------

void CKEMUI::SetDialogFolder(const char* folder) { dialogFolder = folder ? folder : ""; }

// Null for any position that Exists refuses.
CKEMUIDialog* CKEMUI::GetStackDialog(int32_t position) const { return Exists(position) ? stack[position] : nullptr; }

void CKEMUI::DestroyDialogs()
{
    for (CKEMUIDialog* dialog : stack) {
        // The hint lists are dropped without HintClosed messages, unlike RemoveAbove, which tells
        // each dialog before deleting it.
        hints.erase(dialog);
        delete dialog;
    }
    stack.clear();
    // Queued moves name positions of the stack that is gone.
    stackTransitions.clear();
    transitionStarted = 0;
    // So the next Update takes the top of the new stack as drawTop.
    drawTop = -1;
}

CKEMUIDialog* CKEMUI::Load(const char* file, void* userData)
{
    // The folder is put in front as it is, with no separator added: folder "ui/" and file
    // "menu.xml" give "ui/menu.xml".
    const std::string path = dialogFolder + (file ? file : "");
    CKEMUILoader loader;
    CKEMUIControl* root = loader.LoadDialog(path.c_str(), userData);
    // The stack holds dialogs only: a file whose root is another control is refused.
    CKEMUIDialog* dialog = dynamic_cast<CKEMUIDialog*>(root);
    if (root && !dialog) {
        if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
            log->PrintWarning("Failed load dialog: %s", path.c_str());
        // Nothing else holds the refused root, so it is deleted here. A file that loads nothing
        // returns null without a warning.
        delete root;
    }
    return dialog;
}

int32_t CKEMUI::ShowFirstDialog(const char* file)
{
    // Every stacked dialog is deleted at once, with no closing moves. Clearing also empties the
    // queued moves, so the next Update pushes the new dialog.
    DestroyDialogs();
    if (CKEMUIDialog* dialog = Load(file, nullptr)) {
        pending.push_back({dialog, 1});
        dialog->ResetState();
    }
    return 0;
}

int32_t CKEMUI::ShowDialog(const char* file, CKEMUIDialog* owner, int32_t withTransition, void* userData,
                           CKEMUIDialog** out)
{
    CKEMUIDialog* dialog = Load(file, userData);
    // out is written even when loading fails, so the caller then sees null.
    if (out)
        *out = dialog;
    if (dialog) {
        // The dialog joins the stack at the next Update that has no moves queued, sliding in from
        // the current top when withTransition is set.
        pending.push_back({dialog, withTransition});
        dialog->SetOwner(owner);
        dialog->ResetState();
    }
    return 0;
}

int32_t CKEMUI::CloseTo(std::string name)
{
    // An empty name asks to close only the top dialog; both kinds of command wait for the next
    // Update.
    const int32_t op = name.empty() ? CLOSE_TOP : CLOSE_TO;
    closeCommands.push_back({std::move(name), op});
    return 0;
}

bool CKEMUI::IsActiveDialog(const CKEMUIDialog* dialog) const
{
    // While dialogs wait to be pushed, only the first waiting one counts as active, not the stack
    // top.
    if (!pending.empty())
        return pending.front().dialog == dialog;
    return !stack.empty() && stack.back() == dialog;
}

int32_t CKEMUI::ApplyDefaults(CKEMUIDialog* dialog)
{
    if (!dialog)
        return E_INVALIDARG;
    // Every stored look is offered to the dialog; SetElementState decides what it does with each
    // one.
    for (const auto& state : defaults)
        dialog->SetElementState(state->kind, state->index, &state->element);
    return 0;
}

// ---- Update -------------------------------------------------------------

void CKEMUI::Send(int32_t position, CKEMUIMessage& message)
{
    if (Exists(position))
        stack[position]->HandleMessage(&message);
}

void CKEMUI::SendSimple(int32_t position, int32_t type)
{
    // Only these three message types can be sent this way; any other type sends nothing.
    switch (type) {
    case CKEMUI_MSG_ACTIVATE: {
        CKEMUIActivateMsg m;
        Send(position, m);
        break;
    }
    case CKEMUI_MSG_LOOSE_DRAW: {
        CKEMUILooseDraw m;
        Send(position, m);
        break;
    }
    case CKEMUI_MSG_GAIN_DRAW: {
        CKEMUIGainDraw m;
        Send(position, m);
        break;
    }
    default:
        break;
    }
}

void CKEMUI::SendTransStart(int32_t position, int32_t kind)
{
    CKEMUITransStartMsg start(kind);
    Send(position, start);
}

void CKEMUI::LooseDrawDown(int32_t top, int32_t bottom)
{
    // Walks down from top and stops after the first exclusive-draw dialog, which still gets the
    // message. With dialogs 0 to 3 and 2 exclusive, LooseDrawDown(3, 0) reaches 3 and 2.
    for (int32_t i = top; i >= bottom && Exists(i); --i) {
        SendSimple(i, CKEMUI_MSG_LOOSE_DRAW);
        if (stack[i]->IsExclusiveDraw())
            break;
    }
}

void CKEMUI::GainDrawDown(int32_t top, bool exclusiveToo)
{
    // exclusiveToo decides whether the first exclusive-draw dialog met also gains drawing before
    // the walk stops. With 1 exclusive, GainDrawDown(3, false) reaches 3 and 2, and true also
    // reaches 1.
    for (int32_t i = top; i >= 0 && Exists(i); --i) {
        const bool exclusive = stack[i]->IsExclusiveDraw();
        if (exclusive && !exclusiveToo)
            break;
        SendSimple(i, CKEMUI_MSG_GAIN_DRAW);
        if (exclusive)
            break;
    }
}

bool CKEMUI::RemoveAbove(int32_t to)
{
    bool exclusive = false;
    // With five dialogs and to = 2, dialogs 4 and then 3 are removed. The result says whether
    // either drew exclusively, which tells the caller that lower dialogs are uncovered.
    while ((int32_t)stack.size() - 1 > to) {
        CKEMUIDialog* dialog = stack.back();
        exclusive = exclusive || dialog->IsExclusiveDraw();
        // Hints are closed while the dialog is still alive to receive HintClosed.
        ForgetDialogHints(dialog);
        stack.pop_back();
        delete dialog;
    }
    return exclusive;
}

void CKEMUI::Update(float dt)
{
    // Close commands queue their moves first, and pending dialogs are pushed only when no move is
    // queued at all.
    ApplyCloseCommands();
    if (stackTransitions.empty())
        PushPending();

    CKEMUIUpdate update(dt);
    for (size_t i = 0; i < stack.size(); ++i)
        stack[i]->HandleMessage(&update);

    RunMoves();
    // RunMoves leaves drawTop at -1 unless a move set it; then the whole stack up to its top is
    // drawn.
    if (drawTop < 0)
        drawTop = (int32_t)stack.size() - 1;
}

void CKEMUI::ApplyCloseCommands()
{
    // t is the top as it will be once the moves queued so far have run, so two close-top commands
    // in one update queue 4 to 3 and then 3 to 2.
    int32_t t = (int32_t)stack.size() - 1;
    for (const CloseCommand& command : closeCommands) {
        if (command.op == CLOSE_TOP) {
            // The bottom dialog is never closed this way.
            if (t > 0) {
                stackTransitions.push_back({t, t - 1});
                stack[t]->ResetState();
                t -= 1;
            }
            continue;
        }
        if (command.name.empty() || stack.empty())
            continue;
        int32_t j = -1;
        for (int32_t i = 0; i < (int32_t)stack.size(); ++i)
            if (stack[i]->GetName() == command.name) {
                j = i;
                break;
            }
        // Only a dialog below that top can be closed to; the target is the first dialog from the
        // bottom that has the name.
        if (j < 0 || j >= t)
            continue;
        // One move per level, until an exclusive-draw dialog makes the rest one move.
        int32_t k = t;
        // With dialogs 0 to 4, none exclusive, closing to 1 queues 4 to 3, 3 to 2 and then 2 to 1
        // below. If dialog 4 draws exclusively, the loop queues nothing and the single move is 4
        // to 1.
        for (int32_t m = t - 1; m > j; --m) {
            if (stack[k]->IsExclusiveDraw())
                break;
            stackTransitions.push_back({k, m});
            stack[k]->ResetState();
            k = m;
            if (stack[j]->IsExclusiveDraw())
                break;
        }
        stackTransitions.push_back({k, j});
        break; // what was queued behind a successful close-to is dropped
    }
    closeCommands.clear();
}

void CKEMUI::PushPending()
{
    // Dialogs that these dialogs' handlers queue wait for the next update.
    const size_t n = pending.size();
    bool moveQueued = false;
    for (size_t i = 0; i < n; ++i) {
        // Copied, because handlers called below may add to pending and move its storage.
        const PendingDialog entry = pending[i];
        if (entry.withTransition && !stack.empty()) {
            // The move goes from the current top to the index the new dialog is about to take:
            // with two stacked, {1, 2}. RunMoves activates the dialog when the move completes.
            stackTransitions.push_back({(int32_t)stack.size() - 1, (int32_t)stack.size()});
            moveQueued = true;
        } else if (entry.dialog->IsExclusiveDraw()) {
            CloseAllHints();
            LooseDrawDown((int32_t)stack.size() - 1, 0);
            CKEMUIGainDraw gain;
            entry.dialog->HandleMessage(&gain);
        }
        // Only the last dialog of the batch is activated here, and only when no move was queued;
        // otherwise the last move activates its target.
        if (i == n - 1 && !moveQueued) {
            CKEMUIActivateMsg activate;
            entry.dialog->HandleMessage(&activate);
        }
        stack.push_back(entry.dialog);
    }
    // Only the n entries handled above are taken out, so any dialog queued while they were handled
    // stays pending.
    pending.erase(pending.begin(), pending.begin() + (ptrdiff_t)n);
}

void CKEMUI::RunMoves()
{
    // drawTop -1 and drawBelow 1 are the answer when no move is left playing.
    drawTop = -1;
    drawBelow = 1;
    bool startedNow = false;
    while (!stackTransitions.empty()) {
        const StackMove move = stackTransitions.front();
        const bool last = stackTransitions.size() == 1;
        const bool opening = move.to > move.from;

        // A move towards a position the stack no longer has cannot run.
        if (!Exists(move.to)) {
            stackTransitions.erase(stackTransitions.begin());
            transitionStarted = 0;
            continue;
        }

        // The source is gone, for example removed by an earlier move. The target starts alone, if
        // it has not started yet, and the move finishes in this call whatever its status says.
        if (!Exists(move.from)) {
            if (!transitionStarted) {
                SendTransStart(move.to, opening ? CKEMUI_TRANS_TO : CKEMUI_TRANS_BACK_TO);
                transitionStarted = 1;
            }
            CKEMUITransStatusMsg status;
            Send(move.to, status);
            if (last)
                SendSimple(move.to, CKEMUI_MSG_ACTIVATE);
            LooseDrawDown((int32_t)stack.size() - 1, move.to + 1);
            RemoveAbove(move.to);
            drawTop = (int32_t)stack.size() - 1;
            transitionStarted = 0;
            stackTransitions.erase(stackTransitions.begin());
            continue;
        }

        startedNow = false;
        // transitionStarted carries over between updates, so a move lasting several frames sends
        // its start messages only once.
        if (!transitionStarted) {
            SendTransStart(move.to, opening ? CKEMUI_TRANS_TO : CKEMUI_TRANS_BACK_TO);
            SendTransStart(move.from, opening ? CKEMUI_TRANS_FROM : CKEMUI_TRANS_BACK_FROM);
            transitionStarted = 1;
            startedNow = true;
        }
        // One record visits both; the source's answer is the one that stays.
        CKEMUITransStatusMsg status;
        Send(move.to, status);
        Send(move.from, status);
        // A status of 1 means the move is still playing: it stays at the front of the queue for
        // the next Update, and the moves behind it wait. The higher dialog of the pair becomes the
        // top to draw, and nothing below the pair is redrawn when the lower one draws exclusively.
        if (status.status == 1) {
            drawTop = std::max(move.from, move.to);
            drawBelow = stack[std::min(move.from, move.to)]->IsExclusiveDraw() ? 0 : 1;
            break;
        }

        if (last)
            SendSimple(move.to, CKEMUI_MSG_ACTIVATE);
        stackTransitions.erase(stackTransitions.begin());
        bool removedExclusive = false;
        // A closing move deletes everything above its target; an opening move onto an
        // exclusive-draw dialog hides everything below it.
        if (!opening) {
            LooseDrawDown((int32_t)stack.size() - 1, move.to + 1);
            removedExclusive = RemoveAbove(move.to);
        } else if (stack[move.to]->IsExclusiveDraw()) {
            CloseAllHints();
            LooseDrawDown(move.to - 1, 0);
        }
        drawTop = (int32_t)stack.size() - 1;
        transitionStarted = 0;

        // Uncovered dialogs are told they are drawn again however long the closing took:
        // a screen that closes itself on GainDraw would otherwise stay open for good.
        if (!opening) {
            if (removedExclusive)
                GainDrawDown(drawTop, true);
        } else if (startedNow) {
            // Only a move that starts and ends in the same call makes the new top, and what it
            // leaves visible, gain drawing; an opening move that ends later sends no GainDraw.
            SendSimple(drawTop, CKEMUI_MSG_GAIN_DRAW);
            // Below an exclusive-draw dialog nothing is drawn, so nothing below it gains drawing.
            if (!stack[drawTop]->IsExclusiveDraw())
                GainDrawDown(drawTop - 1, false);
        }
    }
}

// ---- Input --------------------------------------------------------------

void CKEMUI::OnInput(CKEMInputEvent* event)
{
    // Dropped, not delayed: a click during a slide must not land on what arrives.
    if (!event || !stackTransitions.empty())
        return;

    // Only key presses and releases, and mouse presses, releases and moves, become messages; any
    // other event is ignored.
    std::unique_ptr<CKEMUIMessage> message;
    if (event->device == CKEM_INPUT_KEYBOARD) {
        if (event->action == CKEM_INPUT_PRESSED)
            message = std::make_unique<CKEMUIKeyboardKeyDown>(event->code, event->command);
        else if (event->action == CKEM_INPUT_RELEASED)
            message = std::make_unique<CKEMUIKeyboardKeyUp>(event->code, event->command);
    } else if (event->device == CKEM_INPUT_MOUSE) {
        if (event->action == CKEM_INPUT_PRESSED)
            message = std::make_unique<CKEMUIMouseKeyDown>(event->x, event->y, event->code, event->command);
        else if (event->action == CKEM_INPUT_RELEASED)
            message = std::make_unique<CKEMUIMouseKeyUp>(event->x, event->y, event->code, event->command);
        else if (event->action == CKEM_INPUT_MOVED)
            message = std::make_unique<CKEMUIMouseMove>(event->x, event->y);
    }
    if (!message)
        return;

    // From the top down, every dialog sees the message until one that takes input exclusively has
    // handled it.
    for (int32_t i = (int32_t)stack.size() - 1; i >= 0; --i) {
        // A handler may have emptied the stack (ShowFirstDialog).
        if (i >= (int32_t)stack.size())
            break;
        CKEMUIDialog* dialog = stack[i];
        dialog->HandleMessage(message.get());
        // stack[i] == dialog is tested first, so a dialog that a handler has deleted is never
        // asked about exclusive input; the walk then goes on below.
        if (i < (int32_t)stack.size() && stack[i] == dialog && dialog->IsExclusiveInput())
            break;
    }
}

void CKEMUI::AppLostFocus()
{
    if (stack.empty())
        return;
    // Queued closes, pushes and moves are applied first so that the message reaches the dialog
    // that is really on top.
    Update(0);
    if (stack.empty())
        return;
    CKEMUIAppLostFocus lost;
    stack.back()->HandleMessage(&lost);
}

// ---- Draw ---------------------------------------------------------------

void CKEMUI::SetDrawStates()
{
    if (!g_pRenderDevice)
        return;
    // Blending by source alpha with alpha test and depth test off, so UI elements are laid over
    // whatever was drawn before, in call order.
    g_pRenderDevice->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    g_pRenderDevice->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA);
    g_pRenderDevice->SetRenderState(CKEM_RS_DEST_BLEND, CKEM_RSV_BLEND_INV_SRC_ALPHA);
    g_pRenderDevice->SetRenderState(CKEM_RS_ALPHA_TEST_ENABLE, CKEM_RSV_FALSE);
    g_pRenderDevice->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_FALSE);
    // Texture stage 0 multiplies the texture by the diffuse colour, for both colour and alpha.
    g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_COLOR_OP, CKEM_TOP_MODULATE);
    g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_ALPHA_OP, CKEM_TOP_MODULATE);
    g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_COLOR_ARG1, CKEM_TA_TEXTURE);
    g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_ALPHA_ARG1, CKEM_TA_TEXTURE);
    g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_COLOR_ARG2, CKEM_TA_DIFFUSE);
    g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_ALPHA_ARG2, CKEM_TA_DIFFUSE);
}

void CKEMUI::Draw(float dt)
{
    if (stack.empty())
        return;
    // Applies queued changes so that the dialogs drawn are the current ones; Update can empty the
    // stack, hence the second check.
    Update(0);
    if (stack.empty())
        return;

    SetDrawStates();

    const bool moving = !stackTransitions.empty();
    // Only the front move is playing. Its two dialogs are left out of the pass below and drawn
    // last with the transition message.
    const int32_t from = moving ? stackTransitions.front().from : -1;
    const int32_t to = moving ? stackTransitions.front().to : -1;

    // drawBelow is 0 while a move plays over an exclusive-draw dialog, and then only the moving
    // pair is drawn.
    if (drawBelow) {
        const int32_t top = std::min(drawTop, (int32_t)stack.size() - 1);
        // The highest dialog that hides everything below it, the moving pair aside.
        int32_t bottom = top;
        // With four dialogs, 1 drawing exclusively and no move, bottom stops at 1, and dialogs 1,
        // 2 and 3 are redrawn, each followed by its hints.
        while (bottom > 0 && !(stack[bottom]->IsExclusiveDraw() && bottom != from && bottom != to))
            --bottom;
        for (int32_t i = std::max(bottom, 0); i <= top; ++i) {
            if (i == from || i == to)
                continue;
            CKEMUIRedrawMsg redraw(dt);
            stack[i]->HandleMessage(&redraw);
            DrawHints(stack[i], dt);
        }
    }

    if (moving) {
        CKEMUIRedrawTransMsg trans(dt);
        // The lower dialog goes first, so the higher one is drawn over it.
        if (Exists(std::min(from, to)))
            stack[std::min(from, to)]->HandleMessage(&trans);
        if (Exists(std::max(from, to)))
            stack[std::max(from, to)]->HandleMessage(&trans);
    }
}

// ---- Hints --------------------------------------------------------------

namespace {

// Draws each hint of the list through its transition and takes out those whose transition has finished.
std::vector<CKEMUIControl*> PlayOut(std::vector<CKEMUIControl*>& list, CKEMUIRedrawTransMsg& trans)
{
    std::vector<CKEMUIControl*> finished;
    // i advances only past hints that are still playing, because erase shifts the next hint into
    // place.
    for (size_t i = 0; i < list.size();) {
        CKEMUIControl* hint = list[i];
        hint->HandleMessage(&trans);
        CKEMUITransStatusMsg status;
        hint->HandleMessage(&status);
        // A status of 0 means the hint's transition has finished; any other value keeps the hint
        // in the list.
        if (status.status != 0) {
            ++i;
            continue;
        }
        list.erase(list.begin() + (ptrdiff_t)i);
        finished.push_back(hint);
    }
    return finished;
}

} // namespace

void CKEMUI::DrawHints(CKEMUIDialog* dialog, float dt)
{
    auto found = hints.find(dialog);
    if (found == hints.end())
        return;
    HintLists& lists = found->second;
    CKEMUIRedrawTransMsg trans(dt);

    // Closing hints are played first, so a hint moved to closing below starts its exit now and is
    // played with it from the next draw on.
    for (CKEMUIControl* hint : PlayOut(lists.closing, trans)) {
        CKEMUIHintStatus closed(CKEMUI_HINT_CLOSED, hint);
        dialog->HandleMessage(&closed);
    }
    // A hidden hint whose entry has played out now leaves.
    for (CKEMUIControl* hint : PlayOut(lists.hiding, trans)) {
        lists.closing.push_back(hint);
        CKEMUITransStartMsg start(CKEMUI_TRANS_BACK_FROM);
        hint->HandleMessage(&start);
    }
    // Shown hints are drawn with the same message but never leave on their own; HideHint or a
    // close moves them on.
    for (CKEMUIControl* hint : lists.shown)
        hint->HandleMessage(&trans);
}

int32_t CKEMUI::ShowHint(CKEMUIDialog* dialog, CKEMUIControl* hint)
{
    if (!dialog)
        return 0;
    // Every hint of every dialog is closed first, so the new hint is the only one left in any
    // list.
    CloseAllHints();
    // operator[] creates the dialog's lists on first use.
    hints[dialog].shown.push_back(hint);
    CKEMUIHintStatus shown(CKEMUI_HINT_SHOWN, hint);
    // The dialog hears of the hint before the hint starts its entry.
    dialog->HandleMessage(&shown);
    if (hint) {
        CKEMUITransStartMsg start(CKEMUI_TRANS_TO);
        hint->HandleMessage(&start);
    }
    return 0;
}

int32_t CKEMUI::HideHint(CKEMUIDialog* dialog, CKEMUIControl* hint)
{
    // Only a hint that is currently shown is moved; a hint already hiding, or one not known, is
    // left as it is.
    if (!hint)
        return 0;
    auto found = hints.find(dialog);
    if (found == hints.end())
        return 0;
    std::vector<CKEMUIControl*>& shown = found->second.shown;
    auto at = std::find(shown.begin(), shown.end(), hint);
    if (at != shown.end()) {
        shown.erase(at);
        // The hint is not closed yet: DrawHints lets its entry finish, then starts its exit, then
        // reports it closed.
        found->second.hiding.push_back(hint);
    }
    return 0;
}

namespace {

void SendClosed(CKEMUIDialog* dialog, const std::vector<CKEMUIControl*>& list)
{
    for (CKEMUIControl* hint : list) {
        CKEMUIHintStatus closed(CKEMUI_HINT_CLOSED, hint);
        dialog->HandleMessage(&closed);
    }
}

} // namespace

void CKEMUI::CloseAllHints()
{
    // Taken out first: a dialog's answer may open a hint again.
    std::map<CKEMUIDialog*, HintLists> closing;
    closing.swap(hints);
    // Every hint in any list gets HintClosed at once, without its exit being played.
    for (auto& [dialog, lists] : closing) {
        SendClosed(dialog, lists.shown);
        SendClosed(dialog, lists.hiding);
        SendClosed(dialog, lists.closing);
    }
}

void CKEMUI::ForgetDialogHints(CKEMUIDialog* dialog)
{
    auto found = hints.find(dialog);
    if (found == hints.end())
        return;
    // Moved out and erased before the messages are sent, so a handler that opens hints again
    // starts a fresh entry.
    HintLists lists = std::move(found->second);
    hints.erase(found);
    SendClosed(dialog, lists.shown);
    SendClosed(dialog, lists.hiding);
    SendClosed(dialog, lists.closing);
}
