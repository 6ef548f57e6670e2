// The credits: a column of labels "CreditsTitle0", "CreditsTitle1", ... that
// scrolls upward endlessly over the background "creditsback.xml". A dialog
// file whose root has this class makes it; its way back is a navigation
// button, so the dialog swallows every press.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FCreditsDlg : public CKEMUIDialog {
public:
    explicit FCreditsDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

    // The titles one under another from base in index order, each keeping its x; the offset
    // is truncated after each title. The column ends at the first missing index.
    static void LayOutTitles(CKEMUIControl* dialog, float base);
    // The two highlighted titles' text colours, fading in from hidden.
    static void ColourTitles(CKEMUIControl* dialog);

    // Loose and gain draw of the screens over "creditsback.xml": true when the message was one of them.
    static bool BackgroundMessage(const CKEMUIMessage* message);

    float GetScroll() const { return scroll; }

private:
    float scroll;
    float lastTime;
};
