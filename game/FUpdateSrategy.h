// Base of a board's update strategy, the one that lets cubes settle after a
// removal. The board holds one as a member and calls Init once from its own
// Init, after the container has its size.
#pragma once

class FModelParams;
class FLevel;

class FUpdateSrategy {
public:
    virtual ~FUpdateSrategy() = default;
    // Keeps the board parameters and the running level (neither owned).
    virtual void Init(FModelParams* params, FLevel* level) = 0;
};
