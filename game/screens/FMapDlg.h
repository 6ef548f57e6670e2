// The quest's world map ("map_dialog.xml"): eight worlds on one large picture
// seen through four pages of two worlds each, with a cube per quest level
// whose image tells the level's state, an award icon and a pedestal per
// world, the bridges between the world pairs and a text for the chosen
// level. The map walks from page to page, opens the level description over
// a pressed cube and starts quest levels.
//
// Controls are found by name on load: the cubes "W%dLevel%d" (element 1 the
// state image, element 0 an extra image), "ach0".."ach7", "ped0".."ped7",
// the arrows "left", "right", "up", "down", "play", "info1",
// "task_in_world", "bg_img" and the developer jumps "D1".."D8".
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FLevelDescDlg.h"

#include <cstdint>
#include <vector>

class FBackground;
class FProfile;

class FMapDlg : public CKEMUIDialog {
public:
    static constexpr int32_t kPageCount = 8;
    static constexpr int32_t kWorldSlots = 8;
    static constexpr int32_t kBridgeCount = 4;
    // Places of the cube state images: 0 closed, 1 + tasks done while open.
    static constexpr int32_t kStatePlaces = 9;

    // One queued fly-in of the progress sequence.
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

    explicit FMapDlg(CKEMUIControl* parent);
    ~FMapDlg() override;
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

    // Page offsets: where the map picture and every map control stand on page i.
    static void GetPageOffset(int32_t page, int32_t* x, int32_t* y);

    // What tests and the progress sequence read.
    int32_t GetCurrentPage() const { return currentPage; }
    bool IsPageSettled() const { return pageSettled != 0; }
    void GetRemainingScroll(float* x, float* y) const
    {
        *x = remaining[0];
        *y = remaining[1];
    }
    int32_t GetChosenTask() const { return chosenTask; }
    CKEMUIControl* FindCube(int32_t world, int32_t level) const;
    void FindCubeLevel(const CKEMUIControl* control, int32_t* world, int32_t* level) const;
    int32_t GetCubeCount() const { return int32_t(cubes.size()); }
    // The texture id of a cube state place, -1 for the places without an image.
    int32_t GetStateImage(int32_t place) const;
    int32_t GetBridgeImage(int32_t bridge) const { return bridgeImages[bridge]; }
    void GetBridgePosition(int32_t bridge, float* x, float* y) const
    {
        *x = bridgePos[bridge][0];
        *y = bridgePos[bridge][1];
    }
    bool IsLevelStartedFromMap() const { return levelStarted != 0; }
    const std::vector<FAnim>& GetQueue() const { return queue; }
    bool AreEventsEnabled() const { return eventsEnabled != 0; }
    int32_t GetRevealBridge() const { return revealBridge; }
    float GetClosingTime() const { return closingTime; }
    bool IsClosingStopped() const { return closingStopped != 0; }
    bool IsClosingMap() const { return closeMap != 0; }

    void SetPage(int32_t page);
    void SelectLevel(int32_t world, int32_t level, int32_t task);
    void PlayLevel(int32_t task);

protected:
    struct Cube {
        int32_t world;
        int32_t level;
        CKEMUIControl* control;
    };

    int32_t OnLoaded();
    int32_t OnUpdate(CKEMUIMessage* message);
    int32_t OnMapRedraw(CKEMUIMessage* message);
    int32_t OnPressed(CKEMUIMessage* message);
    int32_t OnDoubleClick(CKEMUIMessage* message);
    int32_t OnMouseKeyDown();
    int32_t OnMouseEnter(CKEMUIMessage* message);
    int32_t OnMouseLeave();
    int32_t OnGainDraw();
    int32_t OnActivate();
    int32_t OnAfterRedraw(CKEMUIMessage* message);

    void ScrollBy(float dx, float dy);
    // The remaining scroll decays for dt; the view and every map control move by the step.
    void ScrollStep(float dt);
    void UpdatePage(int32_t finished, int32_t page);
    void UpdateInfo(int32_t world, int32_t level);
    // The map's progress check after an attempt: where the selection goes next.
    void CheckProgress();
    // One queued fly-in for this frame: 1 while it still runs, 0 when it is done.
    int32_t RunAnimation(FAnim& anim);
    // The first new task not yet announced that has a dialog of its own is shown: true when one was.
    bool ShowNewTaskDialog();
    // Queues the fly-ins of what the last attempt changed (the tail of GainDraw).
    void QueueProgress(FProfile* profile);
    void Enqueue(CKEMUIControl* control, float time, float duration, float scale, int32_t texture,
                 const char* sound, bool atStart, int32_t element);
    // The press or double click on a cube: select it; the other cubes lose their extra image.
    // The index of the cube pressed, or -1.
    int32_t HandleCubePress(CKEMUIControl* sender);
    // The pulsing award icon back at rest, and none pulsing.
    void StopAwardPulse();
    // Rest rectangle of the selection from the cube's place and size, with the pulse restarted.
    void TakeRest(CKEMUIControl* cube);
    void ShowArrow(CKEMUIControl* arrow, bool on);
    int32_t AwardSlotOf(const CKEMUIControl* control) const;
    // While the play button is disabled (a sequence plays) the map takes no press.
    bool IsBusy() const;

    float page[kPageCount][2];
    int32_t currentPage;
    float remaining[2];
    std::vector<Cube> cubes;
    CKEMUIControl* hoveredCube;
    CKEMUIControl* info;
    CKEMUIControl* taskInWorld;
    CKEMUIControl* bgImage;
    CKEMUIControl* awards[kWorldSlots];
    CKEMUIControl* pedestals[kWorldSlots];
    int32_t pedestalImages[4];
    int32_t awardIds[kWorldSlots];
    CKEMUIControl* hovered;
    CKEMUIControl* left;
    CKEMUIControl* right;
    CKEMUIControl* down;
    CKEMUIControl* up;
    int32_t chosenTask;
    int32_t stateImages[kStatePlaces];
    int32_t lightImage;
    int32_t bridgeImages[kBridgeCount];
    float bridgePos[kBridgeCount][2];
    int32_t revealBridge;
    float revealDuration;
    float revealTime;
    int32_t eventsEnabled;
    float flyInDuration;
    float flashDuration;
    std::vector<FAnim> queue;
    float restPos[2];
    float restSize[2];
    float pulsePhase;
    int32_t levelStarted;
    int32_t helpOpen;
    int32_t explicitSelection;
    int32_t progressPending;
    int32_t pageSettled;
    FBackground* background;
    CKEMUIControl* pulsingAward;
    float awardRestPos[2];
    float awardRestSize[2];
    CKEMUIControl* play;
    float playRestPos[2];
    float playRestSize[2];
    int32_t closingStopped;
    float closingTime;
    int32_t sunImage;
    int32_t closeMap;
    uint8_t revealSoundPlayed;
    // The level description in fly mode reads it for as long as it is open.
    FMapCubeRecord flyRecord;
};
