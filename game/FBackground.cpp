/*
 * Builds a background from its XML file, then steps and draws it. Load walks the layer elements
 * and gives each layer texture, compound-image and layer-animation nodes. Each texture gets its
 * own animation nodes, chosen by their "type" attribute; unknown types are dropped. Textures
 * loaded with "unload" on are recorded and released when the background is destroyed. External
 * animations run in the background's own animation set, which Update steps before the layers.
 */
#include "game/FBackground.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FBackgroundHost.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kQuestMode = 1;

// True only for an element with that tag, so text and comment nodes are passed over.
bool Named(pug::xml_node e, const char* name)
{
    return e.type() == pug::node_element && strcmp(e.name(), name) == 0;
}

} // namespace

FBackground::~FBackground()
{
    animations.Clear();
    for (FLayer* layer : layers)
        delete layer;
    // The cache goes at program exit, maybe after the resource manager.
    if (g_pResourceManager)
        for (int32_t id : releaseList)
            g_pResourceManager->ReleaseTexture(id);
}

void FBackground::Load(const char* name)
{
    char path[256];
    // A null name becomes an empty one, and a path longer than 255 characters is cut short.
    snprintf(path, sizeof(path), "media\\backgrounds\\%s", name ? name : "");
    CKEMXMLLoader xml;
    if (!xml.Load(path))
        return;
    const pug::xml_node background = xml.GetRootNode().first_child();
    // Only a background element as the root's first child is read; anything else leaves the
    // background empty.
    if (!Named(background, "background"))
        return;
    for (pug::xml_node e = background.first_child(); !e.empty(); e = e.next_sibling())
        if (Named(e, "layer"))
            LoadLayer(xml, e);
}

void FBackground::LoadLayer(CKEMXMLLoader& xml, pug::xml_node e)
{
    // In the quest, a layer tagged with the level after the profile's comes
    // in when the running level is won; later ones are left out. From the
    // first level the whole picture shows and its tagged layers go.
    FBackgroundHost& host = FBackgroundHost::Get();
    const bool quest = host.GetGameMode() == kQuestMode;
    int32_t current = 0;
    // A failed query counts as level 0, so no layer is revealed, skipped or faded.
    if (quest && !host.GetQuestLevel(&current))
        current = 0;
    const int32_t level = xml.GetAttributeInt(e, "level", 0);
    bool revealed = false;
    // Take the profile at level 3: a layer tagged 4 is revealed, one tagged 5 or more is skipped,
    // and layers tagged 0 to 3 load as usual. At level 1 every layer loads and the tagged ones
    // fade out; at level 0 all load unchanged.
    if (quest && current > 1) {
        if (level == current + 1)
            revealed = true;
        else if (level > current)
            return;
    }
    // In the quest, such a layer appears only once the whole quest is complete.
    if (quest && xml.GetAttributeBool(e, "only_entire", 0) && !host.IsQuestComplete())
        return;

    FLayer* layer = new FLayer();
    layers.push_back(layer);
    layer->x = xml.GetAttributeFloat(e, "x", 0.0f);
    layer->y = xml.GetAttributeFloat(e, "y", 0.0f);
    layer->width = xml.GetAttributeFloat(e, "width", 0.0f);
    layer->height = xml.GetAttributeFloat(e, "height", 0.0f);
    if (revealed) {
        layer->fadeIn = 1;
        layer->alpha = 0.0f;
        layer->effect = xml.GetAttributeInt(e, "effect", 0);
    } else
        layer->fadeOut = quest && current == 1 && level > 0 ? 1 : 0;

    bool placedByAnimation = false;
    for (pug::xml_node c = e.first_child(); !c.empty(); c = c.next_sibling()) {
        FNode* node = nullptr;
        if (Named(c, "texture")) {
            node = LoadTexture(xml, c, layer);
            // Only textures can hold an external animation, so only their children are checked.
            for (FNode* animation : node->children)
                placedByAnimation |= dynamic_cast<FExternalAnim*>(animation) != nullptr;
        } else if (Named(c, "compound_image"))
            node = LoadCompoundImage(xml, c, layer);
        else if (Named(c, "animation"))
            node = LoadLayerAnimation(xml, c, layer);
        if (node)
            layer->children.push_back(node);
    }
    // An animation file's state carries the layer's place from here on. The
    // first update would move the layer to the origin; doing it now keeps the
    // picture in place when the animations are switched off.
    if (placedByAnimation)
        layer->x = layer->y = 0.0f;
}

FBackground::FNode* FBackground::LoadTexture(CKEMXMLLoader& xml, pug::xml_node e, FLayer* layer)
{
    FTexture* texture = new FTexture(layer);
    const char* name = xml.GetAttributeString(e, "name", nullptr);
    // A texture with no name, no resource manager or a failed load keeps the id -1.
    if (name && g_pResourceManager && g_pResourceManager->LoadTexture(name, &texture->textureId) < 0)
        texture->textureId = -1;
    texture->strength = xml.GetAttributeFloat(e, "strength", 1.0f);
    // Only loaded textures with unload on, which is the default, are released by the destructor.
    if (texture->textureId >= 0 && xml.GetAttributeBool(e, "unload", 1))
        releaseList.push_back(texture->textureId);
    for (pug::xml_node c = e.first_child(); !c.empty(); c = c.next_sibling())
        if (Named(c, "animation"))
            if (FNode* animation = LoadTextureAnimation(xml, c, texture))
                texture->children.push_back(animation);
    return texture;
}

FBackground::FNode* FBackground::LoadCompoundImage(CKEMXMLLoader& xml, pug::xml_node e, FLayer* layer)
{
    FCompoundImage* image = new FCompoundImage(layer);
    const char* name = xml.GetAttributeString(e, "name", nullptr);
    const int32_t pieceWidth = xml.GetAttributeInt(e, "x_div", 0), pieceHeight = xml.GetAttributeInt(e, "y_div", 0);
    if (name && g_pResourceManager &&
        g_pResourceManager->LoadCompoundImage(name, uint32_t(pieceWidth), uint32_t(pieceHeight), &image->imageId) < 0)
        image->imageId = -1;
    return image;
}

FBackground::FNode* FBackground::LoadLayerAnimation(CKEMXMLLoader& xml, pug::xml_node e, FLayer* layer)
{
    // Only the move_x type exists for layers; any other gives null and is not kept.
    if (strcmp(xml.GetAttributeString(e, "type", ""), "move_x") != 0)
        return nullptr;
    return new FAnimMoveX(layer, xml.GetAttributeFloat(e, "speed", 0.0f));
}

FBackground::FNode* FBackground::LoadTextureAnimation(CKEMXMLLoader& xml, pug::xml_node e, FTexture* texture)
{
    const char* type = xml.GetAttributeString(e, "type", "");
    if (strcmp(type, "move") == 0)
        return FTexAnimMove::Load(xml, e);
    if (strcmp(type, "rotation") == 0)
        return FTexAnimRotate::Load(xml, e);
    if (strcmp(type, "color") == 0)
        return FColorAnim::Load(xml, e);
    if (strcmp(type, "external") == 0)
        return FExternalAnim::Load(xml, e, texture, &animations);
    return nullptr;
}

void FBackground::Update(float dt)
{
    // With the switch off nothing advances, not even the layers' fades.
    if (!FBackgroundHost::Get().GetGameSettings().animOn)
        return;
    animations.Update(dt);
    for (FLayer* layer : layers)
        layer->Update(dt);
}

void FBackground::Draw(float dt, float blend, int32_t dx, int32_t dy)
{
    (void)dt, (void)blend;
    for (FLayer* layer : layers) {
        layer->Draw(context, dx, dy);
        // The texture transform goes back to identity after each layer, so no layer's coordinate
        // transform is left set for the next one.
        if (g_pRenderer)
            g_pRenderer->SetTextureTransform(CKEMMatrix44::one);
    }
}
