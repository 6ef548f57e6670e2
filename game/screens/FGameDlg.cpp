#include "game/screens/FGameDlg.h"

#include "core/CKEMCore.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FBackgroundCache.h"
#include "game/FGameSound.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FModelBase.h"
#include "game/FModelParams.h"
#include "game/FProfile.h"
#include "game/FStatistics.h"
#include "game/FTaskBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FGameDlg, "FGameDlg", CKEMUI_KIND_DIALOG);

namespace {

constexpr int32_t kSpaceKey = 0x39;
constexpr int32_t kFlagDanger = 5;
constexpr int32_t kFlagFirstLoss = 7;
constexpr int32_t kFlagDanger2 = 23;

Brevant* App() { return Brevant::GetSingletonPtr(); }

CKEMUI* UI() { return CKEMSingleton<CKEMUI>::GetSingletonPtr(); }

void Show(const char* file, CKEMUIDialog* owner)
{
    if (CKEMUI* ui = UI())
        ui->ShowDialog(file, owner, 1, nullptr, nullptr);
}

void CloseTo(const char* name)
{
    if (CKEMUI* ui = UI())
        ui->CloseTo(name);
}

void Log(const char* text)
{
    if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
        log->PrintLog("%s", text);
}

// The world of the current profile's position; 0 without a profile.
int32_t CurrentWorld(Brevant* app)
{
    FProfile* profile = app->GetProfile();
    if (!profile)
        return 0;
    int32_t world, level;
    profile->GetPosition(&world, &level, nullptr);
    return world;
}

bool KeyPressed(int32_t code)
{
    return g_pInputDevice && g_pInputDevice->IsPressed(0, code);
}

} // namespace

FGameDlg::FGameDlg(CKEMUIControl* parent) : CKEMUIDialog(parent)
{
    if (Brevant* app = App())
        app->GetShared().leaveGame = 0;
}

FGameDlg::~FGameDlg()
{
    if (Brevant* app = App())
        app->DestroyLevel();
}

int32_t FGameDlg::OnMessage(CKEMUIMessage* message)
{
    Brevant* app = App();
    switch (message->type) {
    case CKEMUI_MSG_NOTIFY: {
        auto* notify = static_cast<CKEMUINotify*>(message);
        if (notify->code == CKEMUI_NOTIFY_PRESSED)
            return OnPressed(message);
        if (notify->code == CKEMUI_NOTIFY_MOUSE_KEY_DOWN) {
            // A click on one of the dialog's buttons is no miss on the board.
            if (app && app->GetLevel())
                app->GetLevel()->SetClickTaken(true);
            return 1;
        }
        break;
    }
    case CKEMUI_MSG_REDRAW:
        return 0;
    case CKEMUI_MSG_UPDATE:
        CKEMUIControl::OnUpdate(message);
        OnUpdate(static_cast<CKEMUIUpdate*>(message)->dt);
        return 0;
    case CKEMUI_MSG_APP_LOST_FOCUS:
        OnAppLostFocus();
        return 0;
    case CKEMUI_MSG_LOADED:
        OnLoaded();
        return 0;
    case CKEMUI_MSG_MOUSE_KEY_DOWN:
        // Judged once the board has picked at this click (OnUpdate): its cube flag is still the
        // one of the last frame's pointer, and a pointer moved and clicked within one frame (a
        // busy machine) would sound a valid click invalid and leave a miss unanswered.
        if (app && app->GetLevel())
            clickToJudge = 1;
        return 1;
    case CKEMUI_MSG_GAIN_DRAW:
        // Back from a summary the player left: the level is over, so is this dialog.
        if (app && app->GetShared().leaveGame)
            CloseTo("");
        if (const char* background = LevelBackground())
            FBackgroundCache::Activate(background);
        return 0;
    case CKEMUI_MSG_LOOSE_DRAW:
        // Covered or closed: the screen below does not show the level's background.
        if (const char* background = LevelBackground())
            FBackgroundCache::Unload(background);
        return 0;
    default:
        break;
    }
    return CKEMUIDialog::OnMessage(message);
}

int32_t FGameDlg::OnPressed(CKEMUIMessage* message)
{
    Brevant* app = App();
    const char* event = message->sender ? message->sender->GetEvent() : "";
    if (!app)
        return 1;
    FLevel* level = app->GetLevel();
    if (!std::strcmp(event, "continue_game")) {
        app->SetPaused(0);
    } else if (!std::strcmp(event, "surrender")) {
        surrenderRequested = 1;
    } else if (!std::strcmp(event, "create_line")) {
        if (level && level->IsIdle())
            level->GetModel()->Grow(0);
    } else if (!std::strcmp(event, "show_options")) {
        GoToOptions(false);
    } else if (!std::strcmp(event, "panic")) {
        if (dangerWaitsForPanic && level)
            level->AddPanics(1);
        UsePanic();
    } else if (!std::strcmp(event, "summary_end")) {
        app->SetMusicVolume(app->GetShared().savedMusicVolume);
        app->GetShared().leaveGame = 1;
        FProfile* profile = app->GetProfile();
        if (!app->GetGameSettings().onlyBig && profile && profile->GetNewAchievementCount() > 0 &&
            app->GetGameMode() == Brevant::MODE_QUEST)
            Show("highscores_dialog.xml", this);
        else
            CloseTo("");
    } else if (!std::strcmp(event, "award_ok")) {
        CloseTo("");
    } else if (!std::strcmp(event, "replay")) {
        app->DestroyLevel();
        switch (app->GetGameMode()) {
        case Brevant::MODE_QUEST:
            app->StartQuestLevel(0);
            break;
        case Brevant::MODE_PUZZLE:
            app->LaunchPuzzleLevel();
            targetNoticeArmed = 1;
            break;
        case Brevant::MODE_ZEN:
            app->LaunchZenLevel();
            break;
        default:
            break;
        }
    } else if (!std::strcmp(event, "prev_zen_level") || !std::strcmp(event, "next_zen_level")) {
        if (FProfile* profile = app->GetProfile()) {
            int32_t world, levelId;
            app->GetZenLevel(&world, &levelId);
            const bool prev = event[0] == 'p';
            FProfileZenRecord* record =
                prev ? profile->GetPrevZenRecord(world, levelId) : profile->GetNextZenRecord(world, levelId);
            if (record) {
                const int32_t w = record->world, l = record->level;
                app->DestroyLevel();
                app->StartZenLevel(w, l);
                profile->SetLastZenLevel(w, l);
                profile->Save();
            }
        }
        UpdateZenButtons();
    }
    return 1;
}

const char* FGameDlg::LevelBackground()
{
    Brevant* app = App();
    const char* name = app ? app->GetLevelSettings()->GetBackground() : "";
    return name[0] ? name : nullptr;
}

const char* FGameDlg::OptionsFile(int32_t mode)
{
    switch (mode) {
    case Brevant::MODE_QUEST:
        return "gameoptions_quest_dialog.xml";
    case Brevant::MODE_PUZZLE:
        return "gameoptions_arcade_dialog.xml";
    case Brevant::MODE_ZEN:
        return "gameoptions_zen_dialog.xml";
    default:
        return nullptr;
    }
}

void FGameDlg::GoToOptions(bool forced)
{
    Brevant* app = App();
    if (!app || app->GetShared().optionsGuard)
        return;
    // A request refused for a pause leaves the flag clear, so the next request after the pause is heard.
    if (!forced && (app->IsPaused() || (app->GetLevel() && app->GetLevel()->GetModel()->IsPaused())))
        return;
    app->GetShared().optionsGuard = 1;
    app->SetPaused(1);
    Log("FGameDlg::GoToOptions");
    if (const char* file = OptionsFile(app->GetGameMode()))
        Show(file, nullptr);
}

void FGameDlg::OnAppLostFocus()
{
    Brevant* app = App();
    if (!app)
        return;
    if (OptionsFile(app->GetGameMode())) {
        app->SetPaused(1);
        GoToOptions(true);
        return;
    }
    // No options to come back through: the level waits while the window is away and goes on
    // when it returns (OnUpdate). A pause of its own (the end of the level) is left alone.
    if (!app->IsPaused() && app->GetLevel()) {
        app->SetPaused(1);
        pausedForFocus = 1;
    }
}

void FGameDlg::StoreBase(CKEMUIControl* control, ButtonBase& base, float time)
{
    // Kept in the parent's coordinates, where SetPosition puts it back.
    base.x = control->GetX();
    base.y = control->GetY();
    base.width = control->GetWidth();
    base.height = control->GetHeight();
    base.angle = 0;
    base.time = time;
}

void FGameDlg::RestoreBase(CKEMUIControl* control, const ButtonBase& base)
{
    control->SetPosition(base.x, base.y);
    control->SetSize(base.width, base.height);
}

void FGameDlg::OnLoaded()
{
    Brevant* app = App();
    const float now = app ? app->GetDrawnTime() : 0.0f;
    FModelParams* first = app ? app->GetLevelSettings()->GetModel(0) : nullptr;
    const bool fixed = first && first->IsFixed();
    panicButton = FindChild("use_panic");
    if (panicButton) {
        panicButton->SetVisible(!fixed);
        StoreBase(panicButton, panicBase, now);
    }
    if (CKEMUIControl* line = FindChild("create_line")) {
        line->SetVisible(!fixed);
        StoreBase(line, lineBase, now);
    }
    if (CKEMUIControl* surrender = FindChild("surrender"))
        surrender->SetVisible(fixed);
    // The arcade set-up's levels (and the developer level loader's) open no options: their way back is "leave".
    const bool options = app && OptionsFile(app->GetGameMode());
    if (CKEMUIControl* leave = FindChild("leave"))
        leave->SetVisible(!options);
    if (CKEMUIControl* button = FindChild("show_options"))
        button->SetVisible(options);
    UpdateZenButtons();
    UpdatePanicButton();
    if (panicButton)
        panicButton->SetEnabled(1);
    if (app)
        app->GetShared().optionsGuard = 0;
}

void FGameDlg::UpdateZenButtons()
{
    Brevant* app = App();
    const bool zen = app && app->GetGameMode() == Brevant::MODE_ZEN;
    FProfile* profile = app ? app->GetProfile() : nullptr;
    int32_t world = -1, level = -1;
    if (app)
        app->GetZenLevel(&world, &level);
    if (CKEMUIControl* prev = FindChild("prev_zen_level")) {
        prev->SetVisible(zen);
        if (zen)
            prev->SetEnabled(profile && profile->GetPrevZenRecord(world, level));
    }
    if (CKEMUIControl* next = FindChild("next_zen_level")) {
        next->SetVisible(zen);
        if (zen)
            next->SetEnabled(profile && profile->GetNextZenRecord(world, level));
    }
}

void FGameDlg::UpdatePanicButton()
{
    Brevant* app = App();
    if (!panicButton || !app)
        return;
    if (app->GetGameMode() == Brevant::MODE_QUEST && CurrentWorld(app) == 1) {
        // No panics in the first world.
        panicButton->SetVisible(0);
        panicButton->SetEnabled(0);
        return;
    }
    if (auto* label = dynamic_cast<CKEMUIStatic*>(panicButton))
        label->SetText("");
    FLevel* level = app->GetLevel();
    if (!level || level->GetPanicCount() == 0) {
        panicButton->SetEnabled(0);
        return;
    }
    panicButton->SetVisible(1);
    panicButton->SetEnabled(1);
    if (!level->GetModel()->IsDanger())
        RestoreBase(panicButton, panicBase);
}

void FGameDlg::UsePanic()
{
    Brevant* app = App();
    FLevel* level = app ? app->GetLevel() : nullptr;
    if (!level || !level->IsIdle() || level->GetModel()->IsPaused())
        return;
    if (dangerWaitsForPanic) {
        app->SetPaused(0);
        CloseTo(GetName());
        if (panicButton)
            panicButton->ReleaseCapture();
        dangerWaitsForPanic = 0;
        level->StartResumeCountdown();
    }
    level->UsePanic();
    UpdatePanicButton();
}

void FGameDlg::OnUpdate(float dt)
{
    Brevant* app = App();
    FLevel* level = app ? app->GetLevel() : nullptr;
    if (!level)
        return;
    FModelBase* board = level->GetModel();
    const bool panicLeft = level->GetPanicCount() > 0;

    // A click on the board: the board picks after this update, so its answer is read in the next.
    // A click the level does not take (a countdown before "go", its end) is refused aloud too.
    if (clickToJudge == 1) {
        clickToJudge = 2;
    } else if (clickToJudge == 2) {
        clickToJudge = 0;
        if (level->IsOver() || !level->TakesInput() || !board->IsCursorOnCube())
            PlayGameSound("invalid_click");
    }

    // Back from the background: play goes on after the "3, 2, 1" of a resume.
    if (pausedForFocus && app->IsActive()) {
        pausedForFocus = 0;
        app->SetPaused(0);
        if (level->IsIdle())
            level->StartResumeCountdown();
    }

    // 1. With no panic left the button shrinks about its centre and goes.
    if (panicButton && !panicLeft && panicButton->IsVisible()) {
        const float a = 200.0f * dt;
        panicButton->SetPosition(panicButton->GetX() + 0.69f * a, panicButton->GetY() + 0.5f * a);
        panicButton->SetSize(panicButton->GetWidth() - 1.38f * a, panicButton->GetHeight() - a);
        if (panicButton->GetWidth() <= 0 || panicButton->GetHeight() <= 0)
            panicButton->SetVisible(0);
    }

    // 2. and 3. The panic button pulses while a panic would help.
    const bool canAct = level->IsIdle() && !app->IsPaused();
    if (board->CanPanic() && !app->GetShared().boardHighlight) {
        if (panicButton && panicButton->IsEnabled() && panicLeft) {
            const float now = app->GetTotalTime();
            panicBase.angle += 400.0f * (now - panicBase.time);
            panicBase.time = now;
            if (panicBase.angle > 360.0f)
                panicBase.angle -= 360.0f;
            const float c = 10.0f * std::sin(panicBase.angle * 3.14159265f / 180.0f);
            panicButton->SetPosition(panicBase.x + c, panicBase.y + c);
            panicButton->SetSize(panicBase.width - 2 * c, panicBase.height - 2 * c);
        }
    } else if (panicButton && panicLeft) {
        RestoreBase(panicButton, panicBase);
    }

    // 4.
    if (CKEMUIControl* line = FindChild("create_line")) {
        line->SetEnabled(canAct);
        RestoreBase(line, lineBase);
    }
    if (CKEMUIControl* surrender = FindChild("surrender"))
        surrender->SetEnabled(canAct);
    UpdatePanicButton();

    // 5. Space answers the danger hint with a panic; never in the first world.
    if (dangerWaitsForPanic && KeyPressed(kSpaceKey) &&
        (app->GetGameMode() != Brevant::MODE_QUEST || CurrentWorld(app) > 1))
        UsePanic();

    // 6.
    CKEMUI* ui = UI();
    if (!ui || !ui->IsActiveDialog(this))
        return;
    level = app->GetLevel();
    if (!level)
        return;
    board = level->GetModel();

    // 7.
    if (app->GetGameMode() == Brevant::MODE_QUEST) {
        if (!board->IsFalling() && board->CanPanic()) {
            if (!ShowDangerHints())
                return;
        } else {
            dangerLatch = 0;
        }
    }

    // 8. The puzzle target notice, once per attempt.
    if (app->GetGameMode() == Brevant::MODE_PUZZLE && targetNoticeArmed) {
        const int32_t score = level->GetStatistics()->GetScore();
        int32_t reference = 0;
        int32_t world, levelId;
        app->GetPuzzleLevel(&world, &levelId);
        if (FProfile* profile = app->GetProfile())
            if (FProfilePuzzleRecord* record = profile->FindPuzzleRecord(world, levelId))
                reference = record->bestScore;
        if (FTaskBase* task = app->GetLevelSettings()->GetCurrentTask())
            reference = std::max(reference, task->GetTarget());
        if (score >= reference) {
            targetNoticeArmed = 0;
            app->SetPaused(1);
            Show("arcade_nf_target.xml", this);
            return;
        }
    }

#ifdef QUILLMERE_CHEATS
    // 9. Developer keys.
    if (KeyPressed(0x1A) || KeyPressed(0x1B)) {
        const int32_t delta = KeyPressed(0x1A) ? -1 : 1;
        app->DestroyLevel();
        app->StartQuestLevel(delta);
        return;
    }
    if (KeyPressed(0x18) && !app->IsPaused())
        surrenderRequested = 1;
    if (KeyPressed(0x1F))
        level->GetStatistics()->AddScore(1000000);
#endif

    // 10.
    if (surrenderRequested || level->IsFinished())
        EndLevel();
}

bool FGameDlg::ShowDangerHints()
{
    Brevant* app = App();
    FProfile* profile = app->GetProfile();
    FLevel* level = app->GetLevel();
    if (!profile)
        return true;
    if (profile->GetFlag(kFlagDanger2)) {
        app->GetShared().lastHint = kFlagDanger2;
        level->GetModel()->SetPaused(1);
        Show("danger2_dialog.xml", nullptr);
        app->GetShared().dangerCountdown = 5.0f;
        app->GetShared().boardHighlight = 1;
        profile->SetFlag(kFlagDanger2, 0);
        profile->Save();
        dangerLatch = 1;
    }
    if (dangerLatch)
        return false;
    if (CurrentWorld(app) > 1 && profile->GetFlag(kFlagDanger) && profile->GetFlag(kFlagDanger2) == 0) {
        dangerWaitsForPanic = 1;
        if (panicButton)
            panicButton->SetCapture();
        if (level->GetPanicCount() == 0) {
            level->SetPanicCount(1);
            if (panicButton) {
                RestoreBase(panicButton, panicBase);
                UpdatePanicButton();
            }
        }
        app->SetPaused(1);
        Show("danger_dialog.xml", nullptr);
        profile->SetFlag(kFlagDanger, 0);
        profile->Save();
        app->GetShared().lastHint = kFlagDanger;
        dangerLatch = 1;
        return false;
    }
    return true;
}

void FGameDlg::EndLevel()
{
    Brevant* app = App();
    FLevel* level = app->GetLevel();
    app->SetPaused(1);
    FProfile* profile = app->GetProfile();
    const int32_t mode = app->GetGameMode();
    if (mode == Brevant::MODE_QUEST && !level->IsWon() && profile && profile->GetFlag(kFlagFirstLoss)) {
        // The summary follows once the notice is closed.
        profile->SetFlag(kFlagFirstLoss, 0);
        Show("notification_firstloose.xml", nullptr);
        return;
    }
    surrenderRequested = 0;
    switch (mode) {
    case Brevant::MODE_QUEST:
        if (!app->GetShared().leaveGame)
            Show("quest_summary_dialog.xml", this);
        break;
    case Brevant::MODE_PUZZLE:
        Show("arcade_summary_dialog.xml", this);
        app->FinishLevel(0);
        break;
    case Brevant::MODE_ZEN:
        Show("zen_summary_dialog.xml", this);
        app->FinishLevel(0);
        break;
    default:
        // Arcade and the developer level loader book nothing, but the player is told that the
        // attempt is over, with its score, and "OK" leads back to the screen that started it.
        Show("summary_dialog.xml", this);
        break;
    }
}
