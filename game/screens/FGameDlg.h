// The dialog over a running level: the head-up display's buttons (panic, new
// line, surrender, options, the zen level arrows), the pause, the danger
// hints, the puzzle target notice, the first-loss notice and the end of the
// level, when it opens the summary of the game mode. It takes every click
// over the board, so a click the board did not use can be told apart; the
// board reads the mouse itself. Closing it ends the running level.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FGameDlg : public CKEMUIDialog {
public:
    explicit FGameDlg(CKEMUIControl* parent);
    ~FGameDlg() override;
    CKEMUI_DECLARE_CLASS();

    int32_t CanTakeFocus() override { return 1; }
    int32_t HitTest(float, float) override { return 1; }
    int32_t OnMessage(CKEMUIMessage* message) override;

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
        float x = 0, y = 0, width = 0, height = 0;
        float angle = 0, time = 0;
    };

    int32_t OnPressed(CKEMUIMessage* message);
    void OnLoaded();
    void OnUpdate(float dt);
    // False when the update ends at a danger hint.
    bool ShowDangerHints();
    void EndLevel();
    // The window went to the background: the options of the mode, or a pause until it returns.
    void OnAppLostFocus();
    // The options popup of the game mode; null for the modes that have none (arcade, the
    // developer level loader).
    static const char* OptionsFile(int32_t mode);
    // The level settings' background file, null when they name none.
    static const char* LevelBackground();
    static void StoreBase(CKEMUIControl* control, ButtonBase& base, float time);
    static void RestoreBase(CKEMUIControl* control, const ButtonBase& base);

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
