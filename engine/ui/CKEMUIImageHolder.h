// A picture: element 0's texture filling the control, changeable from code.
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"

class CKEMUIImageHolder : public CKEMUIControl {
public:
    explicit CKEMUIImageHolder(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

    // Element 0 shows the texture; its source rectangle becomes the whole image when the texture
    // exists and stays as it was otherwise.
    void SetTexture(int32_t textureId);
    // Loads the image by name, then SetTexture.
    void SetImage(const char* file);

private:
    int32_t OnRedraw(CKEMUIMessage* message);
};
