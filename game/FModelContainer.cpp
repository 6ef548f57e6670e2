/*
 * Spreads the level's board operations over the owned boards, in the order they were added, and
 * combines their answers. ForEach sends a call to each board, and Any asks whether at least one
 * board answers true. Init also stores the level in the container itself. HandleInput rebuilds the
 * cursor and missed-click flags from the boards once their own passes are done. Offset, position
 * and panic-time setters stay empty, because the level places each board itself.
 */
#include "game/FModelContainer.h"

#include <algorithm>

FModelContainer::~FModelContainer()
{
    // Each board was handed over through Add, so the container frees it here.
    for (FModelBase* board : boards)
        delete board;
}

void FModelContainer::Add(FModelBase* board)
{
    // A null board is dropped, so ForEach and Any never meet a null pointer.
    if (board)
        boards.push_back(board);
}

template <class Op>
void FModelContainer::ForEach(Op op)
{
    for (FModelBase* board : boards)
        op(board);
}

template <class Query>
bool FModelContainer::Any(Query query)
{
    return std::any_of(boards.begin(), boards.end(), query);
}

void FModelContainer::Init(FModelParams* params, FLevel* runningLevel)
{
    // Stored before the boards run Init, so the container's GetLevel and Host answer with the same
    // level as its boards.
    level = runningLevel;
    ForEach([&](FModelBase* b) { b->Init(params, runningLevel); });
}

void FModelContainer::Update(float dt)
{
    ForEach([&](FModelBase* b) { b->Update(dt); });
}

void FModelContainer::HandleInput(float dt)
{
    cursorOnCube = 0;
    missedClick = 0;
    ForEach([&](FModelBase* b) { b->HandleInput(dt); });
    // One board under the cursor is enough. With boards A and B, where A hits and B misses, this
    // is 1.
    cursorOnCube = Any([](FModelBase* b) { return b->IsCursorOnCube() != 0; });
    // The empty check matters because all_of on no boards is true. Without it an empty container
    // would report every click as missed.
    missedClick = !boards.empty() && std::all_of(boards.begin(), boards.end(),
                                                 [](FModelBase* b) { return b->IsClickMissed() != 0; });
}

void FModelContainer::Render(float dt, float blend)
{
    ForEach([&](FModelBase* b) { b->Render(dt, blend); });
}

void FModelContainer::RenderDebris(float dt, float blend)
{
    ForEach([&](FModelBase* b) { b->RenderDebris(dt, blend); });
}

void FModelContainer::SetMinMatch(int32_t minMatch)
{
    ForEach([&](FModelBase* b) { b->SetMinMatch(minMatch); });
}

void FModelContainer::Rotate(float input)
{
    ForEach([&](FModelBase* b) { b->Rotate(input); });
}

void FModelContainer::StartRotateLeft()
{
    ForEach([](FModelBase* b) { b->StartRotateLeft(); });
}

void FModelContainer::StartRotateRight()
{
    ForEach([](FModelBase* b) { b->StartRotateRight(); });
}

void FModelContainer::SetFadeFactor(float fade)
{
    ForEach([&](FModelBase* b) { b->SetFadeFactor(fade); });
}

CKEMVector3* FModelContainer::GetOffset()
{
    // A level always adds a board; an empty container answers with no offset.
    if (boards.empty())
        offsetCopy = CKEMVector3(0.0f, 0.0f, 0.0f);
    else if (CKEMVector3* first = boards.front()->GetOffset())
        offsetCopy = *first;
    // When the first board returns a null offset, the copy from the previous call comes back
    // unchanged.
    return &offsetCopy;
}

void FModelContainer::SetOffset(const CKEMVector3&) {}

void FModelContainer::SetPosition(const CKEMVector3&) {}

float FModelContainer::GetRenderMetric()
{
    float largest = 0.0f;
    // Starting from 0 keeps the result at least 0, even with no boards or only negative values.
    ForEach([&](FModelBase* b) { largest = std::max(largest, b->GetRenderMetric()); });
    return largest;
}

void FModelContainer::Panic(float fraction)
{
    ForEach([&](FModelBase* b) { b->Panic(fraction); });
}

void FModelContainer::Grow(int32_t now)
{
    ForEach([&](FModelBase* b) { b->Grow(now); });
}

void FModelContainer::SetStartFillTime(float seconds)
{
    ForEach([&](FModelBase* b) { b->SetStartFillTime(seconds); });
}

void FModelContainer::BurstAllCubes()
{
    ForEach([](FModelBase* b) { b->BurstAllCubes(); });
}

bool FModelContainer::HasCubes() { return false; }

// Counts boards, not cubes: a container of three boards answers 3.
int32_t FModelContainer::GetModelCount() { return static_cast<int32_t>(boards.size()); }

bool FModelContainer::IsOver()
{
    // One lost or solved board ends the level for all of them.
    return Any([](FModelBase* b) { return b->IsOver(); });
}

bool FModelContainer::IsDanger()
{
    return Any([](FModelBase* b) { return b->IsDanger(); });
}

bool FModelContainer::CanPanic()
{
    return Any([](FModelBase* b) { return b->CanPanic(); });
}

void FModelContainer::SetPaused(int32_t paused)
{
    ForEach([&](FModelBase* b) { b->SetPaused(paused); });
}

int32_t FModelContainer::IsPaused()
{
    // Paused only when no board is running. An empty container therefore counts as paused, since
    // any_of over nothing is false.
    return !Any([](FModelBase* b) { return b->IsPaused() == 0; });
}

void FModelContainer::ResetUpdate()
{
    ForEach([](FModelBase* b) { b->ResetUpdate(); });
}

int32_t FModelContainer::IsFalling()
{
    return Any([](FModelBase* b) { return b->IsFalling() != 0; });
}

void FModelContainer::SetPanicTime(float) {}
