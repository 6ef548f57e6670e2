// The arcade set-up's live preview of the first board's shape, seen from
// above: one cube picture per cell, scaled to fit the plane.
#pragma once

#include "engine/ui/CKEMUIPlane.h"

class FLevelSettings;

class FPlane : public CKEMUIPlane {
public:
    explicit FPlane(CKEMUIControl* parent) : CKEMUIPlane(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
    void SetLevelSettings(FLevelSettings* settings) { levelSettings = settings; }
    FLevelSettings* GetLevelSettings() const { return levelSettings; }

private:
    void OnRedraw();

    int32_t cubeTexture = 0;
    FLevelSettings* levelSettings = nullptr;
};
