// The root control of one dialog file, and the unit the interface manager
// stacks, shows, animates and deletes. Decides whether the dialogs below it
// still get input ("exclusive_input") and are still drawn ("exclusive_draw"),
// moves the keyboard focus with the navigation keys, draws its background,
// hands hint requests to the manager and holds its four transitions.
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"

#include <string>

class CKEMUITransitionBase;

class CKEMUIDialog : public CKEMUIControl {
public:
    enum : int32_t { TRANS_KINDS = 4 };

    // Takes every default look of the interface manager.
    explicit CKEMUIDialog(CKEMUIControl* parent);
    ~CKEMUIDialog() override;
    CKEMUI_DECLARE_CLASS();

    // The dialog's own kind also sets its own elements.
    int32_t SetElementState(int32_t kind, int32_t index, const CKEMUIElement* element) override;
    // Hover and focus go; the default child gets the focus. The manager calls it on showing and closing.
    void ResetState() override;
    // Mouse messages are dropped while the mouse is off; unhandled navigation keys move the focus.
    int32_t HandleMessage(CKEMUIMessage* message) override;
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    // A dialog's place is its own position: it never walks to a parent.
    void GetScreenOffset(float& x, float& y) override;
    CKEMUIControl* GetDialog() override;
    int32_t OnMessage(CKEMUIMessage* message) override;
    // The dialog that opened this one; the plain dialog ignores it.
    virtual void SetOwner(CKEMUIDialog* owner);

    bool IsExclusiveInput() const { return exclusiveInput != 0; }
    bool IsExclusiveDraw() const { return exclusiveDraw != 0; }
    bool IsCaptionShown() const { return showCaption != 0; }
    void SetMouseEnabled(bool enabled) { mouseEnabled = enabled ? 1 : 0; }
    void SetCaption(const std::string& text) { caption = text; }
    const std::string& GetCaption() const { return caption; }
    // The transition of a kind (null when the dialog has none), and the one the last TransStart chose.
    CKEMUITransitionBase* GetTransition(int32_t kind) const;
    CKEMUITransitionBase* GetCurrentTransition() const { return currentTransition; }
    // Takes ownership; replaces (and deletes) the transition of that kind.
    void SetTransition(int32_t kind, CKEMUITransitionBase* transition);

    // The handlers of OnMessage; screens call them from their own OnMessage.
    int32_t OnRedraw(CKEMUIMessage* message);
    int32_t OnRedrawTrans(CKEMUIMessage* message);
    int32_t OnTransStatus(CKEMUIMessage* message);
    int32_t OnTransStart(CKEMUIMessage* message);
    int32_t OnCycleFocus(CKEMUIMessage* message);
    int32_t OnFocusDefault(CKEMUIMessage* message);
    int32_t OnShowHint(CKEMUIMessage* message);
    int32_t OnHideHint(CKEMUIMessage* message);

protected:
    int32_t exclusiveInput;
    int32_t exclusiveDraw;
    int32_t showCaption;
    int32_t keyboardNav;
    int32_t mouseEnabled;
    std::string caption;
    uint32_t colors[4];
    CKEMUITransitionBase* transitions[TRANS_KINDS];
    CKEMUITransitionBase* currentTransition;
};
