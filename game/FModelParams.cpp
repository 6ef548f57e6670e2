/*
 * Holds one board's settings: sizes, colours, speeds, rotation, lamp and models, plus an owned
 * shape object that can resize the board. The constructor sets the defaults. Load reads the
 * settings from the params and color_balance sections of an ini file and clamps the integers into
 * fixed ranges. Copying clones the other side's shape rather than sharing it, and FitToFormHolder
 * lets the shape pick the final sizes, kept within 1..kMaxSide.
 */
#include "game/FModelParams.h"

#include "game/FFormHolderBase.h"
#include "game/FIniValues.h"

#include "engine/FIniFile.h"
#include "core/CKEMLog.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t kMinSize = 1;
constexpr int32_t kMaxSize = FModelParams::kMaxSide;

const char* const kParams = "params";
const char* const kColorBalance = "color_balance";
const char* const kColorKeys[6] = {"green", "blue", "red", "yellow", "magenta", "white"};

} // namespace

FModelParams::FModelParams()
{
    SetDefaults();
}

FModelParams::FModelParams(const FModelParams& other)
{
    CopyValues(other);
}

FModelParams& FModelParams::operator=(const FModelParams& other)
{
    // Guarding self-assignment keeps CopyValues from running on the same object.
    if (this != &other)
        CopyValues(other);
    return *this;
}

FModelParams::~FModelParams()
{
    // The shape is owned: set only through SetFormHolder (a clone) or Load (a fresh one).
    delete formHolder;
}

void FModelParams::CopyValues(const FModelParams& other)
{
    width = other.width;
    height = other.height;
    depth = other.depth;
    colors = other.colors;
    minMatch = other.minMatch;
    startHeight = other.startHeight;
    minSpeed = other.minSpeed;
    maxSpeed = other.maxSpeed;
    gravity = other.gravity;
    shapeIndex = other.shapeIndex;
    rotationType = other.rotationType;
    autoRotationSpeed = other.autoRotationSpeed;
    std::copy(std::begin(other.colorBalance), std::end(other.colorBalance), colorBalance);
    fixed = other.fixed;
    rotationX = other.rotationX;
    rotationY = other.rotationY;
    cubeJumpModif = other.cubeJumpModif;
    cubeBounceModif = other.cubeBounceModif;
    lampaAlpha = other.lampaAlpha;
    rotateLampa = other.rotateLampa;
    defRotate = other.defRotate;
    rotateSmooth = other.rotateSmooth;
    rotFactor = other.rotFactor;
    baseModel = other.baseModel;
    lampModel = other.lampModel;
    trunckModel = other.trunckModel;
    leafModel = other.leafModel;
    baseScale = other.baseScale;
    // The copy gets its own clone, so destroying either object leaves the other's shape intact.
    SetFormHolder(other.formHolder);
}

void FModelParams::SetDefaults()
{
    width = 5;
    height = 10;
    depth = 5;
    colors = 3;
    minMatch = 2;
    startHeight = 1;
    minSpeed = 8;
    maxSpeed = 8;
    gravity = 15;
    shapeIndex = 0;
    rotationType = 2;
    autoRotationSpeed = 3;
    std::fill(std::begin(colorBalance), std::end(colorBalance), 0);
    fixed = false;
    rotationX = 0.0f;
    rotationY = 60.0f;
    cubeJumpModif = 0.8f;
    cubeBounceModif = 0.8f;
    lampaAlpha = 0.5f;
    rotateLampa = true;
    defRotate = 0.0f;
    rotateSmooth = true;
    rotFactor = 0;
    baseScale = 1.0f;
    // Deletes any shape held before, so reset params have none until Load or a copy supplies one.
    SetFormHolder(nullptr);
}

void FModelParams::FitToFormHolder()
{
    if (!formHolder)
        return;
    // The shape starts from the current sizes and may change them. A shape reporting 0 or a side
    // past kMaxSide is clamped to 1 or kMaxSide.
    formHolder->Init(width, height, depth);
    width = std::clamp(formHolder->GetSizeX(), kMinSize, kMaxSize);
    height = std::clamp(formHolder->GetSizeY(), kMinSize, kMaxSize);
    depth = std::clamp(formHolder->GetSizeZ(), kMinSize, kMaxSize);
}

void FModelParams::SetFormHolder(const FFormHolderBase* h)
{
    // Clone first: h may be our own shape.
    FFormHolderBase* clone = h ? h->Clone() : nullptr;
    delete formHolder;
    formHolder = clone;
}

void FModelParams::Load(FIniFile& ini)
{
    auto clamped = [&](const char* key, int32_t def, int32_t lo, int32_t hi) {
        return IniClampedInt(ini, kParams, key, def, lo, hi);
    };
    // A missing key leaves the string as it was, so the model names keep the values they held
    // before Load.
    auto text = [&](const char* key, std::string& value) {
        if (const char* v = ini.GetString(kParams, key, nullptr))
            value = v;
    };

    // The fallback for a missing side is 1, not the constructor's 5 or 10. A file without width
    // builds a board one cube wide.
    width = clamped("width", 1, kMinSize, kMaxSize);
    height = clamped("height", 1, kMinSize, kMaxSize);
    depth = clamped("depth", 1, kMinSize, kMaxSize);
    colors = clamped("colors", 1, 1, 6);
    // Only a lower bound of 1 applies, so a group size of zero cannot be loaded.
    minMatch = clamped("min_match", 1, 1, INT32_MAX);
    startHeight = clamped("start_height", 0, 0, 30);
    minSpeed = clamped("min_speed", 0, 0, 20);
    maxSpeed = clamped("max_speed", 0, 0, 20);
    gravity = clamped("gravity", 0, 0, 40);
    rotationType = clamped("rotation_type", 0, 0, 3);
    autoRotationSpeed = clamped("auto_rotation_speed", 0, 0, 10);
    fixed = ini.GetBool(kParams, "fixed", 0) != 0;
    rotationX = IniFloat(ini, kParams, "rotation_x", 0.0f);
    // Unlike rotation_x, which falls back to 0, rotation_y keeps its current value. On fresh
    // params that is 60.
    rotationY = IniFloat(ini, kParams, "rotation_y", rotationY);
    cubeJumpModif = IniFloat(ini, kParams, "cube_jump_modif", cubeJumpModif);
    cubeBounceModif = IniFloat(ini, kParams, "cube_bounce_modif", cubeBounceModif);
    // Falls back to the current value, which on fresh params is 0.
    rotFactor = clamped("rot_factor", rotFactor, 0, INT32_MAX);
    text("base_model", baseModel);
    text("lamp_model", lampModel);
    text("trunck_model", trunckModel);
    text("leaf_model", leafModel);
    baseScale = IniFloat(ini, kParams, "base_scale", baseScale);
    for (int i = 0; i < 6; ++i)
        colorBalance[i] = IniClampedInt(ini, kColorBalance, kColorKeys[i], 0, 0, INT32_MAX);

    int32_t holderType = ini.GetInt(kParams, "holder_type", 0);
    FFormHolderBase* holder = CreateFormHolder(holderType);
    if (!holder) {
        // No board can be built without a shape: an unknown kind plays as the rectangle.
        if (CKEMLog* log = GetLog())
            log->PrintWarning("Unknown holder_type %d, using a rectangle", holderType);
        holder = CreateFormHolder(0);
    }
    // The new shape is created here, so it is adopted without a clone.
    delete formHolder;
    formHolder = holder;

    // Falls back to 0.5 whatever value was held before, unlike base_scale, which keeps its current
    // value.
    lampaAlpha = IniFloat(ini, kParams, "lampa_alpha", 0.5f);
    defRotate = IniFloat(ini, kParams, "def_rotate", 0.0f);
    rotateLampa = ini.GetBool(kParams, "rotate_lampa", 1) != 0;
    rotateSmooth = ini.GetBool(kParams, "rotate_smooth", 1) != 0;
    // Runs last, on the shape that has just replaced the old one, so the shape can read its own
    // keys from the same file.
    formHolder->LoadParams(ini);
}
