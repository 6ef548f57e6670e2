/*
 * Runs the quest level popup in one of two modes, chosen at load from the user data. Normally it
 * fills one task button per task from the current profile's records, opening each only after the
 * task before it is done. It picks the highest open task, shows that task's description with a
 * pulsing glow, and forwards task and help presses to its owner. In fly mode it hides its
 * controls, shrinks, and closes on its first update through its own fade-to-cube transition, while
 * the carried cube image is drawn over it with an opacity tied to the fade's alpha.
 */
#include "game/screens/FLevelDescDlg.h"

#include "engine/CKEMGame.h"
#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "game/screens/CKEMUITFadeToCube.h"
#include "game/screens/FMapArt.h"
#include "game/screens/FScreenUtil.h"
#include "game/screens/FTaskButton.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FLevelDescDlg, "FLevelDescDlg", CKEMUI_KIND_DIALOG);

namespace {

// The game's drawn time, or 0 when there is no game.
float DrawnTime()
{
    CKEMGame* game = CKEMGame::GetGame();
    return game ? game->GetDrawnTime() : 0.0f;
}

// The event words of the three task buttons; presses that carry them select a task.
bool IsTaskWord(std::string_view event)
{
    return event == "easy" || event == "medium" || event == "hard";
}

// Both outputs are zeroed first, so when any piece is missing the caller still gets world 0 and
// level 0, together with a null level.
FQuestLevel* PositionLevel(int32_t* world, int32_t* level)
{
    *world = *level = 0;
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    if (!profile || !app || !app->GetQuest())
        return nullptr;
    profile->GetPosition(world, level, nullptr);
    return app->GetQuest()->FindLevel(*world, *level);
}

} // namespace

// closeOnce starts at 1 so that fly mode closes on one update only; cubeImage -1 means no image is
// carried.
FLevelDescDlg::FLevelDescDlg(CKEMUIControl* parent)
    : FConfirmDlg(parent), closeOnce(1), pulseStart(0), taskButtons{}, selected(nullptr), taskDesc(nullptr),
      cubeImage(-1), fade(nullptr), flyMode(0)
{
}

FLevelDescDlg::~FLevelDescDlg()
{
    // The transition of the fly is a member: the dialog must not keep pointing at it.
    if (currentTransition == &flyTransition)
        currentTransition = nullptr;
}

int32_t FLevelDescDlg::OnRedraw(CKEMUIMessage*) { return 1; }

// Each time the popup is drawn, the default task is chosen again, which also restarts the glow;
// this does nothing in fly mode or when no button is open.
int32_t FLevelDescDlg::OnGainDraw()
{
    SelectDefaultTask();
    return 1;
}

int32_t FLevelDescDlg::OnActivate()
{
    // Pushed without a transition over the map, the popup is told it is on top but not that it is
    // drawn: the first activation chooses the task then.
    if (!selected)
        SelectDefaultTask();
    return FConfirmDlg::OnActivate();
}

int32_t FLevelDescDlg::OnOtherMessage(CKEMUIMessage* message)
{
    if (message->type != CKEMUI_MSG_TRANS_START)
        return FConfirmDlg::OnOtherMessage(message);
    // Outside fly mode, the normal transition start handles the message; in fly mode, the
    // fade-to-cube set up in OnLoaded becomes the current transition.
    if (!flyMode)
        return OnTransStart(message);
    currentTransition = &flyTransition;
    flyTransition.Start(this);
    return 1;
}

int32_t FLevelDescDlg::OnLoaded()
{
    const auto* record = static_cast<const FMapCubeRecord*>(GetUserData());
    if (record && record->flyMode) {
        flyMode = 1;
        // Fly mode is display only: the mouse is off and the interactive children are hidden.
        SetMouseEnabled(false);
        for (const char* name : {"play", "back", "task_desc", "hint_help"})
            if (CKEMUIControl* child = FindChild(name))
                child->SetVisible(0);
        // The height shrinks by 80 while the top moves down 40, which keeps the vertical centre: a
        // popup 400 high at y 100 becomes 320 high at y 140, and both are centred at 300.
        SetSize(GetWidth(), GetHeight() - 80);
        SetPosition(GetX(), GetY() + 40);
        cubeImage = record->texture;
        fade = new CKEMUITFadeToCube();
        fade->color = CKEMColorRGBA(1, 1, 1, 1);
        fade->targetSize = CKEMVector2(record->width, record->height);
        // The record gives the cube's centre, but the fade wants its top-left corner, so a cube 64
        // wide centred at x 300 gives 268.
        fade->targetPosition = CKEMVector2(record->x - record->width / 2, record->y - record->height / 2);
        flyTransition.AddAnimation(fade);
        if (CKEMUIControl* holder = FindChild("anim_holder")) {
            SetMapElementTexture(holder, 0, cubeImage);
            // The holder carries the cube image, with its normal-state tint set to 0.
            ElementOf(holder, 0)->texColor.colors[CKEMUI_STATE_NORMAL] = 0;
        }
    }

    taskDesc = FindChild("task_desc");
    int32_t w, l;
    // Without a level or a profile record, the caption is still set but no buttons are filled, so
    // taskButtons stay null and no default task is ever chosen.
    FQuestLevel* level = PositionLevel(&w, &l);
    std::string caption;
    FormatGameString(&caption, "world_level_p", w, l);
    SetCaption(caption);
    // The popup draws no frame of its own: a "caption" label of the layout shows the level's name.
    if (auto* label = dynamic_cast<CKEMUIStatic*>(FindChild("caption")))
        label->SetText(caption.c_str());
    FProfile* profile = CurrentProfile();
    FProfileLevelRecord* record2 = profile ? profile->FindLevelRecord(w, l) : nullptr;
    if (!level || !record2)
        return 1;
    const std::vector<FTaskBase*>& tasks = level->GetSettings()->GetTasks();
    // A level with fewer tasks shows fewer buttons.
    for (int32_t i = int32_t(tasks.size()); i < 3; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "task_btn%d", i);
        if (CKEMUIControl* unused = FindChild(name))
            unused->SetVisible(0);
    }
    // Starts at 1 so the first task is always open. Each later button is enabled only when the
    // task before it is done, and otherwise gets 1 as SetTask's last argument. With done flags 1,
    // 0, 0, buttons 0 and 1 are enabled and button 2 is disabled.
    int32_t previousDone = 1;
    for (int32_t i = 0; i < 3 && i < int32_t(tasks.size()); ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "task_btn%d", i);
        auto* button = dynamic_cast<FTaskButton*>(FindChild(name));
        if (!button)
            continue;
        FProfileTaskResult& result = record2->tasks[i];
        button->SetTask(tasks[size_t(i)], &result.best, result.done, previousDone == 0 ? 1 : 0);
        button->SetEnabled(i == 0 || previousDone ? 1 : 0);
        taskButtons[i] = button;
        previousDone = result.done;
    }
    return 1;
}

void FLevelDescDlg::SelectDefaultTask()
{
    if (flyMode)
        return;
    // Scans from the last task down, so the highest enabled one wins: with tasks 0 and 1 done,
    // task 2 is chosen; with only task 0 done, task 1.
    for (int32_t i = 2; i >= 0; --i)
        if (taskButtons[i] && taskButtons[i]->IsEnabled()) {
            SelectTask(taskButtons[i]);
            RefreshDescription();
            return;
        }
}

void FLevelDescDlg::SelectTask(CKEMUIControl* button)
{
    // The old choice may give up the focus again, while the new one is made to keep it, so the
    // focus stays on the chosen task.
    if (selected)
        selected->SetCanReleaseFocus(1);
    selected = button;
    if (!button)
        return;
    button->SetFocus();
    button->SetCanReleaseFocus(0);
    if (parent) {
        // The owner hears a Pressed notification built for the button, as if the button itself had
        // been pressed.
        CKEMUINotifyPressed pressed(button);
        parent->Notify(&pressed);
    }
}

void FLevelDescDlg::RefreshDescription()
{
    if (!taskDesc)
        return;
    int32_t w, l;
    PositionLevel(&w, &l);
    // The text comes from the focused button that has a task; when there is none, the text stays
    // as it was, but the glow still restarts.
    for (FTaskButton* button : taskButtons)
        if (button && button->HasFocus() && button->GetTask()) {
            std::string text;
            button->GetTask()->GetDescription(&text, nullptr);
            if (auto* label = dynamic_cast<CKEMUIStatic*>(taskDesc))
                label->SetText(text.c_str());
            break;
        }
    pulseStart = DrawnTime();
}

float FLevelDescDlg::DescriptionGlowAt(float now) const
{
    // The phase starts at 3π/2, so the glow is 0 at pulseStart, 0.15 after about 0.31 s, and peaks
    // at 0.3 after about 0.63 s. The period is 2π/5 ≈ 1.26 s, and fmod keeps the sine's argument
    // small.
    const float f = 1.0f + std::sin(std::fmod((now - pulseStart) * 5.0f + 4.71239f, 6.28319f));
    return 0.15f * f;
}

int32_t FLevelDescDlg::OnUpdate(CKEMUIMessage*)
{
    if (flyMode) {
        // closeOnce limits the fly-mode close to the first update; later updates only answer 1.
        if (closeOnce) {
            closeOnce = 0;
            CloseScreensTo("");
        }
        return 1;
    }
    if (taskDesc && taskDesc->GetElementCount() > 0) {
        const float c = DescriptionGlowAt(DrawnTime());
        const uint32_t glow = uint32_t(CKEMColorRGBA(c, c, c, c));
        CKEMUIColorBlend& blend = taskDesc->GetElement(0)->textColor;
        // The glow is written both as the second text colour's normal-state value and as its
        // current value, so the value in use changes as well as the stored one.
        blend.colors2[CKEMUI_STATE_NORMAL] = glow;
        blend.current2 = glow;
    }
    return 1;
}

int32_t FLevelDescDlg::OnPressed(CKEMUIMessage* message)
{
    CKEMUIControl* sender = message->sender;
    const std::string_view event = SenderEvent(message);
    if (IsTaskWord(event)) {
        SelectTask(sender);
        // The owner also gets the original press, after the Pressed notification that SelectTask
        // already sent.
        if (parent)
            parent->Notify(message);
        RefreshDescription();
        return 1;
    }
    if (event == "ld_help" || event == "show_help") {
        // The event word is rewritten under the view: nothing reads it after this.
        sender->SetEvent("show_help");
        if (parent)
            parent->Notify(message);
        else
            FConfirmDlg::OnPressed(message);
        return 1;
    }
    return FConfirmDlg::OnPressed(message);
}

int32_t FLevelDescDlg::OnDoubleClick(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (IsTaskWord(event)) {
        if (parent)
            parent->Notify(message);
        // A double click on a task closes the popup after telling the owner; other double clicks
        // are answered without any action.
        CloseScreensTo("");
    }
    return 1;
}

int32_t FLevelDescDlg::OnAfterRedraw(CKEMUIMessage*)
{
    // Only fly mode, with a fade and a carried image, draws anything here.
    if (!flyMode || !fade || cubeImage < 0 || !g_pRenderer)
        return 1;
    const float a = fade->color.a;
    g_pRenderer->SetColor(CKEMColorRGBA::one);
    float x, y;
    GetScreenPosition(x, y);
    // The image's alpha is 1 − a³ of the fade's alpha a: a = 1 gives 0, a = 0.5 gives 0.875, and a
    // = 0 gives a fully opaque image.
    const uint32_t colour = uint32_t(CKEMColorRGBA(1, 1, 1, 1 - a * a * a));
    // Drawn 500 by 500, 100 to the right of the popup's screen position.
    DrawMapImage(cubeImage, x + 100, y, 500, 500, colour);
    return 1;
}
