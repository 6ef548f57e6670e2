/*
 * Runs the arcade set-up screen, where every choice is written straight into the application's
 * level settings. The constructor resets those settings to one FTimeTask and shape 0, keeping the
 * board count. OnPressed turns each button's event word into a change to the first board, the
 * board count, the shape or the task. OnUpdate rewrites the value labels on every update, and
 * OnRedraw draws the last score. OnLoaded caches the labels and four row templates, then
 * RebuildRows clones the templates into one row per task parameter; SetTaskType replaces the task
 * and rebuilds those rows.
 */
#include "game/screens/FArcadeDlg.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FFormHolderBase.h"
#include "game/FGameText.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"
#include "game/FShapeTable.h"
#include "game/FTaskBase.h"
#include "game/FTaskFactory.h"
#include "game/FTimeTask.h"
#include "game/screens/FPlane.h"
#include "game/screens/FScreenUtil.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FArcadeDlg, "FArcadeDlg", CKEMUI_KIND_DIALOG);

namespace {

// The number of task types that the prev and next task buttons cycle through; types run 0..9 and
// wrap around.
constexpr int32_t kTaskKinds = 10;

// Indices into labels, in the same order as kLabelNames; TASK_NAME is 12, so there are 13 entries,
// matching LABEL_COUNT.
enum Label {
    FIG_COUNT, WIDTH, HEIGHT, DEPTH, COLORS, MIN_MATCH, START_HEIGHT, SPEED, GRAVITY, FORM_NAME, ROTATION,
    ROTATION_SPEED, TASK_NAME
};
const char* const kLabelNames[] = {"ValFigCount", "ValWidth",   "ValHeight",  "ValDepth",         "ValColors",
                                   "ValMinMatch", "ValStartHeight", "ValSpeed", "ValGravity",   "FormName",
                                   "ValRotation", "ValRotationSpeed", "TaskName"};
// Text keys indexed by rotationType, whose range 0..3 matches the rotation step in kSteps.
const char* const kRotationTexts[] = {"rot_manual", "rot_90", "rot_left", "rot_right"};

// Null when there is no application; callers check for it before touching the settings.
FLevelSettings* Settings()
{
    Brevant* app = App();
    return app ? app->GetLevelSettings() : nullptr;
}

// One step of an integer setting, kept within its range.
struct Step {
    const char* inc;
    const char* dec;
    // A member pointer to the board field that this step changes, applied through board->*field.
    int32_t FModelParams::*field;
    // Inclusive bounds of the field.
    int32_t lo, hi;
    bool fit; // the board's sizes follow the shape afterwards
};
// OnPressed scans these entries in order, and the first one whose inc or dec word equals the event
// handles it. Width, height and depth refit the board to its shape afterwards, and minMatch has no
// practical upper bound.
const Step kSteps[] = {
    {"inc_width", "dec_width", &FModelParams::width, 1, 50, true},
    {"inc_height", "dec_height", &FModelParams::height, 1, 50, true},
    {"inc_depth", "dec_depth", &FModelParams::depth, 1, 50, true},
    {"inc_colors", "dec_colors", &FModelParams::colors, 1, 6, false},
    {"inc_minmatch", "dec_minmatch", &FModelParams::minMatch, 1, INT_MAX, false},
    {"inc_startheight", "dec_startheight", &FModelParams::startHeight, 0, 30, false},
    {"inc_gravity", "dec_gravity", &FModelParams::gravity, 0, 40, false},
    {"inc_rotation", "dec_rotation", &FModelParams::rotationType, 0, 3, false},
    {"inc_rotation_speed", "dec_rotation_speed", &FModelParams::autoRotationSpeed, 0, 10, false},
};

// v + d within lo..hi, without overflow at the ends.
int32_t Stepped(int32_t v, int32_t d, int32_t lo, int32_t hi)
{
    // Only the sign of d counts, so every step is one. A value outside the range snaps to the near
    // bound: stepping v=-3 up with lo=1 gives max(-2,1)=1, and stepping v=70 down with hi=50 gives
    // min(69,50)=50. Checking v>=hi before adding keeps v+1 from overflowing at INT_MAX.
    if (d > 0)
        return v >= hi ? hi : std::max(v + 1, lo);
    return v <= lo ? lo : std::min(v - 1, hi);
}

// Labels that the layout lacks are null and are skipped.
void SetNumber(CKEMUIStatic* label, int32_t value)
{
    if (label)
        label->SetText(std::to_string(value).c_str());
}

} // namespace

FArcadeDlg::FArcadeDlg(CKEMUIControl* parent) : FScreen(parent)
{
    FLevelSettings* settings = Settings();
    if (!settings)
        return;
    // The earlier board count is read before Reset and restored afterwards by SetModelCount,
    // limited to 1 or 2.
    const int32_t n = std::clamp(settings->GetModelCount(), 1, 2);
    settings->Reset();
    // Nothing of a quest, puzzle or zen level played before: arcade's own camera, scoring and backdrop.
    settings->ResetValues();
    settings->SetBackground(FDialogFiles::kArcadeback);
    // Task() reads this entry as tasks[0].
    settings->GetTasks().push_back(new FTimeTask());
    settings->SetModelCount(n);
    // SetModelCount with n of at least 1 is relied on for board 0 to exist here.
    FModelParams* board = settings->GetModel(0);
    board->shapeIndex = 0;
    board->SetFormHolder(FShapeTable::Get(0));
    board->FitToFormHolder();
}

FArcadeDlg::~FArcadeDlg() = default;

FTaskBase* FArcadeDlg::Task()
{
    FLevelSettings* settings = Settings();
    return settings && !settings->GetTasks().empty() ? settings->GetTasks()[0] : nullptr;
}

// Replaces the level's first task with a new one of the given type, deleting the old one, or
// appends it when the list is empty. The rows are rebuilt afterwards because the new task's
// parameters differ.
void FArcadeDlg::SetTaskType(int32_t type)
{
    FLevelSettings* settings = Settings();
    FTaskBase* task = CreateTask(type);
    if (!settings || !task)
        return;
    std::vector<FTaskBase*>& tasks = settings->GetTasks();
    if (tasks.empty()) {
        tasks.push_back(task);
    } else {
        delete tasks[0];
        tasks[0] = task;
    }
    RebuildRows();
}

int32_t FArcadeDlg::OnOtherMessage(CKEMUIMessage* message)
{
    // Notify codes 0 and 1 end here as handled, and every other code goes on to the base.
    const int32_t code = NotifyCode(message);
    if (code == 0 || code == 1)
        return 1;
    return PassOn(message);
}

int32_t FArcadeDlg::OnUpdate(CKEMUIMessage* message)
{
    PassOn(message);
    // Rewriting the labels on every update keeps them in step with settings that the buttons have
    // changed.
    WriteLabels();
    return 0;
}

int32_t FArcadeDlg::OnRedraw(CKEMUIMessage* message)
{
    PassOn(message);
    // The score is drawn after the base redraw, so it sits on top of the dialog.
    DrawLastScore();
    return 0;
}

int32_t FArcadeDlg::OnActivate() { return 0; }

int32_t FArcadeDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    FLevelSettings* settings = Settings();
    // With no event word or no first board, the press is handled and nothing changes.
    if (event.empty() || !settings || settings->GetModelCount() < 1)
        return 1;
    FModelParams* board = settings->GetModel(0);
    for (const Step& s : kSteps) {
        // d is +1 for the step's inc word, -1 for its dec word, and 0 otherwise.
        const int32_t d = event == s.inc ? 1 : event == s.dec ? -1 : 0;
        if (!d)
            continue;
        board->*s.field = Stepped(board->*s.field, d, s.lo, s.hi);
        if (s.fit)
            board->FitToFormHolder();
        // An event matches at most one step, so the handler stops at the first match.
        return 1;
    }
    if (event == "inc_fig_count" || event == "dec_fig_count") {
        // The first letter tells inc from dec: inc sets two boards and dec sets one, with no
        // stepping.
        settings->SetModelCount(event[0] == 'i' ? 2 : 1);
    } else if (event == "inc_speed" || event == "dec_speed") {
        const int32_t d = event[0] == 'i' ? 1 : -1;
        // The minimum and maximum speed move together, each kept within 0..20; the SPEED label
        // shows only minSpeed.
        board->minSpeed = Stepped(board->minSpeed, d, 0, 20);
        board->maxSpeed = Stepped(board->maxSpeed, d, 0, 20);
    } else if (event == "prev_shape" || event == "next_shape") {
        const int32_t count = FShapeTable::GetCount();
        const int32_t d = event[0] == 'n' ? 1 : -1;
        // Wraps around the shape table: with count 5 and index 0, going back gives ((-1)%5+5)%5 =
        // 4, and going forward from 4 gives 0.
        board->shapeIndex = ((board->shapeIndex + d) % count + count) % count;
        board->SetFormHolder(FShapeTable::Get(board->shapeIndex));
        board->FitToFormHolder();
    } else if (event == "prev_task" || event == "next_task") {
        // A level without a task counts as type 0.
        const int32_t type = Task() ? Task()->GetType() : 0;
        const int32_t d = event[0] == 'n' ? 1 : -1;
        // Wraps the same way, so next from type 9 gives 0 and prev from 0 gives 9.
        SetTaskType(((type + d) % kTaskKinds + kTaskKinds) % kTaskKinds);
    } else if (event == "prev_prop" || event == "next_prop") {
        FTaskBase* task = Task();
        // RebuildRows tags each row's buttons with the parameter index they belong to.
        const int32_t n = message->sender->GetTag();
        if (task && n >= 0 && n < task->GetParamCount()) {
            if (event[0] == 'n')
                task->IncParam(n);
            else
                task->DecParam(n);
            // The shown value is refreshed straight after the change, and only when rows has an
            // entry at n.
            if (n < int32_t(rows.size())) {
                std::string value;
                task->GetParamValue(n, &value);
                rows[size_t(n)].value->SetText(value.c_str());
            }
        }
    } else if (event.find("confirm_yes:") != std::string_view::npos) {
        // 12 is the length of "confirm_yes:", and the rest of the word names the screen to close
        // back to; "back" becomes the empty name. For example, "confirm_yes:menu" closes back to
        // "menu".
        const std::string name(event.substr(event.find("confirm_yes:") + 12));
        CloseScreensTo(name == "back" ? "" : name.c_str());
    } else if (event == FDialogFiles::kGameDialog) {
        // The start button's event names the dialog it opens.
        // The second board always starts as a copy of the first.
        if (settings->GetModelCount() > 1)
            *settings->GetModel(1) = *settings->GetModel(0);
        // Runs after the copy, so the arrangement sees both boards' final parameters.
        settings->ArrangeModels();
        Brevant* app = App();
        // The boards are the player's: their big and huge groups follow the colour-group records.
        settings->TakeGroupThresholds(app->GetColorGroups());
        // The level starts before the game dialog opens.
        app->StartLevel();
        OpenScreen(FDialogFiles::kGameDialog);
    }
    return 1;
}

int32_t FArcadeDlg::OnLoaded()
{
    // A missing control, or one that is not a CKEMUIStatic, leaves a null entry that the label
    // writers skip.
    for (int32_t i = 0; i < LABEL_COUNT; ++i)
        labels[size_t(i)] = dynamic_cast<CKEMUIStatic*>(FindChild(kLabelNames[i]));
    if (auto* plane = dynamic_cast<FPlane*>(FindChild("form_plane")))
        plane->SetLevelSettings(Settings());
    // The four row templates; RebuildRows makes no rows unless all four are found.
    prevTemplate = FindChild("PrevPropety");
    nextTemplate = FindChild("NextProperty");
    nameTemplate = FindChild("PropName");
    valueTemplate = FindChild("PropValue");
    // scoreFont stays -1 without a resource manager, and DrawLastScore then draws nothing.
    if (g_pResourceManager)
        g_pResourceManager->LoadFont("arial_black_16.fnt", &scoreFont);
    RebuildRows();
    return 1;
}

void FArcadeDlg::RebuildRows()
{
    if (!prevTemplate || !nextTemplate || !nameTemplate || !valueTemplate)
        return;
    // The old rows are removed from the dialog before the list is rebuilt for the current task.
    for (const Row& row : rows) {
        RemoveChild(row.name);
        RemoveChild(row.prev);
        RemoveChild(row.next);
        RemoveChild(row.value);
    }
    rows.clear();
    FTaskBase* task = Task();
    const int32_t count = task ? task->GetParamCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        // Row i sits at y = 350 + 20i, so row 2 is at 390. Its controls sit at x 400 (name), 480
        // (prev), 520 (value) and 600 (next).
        const float y = 350.0f + 20.0f * float(i);
        // Clones a template at this row's place, shows it and tags it with the parameter index. A
        // clone that the dialog refuses is deleted, and null is returned.
        auto place = [&](CKEMUIControl* source, float x) {
            CKEMUIControl* copy = source->Clone();
            if (!copy)
                return copy;
            copy->SetPosition(x, y);
            copy->SetVisible(1);
            copy->SetTag(i);
            if (AddChild(copy, 0) < 0) {
                delete copy;
                return static_cast<CKEMUIControl*>(nullptr);
            }
            return copy;
        };
        // The fields follow Row's order: name, prev, next, value.
        Row row{dynamic_cast<CKEMUIStatic*>(place(nameTemplate, 400)), place(prevTemplate, 480),
                place(nextTemplate, 600), dynamic_cast<CKEMUIStatic*>(place(valueTemplate, 520))};
        if (!row.name || !row.prev || !row.next || !row.value) {
            // A template that is no label cannot show its text: drop the row.
            for (CKEMUIControl* c : {static_cast<CKEMUIControl*>(row.name), row.prev, row.next,
                                     static_cast<CKEMUIControl*>(row.value)})
                if (c)
                    RemoveChild(c);
            continue;
        }
        // One string first holds the parameter's name and is then reused for its value.
        std::string text;
        task->GetParamName(i, &text);
        row.name->SetText(text.c_str());
        task->GetParamValue(i, &text);
        row.value->SetText(text.c_str());
        rows.push_back(row);
    }
}

void FArcadeDlg::WriteLabels()
{
    FLevelSettings* settings = Settings();
    if (!settings || settings->GetModelCount() < 1)
        return;
    const FModelParams* board = settings->GetModel(0);
    // The count label shows the number of boards, and every other number comes from board 0.
    SetNumber(labels[FIG_COUNT], settings->GetModelCount());
    SetNumber(labels[WIDTH], board->width);
    SetNumber(labels[HEIGHT], board->height);
    SetNumber(labels[DEPTH], board->depth);
    SetNumber(labels[COLORS], board->colors);
    SetNumber(labels[MIN_MATCH], board->minMatch);
    SetNumber(labels[START_HEIGHT], board->startHeight);
    SetNumber(labels[SPEED], board->minSpeed);
    SetNumber(labels[GRAVITY], board->gravity);
    SetNumber(labels[ROTATION_SPEED], board->autoRotationSpeed);
    if (labels[FORM_NAME] && board->GetFormHolder()) {
        std::string text;
        FormatGameString(&text, "form_name_p", board->GetFormHolder()->GetName().c_str());
        labels[FORM_NAME]->SetText(text.c_str());
    }
    // Any rotationType outside 0..3 leaves the label's text unchanged.
    if (labels[ROTATION] && board->rotationType >= 0 && board->rotationType <= 3)
        labels[ROTATION]->SetText(GetGameString(kRotationTexts[board->rotationType]));
    if (labels[TASK_NAME] && Task()) {
        std::string text;
        FormatGameString(&text, "task_name_p", Task()->GetTitle());
        labels[TASK_NAME]->SetText(text.c_str());
    }
}

void FArcadeDlg::DrawLastScore()
{
    // No font is loaded when scoreFont is negative or there is no manager, and nothing is drawn.
    CKEMFont* font = g_pResourceManager && scoreFont >= 0 ? g_pResourceManager->GetFont(scoreFont) : nullptr;
    if (!font)
        return;
    Brevant* app = App();
    std::string text;
    // Without an application the text shows a score of 0.
    FormatGameString(&text, "last_score", std::to_string(app ? app->GetShared().lastScore : 0).c_str());
    font->SetAlignment(1);
    // Drawn at the fixed point 250,380 on each redraw.
    font->DrawText(250, 380, 0xFFFF0000u, 0, 1.0f, "%s", text.c_str());
}
