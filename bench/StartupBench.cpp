// The real program from its start to the main menu on screen, by the wall
// clock. The game (build/bin/Quillmere) starts in a scratch copy of the built
// game folder (build/game) with the decoded sound cache cold (no .WAV beside
// the effects); the bench watches the window as X holds it, a few rows of it
// every millisecond, and takes the time when the menu first shows: the first
// picture, after the loading screen has faded to plain white, that is not
// plain white (the menu under its own fading white flash). The timed starts
// never turn the frame trace on, as a player's game never does; their
// counter: window_s, when the window first showed. Two modes, named in each row's label:
//   trace off  only those starts.
//   trace on   one more start with the frame trace on (its picture read-back
//              slows frames a little), which checks that every item of the
//              preload list was loaded before the menu's first frame, and gives
//     loop_s     start to the main loop's first frame (the start-up before it)
//     loading_s  from the first preload item to the last, as the trace dates them
//     white_s    how long the screen stayed plain white before the menu
// The menu opens 9.25 s after the main loop starts when loading ends in time,
// so the time on screen is about loop_s + 9.25 s, and a start-up without the
// trace takes about the time on screen less 9.25 s. Each mode once for a first
// start (no profile: the menu asks for a name) and once for a returning player.
// CKEM_STARTUP_OFF (README, test hooks) passes through to the game, so
//   CKEM_STARTUP_OFF=heap build/bin/StartupBench --benchmark_filter=trace:0
// measures the start without the start-up's heap, trace off.
// Needs a display; sound goes to SDL's dummy output. The game pins its main
// loop to the first processor it is given: give it a quiet one, e.g.
//   xvfb-run -a -s "-screen 0 1024x768x24" taskset -c 4-7 build/bin/StartupBench
// bench-libs: quillmere_test_driver QuillmereGame QuillmereEngine
#include "game/FProfile.h"
#include "tests/support/GameDriver.h"
#include "tests/support/ProgramRunner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::TraceFrame;

// Seconds a start may take before the bench gives up: a loaded machine is slow, not stuck.
constexpr double kPatience = 120;

// The programs' folder, and the built game folder beside it.
fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path GameFolder() { return BinFolder().parent_path() / "game"; }

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---- The window as X holds it ----

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

class WindowWatch {
public:
    explicit WindowWatch(pid_t pid) : pid_(pid), display_(XOpenDisplay(nullptr))
    {
        XSetErrorHandler(IgnoreXErrors);
        if (display_)
            pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    }
    ~WindowWatch()
    {
        if (display_)
            XCloseDisplay(display_);
    }

    // 1: five rows across the window are plain white; 0: they are not; -1: no window shows yet.
    int White()
    {
        if (!window_ && !Find())
            return -1;
        for (int y : {60, 180, 300, 420, 540}) {
            XImage* image = XGetImage(display_, window_, 0, y, 800, 1, AllPlanes, ZPixmap);
            if (!image)
                return -1;
            bool white = true;
            for (int x = 0; x < 800 && white; ++x)
                white = (XGetPixel(image, x, 0) & 0xFFFFFF) == 0xFFFFFF;
            XDestroyImage(image);
            if (!white)
                return 0;
        }
        return 1;
    }

private:
    // The program's window of 800 x 600 that shows (not the hidden one its GL context keeps).
    bool Find()
    {
        if (!display_)
            return false;
        ::Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return false;
        for (unsigned i = 0; i < count && !window_; ++i) {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, children[i], pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && (pid_t)*(unsigned long*)data == pid_) {
                XWindowAttributes a;
                if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
                    a.width == 800 && a.height == 600)
                    window_ = children[i];
            }
            if (data)
                XFree(data);
        }
        if (children)
            XFree(children);
        return window_ != 0;
    }

    pid_t pid_;
    Display* display_;
    Atom pidAtom_ = 0;
    ::Window window_ = 0;
};

// ---- The frame trace of the check run ----

struct Check {
    double loop = 0, loading = 0, white = 0;
    std::string error;
};

// From the data step's frame (the quest file named) on: the first plain white
// frame and the first frame after it that is not, each item's first naming.
Check ReadCheck(const std::vector<TraceFrame>& trace, const std::vector<std::string>& stems)
{
    Check check;
    const std::string white = testsupport::PlainPicture();
    int dataStep = -1, firstWhite = -1, menu = -1;
    std::map<std::string, int> named;
    for (int i = 0; i < (int)trace.size() && menu < 0; ++i) {
        for (const std::string& path : trace[i].paths) {
            named.emplace(testsupport::FileStem(path), i);
            if (dataStep < 0 && testsupport::FileStem(path) == "1quest")
                dataStep = i;
        }
        if (dataStep < 0)
            continue;
        if (trace[i].picture == white)
            firstWhite = firstWhite < 0 ? i : firstWhite;
        else if (firstWhite >= 0)
            menu = i;
    }
    if (menu < 0) {
        check.error = "the trace shows no main menu after the loading screen";
        return check;
    }
    int last = dataStep;
    for (const std::string& stem : stems) {
        const auto found = named.find(stem);
        if (found == named.end() || found->second > menu) {
            check.error = "the preload item " + stem + " was not loaded before the menu";
            return check;
        }
        last = std::max(last, found->second);
    }
    check.loading = trace[last].seconds - trace[dataStep].seconds;
    check.white = trace[menu].seconds - trace[firstWhite].seconds;
    return check;
}

// ---- Starts ----

struct Run {
    double menu = 0;
    double window = 0; // the window first shown
    std::string error;
};

class StartupFolder {
public:
    explicit StartupFolder(bool returning) : dir_(returning ? "startup_returning" : "startup_first")
    {
        fs::copy(GameFolder(), dir_.Work(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (returning)
            SeedProfile();
    }

    // One start, watched on screen until the menu shows.
    Run Start()
    {
        Run run;
        testsupport::Program game(Program(), dir_);
        Prepare(game);
        const Clock::time_point start = Clock::now();
        if (!game.Start()) {
            run.error = "the program does not start";
            return run;
        }
        WindowWatch watch(game.Pid());
        // The logos and the loading screen, then the loading screen's fade to white, which
        // cannot come before the logos' eight seconds are over (a logo may be white where the
        // rows are), then the menu.
        int phase = 0;
        while (phase < 2 && Since(start) < kPatience && game.Running()) {
            const int white = watch.White();
            if (white >= 0 && run.window == 0)
                run.window = Since(start);
            if (phase == 0 && white == 1 && Since(start) > 8.0) {
                phase = 1;
            } else if (phase == 1 && white == 0) {
                run.menu = Since(start);
                phase = 2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Stop(game);
        if (phase < 2)
            run.error = "no main menu on screen within two minutes: " + game.Stderr();
        return run;
    }

    // One start with the frame trace on, until the trace shows the menu.
    Check Checked()
    {
        const fs::path tracePath = dir_.Run() / "frames.txt";
        fs::remove(tracePath);
        testsupport::Program game(Program(), dir_);
        Prepare(game);
        game.SetEnv("CKEM_FRAME_TRACE", tracePath.string());
        const std::vector<std::string> stems = testsupport::PreloadStems(dir_.Work());
        Check check;
        if (!game.Start()) {
            check.error = "the program does not start";
            return check;
        }
        const Clock::time_point start = Clock::now();
        // Frame 1 is the start-up's empty frame; frame 2 the main loop's first.
        double loop = 0;
        while (loop == 0 && Since(start) < kPatience && game.Running()) {
            if (testsupport::ReadTrace(tracePath).size() >= 2)
                loop = Since(start);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            check = ReadCheck(testsupport::ReadTrace(tracePath), stems);
        } while (!check.error.empty() && Since(start) < kPatience && game.Running());
        Stop(game);
        check.loop = loop;
        return check;
    }

private:
    static std::string Program() { return (BinFolder() / "Quillmere").string(); }

    // Cold: every effect is decoded afresh.
    void Prepare(testsupport::Program& game)
    {
        for (const auto& entry : fs::directory_iterator(dir_.Work() / "media/sounds"))
            if (entry.path().extension() == ".WAV")
                fs::remove(entry.path());
        const char* audio = getenv("SDL_AUDIODRIVER");
        game.SetEnv("SDL_AUDIODRIVER", std::string(audio ? audio : "dummy"));
    }

    static void Stop(testsupport::Program& game)
    {
        game.Signal(SIGTERM); // as the window's close button
        if (game.WaitForExit(30) < 0)
            game.Kill();
    }

    void SeedProfile()
    {
        const fs::path save = dir_.Home() / "data/KPLW/Quillmere/1.0.61";
        fs::create_directories(save);
        const fs::path previous = fs::current_path();
        fs::current_path(save);
        FProfile profile;
        profile.SetPath("profile0");
        profile.SetName("Player");
        profile.SetPosition(1, 1, 0);
        profile.Save();
        fs::current_path(previous);
        std::ofstream(save / "profiles", std::ios::binary)
            << testsupport::ProfileListBytes({testsupport::GamePath(save, "profile0")}, 0);
    }

    testsupport::ScratchDir dir_;
};

// Arguments: returning player (0/1), then the mode: trace off (0) or on (1).
void BM_MainMenuOnScreen(benchmark::State& state)
{
    StartupFolder folder(state.range(0) != 0);
    const bool traced = state.range(1) != 0;
    Check check;
    if (traced) {
        check = folder.Checked();
        if (!check.error.empty()) {
            state.SkipWithError(check.error.c_str());
            return;
        }
    }
    double window = 0;
    for (auto _ : state) {
        const Run run = folder.Start();
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.menu);
        window += run.window;
    }
    state.counters["window_s"] = window / (double)state.iterations();
    if (traced) {
        state.counters["loop_s"] = check.loop;
        state.counters["loading_s"] = check.loading;
        state.counters["white_s"] = check.white;
    }
    const char* off = getenv("CKEM_STARTUP_OFF");
    state.SetLabel(std::string(state.range(0) ? "returning player" : "first start") +
                   (traced ? ", trace on" : ", trace off") + (off && *off ? std::string(", off: ") + off : ""));
}

} // namespace

BENCHMARK(BM_MainMenuOnScreen)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"returning", "trace"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

BENCHMARK_MAIN();
