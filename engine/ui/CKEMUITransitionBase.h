// A dialog's animation while the interface manager moves it onto or off the
// stack, or a hint's while it shows and hides. The dialog starts its current
// transition on TransStart, asks whether it has finished on TransStatus and
// lets it draw on RedrawTrans; the dialog owns its transitions.
#pragma once

struct CKEMUIRedrawTransMsg;
class CKEMUIDialog;

class CKEMUITransitionBase {
public:
    virtual ~CKEMUITransitionBase() {}
    // Sets every animation back to its start for this dialog; a transition may run any number of times.
    virtual void Start(CKEMUIDialog* dialog) = 0;
    virtual bool IsFinished() = 0;
    // Advances by the message's seconds and draws the dialog once in its animated place.
    virtual void Draw(const CKEMUIRedrawTransMsg& message, CKEMUIDialog* dialog) = 0;

protected:
    CKEMUITransitionBase() = default;
    CKEMUITransitionBase(const CKEMUITransitionBase&) = delete;
    CKEMUITransitionBase& operator=(const CKEMUITransitionBase&) = delete;
};
