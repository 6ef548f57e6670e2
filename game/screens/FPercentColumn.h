// A results column: a frame picture with a fill that rises to its fraction
// over the animation time, a cube of its colour riding on the fill, and the
// percentage counting up below it.
#pragma once

#include "engine/ui/CKEMUIPlane.h"
#include "game/screens/FScreen.h"

class FPercentColumn : public FScreen<CKEMUIPlane> {
public:
    struct Layer {
        int32_t texture = -1;
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    explicit FPercentColumn(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    // The control's attributes, then "font", "cubetex", and the layers "layer0" and "layer1".
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    int32_t OnRedraw(CKEMUIMessage*) override { return Draw(); }
    int32_t OnUpdate(CKEMUIMessage* message) override;

    void SetValue(float fraction, int32_t percent);
    // Restarts the rise; a duration of 0 or less is 0.1 s.
    void Start(float duration);

    float GetFraction() const { return fraction; }
    int32_t GetPercent() const { return percent; }
    // The share of the rise shown now, 0..1.
    float Progress() const;
    // The fill's top on the screen at progress p (control-relative, as the layer rectangle).
    float FillTop(float p) const;

private:
    int32_t Draw();

    int32_t font = -1;
    int32_t cubeTexture = -1;
    Layer layer0;
    Layer layer1;
    float capHeight = 0;
    float fraction = 0;
    int32_t percent = 0;
    float time = 1.0f;
    float duration = 0;
};
