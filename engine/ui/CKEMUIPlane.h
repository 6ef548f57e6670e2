// A plain panel drawn only from its elements, through the control's own
// handling; the base of the game's panels.
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"

class CKEMUIPlane : public CKEMUIControl {
public:
    explicit CKEMUIPlane(CKEMUIControl* parent) : CKEMUIControl(parent) {}
    CKEMUI_DECLARE_CLASS();
};
