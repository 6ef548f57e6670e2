// Small control classes for the toolkit's tests, registered like every class:
//   "TestDialog"  kind 0: a root that is its own dialog; gets the interface
//                 manager's defaults when built, as dialogs do, and draws element 0.
//   "TestControl" kind 1: takes the message types listed in `takes`, can take the
//                 focus when `focusable`; records what reaches it.
//   "TestPanel"   kind 13: draws element 0, nine-sliced when it has a "divrect".
//   "TestLabel"   kind 3: attribute "text"; draws it with element 0's font, centred.
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"

#include <set>
#include <string>
#include <vector>

class TestControl : public CKEMUIControl {
public:
    CKEMUI_DECLARE_CLASS();
    explicit TestControl(CKEMUIControl* parent) : CKEMUIControl(parent) {}

    int32_t OnMessage(CKEMUIMessage* message) override;
    int32_t CanTakeFocus() override { return focusable && visible && enabled; }

    // Test access to the flags.
    int32_t MouseOver() const { return mouseOver; }
    int32_t FocusFlag() const { return hasFocus; }
    int32_t HintShown() const { return hintShown; }
    int32_t HasHitRect() const { return hasHitRect; }
    int32_t IsDefaultChild() const { return isDefault; }
    int32_t Autocenter() const { return autocenter; }
    int32_t CanRelease() const { return canReleaseFocus; }
    void SetDefault(int32_t on) { isDefault = on; }
    void SetHint(CKEMUIControl* h) { hint = h; }
    void SetParentOnly(CKEMUIControl* p) { parent = p; }
    void SetAutocenter(int32_t on) { autocenter = on; }
    // The drawing rectangle on the screen.
    CKEMRect ScreenDrawRect();

    // Message types this control answers with 1.
    std::set<int32_t> takes;
    int32_t focusable = 0;
    // Every message type that reached OnMessage, in order.
    std::vector<int32_t> received;
    // Every notification code that reached OnMessage, with its sender.
    std::vector<std::pair<int32_t, CKEMUIControl*>> notifications;
    // The param of the last notification.
    int32_t lastParam = 0;
    // Hover and focus messages: {type, target, other}.
    struct Other {
        int32_t type;
        CKEMUIControl* target;
        CKEMUIControl* other;
    };
    std::vector<Other> others;
    // The user data seen by Init and Loaded, and the order they came in.
    std::vector<std::string> lifecycle;
};

class TestDialog : public TestControl {
public:
    CKEMUI_DECLARE_CLASS();
    explicit TestDialog(CKEMUIControl* parent);
    CKEMUIControl* GetDialog() override { return this; }
    void GetScreenOffset(float& ox, float& oy) override
    {
        ox += x;
        oy += y;
    }
    int32_t OnMessage(CKEMUIMessage* message) override;
};

class TestPanel : public TestControl {
public:
    CKEMUI_DECLARE_CLASS();
    explicit TestPanel(CKEMUIControl* parent) : TestControl(parent) {}
    int32_t OnMessage(CKEMUIMessage* message) override;
};

class TestLabel : public TestControl {
public:
    CKEMUI_DECLARE_CLASS();
    explicit TestLabel(CKEMUIControl* parent) : TestControl(parent) {}
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    int32_t OnMessage(CKEMUIMessage* message) override;
    std::string text;
};
