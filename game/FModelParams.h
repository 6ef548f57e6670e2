// The parameters of one board: its size, colours, speeds, rotation, looks and
// shape. The board, its strategies and the level read them; a level's board
// file fills them. Owns its shape and hands out clones of it.
#pragma once

#include <cstdint>
#include <string>

class FFormHolderBase;
class FIniFile;

class FModelParams {
public:
    // The most cells a board has along any side.
    static constexpr int32_t kMaxSide = 50;

    FModelParams();
    FModelParams(const FModelParams& other);
    FModelParams& operator=(const FModelParams& other);
    ~FModelParams();

    // The constructor values; drops the shape.
    void SetDefaults();
    // Reads a board file: sections "params" and "color_balance", then the
    // shape's own keys. Integers are kept to their ranges; a missing key gives
    // its "missing" value, so an unreadable file makes a 1 x 1 x 1 board of
    // one colour.
    void Load(FIniFile& ini);
    // Lets the shape decide the board's size: Init of the shape with width,
    // height and depth, then the three sizes back from it, each kept to 1..50.
    void FitToFormHolder();
    // Keeps a clone of h (none for null) in place of the shape it had.
    void SetFormHolder(const FFormHolderBase* h);

    bool IsFixed() const { return fixed; }
    float GetRotationX() const { return rotationX; }
    // "rotation_x" away from 0: the board is tilted.
    bool IsTilted() const { return rotationX < -0.01f || rotationX > 0.01f; }
    float GetRotationY() const { return rotationY; }
    float GetCubeJumpModif() const { return cubeJumpModif; }
    float GetCubeBounceModif() const { return cubeBounceModif; }
    float GetBaseScale() const { return baseScale; }
    FFormHolderBase* GetFormHolder() const { return formHolder; }
    const char* GetBaseModel() const { return baseModel.c_str(); }
    const char* GetLampModel() const { return lampModel.c_str(); }
    const char* GetTrunckModel() const { return trunckModel.c_str(); }
    const char* GetLeafModel() const { return leafModel.c_str(); }

    // Read directly by the board and its strategies.
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t colors;
    int32_t minMatch;
    int32_t startHeight;
    int32_t minSpeed;
    int32_t maxSpeed;
    int32_t gravity;
    int32_t shapeIndex;
    int32_t rotationType;
    int32_t autoRotationSpeed;
    int32_t colorBalance[6]; // weights of green, blue, red, yellow, magenta, white
    bool fixed;
    float rotationX;
    float rotationY;
    float cubeJumpModif;
    float cubeBounceModif;
    float lampaAlpha;
    bool rotateLampa;
    float defRotate;
    bool rotateSmooth;
    int32_t rotFactor;
    std::string baseModel;
    std::string lampModel;
    std::string trunckModel;
    std::string leafModel;
    float baseScale;

private:
    void CopyValues(const FModelParams& other);

    FFormHolderBase* formHolder = nullptr;
};
