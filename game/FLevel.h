// One attempt at one level: the board (one board, or several acting as one),
// the attempt's statistics, the start countdown "ready", "set", "go", play,
// misses that grow the board, panics, danger, hints, floating texts and score
// sparks, the end message and the short countdown when play resumes.
//
// The application builds one from its level settings and its host when a
// level starts and drives it: Update on every fixed step (1/30 s) and HandleInput once per
// drawn frame, both only while the game runs, and Render once per drawn
// frame. Render also moves the level's clock, on which every countdown runs.
// The in-game dialog watches IsIdle, IsFinished, IsWon, the panics and the
// statistics.
//
// The level answers its boards: their speed factors, flags and clock, the
// scoring of their groups into the attempt, their texts and sparks, and,
// through its host, the application's settings.
#pragma once

#include "core/CKEMCore.h"
#include "engine/CKEMCamera.h"
#include "game/FStatistics.h"

#include <cstdint>
#include <string>

class CKEMFont;
class FLevelHost;
class FLevelSettings;
class FModelBase;
class FModelParams;

class FLevel {
public:
    // A pool of at most 50 particles; removal moves the last live one into
    // the freed place, so order is not kept.
    class ParSystem {
    public:
        static constexpr int32_t capacity = 50;
        static constexpr int32_t textLength = 20; // with the terminating zero

        struct Particle {
            float scale;
            float x, y;
            float lifeLeft, lifeTotal;
            float vx, vy;
            uint8_t colour;
            char text[textLength];
            char text2[textLength];
        };

        explicit ParSystem(float parameter = 0.0f) : parameter(parameter) {}
        virtual ~ParSystem() = default;

        // Adds a particle unless the pool is full; texts are cut to 19 characters.
        void Emit(float x, float y, float life, const char* text, const char* text2, uint8_t colour, float scale);
        // Ages every particle by dt and moves the living ones.
        void Advance(float dt);

        int32_t GetCount() const { return count; }
        const Particle& Get(int32_t i) const { return particles[i]; }

    protected:
        virtual void UpdateParticle(Particle& p, float dt) = 0;
        virtual void InitParticle(Particle& p) = 0;

        float parameter; // the score sparks' gravity
        Particle particles[capacity];
        int32_t count = 0;
    };

    // Floating texts ("+250", "BIG!"): they grow as they live.
    class TextSystem : public ParSystem {
    protected:
        void UpdateParticle(Particle& p, float dt) override;
        void InitParticle(Particle&) override {}
    };

    // Score sparks: launched upward at 200 pixels a second with a random
    // sideways part, falling under gravity.
    class ScoreSystem : public ParSystem {
    public:
        ScoreSystem() : ParSystem(200.0f) {}

    protected:
        void UpdateParticle(Particle& p, float dt) override;
        void InitParticle(Particle& p) override;
    };

    // host answers for the application; without one, the stand-alone answers.
    explicit FLevel(FLevelSettings* settings, FLevelHost* host = nullptr);
    virtual ~FLevel();
    FLevel(const FLevel&) = delete;
    FLevel& operator=(const FLevel&) = delete;

    // One fixed step: play time, the current task, the board, the end of the attempt.
    void Update(float dt);
    // Once per drawn frame: camera, misses, clicks, grows, panic, the board's
    // picking, hints. Never draws.
    void HandleInput(float dt);
    // Once per drawn frame: the clock, the countdowns, the end message, the
    // danger warning, the particles and the board.
    void Render(float dt, float alpha);

    FModelBase* GetModel() { return model; }
    FStatistics* GetStatistics() { return &stats; }
    FLevelSettings* GetSettings() { return settings; }
    FLevelHost& GetHost() { return *host; }
    float GetElapsed() const { return elapsed; }
    float GetTimeLimit() const;
    // No countdown, no end message, not over.
    bool IsIdle() const { return !readyActive && !endMessageActive && !over && !resumeActive; }
    // The board takes the player's clicks, keys and new rows: not while a countdown runs (the
    // board is still filling and fading in, and its cubes do not settle) nor during the end message.
    bool TakesInput() const { return !readyActive && !endMessageActive && !resumeActive; }
    // Over and the end message gone: the attempt can be closed and scored.
    bool IsFinished() const { return over && !endMessageActive; }
    bool IsWon() const { return won; }

    int32_t GetPanicCount() const { return panics; }
    void SetPanicCount(int32_t n) { panics = n; }
    // Keeps the panics at 0 or more.
    void AddPanics(int32_t n);
    void UsePanic();

    // The colour of the last group that extended or broke a chain.
    void NoteRemovedColor(int32_t colour) { lastColour = colour; }
    // When play resumes after a pause: "3", "2", "1".
    void StartResumeCountdown();
    // The in-game interface took this frame's click: no miss for it.
    void SetClickTaken(bool taken) { clickTaken = taken; }
    // A popup stands over the board: the player's presses are the popup's, the board ignores them.
    void SetBoardCovered(bool covered) { boardCovered = covered; }

    // ---- What the boards report to their level ----
    // Scores one removed group into the attempt under the level's rules;
    // text receives "BIG!", "HUGE!", "CLEARED!" or nothing. The points added.
    virtual int32_t ScoreGroup(FModelBase* board, int32_t size, int32_t colour, std::string* text);
    // The text of the last combo (" X2"), shown with the score spark.
    virtual const char* GetComboText();
    // A floating text at x; its height is fixed by the board's tilt.
    virtual void AddFloatingText(const char* text, float x, float y);
    // A score spark at the screen position with the points and the combo
    // text, in the colour of the last chain.
    virtual void EmitScoreSpark(float x, float y, const char* number, const char* combo);

    TextSystem& GetFloatingTexts() { return floatingTexts; }
    ScoreSystem& GetScoreSparks() { return scoreSparks; }

    // Read by the board.
    float growthFactor = 1.0f;
    float fallSpeedFactor = 1.0f;
    float autoRotationFactor = 1.0f;

    // State the drawing reads.
    float GetClock() const { return clock; }
    bool IsReadyActive() const { return readyActive; }
    bool IsResumeActive() const { return resumeActive; }
    bool IsEndMessageActive() const { return endMessageActive; }
    bool IsClickTaken() const { return clickTaken; }
    bool IsOver() const { return over; }
    int32_t GetLastColour() const { return lastColour; }
    const char* GetEndText() const { return endText.c_str(); }
    const CKEMVector3& GetCameraEye() const { return camera.eye; }
    const CKEMCamera& GetCamera() const { return camera; }

    // The level's view of its boards, shared with what draws a board as the
    // level does: the camera at (0, 0, cameraZ) turned about x by
    // rotationX degrees, looking at the origin; then the device's matrices,
    // render states and two directional lights from it.
    static void PlaceCamera(CKEMCamera& camera, float cameraZ, float rotationX);
    static void ApplyCameraAndLights(const CKEMCamera& camera);
    float GetBarShown() const { return barShown; }
    int32_t GetScoreShown() const { return scoreShown; }

protected:
    class ScoringRules;

    FModelBase* CreateModel(FModelParams* params);
    // The first board is turned past 90 degrees about x (seen from below).
    bool IsFirstBoardUpsideDown() const;
    bool IsQuestMode() const;
    void CheckEnd();
    void StartEndMessage();
    void DeveloperKeys();
    void GrowForMisses();
    void ShowHints();
    // Plays each word's sound on its first frame and draws the words.
    void UpdateCountdown(float c, float duration, int32_t* stage, const char* const words[3]);
    void UpdateScoreCounter(float dt);
    // The head-up display: top bar, score counter, task progress.
    void DrawHud(float dt);
    void DrawParticles();
    // The font of an id, or null when it is missing.
    static CKEMFont* Font(int32_t id);
#ifdef QUILLMERE_CHEATS
    void DrawDeveloperLine();
#endif

    FModelBase* model = nullptr;
    FStatistics stats;
    TextSystem floatingTexts;
    ScoreSystem scoreSparks;
    ScoringRules* scoringRules = nullptr;
    FLevelSettings* settings; // not owned
    FLevelHost* host;         // not owned

    CKEMCamera camera;
    float clock = 0.0f;
    float elapsed = 0.0f;
    float readyDuration = 2.5f;
    bool readyActive = true;
    bool startSoundPending = true;
    float endStart = 0.0f;
    float endDuration = 4.5f;
    bool endMessageActive = false;
    float resumeStart = 0.0f;
    float resumeDuration = 2.5f;
    bool resumeActive = false;
    bool clickTaken = false;
    bool boardCovered = false;
    int32_t missesHandled = 0;
    bool dangerShown = false;
    bool over = false;
    bool won = false;
    int32_t panics = 5;
    int32_t scoreTarget = 0;
    int32_t scoreShown = 0;
    float scoreAccel = 0.0f;
    float scoreRate = 0.0f;
    float scoreCatchUp = 5.0f;
    int32_t lastColour = 0;
    float barShown = 0.0f;
    std::string endText;
    int32_t readyStage = 0;
    int32_t resumeStage = 0;
    bool diagnostics = false; // developer key E

    // Fonts and textures of the drawing; -1 when missing.
    int32_t scoreFont = -1;
    int32_t bigFont = -1;
    int32_t counterFont = -1;
    int32_t topTexture = -1;
    int32_t barTexture = -1;
};
