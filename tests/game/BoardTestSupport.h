// What a board reaches around it, for tests: a running level that records
// what its boards report and answers with values the test sets, and a render
// device that holds a real left-handed camera (the matrices the render plug-in builds), so that the
// board's picking ray can be aimed at a cube by projecting its centre.
#pragma once

#include "tests/devices/BareRenderDevice.h"
#include "game/FFormHolderBase.h"
#include "game/FModel.h"
#include "game/FLevel.h"
#include "game/FLevelHost.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"

#include <cmath>
#include <string>
#include <vector>

// The world around a board under test: a running level of its own settings
// (one default board, which the test leaves alone, and no time limit) whose
// host is itself, answering with values the test sets. Boards initialised
// with it score into its statistics.
struct TestLevelSettings {
    TestLevelSettings() { ownSettings.SetTime(0.0f); }
    FLevelSettings ownSettings;
};

class TestLevel : public FLevelHost, public TestLevelSettings, public FLevel {
public:
    TestLevel() : FLevel(&ownSettings, this) {}

    using FLevel::clickTaken;
    using FLevel::elapsed;
    using FLevel::won;

    const FGameSettings& GetGameSettings() override { return gameSettings; }
    float GetDangerCountdown() override { return dangerCountdown; }
    int32_t GetGameMode() override { return gameMode; }
    bool GetProfilePosition(int32_t* w, int32_t* l) override
    {
        *w = world;
        *l = 1;
        return true;
    }
    FStatistics& Stats() { return *GetStatistics(); }

    FGameSettings gameSettings;
    float dangerCountdown = -1.0f;
    int32_t gameMode = 0, world = 0;
};

// A test level that records what its boards report and answers their
// scoring with values the test sets.
class RecordingLevel : public TestLevel {
public:
    struct Group {
        int32_t size;
        int32_t colour;
    };
    struct Spark {
        float x, y;
        std::string number, combo;
    };
    struct Text {
        std::string text;
        float x, y;
    };

    void AddFloatingText(const char* text, float x, float y) override { texts.push_back({text, x, y}); }
    void EmitScoreSpark(float x, float y, const char* number, const char* combo) override
    {
        sparks.push_back({x, y, number, combo});
    }
    int32_t ScoreGroup(FModelBase*, int32_t size, int32_t colour, std::string* text) override
    {
        groups.push_back({size, colour});
        *text = groupText;
        return groupPoints;
    }
    const char* GetComboText() override { return comboText.c_str(); }

    // Answers
    int32_t groupPoints = 0;
    std::string groupText, comboText;
    // Records
    std::vector<Group> groups;
    std::vector<Spark> sparks;
    std::vector<Text> texts;
};

// What a board launched, read back from its particle pools in launch order
// (debris first, then flying cubes): kind 0 plain debris, 1 directed debris,
// 2 flying cube; direction is the unit launch velocity (jittered a little).
struct Launch {
    int32_t kind;
    CKEMVector3 position, direction;
    int32_t colour;
};

inline std::vector<Launch> Launches(const FBoardModel& board)
{
    std::vector<Launch> out;
    for (const FCubeParticles* pool : {&board.debris, &board.flyingCubes})
        for (int32_t i = 0; i < pool->count; ++i) {
            const FCubeParticles::Particle& p = pool->particles[i];
            CKEMVector3 direction = p.velocity;
            direction.Normalize();
            const int32_t kind = pool == &board.flyingCubes ? 2 : p.straightTime < 0.0f ? 0 : 1;
            out.push_back({kind, p.position, direction, p.colour});
        }
    return out;
}

inline int32_t Count(const std::vector<Launch>& launches, int32_t kind)
{
    int32_t n = 0;
    for (const Launch& l : launches)
        n += l.kind == kind;
    return n;
}

// A render device of a given size whose only real state is its camera.
class CameraDevice : public BareRenderDevice {
public:
    CameraDevice(int w, int h) : width(w), height(h) {}

    // A left-handed look-at view and perspective, as the render plug-in builds them.
    void LookAt(const CKEMVector3& eye, const CKEMVector3& at, float fov = 0.8f)
    {
        CKEMVector3 z = at - eye;
        z.Normalize();
        CKEMVector3 x;
        x.Cross(CKEMVector3(0.0f, 1.0f, 0.0f), z);
        x.Normalize();
        CKEMVector3 y;
        y.Cross(z, x);
        viewMatrix = CKEMMatrix44(x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f,
                                  -Vec3Dot(x, eye), -Vec3Dot(y, eye), -Vec3Dot(z, eye), 1.0f);
        const float yScale = 1.0f / std::tan(fov / 2.0f);
        const float xScale = yScale / (static_cast<float>(width) / height);
        const float zn = 1.0f, zf = 10000.0f;
        projectionMatrix = CKEMMatrix44(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0,
                                        -zn * zf / (zf - zn), 0);
    }

    // The pixel at which a world point is seen.
    void Project(const CKEMVector3& p, float* sx, float* sy) const
    {
        const CKEMMatrix44 m = viewMatrix * projectionMatrix;
        const float cx = p.x * m.m0 + p.y * m.m4 + p.z * m.m8 + m.m12;
        const float cy = p.x * m.m1 + p.y * m.m5 + p.z * m.m9 + m.m13;
        const float cw = p.x * m.m3 + p.y * m.m7 + p.z * m.m11 + m.m15;
        *sx = (cx / cw + 1.0f) * 0.5f * width;
        *sy = (1.0f - cy / cw) * 0.5f * height;
    }

    void GetSize(int* w, int* h) override
    {
        *w = width;
        *h = height;
    }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }

    int width, height;
};

using Board = FBoardModel;

// Parameters of a rectangular board that neither grows by time nor fills at
// the start, so a test places its own cubes.
inline FModelParams QuietParams(int32_t w, int32_t h, int32_t d)
{
    FModelParams p;
    p.width = w;
    p.height = h;
    p.depth = d;
    p.minSpeed = p.maxSpeed = 0;
    p.rotationY = 0.0f;
    p.rotationType = 4; // no rotation
    p.startHeight = 0;
    FRectHolder rect;
    rect.Init(w, h, d);
    p.SetFormHolder(&rect);
    return p;
}
