// What the list screens, the puzzle list, the option popups, the arcade set-up,
// the credits, the end of the quest and the play popups answer each message
// when no application runs: 1 keeps a message from the toolkit and from what
// lies below, 0 lets it go on. A derived screen answers what its parent
// answers for the messages it leaves to it.
#include "engine/ui/CKEMUIMessage.h"
#include "game/screens/FAllDlg.h"
#include "game/screens/FArcadeDlg.h"
#include "game/screens/FArcadeDlg2.h"
#include "game/screens/FCreditsDlg.h"
#include "game/screens/FDangerDialog.h"
#include "game/screens/FDizzyDlg.h"
#include "game/screens/FGameCompleteDialog.h"
#include "game/screens/FGameOptionsArcadeDlg.h"
#include "game/screens/FGameOptionsQuestDlg.h"
#include "game/screens/FProfileDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using MakeScreen = std::function<std::unique_ptr<CKEMUIControl>()>;
using MakeMessage = std::function<std::unique_ptr<CKEMUIMessage>()>;

template <class Screen>
MakeScreen Make()
{
    return [] { return std::make_unique<Screen>(nullptr); };
}

template <class Message, class... Args>
MakeMessage Msg(Args... args)
{
    return [=] { return std::make_unique<Message>(args...); };
}

MakeMessage Plain(int32_t type)
{
    return [=] { return std::make_unique<CKEMUIMessage>(type); };
}

// A notification without a sender, of any code (the toolkit names only some).
MakeMessage Notify(int32_t code)
{
    return [=] { return std::make_unique<CKEMUINotify>(code, nullptr, 0); };
}

struct AnswerCase {
    const char* what;
    MakeScreen screen;
    MakeMessage message;
    int32_t answer;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.what; }

class ScreenAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ScreenAnswers, AnswerAsTheScreenHandlesTheMessage)
{
    const AnswerCase& c = GetParam();
    std::unique_ptr<CKEMUIControl> screen = c.screen();
    std::unique_ptr<CKEMUIMessage> message = c.message();
    EXPECT_EQ(screen->OnMessage(message.get()), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenAnswers,
    ::testing::Values(
        // The lists keep every key and every selection report; a press is always theirs.
        AnswerCase{"list: Escape", Make<FAllDlg>(), Msg<CKEMUIKeyboardKeyDown>(1), 1},
        AnswerCase{"list: another key", Make<FProfileDlg>(), Msg<CKEMUIKeyboardKeyDown>(30), 1},
        AnswerCase{"list: selection", Make<FAllDlg>(), Notify(CKEMUI_NOTIFY_SEL_CHANGED), 1},
        AnswerCase{"list: double click", Make<FProfileDlg>(), Notify(CKEMUI_NOTIFY_DOUBLE_CLICK), 1},
        AnswerCase{"list: press", Make<FAllDlg>(), Notify(CKEMUI_NOTIFY_PRESSED), 1},
        AnswerCase{"list: activation", Make<FProfileDlg>(), Plain(CKEMUI_MSG_ACTIVATE), 0},
        // The puzzle list answers its own activation, and its parent's double click and press.
        AnswerCase{"puzzle list: activation", Make<FArcadeDlg2>(), Plain(CKEMUI_MSG_ACTIVATE), 1},
        AnswerCase{"puzzle list: double click", Make<FArcadeDlg2>(), Notify(CKEMUI_NOTIFY_DOUBLE_CLICK), 1},
        AnswerCase{"puzzle list: press", Make<FArcadeDlg2>(), Notify(CKEMUI_NOTIFY_PRESSED), 1},
        AnswerCase{"puzzle list: loaded", Make<FArcadeDlg2>(), Plain(CKEMUI_MSG_LOADED), 0},
        // The quest's options answer Loaded themselves and leave the rest to the options.
        AnswerCase{"quest options: loaded", Make<FGameOptionsQuestDlg>(), Plain(CKEMUI_MSG_LOADED), 1},
        AnswerCase{"quest options: activation", Make<FGameOptionsQuestDlg>(), Plain(CKEMUI_MSG_ACTIVATE), 1},
        AnswerCase{"quest options: redraw", Make<FGameOptionsQuestDlg>(), Msg<CKEMUIRedrawMsg>(0.0f), 1},
        AnswerCase{"quest options: stop drawing", Make<FGameOptionsQuestDlg>(), Plain(CKEMUI_MSG_LOOSE_DRAW), 1},
        AnswerCase{"quest options: update", Make<FGameOptionsQuestDlg>(), Msg<CKEMUIUpdate>(0.1f), 0},
        AnswerCase{"arcade options: loaded", Make<FGameOptionsArcadeDlg>(), Plain(CKEMUI_MSG_LOADED), 0},
        AnswerCase{"options: a press without a word", Make<FGameOptionsArcadeDlg>(), Notify(CKEMUI_NOTIFY_PRESSED), 0},
        // The arcade set-up keeps notifications of codes 0 and 1 and leaves the others.
        AnswerCase{"arcade: notify 0", Make<FArcadeDlg>(), Notify(0), 1},
        AnswerCase{"arcade: notify 1", Make<FArcadeDlg>(), Notify(1), 1},
        AnswerCase{"arcade: mouse enter", Make<FArcadeDlg>(), Notify(CKEMUI_NOTIFY_MOUSE_ENTER), 0},
        AnswerCase{"arcade: press", Make<FArcadeDlg>(), Notify(CKEMUI_NOTIFY_PRESSED), 1},
        AnswerCase{"arcade: loaded", Make<FArcadeDlg>(), Plain(CKEMUI_MSG_LOADED), 1},
        AnswerCase{"arcade: activation", Make<FArcadeDlg>(), Plain(CKEMUI_MSG_ACTIVATE), 0},
        // The credits swallow every press; the end of the quest lets one go on.
        AnswerCase{"credits: press", Make<FCreditsDlg>(), Notify(CKEMUI_NOTIFY_PRESSED), 1},
        AnswerCase{"credits: update", Make<FCreditsDlg>(), Msg<CKEMUIUpdate>(0.1f), 1},
        AnswerCase{"credits: activation", Make<FCreditsDlg>(), Plain(CKEMUI_MSG_ACTIVATE), 1},
        AnswerCase{"end of quest: press", Make<FGameCompleteDialog>(), Notify(CKEMUI_NOTIFY_PRESSED), 0},
        AnswerCase{"end of quest: activation", Make<FGameCompleteDialog>(), Plain(CKEMUI_MSG_ACTIVATE), 1},
        AnswerCase{"end of quest: update", Make<FGameCompleteDialog>(), Msg<CKEMUIUpdate>(0.1f), 0},
        // The danger hint keeps clicks from the board; a press other than "back" goes on.
        AnswerCase{"danger: mouse key", Make<FDangerDialog>(), Msg<CKEMUIMouseKeyDown>(10.0f, 10.0f, 0), 1},
        AnswerCase{"danger: lost focus", Make<FDangerDialog>(), Msg<CKEMUIAppLostFocus>(), 0},
        AnswerCase{"danger: press", Make<FDangerDialog>(), Notify(CKEMUI_NOTIFY_PRESSED), 0},
        AnswerCase{"danger: loaded", Make<FDangerDialog>(), Plain(CKEMUI_MSG_LOADED), 1},
        AnswerCase{"dizzy: activation", Make<FDizzyDlg>(), Plain(CKEMUI_MSG_ACTIVATE), 1},
        AnswerCase{"dizzy: stop drawing", Make<FDizzyDlg>(), Plain(CKEMUI_MSG_LOOSE_DRAW), 1},
        AnswerCase{"dizzy: update", Make<FDizzyDlg>(), Msg<CKEMUIUpdate>(0.1f), 0},
        AnswerCase{"dizzy: a press without a word", Make<FDizzyDlg>(), Notify(CKEMUI_NOTIFY_PRESSED), 0}));

// The list keeps the selection the list box reports, for "ok", "delete" and a double click.
TEST(ListScreens, KeepTheSelectionTheListReports)
{
    FProfileDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetSelection(), -1);
    CKEMUINotify report(CKEMUI_NOTIFY_SEL_CHANGED, nullptr, 3);
    dialog.OnMessage(&report);
    EXPECT_EQ(dialog.GetSelection(), 3);
}

} // namespace
