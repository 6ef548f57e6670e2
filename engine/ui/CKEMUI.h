// The interface manager: owns every open dialog in a stack (bottom first),
// loads new ones from dialog files, queues openings and closings and carries
// them out only in its own Update, plays the transitions of each move between
// two stack positions, tells dialogs when they stop or start being drawn and
// when they become the active top, offers input from the top down (and drops
// it while a move is queued), draws from the highest dialog that hides the
// ones below, shows and hides hints, and keeps the default looks that every
// new dialog receives. The application base embeds one; it is reachable
// through CKEMSingleton<CKEMUI>.
#pragma once

#include "core/CKEMCore.h"
#include "devices/CKEMInputDevice.h"
#include "engine/ui/CKEMUIElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKEMUIControl;
class CKEMUIDialog;
struct CKEMUIMessage;

class CKEMUI : public CKEMInputListener, public CKEMSingleton<CKEMUI> {
public:
    // Close commands.
    enum : int32_t { CLOSE_TOP = 1, CLOSE_TO = 2 };

    CKEMUI();
    // Deletes the dialogs of the stack, the pending ones and the default looks.
    ~CKEMUI() override;
    CKEMUI(const CKEMUI&) = delete;
    CKEMUI& operator=(const CKEMUI&) = delete;

    // Put in front of every file name given to ShowDialog and ShowFirstDialog.
    void SetDialogFolder(const char* folder);
    // Deletes every open dialog at once (the one change that is not deferred) and queues the file's dialog.
    int32_t ShowFirstDialog(const char* file);
    // Loads the file's dialog and queues it; out (when given) receives it, or null when it did not load.
    int32_t ShowDialog(const char* file, CKEMUIDialog* owner, int32_t withTransition, void* userData,
                       CKEMUIDialog** out);
    // Queues closing down to the dialog of that name, or the top dialog for an empty name.
    int32_t CloseTo(std::string name);
    // The first pending dialog while any is pending, else the top of the stack.
    bool IsActiveDialog(const CKEMUIDialog* dialog) const;

    // Once per drawn frame: close commands, pending dialogs, Update to every dialog, then the moves.
    void Update(float dt);
    // Once per drawn frame after the application's own drawing.
    void Draw(float dt);
    // The render states every dialog is drawn with (blending on, no depth, texture times colour).
    static void SetDrawStates();
    // Input events become messages offered from the top dialog down; dropped while a move is queued.
    void OnInput(CKEMInputEvent* event) override;
    // Every frame while the application is inactive: queued closings first, then the top dialog is told.
    void AppLostFocus();

    int32_t ShowHint(CKEMUIDialog* dialog, CKEMUIControl* hint);
    int32_t HideHint(CKEMUIDialog* dialog, CKEMUIControl* hint);
    // Closes every hint of every dialog at once.
    void CloseAllHints();

    // Gives every default look to the dialog; E_INVALIDARG for null.
    int32_t ApplyDefaults(CKEMUIDialog* dialog);
    void DestroyDialogs();

    // What tests and screens may read of the stack.
    int32_t GetStackSize() const { return (int32_t)stack.size(); }
    CKEMUIDialog* GetStackDialog(int32_t position) const;
    int32_t GetPendingCount() const { return (int32_t)pending.size(); }
    bool IsMoveQueued() const { return !stackTransitions.empty(); }
    int32_t GetDrawTop() const { return drawTop; }
    bool IsDrawingBelow() const { return drawBelow != 0; }

    // The default looks.

    // The default of that (kind, index), or null.
    CKEMUIElement* GetDefaultElementState(int32_t kind, int32_t index);
    // Copies element into the default of that (kind, index), appending one when there is none. 0.
    int32_t SetDefaultElementState(int32_t kind, int32_t index, const CKEMUIElement& element);
    // The built-in looks, over the "controls", "slider" and "slider_track" images. 0.
    int32_t CreateDefaultSkins();
    // Reads the "element" nodes of the root's "default_elements" child into the defaults;
    // CKEM_NO_FILE when the file does not load (the defaults stay as they are), else 0.
    int32_t LoadDefaults(const char* file);

    // Every default, in the order stored.
    const std::vector<std::unique_ptr<CKEMUIElementState>>& GetDefaults() const { return defaults; }

protected:
    std::vector<std::unique_ptr<CKEMUIElementState>> defaults;

private:
    struct CloseCommand {
        std::string name;
        int32_t op;
    };
    struct PendingDialog {
        CKEMUIDialog* dialog;
        int32_t withTransition;
    };
    struct HintLists {
        std::vector<CKEMUIControl*> shown, hiding, closing;
    };
    struct StackMove {
        int32_t from, to;
    };

    void ApplyCloseCommands();
    void PushPending();
    void RunMoves();
    // Removes every dialog above position `to`; true when one of them was exclusive-draw.
    bool RemoveAbove(int32_t to);
    // LooseDraw from position top down to bottom, stopping after the first exclusive-draw dialog.
    void LooseDrawDown(int32_t top, int32_t bottom);
    // GainDraw from position top down; the first exclusive-draw dialog ends the walk, and gets
    // GainDraw itself only when exclusiveToo.
    void GainDrawDown(int32_t top, bool exclusiveToo);
    void ForgetDialogHints(CKEMUIDialog* dialog);
    void DrawHints(CKEMUIDialog* dialog, float dt);
    void Send(int32_t position, CKEMUIMessage& message);
    void SendTransStart(int32_t position, int32_t kind);
    void SendSimple(int32_t position, int32_t type);
    bool Exists(int32_t position) const { return position >= 0 && position < (int32_t)stack.size(); }
    CKEMUIDialog* Load(const char* file, void* userData);

    std::string dialogFolder;
    std::vector<CloseCommand> closeCommands;
    std::vector<CKEMUIDialog*> stack;
    std::vector<PendingDialog> pending;
    std::map<CKEMUIDialog*, HintLists> hints;
    std::vector<StackMove> stackTransitions;
    int32_t transitionStarted;
    int32_t drawTop;
    int32_t drawBelow;
};

