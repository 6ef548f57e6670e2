// The notice the map shows when a world's levels are played but too few of
// their tasks are done to open the next world: a dimmed screen under a plain
// popup frame; its layout's navigation button closes it.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FNotifNoTasks : public FScreen<CKEMUIDialog> {
public:
    explicit FNotifNoTasks(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
};
