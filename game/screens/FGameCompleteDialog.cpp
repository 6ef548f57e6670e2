/*
 * Plays the end-of-game sequence. The first OnActivate sets up the text, the colours and an
 * eight-sound schedule. OnUpdate plays due sounds, raises the sun and rolls the texts, and
 * OnAfterRedraw renders the 3D scene during its first 16.33 s. OnRedraw places the congratulation
 * at textY and the credit titles from `scroll`. Two clocks run: sceneTime sums redraw dt, while
 * elapsed sums drawn-time differences. When the credits pass -750 the results screen opens with
 * this dialog as owner. Its closing activates this dialog again, which sets closeDue, and
 * CloseWhenDue then closes everything.
 */
#include "game/screens/FGameCompleteDialog.h"

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMCamera.h"
#include "engine/CKEMFrame.h"
#include "engine/CKEMGame.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FDialogFiles.h"
#include "game/FMeshCache.h"
#include "game/FProfile.h"
#include "game/screens/FCreditsDlg.h"
#include "game/screens/FScreenUtil.h"

#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FGameCompleteDialog, "FGameCompleteDialog", CKEMUI_KIND_DIALOG);

namespace {

// The update rate the sun's per-update amounts are for: the game's fixed scene rate.
constexpr float kSunUpdatesPerSecond = 30.0f;

float DrawnTime()
{
    CKEMGame* game = CKEMGame::GetGame();
    return game ? game->GetDrawnTime() : 0.0f;
}

// Builds a white directional light with no specular or ambient part. The direction is normalised,
// so any length may be passed.
CKEMLight DirectionalLight(float x, float y, float z)
{
    CKEMLight light{};
    light.type = CKEM_LIGHT_DIRECTIONAL;
    light.diffuse = CKEMColorRGB(1, 1, 1);
    light.specular = CKEMColorRGB(0, 0, 0);
    light.ambient = CKEMColorRGB(0, 0, 0);
    light.position = CKEMVector3(0, 0, 0);
    light.direction = CKEMVector3(x, y, z);
    light.direction.Normalize();
    light.range = 1000.0f;
    light.attenuation0 = 1.0f;
    return light;
}

} // namespace

FGameCompleteDialog::FGameCompleteDialog(CKEMUIControl* parent)
    : FScreen(parent), continueShown(0), creditsRunning(0), lastTime(DrawnTime()), elapsed(0.0f),
      scroll(601.0f), textY(0.0f), done(0), sceneTime(0.0f), zoom(2.0f), mountain(nullptr), sun(nullptr),
      scene(nullptr), activated(0), soundTime(0.0f), closeDue(0)
{
}

int32_t FGameCompleteDialog::OnRedraw(CKEMUIMessage* message)
{
    PassOn(message);
    // The mesh is fetched on the first redraw. While it stays null the fetch is tried again, and
    // DrawScene draws nothing.
    if (!scene)
        scene = GetMesh("finish_anim.x");
    if (CKEMUIControl* text = FindChild("text_game_complete"))
        text->SetPosition(text->GetX(), textY);
    FCreditsDlg::LayOutTitles(this, scroll);
    return 0;
}

int32_t FGameCompleteDialog::OnAfterRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIAfterRedrawMsg*>(message)->dt;
    sceneTime += dt;
    // After 16.33 s of scene time only the 2D part of the screen is drawn.
    if (sceneTime < 16.33f)
        DrawScene(dt);
    return 0;
}

int32_t FGameCompleteDialog::OnPressed(CKEMUIMessage* message)
{
    if (SenderEvent(message) == std::string_view("continue_down"))
        OpenResults();
    return 0;
}

int32_t FGameCompleteDialog::OnGainDraw()
{
    FCreditsDlg::ShowBackdrop();
    return 0;
}

int32_t FGameCompleteDialog::OnLoseDraw()
{
    FCreditsDlg::DropBackdrop();
    return 0;
}

void FGameCompleteDialog::OpenResults() { OpenScreen(FDialogFiles::kHighscoresDialog, {.owner = this}); }

int32_t FGameCompleteDialog::OnActivate()
{
    if (activated) {
        // The results screen has closed: the end of the game closes with it, at the next update,
        // once the results have left the stack (a close asked now would close them again).
        closeDue = 1;
        return 1;
    }
    activated = 1;
    CKEMUIControl* text = FindChild("text_game_complete");
    FProfile* profile = CurrentProfile();
    if (profile && text) {
        int32_t one, two, three;
        profile->CountLevelsByTasksDone(&one, &two, &three);
        CKEMStringTable* strings = CKEMStringTable::GetSingletonPtr();
        // Only when the third count equals 72 does the text switch to "game_completed_text_2".
        if (three == 72 && strings)
            if (auto* label = dynamic_cast<CKEMUIStatic*>(text))
                label->SetText(strings->GetString("game_completed_text_2"));
    }
    if (text) {
        // Element 0 is created empty first, so the colour below always has an element to write
        // into.
        if (text->GetElementCount() < 1) {
            const CKEMUIElement empty;
            text->SetElement(0, &empty);
        }
        text->GetElement(0)->textColor.Init(0xFF00C800, 0xC8808080, 0);
        // RollTexts starts moving the congratulation up from its laid-out y.
        textY = text->GetY();
    }
    lastTime = DrawnTime();
    FCreditsDlg::ColourTitles(this);
    if (CKEMUIControl* button = FindChild("name_continue_button"))
        button->SetVisible(0);
    const struct {
        float time;
        const char* name;
    } schedule[kSoundCount] = {{3.0f, "combo2"}, {4.0f, "combo3"}, {5.0f, "combo4"},    {6.0f, "combo5"},
                               {6.7f, "combo6"}, {8.7f, "combo7"}, {11.47f, "wait_click"}, {13.0f, "award"}};
    // The schedule's times are measured on soundTime, which is reset to 0 just below.
    for (int32_t i = 0; i < kSoundCount; ++i)
        sounds[i].Set(schedule[i].time, schedule[i].name);
    soundTime = 0.0f;
    return 1;
}

int32_t FGameCompleteDialog::OnUpdate(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
    PassOn(message);
    // This runs before the `done` check, so the close still happens after the roll has ended.
    CloseWhenDue();
    soundTime += dt;
    PlayDueSounds(sounds, kSoundCount, soundTime);
    // Once done, only the sounds and the pending close run; the sun and the texts stop.
    if (done)
        return 1;
    RaiseSun(dt);
    RollTexts();
    return 0;
}

void FGameCompleteDialog::CloseWhenDue()
{
    if (!closeDue)
        return;
    CKEMUI* ui = CKEMUI::GetSingletonPtr();
    // The close happens only when this dialog is the top stack entry. Otherwise closeDue stays set
    // and the check repeats next update.
    if (ui && ui->GetStackSize() && ui->GetStackDialog(ui->GetStackSize() - 1) == this) {
        closeDue = 0;
        CloseScreensTo("");
    }
}

void FGameCompleteDialog::RaiseSun(float dt)
{
    if (!mountain)
        mountain = FindChild("8near_mount1");
    if (!sun)
        sun = FindChild("8light_sun");
    // The amounts grow with the scene's clock, so the sun speeds up as it rises. They are the amounts of
    // one update at the game's 30 updates a second, taken in proportion to this update's time: applied
    // whole on every update, the sun would rise as far as the machine draws frames, and swell past the screen.
    if (sceneTime <= 1.666f && mountain && sun) {
        // At 60 frames a second dt is 1/60 and share is 0.5. At sceneTime 1.0, one update moves
        // the sun 1.9 left and 2.5 up and grows it by 3 each way.
        const float share = dt * kSunUpdatesPerSecond;
        float x, y;
        sun->GetScreenPosition(x, y);
        sun->SetPosition(x - 3.8f * sceneTime * share, y - 5.0f * sceneTime * share);
        sun->SetSize(sun->GetWidth() + 6.0f * sceneTime * share, sun->GetHeight() + 6.0f * sceneTime * share);
    }
}

void FGameCompleteDialog::RollTexts()
{
    const float now = DrawnTime();
    const float d = now - lastTime;
    lastTime = now;
    elapsed += d;
    // The credits start at 19 s of drawn time and the continue button appears at 23 s.
    if (elapsed >= 19.0f && !creditsRunning) {
        if (CKEMUIControl* credits = FindChild("credits_finish"))
            credits->SetVisible(1);
        creditsRunning = 1;
    }
    if (elapsed >= 23.0f && !continueShown) {
        continueShown = 1;
        if (CKEMUIControl* button = FindChild("name_continue_button"))
            button->SetVisible(1);
    }
    if (creditsRunning) {
        // Starting from 601 at 60 units a second, the column passes -750 after about 22.5 s of
        // credits, near 41.5 s of elapsed time.
        scroll -= 60.0f * d;
        if (scroll < -750.0f) {
            CKEMUI* ui = CKEMUI::GetSingletonPtr();
            // The results open only if this dialog is active. `done` is set either way, so no
            // second attempt is made.
            if (ui && ui->IsActiveDialog(this))
                OpenResults();
            done = 1;
        }
    } else {
        textY -= 60.0f * d;
        // The congratulation rises at 60 units a second and stops at -150.
        if (textY < -150.0f)
            textY = -150.0f;
    }
}

void FGameCompleteDialog::DrawScene(float dt)
{
    CKEMRenderDevice* device = g_pRenderDevice;
    if (!scene || !device)
        return;
    CKEMCamera camera;
    // The field of view goes to the device as it stands; the model is made for the view it gives.
    camera.SetProjection(45.0f, 1.33333f, 1.0f, 1000.0f);
    device->SetProjectionMatrix(&camera.projection);
    device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
    device->SetRenderState(CKEM_RS_LIGHTING, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFF808080);
    device->SetRenderState(CKEM_RS_DIFFUSE_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
    device->SetRenderState(CKEM_RS_SPECULAR_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
    device->SetRenderState(CKEM_RS_AMBIENT_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
    device->SetRenderState(CKEM_RS_NORMALIZE_NORMALS, CKEM_RSV_TRUE);
    const CKEMLight lights[2] = {DirectionalLight(-0.5f, -0.5f, 1.0f), DirectionalLight(0.5f, 0.5f, 1.0f)};
    for (int32_t i = 0; i < 2; ++i) {
        device->SetLight(i, &lights[i]);
        device->EnableLight(i, 1);
    }
    CKEMViewport saved{};
    // The caller's viewport is saved here and restored after the scene is rendered into the full
    // 800×600.
    device->GetViewport(&saved);
    // The zoom falls from 2.0 by 0.66 a second over 1.666 s to about 0.9. The eye is scaled toward
    // the origin along a fixed direction while the target stays put.
    if (sceneTime <= 1.666f)
        zoom -= 0.66f * dt;
    const CKEMVector3 eye(-106.0f * zoom, 248.0f * zoom, -400.0f * zoom);
    const CKEMVector3 target(-13.0f, 114.0f, -35.0f);
    const CKEMVector3 up(0.0f, 1.0f, 0.0f);
    camera.SetLookAt(&eye, &target, &up);
    device->SetViewMatrix(&camera.view);
    const CKEMViewport full{0, 0, 800, 600, 0.0f, 1.0f};
    device->SetViewport(&full);
    // The animation advances until 15 s, then holds its last pose until drawing stops at 16.33 s.
    const float step = sceneTime < 15.0f ? dt : 0.0f;
    scene->Animate(&step);
    scene->Render(&CKEMMatrix44::one, nullptr);
    device->SetViewport(&saved);
    // The device is left with blending on and depth testing and culling off.
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_FALSE);
    device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_NONE);
}
