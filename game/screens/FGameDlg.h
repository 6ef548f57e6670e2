// The dialog over a running level: the head-up display's buttons (panic, new
// line, surrender, options, the zen level arrows), the pause, the danger
// hints, the puzzle target notice, the first-loss notice and the end of the
// level, when it opens the summary of the game mode. It takes every click
// over the board, so a click the board did not use can be told apart; the
// board reads the mouse itself. Closing it ends the running level.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"
#include "game/screens/FScreenUtil.h"

class FLevel;

class FGameDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FGameDlg(CKEMUIControl* parent);
    ~FGameDlg() override;
    CKEMUI_DECLARE_CLASS();

    int32_t CanTakeFocus() override { return 1; }
    int32_t HitTest(float, float) override { return 1; }

    int32_t OnPressed(CKEMUIMessage* message) override;
    // A button of the dialog took a mouse key: that click is no miss on the board.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;
    // The board draws itself; the dialog's own picture is its buttons.
    int32_t OnRedraw(CKEMUIMessage*) override { return 0; }
    int32_t OnUpdate(CKEMUIMessage* message) override;
    // The window went to the background: the options of the mode, or a pause until it returns.
    int32_t OnAppLostFocus() override;
    int32_t OnLoaded() override;
    int32_t OnMouseKeyDown(CKEMUIMessage* message) override;
    int32_t OnGainDraw() override;
    int32_t OnLoseDraw() override;

    // Opens the options popup of the game mode, pausing the game. A request
    // while the game or the board is paused is refused unless forced.
    void GoToOptions(bool forced);
    void UsePanic();
    void UpdatePanicButton();
    void UpdateZenButtons();

    bool IsSurrenderRequested() const { return surrenderRequested != 0; }
    bool IsDangerWaitingForPanic() const { return dangerWaitsForPanic != 0; }

private:
    struct ButtonBase {
        FControlRest rest;
        float angle = 0, time = 0;
    };

    // A frame of the running level, step by step. The steps that answer false end the frame.
    void UpdatePlay(float dt);
    // The answer to a click on the board, read one frame after the click.
    void JudgeBoardClick(FLevel& level);
    void ResumeAfterFocus(FLevel& level);
    void ShrinkSpentPanicButton(FLevel& level, float dt);
    void PulsePanicButton(FLevel& level);
    void EnableBoardButtons(FLevel& level);
    // Ends the first-danger hint's wait for a panic: the panic button lets go of the mouse.
    void EndDangerWait();
    // While the first-danger hint waits: Space uses a panic; a game resumed without one ends the wait.
    void FollowDangerWait();
    bool ShowQuestDangerHints(FLevel& level);
    // False when the update ends at a danger hint.
    bool ShowDangerHints();
    bool ShowPuzzleTargetNotice(FLevel& level);
#ifdef QUILLMERE_CHEATS
    bool ApplyDeveloperKeys(FLevel& level);
#endif
    void EndLevel();
    // The options popup of the game mode; null for the modes that have none (arcade, the
    // developer level loader).
    static const char* OptionsFile(int32_t mode);
    // The level settings' background file, null when they name none.
    static const char* LevelBackground();
    static void StoreBase(CKEMUIControl* control, ButtonBase& base, float time);

    int32_t targetNoticeArmed = 1;
    int32_t surrenderRequested = 0;
    int32_t dangerWaitsForPanic = 0;
    CKEMUIControl* panicButton = nullptr;
    ButtonBase panicBase;
    ButtonBase lineBase;
    uint8_t dangerLatch = 0;
    // The game was paused because the window went to the background, in a mode without options.
    uint8_t pausedForFocus = 0;
    // A click over the board, waiting for the board's pick to tell whether it met a cube:
    // 1 heard in this frame's input, 2 picked since.
    uint8_t clickToJudge = 0;
};
