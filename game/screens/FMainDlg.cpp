/*
 * Runs the main menu. OnLoaded records where the "val_profile" label rests at full size.
 * OnActivate starts the intro music, writes and fits the player's name, asks for a new profile
 * when there is none, and picks which menu entries are shown. OnActivate also starts or stops the
 * quest button's pulse. OnUpdate counts `flashTime` down and `pulseTime` up. UpdatePulse grows the
 * pulsing control from its recorded rest, and OnAfterRedraw turns `flashTime` into a fading white
 * fill. OnPressed maps each sender's event word to a screen or an application call. OnGainDraw and
 * OnLoseDraw activate and unload the main background.
 */
#include "game/screens/FMainDlg.h"

#include "core/CKEMLog.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FBackgroundCache.h"
#include "game/FDialogFiles.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"
#include "platform/win32/Win32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FMainDlg, "FMainDlg", CKEMUI_KIND_DIALOG);

namespace {

// The name is drawn at 0.8 of its font; a name of wide letters that would run out of its label at
// that is drawn smaller, on the middle of the same line.
void FitName(CKEMUIStatic& label, const FControlRest& rest)
{
    constexpr float kScale = 0.8f;
    const CKEMUIElement* element = label.GetElementCount() > 0 ? label.GetElement(0) : nullptr;
    const CKEMFont* font = element && g_pResourceManager ? g_pResourceManager->GetFont(element->font) : nullptr;
    const float width = font ? font->GetTextWidth(label.GetText()) : 0.0f;
    // The scale shrinks only when the name at 0.8 would be wider than the label. For example, a
    // text width of 250 and a rest width of 180 give 200 > 180, so the scale is 180 / 250 = 0.72.
    // With no font, the width is 0 and the scale stays 0.8.
    const float scale = width * kScale > rest.width ? rest.width / width : kScale;
    label.SetTextScale(scale);
    // Half the height lost to the smaller scale moves the text down, keeping it on the line's
    // middle. With 0.72 and a font height of 30, that is 0.08 * 30 / 2 = 1.2 pixels.
    label.SetPosition(rest.x, rest.y + (font ? (kScale - scale) * float(font->GetHeight()) / 2 : 0.0f));
}

void SetShown(CKEMUIControl* control, bool shown)
{
    if (!control)
        return;
    control->SetVisible(shown ? 1 : 0);
    control->SetEnabled(shown ? 1 : 0);
}

} // namespace

FMainDlg::FMainDlg(CKEMUIControl* parent)
    : FScreen(parent), pulseControl(nullptr), flashTime(kFlashSeconds), pulseTime(0)
{
}

int32_t FMainDlg::OnLoaded()
{
    // The rest is taken once, at load, so each FitName call starts from the full-size place and
    // size. Repeated activations therefore do not drift.
    if (CKEMUIControl* name = FindChild("val_profile"))
        nameRest = FControlRest::Of(name);
    return PassOn();
}

int32_t FMainDlg::OnGainDraw()
{
    // Every cached background is turned off first, so only the main background stays active on
    // this screen.
    FBackgroundCache::DeactivateAll();
    FBackgroundCache::Activate(FDialogFiles::kMainback);
    return 0;
}

int32_t FMainDlg::OnLoseDraw()
{
    FBackgroundCache::Unload(FDialogFiles::kMainback);
    return 0;
}

int32_t FMainDlg::OnPressed(CKEMUIMessage* message)
{
    Brevant* app = App();
    const std::string_view event = SenderEvent(message);
    // These two words are served even without an application; every word after the `!app` test
    // needs one.
    if (event == "about_arcade") {
        OpenScreen(FDialogFiles::kArcadeAbout);
    } else if (event == "survey_link") {
        OpenSurvey();
    } else if (!app) {
        return 1;
    } else if (event == "quit") {
        app->Quit();
    } else if (event == "start_quest") {
        if (FProfile* profile = app->GetProfile()) {
            app->SetGameMode(Brevant::MODE_QUEST);
            // A profile whose story-not-seen flag is still set goes to the story first; otherwise
            // it goes straight to the map.
            OpenScreen(profile->GetFlag(kFlagStoryNotSeen) != 0 ? FDialogFiles::kStoryDialog : FDialogFiles::kMapDialog);
        }
    } else if (event == "start_arcade") {
        app->SetGameMode(Brevant::MODE_ARCADE);
        OpenScreen(FDialogFiles::kArcadeDialog);
    } else if (event == "show_awards") {
        OpenScreen(FDialogFiles::kHighscoresDialog);
    } else if (event == "start_arcade2") {
        app->SetGameMode(Brevant::MODE_PUZZLE);
        OpenScreen(FDialogFiles::kArcadeDialog2);
    }
    return 1;
}

void FMainDlg::OpenSurvey()
{
    const char* url = GetGameString("survey_url");
    // A cut address would lead somewhere else: a longer one is not opened at all.
    if (strlen(url) > kMaxSurveyUrl) {
        if (CKEMLog* log = GetLog())
            log->PrintLog("Survey address too long (%u characters): not opened", (unsigned)strlen(url));
        return;
    }
    // The shell's "open" verb hands the address to the system's default handler; the result is not
    // checked.
    ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

int32_t FMainDlg::OnActivate()
{
    Brevant* app = App();
    if (!app)
        return 0;
    app->PlayMusic("intro_music");
    FProfile* profile = app->GetProfile();

    if (auto* name = dynamic_cast<CKEMUIStatic*>(FindChild("val_profile"))) {
        if (name->GetElementCount() > 0)
            name->GetElement(0)->textColor.Init(0xFF404080, 0xC8808080, 0xFF404080);
        name->SetText(profile ? profile->GetName() : GetGameString("profile_not_sel"));
        FitName(*name, nameRest);
    }
    // The rest of the method still runs with a null profile: the pulse stops and the puzzle and
    // highscore entries are hidden.
    if (!profile)
        OpenScreen(FDialogFiles::kProfileCreateDialog);

    if (profile && profile->GetFlag(kFlagStoryNotSeen) != 0) {
        // The rest is recorded only when no control is already pulsing. This keeps a grown size
        // from being taken as the rest.
        if (!pulseControl && (pulseControl = FindChild("quest")))
            pulseRest = FControlRest::Of(pulseControl);
    } else {
        StopPulse();
    }

    CKEMUIControl* puzzlesOn = FindChild("arcade_on");
    CKEMUIControl* puzzlesOff = FindChild("arcade_off");
    // With `onlyBig` set, the puzzle entry is forced off even if only one of the two controls
    // exists. Otherwise both controls must be found before either is changed.
    if (app->GetGameSettings().onlyBig) {
        SetShown(puzzlesOn, false);
        SetShown(puzzlesOff, true);
    } else if (puzzlesOn && puzzlesOff) {
        const bool open = profile && profile->FindPuzzleRecord(1, 4);
        SetShown(puzzlesOn, open);
        SetShown(puzzlesOff, !open);
    }
    SetShown(FindChild("highscore"), profile && profile->GetAchievementCount() > 0);
    return 0;
}

void FMainDlg::StopPulse()
{
    if (!pulseControl)
        return;
    pulseRest.PutBack(pulseControl);
    pulseControl = nullptr;
}

void FMainDlg::UpdatePulse()
{
    if (!pulseControl)
        return;
    // The growth swings between -10 and +10 at 5 radians per second, one cycle about every 1.26 s.
    const float a = 10.0f * std::sin(5.0f * pulseTime);
    pulseRest.PutGrown(pulseControl, a);
}

int32_t FMainDlg::OnUpdate(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
    // `flashTime` is set only in the constructor, so the flash runs once for the dialog's life and
    // then stays below zero.
    flashTime -= dt;
    pulseTime += dt;
    UpdatePulse();
    return PassOn(message);
}

int32_t FMainDlg::OnAfterRedraw(CKEMUIMessage*)
{
    if (flashTime > 0 && g_pRenderer) {
        // The alpha falls linearly with the remaining time. For example, 0.175 s left of 0.35
        // gives 127.
        const int32_t alpha = std::min(255, (int32_t)(flashTime / kFlashSeconds * 255));
        const float screen[4] = {0, 0, 800, 600};
        g_pRenderer->FillRect(screen, ((uint32_t)alpha << 24) | 0x00FFFFFF);
    }
    return 0;
}
