// The arcade set-up: the player builds a level by hand (one or two boards,
// the first board's sizes, colours, speeds, rotation and shape, and one task
// with its parameters) and starts it under the game dialog. Every change goes
// straight into the application's level settings, so the choices survive a
// level and a return to the screen. After a level it shows the last score.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

#include <array>
#include <vector>

class CKEMUIStatic;
class FTaskBase;

class FArcadeDlg : public FScreen<CKEMUIDialog> {
public:
    // Prepares the level settings for custom play; the number of boards stays.
    explicit FArcadeDlg(CKEMUIControl* parent);
    ~FArcadeDlg() override;
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnActivate() override;
    // Notifications of codes 0 and 1 are answered handled.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;

    // The task-parameter rows on screen.
    int32_t GetRowCount() const { return int32_t(rows.size()); }

private:
    enum { LABEL_COUNT = 13 };
    struct Row {
        CKEMUIStatic* name;
        CKEMUIControl* prev;
        CKEMUIControl* next;
        CKEMUIStatic* value;
    };

    void RebuildRows();
    void WriteLabels();
    void DrawLastScore();
    // The level's one task, null when it has none.
    FTaskBase* Task();
    void SetTaskType(int32_t type);

    std::array<CKEMUIStatic*, LABEL_COUNT> labels{};
    CKEMUIControl* prevTemplate = nullptr;
    CKEMUIControl* nextTemplate = nullptr;
    CKEMUIControl* nameTemplate = nullptr;
    CKEMUIControl* valueTemplate = nullptr;
    std::vector<Row> rows;
    int32_t scoreFont = -1;
};
