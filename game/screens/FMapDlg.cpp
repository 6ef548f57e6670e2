#include "game/screens/FMapDlg.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FGameSound.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "game/screens/FMapArt.h"

#include "game/FBackground.h"
#include "game/FBackgroundCache.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef QUILLMERE_CHEATS
#include "engine/CKEMInput.h"
#endif

CKEMUI_IMPLEMENT_CLASS(FMapDlg, "FMapDlg", CKEMUI_KIND_DIALOG);

namespace {

constexpr float kPi = 3.14159265f;

// Where the map picture stands on each page: even pages show world pairs, odd ones the bridges between them.
constexpr int32_t kPageOffsets[FMapDlg::kPageCount][2] = {
    {-3, -540}, {-3, -300}, {-3, 0}, {-300, 0}, {-700, 0}, {-700, -300}, {-700, -540}, {-450, -540},
};

const char* const kStateImageNames[FMapDlg::kStatePlaces] = {"cbutton0", "cbutton1", "cbutton2", "cbutton3",
                                                              "cbutton4", "cbutton5", nullptr,    nullptr,
                                                              "cbutton8"};
const char* const kPedestalNames[4] = {"pedestal_bronze", "pedestal_silver", "pedestal_golden", "pedestal_grey"};
const char* const kBridgeNames[FMapDlg::kBridgeCount] = {"lava_bridge", "rainbow_bridge", "green_bridge",
                                                         "earth_bridge"};

FProfile* Profile()
{
    Brevant* app = App();
    return app ? app->GetProfile() : nullptr;
}

FQuest* Quest()
{
    Brevant* app = App();
    return app ? app->GetQuest() : nullptr;
}

CKEMUI* UI()
{
    return CKEMUI::GetSingletonPtr();
}

float DrawnTime()
{
    CKEMGame* game = CKEMGame::GetGame();
    return game ? game->GetDrawnTime() : 0.0f;
}

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr();
    if (!log)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log->PrintLog("%s", text);
}

bool HasRecord(int32_t world, int32_t level)
{
    FProfile* profile = Profile();
    return profile && profile->FindLevelRecord(world, level);
}

// The profile's furthest level record among the map's worlds: the puzzle-only worlds (100 and on)
// keep level records too, and are no place on the map.
void FurthestMapLevel(FProfile* profile, int32_t* world, int32_t* level)
{
    *world = *level = -1;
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

bool OnlyBig()
{
    return App() && App()->GetGameSettings().onlyBig;
}

// The whole screen covered with white of that alpha.
void FillWhite(int32_t alpha)
{
    const float screen[4] = {0, 0, 800, 600};
    if (g_pRenderer)
        g_pRenderer->FillRect(screen, (uint32_t(alpha) << 24) | 0x00FFFFFF);
}


} // namespace

FMapDlg::FMapDlg(CKEMUIControl* parent)
    : CKEMUIDialog(parent), currentPage(-1), remaining{0, 0}, hoveredCube(nullptr), info(nullptr),
      taskInWorld(nullptr), bgImage(nullptr), awards{}, pedestals{}, hovered(nullptr), left(nullptr),
      right(nullptr), down(nullptr), up(nullptr), chosenTask(0), lightImage(-1), revealBridge(-1),
      revealDuration(1.5f), revealTime(0), eventsEnabled(1), flyInDuration(0.6f), flashDuration(0.4f),
      restPos{0, 0}, restSize{0, 0}, pulsePhase(0), levelStarted(0), helpOpen(0), explicitSelection(0),
      progressPending(0), pageSettled(0), background(nullptr), pulsingAward(nullptr), awardRestPos{0, 0},
      awardRestSize{0, 0}, play(nullptr), playRestPos{0, 0}, playRestSize{0, 0}, closingStopped(1),
      closingTime(9999.0f), sunImage(-1), closeMap(0), revealSoundPlayed(0)
{
    for (int32_t i = 0; i < kPageCount; ++i) {
        page[i][0] = float(kPageOffsets[i][0]);
        page[i][1] = float(kPageOffsets[i][1]);
    }
    for (int32_t i = 0; i < kWorldSlots; ++i)
        awardIds[i] = i;
    for (int32_t i = 0; i < kStatePlaces; ++i)
        stateImages[i] = kStateImageNames[i] ? LoadMapTexture(kStateImageNames[i]) : -1;
    for (int32_t i = 0; i < 4; ++i)
        pedestalImages[i] = LoadMapTexture(kPedestalNames[i]);
    for (int32_t i = 0; i < kBridgeCount; ++i) {
        bridgeImages[i] = LoadMapTexture(kBridgeNames[i]);
        bridgePos[i][0] = kBridgePositions[i][0];
        bridgePos[i][1] = kBridgePositions[i][1];
    }
    lightImage = LoadMapTexture("map_light");
    sunImage = LoadMapTexture("mountain_sun");
    background = new FBackground();
    background->Load("map.xml");
    FBackgroundCache::DeactivateAll();
    if (Brevant* app = App())
        app->GetShared().mapScrollStep = {};
}

FMapDlg::~FMapDlg()
{
    delete background;
}

void FMapDlg::GetPageOffset(int32_t index, int32_t* x, int32_t* y)
{
    const bool valid = index >= 0 && index < kPageCount;
    *x = valid ? kPageOffsets[index][0] : 0;
    *y = valid ? kPageOffsets[index][1] : 0;
}

int32_t FMapDlg::GetStateImage(int32_t place) const
{
    return place >= 0 && place < kStatePlaces ? stateImages[place] : -1;
}

CKEMUIControl* FMapDlg::FindCube(int32_t world, int32_t level) const
{
    for (const Cube& cube : cubes)
        if (cube.world == world && cube.level == level)
            return cube.control;
    return nullptr;
}

void FMapDlg::FindCubeLevel(const CKEMUIControl* control, int32_t* world, int32_t* level) const
{
    *world = *level = -1;
    for (const Cube& cube : cubes)
        if (cube.control == control) {
            *world = cube.world;
            *level = cube.level;
            return;
        }
}

int32_t FMapDlg::AwardSlotOf(const CKEMUIControl* control) const
{
    if (!control)
        return -1;
    for (int32_t i = 0; i < kWorldSlots; ++i)
        if (awards[i] == control)
            return i;
    return -1;
}

// ---- Messages ---------------------------------------------------------------

int32_t FMapDlg::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_NOTIFY:
        switch (static_cast<CKEMUINotify*>(message)->code) {
        case CKEMUI_NOTIFY_PRESSED:
            return OnPressed(message);
        case CKEMUI_NOTIFY_DOUBLE_CLICK:
            return OnDoubleClick(message);
        case CKEMUI_NOTIFY_MOUSE_ENTER:
            return OnMouseEnter(message);
        case CKEMUI_NOTIFY_MOUSE_LEAVE:
            return OnMouseLeave();
        default:
            break;
        }
        break;
    case CKEMUI_MSG_UPDATE:
        return OnUpdate(message);
    case CKEMUI_MSG_REDRAW:
        return OnMapRedraw(message);
    case CKEMUI_MSG_LOADED:
        return OnLoaded();
    case CKEMUI_MSG_ACTIVATE:
        return OnActivate();
    case CKEMUI_MSG_GAIN_DRAW:
        return OnGainDraw();
    case CKEMUI_MSG_LOOSE_DRAW:
        queue.clear();
        return 1;
    case CKEMUI_MSG_MOUSE_KEY_DOWN:
        return OnMouseKeyDown();
    case CKEMUI_MSG_AFTER_REDRAW:
        return OnAfterRedraw(message);
    default:
        break;
    }
    return CKEMUIDialog::OnMessage(message);
}

// ---- Loading ----------------------------------------------------------------

int32_t FMapDlg::OnLoaded()
{
    pulsingAward = nullptr;
    FQuest* quest = Quest();
    if (!quest)
        return 1;
    bgImage = FindChild("bg_img");
    for (int32_t w = 0; w < quest->GetWorldCount(); ++w) {
        const FQuestWorld* world = quest->GetWorld(w);
        for (int32_t l = 0; l < world->GetLevelCount(); ++l) {
            char name[32];
            std::snprintf(name, sizeof name, "W%dLevel%d", world->GetId(), world->GetLevel(l)->GetId());
            if (CKEMUIControl* control = FindChild(name)) {
                cubes.push_back({world->GetId(), world->GetLevel(l)->GetId(), control});
                // Later lookups by name must not find the cube again.
                control->SetName("");
            }
        }
    }
    for (const Cube& cube : cubes)
        for (int32_t e = 0; e < 2; ++e)
            SetBlendWhite(ElementOf(cube.control, e)->texColor, 0xFFFFFFFF);

    int32_t w = 1, l = 1, t = 0;
    if (FProfile* profile = Profile())
        profile->GetPosition(&w, &l, &t);
    if (CKEMUIControl* cube = FindCube(w, l))
        TakeRest(cube);
    pulsePhase = DrawnTime();

    info = FindChild("info1");
    taskInWorld = FindChild("task_in_world");
    left = FindChild("left");
    right = FindChild("right");
    up = FindChild("up");
    down = FindChild("down");
    for (int32_t i = 0; i < kWorldSlots && i < quest->GetWorldCount(); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ach%d", i);
        awards[i] = FindChild(name);
        std::snprintf(name, sizeof name, "ped%d", i);
        pedestals[i] = FindChild(name);
        for (CKEMUIControl* control : {awards[i], pedestals[i]})
            if (control)
                control->SetPosition(control->GetX(), control->GetY() * 1.1f);
    }
    play = FindChild("play");
    if (play) {
        play->GetScreenPosition(playRestPos[0], playRestPos[1]);
        playRestSize[0] = play->GetWidth();
        playRestSize[1] = play->GetHeight();
        if (OnlyBig()) {
            play->SetVisible(0);
            play->SetEnabled(0);
        }
    }

    int32_t first = ((w - 1) / 2) * 2;
    if (first >= 8)
        first = 6;
    if (first < 0 || OnlyBig())
        first = 0;
    SetPage(first);

    if (OnlyBig()) {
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
        for (int32_t p = 0; p <= 6; p += 2)
            UpdatePage(0, p);
    }
    return 1;
}

// ---- Pages and scrolling ----------------------------------------------------

void FMapDlg::SetPage(int32_t index)
{
    if (index < 0 || index >= kPageCount)
        return;
    if (currentPage == -1) {
        ScrollBy(page[index][0], page[index][1]);
    } else {
        remaining[0] += page[currentPage][0] - page[index][0];
        remaining[1] += page[currentPage][1] - page[index][1];
    }
    UpdatePage(0, index);
    currentPage = index;
    StopAwardPulse();
}

void FMapDlg::ScrollBy(float dx, float dy)
{
    auto move = [dx, dy](CKEMUIControl* control) {
        if (control)
            control->SetPosition(control->GetX() + dx, control->GetY() + dy);
    };
    for (const Cube& cube : cubes)
        move(cube.control);
    for (int32_t i = 0; i < kWorldSlots; ++i) {
        move(awards[i]);
        move(pedestals[i]);
    }
    move(bgImage);
    restPos[0] += dx;
    restPos[1] += dy;
    for (auto& position : bridgePos) {
        position[0] += dx;
        position[1] += dy;
    }
}

void FMapDlg::ShowArrow(CKEMUIControl* arrow, bool on)
{
    if (!arrow)
        return;
    arrow->SetVisible(on ? 1 : 0);
    arrow->SetEnabled(on ? 1 : 0);
}

void FMapDlg::UpdatePage(int32_t finished, int32_t index)
{
    if (OnlyBig()) {
        for (const Cube& cube : cubes) {
            cube.control->SetVisible(0);
            cube.control->SetEnabled(0);
        }
        for (CKEMUIControl* arrow : {left, right, up, down})
            ShowArrow(arrow, false);
        for (int32_t i = 0; i < kWorldSlots; ++i)
            for (CKEMUIControl* control : {awards[i], pedestals[i]})
                if (control)
                    control->SetVisible(0);
        return;
    }
    const bool odd = (index % 2) != 0;
    if (!finished) {
        for (CKEMUIControl* arrow : {left, right, up, down})
            ShowArrow(arrow, false);
        pageSettled = 0;
        for (const Cube& cube : cubes) {
            const int32_t w = cube.world;
            if (odd || w == index + 1 || w == index + 2 || w == currentPage + 1 || w == currentPage + 2)
                cube.control->SetVisible(1);
        }
        for (int32_t u = 0; u < kWorldSlots; ++u) {
            const bool shown = odd || u == index || u == index + 1 || u == currentPage || u == currentPage + 1;
            for (CKEMUIControl* control : {awards[u], pedestals[u]})
                if (control && shown)
                    control->SetVisible(1);
        }
        return;
    }

    int32_t fw = -1, fl = -1;
    if (FProfile* profile = Profile())
        FurthestMapLevel(profile, &fw, &fl);
    const bool arrows = !PlayLast();
    switch (currentPage) {
    case 0:
        ShowArrow(right, arrows && HasRecord(7, 1));
        ShowArrow(up, arrows);
        SelectLevel(fw > 2 ? 2 : fw, fw > 2 ? 9 : fl, 1);
        break;
    case 2:
        ShowArrow(right, arrows);
        ShowArrow(down, arrows);
        SelectLevel(fw > 4 ? 4 : fw, fw > 4 ? 9 : fl, 1);
        break;
    case 4:
        ShowArrow(left, arrows);
        ShowArrow(down, arrows);
        SelectLevel(fw > 6 ? 6 : fw, fw > 6 ? 9 : fl, 1);
        break;
    case 6:
        ShowArrow(left, arrows);
        ShowArrow(up, arrows);
        SelectLevel(fw, fl, 1);
        break;
    default:
        break;
    }
    pageSettled = 1;
    const bool oddNow = (currentPage % 2) != 0;
    for (const Cube& cube : cubes)
        if (oddNow)
            cube.control->SetVisible(1);
        else if (cube.world != currentPage + 1 && cube.world != currentPage + 2)
            cube.control->SetVisible(0);
    if (!oddNow)
        for (int32_t u = 0; u < kWorldSlots; ++u)
            if (u != currentPage && u != currentPage + 1)
                for (CKEMUIControl* control : {awards[u], pedestals[u]})
                    if (control)
                        control->SetVisible(0);
}

// ---- Selection --------------------------------------------------------------

void FMapDlg::TakeRest(CKEMUIControl* cube)
{
    restPos[0] = cube->GetX();
    restPos[1] = cube->GetY();
    restSize[0] = cube->GetWidth();
    restSize[1] = cube->GetHeight();
    pulsePhase = DrawnTime();
}

void FMapDlg::SelectLevel(int32_t world, int32_t level, int32_t task)
{
    if (world >= 9) {
        world = 8;
        level = 9;
    }
    FProfile* profile = Profile();
    if (!profile)
        return;
    int32_t oldWorld, oldLevel, oldTask;
    profile->GetPosition(&oldWorld, &oldLevel, &oldTask);
    if (CKEMUIControl* previous = FindCube(oldWorld, oldLevel)) {
        previous->SetPosition(restPos[0], restPos[1]);
        previous->SetSize(restSize[0], restSize[1]);
    }
    profile->SetPosition(world, level, task);
    CKEMUIControl* cube = FindCube(world, level);
    if (!cube)
        return;
    TakeRest(cube);

    if (taskInWorld) {
        taskInWorld->SetVisible(0);
        FQuest* quest = Quest();
        const FQuestWorld* questWorld = quest ? quest->FindWorld(world) : nullptr;
        int32_t nextWorld = 0, nextLevel = 0;
        if (questWorld)
            questWorld->GetNext(&nextWorld, &nextLevel);
        if (questWorld && !profile->FindLevelRecord(nextWorld, nextLevel) && profile->GetFlag(2) == 0) {
            std::string text;
            const int32_t still = questWorld->GetTasksToOpen() - profile->CountTasksDoneInWorld(world);
            FormatGameString(&text, world < 8 ? "tasks_to_open" : "tasks_to_endgame", still);
            if (auto* label = dynamic_cast<CKEMUIStatic*>(taskInWorld))
                label->SetText(text.c_str());
            taskInWorld->SetVisible(1);
            if (oldLevel == 9) {
                if (task == -1)
                    explicitSelection = 1;
            } else if (!explicitSelection) {
                profile->SetPosition(world, 1, task);
                if (CKEMUIControl* first = FindCube(world, 1))
                    TakeRest(first);
            }
            if (oldLevel != 9 && task == -1)
                explicitSelection = 1;
        }
    }
    UpdateInfo(world, level);
}

void FMapDlg::UpdateInfo(int32_t world, int32_t level)
{
    auto* label = dynamic_cast<CKEMUIStatic*>(info);
    if (!label)
        return;
    if (OnlyBig()) {
        label->SetText("Press a cube to play a level");
        return;
    }
    FQuest* quest = Quest();
    FQuestLevel* questLevel = quest ? quest->FindLevel(world, level) : nullptr;
    if (!questLevel || questLevel->GetSettings()->GetTasks().empty())
        return;
    std::string text;
    questLevel->GetSettings()->GetTasks()[0]->GetDescription(&text, nullptr);
    label->SetText(text.c_str());
}

void FMapDlg::PlayLevel(int32_t task)
{
    FProfile* profile = Profile();
    Brevant* app = App();
    if (!profile || !app)
        return;
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    SelectLevel(w, l, task);
    profile->GetPosition(&w, &l, &t);
    FQuest* quest = Quest();
    FQuestLevel* questLevel = quest ? quest->FindLevel(w, l) : nullptr;
    if (questLevel && profile->FindLevelRecord(w, l) && task >= 0 &&
        task < int32_t(questLevel->GetSettings()->GetTasks().size())) {
        const FTaskBase* chosen = questLevel->GetSettings()->GetTasks()[size_t(task)];
        if (chosen && !profile->IsTaskDialogShown(w, l, task)) {
            profile->MarkTaskDialogShown(w, l, task);
            profile->Save();
            if (chosen->GetDialogBefore()[0] && UI()) {
                // The popup starts the level itself.
                UI()->ShowDialog(chosen->GetDialogBefore(), this, 1, nullptr, nullptr);
                return;
            }
        }
    }
    app->StartQuestLevel(0);
    if (UI())
        UI()->ShowDialog("game_dialog.xml", nullptr, 1, nullptr, nullptr);
    levelStarted = 1;
}

// ---- Update and drawing -----------------------------------------------------

void FMapDlg::ScrollStep(float dt)
{
    Brevant* app = App();
    if (app)
        app->GetShared().mapScrollStep = {};
    float step[2] = {0, 0};
    int32_t moving = 0;
    for (int32_t axis = 0; axis < 2; ++axis) {
        const float old = remaining[axis];
        float v = old;
        if (std::fabs(v) <= 1.0f) {
            v = 0;
        } else {
            v = v - 5.0f * v * dt;
            if (std::fabs(v) < 3.0f || (v > 0) != (old > 0))
                v = 0;
        }
        if (std::fabs(old) > 1.0f && v != 0)
            ++moving;
        remaining[axis] = v;
        step[axis] = v - old;
    }
    if (moving || !pageSettled) {
        if (!moving && !pageSettled)
            UpdatePage(1, currentPage);
        ScrollBy(step[0], step[1]);
        if (app)
            app->GetShared().mapScrollStep = {int32_t(step[0]), int32_t(step[1])};
    }
}

int32_t FMapDlg::OnUpdate(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
#ifdef QUILLMERE_CHEATS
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
    FProfile* profile = Profile();
    if (play) {
        if (profile && profile->GetFlag(20) != 0) {
            const float s = std::fabs(std::sin(5.0f * DrawnTime())) * 3.0f;
            play->SetSize(playRestSize[0] + 2 * s, playRestSize[1] + 2 * s);
            play->SetPosition(playRestPos[0] - s, playRestPos[1] - s);
        } else {
            play->SetSize(playRestSize[0], playRestSize[1]);
            play->SetPosition(playRestPos[0], playRestPos[1]);
        }
    }
    // The interface manager updates once more with no time before it draws: that update moves
    // nothing, and the step of the frame must stay for the fade that follows the map.
    if (dt > 0)
        ScrollStep(dt);

    if (revealBridge >= 0 && std::fabs(remaining[0]) < 0.0001f && std::fabs(remaining[1]) < 0.0001f) {
        revealTime += dt / 1.85f;
        if (revealTime > revealDuration) {
            if (profile) {
                profile->SetFlag(9 + revealBridge, 0);
                profile->Save();
            }
            revealBridge = -1;
        }
    } else if (eventsEnabled && UI() && UI()->IsActiveDialog(this)) {
        for (FAnim& anim : queue)
            anim.time += dt;
    }
    // With "only_big" the button stays hidden and disabled for good.
    if (queue.empty() && play && !OnlyBig())
        play->SetEnabled(1);
    return 1;
}

int32_t FMapDlg::OnMapRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIRedrawMsg*>(message)->dt;
    if (currentPage >= 0)
        background->Draw(dt, 1.0f, int32_t(page[currentPage][0] + remaining[0]),
                         int32_t(page[currentPage][1] + remaining[1]));
    FProfile* profile = Profile();
    for (int32_t k = 0; k < kBridgeCount; ++k)
        if (profile && profile->GetFlag(9 + k) == 0)
            DrawMapImage(bridgeImages[k], bridgePos[k][0], bridgePos[k][1], -1, -1, 0xFFFFFFFF);

    CKEMUIDialog::OnRedraw(message);

    if (!(remaining[0] > 0) && !(remaining[1] > 0) && revealBridge >= 0) {
        if (!revealSoundPlayed) {
            PlayGameSound("summ_fly");
            revealSoundPlayed = 1;
        }
        DrawBridgeWipe(bridgeImages[revealBridge], revealBridge, bridgePos[revealBridge][0],
                       bridgePos[revealBridge][1], revealTime / revealDuration);
    }

    const float now = DrawnTime();
    const float p = std::sin(std::fmod((now - pulsePhase) * 6.0f, kPi));
    const float q = std::sin(std::fmod(2.0f * now, kPi));
    if (profile) {
        int32_t w, l, t;
        profile->GetPosition(&w, &l, &t);
        if (CKEMUIControl* cube = FindCube(w, l)) {
            cube->SetPosition(restPos[0] - 7.5f * p, restPos[1] - 7.5f * p);
            cube->SetSize(restSize[0] + 15.0f * p, restSize[1] + 15.0f * p);
        }
    }
    if (pulsingAward) {
        pulsingAward->SetPosition(awardRestPos[0] - 10.0f * p, awardRestPos[1] - 10.0f * p);
        pulsingAward->SetSize(awardRestSize[0] + 20.0f * p, awardRestSize[1] + 20.0f * p);
    }
    if (auto* label = dynamic_cast<CKEMUIStatic*>(taskInWorld))
        label->SetTextScale(1.0f + 0.25f * q);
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
    for (size_t i = 0; i < cubes.size(); ++i) {
        const Cube& cube = cubes[i];
        if (cube.control == sender) {
            explicitSelection = 0;
            SelectLevel(cube.world, cube.level, 0);
            SelectLevel(cube.world, cube.level, -1);
            progressPending = 0;
            Log("Result: condition: %d", int32_t(i));
            pressed = int32_t(i);
        } else {
            SetMapElementTexture(cube.control, 0, -1);
            CKEMUIColorBlend& blend = ElementOf(cube.control, 1)->texColor;
            SetBlendWhite(blend, 0xFFFFFFFF);
        }
    }
    return pressed;
}

bool FMapDlg::IsBusy() const
{
    // "only_big" disables the play button for good: that is no busy map.
    return play && !play->IsEnabled() && !OnlyBig();
}

int32_t FMapDlg::OnPressed(CKEMUIMessage* message)
{
    if (IsBusy())
        return 1;
    CKEMUIControl* sender = message->sender;
    Log("OnPressed message recieved :: map dialog");
    const std::string word = sender ? sender->GetEvent() : "";
    if (word.empty())
        Log("OnPressed message event is empty");
    else
        Log("OnPressed message event: %s", word.c_str());
    FProfile* profile = Profile();
    CKEMUI* ui = UI();

    if (word == "easy") {
        chosenTask = 0;
        Log("EASY Selected!");
    } else if (word == "medium") {
        chosenTask = 1;
        Log("Medium Selected!");
    } else if (word == "hard") {
        chosenTask = 2;
    } else if (word == "right") {
        if (currentPage == 0) {
            SetPage(6);
        } else if (currentPage == 2) {
            if (HasRecord(5, 1)) {
                SetPage(4);
            } else {
                if (ui)
                    ui->ShowDialog("complete_world2.xml", nullptr, 1, nullptr, nullptr);
                SetPage(2);
            }
        } else {
            SetPage(currentPage);
        }
    } else if (word == "left") {
        SetPage(currentPage == 4 ? 2 : currentPage == 6 ? 0 : currentPage);
    } else if (word == "up") {
        if (currentPage == 0) {
            if (HasRecord(3, 1)) {
                SetPage(2);
            } else {
                if (ui)
                    ui->ShowDialog("complete_world.xml", nullptr, 1, nullptr, nullptr);
                SetPage(0);
            }
        } else {
            SetPage(currentPage == 6 ? 4 : currentPage);
        }
    } else if (word == "down") {
        if (currentPage == 2) {
            SetPage(0);
        } else if (currentPage == 4) {
            if (HasRecord(7, 1)) {
                SetPage(6);
            } else {
                if (ui)
                    ui->ShowDialog("complete_world3.xml", nullptr, 1, nullptr, nullptr);
                SetPage(4);
            }
        } else {
            SetPage(currentPage);
        }
    } else if (word == "show_help") {
        Log("Help button clicked!");
        int32_t w = 0, l = 0, t = 0;
        if (profile)
            profile->GetPosition(&w, &l, &t);
        FQuest* quest = Quest();
        FQuestLevel* questLevel = quest ? quest->FindLevel(w, l) : nullptr;
        if (profile && questLevel && profile->FindLevelRecord(w, l) && chosenTask >= 0 &&
            int32_t(questLevel->GetSettings()->GetTasks().size()) > chosenTask) {
            const FTaskBase* task = questLevel->GetSettings()->GetTasks()[size_t(chosenTask)];
            const char* help = task && App() ? App()->GetTaskDialog(task->GetType()) : nullptr;
            if (help && help[0]) {
                if (!profile->IsWorldNoticeShown(task->GetType()))
                    profile->MarkWorldNoticeShown(task->GetType());
                profile->Save();
                if (ui)
                    ui->ShowDialog(help, this, 1, nullptr, nullptr);
                helpOpen = 1;
                return 0;
            }
        }
    } else if (word == "goto_game") {
        if (helpOpen) {
            Log("Closing help");
            helpOpen = 0;
            return 0;
        }
        Log("Play confirmed");
        PlayLevel(0);
        return 1;
    } else if (word == "highscores_dialog") {
        Log("My Results button pressed");
        if (ui)
            ui->ShowDialog("highscores_dialog.xml", this, 1, nullptr, nullptr);
        return 1;
    } else if (word == "back_to_main") {
        Log("Main menu button pressed");
        if (ui)
            ui->CloseTo("MainDlg");
        return 1;
    } else if (word == "play") {
        Log("Play button pressed");
        if (progressPending)
            CheckProgress();
        if (profile) {
            int32_t w, l, t;
            profile->GetPosition(&w, &l, &t);
            SelectLevel(w, l, -1);
        }
        PlayLevel(0);
        return 1;
    }

    if (PlayLast())
        return 1;
    if (HandleCubePress(sender) >= 0 && ui && profile) {
        // The chosen cube's level is described before it is played.
        int32_t w, l, t;
        profile->GetPosition(&w, &l, &t);
        if (profile->FindLevelRecord(w, l))
            ui->ShowDialog("level_desc_dialog.xml", this, 0, nullptr, nullptr);
    }
    for (int32_t i = 1; i <= 8; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "D%d", i);
        if (sender && std::strcmp(sender->GetName(), name) == 0) {
            SelectLevel(i, 1, 0);
            PlayLevel(0);
        }
    }
    return 1;
}

int32_t FMapDlg::OnDoubleClick(CKEMUIMessage* message)
{
    if (IsBusy())
        return 1;
    CKEMUIControl* sender = message->sender;
    const std::string word = sender ? sender->GetEvent() : "";
    if (word == "easy" || word == "medium" || word == "hard") {
        PlayLevel(word == "easy" ? 0 : word == "medium" ? 1 : 2);
        return 1;
    }
    if (PlayLast())
        return 1;
    if (HandleCubePress(sender) >= 0)
        PlayLevel(0);
    return 1;
}

int32_t FMapDlg::OnMouseKeyDown()
{
    const int32_t slot = AwardSlotOf(hovered);
    if (slot < 0)
        return 0;
    FProfile* profile = Profile();
    if (!profile || !profile->HasAchievement(awardIds[slot]))
        return 1;
    PlayGameSound("inter");
    if (UI())
        UI()->ShowDialog("achiev_desc.xml", this, 1, FAchievements::GetAchievement(awardIds[slot]), nullptr);
    hovered = nullptr;
    StopAwardPulse();
    return 1;
}

void FMapDlg::StopAwardPulse()
{
    if (!pulsingAward)
        return;
    pulsingAward->SetSize(awardRestSize[0], awardRestSize[1]);
    pulsingAward->SetPosition(awardRestPos[0], awardRestPos[1]);
    pulsingAward = nullptr;
}

int32_t FMapDlg::OnMouseEnter(CKEMUIMessage* message)
{
    if (std::fabs(remaining[0]) > 0.1f || std::fabs(remaining[1]) > 0.1f || !queue.empty())
        return 1;
    CKEMUIControl* sender = message->sender;
    int32_t w, l;
    FindCubeLevel(sender, &w, &l);
    if (w != -1) {
        hoveredCube = sender;
        UpdateInfo(w, l);
    }
    hovered = sender;
    const int32_t slot = AwardSlotOf(sender);
    FProfile* profile = Profile();
    if (slot >= 0 && profile && profile->HasAchievement(awardIds[slot])) {
        pulsingAward = sender;
        awardRestPos[0] = sender->GetX();
        awardRestPos[1] = sender->GetY();
        awardRestSize[0] = sender->GetWidth();
        awardRestSize[1] = sender->GetHeight();
        return 1;
    }
    hovered = nullptr;
    return 0;
}

int32_t FMapDlg::OnMouseLeave()
{
    if (!UI() || !UI()->IsActiveDialog(this))
        return 0;
    hoveredCube = nullptr;
    StopAwardPulse();
    if (FProfile* profile = Profile()) {
        int32_t w, l, t;
        profile->GetPosition(&w, &l, &t);
        UpdateInfo(w, l);
    }
    hovered = nullptr;
    return 0;
}

// ---- Becoming visible and active ---------------------------------------------

int32_t FMapDlg::OnGainDraw()
{
    Brevant* app = App();
    if (app && !app->GetLevel())
        app->PlayMusic("intro_music");
    if (closeMap) {
        if (UI())
            UI()->CloseTo("");
        return 1;
    }
    for (const Cube& cube : cubes) {
        cube.control->SetEnabled(0);
        SetMapElementTexture(cube.control, 0, -1);
        SetMapElementTexture(cube.control, 1, stateImages[0]);
        SetBlendWhite(ElementOf(cube.control, 1)->texColor, 0xFFFFFFFF);
    }
    FQuest* quest = Quest();
    FProfile* profile = Profile();
    if (!quest || !profile)
        return 1;
    for (const Cube& cube : cubes) {
        const FQuestLevel* level = quest->FindLevel(cube.world, cube.level);
        if (level && level->IsOpen())
            cube.control->SetEnabled(1);
    }
    if (app && app->IsWorldOpened()) {
        int32_t w, l;
        app->GetOpenedLevel(&w, &l);
        if (FProfileWorldRecord* record = profile->GetWorldRecord(w - 2)) {
            record->enabled = 1;
            profile->Save();
        }
    }
    const bool pedestalsOn = app && app->GetGameSettings().showPedestals;
    for (int32_t i = 0; i < kWorldSlots; ++i) {
        if (awards[i])
            ElementOf(awards[i], 0)->texColor.colors[CKEMUI_STATE_NORMAL] =
                profile->HasAchievement(awardIds[i]) ? 0xFFFFFFFF : 0x96FFFFFF;
        if (!pedestals[i])
            continue;
        const FProfileWorldRecord* record = profile->GetWorldRecord(i);
        int32_t image = pedestalImages[3];
        uint32_t colour = 0x96FFFFFF;
        if (record && record->enabled && pedestalsOn && record->pedestal >= 0 && record->pedestal <= 2) {
            image = pedestalImages[record->pedestal];
            colour = 0xFFFFFFFF;
        }
        SetMapElementTexture(pedestals[i], 0, image);
        ElementOf(pedestals[i], 0)->texColor.colors[CKEMUI_STATE_NORMAL] = colour;
    }
    for (auto& entry : profile->GetLevelRecords()) {
        if (CKEMUIControl* cube = FindCube(entry.first.first, entry.first.second)) {
            cube->SetEnabled(1);
            SetMapElementTexture(cube, 1, GetStateImage(1 + entry.second.CountTasksDone()));
        }
    }
    if (OnlyBig() || !app || app->IsMapQuiet())
        return 1;
    QueueProgress(profile);
    return 1;
}

namespace {

// The sound of a pedestal's arrival by its level: bronze, silver, gold.
const char* PedestalSound(int32_t pedestal)
{
    return pedestal == 2 ? "combo7" : pedestal == 1 ? "combo5" : "combo3";
}

int32_t ElementTexture(CKEMUIControl* control, int32_t element)
{
    return ElementOf(control, element)->texture;
}

} // namespace

void FMapDlg::Enqueue(CKEMUIControl* control, float time, float duration, float scale, int32_t texture,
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
    std::snprintf(anim.sound, sizeof anim.sound, "%s", sound);
    anim.soundAtStart = atStart ? 1 : 0;
    anim.element = element;
    queue.push_back(anim);
}

void FMapDlg::QueueProgress(FProfile* profile)
{
    Brevant* app = App();
    const bool pedestalsOn = app->GetGameSettings().showPedestals != 0;
    const bool worldOpened = app->IsWorldOpened() != 0;
    int32_t openedWorld = 0, openedLevel = 0;
    app->GetOpenedLevel(&openedWorld, &openedLevel);
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    float start = 0.0f;

    if (app->IsLevelUpgraded()) {
        if (CKEMUIControl* cube = FindCube(w, l)) {
            Enqueue(cube, 0.0f, 0.0f, 1.0f, ElementTexture(cube, 1), "combo3", true, 1);
            if (!worldOpened)
                SetMapElementTexture(cube, 1, GetStateImage(app->GetMapEvents().newCubeState));
        }
        start = -0.6f;
        FProfileWorldRecord* record = profile->GetWorldRecord(w - 1);
        CKEMUIControl* pedestal = w >= 1 && w <= kWorldSlots ? pedestals[w - 1] : nullptr;
        if (!worldOpened && pedestalsOn && record && !record->unchanged && pedestal) {
            Enqueue(pedestal, start, 2.0f, 2.0f, ElementTexture(pedestal, 0), PedestalSound(record->pedestal), false, 0);
            const int32_t previous = profile->GetLastPedestal();
            SetMapElementTexture(pedestal, 0, pedestalImages[previous >= 0 && previous <= 2 ? previous : 3]);
            start -= 1.8f;
            record->unchanged = 1;
        }
    }

    if (worldOpened) {
        const int32_t finished = openedWorld - 1;
        for (int32_t n = 1;; ++n) {
            CKEMUIControl* cube = FindCube(finished, n);
            if (!cube)
                break;
            char sound[16];
            if (n + 1 < 3)
                std::snprintf(sound, sizeof sound, "combo0");
            else
                std::snprintf(sound, sizeof sound, "combo%d", n - 2);
            Enqueue(cube, start, 0.4f, 1.5f, ElementTexture(cube, 1), sound, false, 1);
            start -= 0.3f;
        }
        const bool slot = finished >= 1 && finished <= kWorldSlots;
        FProfileWorldRecord* record = profile->GetWorldRecord(finished - 1);
        CKEMUIControl* pedestal = slot ? pedestals[finished - 1] : nullptr;
        if (pedestalsOn && record && pedestal) {
            const int32_t level = record->pedestal >= 0 && record->pedestal <= 2 ? record->pedestal : 0;
            ElementOf(pedestal, 0)->texColor.colors[CKEMUI_STATE_NORMAL] = 0x96FFFFFF;
            SetMapElementTexture(pedestal, 0, pedestalImages[3]);
            Enqueue(pedestal, start, 2.0f, 2.0f, pedestalImages[level], PedestalSound(level), false, 0);
            start -= 1.8f;
            record->unchanged = 1;
        }
        if (CKEMUIControl* award = slot ? awards[finished - 1] : nullptr) {
            Enqueue(award, start, 2.0f, 1.5f, ElementTexture(award, 0), "award", true, 0);
            SetBlendWhite(ElementOf(award, 0)->texColor, 0x96FFFFFF);
            start -= 1.0f;
        }
        if (play)
            play->SetEnabled(0);
    }

    if (app->IsLevelOpened() || worldOpened) {
        if (CKEMUIControl* cube = FindCube(openedWorld, openedLevel)) {
            const int32_t current = ElementTexture(cube, 1);
            Enqueue(cube, start, 0.6f, 6.0f, current, "summ_fly", true, 1);
            int32_t below = -1;
            for (int32_t place = kStatePlaces - 1; place >= 1 && current >= 0; --place)
                if (stateImages[place] == current) {
                    below = stateImages[place - 1];
                    break;
                }
            SetMapElementTexture(cube, 1, below);
        }
    }
    app->SetMapQuiet(1);
}

int32_t FMapDlg::RunAnimation(FAnim& anim)
{
    if (!anim.control)
        return 0;
    if (anim.time < 0)
        return 1;
    if (anim.time <= anim.duration) {
        if (anim.soundAtStart && !anim.played) {
            PlayGameSound(anim.sound);
            anim.played = 1;
        }
        CKEMTexture* image =
            g_pResourceManager && anim.texture >= 0 ? g_pResourceManager->GetTexture(anim.texture) : nullptr;
        if (!image) {
            ElementOf(anim.control, anim.element)->texture = anim.texture;
            return 0;
        }
        if (anim.duration > 0) {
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

int32_t FMapDlg::OnActivate()
{
    progressPending = 1;
    FProfile* profile = Profile();
    Brevant* app = App();
    CKEMUI* ui = UI();
    if (!profile || !app)
        return 1;
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    if (w >= 9) {
        profile->SetPosition(8, 9, 0);
        profile->Save();
        w = 8;
        l = 9;
        SetPage(6);
    }
    if (profile->GetFlag(2) != 0 && app->IsMoreTasksNeeded()) {
        profile->SetFlag(2, 0);
        profile->Save();
        app->SetMoreTasksNeeded(0);
        if (ui)
            ui->ShowDialog("notification_notasks.xml", this, 1, nullptr, nullptr);
        eventsEnabled = 0;
        return 1;
    }
    if (ShowNewTaskDialog())
        return 1;

    profile->GetMapSelection(&w, &l, &t);
    if (!profile->IsTaskDescShown(w, l, t)) {
        profile->MarkTaskDescShown(w, l, t);
        profile->Save();
        FQuest* quest = Quest();
        FQuestLevel* questLevel = quest ? quest->FindLevel(w, l) : nullptr;
        if (questLevel && t >= 0 && int32_t(questLevel->GetSettings()->GetTasks().size()) > t) {
            const FTaskBase* task = questLevel->GetSettings()->GetTasks()[size_t(t)];
            if (task && task->GetDialogAfter()[0]) {
                if (ui)
                    ui->ShowDialog(task->GetDialogAfter(), this, 1, nullptr, nullptr);
                eventsEnabled = 0;
                return 1;
            }
        }
    }

    hoveredCube = nullptr;
    if (app->IsWorldOpened()) {
        int32_t openedWorld, openedLevel;
        app->GetOpenedLevel(&openedWorld, &openedLevel);
        const int32_t bridge = openedWorld == 3 ? 0 : openedWorld == 5 ? 1 : openedWorld == 7 ? 2 : openedWorld == 9 ? 3 : -1;
        if (openedWorld == 9)
            closingTime = 0.0f;
        revealTime = 0.0f;
        if (bridge >= 0 && profile->GetFlag(9 + bridge) != 0) {
            revealSoundPlayed = 0;
            revealBridge = bridge;
            SetPage(2 * bridge + 1);
        } else if (bridge >= 0) {
            revealBridge = -1;
            closingTime = 9999.0f;
        }
    }

    if (app->IsLevelUpgraded() && levelStarted) {
        if (OnlyBig())
            return 1;
        levelStarted = 0;
        profile->GetPosition(&w, &l, &t);
        if (CKEMUIControl* cube = FindCube(w, l)) {
            SetMapElementTexture(cube, 0, GetStateImage(app->GetMapEvents().newCubeState - 1));
            float x, y;
            cube->GetScreenPosition(x, y);
            flyRecord = {1, x, y, cube->GetWidth(), cube->GetHeight(), GetStateImage(t + 1)};
            if (ui)
                ui->ShowDialog("level_desc_dialog.xml", this, 0, &flyRecord, nullptr);
            eventsEnabled = 0;
            return 1;
        }
    }

    eventsEnabled = 1;
    profile->GetPosition(&w, &l, &t);
    SelectLevel(w, l, t);
    UpdateInfo(w, l);
    explicitSelection = 0;
    return 1;
}

bool FMapDlg::ShowNewTaskDialog()
{
    Brevant* app = App();
    FProfile* profile = Profile();
    FQuest* quest = Quest();
    if (!app || !profile || !quest)
        return false;
    for (int32_t i = 0; i < app->GetNewTaskCount(); ++i) {
        const FNewTask* pending = app->GetNewTask(i);
        if (profile->IsNewTaskShown(pending->world, pending->level, pending->task))
            continue;
        FQuestLevel* questLevel = quest->FindLevel(pending->world, pending->level);
        if (!questLevel || pending->task < 0 ||
            pending->task >= int32_t(questLevel->GetSettings()->GetTasks().size()))
            continue;
        const FTaskBase* task = questLevel->GetSettings()->GetTasks()[size_t(pending->task)];
        if (!task || !task->GetDialog()[0])
            continue;
        if (UI())
            UI()->ShowDialog(task->GetDialog(), nullptr, 1, nullptr, nullptr);
        profile->MarkNewTaskShown(pending->world, pending->level, pending->task);
        profile->Save();
        eventsEnabled = 0;
        return true;
    }
    return false;
}

void FMapDlg::CheckProgress()
{
    progressPending = 0;
    Brevant* app = App();
    FProfile* profile = Profile();
    if (!app || !profile)
        return;
    int32_t nextWorld, nextLevel, nextOpened;
    app->GetNextLevel(&nextWorld, &nextLevel, &nextOpened);
    int32_t sw, sl, st, w, l, t;
    profile->GetMapSelection(&sw, &sl, &st);
    profile->GetPosition(&w, &l, &t);
    int32_t one, two, three;
    profile->CountLevelsByTasksDone(&one, &two, &three);
    auto complete = [this, profile](int32_t flag) {
        SelectLevel(1, 1, 0);
        if (profile->GetFlag(flag) == 0)
            return;
        profile->SetFlag(flag, 0);
        if (UI())
            UI()->ShowDialog("game_complete_dialog.xml", nullptr, 1, nullptr, nullptr);
        eventsEnabled = 0;
    };
    if (three == 72) {
        complete(18);
        return;
    }
    if (app->IsWorldOpened()) {
        int32_t openedWorld, openedLevel;
        app->GetOpenedLevel(&openedWorld, &openedLevel);
        if (openedWorld < 9) {
            SelectLevel(openedWorld, openedLevel, 0);
            return;
        }
    } else {
        if (sw != w || sl != l || !nextOpened)
            return;
        if (nextWorld < 9) {
            SelectLevel(nextWorld, nextLevel, 0);
            return;
        }
    }
    complete(13);
}

int32_t FMapDlg::OnAfterRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIAfterRedrawMsg*>(message)->dt;
    const bool active = eventsEnabled && UI() && UI()->IsActiveDialog(this);
    if (active && !(remaining[0] > 0) && !(remaining[1] > 0) && revealBridge < 0) {
        bool running = false;
        for (FAnim& anim : queue)
            if (RunAnimation(anim))
                running = true;
        if (!running) {
            if (closingTime < 5.0f || !closingStopped) {
                closingStopped = 0;
            } else if (!queue.empty()) {
                queue.clear();
                if (closeMap)
                    FillWhite(255);
                CheckProgress();
                ShowNewTaskDialog();
                if (currentPage == 1 || currentPage == 3 || currentPage == 5)
                    SetPage(currentPage + 1);
            }
        }
    }
    if (active && !closingStopped) {
        if (closingTime < 5.0f) {
            closingTime += dt;
            CKEMTexture* sun = g_pResourceManager && sunImage >= 0 ? g_pResourceManager->GetTexture(sunImage) : nullptr;
            if (closingTime < 5.0f && sun && g_pRenderer) {
                const float half = 160.0f * closingTime;
                const float cx = 650.0f - 50.0f * closingTime, cy = 50.0f + 46.0f * closingTime;
                const float src[4] = {0, 0, float(sun->imageWidth), float(sun->imageHeight)};
                const float dst[4] = {cx - half, cy - half, cx + half, cy + half};
                g_pRenderer->DrawImageColor(sun, src, dst, 0xFFFFFFFF, 0);
            }
            if (closingTime >= 4.0f)
                FillWhite(int32_t(std::min(255.0f, 255.0f * (closingTime - 4.0f))));
        }
        if (closingTime >= 4.99f) {
            closeMap = 1;
            closingStopped = 1;
        }
    }
    if (closeMap)
        FillWhite(255);
    return 1;
}
