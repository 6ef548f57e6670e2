// A scale about an anchor, from "from" to "to" at a speed that may accelerate;
// the anchor is a fraction of the screen or of the dialog, per axis. The
// picture is scaled after whatever the animations before it did.
#pragma once

#include "engine/ui/CKEMUITransAnimBase.h"

class CKEMUITransAnimScale : public CKEMUITransAnimBase {
public:
    CKEMUITransAnimScale() = default;

    bool IsFinished() override;
    void Apply(const CKEMUIRedrawTransMsg& message, CKEMUIDialog* dialog, CKEMUITransState& state) override;
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;

    void StartAt(const CKEMVector2& position, const CKEMVector2& size, const CKEMVector2& screen) override;
    // The scale drawn now: the current one, not beyond "to".
    CKEMVector2 GetDrawnScale() const;

    CKEMVector2 to = CKEMVector2::one;
    CKEMVector2 from = CKEMVector2::one;
    CKEMVector2 startSpeed = CKEMVector2::zero;
    CKEMVector2 speed = CKEMVector2::zero;
    CKEMVector2 acceleration = CKEMVector2::zero;
    CKEMVector2 scale = CKEMVector2::one;
    CKEMVector2 anchor = CKEMVector2::zero; // screen pixels
    int32_t screenRelativeX = 1, screenRelativeY = 1;
    CKEMVector2 anchorPosition = CKEMVector2::zero; // fractions of the screen or of the dialog
};
