#include "engine/ui/CKEMUI.h"

#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIElement.h"
#include "engine/ui/CKEMUILoader.h"

#include <cstring>

namespace {

// One built-in look: colours per state in the order normal, disabled, hidden, focus, mouse-over, pressed.
struct BuiltInSkin {
    int32_t kind, index;
    const char* texture;  // null: none
    CKEMRect src;
    uint32_t texColors[CKEMUI_STATE_COUNT];
    uint32_t textColors[CKEMUI_STATE_COUNT];
    uint32_t texCurrent, textCurrent;
};

#define ONLY_IN(state) {state == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu, state == 1 ? 0xFFFFFFFFu : 0x00FFFFFFu, \
    state == 2 ? 0xFFFFFFFFu : 0x00FFFFFFu, state == 3 ? 0xFFFFFFFFu : 0x00FFFFFFu,                      \
    state == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu, state == 5 ? 0xFFFFFFFFu : 0x00FFFFFFu}

const uint32_t kWhiteText[] = {0xFFFFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
#define WHITE_TEXT {kWhiteText[0], kWhiteText[1], kWhiteText[2], kWhiteText[3], kWhiteText[4], kWhiteText[5]}
#define DIALOG_TEX {0xFFFFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
#define SCROLL_TEX {0xFFFFFFFF, 0xFFC8C8C8, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
#define LIST_TEX {0xFFFFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
#define BUTTON_TEXT {0xFF000000, 0xC8808080, 0, 0xFF000000, 0xFF000000, 0xFF000000}

const BuiltInSkin kSkins[] = {
    {3, 0, "controls", {0, 0, 0, 0}, {}, {0xC8C8C8C8, 0xC8808080, 0, 0xC8C8C8C8, 0xC8C8C8C8, 0xC8C8C8C8}, 0, 0},
    {0, 0, nullptr, {0, 0, 0, 0}, DIALOG_TEX, {0, 0xC8808080, 0, 0, 0, 0}, 0, 0},
    {0, 1, "controls", {8, 216, 198, 241}, DIALOG_TEX, {0xFFFFFFFF, 0xC8808080, 0, 0, 0, 0}, 0xFFFFFFFF, 0xFFFFFFFF},
    {1, 0, "controls", {29, 10, 39, 33}, {0x96FFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xC8FFFFFF}, BUTTON_TEXT,
     0xFFFFFFFF, 0},
    {1, 1, "controls", {29, 10, 39, 33}, {0, 0xC8808080, 0, 0x1EFFFFFF, 0xA0FFFFFF, 0}, BUTTON_TEXT, 0xFFFFFFFF, 0},
    {2, 0, "controls", {29, 10, 39, 33}, {0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF},
     WHITE_TEXT, 0xFFFFFFFF, 0},
    {2, 1, "controls", {29, 10, 39, 33}, ONLY_IN(4), WHITE_TEXT, 0xFFFFFFFF, 0},
    {2, 2, "controls", {29, 10, 39, 33}, ONLY_IN(5), WHITE_TEXT, 0xFFFFFFFF, 0},
    {2, 3, "controls", {29, 10, 39, 33}, ONLY_IN(1), WHITE_TEXT, 0xFFFFFFFF, 0},
    {13, 0, "controls", {0, 0, 0, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
     WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 0, "controls", {213, 94, 235, 94}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 1, "controls", {215, 75, 232, 93}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 2, "controls", {215, 105, 232, 123}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {11, 3, "controls", {237, 71, 254, 114}, SCROLL_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {8, 0, "controls", {1, 37, 210, 65}, {0xFFFFFFFF, 0xFF808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, WHITE_TEXT,
     0xFFFFFFFF, 0},
    {10, 0, "controls", {4, 71, 208, 212}, LIST_TEX, {0xFF7FC8FF, 0xC8808080, 0, 0xFF7FC8FF, 0xFF7FC8FF, 0xFF7FC8FF},
     0xFFFFFFFF, 0},
    {10, 1, "controls", {8, 216, 198, 241}, LIST_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {14, 0, "slider", {0, 0, 213, 21}, LIST_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
    {14, 1, "slider_track", {0, 0, 27, 29}, LIST_TEX, WHITE_TEXT, 0xFFFFFFFF, 0},
};

} // namespace

CKEMUI::CKEMUI() = default;

CKEMUI::~CKEMUI() = default;

CKEMUIElement* CKEMUI::GetDefaultElementState(int32_t kind, int32_t index)
{
    for (auto& state : defaults)
        if (state->kind == kind && state->index == index)
            return &state->element;
    return nullptr;
}

int32_t CKEMUI::SetDefaultElementState(int32_t kind, int32_t index, const CKEMUIElement& element)
{
    if (CKEMUIElement* known = GetDefaultElementState(kind, index)) {
        *known = element;
        return 0;
    }
    auto state = std::make_unique<CKEMUIElementState>();
    state->kind = kind;
    state->index = index;
    state->element = element;
    defaults.push_back(std::move(state));
    return 0;
}

int32_t CKEMUI::CreateDefaultSkins()
{
    for (const BuiltInSkin& skin : kSkins) {
        CKEMUIElement element;
        if (skin.texture && g_pResourceManager)
            g_pResourceManager->LoadTexture(skin.texture, &element.texture);
        element.src = skin.src;
        memcpy(element.texColor.colors, skin.texColors, sizeof skin.texColors);
        memcpy(element.textColor.colors, skin.textColors, sizeof skin.textColors);
        element.texColor.current = skin.texCurrent;
        element.textColor.current = skin.textCurrent;
        SetDefaultElementState(skin.kind, skin.index, element);
    }
    return 0;
}

int32_t CKEMUI::LoadDefaults(const char* file)
{
    CKEMUILoader loader;
    if (!file || !loader.Load(file))
        return CKEM_NO_FILE;
    pug::xml_node top;
    for (pug::xml_node node = loader.GetRootNode().first_child(); !node.empty(); node = node.next_sibling()) {
        if (node.type() == pug::node_element) {
            top = node;
            break;
        }
    }
    pug::xml_node list = CKEMUIChildElement(top, "default_elements");
    if (list.empty())
        return 0;
    ReadElementNodes(
        &loader, list, nullptr,
        [this](int32_t kind, int32_t index) -> const CKEMUIElement* { return GetDefaultElementState(kind, index); },
        [this](int32_t kind, int32_t index, const CKEMUIElement& element) {
            SetDefaultElementState(kind, index, element);
        });
    return 0;
}
