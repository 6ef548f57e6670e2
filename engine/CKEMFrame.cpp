#include "engine/CKEMFrame.h"

#include "engine/CKEMBaseGeometry.h"
#include "engine/CKEMRenderer.h"

#include <cmath>
#include <cstring>

namespace {
// A key counts as reached a tenth of a millisecond early, so a clock that
// lands on a key time by rounding still shows that key.
constexpr float kKeyTolerance = 0.0001f;
}

CKEMFrame::CKEMFrame()
    : time(0.0f)
    , animated(CKEMMatrix44::one)
{
}

CKEMFrame::~CKEMFrame()
{
    for (CKEMBaseGeometry* geometry : geometries)
        delete geometry;
    for (CKEMFrame* child : children)
        delete child;
}

void CKEMFrame::SetName(const char* newName)
{
    name = newName ? newName : "";
}

void CKEMFrame::SetMatrix(const CKEMMatrix44& newMatrix)
{
    matrix = newMatrix;
}

CKEMMatrix44& CKEMFrame::GetMatrix()
{
    return matrix;
}

void CKEMFrame::AddChild(CKEMFrame* child)
{
    if (child)
        children.push_back(child);
}

void CKEMFrame::AddGeometry(CKEMBaseGeometry* geometry)
{
    if (geometry)
        geometries.push_back(geometry);
}

void CKEMFrame::SetKeys(const Key* newKeys, int count)
{
    if (!newKeys || count <= 0)
        return;
    keys.insert(keys.end(), newKeys, newKeys + count);
}

CKEMFrame* CKEMFrame::FindByName(const char* wanted)
{
    if (!wanted)
        return nullptr;
    if (name == wanted)
        return this;
    for (CKEMFrame* child : children)
        if (CKEMFrame* found = child->FindByName(wanted))
            return found;
    return nullptr;
}

void CKEMFrame::Render(const CKEMMatrix44* parent, const float* alpha)
{
    const CKEMMatrix44& local = keys.empty() ? matrix : animated;
    CKEMMatrix44 world = parent ? local * *parent : local;
    if (g_pRenderDevice)
        g_pRenderDevice->SetWorldMatrix(&world);
    for (CKEMBaseGeometry* geometry : geometries)
        geometry->Render(alpha);
    for (CKEMFrame* child : children)
        child->Render(&world, alpha);
}

void CKEMFrame::Animate(const float* dt)
{
    if (!dt)
        return;
    for (CKEMFrame* child : children)
        child->Animate(dt);
    AnimateKeys(*dt);
}

void CKEMFrame::AnimateKeys(float dt)
{
    if (keys.empty())
        return;
    const float first = keys.front().time;
    const float last = keys.back().time;
    const float span = last - first;
    if (span == 0.0f) {
        animated = keys.front().matrix;
        return;
    }

    // Wrapping by whole spans, as repeated subtraction would, but without a
    // loop that a long pause could make endless.
    time += dt;
    if (time > last) {
        float over = std::fmod(time - first, span);
        time = over > 0.0f ? first + over : last;
    } else if (time < first) {
        float under = std::fmod(first - time, span);
        time = under > 0.0f ? last - under : first;
    }

    // Frames switch to the later key of the pair, they do not blend.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (keys[i].time - kKeyTolerance < time && time < keys[i + 1].time + kKeyTolerance) {
            animated = keys[i + 1].matrix;
            return;
        }
    }
}
