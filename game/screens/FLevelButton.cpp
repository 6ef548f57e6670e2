/*
 * Draws a level picture button: the closed image when disabled, otherwise the level image with a
 * specular highlight that pulses while selected and brightens under the mouse.
 */
#include "game/screens/FLevelButton.h"

#include "devices/CKEMRenderDevice.h"
#include "devices/CKEMTexture.h"
#include "engine/CKEMGame.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"

#include <cmath>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FLevelButton, "FLevelButton", CKEMUI_KIND_BUTTON);

namespace {

// Maps a 0..1 intensity to a byte, clamping outside the range and rounding to nearest: 0.3 gives
// 76.5 + 0.5, stored as 77.
uint8_t Channel(float v)
{
    if (v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return 255;
    return uint8_t(v * 255.0f + 0.5f);
}

} // namespace

uint32_t FLevelButton::Highlight(float drawnTime) const
{
    float level = 0.0f, alpha = 0.0f;
    if (selected) {
        // 2t is wrapped into [0, π), so the sine never goes negative: the pulse runs from 0 to 0.3
        // and repeats every π/2 ≈ 1.57 s. At t = 0.785 it peaks, giving 0.3 → 77 per channel, or
        // 0.5 → 128 with the mouse over too.
        level += 0.3f * std::sin(std::fmod(2.0f * drawnTime, 3.14159265f));
        alpha = 1.0f;
    }
    if (mouseOver) {
        level += 0.2f;
        alpha = 1.0f;
    }
    const uint32_t c = Channel(level);
    // Alpha goes in the top byte and the grey level in each colour byte; with neither state set
    // the result is 0, so nothing is added.
    return uint32_t(Channel(alpha)) << 24 | c << 16 | c << 8 | c;
}

int32_t FLevelButton::Draw()
{
    if (!g_pRenderer || !g_pResourceManager)
        return 0;
    float sx = 0, sy = 0;
    GetScreenPosition(sx, sy);
    const float dst[4] = {drawRect.left + sx, drawRect.top + sy, drawRect.right + sx, drawRect.bottom + sy};
    if (!enabled) {
        if (CKEMTexture* texture = g_pResourceManager->GetTexture(closeImage)) {
            const float src[4] = {0, 0, float(texture->imageWidth), float(texture->imageHeight)};
            g_pRenderer->DrawImageDefaultColor(texture, src, dst);
        }
        return 0;
    }
    CKEMTexture* texture = g_pResourceManager->GetTexture(levelImage);
    if (!texture)
        return 0;
    const float src[4] = {0, 0, float(texture->imageWidth), float(texture->imageHeight)};
    CKEMGame* game = CKEMGame::GetGame();
    const uint32_t specular = Highlight(game ? game->GetDrawnTime() : 0.0f);
    // The highlight is added to the picture only while specular colour is on.
    if (g_pRenderDevice)
        g_pRenderDevice->SetRenderState(CKEM_RS_SPECULAR_ENABLE, CKEM_RSV_TRUE);
    g_pRenderer->DrawImageColor(texture, src, dst, 0xFFFFFFFF, specular);
    if (g_pRenderDevice)
        g_pRenderDevice->SetRenderState(CKEM_RS_SPECULAR_ENABLE, CKEM_RSV_FALSE);
    return 0;
}
