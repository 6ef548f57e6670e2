// One task of the level description: an image button that shows the task's
// icon, its title, its target and the player's best, a mark for a done or
// locked task, and a soft glow while it holds the focus.
//
// Dialog file attributes beyond the image button's: a child
// "difficulty_image" ("name", "offset_x", "offset_y") drawn over the button,
// and the offsets "task_offset_x/y" (icon centre), "name_offset_x/y",
// "best_offset_x/y", "target_offset_x/y" and "dif_offset_x/y" (the
// button's own text) from the button's rectangle.
#pragma once

#include "engine/ui/CKEMUIButton.h"
#include "game/screens/FScreen.h"

class FTaskBase;

class FTaskButton : public FScreen<CKEMUIImageButton> {
public:
    explicit FTaskButton(CKEMUIControl* parent);
    ~FTaskButton() override;
    CKEMUI_DECLARE_CLASS();

    CKEMUIControl* Clone() override { return CKEMUIImageButton::Clone(); }
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
    // Focus gained starts the glow.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;

    // The task shown (not owned), the player's best value of it, and its done and locked marks.
    void SetTask(FTaskBase* task, int32_t* best, int32_t done, int32_t locked);

    FTaskBase* GetTask() const { return task; }
    int32_t IsDone() const { return done; }
    int32_t IsLocked() const { return locked; }
    int32_t GetTaskIcon() const { return taskIcon; }
    uint32_t GetIconColor() const { return iconColor; }
    // The glow's strength c (0..0.3) at the drawn time now, 0 without the focus.
    float GlowAt(float now) const;
    // The name of a task's icon image: "" where the kind (or its coloured form) has none.
    static const char* IconName(int32_t type, bool coloured);

protected:
    int32_t difficultyImage;
    int32_t completedImage;
    int32_t lockedImage;
    float difficultyOffset[2];
    FTaskBase* task;
    int32_t* best;
    int32_t done;
    int32_t locked;
    float taskOffset[2];
    float nameOffset[2];
    float bestOffset[2];
    float targetOffset[2];
    float difOffset[2];
    int32_t taskIcon;
    uint32_t iconColor;
    float focusTime;
};
