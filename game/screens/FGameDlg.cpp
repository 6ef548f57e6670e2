#include "game/screens/FGameDlg.h"

#include "core/CKEMCore.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FBackgroundCache.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FModelBase.h"
#include "game/FModelParams.h"
#include "game/FProfile.h"
#include "game/FStatistics.h"
#include "game/FTaskBase.h"
#include "game/screens/FScreenUtil.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FGameDlg, "FGameDlg", CKEMUI_KIND_DIALOG);

namespace {

constexpr int32_t kSpaceKey = 0x39;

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

FGameDlg::FGameDlg(CKEMUIControl* parent) : FScreen(parent)
{
    if (Brevant* app = App())
        app->GetShared().leaveGame = 0;
}

FGameDlg::~FGameDlg()
{
    if (Brevant* app = App())
        app->DestroyLevel();
}

int32_t FGameDlg::OnOtherMessage(CKEMUIMessage* message)
{
    if (NotifyCode(message) != CKEMUI_NOTIFY_MOUSE_KEY_DOWN)
        return PassOn(message);
    Brevant* app = App();
    if (app && app->GetLevel())
        app->GetLevel()->SetClickTaken(true);
    return 1;
}

int32_t FGameDlg::OnUpdate(CKEMUIMessage* message)
{
    CKEMUIControl::OnUpdate(message);
    UpdatePlay(static_cast<CKEMUIUpdate*>(message)->dt);
    return 0;
}

int32_t FGameDlg::OnMouseKeyDown(CKEMUIMessage*)
{
    // Judged once the board has picked at this click (JudgeBoardClick): its cube flag is still
    // the one of the last frame's pointer, and a pointer moved and clicked within one frame (a
    // busy machine) would sound a valid click invalid and leave a miss unanswered.
    Brevant* app = App();
    if (app && app->GetLevel())
        clickToJudge = 1;
    return 1;
}

int32_t FGameDlg::OnGainDraw()
{
    // Back from a summary the player left: the level is over, so is this dialog.
    Brevant* app = App();
    if (app && app->GetShared().leaveGame)
        CloseScreensTo("");
    if (const char* background = LevelBackground())
        FBackgroundCache::Activate(background);
    return 0;
}

int32_t FGameDlg::OnLoseDraw()
{
    // Covered or closed: the screen below does not show the level's background.
    if (const char* background = LevelBackground())
        FBackgroundCache::Unload(background);
    return 0;
}

int32_t FGameDlg::OnPressed(CKEMUIMessage* message)
{
    Brevant* app = App();
    const std::string_view event = SenderEvent(message);
    if (!app)
        return 1;
    FLevel* level = app->GetLevel();
    if (event == "continue_game") {
        app->SetPaused(0);
    } else if (event == "surrender") {
        surrenderRequested = 1;
    } else if (event == "create_line") {
        if (level && level->IsIdle())
            level->GetModel()->Grow(0);
    } else if (event == "show_options") {
        GoToOptions(false);
    } else if (event == "panic") {
        if (dangerWaitsForPanic && level)
            level->AddPanics(1);
        UsePanic();
    } else if (event == "summary_end") {
        // Only a volume the quest summary lowered comes back: the player may have switched the
        // music since the volume was kept.
        if (app->GetShared().musicLowered) {
            app->SetMusicVolume(app->GetShared().savedMusicVolume);
            app->GetShared().musicLowered = 0;
        }
        app->GetShared().leaveGame = 1;
        FProfile* profile = app->GetProfile();
        if (!app->GetGameSettings().onlyBig && profile && profile->GetNewAchievementCount() > 0 &&
            app->GetGameMode() == Brevant::MODE_QUEST)
            OpenScreen(FDialogFiles::kHighscoresDialog, {.owner = this});
        else
            CloseScreensTo("");
    } else if (event == "award_ok") {
        CloseScreensTo("");
    } else if (event == "replay") {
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
    } else if (event == "prev_zen_level" || event == "next_zen_level") {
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
        return FDialogFiles::kGameoptionsQuestDialog;
    case Brevant::MODE_PUZZLE:
        return FDialogFiles::kGameoptionsArcadeDialog;
    case Brevant::MODE_ZEN:
        return FDialogFiles::kGameoptionsZenDialog;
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
        OpenScreen(file);
}

int32_t FGameDlg::OnAppLostFocus()
{
    Brevant* app = App();
    if (!app)
        return 0;
    if (OptionsFile(app->GetGameMode())) {
        app->SetPaused(1);
        GoToOptions(true);
        return 0;
    }
    // No options to come back through: the level waits while the window is away and goes on
    // when it returns (ResumeAfterFocus). A pause of its own (the end of the level) is left alone.
    if (!app->IsPaused() && app->GetLevel()) {
        app->SetPaused(1);
        pausedForFocus = 1;
    }
    return 0;
}

void FGameDlg::StoreBase(CKEMUIControl* control, ButtonBase& base, float time)
{
    // Kept in the parent's coordinates, where SetPosition puts it back.
    base.rest = FControlRest::Of(control);
    base.angle = 0;
    base.time = time;
}

int32_t FGameDlg::OnLoaded()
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
    return 0;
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
        panicBase.rest.PutBack(panicButton);
}

void FGameDlg::UsePanic()
{
    Brevant* app = App();
    FLevel* level = app ? app->GetLevel() : nullptr;
    if (!level || !level->IsIdle() || level->GetModel()->IsPaused())
        return;
    if (dangerWaitsForPanic) {
        app->SetPaused(0);
        CloseScreensTo(GetName());
        EndDangerWait();
        level->StartResumeCountdown();
    }
    level->UsePanic();
    UpdatePanicButton();
}

void FGameDlg::UpdatePlay(float dt)
{
    Brevant* app = App();
    FLevel* level = app ? app->GetLevel() : nullptr;
    if (!level)
        return;
    JudgeBoardClick(*level);
    ResumeAfterFocus(*level);
    ShrinkSpentPanicButton(*level, dt);
    PulsePanicButton(*level);
    EnableBoardButtons(*level);
    FollowDangerWait();

    // The rest opens popups and ends the level: only while no popup covers the dialog. A press
    // under a popup is the popup's: the board, which reads the mouse itself, is told to ignore it.
    CKEMUI* ui = CKEMUI::GetSingletonPtr();
    const bool onTop = ui && ui->IsActiveDialog(this);
    level->SetBoardCovered(!onTop);
    if (!onTop)
        return;
    level = app->GetLevel();
    if (!level || !ShowQuestDangerHints(*level) || !ShowPuzzleTargetNotice(*level))
        return;
#ifdef QUILLMERE_CHEATS
    if (!ApplyDeveloperKeys(*level))
        return;
#endif
    if (surrenderRequested || level->IsFinished())
        EndLevel();
}

void FGameDlg::JudgeBoardClick(FLevel& level)
{
    // The board picks after this update, so its answer is read in the next.
    // A click the level does not take (a countdown, its end) is refused aloud too.
    if (clickToJudge == 1) {
        clickToJudge = 2;
    } else if (clickToJudge == 2) {
        clickToJudge = 0;
        if (level.IsOver() || !level.TakesInput() || !level.GetModel()->IsCursorOnCube())
            PlayGameSound("invalid_click");
    }
}

void FGameDlg::ResumeAfterFocus(FLevel& level)
{
    // Back from the background: play goes on after the "3, 2, 1" of a resume.
    Brevant* app = App();
    if (pausedForFocus && app->IsActive()) {
        pausedForFocus = 0;
        app->SetPaused(0);
        if (level.IsIdle())
            level.StartResumeCountdown();
    }
}

void FGameDlg::ShrinkSpentPanicButton(FLevel& level, float dt)
{
    // With no panic left the button shrinks about its centre and goes.
    if (panicButton && level.GetPanicCount() <= 0 && panicButton->IsVisible()) {
        const float a = 200.0f * dt;
        panicButton->SetPosition(panicButton->GetX() + 0.69f * a, panicButton->GetY() + 0.5f * a);
        panicButton->SetSize(panicButton->GetWidth() - 1.38f * a, panicButton->GetHeight() - a);
        if (panicButton->GetWidth() <= 0 || panicButton->GetHeight() <= 0)
            panicButton->SetVisible(0);
    }
}

void FGameDlg::PulsePanicButton(FLevel& level)
{
    // The panic button pulses while a panic would help.
    Brevant* app = App();
    const bool panicLeft = level.GetPanicCount() > 0;
    if (level.GetModel()->CanPanic() && !app->GetShared().boardHighlight) {
        if (panicButton && panicButton->IsEnabled() && panicLeft) {
            const float now = app->GetTotalTime();
            panicBase.angle += 400.0f * (now - panicBase.time);
            panicBase.time = now;
            if (panicBase.angle > 360.0f)
                panicBase.angle -= 360.0f;
            const float c = 10.0f * std::sin(panicBase.angle * 3.14159265f / 180.0f);
            panicBase.rest.PutGrown(panicButton, -c);
        }
    } else if (panicButton && panicLeft) {
        panicBase.rest.PutBack(panicButton);
    }
}

void FGameDlg::EnableBoardButtons(FLevel& level)
{
    const bool canAct = level.IsIdle() && !App()->IsPaused();
    if (CKEMUIControl* line = FindChild("create_line")) {
        line->SetEnabled(canAct);
        lineBase.rest.PutBack(line);
    }
    if (CKEMUIControl* surrender = FindChild("surrender"))
        surrender->SetEnabled(canAct);
    UpdatePanicButton();
}

void FGameDlg::EndDangerWait()
{
    if (panicButton)
        panicButton->ReleaseCapture();
    dangerWaitsForPanic = 0;
}

void FGameDlg::FollowDangerWait()
{
    Brevant* app = App();
    if (!dangerWaitsForPanic)
        return;
    // The hint went without a panic (its "OK", or the options it was traded for, resumed the game):
    // the wait is over, so a later press of the panic button is an ordinary panic.
    if (!app->IsPaused()) {
        EndDangerWait();
        return;
    }
    // Space answers the danger hint with a panic; never in the first world.
    if (KeyPressed(kSpaceKey) && (app->GetGameMode() != Brevant::MODE_QUEST || CurrentWorld(app) > 1))
        UsePanic();
}

bool FGameDlg::ShowQuestDangerHints(FLevel& level)
{
    Brevant* app = App();
    if (app->GetGameMode() != Brevant::MODE_QUEST)
        return true;
    FModelBase* board = level.GetModel();
    if (!board->IsFalling() && board->CanPanic())
        return ShowDangerHints();
    dangerLatch = 0;
    return true;
}

bool FGameDlg::ShowPuzzleTargetNotice(FLevel& level)
{
    // Once per attempt.
    Brevant* app = App();
    if (app->GetGameMode() != Brevant::MODE_PUZZLE || !targetNoticeArmed)
        return true;
    const int32_t score = level.GetStatistics()->GetScore();
    int32_t reference = 0;
    int32_t world, levelId;
    app->GetPuzzleLevel(&world, &levelId);
    if (FProfile* profile = app->GetProfile())
        if (FProfilePuzzleRecord* record = profile->FindPuzzleRecord(world, levelId))
            reference = record->bestScore;
    if (FTaskBase* task = app->GetLevelSettings()->GetCurrentTask())
        reference = std::max(reference, task->GetTarget());
    if (score < reference)
        return true;
    targetNoticeArmed = 0;
    app->SetPaused(1);
    OpenScreen(FDialogFiles::kArcadeNfTarget, {.owner = this});
    return false;
}

#ifdef QUILLMERE_CHEATS
bool FGameDlg::ApplyDeveloperKeys(FLevel& level)
{
    Brevant* app = App();
    if (KeyPressed(0x1A) || KeyPressed(0x1B)) {
        const int32_t delta = KeyPressed(0x1A) ? -1 : 1;
        app->DestroyLevel();
        app->StartQuestLevel(delta);
        return false;
    }
    if (KeyPressed(0x18) && !app->IsPaused())
        surrenderRequested = 1;
    if (KeyPressed(0x1F))
        level.GetStatistics()->AddScore(1000000);
    return true;
}
#endif

bool FGameDlg::ShowDangerHints()
{
    Brevant* app = App();
    FProfile* profile = app->GetProfile();
    FLevel* level = app->GetLevel();
    if (!profile)
        return true;
    if (profile->GetFlag(kFlagDanger2Hint)) {
        app->GetShared().lastHint = kFlagDanger2Hint;
        level->GetModel()->SetPaused(1);
        OpenScreen(FDialogFiles::kDanger2Dialog);
        app->GetShared().dangerCountdown = 5.0f;
        app->GetShared().boardHighlight = 1;
        profile->SetFlag(kFlagDanger2Hint, 0);
        profile->Save();
        dangerLatch = 1;
    }
    if (dangerLatch)
        return false;
    if (CurrentWorld(app) > 1 && profile->GetFlag(kFlagDangerHint) && profile->GetFlag(kFlagDanger2Hint) == 0) {
        dangerWaitsForPanic = 1;
        if (panicButton)
            panicButton->SetCapture();
        if (level->GetPanicCount() == 0) {
            level->SetPanicCount(1);
            if (panicButton) {
                panicBase.rest.PutBack(panicButton);
                UpdatePanicButton();
            }
        }
        app->SetPaused(1);
        OpenScreen(FDialogFiles::kDangerDialog);
        profile->SetFlag(kFlagDangerHint, 0);
        profile->Save();
        app->GetShared().lastHint = kFlagDangerHint;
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
    if (mode == Brevant::MODE_QUEST && !level->IsWon() && profile && profile->GetFlag(kFlagFirstLossNotice)) {
        // The summary follows once the notice is closed.
        profile->SetFlag(kFlagFirstLossNotice, 0);
        OpenScreen(FDialogFiles::kNotificationFirstloose);
        return;
    }
    surrenderRequested = 0;
    switch (mode) {
    case Brevant::MODE_QUEST:
        if (!app->GetShared().leaveGame)
            OpenScreen(FDialogFiles::kQuestSummaryDialog, {.owner = this});
        break;
    case Brevant::MODE_PUZZLE:
        OpenScreen(FDialogFiles::kArcadeSummaryDialog, {.owner = this});
        app->FinishLevel(0);
        break;
    case Brevant::MODE_ZEN:
        OpenScreen(FDialogFiles::kZenSummaryDialog, {.owner = this});
        app->FinishLevel(0);
        break;
    default:
        // Arcade and the developer level loader book nothing, but the player is told that the
        // attempt is over, with its score, and "OK" leads back to the screen that started it.
        OpenScreen(FDialogFiles::kSummaryDialog, {.owner = this});
        break;
    }
}
