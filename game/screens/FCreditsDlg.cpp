/*
 * Scrolls a column of numbered title controls upward in real time over its own backdrop. OnUpdate
 * lowers the shared base `scroll` by 30 units per second of drawn time and wraps it from below
 * -1050 back to 665. OnRedraw lays the titles out from that base after the children have drawn.
 * OnActivate puts the base back at 300, restarts the clock and colours two titles. The static
 * layout, colouring and backdrop helpers are also used by the game-complete screen.
 */
#include "game/screens/FCreditsDlg.h"

#include "engine/CKEMGame.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/FBackgroundCache.h"
#include "game/FDialogFiles.h"

#include <cstdio>

CKEMUI_IMPLEMENT_CLASS(FCreditsDlg, "FCreditsDlg", CKEMUI_KIND_DIALOG);

namespace {

// With no game object this returns 0, so every time difference is zero and the column stands
// still.
float DrawnTime()
{
    CKEMGame* game = CKEMGame::GetGame();
    return game ? game->GetDrawnTime() : 0.0f;
}

} // namespace

FCreditsDlg::FCreditsDlg(CKEMUIControl* parent) : FScreen(parent), scroll(300.0f), lastTime(DrawnTime())
{
}

void FCreditsDlg::LayOutTitles(CKEMUIControl* dialog, float base)
{
    // The offset sums heights and is truncated after each title. With heights 20.6 and 15.7, title
    // 0 sits at base, title 1 at base+20, and the offset becomes 35.
    int32_t offset = 0;
    for (int32_t i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "CreditsTitle%d", i);
        CKEMUIControl* title = dialog->FindChild(name);
        if (!title)
            return;
        title->SetPosition(title->GetX(), base + float(offset));
        offset = int32_t(title->GetHeight() + float(offset));
    }
}

void FCreditsDlg::ColourTitles(CKEMUIControl* dialog)
{
    const struct {
        const char* name;
        uint32_t colour;
    } titles[] = {{"CreditsTitle2", 0xFF80FF00}, {"CreditsTitle3", 0xFFFF0000}};
    for (const auto& t : titles)
        if (CKEMUIControl* title = dialog->FindChild(t.name)) {
            // Element 0 is created empty first, so the colour below always has an element to write
            // into.
            if (title->GetElementCount() < 1) {
                const CKEMUIElement empty;
                title->SetElement(0, &empty);
            }
            title->GetElement(0)->textColor.Init(t.colour, 0xC8808080, 0);
        }
}

int32_t FCreditsDlg::OnRedraw(CKEMUIMessage* message)
{
    PassOn(message);
    LayOutTitles(this, scroll);
    return 1;
}

int32_t FCreditsDlg::OnPressed(CKEMUIMessage*) { return 1; }

int32_t FCreditsDlg::OnUpdate(CKEMUIMessage* message)
{
    PassOn(message);
    const float now = DrawnTime();
    // The step is 30 units per second of drawn time. A 0.5 s gap moves the column up 15 units,
    // whatever the frame rate.
    scroll -= 30.0f * (now - lastTime);
    lastTime = now;
    // Off the top, the column comes back from below the screen.
    if (scroll < -1050.0f)
        scroll = 665.0f;
    return 1;
}

int32_t FCreditsDlg::OnActivate()
{
    PassOn();
    scroll = 300.0f;
    // The clock restarts here so that time spent inactive does not make the column jump on return.
    lastTime = DrawnTime();
    ColourTitles(this);
    return 1;
}

int32_t FCreditsDlg::OnGainDraw()
{
    ShowBackdrop();
    return 0;
}

int32_t FCreditsDlg::OnLoseDraw()
{
    DropBackdrop();
    return 0;
}

void FCreditsDlg::ShowBackdrop()
{
    FBackgroundCache::DeactivateAll();
    FBackgroundCache::Activate(FDialogFiles::kCreditsback);
}

void FCreditsDlg::DropBackdrop() { FBackgroundCache::Unload(FDialogFiles::kCreditsback); }
