// The end-to-end driver: starts a real program of build/bin (the game, the
// developer game, the interface's test application) in a scratch working
// directory holding a copy of data/, with scratch HOME, XDG folders and save
// folder, and drives it under X as a player would: xdotool for keys and the
// mouse, Xlib to read the window's picture. Every wait counts the frames the
// program presents (its frame trace, platform/win32/FrameTrace.h), never a
// fixed time, so a loaded machine makes a test slower, not flaky. A wait's
// seconds bound a stall: it gives up when the program presents no frame for
// that long (a busy machine draws slowly, a stuck program not at all), or
// after five times that in all.
//
//   GameDriver game("Quillmere_cheats", "f4");
//   game.StepClock(0.02);                       // 50 frames a second of game time
//   game.SeedSave("profile0", bytes);           // into the save folder
//   game.SeedProfileList({"profile0"}, 0);      // and the list naming it
//   ASSERT_TRUE(game.Start() && game.WaitReady()) << game.Stderr();
//   game.Click("main_menu.xml", "play");       // the control's rectangle from the dialog file
//   ASSERT_TRUE(game.WaitStill());             // dialogs drop input while they move
//   game.Key("F4");                             // held until the program has polled it down
//   game.Save(game.Grab(), "after_f4");         // build/screenshots/after_f4.png
//
// Key and click helpers wait for frames themselves; after a step that opens
// or closes a dialog, call WaitStill before the next input.
#pragma once

#include "tests/support/ProgramRunner.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A picture of the window or of a presented frame: 0xAARRGGBB, top row first.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    bool Empty() const { return pixels.empty(); }
    // 0xDEADBEEF outside the picture.
    uint32_t At(int x, int y) const;
    // Each colour channel within tolerance of rgb (0xRRGGBB).
    bool Near(int x, int y, uint32_t rgb, int tolerance) const;
    bool operator==(const Shot& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

// A PPM picture (the program's frame shots); empty when it cannot be read.
Shot ReadPpm(const std::filesystem::path& file);

// One line of the frame trace: the frame's number, the program's clock, a hash
// of its picture and the paths the program named since the frame before.
struct TraceFrame {
    int64_t frame = 0;
    double seconds = 0;
    std::string picture;
    std::vector<std::string> paths;
};

std::vector<TraceFrame> ReadTrace(const std::filesystem::path& file);
// One whole line of the trace (no line break); false when it holds fewer than two fields.
bool ParseTraceLine(const std::string& line, TraceFrame& frame);

// A file name's stem, the part the program names when it loads a preload item: folders
// (either slash) and every extension off, "media\\sounds\\combo0.ogg" is "combo0".
std::string FileStem(const std::string& path);
// The stems of a preload list's items ("media/preload/preload.xml" below dataFolder), in order.
std::vector<std::string> PreloadStems(const std::filesystem::path& dataFolder);

// The trace's picture of a frame of one colour (0xAARRGGBB), as the frame trace
// writes it: FNV-1a over the pixels, 16 hex digits. PlainPicture() is the plain
// white 800 x 600 frame the loading screen fades to before the menu.
std::string PlainPicture(uint32_t pixel = 0xFFFFFFFFu, int width = 800, int height = 600);

// A control's rectangle on the 800 x 600 screen as the dialog loader places it:
// the positions of the control and its parents added up, the hit rectangle
// ("bbrect") or else the size. Path: names from the dialog down, "panel/ok".
struct ScreenRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<ScreenRect> DialogControlRect(const std::filesystem::path& dialogFile, const std::string& path);

// The bytes of a profile list ("profiles" in the save folder): the profile files' paths in
// order and the index of the current one (-1: none).
std::string ProfileListBytes(const std::vector<std::string>& paths, int32_t current);

// The path the game writes for a file of its save folder, as the profile list holds it.
std::string GamePath(const std::filesystem::path& folder, const std::string& name);

class GameDriver {
public:
    // program: a name in build/bin. tag: names the scratch folder. The working
    // directory gets a copy of data/.
    GameDriver(const std::string& program, const std::string& tag);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // ---- Before Start ----
    void SetEnv(const std::string& name, std::optional<std::string> value) { process_.SetEnv(name, value); }
    // CKEM_CLOCK_STEP: the game's clock moves this much per presented frame.
    void StepClock(double secondsPerFrame);
    // CKEM_CLOCK_SCALE: the game's clock runs this many times as fast as real time.
    void ScaleClock(double factor);
    // From now on each present is followed by this many seconds of real time (0: none), as on a
    // machine too busy to draw quickly (CKEM_FRAME_PAUSE_FILE). Works before and after Start.
    void PauseFrames(double seconds);
    // CKEM_FRAME_SHOTS: the first frame presented at or after each clock time is kept (FrameShot).
    void ShootAt(const std::vector<double>& seconds);
    // A file in the working directory ("config.ini"), folders made as needed.
    void WriteFile(const std::string& relative, const std::string& bytes);
    // A file in the save folder ("profile0").
    void SeedSave(const std::string& name, const std::string& bytes);
    // The profile list naming these files of the save folder, in order, with the current one.
    void SeedProfileList(const std::vector<std::string>& names, int32_t current);
    // Copies a folder's contents into the working directory's `relative` folder.
    void CopyIntoWork(const std::filesystem::path& from, const std::string& relative);

    std::filesystem::path Work() const { return dir_.Work(); }
    std::filesystem::path Home() const { return dir_.Home(); }
    // Where the game keeps its profiles with this driver's XDG_DATA_HOME.
    std::filesystem::path SaveFolder() const;

    // ---- Running ----
    bool Start();
    // Waits until the window is up and the main loop has presented `frames`
    // frames, so input sent from now on is seen. False when the program ended
    // or nothing came within `seconds` (a loaded machine is slow, not stuck).
    bool WaitReady(int frames = 3, int seconds = 120);
    const std::string& Window() const { return window_; }
    // For failure messages: whether it runs, its window, its frames so far and its standard error.
    std::string Describe() const;
    bool Running() const { return process_.Running(); }
    int WaitForExit(int seconds = 60) { return process_.WaitForExit(seconds); }
    // Asks the window to close as its close button does.
    bool Close() const;
    void Kill() { process_.Kill(); }
    std::string Stderr() const { return process_.Stderr(); }
    // The working directory's "gamelog.log" (empty without logging).
    std::string Log() const;
    std::string ReadWork(const std::string& relative) const;
    std::string ReadSave(const std::string& name) const;

    // ---- Frames ----
    std::vector<TraceFrame> Trace() const;
    // The frame trace file itself, for a reader that follows it as it grows.
    std::filesystem::path TraceFile() const { return TracePath(); }
    int64_t Frames() const;
    // Until `count` more frames than now have been presented; false when the program ended first
    // or presented no frame for `seconds`.
    bool WaitFrames(int64_t count, int seconds = 60);
    // Checks `condition` after every presented frame until it holds; false when the program
    // ended, presented no frame for `seconds`, or ran five times `seconds` without it holding.
    bool WaitUntil(const std::function<bool()>& condition, int seconds = 120) const;
    // Until the program's clock reads at least `seconds`.
    bool WaitClock(double seconds, int timeout = 120);
    // The kept frame of ShootAt's index-th time (waits for it to be written).
    Shot FrameShot(size_t index, int seconds = 120) const;

    // ---- Input (the window gets the focus first) ----
    // An xdotool key name ("F4", "j", "Return", "alt+Return"): held down until
    // the program has presented frames with it down, then released.
    bool Key(const std::string& key);
    // A press and release of the left button at a point of the 800 x 600 screen.
    bool ClickAt(float x, float y);
    // Two presses and releases of the left button at a point, sent at once: the program must take
    // all four changes, one per frame (a double click is two releases within 0.3 s of the clock).
    bool DoubleClickAt(float x, float y);
    // The centre of a control of a dialog file, found as the dialog loader finds it: in the
    // working directory, else in its media/dialogs/.
    bool Click(const std::string& dialogFile, const std::string& path);
    // Moves the pointer to a point of the screen.
    bool MoveTo(float x, float y);
    // A press at a person's pace, in one xdotool run so that no process start stretches it: the
    // pointer moves to the point, the left button goes down for `hold` seconds of real time and
    // comes up. No focus request (that would be a focus change of its own) and no frame waits.
    // False when xdotool failed.
    bool Press(float x, float y, double hold);
    // One xdotool command of our own ("keydown Caps_Lock", "mousedown 1", "key a shift+b", "click 5"),
    // then frames until the program has polled what it changed. False when xdotool failed.
    bool Send(const std::string& command);
    // A control's rectangle on the 800 x 600 screen, from its dialog file as Click finds it.
    std::optional<ScreenRect> ControlRect(const std::string& dialogFile, const std::string& path) const;

    // ---- Screen ----
    // The window's picture as X holds it; empty when it cannot be read.
    Shot Grab() const;
    // Until the program has presented `frames` identical pictures in a row (by the trace's
    // hashes: every frame the program drew, not what X happened to hold when asked).
    bool WaitStill(int frames = 4, int seconds = 120);
    // Writes a picture as build/screenshots/<name>.png, for a person to look at.
    static void Save(const Shot& shot, const std::string& name);

private:
    bool Focus() const;
    // Screen point to window point, by the client's size.
    std::pair<int, int> WindowPoint(float x, float y) const;
    std::filesystem::path TracePath() const { return dir_.Run() / "frames.txt"; }
    std::filesystem::path ShotFolder() const { return dir_.Run() / "shots"; }
    std::filesystem::path PauseFile() const { return dir_.Run() / "frame_pause"; }

    // The trace as read so far. Each look reads only the whole lines written since the last,
    // so polling a long run's trace costs the test little beside a busy game.
    const std::vector<TraceFrame>& Followed() const;

    std::string exe_;
    ScratchDir dir_;
    Program process_;
    std::string window_;
    mutable std::vector<TraceFrame> trace_;
    mutable uint64_t traceRead_ = 0; // bytes of the trace file read into trace_
};

} // namespace testsupport
