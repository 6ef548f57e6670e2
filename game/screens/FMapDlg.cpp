/*
 * Runs the quest map dialog. The constructor loads the light and sun textures, creates the owned
 * FBackground and clears the shared scroll step. OnLoaded registers the level cubes and controls
 * and picks a starting page from the player's world. SetPage either jumps to a page or starts
 * `pages` moving toward it. ScrollStep then decays the motion each update and, once it stops,
 * SettlePage shows the page's arrows and selects a level. Presses go first through OnButtonWord,
 * then to the cube and world-jump handlers. The draw lifecycle messages are forwarded to
 * `progress`.
 */
#include "game/screens/FMapDlg.h"

#include "core/CKEMLog.h"
#include "engine/ui/CKEMUI.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FBackground.h"
#include "game/FBackgroundCache.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/FProfile.h"
#include "game/FProfileFlag.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "game/screens/FMapArt.h"
#include "game/screens/FScreenUtil.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifdef QUILLMERE_CHEATS
#include "engine/CKEMInput.h"
#endif

CKEMUI_IMPLEMENT_CLASS(FMapDlg, "FMapDlg", CKEMUI_KIND_DIALOG);

namespace {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    CKEMLog* log = GetLog();
    if (!log)
        return;
    // Formatted text longer than 511 characters is cut by vsnprintf. It is then passed through
    // "%s" so that any '%' it contains is not read as a format again.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log->PrintLog("%s", text);
}

bool HasRecord(int32_t world, int32_t level)
{
    FProfile* profile = CurrentProfile();
    return profile && profile->FindLevelRecord(world, level);
}

// The profile's furthest level record among the map's worlds: the puzzle-only worlds (100 and on)
// keep level records too, and are no place on the map.
void FurthestMapLevel(FProfile* profile, int32_t* world, int32_t* level)
{
    *world = *level = -1;
    // Records are scanned in the container's order. The last one whose world lies in
    // 1..kWorldSlots wins, and the outputs stay -1 when none does.
    for (const auto& entry : profile->GetLevelRecords())
        if (entry.first.first >= 1 && entry.first.first <= FMapDlg::kWorldSlots) {
            *world = entry.first.first;
            *level = entry.first.second;
        }
}

bool PlayLast()
{
    return App() && App()->GetGameSettings().playLast;
}

// The difficulty a task word chooses, or -1.
int32_t TaskOfWord(std::string_view word)
{
    return word == "easy" ? 0 : word == "medium" ? 1 : word == "hard" ? 2 : -1;
}

} // namespace

FMapDlg::FMapDlg(CKEMUIControl* parent)
    : FScreen(parent), hoveredCube(nullptr), hovered(nullptr), left(nullptr), right(nullptr), down(nullptr),
      up(nullptr), chosenTask(0), lightImage(-1), sunImage(-1), levelStarted(false), helpOpen(false),
      progressPending(false), pageSettled(false), background(nullptr), play(nullptr), playRestPos{0, 0},
      playRestSize{0, 0}, progress(*this)
{
    lightImage = LoadMapTexture("map_light");
    sunImage = LoadMapTexture("mountain_sun");
    // The background is owned by the dialog and deleted in the destructor.
    background = new FBackground();
    background->Load(FDialogFiles::kMap);
    FBackgroundCache::DeactivateAll();
    if (Brevant* app = App())
        app->GetShared().mapScrollStep = {};
}

FMapDlg::~FMapDlg()
{
    delete background;
}

bool FMapDlg::IsOnTop()
{
    CKEMUI* ui = CKEMUI::GetSingletonPtr();
    return ui && ui->IsActiveDialog(this);
}

// ---- Loading ----------------------------------------------------------------

int32_t FMapDlg::OnLoaded()
{
    pieces.StartAwardPulse(nullptr);
    FQuest* quest = MapQuest();
    if (!quest)
        return 1;
    FindCubes();
    // Without a profile the start is world 1, level 1, task 0.
    int32_t w = 1, l = 1, t = 0;
    if (FProfile* profile = CurrentProfile())
        profile->GetPosition(&w, &l, &t);
    if (CKEMUIControl* cube = FindCube(w, l))
        pieces.TakeRest(cube);
    pieces.RestartPulse();
    FindControls(quest->GetWorldCount());

    // Two worlds share an even page index: worlds 1-2 give 0, 3-4 give 2, 5-6 give 4 and 7-8 give
    // 6. World 9 would give 8, which is clamped to 6. A negative result or `only_big` falls back
    // to page 0.
    int32_t first = ((w - 1) / 2) * 2;
    if (first >= 8)
        first = 6;
    if (first < 0 || MapOnlyBig())
        first = 0;
    SetPage(first);
    if (MapOnlyBig())
        ShowWorldJumps();
    return 1;
}

void FMapDlg::FindCubes()
{
    FQuest* quest = MapQuest();
    // The quest is not checked here; the only caller shown, OnLoaded, has already returned when it
    // is null.
    for (int32_t w = 0; w < quest->GetWorldCount(); ++w) {
        const FQuestWorld* world = quest->GetWorld(w);
        for (int32_t l = 0; l < world->GetLevelCount(); ++l) {
            char name[32];
            // Cubes are found by names built from world and level ids, such as "W3Level5"; a level
            // with no such child gets no cube.
            std::snprintf(name, sizeof name, "W%dLevel%d", world->GetId(), world->GetLevel(l)->GetId());
            if (CKEMUIControl* control = FindChild(name)) {
                pieces.AddCube(world->GetId(), world->GetLevel(l)->GetId(), control);
                // Later lookups by name must not find the cube again.
                control->SetName("");
            }
        }
    }
    for (const FMapPieces::Cube& cube : pieces.GetCubes())
        for (int32_t e = 0; e < 2; ++e)
            SetBlendWhite(ElementOf(cube.control, e)->texColor, 0xFFFFFFFF);
}

void FMapDlg::FindControls(int32_t worldCount)
{
    pieces.SetControls(FindChild("bg_img"), FindChild("info1"), FindChild("task_in_world"));
    left = FindChild("left");
    right = FindChild("right");
    up = FindChild("up");
    down = FindChild("down");
    // Only slots that both the page layout (`kWorldSlots`) and the quest's world count allow are
    // filled.
    for (int32_t i = 0; i < kWorldSlots && i < worldCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ach%d", i);
        CKEMUIControl* award = FindChild(name);
        std::snprintf(name, sizeof name, "ped%d", i);
        CKEMUIControl* pedestal = FindChild(name);
        pieces.SetWorldSlot(i, award, pedestal);
        for (CKEMUIControl* control : {award, pedestal})
            if (control)
                control->SetPosition(control->GetX(), control->GetY() * 1.1f);
    }
    play = FindChild("play");
    if (play) {
        // The play button's rest place and size are taken before any pulse, because PulsePlay
        // rebuilds both from them on every update.
        play->GetScreenPosition(playRestPos[0], playRestPos[1]);
        playRestSize[0] = play->GetWidth();
        playRestSize[1] = play->GetHeight();
        if (MapOnlyBig()) {
            play->SetVisible(0);
            play->SetEnabled(0);
        }
    }
}

// "only_big": the worlds are reached by their jumps alone.
void FMapDlg::ShowWorldJumps()
{
    for (int32_t i = 1; i <= 8; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "D%d", i);
        if (CKEMUIControl* jump = FindChild(name)) {
            jump->SetVisible(1);
            CKEMUIColorBlend& blend = ElementOf(jump, 0)->texColor;
            blend.colors[CKEMUI_STATE_NORMAL] = 0xC8FFFFFF;
            blend.colors[CKEMUI_STATE_DISABLED] = 0xFFFFFFFF;
            blend.colors[CKEMUI_STATE_HIDDEN] = 0x00000000;
        }
    }
    // With `only_big`, each of these calls takes UpdatePage's first branch, which hides the pieces
    // and the arrows on pages 0, 2, 4 and 6.
    for (int32_t p = 0; p <= 6; p += 2)
        UpdatePage(0, p);
}

// ---- Pages and scrolling ----------------------------------------------------

void FMapDlg::SetPage(int32_t index)
{
    if (index < 0 || index >= kPageCount)
        return;
    // The first page ever set is reached by one direct scroll to its offset; later pages are
    // approached over time.
    if (pages.GetCurrent() == -1) {
        int32_t x, y;
        FMapPages::GetOffset(index, &x, &y);
        ScrollBy(float(x), float(y));
    } else {
        pages.Approach(index);
    }
    // UpdatePage runs before SetCurrent, so ShowForMove is given the page being left as the
    // current one.
    UpdatePage(0, index);
    pages.SetCurrent(index);
    pieces.StopAwardPulse();
}

void FMapDlg::ShowArrow(CKEMUIControl* arrow, bool on)
{
    if (!arrow)
        return;
    arrow->SetVisible(on ? 1 : 0);
    arrow->SetEnabled(on ? 1 : 0);
}

CKEMUIControl* FMapDlg::ArrowControl(std::string_view arrow) const
{
    // An unknown word yields null, which ShowArrow ignores.
    return arrow == "left" ? left : arrow == "right" ? right : arrow == "up" ? up : arrow == "down" ? down : nullptr;
}

bool FMapDlg::IsWorldOpen(const FMapPages::Way& way) const
{
    // A way's world counts as open when the way names one and the profile has a record for that
    // world's level 1.
    return way.opensWith != 0 && HasRecord(way.opensWith, 1);
}

// finished 0: the view starts toward the page (the current page is still the one it leaves).
// finished 1: the view has arrived at the current page.
void FMapDlg::UpdatePage(int32_t finished, int32_t index)
{
    if (MapOnlyBig()) {
        pieces.HideAll();
        for (CKEMUIControl* arrow : {left, right, up, down})
            ShowArrow(arrow, false);
        return;
    }
    if (finished) {
        SettlePage();
        return;
    }
    for (CKEMUIControl* arrow : {left, right, up, down})
        ShowArrow(arrow, false);
    pageSettled = false;
    pieces.ShowForMove(index, pages.GetCurrent());
}

void FMapDlg::SettlePage()
{
    const int32_t current = pages.GetCurrent();
    const bool arrows = !PlayLast();
    for (const FMapPages::Way& way : FMapPages::Ways())
        if (way.from == current)
            ShowArrow(ArrowControl(way.arrow), arrows && way.ShowsArrow(IsWorldOpen(way)));
    if ((current % 2) == 0) {
        // The selection goes to the furthest level the page shows.
        int32_t fw = -1, fl = -1;
        if (FProfile* profile = CurrentProfile())
            FurthestMapLevel(profile, &fw, &fl);
        const int32_t last = FMapPages::LastWorld(current);
        // On even pages the furthest record is selected, capped at the page's last world. For
        // example, a record at world 5 level 3 on a page ending at world 4 selects world 4 level
        // 9.
        SelectLevel(fw > last ? last : fw, fw > last ? 9 : fl, 1);
    }
    pageSettled = true;
    pieces.ShowForPage(current);
}

void FMapDlg::FollowArrow(std::string_view arrow)
{
    const int32_t current = pages.GetCurrent();
    const FMapPages::Way* way = FMapPages::FindWay(current, arrow);
    if (!way) {
        // An arrow with no way from this page just approaches the current page again.
        SetPage(current);
        return;
    }
    const bool open = IsWorldOpen(*way);
    // A way may open a notice screen, chosen by whether its world is open, before the page moves.
    if (const char* notice = way->NoticeOf(open))
        OpenScreen(notice);
    SetPage(way->Target(open));
}

void FMapDlg::ScrollStep(float dt)
{
    Brevant* app = App();
    if (app)
        app->GetShared().mapScrollStep = {};
    float step[2];
    const int32_t moving = pages.Decay(dt, step);
    if (moving || !pageSettled) {
        // When motion has stopped but the page has not settled yet, it is settled exactly once
        // here.
        if (!moving && !pageSettled)
            UpdatePage(1, pages.GetCurrent());
        ScrollBy(step[0], step[1]);
        if (app)
            app->GetShared().mapScrollStep = {int32_t(step[0]), int32_t(step[1])};
    }
}

void FMapDlg::PlayLevel(int32_t task)
{
    int32_t w, l, t;
    FProfile* profile = MapPlayerAt(w, l, t);
    if (!profile)
        return;
    Brevant* app = App();
    SelectLevel(w, l, task);
    // The position is read again because SelectLevel may have changed it.
    profile->GetPosition(&w, &l, &t);
    const FTaskBase* chosen = profile->FindLevelRecord(w, l) ? MapQuestTask(w, l, task) : nullptr;
    // The before-dialog is shown once per task. The shown mark is saved before the popup opens, so
    // it is not offered again.
    if (chosen && !profile->IsTaskDialogShown(w, l, task)) {
        profile->MarkTaskDialogShown(w, l, task);
        profile->Save();
        if (chosen->GetDialogBefore()[0] && CKEMUI::GetSingletonPtr()) {
            // The popup starts the level itself.
            OpenScreen(chosen->GetDialogBefore(), {this});
            return;
        }
    }
    app->StartQuestLevel(0);
    OpenScreen(FDialogFiles::kGameDialog);
    levelStarted = true;
}

// ---- Update and drawing -----------------------------------------------------

int32_t FMapDlg::OnUpdate(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
#ifdef QUILLMERE_CHEATS
    // In builds with QUILLMERE_CHEATS, a key checked through the input device reveals all eight
    // world jumps.
    if (g_pInputDevice && g_pInputDevice->IsPressed(0, 0x30))
        for (int32_t i = 1; i <= 8; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "D%d", i);
            if (CKEMUIControl* jump = FindChild(name))
                jump->SetVisible(1);
        }
#endif
    CKEMUIControl::OnUpdate(message);
    background->Update(dt);
    PulsePlay();
    // The interface manager updates once more with no time before it draws: that update moves
    // nothing, and the step of the frame must stay for the fade that follows the map.
    if (dt > 0)
        ScrollStep(dt);
    progress.Update(dt);
    // With "only_big" the button stays hidden and disabled for good.
    if (GetQueue().empty() && play && !MapOnlyBig())
        play->SetEnabled(1);
    return 1;
}

// The play button pulses while the "what to do" hint is still to come.
void FMapDlg::PulsePlay()
{
    if (!play)
        return;
    FProfile* profile = CurrentProfile();
    if (profile && profile->GetFlag(kFlagWhatToDoHint) != 0) {
        // `s` swings between 0 and 3. The button grows by 2s and moves up-left by s, so it stays
        // centred; at s = 3 it is 6 pixels larger.
        const float s = std::fabs(std::sin(5.0f * MapDrawnTime())) * 3.0f;
        play->SetSize(playRestSize[0] + 2 * s, playRestSize[1] + 2 * s);
        play->SetPosition(playRestPos[0] - s, playRestPos[1] - s);
    } else {
        play->SetSize(playRestSize[0], playRestSize[1]);
        play->SetPosition(playRestPos[0], playRestPos[1]);
    }
}

int32_t FMapDlg::OnRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIRedrawMsg*>(message)->dt;
    const int32_t current = pages.GetCurrent();
    if (current >= 0) {
        int32_t x, y;
        FMapPages::GetOffset(current, &x, &y);
        // The background follows the scroll. The page offset plus the distance still to travel
        // gives its place while the view is moving.
        background->Draw(dt, 1.0f, int32_t(float(x) + pages.GetRemaining(0)), int32_t(float(y) + pages.GetRemaining(1)));
    }
    // The bridges built so far.
    FProfile* profile = CurrentProfile();
    for (int32_t k = 0; k < kBridgeCount; ++k)
        if (profile && profile->GetFlag(kFlagBridgeReveal + k) == 0) {
            float x, y;
            pieces.GetBridgePosition(k, &x, &y);
            DrawMapImage(pieces.GetBridgeImage(k), x, y, -1, -1, 0xFFFFFFFF);
        }
    // Background and bridges are drawn before the dialog's controls; the reveal, the pulse and the
    // hover light go on top.
    CKEMUIDialog::OnRedraw(message);
    progress.DrawReveal();
    pieces.Pulse();
    if (hoveredCube) {
        float x, y;
        hoveredCube->GetScreenPosition(x, y);
        DrawMapImage(lightImage, x, y, hoveredCube->GetWidth(), hoveredCube->GetHeight(), 0xFFFFFFFF);
    }
    return 1;
}

// ---- Input ------------------------------------------------------------------

int32_t FMapDlg::HandleCubePress(CKEMUIControl* sender)
{
    int32_t pressed = -1;
    Log("Selecing cube...");
    const std::vector<FMapPieces::Cube>& cubes = pieces.GetCubes();
    // Every cube is visited. The pressed one is selected, and each other cube loses element 0's
    // texture and has element 1 turned white. The index of the pressed cube is returned, or -1.
    for (size_t i = 0; i < cubes.size(); ++i) {
        const FMapPieces::Cube& cube = cubes[i];
        if (cube.control == sender) {
            pieces.ClearExplicitSelection();
            SelectLevel(cube.world, cube.level, 0);
            SelectLevel(cube.world, cube.level, -1);
            progressPending = false;
            Log("Result: condition: %d", int32_t(i));
            pressed = int32_t(i);
        } else {
            SetMapElementTexture(cube.control, 0, -1);
            SetBlendWhite(ElementOf(cube.control, 1)->texColor, 0xFFFFFFFF);
        }
    }
    return pressed;
}

bool FMapDlg::IsBusy() const
{
    // "only_big" disables the play button for good: that is no busy map.
    return play && !play->IsEnabled() && !MapOnlyBig();
}

int32_t FMapDlg::OnPressed(CKEMUIMessage* message)
{
    // While the map is busy, every press is swallowed.
    if (IsBusy())
        return 1;
    CKEMUIControl* sender = message->sender;
    Log("OnPressed message recieved :: map dialog");
    const std::string_view event = SenderEvent(message);
    if (event.empty())
        Log("OnPressed message event is empty");
    else
        Log("OnPressed message event: %.*s", int(event.size()), event.data());
    // A handled word returns its answer; -1 means the word falls through to the cubes.
    if (const int32_t answer = OnButtonWord(event); answer >= 0)
        return answer;

    // Every other word (a task word, an arrow, help that did not open) goes on to the cubes.
    if (PlayLast())
        return 1;
    FProfile* profile = CurrentProfile();
    // The level description opens only for a level the profile has a record for.
    if (HandleCubePress(sender) >= 0 && profile) {
        // The chosen cube's level is described before it is played.
        int32_t w, l, t;
        profile->GetPosition(&w, &l, &t);
        if (profile->FindLevelRecord(w, l))
            OpenScreen(FDialogFiles::kLevelDescDialog, {this, false});
    }
    for (int32_t i = 1; i <= 8; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "D%d", i);
        // Cubes were renamed to "" in FindCubes, so only the jump controls D1..D8 can match here.
        // A match plays task 0 of that world's level 1.
        if (sender && std::strcmp(sender->GetName(), name) == 0) {
            SelectLevel(i, 1, 0);
            PlayLevel(0);
        }
    }
    return 1;
}

int32_t FMapDlg::OnButtonWord(std::string_view event)
{
    if (const int32_t task = TaskOfWord(event); task >= 0) {
        chosenTask = task;
        if (task < 2)
            Log(task == 0 ? "EASY Selected!" : "Medium Selected!");
    } else if (FMapPages::IsArrow(event)) {
        FollowArrow(event);
    } else if (event == "show_help") {
        // Help that did not open returns -1, so the press goes on to the cubes.
        if (ShowHelp())
            return 0;
    } else if (event == "goto_game") {
        // While help is open, "goto_game" only closes it and plays nothing.
        if (helpOpen) {
            Log("Closing help");
            helpOpen = false;
            return 0;
        }
        Log("Play confirmed");
        PlayLevel(0);
        return 1;
    } else if (event == "highscores_dialog") {
        Log("My Results button pressed");
        OpenScreen(FDialogFiles::kHighscoresDialog, {this});
        return 1;
    } else if (event == "back_to_main") {
        Log("Main menu button pressed");
        CloseScreensTo("MainDlg");
        return 1;
    } else if (event == "play") {
        PressPlay();
        return 1;
    }
    return -1;
}

void FMapDlg::PressPlay()
{
    Log("Play button pressed");
    // CheckProgress runs only while progress is pending; a cube press clears that flag.
    if (progressPending)
        progress.CheckProgress();
    if (FProfile* profile = CurrentProfile()) {
        int32_t w, l, t;
        profile->GetPosition(&w, &l, &t);
        SelectLevel(w, l, -1);
    }
    PlayLevel(0);
}

bool FMapDlg::ShowHelp()
{
    Log("Help button clicked!");
    FProfile* profile = CurrentProfile();
    int32_t w = 0, l = 0, t = 0;
    if (profile)
        profile->GetPosition(&w, &l, &t);
    // The help follows the difficulty last chosen by a task word, for a level the profile has
    // reached.
    const FTaskBase* task = profile && profile->FindLevelRecord(w, l) ? MapQuestTask(w, l, chosenTask) : nullptr;
    const char* help = task && App() ? App()->GetTaskDialog(task->GetType()) : nullptr;
    if (!help || !help[0])
        return false;
    if (!profile->IsWorldNoticeShown(task->GetType()))
        profile->MarkWorldNoticeShown(task->GetType());
    profile->Save();
    OpenScreen(help, {this});
    helpOpen = true;
    return true;
}

int32_t FMapDlg::OnDoubleClick(CKEMUIMessage* message)
{
    if (IsBusy())
        return 1;
    // Double-clicking a task word plays that difficulty directly, without selecting a cube first.
    if (const int32_t task = TaskOfWord(SenderEvent(message)); task >= 0) {
        PlayLevel(task);
        return 1;
    }
    if (PlayLast())
        return 1;
    if (HandleCubePress(message->sender) >= 0)
        PlayLevel(0);
    return 1;
}

int32_t FMapDlg::OnMouseKeyDown(CKEMUIMessage*)
{
    // Only a press over an award slot is handled. The slot comes from the control that
    // OnMouseEnter last kept in `hovered`.
    const int32_t slot = pieces.AwardSlotOf(hovered);
    if (slot < 0)
        return 0;
    FProfile* profile = CurrentProfile();
    const int32_t award = pieces.GetAwardId(slot);
    // A press on an award not yet earned is swallowed without opening anything.
    if (!profile || !profile->HasAchievement(award))
        return 1;
    PlayGameSound("inter");
    OpenScreen(FDialogFiles::kAchievDesc, {this, true, FAchievements::GetAchievement(award)});
    hovered = nullptr;
    pieces.StopAwardPulse();
    return 1;
}

int32_t FMapDlg::OnOtherMessage(CKEMUIMessage* message)
{
    switch (NotifyCode(message)) {
    case CKEMUI_NOTIFY_MOUSE_ENTER:
        return OnMouseEnter(message);
    case CKEMUI_NOTIFY_MOUSE_LEAVE:
        return OnMouseLeave();
    default:
        return PassOn(message);
    }
}

int32_t FMapDlg::OnMouseEnter(CKEMUIMessage* message)
{
    // Hovers are ignored while the view still has more than 0.1 to scroll on either axis, or while
    // the queue is not empty.
    if (std::fabs(pages.GetRemaining(0)) > 0.1f || std::fabs(pages.GetRemaining(1)) > 0.1f || !GetQueue().empty())
        return 1;
    CKEMUIControl* sender = message->sender;
    int32_t w, l;
    FindCubeLevel(sender, &w, &l);
    // A `w` of -1 marks a sender that is not a cube; only cubes light up and update the info.
    if (w != -1) {
        hoveredCube = sender;
        pieces.UpdateInfo(w, l);
    }
    hovered = sender;
    const int32_t slot = pieces.AwardSlotOf(sender);
    FProfile* profile = CurrentProfile();
    if (slot >= 0 && profile && profile->HasAchievement(pieces.GetAwardId(slot))) {
        pieces.StartAwardPulse(sender);
        return 1;
    }
    // `hovered` is kept only for an earned award; otherwise it is cleared and 0 is returned.
    hovered = nullptr;
    return 0;
}

int32_t FMapDlg::OnMouseLeave()
{
    // While another dialog is active above the map, a leave changes nothing.
    if (!IsOnTop())
        return 0;
    hoveredCube = nullptr;
    pieces.StopAwardPulse();
    if (FProfile* profile = CurrentProfile()) {
        int32_t w, l, t;
        profile->GetPosition(&w, &l, &t);
        // The info panel goes back to the player's own position.
        pieces.UpdateInfo(w, l);
    }
    hovered = nullptr;
    return 0;
}

// ---- The progress sequence --------------------------------------------------

int32_t FMapDlg::OnGainDraw()
{
    // The progress sequence receives the draw lifecycle messages in the order the interface sends
    // them.
    progress.OnGainDraw();
    return 1;
}

int32_t FMapDlg::OnLoseDraw()
{
    progress.OnLoseDraw();
    return 1;
}

int32_t FMapDlg::OnActivate()
{
    progress.OnActivate();
    return 1;
}

int32_t FMapDlg::OnAfterRedraw(CKEMUIMessage* message)
{
    progress.OnAfterRedraw(static_cast<CKEMUIAfterRedrawMsg*>(message)->dt);
    return 1;
}
