/*
 * Plays back on the world map what the last level attempt changed, and decides where the selection
 * goes next. OnGainDraw resets every cube and draws the saved states from the profile. Unless the
 * map is quiet, it also queues animations: an upgraded cube, a finished world's cubes, pedestal
 * and award, and a newly opened cube, each starting further below zero. Update advances the times
 * or the bridge reveal. OnAfterRedraw draws the running entries; once none runs, it clears the
 * queue, moves the selection and opens any due dialog. OnActivate shows popups that are due and
 * starts reveals and the closing.
 */
#include "game/screens/FMapProgress.h"

#include "devices/CKEMTexture.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/FProfile.h"
#include "game/FProfileFlag.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "game/screens/FMapArt.h"
#include "game/screens/FMapDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The whole screen covered with white of that alpha.
void FillWhite(int32_t alpha)
{
    // The alpha goes into the top byte of the white colour that fills the screen rectangle.
    const float screen[4] = {0, 0, 800, 600};
    if (g_pRenderer)
        g_pRenderer->FillRect(screen, (uint32_t(alpha) << 24) | 0x00FFFFFF);
}

// The sound of a pedestal's arrival by its level: bronze, silver, gold.
const char* PedestalSound(int32_t pedestal)
{
    // Level 2 gives combo7, level 1 combo5, and any other value combo3.
    return pedestal == 2 ? "combo7" : pedestal == 1 ? "combo5" : "combo3";
}

int32_t ElementTexture(CKEMUIControl* control, int32_t element)
{
    return ElementOf(control, element)->texture;
}

CKEMTexture* Texture(int32_t id)
{
    // A negative id or a missing resource manager gives null, which RunAnimation treats as an
    // image it cannot draw.
    return g_pResourceManager && id >= 0 ? g_pResourceManager->GetTexture(id) : nullptr;
}

} // namespace

FMapProgress::FMapProgress(FMapDlg& map) : map(map)
{
}

// ---- Becoming visible --------------------------------------------------------

void FMapProgress::OnGainDraw()
{
    Brevant* app = App();
    if (app && !app->GetLevel())
        app->PlayMusic("intro_music");
    // A map whose closing sequence has finished closes screens and returns before any cube is
    // reset.
    if (phase == Phase::kClosed) {
        CloseScreensTo("");
        return;
    }
    // Every cube starts disabled, with no extra image and the closed state image in full white.
    // ShowStates then enables and retextures what the quest and the profile allow.
    for (const FMapPieces::Cube& cube : map.pieces.GetCubes()) {
        cube.control->SetEnabled(0);
        SetMapElementTexture(cube.control, 0, -1);
        SetMapElementTexture(cube.control, 1, map.pieces.GetStateImage(0));
        SetBlendWhite(ElementOf(cube.control, 1)->texColor, 0xFFFFFFFF);
    }
    FProfile* profile = CurrentProfile();
    if (!MapQuest() || !profile)
        return;
    ShowStates(profile);
    // Only-big mode, a missing app or a quiet map show the states without any playback.
    if (MapOnlyBig() || !app || app->IsMapQuiet())
        return;
    QueueProgress(profile);
}

void FMapProgress::ShowStates(FProfile* profile)
{
    Brevant* app = App();
    for (const FMapPieces::Cube& cube : map.pieces.GetCubes()) {
        const FQuestLevel* level = MapQuest()->FindLevel(cube.world, cube.level);
        if (level && level->IsOpen())
            cube.control->SetEnabled(1);
    }
    if (app && app->IsWorldOpened()) {
        int32_t w, l;
        app->GetOpenedLevel(&w, &l);
        // The finished world's pedestal becomes real.
        if (FProfileWorldRecord* record = profile->GetWorldRecord(w - 2)) {
            record->enabled = 1;
            profile->Save();
        }
    }
    ShowWorldSlots(profile);
    // A cube with a level record is enabled even when its quest level is not open. Its state place
    // is 1 plus the tasks done; for example, 2 done gives place 3.
    for (auto& entry : profile->GetLevelRecords()) {
        if (CKEMUIControl* cube = map.FindCube(entry.first.first, entry.first.second)) {
            cube->SetEnabled(1);
            SetMapElementTexture(cube, 1, map.GetStateImage(1 + entry.second.CountTasksDone()));
        }
    }
}

void FMapProgress::ShowWorldSlots(FProfile* profile)
{
    Brevant* app = App();
    const bool pedestalsOn = app && app->GetGameSettings().showPedestals;
    for (int32_t i = 0; i < FMapDlg::kWorldSlots; ++i) {
        if (CKEMUIControl* award = map.pieces.GetAward(i))
            ElementOf(award, 0)->texColor.colors[CKEMUI_STATE_NORMAL] =
                profile->HasAchievement(map.pieces.GetAwardId(i)) ? 0xFFFFFFFF : 0x96FFFFFF;
        CKEMUIControl* pedestal = map.pieces.GetPedestal(i);
        if (!pedestal)
            continue;
        const FProfileWorldRecord* record = profile->GetWorldRecord(i);
        int32_t image = map.pieces.GetPedestalImage(FMapPieces::kGreyPedestal);
        uint32_t colour = 0x96FFFFFF;
        // A pedestal shows its real image only when its record is enabled, pedestals are on in the
        // settings and its level is 0 to 2. Otherwise it shows the grey image.
        if (record && record->enabled && pedestalsOn && record->pedestal >= 0 && record->pedestal <= 2) {
            image = map.pieces.GetPedestalImage(record->pedestal);
            colour = 0xFFFFFFFF;
        }
        SetMapElementTexture(pedestal, 0, image);
        ElementOf(pedestal, 0)->texColor.colors[CKEMUI_STATE_NORMAL] = colour;
    }
}

// ---- The queue ----------------------------------------------------------------

void FMapProgress::Enqueue(CKEMUIControl* control, float time, float duration, float scale, int32_t texture,
                           const char* sound, bool atStart, int32_t element)
{
    if (!control)
        return;
    FAnim anim;
    anim.control = control;
    anim.time = time;
    anim.duration = duration;
    anim.scale = scale;
    anim.texture = texture;
    // The sound name is copied into the entry's own buffer and truncated to its size.
    std::snprintf(anim.sound, sizeof anim.sound, "%s", sound);
    anim.soundAtStart = atStart ? 1 : 0;
    anim.element = element;
    queue.push_back(anim);
}

// Each record waits its turn: the start time of the next one runs further below 0.
void FMapProgress::QueueProgress(FProfile* profile)
{
    Brevant* app = App();
    // Start times below zero count down to an entry's start. Example: an entry at -0.6 begins 0.6
    // seconds after Update starts advancing the queue.
    float start = app->IsLevelUpgraded() ? QueueUpgrade(profile) : 0.0f;
    if (app->IsWorldOpened()) {
        int32_t openedWorld = 0, openedLevel = 0;
        app->GetOpenedLevel(&openedWorld, &openedLevel);
        start = QueueFinishedWorld(profile, openedWorld - 1, start);
    }
    // QueueOpenedLevel takes the start left over by the earlier steps, so the new cube flies in
    // last.
    if (app->IsLevelOpened() || app->IsWorldOpened())
        QueueOpenedLevel(start);
    // The map is marked quiet, so the next OnGainDraw redraws the states without queuing the same
    // playback again.
    app->SetMapQuiet(1);
}

// The upgraded cube shows its new image at once; its world's new pedestal flies in after it.
float FMapProgress::QueueUpgrade(FProfile* profile)
{
    Brevant* app = App();
    const bool worldOpened = app->IsWorldOpened() != 0;
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    if (CKEMUIControl* cube = map.FindCube(w, l)) {
        // The entry keeps the image the cube shows now. It has duration 0, so when it reaches time
        // 0 it plays combo3 and sets that image back without drawing. Until then the cube shows
        // the state place from newCubeState, unless a world opened.
        Enqueue(cube, 0.0f, 0.0f, 1.0f, ElementTexture(cube, 1), "combo3", true, 1);
        if (!worldOpened)
            SetMapElementTexture(cube, 1, map.GetStateImage(app->GetMapEvents().newCubeState));
    }
    float start = -0.6f;
    // The position's world w has its record and pedestal at slot w - 1.
    FProfileWorldRecord* record = profile->GetWorldRecord(w - 1);
    CKEMUIControl* pedestal = w >= 1 && w <= FMapDlg::kWorldSlots ? map.pieces.GetPedestal(w - 1) : nullptr;
    // Only a pedestal whose record is not marked unchanged flies in. Marking the record afterwards
    // keeps it from flying in again.
    if (!worldOpened && app->GetGameSettings().showPedestals && record && !record->unchanged && pedestal) {
        Enqueue(pedestal, start, 2.0f, 2.0f, ElementTexture(pedestal, 0), PedestalSound(record->pedestal), false, 0);
        const int32_t previous = profile->GetLastPedestal();
        // Meanwhile the pedestal shows the profile's last pedestal level, or grey when that level
        // is outside 0 to 2.
        SetMapElementTexture(pedestal, 0, map.pieces.GetPedestalImage(previous >= 0 && previous <= 2 ? previous : FMapPieces::kGreyPedestal));
        // Example: the pedestal starts at -0.6 and the next entry at -2.4, 1.8 seconds later.
        start -= 1.8f;
        record->unchanged = 1;
    }
    return start;
}

// The finished world's levels flash one after the other, then its pedestal and award fly in.
float FMapProgress::QueueFinishedWorld(FProfile* profile, int32_t finished, float start)
{
    // Levels are taken from 1 up to the first level without a cube, each starting 0.3 s after the
    // one before. Levels 1 and 2 play combo0, and level n from 3 on plays combo(n-2).
    for (int32_t n = 1;; ++n) {
        CKEMUIControl* cube = map.FindCube(finished, n);
        if (!cube)
            break;
        char sound[16];
        if (n + 1 < 3)
            std::snprintf(sound, sizeof sound, "combo0");
        else
            std::snprintf(sound, sizeof sound, "combo%d", n - 2);
        Enqueue(cube, start, kFlashSeconds, 1.5f, ElementTexture(cube, 1), sound, false, 1);
        start -= 0.3f;
    }
    // finished is a world number; its record, pedestal and award sit at slot finished - 1.
    const bool slot = finished >= 1 && finished <= FMapDlg::kWorldSlots;
    FProfileWorldRecord* record = profile->GetWorldRecord(finished - 1);
    CKEMUIControl* pedestal = slot ? map.pieces.GetPedestal(finished - 1) : nullptr;
    if (App()->GetGameSettings().showPedestals && record && pedestal) {
        const int32_t level = record->pedestal >= 0 && record->pedestal <= 2 ? record->pedestal : 0;
        // The pedestal is made grey and faded first. Its entry then flies in the real image, using
        // level 0 when the record's level is outside 0 to 2.
        ElementOf(pedestal, 0)->texColor.colors[CKEMUI_STATE_NORMAL] = 0x96FFFFFF;
        SetMapElementTexture(pedestal, 0, map.pieces.GetPedestalImage(FMapPieces::kGreyPedestal));
        Enqueue(pedestal, start, 2.0f, 2.0f, map.pieces.GetPedestalImage(level), PedestalSound(level), false, 0);
        start -= 1.8f;
        record->unchanged = 1;
    }
    if (CKEMUIControl* award = slot ? map.pieces.GetAward(finished - 1) : nullptr) {
        Enqueue(award, start, 2.0f, 1.5f, ElementTexture(award, 0), "award", true, 0);
        // The award stays faded until its element 0 entry ends, which restores full white.
        SetBlendWhite(ElementOf(award, 0)->texColor, 0x96FFFFFF);
        start -= 1.0f;
    }
    // Disabling play keeps the map from taking presses while the finished world plays back.
    if (map.play)
        map.play->SetEnabled(0);
    return start;
}

// The opened level's cube flies in from large, showing the place below its image meanwhile.
void FMapProgress::QueueOpenedLevel(float start)
{
    int32_t openedWorld = 0, openedLevel = 0;
    App()->GetOpenedLevel(&openedWorld, &openedLevel);
    CKEMUIControl* cube = map.FindCube(openedWorld, openedLevel);
    if (!cube)
        return;
    // The entry holds the cube's current image. Until the entry ends, the cube shows the state one
    // place below; for example, place 2 shows place 1 during the fly-in.
    const int32_t current = ElementTexture(cube, 1);
    Enqueue(cube, start, kFlyInSeconds, 6.0f, current, "summ_fly", true, 1);
    SetMapElementTexture(cube, 1, map.pieces.GetStateImageBelow(current));
}

int32_t FMapProgress::RunAnimation(FAnim& anim)
{
    // An entry without a control counts as finished. An entry with negative time counts as running
    // without drawing, which holds RunQueue back until it starts.
    if (!anim.control)
        return 0;
    if (anim.time < 0)
        return 1;
    if (anim.time <= anim.duration) {
        if (anim.soundAtStart && !anim.played) {
            PlayGameSound(anim.sound);
            anim.played = 1;
        }
        CKEMTexture* image = Texture(anim.texture);
        // Without a loadable texture, the image goes straight onto the element and the entry ends,
        // with no change to visibility or colour.
        if (!image) {
            ElementOf(anim.control, anim.element)->texture = anim.texture;
            return 0;
        }
        if (anim.duration > 0) {
            // t runs from 0 to 1 over the duration. The rectangle shrinks from the image, scaled
            // and centred on the control, to the control's own rectangle. Alpha rises as 1 - (1 -
            // t)^2; for example, t = 0.5 gives 191.
            const float t = anim.time / anim.duration;
            float x, y;
            anim.control->GetScreenPosition(x, y);
            const float w = anim.control->GetWidth(), h = anim.control->GetHeight();
            const float iw = float(image->imageWidth) * anim.scale, ih = float(image->imageHeight) * anim.scale;
            const float sx = x + w / 2 - iw / 2, sy = y + h / 2 - ih / 2;
            const float dst[4] = {sx * (1 - t) + x * t, sy * (1 - t) + y * t, (sx + iw) * (1 - t) + (x + w) * t,
                                  (sy + ih) * (1 - t) + (y + h) * t};
            const float src[4] = {0, 0, float(image->imageWidth), float(image->imageHeight)};
            const float alpha = 255.0f * (1.0f - (1.0f - t) * (1.0f - t));
            if (g_pRenderer)
                g_pRenderer->DrawImageColor(image, src, dst, (uint32_t(alpha) << 24) | 0x00FFFFFF, 0);
            return 1;
        }
    }
    // Reached once time passes the duration, or at once for duration 0. The end sound plays once,
    // the element takes the final texture and the control is shown.
    if (!anim.soundAtStart && !anim.played) {
        PlayGameSound(anim.sound);
        anim.played = 1;
    }
    SetMapElementTexture(anim.control, anim.element, anim.texture);
    anim.control->SetVisible(1);
    if (anim.element == 0)
        SetBlendWhite(ElementOf(anim.control, 0)->texColor, 0xFFFFFFFF);
    return 0;
}

void FMapProgress::Update(float dt)
{
    // While a bridge is revealed and the scroll has stopped, the reveal time advances instead of
    // the queue. With dt divided by 1.85, the reveal lasts 1.85 times kRevealSeconds.
    if (revealBridge >= 0 && std::fabs(map.pages.GetRemaining(0)) < 0.0001f &&
        std::fabs(map.pages.GetRemaining(1)) < 0.0001f) {
        revealTime += dt / 1.85f;
        if (revealTime > kRevealSeconds) {
            if (FProfile* profile = CurrentProfile()) {
                // Clearing the bridge's flag keeps StartReveal from playing this reveal again.
                profile->SetFlag(kFlagBridgeReveal + revealBridge, 0);
                profile->Save();
            }
            revealBridge = -1;
        }
    } else if (eventsEnabled && map.IsOnTop()) {
        for (FAnim& anim : queue)
            anim.time += dt;
    }
}

// ---- After drawing: the queue and the closing sequence ------------------------

void FMapProgress::OnAfterRedraw(float dt)
{
    const bool active = eventsEnabled && map.IsOnTop();
    // The queue waits while either axis still has positive scroll left or a bridge reveal is
    // pending.
    if (active && !(map.pages.GetRemaining(0) > 0) && !(map.pages.GetRemaining(1) > 0) && revealBridge < 0)
        RunQueue();
    if (active && phase == Phase::kClosing)
        RunClosing(dt);
    // Once the phase is closed, every redraw ends under full white.
    if (phase == Phase::kClosed)
        FillWhite(255);
}

void FMapProgress::RunQueue()
{
    bool running = false;
    // Every entry runs each frame. An entry still counting up to its start also counts as running.
    for (FAnim& anim : queue)
        if (RunAnimation(anim))
            running = true;
    if (running)
        return;
    // A closing sequence armed, or cut short by a tiny last step, runs (on) now.
    if (phase == Phase::kClosing || closingTime < kClosingSeconds) {
        phase = Phase::kClosing;
        return;
    }
    // An empty queue leaves the selection and the dialogs alone.
    if (queue.empty())
        return;
    queue.clear();
    if (phase == Phase::kClosed)
        FillWhite(255);
    // After the playback, the selection moves and a new task's dialog may open.
    CheckProgress();
    ShowNewTaskDialog();
    // From the bridge the view goes on to the new world pair.
    const int32_t page = map.pages.GetCurrent();
    // Pages 1, 3 and 5 lie between pairs, so the view goes on to the next pair page; for example,
    // 3 goes to 4.
    if (page == 1 || page == 3 || page == 5)
        map.SetPage(page + 1);
}

// The sun rises over the mountain and the screen fades to white in its last second.
void FMapProgress::RunClosing(float dt)
{
    if (closingTime < kClosingSeconds) {
        closingTime += dt;
        CKEMTexture* sun = Texture(map.sunImage);
        if (closingTime < kClosingSeconds && sun && g_pRenderer) {
            // The sun's half-size grows 160 per second as its centre moves left 50 and down 46 per
            // second from (650, 50). Example: at 2 s it is 640 wide and centred on (550, 142).
            const float half = 160.0f * closingTime;
            const float cx = 650.0f - 50.0f * closingTime, cy = 50.0f + 46.0f * closingTime;
            const float src[4] = {0, 0, float(sun->imageWidth), float(sun->imageHeight)};
            const float dst[4] = {cx - half, cy - half, cx + half, cy + half};
            g_pRenderer->DrawImageColor(sun, src, dst, 0xFFFFFFFF, 0);
        }
        // From 4 s, the white fill's alpha rises 255 per second and is full at 5 s.
        if (closingTime >= 4.0f)
            FillWhite(int32_t(std::min(255.0f, 255.0f * (closingTime - 4.0f))));
    }
    // Past 4.99 s the phase becomes closed. Its redraws fill white, and the next OnGainDraw closes
    // the screens.
    if (closingTime >= 4.99f)
        phase = Phase::kClosed;
}

void FMapProgress::SetClosingTime(float time)
{
    closingTime = time;
    // Only the idle and armed phases change here. A time below kClosingSeconds arms the closing,
    // and a larger one leaves it idle. A running or finished closing keeps its phase.
    if (phase == Phase::kIdle || phase == Phase::kArmed)
        phase = time < kClosingSeconds ? Phase::kArmed : Phase::kIdle;
}

void FMapProgress::DrawReveal()
{
    // Nothing is drawn while either axis has positive scroll left or no bridge is being revealed.
    // The sound plays once per reveal.
    if (map.pages.GetRemaining(0) > 0 || map.pages.GetRemaining(1) > 0 || revealBridge < 0)
        return;
    if (!revealSoundPlayed) {
        PlayGameSound("summ_fly");
        revealSoundPlayed = true;
    }
    float x, y;
    map.pieces.GetBridgePosition(revealBridge, &x, &y);
    // The wipe's progress is revealTime over kRevealSeconds.
    DrawBridgeWipe(map.pieces.GetBridgeImage(revealBridge), revealBridge, x, y, revealTime / kRevealSeconds);
}

// ---- Where the selection goes -------------------------------------------------

void FMapProgress::CheckProgress()
{
    // The pending flag that OnActivate set clears here, once the playback is over.
    map.progressPending = false;
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    if (!app || !profile)
        return;
    int32_t nextWorld, nextLevel, nextOpened;
    app->GetNextLevel(&nextWorld, &nextLevel, &nextOpened);
    int32_t sw, sl, st, w, l, t;
    profile->GetMapSelection(&sw, &sl, &st);
    profile->GetPosition(&w, &l, &t);
    int32_t one, two, three;
    profile->CountLevelsByTasksDone(&one, &two, &three);
    // complete selects world 1 level 1. Only while its flag is set does it clear the flag and open
    // the game complete dialog.
    auto complete = [this, profile](FProfileFlag flag) {
        map.SelectLevel(1, 1, 0);
        if (profile->GetFlag(flag) == 0)
            return;
        profile->SetFlag(flag, 0);
        OpenScreen(FDialogFiles::kGameCompleteDialog);
        AwaitPopup();
    };
    // Every level of the eight worlds has all three tasks done.
    if (three == FMapDlg::kWorldSlots * 9) {
        complete(kFlagAllTasksNotice);
        return;
    }
    if (app->IsWorldOpened()) {
        int32_t openedWorld, openedLevel;
        app->GetOpenedLevel(&openedWorld, &openedLevel);
        // An opened world below 9 takes the selection to its opened level. World 9 and beyond fall
        // through to completion.
        if (openedWorld < 9) {
            map.SelectLevel(openedWorld, openedLevel, 0);
            return;
        }
    } else {
        // The selection follows the next level only when the map selection equals the profile
        // position and the next level has opened. A next world of 9 or more means completion.
        if (sw != w || sl != l || !nextOpened)
            return;
        if (nextWorld < 9) {
            map.SelectLevel(nextWorld, nextLevel, 0);
            return;
        }
    }
    complete(kFlagGameCompleteNotice);
}

bool FMapProgress::ShowNewTaskDialog()
{
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    if (!app || !profile || !MapQuest())
        return false;
    for (int32_t i = 0; i < app->GetNewTaskCount(); ++i) {
        const FNewTask* pending = app->GetNewTask(i);
        // The first pending task that has not been shown and has a dialog opens. It is marked
        // shown and saved, so each dialog opens at most once, and only one opens per call.
        if (profile->IsNewTaskShown(pending->world, pending->level, pending->task))
            continue;
        const FTaskBase* task = MapQuestTask(pending->world, pending->level, pending->task);
        if (!task || !task->GetDialog()[0])
            continue;
        OpenScreen(task->GetDialog());
        profile->MarkNewTaskShown(pending->world, pending->level, pending->task);
        profile->Save();
        AwaitPopup();
        return true;
    }
    return false;
}

// ---- On top again ---------------------------------------------------------------

void FMapProgress::OnActivate()
{
    map.progressPending = true;
    int32_t w, l, t;
    FProfile* profile = MapPlayerAt(w, l, t);
    if (!profile)
        return;
    Brevant* app = App();
    // A position past world 8 is stored as world 8 level 9, and the view jumps to page 6.
    if (w >= 9) {
        profile->SetPosition(8, 9, 0);
        profile->Save();
        map.SetPage(6);
    }
    // Each popup returns before events are enabled, so the playback and the selection wait for a
    // later OnActivate.
    if (ShowDuePopup(profile))
        return;
    map.hoveredCube = nullptr;
    if (app->IsWorldOpened())
        StartReveal(profile);
    if (ShowUpgradedLevel(profile))
        return;
    eventsEnabled = true;
    profile->GetPosition(&w, &l, &t);
    map.SelectLevel(w, l, t);
    map.pieces.UpdateInfo(w, l);
    map.pieces.ClearExplicitSelection();
}

// The no-tasks notice, a new task's dialog, or the closing dialog of the task just chosen.
bool FMapProgress::ShowDuePopup(FProfile* profile)
{
    Brevant* app = App();
    // The no-tasks notice shows once: its flag and the app's request are both cleared before it
    // opens.
    if (profile->GetFlag(kFlagTasksNotice) != 0 && app->IsMoreTasksNeeded()) {
        profile->SetFlag(kFlagTasksNotice, 0);
        profile->Save();
        app->SetMoreTasksNeeded(0);
        OpenScreen(FDialogFiles::kNotificationNotasks, {&map});
        AwaitPopup();
        return true;
    }
    if (ShowNewTaskDialog())
        return true;
    int32_t w, l, t;
    profile->GetMapSelection(&w, &l, &t);
    // The task's closing dialog is marked shown even when the task has none, so it is looked up
    // only once.
    if (profile->IsTaskDescShown(w, l, t))
        return false;
    profile->MarkTaskDescShown(w, l, t);
    profile->Save();
    const FTaskBase* task = MapQuestTask(w, l, t);
    if (!task || !task->GetDialogAfter()[0])
        return false;
    OpenScreen(task->GetDialogAfter(), {&map});
    AwaitPopup();
    return true;
}

// Worlds 3, 5, 7 and 9 lie past bridges 0 to 3; the last one arms the closing sequence.
void FMapProgress::StartReveal(FProfile* profile)
{
    int32_t openedWorld, openedLevel;
    App()->GetOpenedLevel(&openedWorld, &openedLevel);
    // Example: opened world 5 reveals bridge 1 and scrolls to page 3, between pairs 3-4 and 5-6.
    const int32_t bridge = openedWorld == 3 ? 0 : openedWorld == 5 ? 1 : openedWorld == 7 ? 2 : openedWorld == 9 ? 3 : -1;
    if (openedWorld == 9)
        SetClosingTime(0.0f);
    revealTime = 0.0f;
    // A bridge whose flag is clear gets no reveal, and the time 9999 sets an idle phase. This also
    // undoes the arming for world 9.
    if (bridge >= 0 && profile->GetFlag(kFlagBridgeReveal + bridge) != 0) {
        revealSoundPlayed = false;
        revealBridge = bridge;
        map.SetPage(2 * bridge + 1);
    } else if (bridge >= 0) {
        revealBridge = -1;
        SetClosingTime(9999.0f);
    }
}

bool FMapProgress::ShowUpgradedLevel(FProfile* profile)
{
    Brevant* app = App();
    if (!app->IsLevelUpgraded() || !map.levelStarted)
        return false;
    // In only-big mode it still returns true, so OnActivate stops before enabling events.
    if (MapOnlyBig())
        return true;
    map.levelStarted = false;
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    CKEMUIControl* cube = map.FindCube(w, l);
    if (!cube)
        return false;
    // The extra image shows the state one place below the new one. The description then opens in
    // fly mode from the cube's screen rectangle, with the image of place t + 1.
    SetMapElementTexture(cube, 0, map.GetStateImage(app->GetMapEvents().newCubeState - 1));
    float x, y;
    cube->GetScreenPosition(x, y);
    map.flyRecord = {1, x, y, cube->GetWidth(), cube->GetHeight(), map.GetStateImage(t + 1)};
    OpenScreen(FDialogFiles::kLevelDescDialog, {&map, false, &map.flyRecord});
    AwaitPopup();
    return true;
}
