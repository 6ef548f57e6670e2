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

CKEMUI_IMPLEMENT_CLASS(FGameOptionsDlg, "FGameOptionsDlg", CKEMUI_KIND_DIALOG);

namespace {

bool DeviceFullScreen() { return g_pRenderDevice && g_pRenderDevice->fullScreen; }

void SetLabel(CKEMUIControl* dialog, const char* name, const char* key)
{
    if (auto* label = dynamic_cast<CKEMUIStatic*>(dialog->FindChild(name)))
        label->SetText(GetGameString(key));
}

void SetPressedText(CKEMUIControl* sender, const char* key)
{
    if (auto* label = dynamic_cast<CKEMUIStatic*>(sender))
        label->SetText(GetGameString(key));
}

CKEMUIHScrollBar* Bar(CKEMUIControl* dialog, const char* name)
{
    return dynamic_cast<CKEMUIHScrollBar*>(dialog->FindChild(name));
}

} // namespace

const char* FGameOptionsDlg::ScreenText(bool fullScreen) { return fullScreen ? "screen_on" : "screen_off"; }

void FGameOptionsDlg::SaveProfile()
{
    Brevant* app = Brevant::GetSingletonPtr();
    if (app && app->GetProfile())
        app->GetProfile()->Save();
}

void FGameOptionsDlg::ShowSettings(CKEMUIControl* dialog, bool withAnim)
{
    Brevant* app = Brevant::GetSingletonPtr();
    if (!app)
        return;
    SetLabel(dialog, "smooth", app->IsSmoothOn() ? "smooth_on" : "smooth_off");
    if (withAnim)
        SetLabel(dialog, "anim", app->IsAnimOn() ? "anim_on" : "anim_off");
    SetLabel(dialog, "sound", app->IsSoundOn() ? "sound_on" : "sound_off");
    SetLabel(dialog, "music", app->IsMusicOn() ? "music_on" : "music_off");
    SetLabel(dialog, "fullscreen", ScreenText(DeviceFullScreen()));
    if (FProfile* profile = app->GetProfile()) {
        if (CKEMUIHScrollBar* bar = Bar(dialog, "hsound"))
            bar->SetValue(profile->GetSoundVolume() * 100.0f);
        if (CKEMUIHScrollBar* bar = Bar(dialog, "hmusic"))
            bar->SetValue(profile->GetMusicVolume() * 100.0f);
    }
}

void FGameOptionsDlg::ApplyVolumes(CKEMUIControl* dialog, int32_t volumesReady)
{
    SetLabel(dialog, "fullscreen", ScreenText(DeviceFullScreen()));
    Brevant* app = Brevant::GetSingletonPtr();
    FProfile* profile = app ? app->GetProfile() : nullptr;
    if (!volumesReady || !profile)
        return;
    if (CKEMUIHScrollBar* bar = Bar(dialog, "hsound")) {
        const float v = bar->GetValue() / 100.0f;
        if (v != profile->GetSoundVolume()) {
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

bool FGameOptionsDlg::PressSwitch(CKEMUIControl* sender, const char* event)
{
    Brevant* app = Brevant::GetSingletonPtr();
    if (!app)
        return false;
    if (!std::strcmp(event, "screen_toggle")) {
        // The switch happens at the next frame: the text names the mode being switched to.
        app->RequestScreenModeToggle();
        SetPressedText(sender, ScreenText(!DeviceFullScreen()));
        return true;
    }
    if (!std::strcmp(event, "smooth_toggle")) {
        app->SetSmoothOn(!app->IsSmoothOn());
        SetPressedText(sender, app->IsSmoothOn() ? "smooth_on" : "smooth_off");
        return true;
    }
    return false;
}

int32_t FGameOptionsDlg::OnPressed(CKEMUIMessage* message)
{
    const char* event = message->sender ? message->sender->GetEvent() : "";
    Brevant* app = Brevant::GetSingletonPtr();
    if (!*event)
        return 0;
    if (!app || PressSwitch(message->sender, event))
        return 1;
    CKEMUI& ui = app->GetUI();
    if (!std::strcmp(event, "anim_toggle")) {
        app->SetAnimOn(!app->IsAnimOn());
        SetPressedText(message->sender, app->IsAnimOn() ? "anim_on" : "anim_off");
    } else if (!std::strcmp(event, "sound_toggle")) {
        app->SetSoundOn(!app->IsSoundOn());
        SetPressedText(message->sender, app->IsSoundOn() ? "sound_on" : "sound_off");
    } else if (!std::strcmp(event, "music_toggle")) {
        app->SetMusicOn(!app->IsMusicOn());
        SetPressedText(message->sender, app->IsMusicOn() ? "music_on" : "music_off");
        if (app->IsMusicOn())
            app->PlayWorldMusic();
    } else if (std::strstr(event, "confirm_yes")) {
        // "confirm_yes", one separator, then the target; a shorter word has an empty target.
        const std::string target = std::strlen(event) > 12 ? event + 12 : "";
        ui.CloseTo(target == "back" ? "" : target);
    } else if (!std::strcmp(event, "continue")) {
        app->GetShared().optionsGuard = 0;
        app->SetPaused(0);
        ui.CloseTo("");
    } else if (!std::strcmp(event, "restart_yes")) {
        app->RestartLevel();
        ui.CloseTo("GameDlg");
    }
    return 1;
}

int32_t FGameOptionsDlg::OnMessage(CKEMUIMessage* message)
{
    if (NotifyCode(message) == CKEMUI_NOTIFY_PRESSED)
        return OnPressed(message);
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        RedrawDialogFrame(this);
        return 1;
    case CKEMUI_MSG_ACTIVATE:
        ShowSettings(this, true);
        volumesReady = 1;
        return 1;
    case CKEMUI_MSG_UPDATE:
        OnUpdate(message);
        ApplyVolumes(this, volumesReady);
        return 0;
    case CKEMUI_MSG_LOOSE_DRAW:
        SaveProfile();
        return 1;
    default:
        return CKEMUIDialog::OnMessage(message);
    }
}
