// The quest's world map (FDialogFiles::kMapDialog): eight worlds on one large picture
// seen through four pages of two worlds each (FMapPages), with a cube per quest
// level whose image tells the level's state, an award icon and a pedestal per
// world, the bridges between the world pairs and a text for the chosen level.
// The map walks from page to page, opens the level description over a pressed
// cube and starts quest levels; FMapProgress plays back what the last attempt
// changed.
//
// Controls are found by name on load: the cubes "W%dLevel%d" (element 1 the
// state image, element 0 an extra image), "ach0".."ach7", "ped0".."ped7",
// the arrows "left", "right", "up", "down", "play", "info1",
// "task_in_world", "bg_img" and the developer jumps "D1".."D8".
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FLevelDescDlg.h"
#include "game/screens/FMapPages.h"
#include "game/screens/FMapPieces.h"
#include "game/screens/FMapProgress.h"
#include "game/screens/FScreen.h"

#include <cstdint>
#include <string_view>
#include <vector>

class FBackground;

class FMapDlg : public FScreen<CKEMUIDialog> {
public:
    static constexpr int32_t kPageCount = FMapPages::kCount;
    static constexpr int32_t kWorldSlots = FMapPieces::kWorldSlots;
    static constexpr int32_t kBridgeCount = FMapPieces::kBridgeCount;
    static constexpr int32_t kStatePlaces = FMapPieces::kStatePlaces;

    using FAnim = FMapProgress::FAnim;

    explicit FMapDlg(CKEMUIControl* parent);
    ~FMapDlg() override;
    CKEMUI_DECLARE_CLASS();

    static void GetPageOffset(int32_t page, int32_t* x, int32_t* y) { FMapPages::GetOffset(page, x, y); }

    // What tests and the progress sequence read.
    int32_t GetCurrentPage() const { return pages.GetCurrent(); }
    bool IsPageSettled() const { return pageSettled; }
    void GetRemainingScroll(float* x, float* y) const
    {
        *x = pages.GetRemaining(0);
        *y = pages.GetRemaining(1);
    }
    int32_t GetChosenTask() const { return chosenTask; }
    CKEMUIControl* FindCube(int32_t world, int32_t level) const { return pieces.FindCube(world, level); }
    void FindCubeLevel(const CKEMUIControl* control, int32_t* world, int32_t* level) const
    {
        pieces.FindCubeLevel(control, world, level);
    }
    int32_t GetCubeCount() const { return int32_t(pieces.GetCubes().size()); }
    // The texture id of a cube state place, -1 for the places without an image.
    int32_t GetStateImage(int32_t place) const { return pieces.GetStateImage(place); }
    int32_t GetBridgeImage(int32_t bridge) const { return pieces.GetBridgeImage(bridge); }
    void GetBridgePosition(int32_t bridge, float* x, float* y) const { pieces.GetBridgePosition(bridge, x, y); }
    bool IsLevelStartedFromMap() const { return levelStarted; }
    const std::vector<FAnim>& GetQueue() const { return progress.GetQueue(); }
    bool AreEventsEnabled() const { return progress.AreEventsEnabled(); }
    int32_t GetRevealBridge() const { return progress.GetRevealBridge(); }
    float GetClosingTime() const { return progress.GetClosingTime(); }
    bool IsClosingStopped() const { return progress.GetPhase() != FMapProgress::Phase::kClosing; }
    bool IsClosingMap() const { return progress.GetPhase() == FMapProgress::Phase::kClosed; }

    void SetPage(int32_t page);
    // The level becomes the profile position and its cube the chosen one (FMapPieces).
    void SelectLevel(int32_t world, int32_t level, int32_t task) { pieces.SelectLevel(world, level, task); }
    void PlayLevel(int32_t task);

protected:
    friend class FMapProgress;

    int32_t OnLoaded() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnDoubleClick(CKEMUIMessage* message) override;
    int32_t OnMouseKeyDown(CKEMUIMessage* message) override;
    int32_t OnGainDraw() override;
    int32_t OnLoseDraw() override;
    int32_t OnActivate() override;
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;
    // The mouse entering and leaving controls.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;
    int32_t OnMouseEnter(CKEMUIMessage* message);
    int32_t OnMouseLeave();

    bool IsOnTop();
    void FindCubes();
    void FindControls(int32_t worldCount);
    void ShowWorldJumps();
    void ScrollBy(float dx, float dy) { pieces.Shift(dx, dy); }
    // The remaining scroll decays for dt; the view and every map control move by the step.
    void ScrollStep(float dt);
    void UpdatePage(int32_t finished, int32_t page);
    void SettlePage();
    // The arrow's way from the current page: the next page, or the notice of a way not yet open.
    void FollowArrow(std::string_view arrow);
    // Whether the world the way opens with has a record of its first level.
    bool IsWorldOpen(const FMapPages::Way& way) const;
    CKEMUIControl* ArrowControl(std::string_view arrow) const;
    void ShowArrow(CKEMUIControl* arrow, bool on);
    // The words of the buttons that answer at once: 1 or 0 when the word was one, else -1.
    int32_t OnButtonWord(std::string_view event);
    // "show_help": true when the chosen task's help opened (else the press goes on to the cubes).
    bool ShowHelp();
    void PressPlay();
    // The press or double click on a cube: select it; the other cubes lose their extra image.
    // The index of the cube pressed, or -1.
    int32_t HandleCubePress(CKEMUIControl* sender);
    void PulsePlay();
    // While the play button is disabled (a sequence plays) the map takes no press.
    bool IsBusy() const;

    FMapPieces pieces;
    FMapPages pages;
    CKEMUIControl* hoveredCube;
    CKEMUIControl* hovered;
    CKEMUIControl* left;
    CKEMUIControl* right;
    CKEMUIControl* down;
    CKEMUIControl* up;
    int32_t chosenTask;
    int32_t lightImage;
    int32_t sunImage;
    bool levelStarted;
    bool helpOpen;
    bool progressPending;
    bool pageSettled;
    FBackground* background;
    CKEMUIControl* play;
    float playRestPos[2];
    float playRestSize[2];
    // The level description in fly mode reads it for as long as it is open.
    FMapCubeRecord flyRecord;
    FMapProgress progress;
};
