// FLevel: construction, the fixed step, the per-frame input, the per-frame
// state of the drawing (clock, countdowns, end message, danger, particles,
// score counter) and what it answers its boards and the scoring.
#include "game/FLevel.h"

#include "game/FBackgroundCache.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/FGameText.h"
#include "game/FLevelHost.h"
#include "game/FLevelSettings.h"
#include "game/FMath.h"
#include "game/FModel.h"
#include "game/FModelContainer.h"
#include "game/FProfileFlag.h"
#include "game/FRandom.h"
#include "game/FScoringRules.h"
#include "game/FTaskBase.h"

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "devices/CKEMTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Keyboard scan codes and mouse buttons the level reads.
constexpr int kSpace = 0x39;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;
#ifdef QUILLMERE_CHEATS
constexpr int kKeyE = 0x12;
constexpr int kKeyT = 0x14;
constexpr int kKeyP = 0x19;
constexpr int kKeyG = 0x22;
constexpr int kPageUp = 0xC9;
constexpr int kPageDown = 0xD1;
#endif

// The host's game mode number for quest play, which IsQuestMode compares against.
constexpr int32_t kQuestMode = 1;

// False when there is no input device, so every key and button read does nothing without one.
bool Pressed(int device, int code)
{
    return g_pInputDevice && g_pInputDevice->IsPressed(device, code);
}

// Plays one of two sounds named prefix + "0" or prefix + "1".
void PlayOneOf(const char* prefix)
{
    std::string name = prefix + std::to_string(RandomInt(0, 2));
    PlayGameSound(name.c_str());
}

// Cuts the text to textLength - 1 characters plus the terminating zero; a null text is stored as
// empty.
void CopyText(char* out, const char* text)
{
    snprintf(out, FLevel::ParSystem::textLength, "%s", text ? text : "");
}

} // namespace

// ---- What the scoring reads of the level ----

class FLevel::ScoringRules : public FScoringRules {
public:
    // Reads the group thresholds, the score effect minimum, the perfects switch and the x-combo
    // drop and decay settings from the level settings and the host's game settings when the level
    // is built.
    ScoringRules(FLevel& level, const FLevelSettings& settings, FLevelHost& host) : level(level)
    {
        bigGroup = settings.GetBigGroup();
        hugeGroup = settings.GetHugeGroup();
        minScoreFx = settings.GetMinScoreFx();
        perfectsEnabled = settings.IsPerfectsEnabled();
        levelDropDawn = settings.GetXcomboDropDawn();
        configDropDawn = host.GetGameSettings().xcomboDropDown;
        configDecSpeed = host.GetGameSettings().xcomboDecSpeed;
    }

    // Hands the colour back to the level, whose score sparks take their colour from it.
    void NoteRemovedColor(int32_t colour) override { level.NoteRemovedColor(colour); }

private:
    FLevel& level;
};

// ---- Particles ----

void FLevel::ParSystem::Emit(float x, float y, float life, const char* text, const char* text2, uint8_t colour,
                             float scale)
{
    // A full pool drops the new particle without a trace, so at most 50 live at once.
    if (count >= capacity)
        return;
    Particle& p = particles[count++];
    p.scale = scale;
    p.x = x;
    p.y = y;
    // Both lives start equal, so the fade ratios in DrawParticles start at their full value.
    p.lifeLeft = p.lifeTotal = life;
    // Velocities start at zero; only the score sparks' InitParticle sets them.
    p.vx = p.vy = 0.0f;
    p.colour = colour;
    CopyText(p.text, text);
    CopyText(p.text2, text2);
    // Runs last, so a subclass sees every field already filled.
    InitParticle(p);
}

void FLevel::ParSystem::Advance(float dt)
{
    int32_t i = 0;
    while (i < count) {
        Particle& p = particles[i];
        p.lifeLeft -= dt;
        if (p.lifeLeft < 0.0f) {
            // The last live particle takes this place and is advanced in its turn.
            p = particles[--count];
            continue;
        }
        UpdateParticle(p, dt);
        ++i;
    }
}

void FLevel::TextSystem::UpdateParticle(Particle& p, float dt)
{
    // Scale grows by 5 a second and DrawParticles divides it by 5: a floating text emitted at
    // scale 1 is drawn at 0.2 and reaches 0.9 by the end of its 0.7 s life.
    p.scale += 5.0f * dt;
}

void FLevel::ScoreSystem::UpdateParticle(Particle& p, float dt)
{
    // Screen y grows downward and parameter is 200, so a spark launched straight up at vy -200
    // stops rising just as its 1 s life ends.
    p.vy += parameter * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
}

void FLevel::ScoreSystem::InitParticle(Particle& p)
{
    // For r in 0..1 the sideways part runs -1..1 against an upward 1, so after normalising a spark
    // leaves at most 45 degrees from vertical, always at 200 px/s (r = 1 gives about vx 141, vy
    // -141).
    const float r = static_cast<float>(FRand()) / FRAND_MAX;
    CKEMVector3 v(2.0f * r - 1.0f, -1.0f, 0.0f);
    v.Normalize();
    p.vx = v.x * 200.0f;
    p.vy = v.y * 200.0f;
}

// ---- Construction ----

FLevel::FLevel(FLevelSettings* levelSettings, FLevelHost* levelHost)
    : settings(levelSettings)
    , host(levelHost ? levelHost : &FLevelHost::StandAlone())
{
    // settings must not be null. The scoring rules are built first because they read settings and
    // host, and the destructor deletes them.
    scoringRules = new ScoringRules(*this, *settings, *host);

    // A level without boards cannot be played: it gets one default board.
    if (settings->GetModelCount() < 1)
        settings->SetModelCount(1);
    // A single board becomes the model directly; several are wrapped in a container that the level
    // drives as one model.
    if (settings->GetModelCount() == 1) {
        model = CreateModel(settings->GetModel(0));
        model->SetPosition(*settings->GetModelOffset(0));
    } else {
        FModelContainer* container = new FModelContainer();
        for (int32_t i = 0; i < settings->GetModelCount(); ++i) {
            FModelBase* board = CreateModel(settings->GetModel(i));
            board->SetPosition(*settings->GetModelOffset(i));
            container->Add(board);
        }
        model = container;
    }
    // The boards fill during the ready countdown, which lasts readyDuration (2.5 s).
    model->SetStartFillTime(readyDuration);

    // Without a resource manager the ids stay -1, and every later font or texture read yields
    // null, so nothing of the HUD is drawn.
    if (g_pResourceManager) {
        g_pResourceManager->LoadFont("score.fnt", &scoreFont);
        g_pResourceManager->LoadFont("font_72end_ready.png.fnt", &bigFont);
        g_pResourceManager->LoadFont("font_14_end.fnt", &counterFont);
        g_pResourceManager->LoadTexture("game_top", &topTexture);
        g_pResourceManager->LoadTexture("progres_bar_fill", &barTexture);
    }

    // In quest mode the counter starts at the profile's total, the same base UpdateScoreCounter
    // adds this attempt's score to.
    scoreShown = IsQuestMode() ? host->GetProfileTotalScore() : 0;
    // A level file without a background names no file.
    if (settings->GetBackground()[0])
        FBackgroundCache::Activate(settings->GetBackground());
}

FLevel::~FLevel()
{
    // The level owns its model and its scoring rules; settings and host belong to the caller.
    delete model;
    delete scoringRules;
}

FModelBase* FLevel::CreateModel(FModelParams* params)
{
    // The parameters are fitted before Init, so the board starts from the fitted values; each
    // board gets the level as the owner it reports to.
    params->FitToFormHolder();
    FModelBase* board = new FBoardModel();
    board->Init(params, this);
    return board;
}

float FLevel::GetTimeLimit() const
{
    return settings->GetTime();
}

bool FLevel::IsQuestMode() const
{
    return host->GetGameMode() == kQuestMode;
}

bool FLevel::IsFirstBoardUpsideDown() const
{
    const FModelParams* first = settings->GetModel(0);
    // The sign survives % 360, so abs counts -270 as 270 and upside down, while 450 becomes 90 and
    // does not. With no first board the answer is false.
    return first && std::abs(TruncToInt(first->GetRotationX()) % 360) > 90;
}

// ---- Panics and texts ----

void FLevel::AddPanics(int32_t n)
{
    // Clamped at zero: AddPanics(-3) with 2 left gives 0.
    panics = std::max(0, panics + n);
}

void FLevel::UsePanic()
{
    // With no panic left nothing happens, not even the sound; each use is counted in the
    // statistics before the board's Panic runs with 0.75.
    if (panics <= 0)
        return;
    PlayGameSound("panic");
    --panics;
    stats.AddPanics(1);
    model->Panic(0.75f);
}

void FLevel::StartResumeCountdown()
{
    // Timed on the level's clock, which only Render advances and only while the host reports no
    // pause.
    resumeStart = clock;
    resumeActive = true;
    // Stage 0 lets each word's sound play again for this countdown.
    resumeStage = 0;
}

// ---- What the boards report ----

int32_t FLevel::ScoreGroup(FModelBase* board, int32_t size, int32_t colour, std::string* text)
{
    // The statistics score the group against the rules built in the constructor and return the
    // points to the board.
    return stats.AddGroup(board, size, colour, text, *scoringRules);
}

const char* FLevel::GetComboText()
{
    return stats.GetComboText();
}

void FLevel::AddFloatingText(const char* text, float x, float)
{
    // The y argument is ignored: texts sit at 500, or at 70 for an upside-down first board, the
    // opposite place from the danger warning. Each lives 0.7 s.
    floatingTexts.Emit(x, IsFirstBoardUpsideDown() ? 70.0f : 500.0f, 0.7f, text, "", 0, 1.0f);
}

void FLevel::EmitScoreSpark(float x, float y, const char* number, const char* combo)
{
    // The colour byte comes from the last chain's colour; DrawParticles maps 0..5 to cube colours
    // and anything higher to white.
    scoreSparks.Emit(x, y, 1.0f, number, combo, static_cast<uint8_t>(lastColour), 1.0f);
}

// ---- The fixed step ----

void FLevel::Update(float dt)
{
    // Played on the first fixed step, ahead of the over check, and never again.
    if (startSoundPending) {
        PlayGameSound("start");
        startSoundPending = false;
    }
    if (over)
        return;
    // Play time and the current task advance only outside both countdowns and the end message, so
    // elapsed is the play time CheckEnd compares with the time limit.
    if (!readyActive && !endMessageActive && !resumeActive) {
        elapsed += dt;
        settings->UpdateCurrentTask(dt, this);
    }
    // The board keeps updating during the ready countdown but gets dt 0 while play resumes, so it
    // stands still under the 3-2-1.
    model->Update(resumeActive ? 0.0f : dt);
    // CheckEnd may set over; the statistics then take no time for this last step.
    CheckEnd();
    if (over)
        return;
    if (!readyActive && !resumeActive)
        stats.AddTime(dt, *scoringRules);
}

void FLevel::CheckEnd()
{
    const bool quest = IsQuestMode();
    // Ends when the board is over, in quest mode when the current task is done, or when any task
    // that is not optional has expired.
    bool ended = model->IsOver() || (quest && settings->IsCurrentTaskDone());
    for (FTaskBase* task : settings->GetTasks())
        ended = ended || (task->IsExpired() && !task->IsOptional());
    if (!ended)
        return;

    over = true;
    if (quest) {
        // A task finished at or after the time limit still loses when the level demands completion
        // in time.
        const bool late = settings->IsCompleteInTime() && elapsed >= settings->GetTime();
        won = settings->IsCurrentTaskDone() && !late;
    }
    StartEndMessage();
    // Outside quest mode won stays false, yet the completion sound plays.
    if (won || !quest)
        PlayOneOf("task_comp");
    else
        PlayGameSound("task_failed");
}

void FLevel::StartEndMessage()
{
    // The key is "great" plus RandomInt(1, 6); the text is looked up once here, so it stays the
    // same for the whole message.
    std::string key = "great" + std::to_string(RandomInt(1, 6));
    endText = GetGameString(key.c_str());
    endStart = clock;
    growthFactor = 1.0f;
    endMessageActive = true;
    // Every cube bursts and the panics left are dropped, so the dialog reads 0 panics after the
    // end.
    model->BurstAllCubes();
    panics = 0;
}

// ---- Per-frame input ----

void FLevel::HandleInput(float dt)
{
#ifdef QUILLMERE_CHEATS
    float wheel = 0.0f;
    // Each wheel unit moves the camera 10 along z.
    if (g_pInputDevice && g_pInputDevice->GetWheelDelta(&wheel) >= 0)
        settings->SetCameraZ(settings->GetCameraZ() + 10.0f * wheel);
#endif
    // Placed on every frame, even after the end, so a change to the camera settings shows at once.
    PlaceCamera(camera, settings->GetCameraZ(), settings->GetCameraRotationX());

    // After the end no input is read at all.
    if (over)
        return;
    DeveloperKeys();
    GrowForMisses();

    // The misses the board's picking adds this frame are the difference from this count.
    const int32_t before = stats.GetMisses();
    if (TakesInput() && !boardCovered) {
        if (Pressed(CKEM_INPUT_MOUSE, kLeftButton))
            stats.AddClicks(1);
        // A right click adds a row only while the host's danger countdown is not positive;
        // ResetUpdate follows every such grow.
        if (Pressed(CKEM_INPUT_MOUSE, kRightButton) && !(host->GetDangerCountdown() > 0.0f)) {
            model->Grow(0);
            stats.AddGrows(1);
            model->ResetUpdate();
        }
        // Space uses a panic unless the first board is fixed; in quest mode it never does in world
        // 1 or below, nor when the profile position is unknown.
        if (Pressed(CKEM_INPUT_KEYBOARD, kSpace) && !settings->GetModel(0)->IsFixed()) {
            int32_t world = 0, levelNumber = 0;
            const bool inWorldOne = !host->GetProfilePosition(&world, &levelNumber) || world <= 1;
            if (!IsQuestMode() || !inWorldOne)
                UsePanic();
        }
        // The board does its own picking of cubes here, which may add misses.
        model->HandleInput(dt);
    }
    // A click on several boards is a miss only when it missed them all, and
    // then one per board.
    const int32_t missed = stats.GetMisses() - before;
    // With 3 boards, a click that misses all three adds 3 misses and they stay; one that misses
    // only 2 adds 2, and those are taken back because another board took the click.
    if (missed > 0 && missed != model->GetModelCount())
        stats.AddMisses(-missed);

    if (IsQuestMode())
        ShowHints();
    // Cleared at the end of every input frame, so a SetClickTaken holds for one frame.
    clickTaken = false;

#ifdef QUILLMERE_CHEATS
    if (Pressed(CKEM_INPUT_KEYBOARD, kKeyE)) {
        // Toggles the diagnostics flag; turning it on logs the device's video memory.
        diagnostics = !diagnostics;
        if (diagnostics)
            if (g_pRenderDevice)
                g_pRenderDevice->LogVideoMemory(0);
        if (CKEMLog* log = GetLog())
            log->PrintLog("CREATED MERGED BACK");
    }
#endif
}

void FLevel::DeveloperKeys()
{
#ifdef QUILLMERE_CHEATS
    // PageUp and PageDown tilt the camera by 10 degrees.
    if (Pressed(CKEM_INPUT_KEYBOARD, kPageUp))
        settings->SetCameraRotationX(settings->GetCameraRotationX() + 10.0f);
    if (Pressed(CKEM_INPUT_KEYBOARD, kPageDown))
        settings->SetCameraRotationX(settings->GetCameraRotationX() - 10.0f);
    // G raises the combo and group records, adds two perfects and marks every task done; T only
    // marks the tasks done.
    const bool everything = Pressed(CKEM_INPUT_KEYBOARD, kKeyG);
    if (everything) {
        stats.RaiseLongestCombo(8);
        stats.RaiseBiggestGroup(999);
        stats.AddPerfect();
        stats.AddPerfect();
    }
    if (everything || Pressed(CKEM_INPUT_KEYBOARD, kKeyT))
        for (FTaskBase* task : settings->GetTasks())
            task->MarkDone();
    // P toggles the board's pause.
    if (Pressed(CKEM_INPUT_KEYBOARD, kKeyP))
        model->SetPaused(!model->IsPaused());
#endif
}

void FLevel::GrowForMisses()
{
    const int32_t perLine = host->GetGameSettings().missesPerLine;
    const int32_t misses = stats.GetMisses();
    // A setting below 1 switches the growth for misses off.
    if (perLine < 1 || misses <= missesHandled || misses % perLine != 0)
        return;
    // Each multiple of perLine triggers once: with perLine 5, the fifth miss adds rows and
    // missesHandled 5 keeps later frames at 5 misses from adding more, and the tenth triggers
    // again.
    missesHandled = misses;
    // A level value of 0 or more overrides the game's linesPerMisses; a negative one leaves it to
    // the game.
    int32_t rows =
        settings->GetLinesPerMiss() >= 0 ? settings->GetLinesPerMiss() : host->GetGameSettings().linesPerMisses;
    // With disableMisses the trigger is still recorded but no row is added.
    if (host->GetGameSettings().disableMisses)
        rows = 0;
    for (int32_t i = 0; i < rows; ++i)
        model->Grow(1);
}

void FLevel::ShowHints()
{
    // The local reference hides the member of the same name, so the lambda below reaches the host
    // without this->.
    FLevelHost& host = *this->host;
    // Each hint once per profile: its flag turns 0 when it is shown.
    auto hint = [&](int32_t flag, const char* dialog, bool pauseGame) {
        if (host.GetProfileFlag(flag) == 0)
            return;
        // The flag is cleared and the profile saved before the dialog opens, so the hint does not
        // come back in a later session.
        host.SetProfileFlag(flag, 0);
        host.SaveProfile();
        host.SetLastHint(flag);
        host.ShowDialog(dialog);
        // Some hints pause the whole game through the host; the others pause only the board.
        if (pauseGame)
            host.PauseGame();
        else
            model->SetPaused(1);
    };
    const bool falling = model->IsFalling() != 0;
    const FTaskBase* task = settings->GetCurrentTask();
    // The half-level hint waits for the current task to reach half its progress with nothing
    // falling.
    if (task && task->GetProgress() >= 0.5f && !falling)
        hint(kFlagHalfLevelHint, FDialogFiles::kHalfLevelDialog, true);
    // The other hints wait until no cubes fall and the ready countdown is over.
    if (falling || readyActive)
        return;
    hint(kFlagWhatToDoHint, FDialogFiles::kWhatToDo, false);
    int32_t world = 0, levelNumber = 0;
    // The result is ignored: an unknown position leaves levelNumber 0, which only a rightHint of 0
    // would match.
    host.GetProfilePosition(&world, &levelNumber);
    // Both remaining hints go by the level number alone, in any world.
    if (levelNumber == host.GetGameSettings().rightHint)
        hint(kFlagRightMouseHint, FDialogFiles::kRightMouseHint, true);
    if (levelNumber == 3)
        hint(kFlagNewTaskHint, FDialogFiles::kConfirmNewTask0203Ingame, true);
}

// ---- Per-frame state of the drawing ----

void FLevel::PlaceCamera(CKEMCamera& camera, float cameraZ, float rotationX)
{
    // 45 goes to the projection builder as it stands, which reads radians.
    camera.SetProjection(45.0f, 4.0f / 3.0f, 1.0f, 10000.0f);
    CKEMMatrix44 tilt;
    tilt.RotationX(Radians(rotationX));
    const CKEMVector3 eye = CKEMVector3(0.0f, 0.0f, cameraZ) * tilt;
    const CKEMVector3 origin(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    camera.SetLookAt(&eye, &origin, &up);
}

void FLevel::ApplyCameraAndLights(const CKEMCamera& camera)
{
    CKEMRenderDevice* d = g_pRenderDevice;
    // With no render device nothing is set.
    if (!d)
        return;
    d->SetProjectionMatrix(&camera.projection);
    d->SetViewMatrix(&camera.view);
    d->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
    d->SetRenderState(CKEM_RS_LIGHTING, CKEM_RSV_TRUE);
    d->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFF808080);
    d->SetTextureStageState(0, CKEM_TSS_ADDRESS_U, CKEM_TADDRESS_WRAP);
    d->SetTextureStageState(0, CKEM_TSS_ADDRESS_V, CKEM_TADDRESS_WRAP);
    d->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_FALSE);
    // Two white lights a little to either side of the view direction.
    for (int32_t i = 0; i < 2; ++i) {
        CKEMLight light{};
        light.type = CKEM_LIGHT_DIRECTIONAL;
        light.diffuse = CKEMColorRGB(1.0f, 1.0f, 1.0f);
        light.ambient = CKEMColorRGB(0.5f, 0.5f, 0.5f);
        light.range = 1000.0f;
        light.attenuation0 = 1.0f;
        // Light 0 points along the view direction shifted by (-0.5, -0.5, 0), light 1 by (0.5,
        // 0.5, 0), each normalised.
        const float side = i == 0 ? -0.5f : 0.5f;
        light.direction = camera.direction + CKEMVector3(side, side, 0.0f);
        light.direction.Normalize();
        d->SetLight(i, &light);
        d->EnableLight(i, 1);
        if (i == 0)
            d->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFFFFFFFF);
    }
    // Depth testing is on for the boards; Render turns it off again for the 2-D drawing.
    d->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
}

void FLevel::Render(float dt, float alpha)
{
    // The clock stops while the game is paused, which also holds every countdown and the end
    // message.
    if (!host->IsGamePaused())
        clock += dt;

    // The 3-D boards are drawn first; the HUD, particles, warnings and countdown words go over
    // them.
    ApplyCameraAndLights(camera);
    model->Render(dt, alpha);
    model->RenderDebris(dt, alpha);
    if (CKEMRenderDevice* device = g_pRenderDevice) {
        // The 2-D drawing that follows blends and neither tests depth nor culls.
        device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
        device->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_FALSE);
        device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_NONE);
    }

#ifdef QUILLMERE_CHEATS
    DrawDeveloperLine();
#endif
    DrawHud(dt);

    // Particles age here, once per drawn frame, not on the fixed step.
    floatingTexts.Advance(dt);
    scoreSparks.Advance(dt);
    DrawParticles();

    CKEMFont* big = Font(bigFont);
    if (model->IsDanger()) {
        // The danger sound plays once for each spell of danger, since dangerShown resets when the
        // danger passes.
        if (!dangerShown)
            PlayOneOf("danger");
        dangerShown = true;
        if (big) {
            const uint32_t colour = 0xC8FFFFFF;
            // The warning pulses between 0.8 and 1.2 in scale; it is driven by elapsed, which only
            // moves during play.
            big->DrawAlignedF(400.0f, IsFirstBoardUpsideDown() ? 500.0f : 70.0f, colour, int32_t(colour),
                              1.0f + 0.2f * std::cos(3.0f * elapsed), "%s", GetGameString("danger"));
        }
    } else {
        dangerShown = false;
    }

    if (readyActive) {
        // Past readyDuration the board is fully shown; until then it fades in, so 1.25 s into 2.5
        // s gives a fade of 0.5.
        if (clock > readyDuration) {
            readyActive = false;
            model->SetFadeFactor(1.0f);
        } else {
            model->SetFadeFactor(clock / readyDuration);
            const char* const words[3] = {GetGameString("ready"), GetGameString("set"), GetGameString("go")};
            UpdateCountdown(clock, readyDuration, &readyStage, words);
        }
    }

    if (endMessageActive) {
        // A won level's text goes when the application's levelEnded is set.
        const bool levelEnded = won && clock > endStart + 1.5f;
        // 1.5 s after the end a win tells the host the level ended and keeps the message on; a
        // loss ends the message there. At endDuration (4.5 s) the message ends either way, and
        // IsFinished then holds.
        if (clock > endStart + 1.5f) {
            if (won)
                host->SetLevelEnded(1);
            else
                endMessageActive = false;
        }
        if (clock > endStart + endDuration)
            endMessageActive = false;
        // Either text shows only for the first 1.5 s of the message, and only in quest mode.
        if (endMessageActive && !levelEnded && IsQuestMode() && big)
            big->DrawTextScaledF(400.0f, 300.0f, 0xFFFFFF00, 0.9f + 0.1f * std::sin(5.0f * clock), "%s",
                                 won ? endText.c_str() : GetGameString("end_of_try"));
    }

    if (resumeActive) {
        const float c = clock - resumeStart;
        // After resumeDuration (2.5 s) the board takes input and time again.
        if (c > resumeDuration) {
            resumeActive = false;
        } else {
            static const char* const words[3] = {"3", "2", "1"};
            UpdateCountdown(c, resumeDuration, &resumeStage, words);
        }
    }
}

CKEMFont* FLevel::Font(int32_t id)
{
    return g_pResourceManager ? g_pResourceManager->GetFont(id) : nullptr;
}

#ifdef QUILLMERE_CHEATS
void FLevel::DrawDeveloperLine()
{
    CKEMFont* font = Font(scoreFont);
    if (!font)
        return;
    int32_t total = 0, drawn = 0;
    host->GetCubeCounts(&total, &drawn);
    font->SetAlignment(CKEMFont::kAlignLeft);
    font->DrawAlignedF(20.0f, 80.0f, 0xFFFF0000, 0, 1.0f, "FPS: %d", host->GetFPS());
    font->DrawAlignedF(20.0f, 100.0f, 0xFFFF0000, 0, 1.0f, "CUBES: %d / %d", total, drawn);
    int32_t world = 0, level = 0;
    host->GetProfilePosition(&world, &level);
    // Above the level dialog's bottom row of buttons, which would hide it.
    font->SetAlignment(CKEMFont::kAlignRight);
    font->DrawAlignedF(790.0f, 516.0f, 0xFFFFFF00, 0, 1.0f, "W%dL%d", world, level);
}
#endif

void FLevel::DrawHud(float dt)
{
    CKEMRenderer* renderer = g_pRenderer;
    // The top bar is drawn at its own size in the corner, source and destination being the same
    // rectangle.
    if (CKEMTexture* top = g_pResourceManager ? g_pResourceManager->GetTexture(topTexture) : nullptr) {
        const float whole[4] = {0.0f, 0.0f, float(top->imageWidth), float(top->imageHeight)};
        if (renderer)
            renderer->DrawImageDefaultColor(top, whole, whole);
    }

    // The counter moves before it is drawn, so the digits show this frame's value.
    UpdateScoreCounter(dt);
    if (CKEMFont* counter = Font(counterFont)) {
        // One digit at a time from the right, so the digits keep their places as the number runs.
        const std::string number = std::to_string(scoreShown);
        counter->SetAlignment(CKEMFont::kAlignRight);
        // For 1250 the 0 lands at x 760, the 5 at 745, the 2 at 730 and the 1 at 715.
        for (size_t i = 0; i < number.size(); ++i)
            counter->DrawAlignedF(760.0f - 15.0f * float(i), 30.0f, 0xFFFFFFFF, 0, 0.8f, "%c",
                                  number[number.size() - 1 - i]);
    }

    FTaskBase* task = settings->GetCurrentTask();
    if (!task)
        return;
    // The bar creeps toward the task's progress at 0.08 of its width a second and never moves
    // back: from 0 to 0.5 takes 6.25 s.
    if (barShown < task->GetProgress())
        barShown = std::min(task->GetProgress(), barShown + 0.08f * dt);
    CKEMTexture* bar = g_pResourceManager ? g_pResourceManager->GetTexture(barTexture) : nullptr;
    // At barShown 0 the width is -1, so nothing is drawn; otherwise the left part of the texture,
    // as wide as the fill, is drawn.
    const float shown = barShown * float(bar ? bar->imageWidth : 0) - 1.0f;
    if (bar && renderer && shown > 0.0f) {
        const float src[4] = {0.0f, 0.0f, shown, float(bar->imageHeight)};
        const float dst[4] = {119.0f, 14.0f, 119.0f + shown, 14.0f + float(bar->imageHeight) - 3.0f};
        renderer->DrawImageDefaultColor(bar, src, dst);
    }
    // Also where a time task notices that its time has run out.
    task->DrawProgress(144.0f, 18.0f, CKEMFont::kAlignLeft);
}

void FLevel::DrawParticles()
{
    if (CKEMFont* big = Font(bigFont)) {
        big->SetAlignment(CKEMFont::kAlignCentre);
        for (int32_t i = 0; i < floatingTexts.GetCount(); ++i) {
            const ParSystem::Particle& p = floatingTexts.Get(i);
            // Opaque until the last quarter of its life.
            const uint32_t alpha = uint32_t(std::clamp(TruncToInt(p.lifeLeft * 255.0f / (p.lifeTotal * 0.25f)), 0, 255));
            const uint32_t colour = alpha << 24 | 0xFFFFFF;
            // Texts sway by up to 15 pixels; adding x to the phase keeps texts at different places
            // out of step.
            big->DrawAlignedF(p.x + 15.0f * std::sin(5.0f * p.lifeLeft + p.x), p.y, colour, int32_t(colour),
                              p.scale / 5.0f, "%s", p.text);
        }
    }
    CKEMFont* sparks = Font(scoreFont);
    if (!sparks)
        return;
    // The six cube colours in index order; any higher index is drawn white.
    static const uint32_t kCubeColours[] = {0x00FF00, 0x0000FF, 0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFFFF};
    for (int32_t i = 0; i < scoreSparks.GetCount(); ++i) {
        const ParSystem::Particle& p = scoreSparks.Get(i);
        // Sparks fade linearly over their whole life: 0.5 s left of 1.0 s gives alpha 127.
        const uint32_t alpha = uint32_t(std::clamp(TruncToInt(p.lifeLeft * 255.0f / p.lifeTotal), 0, 255)) << 24;
        const uint32_t yellow = alpha | 0xFFFF00;
        // With a combo text the number is right-aligned and the combo left-aligned at the same x,
        // so the two join there; without one the number is centred.
        if (p.text2[0]) {
            const uint32_t combo = alpha | kCubeColours[p.colour < 6 ? p.colour : 5];
            sparks->SetAlignment(CKEMFont::kAlignRight);
            sparks->DrawAlignedF(p.x, p.y, yellow, int32_t(yellow), p.scale, "%s", p.text);
            sparks->SetAlignment(CKEMFont::kAlignLeft);
            sparks->DrawText(p.x, p.y, combo, int32_t(combo), p.scale, "%s", p.text2);
        } else {
            sparks->SetAlignment(CKEMFont::kAlignCentre);
            sparks->DrawTextScaledF(p.x, p.y, yellow, p.scale, "%s", p.text);
        }
    }
}

// The three words of a countdown overlap: each shows from its start (0, s,
// 2s) for s and then fades; the first frame of each plays its sound.
void FLevel::UpdateCountdown(float c, float duration, int32_t* stage, const char* const words[3])
{
    // With duration 2.5, s is 0.66: ready shows while c < 1.16, set while 0.66 < c < 1.82, and go
    // from 1.32 on.
    const float s = (duration - 0.5f) * 0.33f;
    const bool shown[3] = {c < s + 0.5f, s < c && c < 2.0f * s + 0.5f, c > 2.0f * s};
    static const char* const sounds[3] = {"combo1", "combo2", "combo3"};
    for (int32_t word = 0; word < 3; ++word)
        if (*stage == word && shown[word]) {
            PlayGameSound(sounds[word]);
            ++*stage;
        }
    CKEMFont* big = Font(bigFont);
    if (!big)
        return;
    big->SetAlignment(CKEMFont::kAlignCentre);
    for (int32_t word = 0; word < 3; ++word) {
        if (!shown[word])
            continue;
        // Each word grows from nothing about the middle of the screen, then fades.
        const float start = float(word) * s;
        // t runs from 0 to 1 over the word's s seconds and keeps growing after; it sets the scale
        // and lifts the word by half the font height for each unit.
        const float t = (c - start) / s;
        float alpha = 255.0f;
        // After its s seconds, ready and set fade out over 0.5 s, and go fades over 0.6 s from 3s.
        if (c > start + s)
            alpha = word < 2 ? (1.0f - 2.0f * (c - start - s)) * 255.0f : (1.0f - (c - 3.0f * s) / 0.6f) * 255.0f;
        const uint32_t colour = uint32_t(std::clamp(TruncToInt(alpha), 0, 255)) << 24 | 0xFFFFFF;
        big->DrawTextScaledF(400.0f, 300.0f - t * float(big->GetHeight()) / 2.0f, colour, t, "%s", words[word]);
    }
}

// The HUD's score runs toward the target, faster the further it has to go.
void FLevel::UpdateScoreCounter(float dt)
{
    // Without the counter font the shown score never moves.
    if (counterFont < 0)
        return;
    int32_t total = IsQuestMode() ? host->GetProfileTotalScore() : 0;
    // Once the attempt is finished its score drops out of total, but the max below keeps the
    // target from falling.
    if (!IsFinished())
        total += stats.GetScore();
    const int32_t target = std::max(scoreTarget, total);
    if (target != scoreTarget) {
        // Each new target resets the rate so the remaining distance would take scoreCatchUp (5)
        // units: from 0 to 1000 the rate is 200.
        scoreRate = static_cast<float>(target - scoreShown) / scoreCatchUp;
        scoreTarget = target;
    }
    if (scoreShown == target)
        return;
    // The step grows every frame and is not reset by a new target: at rate 200 and dt 1/60 it adds
    // about 1.67 a frame, so the counter runs faster and faster.
    scoreAccel += scoreRate * dt * 0.5f;
    scoreShown = TruncToInt(static_cast<float>(scoreShown) + scoreAccel);
    // An overshoot snaps to the target and clears the acceleration for the next run.
    if ((scoreRate > 0.0f && scoreShown > target) || (scoreRate < 0.0f && scoreShown < target)) {
        scoreShown = target;
        scoreAccel = 0.0f;
    }
}
