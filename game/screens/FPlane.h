// The arcade set-up's live preview of the first board's shape, seen from
// above: one cube picture per cell, scaled to fit the plane.
#pragma once

#include "engine/ui/CKEMUIPlane.h"
#include "game/screens/FScreen.h"

class FLevelSettings;

class FPlane : public FScreen<CKEMUIPlane> {
public:
    explicit FPlane(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    void SetLevelSettings(FLevelSettings* settings) { levelSettings = settings; }
    FLevelSettings* GetLevelSettings() const { return levelSettings; }

private:
    void Draw();

    int32_t cubeTexture = 0;
    FLevelSettings* levelSettings = nullptr;
};
