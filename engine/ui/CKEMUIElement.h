// The looks of interface controls. A control draws itself from its elements:
// a texture with a source rectangle, a font, and per-state colours that the
// control blends toward as its state changes. An element state binds an
// element to a class kind and an element index; dialogs and the interface
// manager hand such states to the controls they hold.
//
// The element syntax of dialog files and the defaults file is read here too:
//   <element control="button" subelem="button_main">
//     <texture name="controls" left="0" top="0" right="16" bottom="16"/>
//     <textureColors><color state="normal" r="255" g="255" b="255" a="255"/></textureColors>
//     <font name="small.fnt"/>
//     <fontColors><color state="mouseover" r="0" g="0" b="0" a="255"/></fontColors>
//   </element>
#pragma once

#include "core/CKEMCore.h"

#include <cstdint>
#include <functional>

// Colour states, used as indexes of every per-state table.
enum CKEMUIState : int32_t {
    CKEMUI_STATE_NORMAL = 0,
    CKEMUI_STATE_DISABLED = 1,
    CKEMUI_STATE_HIDDEN = 2,
    CKEMUI_STATE_FOCUS = 3,
    CKEMUI_STATE_MOUSEOVER = 4,
    CKEMUI_STATE_PRESSED = 5,
    CKEMUI_STATE_COUNT = 6,
};

struct CKEMRect {
    float left = 0, top = 0, right = 0, bottom = 0;

    void Offset(float dx, float dy);
    // Edges included.
    bool Contains(float x, float y) const;
};

// The colours of one visual aspect of an element, per state, and the colour shown now.
struct CKEMUIColorBlend {
    uint32_t colors[CKEMUI_STATE_COUNT] = {};
    // Blended like `colors`; nothing in files sets it.
    uint32_t colors2[CKEMUI_STATE_COUNT] = {};
    uint32_t current = 0;
    uint32_t current2 = 0;

    // c0 for normal, focus, mouse-over and pressed, c1 disabled, c2 hidden; current = c2.
    void Init(uint32_t c0, uint32_t c1, uint32_t c2);
    // Moves the current colours the fraction t toward the colours of the state.
    void Blend(int32_t state, float t);
    // Called every draw: Blend(state, 1 - rate^(dt * 30)).
    void Update(int32_t state, float dt, float rate);
};

struct CKEMUIElement {
    int32_t texture = -1; // resource manager texture id
    int32_t font = -1;    // resource manager font id
    CKEMRect src;         // texels
    CKEMRect divrect;     // nine-slice inner edges
    int32_t useDivrect = 0;
    CKEMVector2 reserved[6] = {};
    CKEMUIColorBlend texColor;
    // Its current2 is handed to the font as the flag value.
    CKEMUIColorBlend textColor;
};

// The look that element `index` of every control of class kind `kind` takes.
struct CKEMUIElementState {
    int32_t kind = -1;
    int32_t index = -1;
    CKEMUIElement element;
};

// Names of element nodes; each answers -1 for a null or unknown name (compared exactly).
int32_t CKEMUIKindFromName(const char* name);
int32_t CKEMUISubelemFromName(const char* name);
int32_t CKEMUIStateFromName(const char* name);

// The position of the first child named "element", minus one; -2 when there is none.
int32_t FirstElementNode(pug::xml_node node);
// Advances to the next child named "element" after position; false at the end
// (position then becomes -2 and stays there). kind and index from "control" and "subelem".
bool NextElementNode(CKEMXMLLoader* loader, pug::xml_node node, int32_t& position, int32_t& kind, int32_t& index);

// Reads the element nodes of list in document order into one working element
// that is never reset between nodes: before each node it becomes a copy of
// existing(kind, index) when that answers an element, so a node changes only
// what it names and a node for a new pair starts from what the one before
// left. accept (when given) filters nodes by kind and index; store keeps each result.
void ReadElementNodes(CKEMXMLLoader* loader, pug::xml_node list,
                      const std::function<bool(int32_t kind, int32_t index)>& accept,
                      const std::function<const CKEMUIElement*(int32_t kind, int32_t index)>& existing,
                      const std::function<void(int32_t kind, int32_t index, const CKEMUIElement& element)>& store);

// The first child element of node with exactly that name; the null node when none.
pug::xml_node CKEMUIChildElement(pug::xml_node node, const char* name);
