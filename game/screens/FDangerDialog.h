// A hint popup over the level with one or two arrows bobbing towards what it
// explains. It stays while the game or the board is paused for it and closes
// itself once the reason is gone (a panic used, the options opened).
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FDangerDialog : public FScreen<CKEMUIDialog> {
public:
    explicit FDangerDialog(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    // The dialog's attributes, then "off_x", "off_y", "arrow_x", "arrow_y",
    // "arrow2_x", "arrow2_y", "arrow_type" and "arrow2_type".
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    // "desc" and "ok" move by the dialog's offset.
    int32_t OnLoaded() override;
    // The frame and the arrows while the game or the board is paused; otherwise the popup closes.
    int32_t OnRedraw(CKEMUIMessage* message) override;
    // "back" resumes the game.
    int32_t OnPressed(CKEMUIMessage* message) override;
    // Clicks do not reach the board below.
    int32_t OnMouseKeyDown(CKEMUIMessage* message) override;
    int32_t OnAppLostFocus() override;
    int32_t OnGainDraw() override;

    // Losing the focus trades the hint for the options; the hint comes again.
    void GoToOptions();

    float GetArrowAngle() const { return arrowAngle; }
    float GetArrow2Angle() const { return arrow2Angle; }
    bool HasSecondArrow() const { return hasSecondArrow != 0; }

private:
    void Resume();
    void DrawArrow(float angle, float x, float y);

    int32_t selectionTexture = -1;
    int32_t arrowTexture = -1;
    float offsetX = 0, offsetY = 0;
    float arrowX = 400, arrowY = 300;
    float arrow2X = 400, arrow2Y = 300;
    float arrowAngle = 0, arrow2Angle = 0;
    int32_t hasSecondArrow = 0;
};
