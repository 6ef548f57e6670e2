/*
 * Runs the options popup shown over a running level. OnActivate shows each switch's state and the
 * profile's volumes, and only then sets volumesReady. From then on, OnUpdate copies the two volume
 * bars back to the profile and the application every frame. OnPressed turns event words into
 * switch toggles, confirmation answers, continue and restart, and OnLoseDraw saves the profile.
 * The label and volume helpers are public and static and take the dialog as an argument, so
 * another screen can run them on its own controls.
 */
#include "game/screens/FGameOptionsDlg.h"

#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUIScrollBar.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FGameOptionsDlg, "FGameOptionsDlg", CKEMUI_KIND_DIALOG);

namespace {

// A missing render device counts as windowed, so the label reads "screen_off" until a device
// exists.
bool DeviceFullScreen() { return g_pRenderDevice && g_pRenderDevice->fullScreen; }

// A child that is missing, or is not a static label, is skipped without a word; otherwise it gets
// the string-table text for key.
void SetLabel(CKEMUIControl* dialog, const char* name, const char* key)
{
    if (auto* label = dynamic_cast<CKEMUIStatic*>(dialog->FindChild(name)))
        label->SetText(GetGameString(key));
}

// Only a pressed control that is a static label shows its new state; other buttons keep their
// text.
void SetPressedText(CKEMUIControl* sender, const char* key)
{
    if (auto* label = dynamic_cast<CKEMUIStatic*>(sender))
        label->SetText(GetGameString(key));
}

// Null when the child is missing or is not a horizontal scroll bar, so every caller checks the
// result.
CKEMUIHScrollBar* Bar(CKEMUIControl* dialog, const char* name)
{
    return dynamic_cast<CKEMUIHScrollBar*>(dialog->FindChild(name));
}

} // namespace

const char* FGameOptionsDlg::ScreenText(bool fullScreen) { return fullScreen ? "screen_on" : "screen_off"; }

// With no current profile, nothing is saved.
void FGameOptionsDlg::SaveProfile()
{
    if (FProfile* profile = CurrentProfile())
        profile->Save();
}

// With withAnim false, the "anim" label is left untouched. Bars hold hundredths of the profile's
// volume: a volume of 0.35 puts the bar at 35.
void FGameOptionsDlg::ShowSettings(CKEMUIControl* dialog, bool withAnim)
{
    Brevant* app = App();
    if (!app)
        return;
    SetLabel(dialog, "smooth", app->IsSmoothOn() ? "smooth_on" : "smooth_off");
    if (withAnim)
        SetLabel(dialog, "anim", app->IsAnimOn() ? "anim_on" : "anim_off");
    SetLabel(dialog, "sound", app->IsSoundOn() ? "sound_on" : "sound_off");
    SetLabel(dialog, "music", app->IsMusicOn() ? "music_on" : "music_off");
    SetLabel(dialog, "fullscreen", ScreenText(DeviceFullScreen()));
    // Without a profile, the bars keep whatever positions they had.
    if (FProfile* profile = app->GetProfile()) {
        if (CKEMUIHScrollBar* bar = Bar(dialog, "hsound"))
            bar->SetValue(profile->GetSoundVolume() * 100.0f);
        if (CKEMUIHScrollBar* bar = Bar(dialog, "hmusic"))
            bar->SetValue(profile->GetMusicVolume() * 100.0f);
    }
}

// Runs every frame. The full-screen label is refreshed even before the volumes are ready, so it
// catches the mode switch that lands a frame after its press.
void FGameOptionsDlg::ApplyVolumes(CKEMUIControl* dialog, int32_t volumesReady)
{
    SetLabel(dialog, "fullscreen", ScreenText(DeviceFullScreen()));
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    // Until ShowSettings has filled the bars, their positions are not the profile's volumes, and
    // writing them would overwrite the stored values.
    if (!volumesReady || !profile)
        return;
    if (CKEMUIHScrollBar* bar = Bar(dialog, "hsound")) {
        // A bar at 35 gives 0.35. The comparison means the profile and the application are written
        // only on a frame when the bar moved.
        const float v = bar->GetValue() / 100.0f;
        if (v != profile->GetSoundVolume()) {
            // The profile keeps the value, and the application applies it at once.
            profile->SetSoundVolume(v);
            app->SetSoundVolume(v);
        }
    }
    if (CKEMUIHScrollBar* bar = Bar(dialog, "hmusic")) {
        const float v = bar->GetValue() / 100.0f;
        if (v != profile->GetMusicVolume()) {
            profile->SetMusicVolume(v);
            app->SetMusicVolume(v);
        }
    }
}

// event must be a null-terminated string. The answer is true when the word was one of the two
// switches and was handled here.
bool FGameOptionsDlg::PressSwitch(CKEMUIControl* sender, const char* event)
{
    Brevant* app = App();
    if (!app)
        return false;
    if (!std::strcmp(event, "screen_toggle")) {
        // The switch happens at the next frame: the text names the mode being switched to.
        app->RequestScreenModeToggle();
        SetPressedText(sender, ScreenText(!DeviceFullScreen()));
        return true;
    }
    if (!std::strcmp(event, "smooth_toggle")) {
        // The state is read back after setting, so the label shows what the application now holds.
        app->SetSmoothOn(!app->IsSmoothOn());
        SetPressedText(sender, app->IsSmoothOn() ? "smooth_on" : "smooth_off");
        return true;
    }
    return false;
}

// The answer is 0 only for a press with no event word. Any other press answers 1, whether its word
// is known or not.
int32_t FGameOptionsDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    Brevant* app = App();
    if (event.empty())
        return 0;
    // The event comes from a C string, so its data ends there.
    if (!app || PressSwitch(message->sender, event.data()))
        return 1;
    if (event == "anim_toggle") {
        app->SetAnimOn(!app->IsAnimOn());
        SetPressedText(message->sender, app->IsAnimOn() ? "anim_on" : "anim_off");
    } else if (event == "sound_toggle") {
        app->SetSoundOn(!app->IsSoundOn());
        SetPressedText(message->sender, app->IsSoundOn() ? "sound_on" : "sound_off");
    } else if (event == "music_toggle") {
        app->SetMusicOn(!app->IsMusicOn());
        SetPressedText(message->sender, app->IsMusicOn() ? "music_on" : "music_off");
        // Only switching music on restarts the world music here.
        if (app->IsMusicOn())
            app->PlayWorldMusic();
    } else if (event.find("confirm_yes") != std::string_view::npos) {
        // "confirm_yes", one separator, then the target; a shorter word has an empty target.
        const std::string target(event.size() > 12 ? event.substr(12) : std::string_view());
        // "confirm_yes:MainDlg" has 19 characters, and substr(12) leaves "MainDlg". "back" becomes
        // the empty target, the same one continue uses.
        CloseScreensTo(target == "back" ? "" : target.c_str());
    } else if (event == "continue") {
        // The shared options guard is cleared and the game unpaused before the screens close.
        app->GetShared().optionsGuard = 0;
        app->SetPaused(0);
        CloseScreensTo("");
    } else if (event == "restart_yes") {
        // The level restarts first, and then the screens close down to "GameDlg", so the game
        // dialog remains for the new level.
        app->RestartLevel();
        CloseScreensTo("GameDlg");
    }
    return 1;
}

int32_t FGameOptionsDlg::OnRedraw(CKEMUIMessage*)
{
    // The popup frame is drawn by the shared helper.
    RedrawDialogFrame(this);
    return 1;
}

// The settings are shown before volumesReady is set, so the first update after activation reads
// bars that already match the profile.
int32_t FGameOptionsDlg::OnActivate()
{
    ShowSettings(this, true);
    volumesReady = 1;
    return 1;
}

int32_t FGameOptionsDlg::OnUpdate(CKEMUIMessage* message)
{
    // The base handling runs before the volumes are read. The method answers 0 whatever the base
    // returned.
    PassOn(message);
    ApplyVolumes(this, volumesReady);
    return 0;
}

int32_t FGameOptionsDlg::OnLoseDraw()
{
    // The profile is written to storage when the popup stops drawing, not on each bar move.
    // Volumes changed in the meantime live only in memory.
    SaveProfile();
    return 1;
}
