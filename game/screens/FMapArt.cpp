/*
 * Implements the map helpers. Texture lookups and drawing go through `g_pResourceManager` and
 * `g_pRenderer`, and the drawing helpers return without drawing when either is missing or the
 * texture id is below zero. The element helpers make sure an element exists before writing its
 * texture or colours. The remaining functions read the quest, the settings, the drawn time and the
 * current profile from the application, and return null, false or 0 when there is none.
 */
#include "game/screens/FMapArt.h"

#include "devices/CKEMTexture.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIControl.h"
#include "game/Brevant.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "game/screens/FScreen.h"

#include <algorithm>

int32_t LoadMapTexture(const char* name)
{
    int32_t id = -1;
    if (g_pResourceManager)
        g_pResourceManager->LoadTexture(name, &id);
    return id;
}

CKEMUIElement* ElementOf(CKEMUIControl* control, int32_t index)
{
    // When the index is past the end, an empty element is set at that index before it is read
    // back. This way callers always get an element to write into.
    if (control->GetElementCount() <= index) {
        const CKEMUIElement empty;
        control->SetElement(index, &empty);
    }
    return control->GetElement(index);
}

void SetMapElementTexture(CKEMUIControl* control, int32_t index, int32_t texture)
{
    CKEMUIElement* element = ElementOf(control, index);
    element->texture = texture;
    CKEMTexture* loaded = g_pResourceManager && texture >= 0 ? g_pResourceManager->GetTexture(texture) : nullptr;
    // The source rectangle is updated only for a texture that resolves. A -1 texture clears the
    // element's texture id but leaves its old source rectangle.
    if (loaded)
        element->src = CKEMRect{0, 0, float(loaded->imageWidth), float(loaded->imageHeight)};
}

void SetBlendWhite(CKEMUIColorBlend& blend, uint32_t colour)
{
    blend.colors[CKEMUI_STATE_NORMAL] = colour;
    blend.colors[CKEMUI_STATE_DISABLED] = colour;
    blend.colors[CKEMUI_STATE_HIDDEN] = colour;
    // `current` is written as well as the three state colours, so the new colour is shown at once.
    blend.current = colour;
}

namespace {

CKEMTexture* Loaded(int32_t texture)
{
    // The renderer is checked here as well, so callers may use `g_pRenderer` directly after a
    // non-null result.
    if (!g_pRenderer || !g_pResourceManager || texture < 0)
        return nullptr;
    return g_pResourceManager->GetTexture(texture);
}

} // namespace

void DrawMapImage(int32_t texture, float x, float y, float width, float height, uint32_t colour)
{
    CKEMTexture* image = Loaded(texture);
    if (!image)
        return;
    const float w = float(image->imageWidth), h = float(image->imageHeight);
    const float src[4] = {0, 0, w, h};
    // For example, a 64x32 image drawn with width -1 and height 50 fills (x, y) to (x + 64, y +
    // 50).
    const float dst[4] = {x, y, x + (width < 0 ? w : width), y + (height < 0 ? h : height)};
    g_pRenderer->DrawImageColor(image, src, dst, colour, 0);
}

void DrawBridgeWipe(int32_t texture, int32_t bridge, float x, float y, float t)
{
    CKEMTexture* image = Loaded(texture);
    if (!image)
        return;
    t = std::clamp(t, 0.0f, 1.0f);
    const float w = float(image->imageWidth), h = float(image->imageHeight);
    float src[4] = {0, 0, w, h};
    switch (bridge) {
    // With h = 100 and t = 0.25, the source spans rows 75 to 100, and it is drawn 25 pixels tall
    // starting at y.
    case 0: src[1] = h * (1 - t); break;  // the lower t of its height
    // With w = 200 and t = 0.25, the source spans columns 0 to 50, and it is drawn 50 pixels wide.
    case 1: src[2] = w * t; break;
    case 2: src[3] = h * t; break;
    default: src[0] = w * (1 - t); break;
    }
    // The destination starts at the bridge's place; the uncovered part keeps its size.
    const float dst[4] = {x, y, x + (src[2] - src[0]), y + (src[3] - src[1])};
    g_pRenderer->DrawImageColor(image, src, dst, 0xFFFFFFFF, 0);
}

FQuest* MapQuest()
{
    Brevant* app = App();
    return app ? app->GetQuest() : nullptr;
}

FTaskBase* MapQuestTask(int32_t world, int32_t level, int32_t task)
{
    FQuest* quest = MapQuest();
    FQuestLevel* questLevel = quest ? quest->FindLevel(world, level) : nullptr;
    // The task index is checked against the level's task list, so a negative or too-large index
    // returns null instead of reading past the vector.
    if (!questLevel || task < 0 || task >= int32_t(questLevel->GetSettings()->GetTasks().size()))
        return nullptr;
    return questLevel->GetSettings()->GetTasks()[size_t(task)];
}

bool MapOnlyBig()
{
    return App() && App()->GetGameSettings().onlyBig;
}

float MapDrawnTime()
{
    CKEMGame* game = CKEMGame::GetGame();
    return game ? game->GetDrawnTime() : 0.0f;
}

FProfile* MapPlayerAt(int32_t& world, int32_t& level, int32_t& task)
{
    FProfile* profile = CurrentProfile();
    // Without a profile the three outputs are left untouched, so callers must initialise them or
    // check the result.
    if (profile)
        profile->GetPosition(&world, &level, &task);
    return profile;
}
