/*
 * Runs the intro story from one FAnimationSet. OnLoaded finds the labels and islands, hides the
 * text, loads every animation definition and texture, starts each sprite and schedules the timed
 * sounds. OnUpdate advances the set and a running clock, copies each island's animated position
 * onto its control, shows the text after 17 s and plays the sounds that have come due.
 * OnAfterRedraw draws the animations and a fading white flash between 12 and 13 s. A press starts
 * the intro music, closes the top dialog, unloads the intro background and opens the map.
 */
#include "game/screens/FStoryDlg.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerBase.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FBackgroundCache.h"
#include "game/FDialogFiles.h"
#include "game/FProfile.h"

#include <cstdio>

#ifdef QUILLMERE_CHEATS
#include "engine/CKEMInput.h"
#endif

CKEMUI_IMPLEMENT_CLASS(FStoryDlg, "FStoryDlg", CKEMUI_KIND_DIALOG);

namespace {

// Answers the loaded texture's id, or -1 when there is no resource manager.
int32_t Texture(const char* name)
{
    int32_t id = -1;
    if (g_pResourceManager)
        g_pResourceManager->LoadTexture(name, &id);
    return id;
}

} // namespace

FStoryDlg::FStoryDlg(CKEMUIControl* parent)
    : FScreen(parent), isles{}, isleAnims{}, sunAnim(0), cloudAnims{}, lightAnim(0), cubesAnim(0),
      desc(nullptr), capt(nullptr), continueButton(nullptr), sunTexture(-1), cloudTexture(-1),
      lightningTexture(-1), cometTexture(-1), time(0.0f)
{
}

FStoryDlg::~FStoryDlg()
{
    // The instances point at this dialog's states: they go before the dialog does.
    animations.Clear();
}

int32_t FStoryDlg::FlashAlpha(float at)
{
    // The flash lasts only the open second between 12 and 13 s and fades linearly: at 12.25 s the
    // alpha is int((1 - 0.25) * 255) = 191. The clamp keeps any result inside the window at least
    // 1, because 0 means that no flash is drawn.
    if (!(at > 12.0f && at < 13.0f))
        return 0;
    const int32_t alpha = int32_t((1.0f - (at - 12.0f)) * 255.0f);
    return alpha < 1 ? 1 : alpha > 255 ? 255 : alpha;
}

int32_t FStoryDlg::OnRedraw(CKEMUIMessage* message)
{
    // Calls CKEMUIDialog's own redraw rather than PassOn and answers 1, which marks the message
    // handled.
    CKEMUIDialog::OnRedraw(message);
    return 1;
}

int32_t FStoryDlg::OnAfterRedraw(CKEMUIMessage*)
{
    animations.Draw();
    const int32_t alpha = FlashAlpha(time);
    if (alpha && g_pRenderer) {
        const float screen[4] = {0, 0, 800, 600};
        g_pRenderer->FillRect(screen, (uint32_t(alpha) << 24) | 0x00FFFFFF);
    }
    return 1;
}

int32_t FStoryDlg::OnPressed(CKEMUIMessage*)
{
    if (Brevant* app = App())
        app->PlayMusic("intro_music");
    // Without an interface manager the music still changes, but no dialog is closed or opened.
    if (CKEMUI::GetSingletonPtr()) {
        CloseScreensTo("");
        FBackgroundCache::Unload(FDialogFiles::kIntroback);
        OpenScreen(FDialogFiles::kMapDialog);
    }
    return 1;
}

int32_t FStoryDlg::OnGainDraw()
{
    FBackgroundCache::DeactivateAll();
    // Every cached background is deactivated first, then the intro one is activated; answering 0
    // leaves the message unhandled.
    FBackgroundCache::Activate(FDialogFiles::kIntroback);
    return 0;
}

int32_t FStoryDlg::OnLoaded()
{
    desc = FindChild("desc");
    capt = FindChild("capt");
    continueButton = FindChild("continue");
    if (desc) {
        desc->SetVisible(0);
        if (auto* label = dynamic_cast<CKEMUIStatic*>(desc))
            label->SetTextScale(0.7f);
    }
    if (capt) {
        capt->SetVisible(0);
        // A caption without elements first gets a default element at index 0, so that
        // GetElement(0) below has one to colour.
        if (capt->GetElementCount() < 1) {
            const CKEMUIElement empty;
            capt->SetElement(0, &empty);
        }
        capt->GetElement(0)->textColor.Init(0xFF96FF96, 0xFFFFC8C8, 0);
    }
    if (continueButton)
        continueButton->SetVisible(0);

    // Islands are looked up as isle1 to isle4. Each state starts at its control's position, or at
    // (0,0) when the control is missing, and its animation plays on that state; OnUpdate copies
    // the state back onto the control.
    for (int32_t k = 0; k < 4; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "isle%d", k + 1);
        isles[k] = FindChild(name);
        isleStates[k] = FAnimationState{};
        isleStates[k].x = isles[k] ? isles[k]->GetX() : 0.0f;
        isleStates[k].y = isles[k] ? isles[k]->GetY() : 0.0f;
        isleStates[k].inUse = 0;
        std::snprintf(name, sizeof name, "media\\animations\\isle%d.xml", k + 1);
        isleAnims[k] = animations.LoadDefinition(name);
        animations.PlayOn(&isleStates[k], isleAnims[k], 0.0f, 1.0f, 1.0f);
    }
    sunAnim = animations.LoadDefinition("media\\animations\\intro_sun.xml");
    sunTexture = Texture("mountain_sun");
    for (int32_t k = 0; k < 4; ++k) {
        char name[64];
        // The first cloud file has no number; the other three are intro_cloud2 to intro_cloud4.
        if (k == 0)
            std::snprintf(name, sizeof name, "media\\animations\\intro_cloud.xml");
        else
            std::snprintf(name, sizeof name, "media\\animations\\intro_cloud%d.xml", k + 1);
        cloudAnims[k] = animations.LoadDefinition(name);
    }
    cloudTexture = Texture("mount_cloud");
    cubesAnim = animations.LoadDefinition("media\\animations\\intro_cubes.xml");
    cometTexture = Texture("intro_comet");
    lightAnim = animations.LoadDefinition("media\\animations\\intro_light.xml");
    lightningTexture = Texture("lightning1");

    // Each row starts one sprite with its texture, definition, start position, starting alpha and
    // delay in seconds. The lightning rows start at alpha 0, and the comet starts off-screen at
    // (-200,-200).
    const struct {
        int32_t texture, definition;
        float x, y, alpha, delay;
    } starts[] = {
        {cometTexture, cubesAnim, -200, -200, 255, 0},       {lightningTexture, lightAnim, 330, 250, 0, 0},
        {lightningTexture, lightAnim, 320, 230, 0, 0.2f},    {lightningTexture, lightAnim, 337, 279, 0, 0.35f},
        {lightningTexture, lightAnim, 430, 237, 0, 0.25f},   {lightningTexture, lightAnim, 470, 270, 0, 0.32f},
        {cloudTexture, cloudAnims[0], -100, -70, 255, 0},    {cloudTexture, cloudAnims[0], -70, -40, 255, 0},
        {cloudTexture, cloudAnims[1], -100, 600, 255, 0},    {cloudTexture, cloudAnims[1], -70, 600, 255, 0},
        {cloudTexture, cloudAnims[2], 770, -20, 255, 0},     {cloudTexture, cloudAnims[2], 800, -70, 255, 0},
        {cloudTexture, cloudAnims[3], 770, 570, 255, 0},     {cloudTexture, cloudAnims[3], 800, 600, 255, 0},
        {sunTexture, sunAnim, 400, 128, 255, 0},
    };
    for (const auto& s : starts) {
        FAnimationState state;
        state.x = s.x;
        state.y = s.y;
        state.a = s.alpha;
        animations.Play(state, s.texture, s.definition, s.delay, 1.0f, 1.0f, 0.0f);
    }

    if (Brevant* app = App()) {
        if (FProfile* profile = app->GetProfile()) {
            // Clearing the flag and saving while loading means the story counts as seen even if no
            // press ever comes.
            profile->SetFlag(kFlagStoryNotSeen, 0);
            profile->Save();
        }
        if (app->GetSoundManager())
            app->GetSoundManager()->StopMusic();
    }
    // Ten intro_light cues fall between 11.1 and 12.15 s, intro_light2 comes at 12 s just as the
    // flash window opens, and intro_cubes plays at time 0.
    const float lights[10] = {11.1f, 11.8f, 11.3f, 12.0f, 11.45f, 12.15f, 11.35f, 12.05f, 11.42f, 12.12f};
    for (int32_t i = 0; i < 10; ++i)
        sounds[i].Set(lights[i], "intro_light");
    sounds[10].Set(12.0f, "intro_light2");
    sounds[11].Set(0.0f, "intro_cubes");
    return 1;
}

int32_t FStoryDlg::OnUpdate(CKEMUIMessage* message)
{
    // The toolkit's own update runs first; then the animations and the clock advance by the same
    // dt.
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
    PassOn(message);
    animations.Update(dt);
    time += dt;
    // The island animations move only their states, so the positions are copied onto the controls
    // every frame.
    for (int32_t k = 0; k < 4; ++k)
        if (isles[k])
            isles[k]->SetPosition(isleStates[k].x, isleStates[k].y);
#ifdef QUILLMERE_CHEATS
    if (continueButton && g_pInputDevice && g_pInputDevice->IsPressed(0, 0x15))
        continueButton->SetVisible(1);
#endif
    // Past 17 s the three controls are made visible again on every frame rather than just once.
    if (time > 17.0f)
        for (CKEMUIControl* control : {desc, capt, continueButton})
            if (control)
                control->SetVisible(1);
    // Sounds are checked against the clock only after it has advanced for this frame.
    PlayDueSounds(sounds, kSoundCount, time);
    return 1;
}
