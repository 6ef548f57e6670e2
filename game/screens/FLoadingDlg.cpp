/*
 * Runs the loading screen's clock and its bar. OnUpdate adds each frame's time to `age`. Once the
 * application reports loading done and `age` reaches kMenuTime, it opens the main menu. OnRedraw
 * draws the bar in one of three ways chosen by `age`: progress fill, wipe, or whole bar.
 * OnAfterRedraw lays a growing white fill over the screen after kWipeEnd. OpenMenu's `menuOpened`
 * guard lets the clock and a "continue" press share one opening. `barTexture` stays -1 when there
 * is no resource manager, and then OnRedraw draws nothing.
 */
#include "game/screens/FLoadingDlg.h"

#include "devices/CKEMTexture.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/screens/FScreenUtil.h"

#include <algorithm>
#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FLoadingDlg, "FLoadingDlg", CKEMUI_KIND_DIALOG);

namespace {

// The bar's top-left corner on the screen.
const float kBarX = 270, kBarY = 463;

} // namespace

FLoadingDlg::FLoadingDlg(CKEMUIControl* parent) : FScreen(parent), barTexture(-1), menuOpened(0), age(0)
{
    if (g_pResourceManager)
        g_pResourceManager->LoadTexture("loading_bar", &barTexture);
}

int32_t FLoadingDlg::OnUpdate(CKEMUIMessage* message)
{
    PassOn(message);
    age += static_cast<CKEMUIUpdate*>(message)->dt;
    Brevant* app = App();
    const bool loaded = app && app->IsLoaded();
    // The sound plays only on this clock path. A "continue" press that opened the menu first has
    // already set `menuOpened`, so the sound is skipped.
    if (loaded && !menuOpened && age >= kMenuTime) {
        OpenMenu();
        PlayGameSound("loading_complete");
    }
    return loaded ? 1 : 0;
}

void FLoadingDlg::OpenMenu()
{
    if (menuOpened)
        return;
    menuOpened = 1;
    OpenScreen(FDialogFiles::kMainDialog);
}

int32_t FLoadingDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (event == "continue")
        OpenMenu();
    return 1;
}

int32_t FLoadingDlg::OnRedraw(CKEMUIMessage* message)
{
    CKEMUIDialog::OnRedraw(message);
    CKEMTexture* bar = g_pResourceManager ? g_pResourceManager->GetTexture(barTexture) : nullptr;
    if (!bar || !g_pRenderer)
        return 0;
    const float w = (float)bar->imageWidth, h = (float)bar->imageHeight;
    // The progress fill is drawn only while the clock is still at or under 0.001 s. After that, up
    // to kWipeStart, the wipe branch clamps its cut to 0 and draws the whole bar.
    if (age <= 0.001f) {
        Brevant* app = App();
        // With progress 0.4 and a 300-pixel-wide image, the source and the destination both span
        // the left 120 pixels. Progress outside 0..1 is clamped first.
        const float p = app ? std::clamp(app->GetLoadingProgress(), 0.0f, 1.0f) : 0.0f;
        const float src[4] = {0, 0, w * p, h};
        const float dst[4] = {kBarX, kBarY, kBarX + w * p, kBarY + h};
        g_pRenderer->DrawImageDefaultColor(bar, src, dst);
    } else if (age <= kWipeEnd) {
        // The cut moves from the left edge to the right over the wipe span. For example, w = 300
        // and age 6 give (3 / 6) * 300 = 150, so only the right half is drawn.
        const float c = std::min(w, std::max(0.0f, (age - kWipeStart) / (kWipeEnd - kWipeStart) * w));
        const float src[4] = {c, 0, w, h};
        const float dst[4] = {kBarX + c, kBarY, kBarX + w, kBarY + h};
        g_pRenderer->DrawImageDefaultColor(bar, src, dst);
    } else {
        g_pRenderer->DrawImageAt(bar, kBarX, kBarY, 0xFFFFFFFF, 0);
    }
    return 0;
}

int32_t FLoadingDlg::OnAfterRedraw(CKEMUIMessage*)
{
    if (age > kWipeEnd && g_pRenderer) {
        // Alpha reaches 255 in 1/6 s. At age 9.1 it is 0.1 * 6 * 255 = 153. It is shifted into the
        // top byte of a white colour over a fixed 800x600 rectangle.
        const int32_t alpha = std::min(255, (int32_t)((age - kWipeEnd) * 6 * 255));
        const float screen[4] = {0, 0, 800, 600};
        g_pRenderer->FillRect(screen, ((uint32_t)alpha << 24) | 0x00FFFFFF);
    }
    return 0;
}
