// What the interface manager's tests share: a dialog class that writes the
// stack messages it receives into one journal, and a frame clock that drives
// the manager with fixed steps (update, then draw) so timings are exact.
#pragma once

#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIMessage.h"

#include <string>
#include <vector>

namespace uitest {

// "name:Activate", "name:LooseDraw", "name:GainDraw", "name:TransStart<kind>", "name:AppLostFocus",
// "name:HintShown", "name:HintClosed", "name:deleted", in the order they happened.
std::vector<std::string>& Journal();
// The entries of one dialog, in order.
std::vector<std::string> JournalOf(const std::string& name);
// The journal since the last call, emptied.
std::vector<std::string> TakeJournal();

// "TestRecordingDialog" in dialog files. Press notifications are journalled as "name:Pressed <event>"
// and answered with takePresses.
class RecordingDialog : public CKEMUIDialog {
public:
    explicit RecordingDialog(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    ~RecordingDialog() override;
    CKEMUI_DECLARE_CLASS();
    int32_t OnMessage(CKEMUIMessage* message) override;

    int32_t keysDown = 0;
    int32_t mouseDowns = 0;
    int32_t takePresses = 0;
};

// "TestPresser" in dialog files: takes a button going down, and tells its parent of a press when the
// button goes up over it, as a button does.
class TestPresser : public CKEMUIControl {
public:
    explicit TestPresser(CKEMUIControl* parent) : CKEMUIControl(parent) {}
    CKEMUI_DECLARE_CLASS();
    int32_t OnMessage(CKEMUIMessage* message) override;
    // The handledBy of the last press notification once it came back.
    static CKEMUIControl* lastHandledBy;
};

// Fixed-step frames as the application base runs them: Update, then Draw.
class FrameClock {
public:
    explicit FrameClock(CKEMUI& ui, float step = 0.0625f) : ui(ui), step(step) {}
    void Frame() { Frame(step); }
    void Frame(float dt)
    {
        ui.Update(dt);
        ui.Draw(dt);
        time += dt;
    }
    // One frame, then frames until nothing is pending or moving; the number run, or -1 after `limit`.
    int RunMoves(int limit = 200)
    {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (!ui.IsMoveQueued() && ui.GetPendingCount() == 0)
                return n;
        }
        return -1;
    }
    float Time() const { return time; }

private:
    CKEMUI& ui;
    float step;
    float time = 0;
};

} // namespace uitest
