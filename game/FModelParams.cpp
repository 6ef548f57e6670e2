#include "game/FModelParams.h"

#include "game/FFormHolderBase.h"

#include <algorithm>

namespace {

constexpr int32_t kMinSize = 1;
constexpr int32_t kMaxSize = 50;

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
    if (this != &other)
        CopyValues(other);
    return *this;
}

FModelParams::~FModelParams()
{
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
    SetFormHolder(nullptr);
}

void FModelParams::FitToFormHolder()
{
    if (!formHolder)
        return;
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
