// A test board under a camera at (0, 0, -500) looking along +z (the process's
// render device), with a scripted mouse that aims at cells and clicks.
// Services is the level the board is initialised with.
#pragma once

#include "tests/game/BoardTestSupport.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "game/FRandom.h"
#include "tests/game/RecordingSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Each test builds its board with Make before it aims or clicks. The fixture owns the recording
// sound manager, the Services object, the camera device and the mouse, so all of them outlive the
// board the test makes.
template <typename Services>
struct PickingBoard : ::testing::Test {
    static constexpr float kStep = 1.0f / 30.0f;

    PickingBoard() : screen(800, 600)
    {
        screen.LookAt(CKEMVector3(0.0f, 0.0f, -500.0f), CKEMVector3(0.0f, 0.0f, 0.0f));
        // The board's drawing and input code reaches these two through the process-wide pointers.
        // Setting them here means every Make and Aim uses this fixture's camera and mouse.
        g_pRenderDevice = &screen;
        g_pInputDevice = &mouse;
    }

    // Seeding with 3 before Init makes any random setup the board does repeat from run to run.
    // Init gets the address of the member copy, not of the argument, so that pointer stays valid
    // while the fixture lives.
    void Make(FModelParams p, int32_t minMatch)
    {
        FSeedRand(3);
        p.minMatch = minMatch;
        params = p;
        board = std::make_unique<Board>();
        board->Init(&params, &services);
    }
    FCube* Put(int32_t x, int32_t y, int32_t z, int32_t colour) { return board->container.AddCube(x, y, z, colour); }
    // The cell GetCell returns is dereferenced with no check, so the coordinates must lie on the
    // board.
    FCube* At(int32_t x, int32_t y, int32_t z) { return board->container.GetCell(x, y, z)->cube; }

    // The mouse over the centre of a cell.
    void Aim(int32_t x, int32_t y, int32_t z)
    {
        // The board is rendered before boardMatrix is read, so the aim follows the matrix as
        // drawing leaves it.
        board->Render(0.0f, 0.0f);
        const CKEMVector3 centre = CKEMVector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) *
                                   board->cubeSize * board->boardMatrix;
        float sx, sy;
        screen.Project(centre, &sx, &sy);
        mouse.SetMouse(sx, sy);
    }
    // The button is down for one update only, and a release update follows it. The board sees one
    // HandleInput with the given state, and the next Frame starts from button up.
    void Frame(bool press)
    {
        mouse.SetButton(0, press);
        mouse.Update();
        board->HandleInput(kStep);
        mouse.SetButton(0, false);
        mouse.Update();
    }
    void Hover() { Frame(false); }
    void Click() { Frame(true); }

    std::vector<FCube*> Highlighted() const
    {
        std::vector<FCube*> out;
        for (FCube* cube : board->container.liveCubes)
            if (cube->highlighted)
                out.push_back(cube);
        return out;
    }

    RecordingSound sound;
    Services services;
    CameraDevice screen;
    ScriptedInputDevice mouse;
    FModelParams params;
    std::unique_ptr<Board> board;
};
