// The credits: a column of labels "CreditsTitle0", "CreditsTitle1", ... that
// scrolls upward endlessly over the backdrop kCreditsback. A dialog
// file whose root has this class makes it; its way back is a navigation
// button, so the dialog swallows every press.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FCreditsDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FCreditsDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    // The way back is a navigation button: every press is swallowed.
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    // The column starts again from its first place.
    int32_t OnActivate() override;
    int32_t OnGainDraw() override;
    int32_t OnLoseDraw() override;

    // The titles one under another from base in index order, each keeping its x; the offset
    // is truncated after each title. The column ends at the first missing index.
    static void LayOutTitles(CKEMUIControl* dialog, float base);
    // The two highlighted titles' text colours, fading in from hidden.
    static void ColourTitles(CKEMUIControl* dialog);

    // The backdrop of the screens that roll the credits: alone
    // on screen when one starts being drawn, unloaded when it stops.
    static void ShowBackdrop();
    static void DropBackdrop();

    float GetScroll() const { return scroll; }

private:
    float scroll;
    float lastTime;
};
