/*
 * Maps element-node names to numbers, walks the element children of a dialog or defaults node, and
 * fades per-state colours. ReadElementNodes drives the walk: FirstElementNode sets a position,
 * NextElementNode moves it to each "element" child and decodes its control and subelem names
 * through the lookup tables, and ParseElement fills the working element that store receives.
 * Colour fading runs through Update, Blend and BlendPacked, which mix the packed colours channel
 * by channel.
 */
#include "engine/ui/CKEMUIElement.h"

#include "engine/ui/CKEMUIControl.h"

#include <cmath>
#include <cstring>

namespace {

struct NameValue {
    const char* name;
    int32_t value;
};

// Kinds 8 and up have no names in the old defaults files; these are ours (docs/dialogs.md).
const NameValue kKindNames[] = {
    {"dialog", 0},   {"button", 1},     {"image_button", 2}, {"static", 3},       {"checkbox", 4},
    {"editbox", 8},  {"listbox", 10},   {"scrollbar", 11},   {"plane", 12},       {"image_holder", 13},
    {"hscrollbar", 14},
};

// "staic_main" is the spelling that older files use.
const NameValue kSubelemNames[] = {
    {"dialog_main", 0},       {"dialog_caption", 1},    {"staic_main", 0},
    {"static_main", 0},       {"button_back", 0},       {"button_main", 1},
    {"image_button_main", 0}, {"image_button_over", 1}, {"image_button_pressed", 2},
    {"image_button_disabled", 3},
};

const NameValue kStateNames[] = {
    {"normal", CKEMUI_STATE_NORMAL}, {"disabled", CKEMUI_STATE_DISABLED},   {"hidden", CKEMUI_STATE_HIDDEN},
    {"focus", CKEMUI_STATE_FOCUS},   {"mouseover", CKEMUI_STATE_MOUSEOVER}, {"pressed", CKEMUI_STATE_PRESSED},
};

// Linear search in which the first entry whose name matches wins.
template <size_t N>
int32_t Lookup(const NameValue (&table)[N], const char* name)
{
    if (!name)
        return -1;
    for (const NameValue& entry : table)
        if (strcmp(entry.name, name) == 0)
            return entry.value;
    return -1;
}

bool IsElementNamed(pug::xml_node node, const char* name)
{
    return node.type() == pug::node_element && strcmp(node.name(), name) == 0;
}

float Mix(float from, float to, float t)
{
    // Linear mix, clamped to 0..1 so that a t outside 0..1 cannot push a channel out of range.
    float v = from + (to - from) * t;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

uint32_t BlendPacked(uint32_t current, uint32_t target, float t)
{
    // Equal colours skip the unpacking and repacking.
    if (current == target)
        return current;
    CKEMColorRGBA c(current), g(target);
    c.Set(Mix(c.r, g.r, t), Mix(c.g, g.g, t), Mix(c.b, g.b, t), Mix(c.a, g.a, t));
    return (uint32_t)c;
}

} // namespace

void CKEMRect::Offset(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

bool CKEMRect::Contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }

void CKEMUIColorBlend::Init(uint32_t c0, uint32_t c1, uint32_t c2)
{
    for (int32_t s : {CKEMUI_STATE_NORMAL, CKEMUI_STATE_FOCUS, CKEMUI_STATE_MOUSEOVER, CKEMUI_STATE_PRESSED})
        colors[s] = c0;
    colors[CKEMUI_STATE_DISABLED] = c1;
    colors[CKEMUI_STATE_HIDDEN] = c2;
    // Starting at the hidden colour, a control fades in from it on its first updates.
    current = c2;
    memset(colors2, 0, sizeof colors2);
    current2 = 0;
}

void CKEMUIColorBlend::Blend(int32_t state, float t)
{
    if (state < 0 || state >= CKEMUI_STATE_COUNT)
        return;
    current = BlendPacked(current, colors[state], t);
    current2 = BlendPacked(current2, colors2[state], t);
}

// The exponent makes the fade independent of frame rate: with rate 0.1, one frame of 1/30 s gives
// t = 0.9, and two frames of 1/60 s give about 0.68 each, which also leaves 0.1 of the distance.
void CKEMUIColorBlend::Update(int32_t state, float dt, float rate) { Blend(state, 1.0f - powf(rate, dt * 30.0f)); }

int32_t CKEMUIKindFromName(const char* name) { return Lookup(kKindNames, name); }
int32_t CKEMUISubelemFromName(const char* name) { return Lookup(kSubelemNames, name); }
int32_t CKEMUIStateFromName(const char* name) { return Lookup(kStateNames, name); }

pug::xml_node CKEMUIChildElement(pug::xml_node node, const char* name)
{
    for (pug::xml_node child = node.first_child(); !child.empty(); child = child.next_sibling())
        if (IsElementNamed(child, name))
            return child;
    return pug::xml_node();
}

int32_t FirstElementNode(pug::xml_node node)
{
    const unsigned count = node.children();
    for (unsigned i = 0; i < count; ++i)
        if (IsElementNamed(node.child(i), "element"))
            return (int32_t)i - 1;
    return -2;
}

bool NextElementNode(CKEMXMLLoader* loader, pug::xml_node node, int32_t& position, int32_t& kind, int32_t& index)
{
    if (position < -1)
        return false;
    const unsigned count = node.children();
    // Position -1 starts at child 0, and a position left by an earlier call resumes just after
    // that child.
    for (unsigned i = (unsigned)(position + 1); i < count; ++i) {
        pug::xml_node child = node.child(i);
        if (!IsElementNamed(child, "element"))
            continue;
        position = (int32_t)i;
        // A missing or unknown name yields -1 for kind or index.
        kind = CKEMUIKindFromName(loader->GetAttributeString(child, "control", nullptr));
        index = CKEMUISubelemFromName(loader->GetAttributeString(child, "subelem", nullptr));
        return true;
    }
    position = -2;
    return false;
}

void ReadElementNodes(CKEMXMLLoader* loader, pug::xml_node list,
                      const std::function<bool(int32_t kind, int32_t index)>& accept,
                      const std::function<const CKEMUIElement*(int32_t kind, int32_t index)>& existing,
                      const std::function<void(int32_t kind, int32_t index, const CKEMUIElement& element)>& store)
{
    CKEMUIElement working;
    int32_t position = FirstElementNode(list);
    int32_t kind = -1, index = -1;
    while (NextElementNode(loader, list, position, kind, index)) {
        // A rejected node leaves working untouched, so its contents carry on to the next accepted
        // node.
        if (accept && !accept(kind, index))
            continue;
        if (const CKEMUIElement* known = existing(kind, index))
            working = *known;
        CKEMUIControl::ParseElement(loader, list, position, working);
        store(kind, index, working);
    }
}
