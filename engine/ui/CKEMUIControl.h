// The base of every interface control and every dialog. A control is a named
// node of a tree: it owns its children (index 0 is the front: it gets the
// mouse first and is drawn last), has a position and size relative to its
// parent, a drawing and a hit rectangle, state flags, its own elements and
// the element states it hands to the children added to it.
//
// The base routes every message through the tree, keeps the one keyboard
// focus, the one hover control and the one mouse capture of the process,
// cycles the focus, times hints, reads the attributes every control accepts
// in a dialog file, clones itself and draws elements. Derived classes answer
// the messages that concern them in OnMessage and pass the rest to the base.
//
// Sections of CKEMUIControl.cpp: construction and destruction, element
// states, children and lookup, routing, focus and hover, hints, geometry,
// dialog file attributes, clone, drawing.
#pragma once

#include "core/CKEMCore.h"
#include "engine/ui/CKEMUIElement.h"
#include "engine/ui/CKEMUIMessage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CKEMUIClassInfo;
class CKEMFont;
class CKEMUIControl;

// Text alignment of DrawElementText: 1 left, 3 right, anything else centred.
enum : int32_t {
    CKEMUI_ALIGN_LEFT = 1,
    CKEMUI_ALIGN_CENTER = 2,
    CKEMUI_ALIGN_RIGHT = 3,
};

class CKEMUIControl {
public:
    explicit CKEMUIControl(CKEMUIControl* parent);
    CKEMUIControl(const CKEMUIControl&) = delete;
    CKEMUIControl& operator=(const CKEMUIControl&) = delete;

    // Virtual operations, in slot order.
    // Clears the process-wide focus, hover and capture, then deletes children, elements, states and the hint.
    virtual ~CKEMUIControl();
    // Replaces the element of an existing (kind, index) state or appends one; 0 or E_OUTOFMEMORY.
    virtual int32_t SetElementState(int32_t kind, int32_t index, const CKEMUIElement* element);
    // Null when there is no such state.
    virtual CKEMUIElement* GetElementState(int32_t kind, int32_t index);
    // With applyStates, this control's states for the child's kind go to the child first
    // (a negative result is returned and the child is not added). Takes ownership once added.
    virtual int32_t AddChild(CKEMUIControl* child, int32_t applyStates);
    // Every own state of the target's class kind becomes the target's element; E_INVALIDARG for null.
    virtual int32_t ApplyElementStates(CKEMUIControl* target);
    // The neighbours of a child, wrapping; null when it is not a child.
    virtual CKEMUIControl* GetNextChild(CKEMUIControl* child);
    virtual CKEMUIControl* GetPrevChild(CKEMUIControl* child);
    // Clears mouseOver and hasFocus here and in every descendant.
    virtual void ResetState();
    // Gives the focus to the first child marked "default".
    virtual void FocusDefault();
    // Moves the focus among the children (direction 0 back, else forward); 1 when it stayed or moved.
    virtual int32_t CycleFocus(int32_t direction);
    // 0 here; controls that take keys answer visible and enabled.
    virtual int32_t CanTakeFocus();
    virtual int32_t CanReleaseFocus();
    // Screen point in the hit rectangle, edges included.
    virtual int32_t HitTest(float x, float y);
    virtual void SetEnabled(int32_t on);
    virtual int32_t IsEnabled();
    virtual void SetVisible(int32_t on);
    virtual int32_t IsVisible();
    virtual int32_t HasFocus();
    virtual void SetUserData(void* data);
    virtual void* GetUserData();
    // Routes a message through this subtree; nonzero when some control took it.
    virtual int32_t HandleMessage(CKEMUIMessage* message);
    virtual int32_t RouteToChildren(CKEMUIMessage* message);
    virtual int32_t DispatchToChildren(CKEMUIMessage* message);
    // OnMessage here; when it answers nonzero, handledBy = this.
    virtual int32_t Notify(CKEMUIMessage* message);
    // The class record of the object's own class.
    virtual const CKEMUIClassInfo* GetRuntimeClass() const = 0;
    // A deep copy made through the class record; null when it cannot be made.
    virtual CKEMUIControl* Clone();
    // Reads the common attributes and child elements of the control's node in a dialog file.
    virtual void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node);
    // Adds the position, then the parent's, up to the root.
    virtual void GetScreenOffset(float& x, float& y);
    virtual void UpdateRects();
    // The dialog that holds this control; null at a root that is not a dialog.
    virtual CKEMUIControl* GetDialog();
    // Base handler: update, hover, focus and hint status; every other message 0.
    virtual int32_t OnMessage(CKEMUIMessage* message);

    void SetName(const char* text);
    const char* GetName() const { return name.c_str(); }
    void SetEvent(const char* text);
    const char* GetEvent() const { return event.c_str(); }
    CKEMUIControl* GetParent() const { return parent; }
    CKEMUIControl* GetParentDialog() { return GetDialog(); }
    int32_t GetClassKind() const;
    void SetTag(int32_t value) { tag = value; }
    int32_t GetTag() const { return tag; }
    void SetCanReleaseFocus(int32_t on) { canReleaseFocus = on; }
    int32_t GetIndex() const { return index; }

    // Both store, lay out again and keep an "autocenter" control centred.
    void SetPosition(float x, float y);
    void SetSize(float width, float height);
    void CenterOnScreen();
    void GetScreenPosition(float& x, float& y);
    // The hit rectangle on the screen.
    void GetScreenRect(CKEMRect& out);
    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    const CKEMRect& GetDrawRect() const { return drawRect; }
    const CKEMRect& GetHitRect() const { return hitRect; }

    // i must be below GetElementCount().
    CKEMUIElement* GetElement(int32_t i) { return elements[(size_t)i].get(); }
    int32_t GetElementCount() const { return (int32_t)elements.size(); }
    // Grows the element list with empty elements up to i and copies element into it;
    // E_INVALIDARG for a null element or a negative index, E_OUTOFMEMORY.
    int32_t SetElement(int32_t i, const CKEMUIElement* element);

    CKEMUIControl* FindChild(const char* childName);
    int32_t GetChildCount() const { return (int32_t)children.size(); }
    CKEMUIControl* GetChild(int32_t i) { return children[(size_t)i].get(); }
    // Deletes the child; nothing when it is not a child.
    void RemoveChild(CKEMUIControl* child);

    void SetFocus();
    static void KillFocus();
    // After every routed mouse move: the move's handler becomes the hover control.
    void SetHover(CKEMUIMessage* message);
    int32_t SetCapture();
    int32_t ReleaseCapture();
    static CKEMUIControl* GetFocusControl() { return s_focus; }
    static CKEMUIControl* GetHoverControl() { return s_hover; }
    static CKEMUIControl* GetCaptureControl() { return s_capture; }

    // Routes Init (19) through the control.
    void SendInit();
    // LoadFromXML, then UpdateRects: what the loader calls.
    void LoadAndLayout(CKEMXMLLoader* loader, pug::xml_node node);
    CKEMUIControl* GetHint() const { return hint; }

    int32_t OnUpdate(CKEMUIMessage* message);
    int32_t OnHoverGained(CKEMUIMessage* message);
    int32_t OnHoverLost(CKEMUIMessage* message);
    int32_t OnFocusGained(CKEMUIMessage* message);
    int32_t OnFocusLost(CKEMUIMessage* message);
    int32_t OnHintStatus(CKEMUIMessage* message);

    // Reads the "element" child at position (FirstElementNode / NextElementNode) into element:
    // its "texture", "textureColors", "font" and "fontColors"; false when there is none there.
    static bool ParseElement(CKEMXMLLoader* loader, pug::xml_node node, int32_t position, CKEMUIElement& element);

    // Drawing in screen coordinates. Nothing is drawn (0) while the element's texture colour
    // is fully transparent; E_FAIL without a texture.
    int32_t DrawElementImage(const CKEMUIElement* element, const CKEMRect& dst, uint32_t flags);
    int32_t DrawElementNineSlice(const CKEMUIElement* element, const CKEMRect& dst, uint32_t flags);
    // Nine slices when the element has a divrect, stretched otherwise.
    int32_t DrawElementFitted(const CKEMUIElement* element, const CKEMRect& dst, uint32_t flags);
    // The text is drawn as it stands (never read as a format); E_FAIL without a font.
    // x by alignment; y the top with wrap, else centred on the rectangle's height.
    int32_t DrawElementText(const char* text, const CKEMUIElement* element, const CKEMRect& rect, int32_t alignment,
                            int32_t wrap, float scale);
    int32_t DrawElementTextAt(const char* text, const CKEMUIElement* element, float x, float y, int32_t alignment,
                              float scale);

protected:
    // True for the types that the visible-or-enabled filter applies to (7 to 17).
    static bool IsInputType(int32_t type) { return type >= CKEMUI_MSG_MOUSE_MOVE && type <= CKEMUI_MSG_KEYBOARD_KEY_UP; }
    static bool IsMouseType(int32_t type)
    {
        return type == CKEMUI_MSG_MOUSE_MOVE || type == CKEMUI_MSG_MOUSE_KEY_DOWN || type == CKEMUI_MSG_MOUSE_KEY_UP;
    }
    // The capture is free, held by this control, or held in another dialog: a capture binds
    // the controls of its own dialog, so a popup over a control that holds it takes its own clicks.
    bool CaptureAllows();
    // The focused child first when it is enabled, then the other children front to back
    // (or back to front) until one takes the message.
    int32_t OfferFocusFirst(CKEMUIMessage* message, bool backToFront);
    // Aligns and draws text at (x, y) in the element's current text colour.
    static void DrawFontText(CKEMFont* font, const char* text, const CKEMUIElement* element, float x, float y,
                             int32_t alignment, float scale);
    // Sets mouseOver and tells the parent that the mouse came or left; 1.
    int32_t SetMouseOver(int32_t on);
    // Position of child in the list, or -1.
    int32_t ChildPosition(const CKEMUIControl* child) const;

    std::string name;
    std::string event;
    int32_t visible;
    int32_t mouseOver;
    int32_t hasFocus;
    int32_t isDefault;
    int32_t enabled;
    int32_t canReleaseFocus;
    int32_t autocenter;
    float x, y;
    float width, height;
    CKEMRect drawRect;
    CKEMRect hitRect;
    int32_t hasHitRect;
    CKEMUIControl* parent;
    int32_t index;
    int32_t tag;
    void* userData;
    std::vector<std::unique_ptr<CKEMUIElementState>> elementStates;
    std::vector<std::unique_ptr<CKEMUIElement>> elements;
    std::vector<std::unique_ptr<CKEMUIControl>> children;
    float hintDelay;
    float hintDelayReset;
    int32_t hintShown;
    CKEMUIControl* hint;

    // The one focus, hover and capture control of the process.
    static CKEMUIControl* s_focus;
    static CKEMUIControl* s_hover;
    static CKEMUIControl* s_capture;
};
