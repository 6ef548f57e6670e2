// Base of a board's generation strategy: which columns the board has, when a
// new row of cubes comes and where its cubes go. The board holds one as a
// member and calls Init once from its own Init.
#pragma once

class FModelParams;

class FGenSrategy {
public:
    virtual ~FGenSrategy() = default;
    // Keeps the board parameters (not owned).
    virtual void Init(const FModelParams* boardParams) { params = boardParams; }

protected:
    const FModelParams* params = nullptr;
};
