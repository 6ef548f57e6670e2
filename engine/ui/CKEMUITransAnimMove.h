// A slide: the dialog comes in from beyond the screen's edge to its place
// ("to"), or leaves its place until it is just off the screen (any other type).
// The edge is the one the dialog clears first along its direction.
#pragma once

#include "engine/ui/CKEMUITransAnimBase.h"

class CKEMUITransAnimMove : public CKEMUITransAnimBase {
public:
    enum : int32_t { TYPE_IN = 0, TYPE_OUT = 1 };

    CKEMUITransAnimMove() = default;

    bool IsFinished() override;
    void Apply(const CKEMUIRedrawTransMsg& message, CKEMUIDialog* dialog, CKEMUITransState& state) override;
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;

    void StartAt(const CKEMVector2& position, const CKEMVector2& size, const CKEMVector2& screen) override;

    int32_t type = TYPE_OUT;
    CKEMVector2 offset = CKEMVector2::zero;    // displacement from the dialog's place, pixels
    CKEMVector2 target = CKEMVector2::zero;    // displacement at which the slide ends
    CKEMVector2 direction = CKEMVector2::zero; // unit vector, or zero: no motion
    float speed = 0;                           // pixels per second
    float acceleration = 0;                    // pixels per second per second
};
