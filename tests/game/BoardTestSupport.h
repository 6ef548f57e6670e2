// What a board reaches around it, for tests: services that record every call
// and answer with values the test sets, and a render device that holds a real
// left-handed camera (the matrices the render plug-in builds), so that the
// board's picking ray can be aimed at a cube by projecting its centre.
#pragma once

#include "devices/BareRenderDevice.h"
#include "game/FFormHolderBase.h"
#include "game/FModel.h"
#include "game/FModelParams.h"
#include "game/FModelServices.h"

#include <cmath>
#include <string>
#include <vector>

class RecordingServices : public FModelServices {
public:
    RecordingServices() { Install(); }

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
    // kind 0 plain debris, 1 directed debris, 2 flying cube
    struct Launch {
        int32_t kind;
        CKEMVector3 position, direction;
        int32_t colour;
    };

    float GetGrowthFactor() override { return growthFactor; }
    float GetFallSpeedFactor() override { return fallSpeedFactor; }
    float GetAutoRotationFactor() override { return autoRotationFactor; }
    bool IsWon() override { return won; }
    bool IsClickTaken() override { return clickTaken; }
    float GetElapsed() override { return elapsed; }
    float GetTimeLimit() override { return timeLimit; }
    void AddFloatingText(const char* text, float x, float y) override { texts.push_back({text, x, y}); }
    void EmitScoreSpark(float x, float y, const char* number, const char* combo) override
    {
        sparks.push_back({x, y, number, combo});
    }
    int32_t AddGroup(FModelBase*, int32_t size, int32_t colour, std::string* text) override
    {
        groups.push_back({size, colour});
        *text = groupText;
        return groupPoints;
    }
    const char* GetComboText() override { return comboText.c_str(); }
    void AddMisses(int32_t n) override { misses += n; }
    void AddLines(int32_t n) override { lines += n; }
    void AddScore(int32_t n) override { score += n; }
    bool IsClickFallOn() override { return clickFall; }
    bool IsSmoothOn() override { return smooth; }
    float GetBrevantModif() override { return brevantModif; }
    float GetDangerCountdown() override { return dangerCountdown; }
    int32_t GetGameMode() override { return gameMode; }
    int32_t GetCurrentWorld() override { return world; }
    void LaunchDebris(FModelBase*, const CKEMVector3& p, int32_t colour) override
    {
        launches.push_back({0, p, CKEMVector3(0.0f, 0.0f, 0.0f), colour});
    }
    void LaunchDirectedDebris(FModelBase*, const CKEMVector3& p, const CKEMVector3& d, int32_t colour) override
    {
        launches.push_back({1, p, d, colour});
    }
    void LaunchFlyingCube(FModelBase*, const CKEMVector3& p, const CKEMVector3& d, int32_t colour) override
    {
        launches.push_back({2, p, d, colour});
    }
    void SetDebrisSpeedFactor(FModelBase*, float factor) override { debrisSpeed = factor; }

    int32_t Count(int32_t kind) const
    {
        int32_t n = 0;
        for (const Launch& l : launches)
            n += l.kind == kind;
        return n;
    }

    // Answers
    float growthFactor = 1.0f, fallSpeedFactor = 1.0f, autoRotationFactor = 1.0f;
    bool won = false, clickTaken = false, clickFall = true, smooth = true;
    float elapsed = 0.0f, timeLimit = 0.0f, brevantModif = 1.0f, dangerCountdown = -1.0f;
    int32_t gameMode = 0, world = 0;
    int32_t groupPoints = 0;
    std::string groupText, comboText;
    // Records
    std::vector<Group> groups;
    std::vector<Spark> sparks;
    std::vector<Text> texts;
    std::vector<Launch> launches;
    int32_t misses = 0, lines = 0, score = 0;
    float debrisSpeed = 0.0f;
};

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
