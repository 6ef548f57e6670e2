// The level description's way back to the map after an attempt that completed
// a new task: the popup shrinks from a 500 x 500 box onto the level's cube
// and fades out in half a second, and the target follows the map while it
// scrolls. Made only by FLevelDescDlg; reads nothing from a file.
#pragma once

#include "engine/ui/CKEMUITransAnimBase.h"

class CKEMUITFadeToCube : public CKEMUITransAnimBase {
public:
    CKEMUITFadeToCube() = default;

    // The start box: 500 x 500, centred 100 pixels right of the dialog's top-left corner.
    void Start(CKEMUIDialog* dialog) override;
    bool IsFinished() override { return time > duration; }
    void Apply(const CKEMUIRedrawTransMsg& message, CKEMUIDialog* dialog, CKEMUITransState& state) override;
    void LoadFromXML(CKEMXMLLoader*, pug::xml_node) override {}

    float duration = 0.5f;
    float time = 0.0f;
    CKEMVector2 targetPosition = CKEMVector2::zero;
    CKEMVector2 targetSize = CKEMVector2::zero;
    CKEMVector2 startPosition = CKEMVector2::zero;
    CKEMVector2 startSize = CKEMVector2(500, 500);
    CKEMColorRGBA color = CKEMColorRGBA::one;
};
