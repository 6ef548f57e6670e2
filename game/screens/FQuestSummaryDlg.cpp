/*
 * Runs the end-of-quest summary. Build, called from OnLoaded, finds the controls, books the level,
 * lays out the completed or the failed view, and grades four bonuses into fill amounts whose sum,
 * capped at 100, is total. A completed level also gets a medal and a profile save. OnUpdate
 * advances t, and Progress ramps from 0 to total over length. As progress passes each bonus's
 * running share, its row appears and its icon flies to the bar. DrawProgress, called after each
 * redraw, draws the bar in the colour UpdateBarColor picks, and that same call reveals the silver
 * and gold medals.
 */
#include "game/screens/FQuestSummaryDlg.h"
#include "game/screens/FScreenUtil.h"

#include "devices/CKEMTexture.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerBase.h"
#include "engine/ui/CKEMUIImageHolder.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/FGameText.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FMath.h"
#include "game/FProfile.h"
#include "game/FTaskBase.h"

#include "game/FAnimationSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

CKEMUI_IMPLEMENT_CLASS(FQuestSummaryDlg, "FQuestSummaryDlg", CKEMUI_KIND_DIALOG);

namespace {

// Thirds of 100 set the medal bands, and the bar's colour bands follow them.
constexpr float kBronzeLimit = 33.3333f;
constexpr float kSilverLimit = 66.6666f;
constexpr uint32_t kBronze = 0xFF935E26;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGold = 0xFFFFD018;
// A bonus gets a row once its fill reaches 14; 28 is one bonus's largest fill, and four of them
// can reach 112 before the cap at 100.
constexpr float kRowFill = 14.0f;
constexpr float kFullFill = 28.0f;

// Icon names in bonus order, and the bonus each row position takes its base from.
const char* const kIconNames[FQuestSummaryDlg::BONUS_COUNT] = {"combo_bonus", "group_bonus", "perfect_bonus",
                                                               "time_bonus"};
const char* const kRowLabelNames[FQuestSummaryDlg::BONUS_COUNT] = {"combo_about", "perfect_about", "group_about",
                                                                   "time_about"};
// Row r is laid out where icon kBaseOrder[r] first stood, so the slots go combo, perfect, group,
// time, whichever bonuses fill them.
const int32_t kBaseOrder[FQuestSummaryDlg::BONUS_COUNT] = {FQuestSummaryDlg::COMBO, FQuestSummaryDlg::PERFECT,
                                                           FQuestSummaryDlg::GROUP, FQuestSummaryDlg::TIME};
// Indexed by bonus, as icons is, so a clicked icon finds its explanation screen.
const char* const kExplanations[FQuestSummaryDlg::BONUS_COUNT] = {
    FDialogFiles::kConfirmNewTask0202, FDialogFiles::kConfirmNewTask0203, FDialogFiles::kConfirmNewTask0205,
    FDialogFiles::kConfirmNewTask0204};

uint32_t Rgb(float r, float g, float b)
{
    // Each channel is clamped to 0..255 and packed with full alpha above red, green and blue.
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

int32_t LoadTexture(const char* name)
{
    // The id stays -1 when there is no resource manager.
    int32_t id = -1;
    if (g_pResourceManager)
        g_pResourceManager->LoadTexture(name, &id);
    return id;
}

void MoveTo(CKEMUIControl* control, float x, float y)
{
    if (control)
        control->SetPosition(x, y);
}

void MoveBy(CKEMUIControl* control, float dx, float dy)
{
    if (control)
        control->SetPosition(control->GetX() + dx, control->GetY() + dy);
}

// A label at (x, y) whose text is centred there.
void PlaceCentred(CKEMUIStatic* label, float x, float y)
{
    if (!label)
        return;
    label->SetPosition(x, y);
    label->SetAlignment(CKEMUI_ALIGN_CENTER);
}

} // namespace

FQuestSummaryDlg::FQuestSummaryDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}

FQuestSummaryDlg::~FQuestSummaryDlg()
{
    if (flights)
        flights->Clear();
}

CKEMUIStatic* FQuestSummaryDlg::Label(const char* name)
{
    return static_cast<CKEMUIStatic*>(FindChild(name));
}

int32_t FQuestSummaryDlg::OnLoaded()
{
    Build();
    return 0;
}

int32_t FQuestSummaryDlg::OnRedraw(CKEMUIMessage*)
{
    RedrawDialogFrame(this);
    return 0;
}

int32_t FQuestSummaryDlg::OnAfterRedraw(CKEMUIMessage*)
{
    DrawProgress();
    return 0;
}

int32_t FQuestSummaryDlg::OnPressed(CKEMUIMessage* message)
{
    // "why" opens its explanation by its own navigation.
    if (message->sender && std::strcmp(message->sender->GetName(), "why") == 0)
        return 1;
    return FConfirmDlg::OnPressed(message);
}

int32_t FQuestSummaryDlg::OnMouseKeyDown(CKEMUIMessage*)
{
    // A click matters only over a hovered icon; the hover then ends so the icon returns to its
    // rest size.
    if (!hovered)
        return 0;
    for (int32_t b = 0; b < BONUS_COUNT; ++b) {
        if (icons[b] == hovered) {
            OpenScreen(kExplanations[b]);
            break;
        }
    }
    EndHover();
    return 0;
}

int32_t FQuestSummaryDlg::OnOtherMessage(CKEMUIMessage* message)
{
    switch (NotifyCode(message)) {
    case CKEMUI_NOTIFY_MOUSE_ENTER:
        StartHover(message->sender);
        return 0;
    case CKEMUI_NOTIFY_MOUSE_LEAVE:
        EndHover();
        return 0;
    default:
        return FConfirmDlg::OnOtherMessage(message);
    }
}

void FQuestSummaryDlg::StartHover(CKEMUIControl* sender)
{
    // Only the bonus icons can start a hover; any earlier hover is put back first, so at most one
    // icon is grown.
    for (CKEMUIControl* icon : icons) {
        if (icon && icon == sender) {
            EndHover();
            hovered = icon;
            hoveredRest = FControlRest::Of(icon);
        }
    }
}

void FQuestSummaryDlg::EndHover()
{
    if (!hovered)
        return;
    hoveredRest.PutBack(hovered);
    hovered = nullptr;
}

void FQuestSummaryDlg::FindControls()
{
    taskState = Label("task_state");
    worldLevel = Label("world_level");
    taskLevel = Label("task_level");
    targetVal = Label("target_val");
    curVal = Label("cur_val");
    for (int32_t b = 0; b < BONUS_COUNT; ++b) {
        icons[b] = FindChild(kIconNames[b]);
        rowLabels[b] = Label(kRowLabelNames[b]);
    }
    bronze = FindChild("bronze");
    silver = FindChild("silver");
    gold = FindChild("gold");
    // Cleared first so SetPulsing records bronze's rest without putting back an earlier control.
    pulsing = nullptr;
    SetPulsing(bronze);
    bonusLine = FindChild("bonus_line");
    cubeAward = FindChild("cube_award");
}

void FQuestSummaryDlg::LowerMusic()
{
    Brevant* app = App();
    CKEMSoundManagerBase* sound = CKEMSoundManagerBase::GetSingletonPtr();
    if (!app || !sound)
        return;
    // The music volume is always saved. It is lowered only for a completed task whose sound volume
    // is below 0.66 of it; for example, saved 0.9 and sound 0.5 (below 0.594) set the music to
    // 0.33.
    float& saved = app->GetShared().savedMusicVolume;
    saved = sound->GetMusicVolume();
    // A won level's fanfare is heard over the music; "summary_end" gives the volume back.
    if (app->IsTaskCompleted() && sound->GetSoundVolume() < 0.66f * saved) {
        sound->SetMusicVolume(0.66f * sound->GetSoundVolume());
        app->GetShared().musicLowered = 1;
    }
}

void FQuestSummaryDlg::Build()
{
    FindControls();
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    // Without a profile or a running level, only the controls are found.
    if (!profile || !app->GetLevel())
        return;
    int32_t world = 0, levelId = 0, task = 0;
    // The profile's position is read before the level state is reset and the level is booked with
    // 0; a completed level is booked again with 1 in BookMedal.
    profile->GetPosition(&world, &levelId, &task);
    app->ResetLevelState();
    app->FinishLevel(0);

    // Must run before GradeBonuses, because UseRow moves icons onto these saved places.
    SaveRowPlaces();
    LowerMusic();
    completed = app->IsTaskCompleted() != 0;
    if (completed)
        LayOutCompleted();
    else
        LayOutFailed();

    const int32_t seconds = FillTexts(world, levelId);
    GradeBonuses(seconds);
    if (CKEMUIStatic* score = Label("score"))
        score->SetText(FormatText("LEVEL SCORE: %d", profile->GetLastStatistics()->GetScore()).c_str());
    // The cap keeps the bar and the medal bands within 0..100.
    total = std::min(100.0f, fill[COMBO] + fill[GROUP] + fill[PERFECT] + fill[TIME]);
    if (completed)
        BookMedal(world, levelId);

    // Runs after total is known, since the fill's length depends on it.
    LoadFlights();
    // Needs usedRows, so it must follow the grading.
    if (completed)
        CloseUpRows();
}

void FQuestSummaryDlg::SaveRowPlaces()
{
    for (int32_t r = 0; r < BONUS_COUNT; ++r) {
        if (CKEMUIControl* icon = icons[kBaseOrder[r]]) {
            basePos[r][0] = icon->GetX();
            basePos[r][1] = icon->GetY();
        }
    }
}

int32_t FQuestSummaryDlg::FillTexts(int32_t world, int32_t levelId)
{
    Brevant* app = App();
    if (taskState) {
        taskState->SetText(GetGameString(completed ? "quest_sum_dlg_complete" : "quest_sum_dlg_incomplete"));
        if (taskState->GetElementCount() > 0)
            taskState->GetElement(0)->textColor.Init(0xFFC8FFC8, 0xC8808080, 0);
        taskState->SetTextScale(1.5f);
    }
    if (worldLevel) {
        std::string text;
        FormatGameString(&text, "world_level_p", world, levelId);
        worldLevel->SetText(text.c_str());
    }
    FLevel* level = app->GetLevel();
    // The description is built once without a level, giving the target, and once with the running
    // level, giving the value reached.
    if (FTaskBase* current = app->GetLevelSettings()->GetCurrentTask()) {
        std::string text;
        current->GetDescription(&text, nullptr);
        if (targetVal)
            targetVal->SetText(text.c_str());
        text.clear();
        current->GetDescription(&text, level);
        if (curVal)
            curVal->SetText(text.c_str());
    }
    const int32_t seconds = int32_t(level->GetElapsed());
    if (CKEMUIStatic* timeVal = Label("time_val"))
        timeVal->SetText(FormatText(seconds % 60 < 10 ? "%d:0%d" : "%d:%d", seconds / 60, seconds % 60).c_str());
    return seconds;
}

void FQuestSummaryDlg::LoadFlights()
{
    t = 0;
    // The fill takes total/10 in the units of dt; total 56 gives 5.6.
    length = total / 10.0f;
    flights = std::make_unique<FAnimationSet>();
    flyDefinition = flights->LoadDefinition("media\\animations\\shadow_move.xml");
    // Fly picks the longer definition for bonuses whose fill exceeds 24.
    flyDefinitionLong = flights->LoadDefinition("media\\animations\\shadow_move2.xml");
}

void FQuestSummaryDlg::CloseUpRows()
{
    float shrink = 0;
    // Fewer used rows shrink the dialog more. With one or three rows, the lone label in the last
    // line is moved down by kLoneRowDrop; three or four rows keep the full height.
    switch (usedRows) {
    case 0:
        shrink = kNoRowShrink;
        break;
    case 1:
        MoveBy(rowLabels[0], 0, kLoneRowDrop);
        shrink = kOneLineShrink;
        break;
    case 2:
        shrink = kOneLineShrink;
        break;
    case 3:
        MoveBy(rowLabels[2], 0, kLoneRowDrop);
        break;
    default:
        break;
    }
    // The controls below the rows move up by the shrink; Shrink then moves the buttons and resizes
    // the dialog.
    for (const char* name : {"target_text", "time_txt", "time_val", "target_val", "score", "total_cubes", "cur_val",
                             "hs_line1", "hs_line2"})
        MoveBy(FindChild(name), 0, -shrink);
    if (CKEMUIControl* line = FindChild("hs_line1"))
        line->SetVisible(1);
    if (CKEMUIControl* line = FindChild("hs_line2"))
        line->SetVisible(1);
    Shrink(shrink);
}

void FQuestSummaryDlg::LayOutFailed()
{
    SetCaption("TRY AGAIN");
    if (CKEMUIControl* replay = FindChild("replay"))
        replay->SetVisible(1);
    if (CKEMUIControl* score = FindChild("score")) {
        score->SetVisible(0);
        // The score stays hidden, parked at y 40, in the failed layout, whose labels are placed at
        // fixed points centred on x 200.
        score->SetPosition(score->GetX(), 40);
    }
    Shrink(kFailedShrink);
    if (CKEMUIStatic* timeText = Label("time_txt")) {
        PlaceCentred(timeText, 200, 180);
        timeText->SetText("TIME SPENT:");
    }
    PlaceCentred(Label("time_val"), 200, 200);
    // The reached value stands under its "got" label, which takes the row below the header.
    PlaceCentred(curVal, 200, 80);
    if (CKEMUIControl* got = FindChild("got"))
        got->SetVisible(1);
    PlaceCentred(targetVal, 200, 125);
    if (CKEMUIControl* line = FindChild("hs_line1"))
        line->SetPosition(line->GetX(), 101);
    if (CKEMUIControl* line = FindChild("hs_line2"))
        line->SetPosition(line->GetX(), 160);
    MoveTo(FindChild("target_text"), 200, 105);
}

void FQuestSummaryDlg::LayOutCompleted()
{
    Brevant* app = App();
    if (bronze)
        bronze->SetVisible(1);
    if (CKEMGame* game = CKEMGame::GetGame())
        startTime = game->GetTotalTime();
    if (targetVal)
        targetVal->SetVisible(0);
    CKEMUIControl* targetText = FindChild("target_text");
    if (targetText) {
        targetText->SetVisible(0);
        // The time rows take the hidden target text's row, with y truncated to a whole number.
        const float y = float(int32_t(targetText->GetY()));
        for (const char* name : {"time_txt", "time_val"})
            if (CKEMUIControl* c = FindChild(name))
                c->SetPosition(c->GetX(), y);
    }
    if (bonusLine) {
        bonusLine->SetVisible(1);
        // Kept as the bar width Fly falls back on when the bar texture is missing.
        bonusLineWidth = bonusLine->GetWidth();
    }
    progressTexture = LoadTexture("complete_progress");
    lineTexture = LoadTexture("line");
    CKEMUIStatic* end = Label("summary_end");
    CKEMUIControl* replay = FindChild("replay");
    if (end) {
        end->SetText("OK");
        // The end button is centred, copies up to three of replay's elements, and stays hidden
        // until the fill ends in OnUpdate.
        end->SetPosition((width - end->GetWidth()) / 2.0f, end->GetY());
        end->SetVisible(0);
        for (int32_t i = 0; replay && i < 3 && i < replay->GetElementCount(); ++i)
            end->SetElement(i, replay->GetElement(i));
    }
    if (CKEMUIStatic* cubes = Label("total_cubes")) {
        cubes->SetText(FormatText("TOTAL CUBES: %d", app->GetProfile()->GetTotalStatistics()->GetCubes(7)).c_str());
        cubes->SetVisible(1);
    }
}

void FQuestSummaryDlg::UseRow(int32_t bonus, const char* textKey, int32_t arg)
{
    // Rows are handed out in grading order; if only perfect and time earn rows, perfect takes row
    // 0 at the combo icon's first place, with rowLabels[0].
    const int32_t r = usedRows++;
    row[bonus] = r;
    if (rowLabels[r]) {
        std::string text;
        FormatGameString(&text, textKey, arg);
        rowLabels[r]->SetText(text.c_str());
    }
    if (icons[bonus])
        icons[bonus]->SetPosition(basePos[r][0], basePos[r][1]);
}

namespace {

void SetIconPicture(CKEMUIControl* icon, const char* image)
{
    // Only a control whose class is exactly CKEMUIImageHolder changes its picture.
    if (icon && icon->GetRuntimeClass() == &CKEMUIImageHolder::classInfo)
        static_cast<CKEMUIImageHolder*>(icon)->SetImage(image);
}

} // namespace

void FQuestSummaryDlg::GradeBonuses(int32_t seconds)
{
    Brevant* app = App();
    const FStatistics* stats = app->GetProfile()->GetLastStatistics();
    const FLevelSettings* settings = app->GetLevelSettings();

    const int32_t combo = stats->GetLongestCombo();
    // Each combo adds 3.5, capped at 28: a combo of 4 gives 14 and a row, while a combo of 3 gives
    // 10.5 and no row.
    fill[COMBO] = std::min(kFullFill, 3.5f * float(combo));
    if (combo > 6)
        SetIconPicture(icons[COMBO], "af_combo_2");
    if (fill[COMBO] >= kRowFill)
        UseRow(COMBO, "summary_wh_combo", combo);

    const int32_t big = settings->GetBigGroup(), huge = settings->GetHugeGroup();
    const int32_t biggest = stats->GetBiggestGroup();
    // The fill is relative to the huge size; a group of 6 against a huge of 10 gives 16.8. A huge
    // of 0 or less gives the full fill. A row also needs the group to exceed the big size.
    fill[GROUP] = huge > 0 ? std::min(kFullFill, kFullFill * float(biggest) / float(huge)) : kFullFill;
    if (biggest > big) {
        if (biggest >= huge)
            SetIconPicture(icons[GROUP], "af_group_2");
        if (fill[GROUP] >= kRowFill) {
            groupHasRow = 1;
            UseRow(GROUP, biggest >= huge ? "summary_wh_biggroup" : "summary_wh_mediumgroup", 0);
        }
    }

    const int32_t perfects = stats->GetPerfects();
    // No perfect gives 1, one gives 14 with a row, and two or more give 28 with the second
    // picture.
    if (perfects <= 0) {
        fill[PERFECT] = 1;
    } else if (perfects == 1) {
        fill[PERFECT] = kRowFill;
        UseRow(PERFECT, "summary_wh_1perfect", 0);
    } else {
        fill[PERFECT] = kFullFill;
        SetIconPicture(icons[PERFECT], "af_perfect_2");
        UseRow(PERFECT, "summary_wh_perfect", 0);
    }

    const float limit = settings->GetTime();
    const float spent = float(seconds);
    // Against a limit of 120 s, 120 or less gives 28, 150 gives 14, and 181 (over 180) gives 1 and
    // no row.
    if (spent > 1.5f * limit) {
        fill[TIME] = 1;
    } else if (spent <= limit) {
        fill[TIME] = kFullFill;
        SetIconPicture(icons[TIME], "af_time_2");
        UseRow(TIME, "summary_wh_superquick", 0);
    } else {
        fill[TIME] = kRowFill;
        UseRow(TIME, "summary_wh_quick", 0);
    }
}

void FQuestSummaryDlg::BookMedal(int32_t world, int32_t levelId)
{
    Brevant* app = App();
    FProfile* profile = app->GetProfile();
    // Total 50 falls in the middle band and earns medal 2.
    medal = total < kBronzeLimit ? 1 : total < kSilverLimit ? 2 : 3;
    profile->SetPosition(world, levelId, medal);
    const FProfileLevelRecord* record = profile->FindLevelRecord(world, levelId);
    const int32_t done = record ? record->CountTasksDone() : 0;
    // Worlds are counted from 1 here, but the world records are indexed from 0.
    if (FProfileWorldRecord* counts = profile->GetWorldRecord(world - 1)) {
        // Only a better medal moves the level from its old bucket to the new one; done 1 and medal
        // 3 take 1 from levelsWith1 and add 1 to levelsWith3, while done 0 only adds.
        if (medal > done) {
            int32_t* byDone[4] = {nullptr, &counts->levelsWith1, &counts->levelsWith2, &counts->levelsWith3};
            if (done > 0 && done < 4)
                *byDone[done] = SaturatingAdd(*byDone[done], -1);
            *byDone[medal] = SaturatingAdd(*byDone[medal], 1);
        }
        if (levelId == 9 || (world == 1 && levelId == 8))
            counts->enabled = 1;
    }
    profile->UpdateWorldPedestal(world - 1);
    // The second booking marks the medal's tasks done; the profile is written after it.
    app->FinishLevel(1);
    profile->Save();
}

void FQuestSummaryDlg::Shrink(float d)
{
    MoveBy(FindChild("summary_end"), 0, -d);
    MoveBy(FindChild("replay"), 0, -d);
    // The height drops by d while y moves down by d/2, so the dialog keeps its centre; the buttons
    // move up by d to stay inside.
    SetSize(width, height - d);
    SetPosition(x, y + d / 2.0f);
}

float FQuestSummaryDlg::Progress() const
{
    // Returns total once the fill is over, and also when length is 0 (a total of 0). With total 56
    // and length 5.6, t 2.8 gives 28.
    if (t >= length || length <= 0)
        return total;
    return t / length * total;
}

void FQuestSummaryDlg::SetPulsing(CKEMUIControl* control)
{
    if (pulsing == control)
        return;
    // The previous control is put back to its rest before the new one's rest is recorded.
    if (pulsing)
        pulsingRest.PutBack(pulsing);
    pulsing = control;
    if (pulsing)
        pulsingRest = FControlRest::Of(pulsing);
}

void FQuestSummaryDlg::Skip()
{
    // A t past any length makes Progress return total. With lastFillSound at 999, p - 999 can
    // never exceed 2, so the fill sound stops. The rows appear without flights.
    t = 999.0f;
    lastFillSound = 999.0f;
    if (groupHasRow)
        ShowRow(GROUP, false);
    if (fill[PERFECT] >= kRowFill)
        ShowRow(PERFECT, false);
    if (fill[TIME] >= kRowFill)
        ShowRow(TIME, false);
    // The medals follow the whole numbers here; the bar and the booking use the exact thirds.
    if (total > 33.0f && silver) {
        silver->SetVisible(1);
        SetPulsing(silver);
    }
    if (total > 66.0f && gold) {
        gold->SetVisible(1);
        SetPulsing(gold);
    }
}

void FQuestSummaryDlg::ShowRow(int32_t bonus, bool fly)
{
    CKEMUIControl* icon = icons[bonus];
    // Bonuses that never got a row have a negative row and are skipped.
    if (!icon || row[bonus] < 0)
        return;
    // A flight starts only on the icon's first reveal, aimed at the current point of the bar.
    if (fly && !icon->IsVisible())
        Fly(bonus, Progress());
    icon->SetVisible(1);
    if (CKEMUIStatic* label = rowLabels[row[bonus]])
        label->SetVisible(1);
}

void FQuestSummaryDlg::Fly(int32_t bonus, float p)
{
    PlayGameSound("summ_fly");
    CKEMUIControl* icon = icons[bonus];
    if (!flights || !icon || !bonusLine || icon->GetElementCount() == 0)
        return;
    CKEMTexture* bar = g_pResourceManager ? g_pResourceManager->GetTexture(progressTexture) : nullptr;
    const float barWidth = bar ? float(bar->imageWidth) : bonusLineWidth;
    const float w = icon->GetWidth(), h = icon->GetHeight();
    const float fromX = x + icon->GetX() + w / 2.0f, fromY = y + icon->GetY() + h / 2.0f;
    // Aims at p percent along the bar, past the same 7-pixel inset DrawProgress uses; with a bar
    // width of 300 and p 50 that is 150 pixels in.
    const float toX = x + bonusLine->GetX() + 7.0f + p / 100.0f * barWidth + w / 2.0f - 15.0f;
    const float toY = y + bonusLine->GetY() + h / 2.0f - 15.0f;
    FAnimationState state{};
    state.x = fromX;
    state.y = fromY;
    state.sx = state.sy = 1.0f;
    state.r = state.g = state.b = state.a = 255.0f;
    // The path is given as offsets from the start point.
    flights->Play(state, icon->GetElement(0)->texture, fill[bonus] > 24.0f ? flyDefinitionLong : flyDefinition, 0.0f,
                  toX - fromX, toY - fromY, 0.0f);
}

void FQuestSummaryDlg::Pulse(CKEMUIControl* control, float amplitude, float speed)
{
    if (!control)
        return;
    // The pulsing control grows from its own rest; any other control uses the hover rest. The
    // growth is amplitude times sin(speed*t).
    const FControlRest& rest = control == pulsing ? pulsingRest : hoveredRest;
    rest.PutGrown(control, amplitude * std::sin(speed * t));
}

int32_t FQuestSummaryDlg::OnUpdate(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
    t += dt;
    Brevant* app = App();
    // Skipping needs a completed task, more than one unit of t elapsed, the skip setting, and
    // mouse button 0 held.
    if (t > 1.0f && completed && app && app->GetGameSettings().skipSummary && g_pInputDevice &&
        g_pInputDevice->IsPressed(CKEM_INPUT_MOUSE, 0))
        Skip();
    if (flights)
        flights->Update(dt);
    if (hovered)
        Pulse(hovered, 5.0f, 10.0f);
    if (pulsing && pulsing->IsVisible())
        Pulse(pulsing, 3.0f, 11.0f);

    if (!bonusLine || !completed)
        return 0;
    // Once the fill ends, the end button appears and no more rows are checked.
    if (t >= length) {
        if (CKEMUIControl* end = FindChild("summary_end"); end && !end->IsVisible())
            end->SetVisible(1);
        return 0;
    }
    const float p = Progress();
    // Rows appear as progress passes the running sum of earlier fills, in the order combo, group,
    // perfect, time; fills of 14, 16.8, 28 and 14 reveal group at 14, perfect at 30.8 and time at
    // 58.8.
    if (fill[COMBO] >= kRowFill)
        ShowRow(COMBO, true);
    if (p >= fill[COMBO] && groupHasRow)
        ShowRow(GROUP, true);
    if (p >= fill[COMBO] + fill[GROUP] && fill[PERFECT] >= kRowFill)
        ShowRow(PERFECT, true);
    if (p >= fill[COMBO] + fill[GROUP] + fill[PERFECT] && fill[TIME] >= kRowFill)
        ShowRow(TIME, true);
    // The fill sound plays each time progress has moved more than 2 points.
    if (p - lastFillSound > 2.0f) {
        PlayGameSound("fill0");
        lastFillSound = p;
    }
    return 0;
}

void FQuestSummaryDlg::UpdateBarColor(float p)
{
    // After the fill, the colour follows the final total, and a total of 99 or more plays its
    // sound once.
    if (t >= length) {
        barColor = total < kBronzeLimit ? kBronze : total < kSilverLimit ? kWhite : kGold;
        if (total >= 99.0f && !fullSoundPlayed) {
            fullSoundPlayed = 1;
            PlayGameSound("combo7");
        }
        return;
    }
    if (p < 30.0f || total < kBronzeLimit) {
        barColor = kBronze;
    } else if (p < 36.0f) {
        const float f = (p - 30.0f) / 6.0f;
        // Channels blend linearly as p goes from 30 to 36; at p 33, f is 0.5 and the colour is
        // (201, 174, 117) after truncation.
        barColor = Rgb(147 + 108 * f, 94 + 161 * f, 37 + 161 * f);
        // Silver is revealed inside the blend window once p passes the first third; its sound
        // plays only on the first reveal.
        if (p > kBronzeLimit && silver) {
            if (!silver->IsVisible())
                PlayGameSound("combo3");
            silver->SetVisible(1);
            SetPulsing(silver);
        }
    } else if (p < 63.0f || total < kSilverLimit) {
        barColor = kWhite;
    } else if (p < 69.0f) {
        const float f = (p - 63.0f) / 6.0f;
        // At p 66, f is 0.5 and the colour is (255, 231, 163).
        barColor = Rgb(255, 255 - 47 * f, 255 - 183 * f);
        if (p > kSilverLimit && gold) {
            if (!gold->IsVisible())
                PlayGameSound("task_comp0");
            gold->SetVisible(1);
            SetPulsing(gold);
        }
    } else {
        barColor = kGold;
    }
}

void FQuestSummaryDlg::DrawProgress()
{
    if (!bonusLine || !completed || !g_pRenderer || !g_pResourceManager)
        return;
    CKEMTexture* bar = g_pResourceManager->GetTexture(progressTexture);
    if (!bar)
        return;
    const float p = Progress();
    UpdateBarColor(p);
    float bx = 0, by = 0;
    bonusLine->GetScreenPosition(bx, by);
    const float w = float(bar->imageWidth), h = float(bar->imageHeight);
    // The source is clipped to p percent of the texture, so the bar is uncovered rather than
    // stretched; p 50 on a 300-pixel texture draws 150 pixels.
    const float src[4] = {0, 0, p / 100.0f * w, h};
    const float dst[4] = {bx + 7, by + 5, bx + 7 + p / 100.0f * w, by + 5 + h};
    g_pRenderer->DrawImageColor(bar, src, dst, barColor, 0);
    if (CKEMTexture* mark = g_pResourceManager->GetTexture(lineTexture)) {
        // The two marks sit at 34% and 67% of the bar texture's width from the line's left edge,
        // without the 7-pixel inset.
        g_pRenderer->DrawImageAt(mark, bx + 0.34f * w, by, 0xFFFFFFFF, 0);
        g_pRenderer->DrawImageAt(mark, bx + 0.67f * w, by, 0xFFFFFFFF, 0);
    }
    // Flights are drawn last, over the bar.
    if (flights)
        flights->Draw();
}
