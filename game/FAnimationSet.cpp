/*
 * Builds animation trees from XML and plays them on drawing states. Leaves (move, color, scale,
 * rotate, wait) sit under Parallel or StepByStep groups, whose duration is the longest or the sum
 * of their children's. The set keeps two singly linked lists: loaded definitions, keyed by an id
 * from LoadDefinition, and running instances. Each instance steps its definition with its elapsed
 * time, adding per-step increments to an FAnimationState; Update unlinks and deletes finished
 * instances, and Draw renders those playing their own state with a texture.
 */
#include "game/FAnimationSet.h"

#include "core/CKEMXMLLoader.h"
#include "devices/CKEMTexture.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "platform/win32/Win32.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kDegreeToRadian = 0.0174533f;
// A state's frame counter returns to 0 once it passes this.
constexpr int32_t kFrameWrap = 99999;
// Turns smaller than this are drawn unturned.
constexpr float kDrawnAngle = 0.1f;
// Deeper groups are no animation anyone writes; they would only exhaust the stack.
constexpr int32_t kMaxDepth = 64;

// A total change spread over the leaf's time. A time of 0 or less would give
// an infinite rate that poisons the state: such a leaf changes nothing.
float Rate(float total, float time)
{
    return time > 0.0f ? total / time : 0.0f;
}

FAnimationNode* NewLeaf(int32_t type, float duration)
{
    FAnimationNode* node = new FAnimationNode();
    node->kind = FAnimationNode::LEAF;
    node->leafType = type;
    node->duration = duration;
    return node;
}

FAnimationNode* ParseMove(CKEMXMLLoader& xml, pug::xml_node e)
{
    const float x = xml.GetAttributeFloat(e, "x", 0.0f), y = xml.GetAttributeFloat(e, "y", 0.0f);
    const float time = xml.GetAttributeFloat(e, "time", 5.0f);
    FAnimationNode* node = NewLeaf(FAnimationNode::MOVE, time);
    node->targetX = x;
    node->targetY = y;
    node->controlX = xml.GetAttributeFloat(e, "ox", 0.0f);
    node->controlY = xml.GetAttributeFloat(e, "oy", 0.0f);
    node->startTime = xml.GetAttributeFloat(e, "startTime", 0.0f);
    node->endTime = xml.GetAttributeFloat(e, "endTime", 0.0f);
    node->relative = xml.GetAttributeBool(e, "relative", 0) ? 1 : 0;
    // The peak speed that covers the distance with the two ramps.
    const float span = 2.0f * time - node->startTime - node->endTime;
    // Ramps that together reach twice the time or more are dropped and the leaf lasts 10 s,
    // without the speeds being computed.
    if (span <= 0.0f) {
        node->startTime = node->endTime = 0.0f;
        node->duration = 10.0f;
    } else {
        // Example: x 100, time 5, ramps of 1 s each: span 8, speed 25; the ramps average half
        // speed, so 25 × (0.5 + 3 + 0.5) = 100.
        node->speedX = 2.0f * x / span;
        node->speedY = 2.0f * y / span;
    }
    return node;
}

// A leaf element, or null for a name that is none.
FAnimationNode* ParseLeaf(CKEMXMLLoader& xml, pug::xml_node e, const char* name)
{
    if (strcmp(name, "move") == 0)
        return ParseMove(xml, e);
    // Each leaf kind lasts 5 s unless time is given.
    const float time = xml.GetAttributeFloat(e, "time", 5.0f);
    if (strcmp(name, "color") == 0) {
        FAnimationNode* node = NewLeaf(FAnimationNode::COLOR, time);
        node->rateR = Rate(xml.GetAttributeFloat(e, "r", 0.0f), time);
        node->rateG = Rate(xml.GetAttributeFloat(e, "g", 0.0f), time);
        node->rateB = Rate(xml.GetAttributeFloat(e, "b", 0.0f), time);
        node->rateA = Rate(xml.GetAttributeFloat(e, "a", 0.0f), time);
        return node;
    }
    if (strcmp(name, "scale") == 0) {
        FAnimationNode* node = NewLeaf(FAnimationNode::SCALE, time);
        node->rateSX = Rate(xml.GetAttributeFloat(e, "sx", 0.0f), time);
        node->rateSY = Rate(xml.GetAttributeFloat(e, "sy", 0.0f), time);
        return node;
    }
    if (strcmp(name, "rotate") == 0) {
        FAnimationNode* node = NewLeaf(FAnimationNode::ROTATE, time);
        // The degree attribute is turned into radians before the rate, so the state's angle is in
        // radians.
        node->rateAngle = Rate(xml.GetAttributeFloat(e, "degree", 0.0f) * kDegreeToRadian, time);
        return node;
    }
    if (strcmp(name, "wait") == 0)
        return NewLeaf(FAnimationNode::WAIT, time);
    return nullptr;
}

// An element and its subtree; an unknown name shows its box and gives null.
// Groups nested deeper than kMaxDepth are left out.
FAnimationNode* ParseNode(CKEMXMLLoader& xml, pug::xml_node e, int32_t depth = 0)
{
    // A null here is skipped by the parent group, so a too-deep subtree just vanishes.
    if (depth >= kMaxDepth)
        return nullptr;
    const char* name = e.name();
    const bool parallel = strcmp(name, "Parallel") == 0;
    if (parallel || strcmp(name, "StepByStep") == 0) {
        FAnimationNode* group = new FAnimationNode();
        group->kind = parallel ? FAnimationNode::PARALLEL : FAnimationNode::STEP_BY_STEP;
        // Only element children are parsed; those that give null are left out of the group.
        for (pug::xml_node c = e.first_child(); !c.empty(); c = c.next_sibling())
            if (c.type() == pug::node_element)
                if (FAnimationNode* child = ParseNode(xml, c, depth + 1))
                    group->AddChild(child);
        return group;
    }
    FAnimationNode* leaf = ParseLeaf(xml, e, name);
    // The box waits until dismissed; the null leaf is dropped by its parent, or at the root makes
    // the load fail.
    if (!leaf)
        MessageBoxA(nullptr, name, "Unknown node", MB_OK);
    return leaf;
}

} // namespace

uint32_t FAnimationState::GetColor() const
{
    // Channels are truncated and wrap into one byte rather than being clamped: 300 gives 44 and -1
    // gives 255.
    const auto byte = [](float channel) {
        // Out of the integer range (or NaN) gives the processor's "indefinite"
        // value, whose low byte is 0, instead of undefined behaviour.
        const double whole = std::trunc(double(channel));
        if (!(whole >= -2147483648.0 && whole < 2147483648.0))
            return 0u;
        return uint32_t(int32_t(whole)) & 0xFFu;
    };
    // Packed as alpha, red, green, blue from the high byte down.
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// ---- Nodes ----------------------------------------------------------------------

FAnimationNode::~FAnimationNode()
{
    for (FAnimationNode* c = firstChild; c;) {
        // The next link is saved first, since the child is gone after delete; each child frees its
        // own children the same way.
        FAnimationNode* following = c->next;
        delete c;
        c = following;
    }
}

void FAnimationNode::AddChild(FAnimationNode* child)
{
    // The child's next is reset because it is this list's link. Children of 2 s and 3 s give a
    // Parallel 3 s and a StepByStep 5 s.
    child->next = nullptr;
    if (lastChild)
        lastChild->next = child;
    else
        firstChild = child;
    lastChild = child;
    if (kind == PARALLEL)
        duration = std::fmax(duration, child->duration);
    else
        duration += child->duration;
}

int32_t FAnimationNode::Update(float dt, float t, FAnimationState* state, float kx, float ky)
{
    // Over; a node is still stepped once or twice past its duration.
    if (t > duration + dt)
        return 0;
    switch (kind) {
    case PARALLEL:
        // Every child gets the same time and stops itself through the check above, while the group
        // reports running until its own duration passes.
        for (FAnimationNode* c = firstChild; c; c = c->next)
            c->Update(dt, t, state, kx, ky);
        return 1;
    case STEP_BY_STEP:
        return UpdateStepByStep(dt, t, state, kx, ky);
    default:
        break;
    }
    // Leaves add rate × dt to the state rather than setting it, so instances sharing a state add
    // up their changes.
    switch (leafType) {
    case SCALE:
        state->sx += rateSX * dt;
        state->sy += rateSY * dt;
        break;
    case ROTATE:
        state->angle += rateAngle * dt;
        break;
    case COLOR:
        state->r += rateR * dt;
        state->g += rateG * dt;
        state->b += rateB * dt;
        state->a += rateA * dt;
        // Only alpha is held in range, and a value at or below 0 becomes 0.1, not 0; red, green
        // and blue may leave 0..255.
        if (state->a >= 255.0f)
            state->a = 255.0f;
        else if (state->a <= 0.0f)
            state->a = 0.1f;
        break;
    case MOVE:
        // A control point away from the origin selects the curve; otherwise the speed profile with
        // ramps is used.
        if (std::fabs(controlX) >= 1e-10f || std::fabs(controlY) >= 1e-10f)
            MoveAlongCurve(dt, t, state, kx, ky);
        else
            MoveWithProfile(dt, t, state, kx, ky);
        break;
    default:
        break;
    }
    return 1;
}

int32_t FAnimationNode::UpdateStepByStep(float dt, float t, FAnimationState* state, float kx, float ky)
{
    // l becomes the time within the playing child. Example, children of 2 s and 3 s, t 1.95, dt
    // 0.1: the first gets 0.05 s to reach its end, and the remaining 0.05 s goes to the second
    // from its start.
    float l = t;
    for (FAnimationNode* c = firstChild; c; c = c->next) {
        if (c->duration <= l) {
            l -= c->duration;
            continue;
        }
        if (c->duration - l - dt > 0.0f) {
            c->Update(dt, l, state, kx, ky);
            return 1;
        }
        // Carried exactly to its end; the rest of the step goes to the children after it.
        c->Update(c->duration - l, l, state, kx, ky);
        // Ending the last child ends the group.
        if (!c->next)
            return 0;
        float rest = l + dt - c->duration;
        for (FAnimationNode* n = c->next; n && rest > 0.0f; n = n->next) {
            if (n->duration >= rest) {
                n->Update(rest, 0.0f, state, kx, ky);
                return 1;
            }
            n->Update(n->duration, 0.0f, state, kx, ky);
            rest -= n->duration;
            if (!n->next)
                return 0;
        }
        return 1;
    }
    return 1;
}

void FAnimationNode::MoveAlongCurve(float dt, float t, FAnimationState* state, float kx, float ky) const
{
    if (duration <= 0.0f)
        return;
    // B(u) = 2u(1 - u)·control + u²·target; the parameter may pass 1.
    const auto curve = [this](float u, float control, float target) {
        return 2.0f * u * (1.0f - u) * control + u * u * target;
    };
    // Each step moves by the difference of two curve points, so the steps add up to the curve's
    // point: with control 50 and target 100, reaching u 0.5 gives 2 × 0.5 × 0.5 × 50 + 0.25 × 100
    // = 50.
    const float u0 = t / duration, u1 = (t + dt) / duration;
    float mx = curve(u1, controlX, targetX) - curve(u0, controlX, targetX);
    float my = curve(u1, controlY, targetY) - curve(u0, controlY, targetY);
    // Relative moves are scaled by the kx and ky given when the instance started.
    if (relative) {
        mx *= kx;
        my *= ky;
    }
    state->x += mx;
    state->y += my;
}

void FAnimationNode::MoveWithProfile(float dt, float t, FAnimationState* state, float kx, float ky) const
{
    // Speed rises linearly over startTime, holds over the cruise and falls over endTime; factor is
    // the distance in units of peak speed.
    const float t1 = startTime, t2 = endTime, cruiseEnd = duration - endTime;
    float s = t, d = dt;
    float factor = 0.0f; // sum of speed fraction × time over the step's parts

    if (s < t1) {
        const float w = s + d <= t1 ? d : t1 - s;
        // The ramp speed is taken at the part's end: from s 0 with t1 1 and d 0.1 the factor is
        // 0.1 × 0.1 = 0.01.
        factor += (s + w) / t1 * w;
        if (s + d <= t1)
            d = 0.0f;
        else {
            d = s + d - t1;
            s = t1;
        }
    }
    bool entering = false;
    // entering marks a step that ends past the cruise, so the ramp-down part is measured from its
    // start.
    if (d > 0.0f && t1 <= s && s <= cruiseEnd) {
        const float w = s + d <= cruiseEnd ? d : cruiseEnd - s;
        factor += w;
        if (s + d <= cruiseEnd)
            d = 0.0f;
        else {
            d = s + d - cruiseEnd;
            entering = true;
        }
    }
    // Without an end ramp, time past the cruise adds nothing.
    if (d > 0.0f && t2 > 0.0f) {
        // The part's end measured from the start of the ramp down; nothing
        // stops it at t2, so a step past the end moves back a little.
        const float e = entering ? d : s - cruiseEnd + d;
        factor += (1.0f - e / t2) * d;
    }

    float mx = speedX * factor, my = speedY * factor;
    if (relative) {
        mx *= kx;
        my *= ky;
    }
    state->x += mx;
    state->y += my;
}

// ---- Instances ------------------------------------------------------------------

FAnimationInstance::~FAnimationInstance()
{
    // A null state means nothing was attached. inUse -1 tells the state's holder no instance plays
    // on it; only a copy made by Play is deleted, as PlayOn states belong to the caller.
    if (!state)
        return;
    state->inUse = -1;
    if (ownsState)
        delete state;
}

bool FAnimationInstance::Update(float dt)
{
    // Counted on every step, delays included.
    if (++state->frame > kFrameWrap)
        state->frame = 0;
    // A delay is spent whole: with 0.05 left and dt 0.1, the whole step is waiting and nothing of
    // it goes to the animation.
    if (delay > 0.0f) {
        delay -= dt;
        return true;
    }
    // A null definition, from an unknown id, counts as finished at once.
    const int32_t going = definition ? definition->Update(dt, elapsed, state, kx, ky) : 0;
    // Advanced after the step, so nodes see the time at its start.
    elapsed += dt;
    if (going)
        return true;
    // linger keeps a finished instance alive, and drawn, for that many more seconds.
    if (linger > 0.0f) {
        linger -= dt;
        return true;
    }
    return false;
}

void FAnimationInstance::Draw() const
{
    // Only instances started by Play own a state and a texture; PlayOn instances are stepped but
    // never drawn here.
    if (!ownsState || !g_pResourceManager || !g_pRenderer)
        return;
    CKEMTexture* texture = g_pResourceManager->GetTexture(textureId);
    if (!texture)
        return;
    const float hw = float(texture->imageWidth / 2), hh = float(texture->imageHeight / 2);

    CKEMMatrix44 m = CKEMMatrix44::one;
    if (std::fabs(state->angle) >= kDrawnAngle)
        m.RotationZ(state->angle);
    CKEMMatrix44 scaling;
    scaling.Scaling(CKEMVector3(state->sx, state->sy, 0.0f));
    m = m * scaling;
    m.Translate(CKEMVector3(state->x, state->y, 0.0f));
    g_pRenderer->SetTransform(m);

    g_pRenderer->DrawImageAt(texture, -hw, -hh, state->GetColor(), 0);
    // Reset so later drawing is not moved by this instance's transform.
    g_pRenderer->SetTransform(CKEMMatrix44::one);
}

// ---- The set ----------------------------------------------------------------------

FAnimationSet::~FAnimationSet()
{
    Clear();
}

FAnimationNode* FAnimationSet::LoadFile(const char* path)
{
    CKEMXMLLoader xml;
    pug::xml_node animation;
    // The file needs an animation element under the root with exactly one child; the failure box
    // shows the path.
    if (!path || !xml.Load(path) || !xml.GetChildNode(xml.GetRootNode(), "animation", animation) ||
        animation.children() != 1) {
        MessageBoxA(nullptr, path ? path : "", "Can't load file", MB_OK);
        return nullptr;
    }
    return ParseNode(xml, animation.first_child());
}

int32_t FAnimationSet::LoadDefinition(const char* path)
{
    // Advanced even on failure, so an id is never handed out twice; failure returns 0.
    ++idCounter;
    FAnimationNode* root = LoadFile(path);
    if (!root) {
        MessageBoxA(nullptr, "ma = NULL", "DEBUG", MB_OK);
        return 0;
    }
    root->id = idCounter;
    // The root's next link, free because a root is no child, chains the definitions, newest first.
    root->next = definitions;
    definitions = root;
    return idCounter;
}

const FAnimationNode* FAnimationSet::FindDefinition(int32_t id) const
{
    for (const FAnimationNode* d = definitions; d; d = d->next)
        if (d->id == id)
            return d;
    return nullptr;
}

FAnimationInstance* FAnimationSet::Start(FAnimationState* state, int32_t definitionId, float delay, float kx,
                                         float ky)
{
    FAnimationInstance* instance = new FAnimationInstance();
    instance->state = state;
    instance->delay = delay;
    instance->kx = kx;
    instance->ky = ky;
    instance->definition = const_cast<FAnimationNode*>(FindDefinition(definitionId));
    instance->next = instances;
    instances = instance;
    // Set to -1 again when the instance is deleted.
    state->inUse = 1;
    return instance;
}

void FAnimationSet::Play(FAnimationState state, int32_t textureId, int32_t definitionId, float delay, float kx,
                         float ky, float linger)
{
    // The state is copied to the heap, and the instance deletes the copy.
    FAnimationInstance* instance = Start(new FAnimationState(state), definitionId, delay, kx, ky);
    instance->textureId = textureId;
    instance->linger = linger;
    instance->ownsState = 1;
}

void FAnimationSet::PlayOn(FAnimationState* state, int32_t definitionId, float delay, float kx, float ky)
{
    if (state)
        Start(state, definitionId, delay, kx, ky);
}

void FAnimationSet::Update(float dt)
{
    // link points at the field that refers to the current instance, so a finished one is unlinked
    // without a previous pointer.
    FAnimationInstance** link = &instances;
    while (FAnimationInstance* instance = *link) {
        if (instance->Update(dt)) {
            link = &instance->next;
            continue;
        }
        *link = instance->next;
        delete instance;
    }
}

void FAnimationSet::Draw() const
{
    for (const FAnimationInstance* i = instances; i; i = i->next)
        i->Draw();
}

void FAnimationSet::ClearInstances()
{
    while (FAnimationInstance* instance = instances) {
        instances = instance->next;
        delete instance;
    }
}

void FAnimationSet::Clear()
{
    // Instances go first because they point into the definitions.
    ClearInstances();
    while (FAnimationNode* definition = definitions) {
        definitions = definition->next;
        delete definition;
    }
}
