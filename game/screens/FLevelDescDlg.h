// The popup the world map opens over a quest level (FDialogFiles::kLevelDescDialog):
// the level's name, one task button per task ("task_btn0".."task_btn2") with
// the player's records, the description of the chosen task ("task_desc") and
// help; the map starts the level. Reopened by the map after an attempt that
// completed a new task, the popup is display-only ("fly mode") and at once
// shrinks and fades into the level's cube, carrying the cube's new image.
#pragma once

#include "engine/ui/CKEMUITransitionGeneric.h"
#include "game/screens/FConfirmDlg.h"

class CKEMUITFadeToCube;
class FTaskButton;

// What the map hands the popup in fly mode, as the dialog's user data.
struct FMapCubeRecord {
    int32_t flyMode;  // always 1 from the map
    float x, y;       // the cube's screen position
    float width, height;
    int32_t texture;  // the cube state image to carry
};

class FLevelDescDlg : public FConfirmDlg {
public:
    explicit FLevelDescDlg(CKEMUIControl* parent);
    ~FLevelDescDlg() override;
    CKEMUI_DECLARE_CLASS();

    // The popup draws no frame of its own; 1.
    int32_t OnRedraw(CKEMUIMessage* message) override;
    // In fly mode, the carried cube image over the shrinking popup; 1.
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;
    // Fly mode closes the popup at once; otherwise the description glows. 1.
    int32_t OnUpdate(CKEMUIMessage* message) override;
    // Fly mode set-up, the caption and one task button per task; 1.
    int32_t OnLoaded() override;
    // Chooses the default task; 1.
    int32_t OnGainDraw() override;
    int32_t OnActivate() override;
    // A task button becomes the chosen task and the owner hears of it; help goes to the
    // owner as "show_help"; any other press closes the popup and goes on to the owner.
    int32_t OnPressed(CKEMUIMessage* message) override;
    // A double click on a task tells the owner and closes the popup; 1.
    int32_t OnDoubleClick(CKEMUIMessage* message) override;
    // In fly mode the popup leaves by its own shrinking transition.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;

    // The button becomes the chosen task: it takes and keeps the focus, and the owner hears of it.
    void SelectTask(CKEMUIControl* button);
    // The highest open task becomes the chosen one (not in fly mode).
    void SelectDefaultTask();
    // The chosen task's description, with its glow restarted.
    void RefreshDescription();

    bool IsFlyMode() const { return flyMode != 0; }
    FTaskButton* GetTaskButton(int32_t i) const { return taskButtons[i]; }
    CKEMUIControl* GetSelected() const { return selected; }
    CKEMUITFadeToCube* GetFade() const { return fade; }
    // The glow of the description text at the drawn time now.
    float DescriptionGlowAt(float now) const;

protected:
    int32_t closeOnce;
    float pulseStart;
    FTaskButton* taskButtons[3];
    CKEMUIControl* selected;
    CKEMUIControl* taskDesc;
    int32_t cubeImage;
    CKEMUITFadeToCube* fade;
    int32_t flyMode;
    CKEMUITransitionGeneric flyTransition;
};
