// Small 2-D animations read from XML files in "media\\animations\\": an image
// that flies along a curve or with a speed profile, grows, turns, fades and
// waits, in sequences and in parallel. A set parses each file once into a
// definition with a small integer id and runs instances of the definitions.
// An instance drives an FAnimationState: one of its own, which the set draws
// with a texture centred on the state's position, or one that belongs to its
// caller, who draws with it.
//
// Animations add their changes to the state, so a looping owner that restarts
// one on the same state keeps accumulating unless the file's moves return to
// where they began.
#pragma once

#include <cstdint>

// Where and how an animated image is drawn. Owners copy it by value.
struct FAnimationState {
    float x = 0.0f, y = 0.0f; // screen pixels; a set-drawn image's centre
    float z = 0.0f;           // not used by the animations
    float sx = 1.0f, sy = 1.0f;
    float angle = 0.0f;       // radians
    float r = 255.0f, g = 255.0f, b = 255.0f, a = 255.0f; // 0..255
    // 1 while an instance drives the state, -1 once that instance is gone, 0 fresh.
    int32_t inUse = 0;
    // Counts the steps of the instance that drives it, back to 0 after 99999.
    int32_t frame = 0;

    // r, g, b, a each truncated to an integer, their low bytes packed as 0xAARRGGBB.
    uint32_t GetColor() const;
};

// One element of a definition: a group (Parallel or StepByStep) or a leaf.
class FAnimationNode {
public:
    enum Kind : int32_t { PARALLEL = 0, STEP_BY_STEP = 1, LEAF = 2 };
    enum LeafType : int32_t { MOVE = 0, COLOR = 1, SCALE = 2, ROTATE = 3, WAIT = 4 };

    FAnimationNode() = default;
    // Deletes the whole subtree.
    ~FAnimationNode();
    FAnimationNode(const FAnimationNode&) = delete;
    FAnimationNode& operator=(const FAnimationNode&) = delete;

    // Appends a child; a Parallel lasts as long as its longest child, a StepByStep as all of them.
    void AddChild(FAnimationNode* child);
    // Applies the part [t, t + dt] of the node's own timeline, t counted from
    // its start; not 0 while the node goes on.
    int32_t Update(float dt, float t, FAnimationState* state, float kx, float ky);

    FAnimationNode* firstChild = nullptr;
    FAnimationNode* lastChild = nullptr;
    float duration = 0.0f; // seconds
    int32_t kind = LEAF;
    int32_t leafType = WAIT;
    // Move: peak speed (pixels per second), displacement, acceleration and
    // deceleration times, curve control point, and whether the owner's
    // factors scale it.
    float speedX = 0.0f, speedY = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;
    float startTime = 0.0f, endTime = 0.0f;
    float controlX = 0.0f, controlY = 0.0f;
    uint8_t relative = 0;
    // Changes per second.
    float rateR = 0.0f, rateG = 0.0f, rateB = 0.0f, rateA = 0.0f;
    float rateSX = 0.0f, rateSY = 0.0f;
    float rateAngle = 0.0f;
    FAnimationNode* next = nullptr;
    // A definition's root: its id in the set.
    int32_t id = 0;

private:
    int32_t UpdateStepByStep(float dt, float t, FAnimationState* state, float kx, float ky);
    void MoveAlongCurve(float dt, float t, FAnimationState* state, float kx, float ky) const;
    void MoveWithProfile(float dt, float t, FAnimationState* state, float kx, float ky) const;
};

// One running animation.
class FAnimationInstance {
public:
    FAnimationInstance() = default;
    // Marks the state as no longer driven (-1) and frees it when owned.
    ~FAnimationInstance();
    FAnimationInstance(const FAnimationInstance&) = delete;
    FAnimationInstance& operator=(const FAnimationInstance&) = delete;

    // One step; false when the instance has ended (after its linger).
    bool Update(float dt);
    // The texture centred on the state's position, turned and scaled; only an instance that owns its state.
    void Draw() const;

    int32_t textureId = -1;
    FAnimationState* state = nullptr;
    float elapsed = 0.0f; // seconds run, without the start delay
    float delay = 0.0f;
    float linger = 0.0f;
    float kx = 1.0f, ky = 1.0f;
    FAnimationNode* definition = nullptr; // null for an unknown id
    uint8_t ownsState = 0;
    FAnimationInstance* next = nullptr;
};

class FAnimationSet {
public:
    FAnimationSet() = default;
    ~FAnimationSet();
    FAnimationSet(const FAnimationSet&) = delete;
    FAnimationSet& operator=(const FAnimationSet&) = delete;

    // Reads an animation file into a definition and returns its id: 1, 2, 3 ...
    // in call order. A file that fails gives 0 and a "ma = NULL" box, and its
    // id is used up all the same.
    int32_t LoadDefinition(const char* path);
    // Starts an instance on its own copy of state, drawn with the texture; it
    // stays linger seconds after its end.
    void Play(FAnimationState state, int32_t textureId, int32_t definitionId, float delay, float kx, float ky,
              float linger);
    // Starts an instance on the caller's state, which must outlive it; the set does not draw it.
    void PlayOn(FAnimationState* state, int32_t definitionId, float delay, float kx, float ky);
    // Steps every instance; those that end are deleted at once.
    void Update(float dt);
    // Draws the instances that own their state, newest first (so under older ones).
    void Draw() const;
    void ClearInstances();
    // Instances and definitions; later ids continue the count.
    void Clear();

    const FAnimationInstance* GetInstances() const { return instances; }
    // Null for an id that is not loaded.
    const FAnimationNode* FindDefinition(int32_t id) const;

private:
    // The file's one definition, or null after its message box.
    static FAnimationNode* LoadFile(const char* path);
    FAnimationInstance* Start(FAnimationState* state, int32_t definitionId, float delay, float kx, float ky);

    FAnimationInstance* instances = nullptr;   // newest first
    FAnimationNode* definitions = nullptr;     // newest first
    int32_t idCounter = 0;
};
