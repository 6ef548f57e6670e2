// The running level's head-up display drawn by the real render plug-in with
// the bundled fonts, texts and images: the start countdown's words and the
// score counter show where they stand, compared with the same seeded run
// without the font files. The frames are written under the build folder.
#include "tests/game/BoardDrawingKit.h"
#include "tests/game/FramePng.h"
#include "engine/CKEMStringTable.h"
#include "engine/CKEMFont.h"
#include "engine/FIniFile.h"
#include "game/FColors.h"
#include "game/FLevelHost.h"
#include "game/FRandom.h"
#include "game/FTaskFactory.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace boarddraw;

// Pixels read back from the render target, row by row, so the pixel at x, y is pixels[y * width +
// x]; Count and Changed take red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7 of
// each value.
struct Frame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// A screen box: left, top, right, bottom (exclusive).
struct Box {
    // Label printed with a failed expectation, so the message names the region that failed.
    const char* what;
    int left, top, right, bottom;
};

// Every test starts a real render device in SetUp, so its frames are drawn by the real plug-in;
// the font files are left out until a test calls AddFonts, which lets one test draw the same run
// both without and with them.
class FLevelHudDisplay : public testing::Test, public BoardDrawing {
protected:
    // The text folder and string table are loaded for every test, but only the font search path is
    // registered here; the fonts themselves arrive with AddFonts. ASSERT_NO_FATAL_FAILURE ends
    // SetUp at once when the device cannot start, and gtest then skips the test body.
    void SetUp() override
    {
        CopyDataFolder("media/text");
        table.Load("media\\text\\text.xml");
        manager.AddSearchPath(CKEMResourceManager::kFontFolders, "media\\fonts\\");
        ASSERT_NO_FATAL_FAILURE(rendertest::StartRealDevice(renderer, window));
        rendertest::SetDrawingStates();
        g_pRenderDevice->SetDefaultColor(0xFFFFFFFF);  // as the application sets it at start-up
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped early, so the window may still be null here.
        if (window)
            DestroyWindow(window);
    }
    // The search path already points at this folder, so every Run after this call draws with the
    // fonts and every Run before it draws without them; the copied files stay for the rest of the
    // test.
    static void AddFonts() { CopyDataFolder("media/fonts"); }

    // One quiet board (it starts empty) and a time task, ready for an attempt.
    static void Prepare(FLevelSettings& settings, uint32_t seed)
    {
        // Seeding first makes every random draw of the setup and of the run repeat, so two calls
        // with the same seed start from the same state.
        FSeedRand(seed);
        settings.SetModelCount(1);
        *settings.GetModel(0) = QuietParams(5, 3, 3);
        settings.GetTasks().push_back(CreateTask(FTASK_TIME));
        settings.SetCurrentTask(0);
        settings.PrepareTry();
    }
    // One seeded attempt, drawn at each of the clock times.
    std::vector<Frame> Run(const std::vector<float>& times)
    {
        FLevelSettings settings;
        // Seed 11 on every call, so the frames of two calls differ only by what changed between
        // them: the fonts or emit.
        Prepare(settings, 11);
        FLevel level(&settings);
        // The lambda gives each cell a colour index from 0 to 5; at x = y = z = 0 it is 9 % 6 = 3,
        // and each step along any axis moves it on by one.
        Fill(*static_cast<FBoardModel*>(level.GetModel()), 0, 1,
             [](int32_t x, int32_t y, int32_t z) { return (x + y + z + 9) % 6; });
        level.HandleInput(0.0f);

        std::vector<Frame> frames;
        for (float time : times) {
            // frames.size() == 1 means exactly one frame has been drawn, so the floating text and
            // the two sparks are added once, just before the second frame.
            if (emit && frames.size() == 1) {
                level.AddFloatingText("HUGE!", 400.0f, 0.0f);
                level.GetScoreSparks().Emit(200.0f, 400.0f, 1.0f, "120", " X2", 1, 1.0f);
                level.GetScoreSparks().Emit(260.0f, 400.0f, 1.0f, "45", "", 0, 1.0f);
            }
            // The listed times are readings of the level clock; passing the gap to the current
            // clock as dt makes each frame land on its time, e.g. times 0.3 and 0.95 give dt 0.3
            // and then 0.65 once the clock reads 0.3.
            frames.push_back(Draw(level, time - level.GetClock()));
        }
        return frames;
    }
    // One frame of the level, dt seconds after the last.
    static Frame Draw(FLevel& level, float dt)
    {
        CKEMRenderDevice* d = g_pRenderDevice;
        // EXPECT rather than ASSERT keeps a failed step from returning early, so EndFrame still
        // runs and the next frame can begin.
        EXPECT_GE(d->BeginFrame(), 0);
        // A fixed opaque clear colour makes the pixels that nothing draws over equal in both runs,
        // so Changed counts only differences in what is drawn.
        d->SetClearColor(0xFF203040);
        EXPECT_GE(d->ClearTarget(), 0);
        level.Render(dt, 0.0f);
        Frame frame;
        EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&frame.pixels, &frame.width, &frame.height));
        d->EndFrame();
        return frame;
    }
    // Counts the pixels inside the box, right and bottom excluded, whose colour passes wanted;
    // each true adds 1. The box must lie inside the frame.
    static int Count(const Frame& frame, const Box& box, bool (*wanted)(int r, int g, int b))
    {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const uint32_t p = frame.pixels[size_t(y) * frame.width + x];
                n += wanted((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        return n;
    }
    // Counts the pixels in the box whose values differ between the two frames; each frame is
    // indexed by its own width, and both must reach as far as the box does.
    static int Changed(const Frame& a, const Frame& b, const Box& box)
    {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                n += a.pixels[size_t(y) * a.width + x] != b.pixels[size_t(y) * b.width + x];
        return n;
    }

    CKEMStringTable table;
    HWND window = nullptr;
    bool emit = false;  // Run adds a floating text and score sparks before its second frame
};

// The same seeded run is drawn twice, first before and then after AddFonts, so every pixel that
// differs is due to the fonts; the order of the two Run calls matters because the copied fonts
// stay.
TEST_F(FLevelHudDisplay, TheCountdownWordsAndTheScoreCounterShowWithTheBundledFonts)
{
    // "ready" alone, "set" as "ready" fades, "go" alone.
    const std::vector<float> times = {0.3f, 0.95f, 1.75f};
    const char* const names[] = {"hud-ready", "hud-set", "hud-go"};
    const std::vector<Frame> without = Run(times);
    AddFonts();
    const std::vector<Frame> with = Run(times);
    ASSERT_EQ(with.size(), times.size());

    // Each text region must change by at least its given count of pixels, while the empty bottom
    // left corner must not change at all, which shows the fonts alter only the places where text
    // is drawn.
    const Box word = {"the countdown word", 250, 200, 550, 330};
    const Box counter = {"the score counter", 730, 28, 762, 50};
    const Box progress = {"the progress line", 144, 18, 300, 38};
    const Box corner = {"the bottom left corner", 0, 560, 100, 600};
    for (size_t i = 0; i < times.size(); ++i) {
        WriteFramePng(names[i], with[i].pixels, with[i].width, with[i].height);
        EXPECT_GT(Changed(with[i], without[i], word), 200) << names[i] << ": " << word.what;
        EXPECT_GT(Changed(with[i], without[i], counter), 20) << names[i] << ": " << counter.what;
        EXPECT_GT(Changed(with[i], without[i], progress), 50) << names[i] << ": " << progress.what;
        EXPECT_EQ(Changed(with[i], without[i], corner), 0) << names[i] << ": nothing is written there";
    }
    // Only the first frame without fonts is written, to set beside hud-ready.
    WriteFramePng("hud-ready-without-fonts", without[0].pixels, without[0].width, without[0].height);
}

} // namespace

namespace {

// Both runs load the fonts and use the same seed; only emit differs, so the second frame of each
// run differs only by the floating text and the sparks added just before it.
TEST_F(FLevelHudDisplay, FloatingTextsAndScoreSparksShowWhereTheyWereEmitted)
{
    AddFonts();
    const std::vector<float> times = {3.0f, 3.1f};
    const std::vector<Frame> quiet = Run(times);
    emit = true;
    const std::vector<Frame> busy = Run(times);
    WriteFramePng("hud-particles", busy[1].pixels, busy[1].width, busy[1].height);
    // The floating text rises from its size at emission at y = 500; the sparks fly up from 200, 400.
    EXPECT_GT(Changed(quiet[1], busy[1], {"the floating text", 300, 495, 500, 560}), 100);
    EXPECT_GT(Changed(quiet[1], busy[1], {"the score sparks", 120, 330, 300, 420}), 50);
    // The top bar must stay identical: neither the floating text nor the sparks reach it.
    EXPECT_EQ(Changed(quiet[1], busy[1], {"the top bar", 0, 0, 800, 60}), 0);
}

} // namespace

namespace {

// Each case loads a cube task of one colour from an ini built in memory and draws only its
// progress line on a black target, then counts pixels of the case's colour left of x = 164 and
// near-white pixels from x = 164 on, in rows 10 to 44.
TEST_F(FLevelHudDisplay, ACubeTaskOfOneColourShowsThatColoursCubeBeforeItsLine)
{
    AddFonts();
    struct {
        int32_t colour;
        bool (*isColour)(int r, int g, int b);
    } const cases[] = {
        {FCOLOR_RED, [](int r, int g, int b) { return r > 180 && g < 110 && b < 110; }},
        {FCOLOR_GREEN, [](int r, int g, int b) { return g > 150 && r < 110 && b < 110; }},
        {FCOLOR_BLUE, [](int r, int g, int b) { return b > 180 && r < 110 && g < 150; }},
    };
    for (const auto& c : cases) {
        FIniFile ini;
        // The ini holds strings, so the colour constant is written as its decimal text.
        ini.SetString("task0", "color", std::to_string(c.colour).c_str());
        ini.SetString("task0", "cubes", "50");
        std::unique_ptr<FTaskBase> task(CreateTask(FTASK_CUBES));
        task->Load("task0", ini);
        Frame frame;
        CKEMRenderDevice* d = g_pRenderDevice;
        ASSERT_GE(d->BeginFrame(), 0);
        d->SetClearColor(0xFF000000);
        ASSERT_GE(d->ClearTarget(), 0);
        // DrawProgress must return 1 here; it draws from 144, 18, the left edge of the counted
        // area.
        EXPECT_EQ(task->DrawProgress(144.0f, 18.0f, CKEMFont::kAlignLeft), 1);
        ASSERT_TRUE(D3D7Hook_ReadRenderTarget(&frame.pixels, &frame.width, &frame.height));
        d->EndFrame();
        int cube = 0, white = 0;
        for (int y = 10; y < 45; ++y)
            for (int x = 144; x < 320; ++x) {
                const uint32_t p = frame.pixels[size_t(y) * frame.width + x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (x < 164 && c.isColour(r, g, b))
                    ++cube;
                if (x >= 164 && r > 200 && g > 200 && b > 200)
                    ++white;
            }
        EXPECT_GT(cube, 40) << "the cube glyph of colour " << c.colour;
        EXPECT_GT(white, 40) << "the line beside it";
        // Only the red case is written to a file.
        if (c.colour == FCOLOR_RED)
            WriteFramePng("task-line-red-cubes", frame.pixels, frame.width, frame.height);
    }
}

} // namespace

namespace {

// Reports game mode 1 to the level and keeps the last value passed to SetLevelEnded, so the test
// can tell when the level has ended.
class QuestHost : public FLevelHost {
public:
    int32_t GetGameMode() override { return 1; }
    void SetLevelEnded(int32_t ended) override { levelEnded = ended; }
    int32_t levelEnded = 0;
};

// Bright red and green with little blue; the run's clear colour 0x203040 fails it, so only drawn
// yellow counts.
bool Yellow(int r, int g, int b) { return r > 200 && g > 200 && b < 90; }

TEST_F(FLevelHudDisplay, AWonQuestAttemptShowsItsEndMessageInYellowUntilTheLevelEnds)
{
    AddFonts();
    QuestHost host;
    FLevelSettings settings;
    Prepare(settings, 5);  // the board stays empty: nothing bursts
    FLevel level(&settings, &host);
    level.HandleInput(0.0f);
    Draw(level, 3.0f);  // past the countdown
    // One update of a thirtieth of a second after MarkDone lets the level act on the finished
    // task, and IsWon confirms the win before any further drawing.
    settings.GetCurrentTask()->MarkDone();
    level.Update(1.0f / 30.0f);
    ASSERT_TRUE(level.IsWon());

    const Box middle = {"the middle of the screen", 150, 260, 650, 380};
    // Half a second after the win, the yellow text must cover more than 200 pixels of the middle
    // box; on failure the end text itself is printed.
    const Frame shown = Draw(level, 0.5f);
    WriteFramePng("hud-end-message", shown.pixels, shown.width, shown.height);
    EXPECT_GT(Count(shown, middle, Yellow), 200) << level.GetEndText();
    // 1.2 s more, 1.7 s after the win, the level must have told the host it ended, and no yellow
    // may remain.
    const Frame ended = Draw(level, 1.2f);
    EXPECT_EQ(host.levelEnded, 1);
    EXPECT_EQ(Count(ended, middle, Yellow), 0) << "the text goes when the level has ended";
}

} // namespace
