// The world map's playback of the last attempt. When the map becomes visible
// it puts every cube, award icon and pedestal in its new state and queues
// short fly-ins with sounds for what changed (a task done, a level upgraded or
// opened, a world finished); when the map is on top again it shows the popups
// that are due (the no-tasks notice, new tasks, a task's closing dialog),
// starts the reveal of a new bridge and reopens the level description over a
// newly upgraded cube; after the queue has played it moves the selection and
// the view on, and after the last world it plays the closing sequence that
// ends the quest.
#pragma once

#include <cstdint>
#include <vector>

class CKEMUIControl;
class FMapDlg;
class FProfile;

class FMapProgress {
public:
    // One queued fly-in.
    struct FAnim {
        CKEMUIControl* control = nullptr;
        float time = 0.0f;     // negative while the record waits its turn
        float duration = 0.0f;
        float scale = 1.0f;
        int32_t texture = -1;
        char sound[32] = {};
        uint8_t played = 0;
        uint8_t soundAtStart = 0;
        int32_t element = 0;
    };

    // Where the closing sequence stands. Armed: it starts once the queue has
    // played; closing: the sun rises and the screen fades to white; closed:
    // the map stays white and closes when it next becomes visible.
    enum class Phase : uint8_t { kIdle, kArmed, kClosing, kClosed };

    static constexpr float kRevealSeconds = 1.5f;
    static constexpr float kClosingSeconds = 5.0f;
    static constexpr float kFlyInSeconds = 0.6f; // a newly opened level
    static constexpr float kFlashSeconds = 0.4f; // each level of a finished world

    explicit FMapProgress(FMapDlg& map);

    // The map becomes visible: the states of its cubes and world slots, then the queue.
    void OnGainDraw();
    // The map is on top again: the popups that are due, the bridge, the selection.
    void OnActivate();
    // After the map has drawn: the queue runs, then the closing sequence.
    void OnAfterRedraw(float dt);
    // Records not yet finished are dropped as they stand.
    void OnLoseDraw() { queue.clear(); }
    // The bridge reveal runs once the view rests; else the queue's time goes on.
    void Update(float dt);
    // The part of the bridge being revealed that its wipe has uncovered.
    void DrawReveal();

    // Where the selection goes after the queue has played.
    void CheckProgress();
    // The first new task not yet announced that has a dialog of its own is shown: true when one was.
    bool ShowNewTaskDialog();
    // One queued fly-in for this frame: 1 while it still runs, 0 when it is done.
    int32_t RunAnimation(FAnim& anim);

    const std::vector<FAnim>& GetQueue() const { return queue; }
    bool AreEventsEnabled() const { return eventsEnabled; }
    int32_t GetRevealBridge() const { return revealBridge; }
    float GetClosingTime() const { return closingTime; }
    Phase GetPhase() const { return phase; }

private:
    void ShowStates(FProfile* profile);
    void ShowWorldSlots(FProfile* profile);
    // Queues the fly-ins of what the last attempt changed.
    void QueueProgress(FProfile* profile);
    float QueueUpgrade(FProfile* profile);
    float QueueFinishedWorld(FProfile* profile, int32_t finished, float start);
    void QueueOpenedLevel(float start);
    void Enqueue(CKEMUIControl* control, float time, float duration, float scale, int32_t texture,
                 const char* sound, bool atStart, int32_t element);
    // Activate's popups in turn: true when one was shown.
    bool ShowDuePopup(FProfile* profile);
    void StartReveal(FProfile* profile);
    // After an upgrade of the level the map started: the level description in fly mode.
    bool ShowUpgradedLevel(FProfile* profile);
    // The closing sequence's time: 0 arms it, the idle time disarms it.
    void SetClosingTime(float time);
    void RunQueue();
    void RunClosing(float dt);
    // A popup the map opened is due back: the queue and the closing sequence stand still.
    void AwaitPopup() { eventsEnabled = false; }

    FMapDlg& map;
    std::vector<FAnim> queue;
    bool eventsEnabled = true;
    int32_t revealBridge = -1;
    float revealTime = 0.0f;
    bool revealSoundPlayed = false;
    Phase phase = Phase::kIdle;
    float closingTime = 9999.0f;
};
