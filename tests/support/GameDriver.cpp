// Kept out of the header: Xlib's macros (None, Bool, Status) clash with GoogleTest.
#include "tests/support/GameDriver.h"
#include "tests/support/ColourNear.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pugixml.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The interval between polls while waiting on the program.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// The whole file as bytes; a file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Nine significant digits, so a value such as 0.02 is written as "0.02" and not as a long binary
// expansion.
std::string Number(double v)
{
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

// The loader reads numbers as their leading decimal text; anything else is 0.
float Attribute(const pugi::xml_node& node, const char* name)
{
    // strtof reads only the leading number, so "12px" gives 12 and "abc" gives 0.
    return node.attribute(name).empty() ? 0.0f : strtof(node.attribute(name).value(), nullptr);
}

bool IsTrue(const pugi::xml_node& node, const char* name)
{
    // Case does not matter: "1", "true" and "TRUE" count as true, and any other text counts as
    // false.
    std::string v = node.attribute(name).value();
    for (char& c : v)
        c = (char)tolower((unsigned char)c);
    return v == "1" || v == "true";
}

// A control's own child controls: "class" elements with a class name.
pugi::xml_node ChildControl(const pugi::xml_node& parent, const std::string& name)
{
    // Searches direct children only and returns the first match. A "class" element that has no
    // classname is skipped even when its name matches.
    for (pugi::xml_node c = parent.child("class"); c; c = c.next_sibling("class"))
        if (!c.attribute("classname").empty() && name == c.attribute("name").value())
            return c;
    return pugi::xml_node();
}

// The control's position in its parent: "x" and "y", or centred on the 800 x 600 screen.
void Position(const pugi::xml_node& node, float& x, float& y)
{
    // When centred, x and y are ignored. For example, width 400 and height 200 give (200, 200).
    if (IsTrue(node, "autocenter")) {
        x = (800.0f - Attribute(node, "width")) * 0.5f;
        y = (600.0f - Attribute(node, "height")) * 0.5f;
        return;
    }
    x = Attribute(node, "x");
    y = Attribute(node, "y");
}

} // namespace

uint32_t Shot::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xDEADBEEF;
    // Row-major order, top row first.
    return pixels[(size_t)y * (size_t)width + (size_t)x];
}

bool Shot::Near(int x, int y, uint32_t rgb, int tolerance) const { return ColourNear(At(x, y), rgb, tolerance); }

Shot ReadPpm(const fs::path& file)
{
    Shot shot;
    const std::string bytes = ReadAll(file);
    int w = 0, h = 0, max = 0, used = 0;
    // %n records how many bytes the header took. A maximum value other than 255, or a size of zero
    // or less, yields an empty shot.
    if (sscanf(bytes.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || w <= 0 || h <= 0 || max != 255)
        return shot;
    // One whitespace byte separates the maximum value from the pixel data. For example, "P6 2 1
    // 255\n" gives used = 10, so the pixels start at byte 11.
    const size_t start = (size_t)used + 1;
    // A file shorter than w * h * 3 pixel bytes yields an empty shot, never a partial one.
    if (bytes.size() < start + (size_t)w * (size_t)h * 3)
        return shot;
    shot.width = w;
    shot.height = h;
    shot.pixels.resize((size_t)w * (size_t)h);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + start);
    for (size_t i = 0; i < shot.pixels.size(); ++i, p += 3)
        shot.pixels[i] = 0xFF000000u | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
    return shot;
}

bool ParseTraceLine(const std::string& line, TraceFrame& frame)
{
    std::vector<std::string> fields;
    std::istringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');)
        fields.push_back(field);
    // A line with fewer than two fields, such as a blank line, is rejected and leaves frame
    // untouched.
    if (fields.size() < 2)
        return false;
    // Resets the frame so that a reused object, such as the moved-from one in ReadTrace, keeps no
    // earlier picture or paths.
    frame = TraceFrame();
    // A field that is not a number reads as 0.
    frame.frame = strtoll(fields[0].c_str(), nullptr, 10);
    frame.seconds = strtod(fields[1].c_str(), nullptr);
    if (fields.size() > 2)
        frame.picture = fields[2];
    // Every field after the third is one path.
    if (fields.size() > 3)
        frame.paths.assign(fields.begin() + 3, fields.end());
    return true;
}

std::vector<TraceFrame> ReadTrace(const fs::path& file)
{
    std::vector<TraceFrame> frames;
    std::istringstream in(ReadAll(file));
    TraceFrame f;
    for (std::string line; std::getline(in, line);)
        if (ParseTraceLine(line, f))
            frames.push_back(std::move(f));
    return frames;
}

std::string FileStem(const std::string& path)
{
    // With no slash, find_last_of returns npos, and npos + 1 wraps to 0, so the whole string is
    // kept. The stem ends at the first dot, so "a.b.ogg" gives "a".
    const std::string base = path.substr(path.find_last_of("\\/") + 1);
    return base.substr(0, base.find('.'));
}

std::vector<std::string> PreloadStems(const fs::path& dataFolder)
{
    std::vector<std::string> stems;
    pugi::xml_document doc;
    // A missing or unparsable list yields no stems.
    if (!doc.load_file((dataFolder / "media/preload/preload.xml").c_str()))
        return stems;
    // "//resource" finds the elements at any depth, in document order.
    for (const pugi::xpath_node& item : doc.select_nodes("//resource"))
        stems.push_back(FileStem(item.node().attribute("name").value()));
    return stems;
}

std::string PlainPicture(uint32_t pixel, int width, int height)
{
    // Each pixel is folded in as one whole 32-bit value rather than byte by byte. Because the same
    // value is folded width * height times, the result depends only on the colour and the pixel
    // count.
    uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < width * height; ++i) {
        h ^= pixel;
        h *= 1099511628211ull;
    }
    char text[24];
    // Always 16 lowercase hex digits, zero-padded.
    snprintf(text, sizeof text, "%016llx", (unsigned long long)h);
    return text;
}

std::optional<ScreenRect> DialogControlRect(const fs::path& dialogFile, const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(dialogFile.c_str()))
        return std::nullopt;
    // The root "class" element is the dialog itself; its position starts the running sum.
    pugi::xml_node at = doc.child("class");
    if (!at)
        return std::nullopt;
    float left = 0, top = 0;
    Position(at, left, top);
    std::istringstream names(path);
    // Each name descends one level and adds that control's position. For example, a dialog at
    // (100, 50), "panel" at (10, 20) and "ok" at (5, 5) put the corner of "panel/ok" at (115, 75).
    // An empty path gives the dialog's own rectangle.
    for (std::string name; std::getline(names, name, '/');) {
        at = ChildControl(at, name);
        if (!at)
            return std::nullopt;
        float x = 0, y = 0;
        Position(at, x, y);
        left += x;
        top += y;
    }
    ScreenRect r{left, top, left + Attribute(at, "width"), top + Attribute(at, "height")};
    // bbrect coordinates are relative to the control's own corner, and they replace the rectangle
    // taken from width and height.
    if (pugi::xml_node hit = at.child("bbrect"))
        r = {left + Attribute(hit, "x1"), top + Attribute(hit, "y1"), left + Attribute(hit, "x2"),
             top + Attribute(hit, "y2")};
    return r;
}

std::string ProfileListBytes(const std::vector<std::string>& paths, int32_t current)
{
    std::string bytes;
    // Writes little-endian whatever the host's byte order.
    auto i32 = [&](int32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += (char)((uint32_t)v >> shift & 0xFF);
    };
    i32((int32_t)paths.size());
    for (const std::string& path : paths) {
        // The length counts the terminating NUL, which is written too. For example, "ab" becomes
        // 03 00 00 00 'a' 'b' 00.
        i32((int32_t)path.size() + 1);
        bytes.append(path.c_str(), path.size() + 1);
    }
    // The current index comes last; -1 is written as four 0xFF bytes.
    i32(current);
    return bytes;
}

std::string GamePath(const fs::path& folder, const std::string& name)
{
    std::string path = (folder / name).string();
    // Only forward slashes are turned into backslashes, to match the paths the game itself writes.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

GameDriver::GameDriver(const std::string& program, const std::string& tag)
    : exe_(BuiltProgram(program)), dir_(tag), process_(exe_, dir_)
{
    // Without QUILLMERE_SOURCE_DIR, data/ is copied from the test's current directory.
    const char* source = getenv("QUILLMERE_SOURCE_DIR");
    CopyIntoWork(fs::path(source ? source : ".") / "data", ".");
    // The trace, shot and pause paths live in the run folder and reach the program through its
    // environment, so they must be set before Start.
    process_.SetEnv("CKEM_FRAME_TRACE", TracePath().string());
    process_.SetEnv("CKEM_FRAME_SHOT_DIR", ShotFolder().string());
    process_.SetEnv("CKEM_FRAME_PAUSE_FILE", PauseFile().string());
    fs::create_directories(ShotFolder());
}

// The process is killed whenever the driver goes away, including when a failed assertion ends the
// test early.
GameDriver::~GameDriver() { process_.Kill(); }

void GameDriver::StepClock(double secondsPerFrame) { process_.SetEnv("CKEM_CLOCK_STEP", Number(secondsPerFrame)); }
void GameDriver::ScaleClock(double factor) { process_.SetEnv("CKEM_CLOCK_SCALE", Number(factor)); }

void GameDriver::PauseFrames(double seconds)
{
    // Zero or less removes the file, which ends the pauses.
    if (seconds <= 0) {
        fs::remove(PauseFile());
        return;
    }
    // Written whole under another name first: the program never reads half a number.
    const fs::path part = PauseFile().string() + ".part";
    std::ofstream(part) << Number(seconds) << "\n";
    fs::rename(part, PauseFile());
}

void GameDriver::ShootAt(const std::vector<double>& seconds)
{
    std::string list;
    for (double s : seconds)
        list += (list.empty() ? "" : ",") + Number(s);
    process_.SetEnv("CKEM_FRAME_SHOTS", list);
}

void GameDriver::WriteFile(const std::string& relative, const std::string& bytes)
{
    const fs::path file = Work() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

fs::path GameDriver::SaveFolder() const { return Home() / "data" / "KPLW" / "Quillmere" / "1.0.61"; }

void GameDriver::SeedSave(const std::string& name, const std::string& bytes)
{
    fs::create_directories(SaveFolder());
    std::ofstream(SaveFolder() / name, std::ios::binary) << bytes;
}

void GameDriver::SeedProfileList(const std::vector<std::string>& names, int32_t current)
{
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(GamePath(SaveFolder(), name));
    // Names become the game's own path spelling before they are written into the list.
    SeedSave("profiles", ProfileListBytes(paths, current));
}

void GameDriver::CopyIntoWork(const fs::path& from, const std::string& relative)
{
    const fs::path to = Work() / relative;
    fs::create_directories(to);
    // Files of the same name are overwritten; other files already in the target are kept.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string GameDriver::Log() const { return ReadAll(Work() / "gamelog.log"); }
std::string GameDriver::ReadWork(const std::string& relative) const { return ReadAll(Work() / relative); }
std::string GameDriver::ReadSave(const std::string& name) const { return ReadAll(SaveFolder() / name); }

bool GameDriver::Start()
{
    // Clears the window, the trace and the read position, and deletes the old trace file, so a
    // restart never counts frames from an earlier run.
    window_.clear();
    fs::remove(TracePath());
    trace_.clear();
    traceRead_ = 0;
    return process_.Start();
}

bool GameDriver::WaitReady(int frames, int seconds)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    // Looks for visible windows of this process titled exactly "Quillmere" and takes the first;
    // the output is empty while there are none.
    const std::string search = "xdotool search --all --onlyvisible --pid " + std::to_string(process_.Pid()) +
                               " --name '^Quillmere$' 2>/dev/null | head -n 1";
    // The first presented frame is the start-up's empty one; the main loop's follow it.
    while (Clock::now() < end && process_.Running()) {
        // The window is searched for until it is found, then kept.
        if (window_.empty())
            window_ = Capture(search);
        if (!window_.empty() && Frames() >= 1 + frames)
            return Focus();
        Pause();
    }
    return false;
}

std::string GameDriver::Describe() const
{
    return std::string(process_.Running() ? "running" : "ended") + ", window '" + window_ + "', " +
           std::to_string(Frames()) + " frames presented; standard error:\n" + Stderr();
}

// False when no window has been found yet.
bool GameDriver::Close() const { return !window_.empty() && SendCloseRequest(window_); }

const std::vector<TraceFrame>& GameDriver::Followed() const
{
    // Opening at the end makes tellg report the file's size.
    std::ifstream in(TracePath(), std::ios::binary | std::ios::ate);
    if (!in)
        return trace_;
    const uint64_t size = (uint64_t)(std::streamoff)in.tellg();
    // A file shorter than what has already been read must have been rewritten, so the trace is
    // read from the start again.
    if (size < traceRead_) { // written anew
        trace_.clear();
        traceRead_ = 0;
    }
    if (size == traceRead_)
        return trace_;
    std::string fresh(size - traceRead_, '\0');
    in.seekg((std::streamoff)traceRead_);
    in.read(fresh.data(), (std::streamsize)fresh.size());
    // gcount shrinks the buffer if fewer bytes arrived than the size promised.
    fresh.resize((size_t)in.gcount());
    // Whole lines only: the rest is still being written.
    const size_t end = fresh.rfind('\n');
    // No complete line yet: nothing is consumed, and the same bytes are read again on the next
    // look.
    if (end == std::string::npos)
        return trace_;
    std::istringstream lines(fresh.substr(0, end + 1));
    TraceFrame f;
    for (std::string line; std::getline(lines, line);)
        if (ParseTraceLine(line, f))
            trace_.push_back(std::move(f));
    // The position advances past whole lines only, so a partial last line is read again next time.
    traceRead_ += end + 1;
    return trace_;
}

// Returns a copy, so later follows do not change the caller's vector.
std::vector<TraceFrame> GameDriver::Trace() const { return Followed(); }

int64_t GameDriver::Frames() const { return (int64_t)Followed().size(); }

bool GameDriver::WaitFrames(int64_t count, int seconds)
{
    // The target counts from now. For example, with 10 frames presented and count 2, the wait
    // lasts until 12.
    const int64_t target = Frames() + count;
    return WaitUntil([&] { return Frames() >= target; }, seconds);
}

bool GameDriver::WaitUntil(const std::function<bool()>& condition, int seconds) const
{
    const auto start = Clock::now();
    auto lastFrame = start;
    // seen starts at -1, so the condition is checked on the first pass even when no frame has been
    // presented yet.
    for (int64_t seen = -1;; Pause()) {
        const auto now = Clock::now();
        const int64_t frames = Frames();
        // The condition is re-checked only when the frame count changes, so a condition about
        // files or other state is noticed at the next frame.
        if (frames != seen) {
            seen = frames;
            lastFrame = now;
            if (condition())
                return true;
        }
        // Once the program has exited, one last check lets a condition met by its final frames
        // still succeed.
        if (!process_.Running())
            return condition();
        // There are two limits. With seconds = 60, the wait gives up after 60 s with no new frame,
        // or after 300 s in all.
        if (now - lastFrame > std::chrono::seconds(seconds) || now - start > std::chrono::seconds(5 * seconds))
            return false;
    }
}

bool GameDriver::WaitClock(double seconds, int timeout)
{
    return WaitUntil(
        [&] {
            const std::vector<TraceFrame>& frames = Followed();
            // Uses the clock of the latest frame only.
            return !frames.empty() && frames.back().seconds >= seconds;
        },
        timeout);
}

Shot GameDriver::FrameShot(size_t index, int seconds) const
{
    const fs::path file = ShotFolder() / ("shot-" + std::to_string(index) + ".ppm");
    // Written by the program in one go at a present; a frame later it is whole.
    int64_t written = -1;
    const bool whole = WaitUntil(
        [&] {
            if (!fs::exists(file))
                return false;
            // Notes the frame count when the file first appears; the file counts as whole one
            // frame later.
            if (written < 0)
                written = Frames();
            return Frames() > written;
        },
        seconds);
    // Even after a timed-out wait, the file is read if it exists; a short file comes back empty
    // from ReadPpm.
    return whole || fs::exists(file) ? ReadPpm(file) : Shot();
}

bool GameDriver::Focus() const
{
    if (window_.empty())
        return false;
    // --sync waits until the focus has moved. xdotool's output and result are ignored, so this
    // returns true whenever a window is known.
    Capture("xdotool windowfocus --sync " + window_ + " 2>/dev/null");
    return true;
}

std::pair<int, int> GameDriver::WindowPoint(float x, float y) const
{
    const std::pair<int, int> size = WindowSize(window_);
    // Scales screen coordinates to the window's real size. For example, in a 1600 x 1200 window,
    // (400, 300) becomes (800, 600). A size of zero leaves that axis unscaled.
    const float sx = size.first > 0 ? (float)size.first / 800.0f : 1.0f;
    const float sy = size.second > 0 ? (float)size.second / 600.0f : 1.0f;
    return {(int)std::lround(x * sx), (int)std::lround(y * sy)};
}

bool GameDriver::Key(const std::string& key)
{
    // The program reads the keyboard's state once per frame: a key must be down for whole frames.
    if (!Focus())
        return false;
    Capture("xdotool keydown --clearmodifiers " + key);
    // Holds the key down for two presented frames; seen is false if the program stalls or ends
    // first.
    const bool seen = WaitFrames(2);
    Capture("xdotool keyup " + key);
    // Both waits must succeed, including the one after the release.
    return WaitFrames(2) && seen;
}

bool GameDriver::MoveTo(float x, float y)
{
    if (!Focus())
        return false;
    const auto [wx, wy] = WindowPoint(x, y);
    // Coordinates relative to the window.
    Capture("xdotool mousemove --window " + window_ + " " + std::to_string(wx) + " " + std::to_string(wy));
    return WaitFrames(2);
}

bool GameDriver::ClickAt(float x, float y)
{
    if (!MoveTo(x, y))
        return false;
    // The button stays down for two frames so the program polls it down before the release.
    Capture("xdotool mousedown 1");
    const bool seen = WaitFrames(2);
    Capture("xdotool mouseup 1");
    return WaitFrames(2) && seen;
}

bool GameDriver::DoubleClickAt(float x, float y)
{
    if (!MoveTo(x, y))
        return false;
    // Both clicks in one xdotool run: no process start on a busy machine stretches them apart
    // (the program takes each change of the button in an update of its own).
    const bool sent = Capture("xdotool mousedown 1 mouseup 1 mousedown 1 mouseup 1 >/dev/null 2>&1 && echo ok") == "ok";
    // Waits six frames for the four button changes, which the program takes one per frame.
    return WaitFrames(6) && sent;
}

bool GameDriver::Press(float x, float y, double hold)
{
    if (window_.empty())
        return false;
    const auto [wx, wy] = WindowPoint(x, y);
    char seconds[32];
    // Millisecond precision for xdotool's sleep.
    snprintf(seconds, sizeof seconds, "%.3f", hold);
    // The 50 ms sleep separates the move from the press.
    const std::string command = "xdotool mousemove --window " + window_ + " " + std::to_string(wx) + " " +
                                std::to_string(wy) + " sleep 0.05 mousedown 1 sleep " + seconds +
                                " mouseup 1 >/dev/null 2>&1 && echo ok";
    // "ok" is printed only when xdotool exits successfully.
    return Capture(command) == "ok";
}

bool GameDriver::Send(const std::string& command)
{
    if (!Focus())
        return false;
    const bool sent = Capture("xdotool " + command + " >/dev/null 2>&1 && echo ok") == "ok";
    return WaitFrames(2) && sent;
}

std::optional<ScreenRect> GameDriver::ControlRect(const std::string& dialogFile, const std::string& path) const
{
    // Where the dialog loader looks: the working directory first, then the dialog folder.
    fs::path file = Work() / dialogFile;
    // A dialog file in the working directory is preferred to the one in media/dialogs.
    if (!fs::is_regular_file(file))
        file = Work() / "media" / "dialogs" / dialogFile;
    return DialogControlRect(file, path);
}

bool GameDriver::Click(const std::string& dialogFile, const std::string& path)
{
    const std::optional<ScreenRect> r = ControlRect(dialogFile, path);
    if (!r)
        return false;
    // Clicks the centre. For example, a rectangle 100..200 by 50..70 is clicked at (150, 60).
    return ClickAt((r->left + r->right) * 0.5f, (r->top + r->bottom) * 0.5f);
}

Shot GameDriver::Grab() const
{
    Shot shot;
    if (window_.empty())
        return shot;
    // Opens a connection of its own for each grab and closes it at the end.
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return shot;
    // window_ holds the decimal window id that xdotool printed.
    const ::Window w = (::Window)std::stoul(window_);
    XWindowAttributes a;
    // Only a viewable window is read; otherwise the shot stays empty.
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        if (XImage* image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap)) {
            shot.width = a.width;
            shot.height = a.height;
            shot.pixels.resize((size_t)a.width * (size_t)a.height);
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    shot.pixels[(size_t)y * (size_t)a.width + (size_t)x] =
                        0xFF000000u | ((uint32_t)XGetPixel(image, x, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(d);
    return shot;
}

bool GameDriver::WaitStill(int frames, int seconds)
{
    // Fewer than two frames counts as two, since one frame alone cannot show stillness.
    const size_t count = (size_t)(frames < 2 ? 2 : frames);
    return WaitUntil(
        [&] {
            const std::vector<TraceFrame>& trace = Followed();
            if (trace.size() < count)
                return false;
            const std::string& last = trace.back().picture;
            for (size_t i = trace.size() - count; i < trace.size(); ++i)
                if (trace[i].picture != last || last == "-")
                    return false;
            return true;
        },
        seconds);
}

void GameDriver::Save(const Shot& shot, const std::string& name)
{
    if (shot.Empty())
        return;
    const fs::path folder = fs::path(BinaryDir()) / "screenshots";
    fs::create_directories(folder);
    std::vector<uint8_t> rgb;
    rgb.reserve(shot.pixels.size() * 3);
    for (uint32_t p : shot.pixels)
        rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    stbi_write_png((folder / (name + ".png")).c_str(), shot.width, shot.height, 3, rgb.data(), shot.width * 3);
}

} // namespace testsupport
