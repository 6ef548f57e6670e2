// Several boards of one level acting as one. The level builds it when its
// settings list more than one board, adds each initialised and placed board,
// and from then on sees only the container. Most operations go to every
// board in the order they were added; the queries combine their answers.
#pragma once

#include "game/FModelBase.h"

#include <vector>

class FModelContainer : public FModelBase {
public:
    FModelContainer() = default;
    // Deletes every board.
    ~FModelContainer() override;

    // Appends a board and takes ownership of it.
    void Add(FModelBase* board);
    // The boards in the order they were added; null outside 0..count-1.
    FModelBase* GetBoard(int32_t index) const
    {
        return index >= 0 && index < static_cast<int32_t>(boards.size()) ? boards[index] : nullptr;
    }

    void Init(FModelParams* params, FLevel* level) override;
    void Update(float dt) override;
    // The cursor is on a cube when it is on any board's; a click is missed
    // only when it missed every board.
    void HandleInput(float dt) override;
    void Render(float dt, float blend) override;
    void RenderDebris(float dt, float blend) override;
    void SetMinMatch(int32_t minMatch) override;
    void Rotate(float input) override;
    void StartRotateLeft() override;
    void StartRotateRight() override;
    void SetFadeFactor(float fade) override;
    // A copy of the first board's offset, valid until the next call.
    CKEMVector3* GetOffset() override;
    // The level places each board itself: these two do nothing.
    void SetOffset(const CKEMVector3& offset) override;
    void SetPosition(const CKEMVector3& position) override;
    // The largest of the boards' values, and at least 0.
    float GetRenderMetric() override;
    void Panic(float fraction) override;
    void Grow(int32_t now) override;
    void SetStartFillTime(float seconds) override;
    void BurstAllCubes() override;
    // False: the scoring asks a single board, never the container.
    bool HasCubes() override;
    int32_t GetModelCount() override;
    bool IsOver() override;
    bool IsDanger() override;
    bool CanPanic() override;
    void SetPaused(int32_t paused) override;
    // Only when every board is paused.
    int32_t IsPaused() override;
    void ResetUpdate() override;
    int32_t IsFalling() override;
    // Does nothing: each board holds back its own panic.
    void SetPanicTime(float seconds) override;

private:
    template <class Op>
    void ForEach(Op op);
    template <class Query>
    bool Any(Query query);

    std::vector<FModelBase*> boards; // owned
    CKEMVector3 offsetCopy{0.0f, 0.0f, 0.0f};
};
