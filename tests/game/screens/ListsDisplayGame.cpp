/*
 * Runs the application for the display tests. The folder base runs first, before Brevant is built:
 * it points the save folder at scratch space, copies the bundled data into the current folder and
 * freezes the clock, and its destructor undoes the first and last of these. The game then starts
 * the engine and loads the strings, dialogs, quest, puzzle list and awards. Each Step drains
 * window messages, advances the clock by hand and runs one frame. Render reads that frame back
 * into pixels, which Pixel, Brightness and Screenshot read.
 */
#include "ListsDisplayGame.h"

#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FMeshCache.h"
#include "game/FQuest.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"

#include "game/FramePng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

ListsDisplayFolder::ListsDisplayFolder()
{
    // Kept so the destructor can restore it; a variable that was unset comes back set to empty.
    previousDataHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (folder.Path() / "xdg").c_str(), 1);
    std::filesystem::copy(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data", ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // From here the clock moves only when Step advances it, so every run draws the same frames.
    Win32Hook_SetManualClock(true);
}

ListsDisplayFolder::~ListsDisplayFolder()
{
    Win32Hook_SetManualClock(false);
    setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
}

ListsDisplayGame::ListsDisplayGame() : Brevant(nullptr)
{
    InitLog();
    EXPECT_EQ(CKEMGame::Init(), 0);
    strings.Load("media\\text\\text.xml");
    // Dialog files parsed by earlier tests under the same names are read again from this folder.
    CKEMUILoader::ClearCache();
    ui.SetDialogFolder("media\\dialogs\\");
    CKEMUILoader::SetDialogFolder("media\\dialogs\\");
    SetLogosCompleted(1);
    auto* questFile = new FQuest();
    EXPECT_TRUE(questFile->Load("media\\quest\\1quest.xml"));
    SetQuest(questFile);
    auto* list = new FArcadeList();
    list->Load("arcade.ini");
    SetArcadeList(list);
    FAchievements::Load();
    // One step so a frame is already read back before any test looks at pixels.
    Step(0.05f);
}

ListsDisplayGame::~ListsDisplayGame()
{
    ui.DestroyDialogs();
    DestroyLevel();
    Shutdown();
    FAchievements::Clear();
    DestroyMeshCache();
    CKEMUILoader::ClearCache();
    CKEMUILoader::SetDialogFolder("");
}

void ListsDisplayGame::Render(float dt, float alpha)
{
    Brevant::Render(dt, alpha);
    // Filled after the base has drawn, so pixels hold the frame just rendered.
    pixels.clear();
    D3D7Hook_ReadRenderTarget(&pixels, &width_, &height_);
}

void ListsDisplayGame::Step(float seconds)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Win32Hook_AdvanceClock(seconds);
    redraw = 1;
    Frame();
}

void ListsDisplayGame::Steps(int32_t n, float seconds)
{
    for (int32_t i = 0; i < n; ++i)
        Step(seconds);
}

CKEMUIDialog* ListsDisplayGame::Open(const char* file)
{
    ui.ShowFirstDialog(file);
    // Half a second on the frozen clock; the top of the dialog stack is returned, null when it is
    // empty.
    Steps(10, 0.05f);
    return ui.GetStackSize() ? ui.GetStackDialog(ui.GetStackSize() - 1) : nullptr;
}

void ListsDisplayGame::Input(int32_t device, int32_t action, int32_t code, float x, float y)
{
    CKEMInputEvent event = {device, action, code, x, y, 0};
    // Without an input plug-in the event is dropped.
    if (input)
        input->OnInput(&event);
}

void ListsDisplayGame::MoveTo(float x, float y) { Input(CKEM_INPUT_MOUSE, CKEM_INPUT_MOVED, 0, x, y); }

void ListsDisplayGame::Click(float x, float y)
{
    MoveTo(x, y);
    Input(CKEM_INPUT_MOUSE, CKEM_INPUT_PRESSED, 0, x, y);
    Input(CKEM_INPUT_MOUSE, CKEM_INPUT_RELEASED, 0, x, y);
}

uint32_t ListsDisplayGame::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0xDEADBEEF;
    return pixels[size_t(y) * size_t(width_) + size_t(x)];
}

int ListsDisplayGame::Brightness(int x, int y) const
{
    const uint32_t p = Pixel(x, y);
    return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
}

void ListsDisplayGame::Screenshot(const char* name) const
{
    WriteFramePngIn("screenshots", name, pixels, width_, height_);
}
