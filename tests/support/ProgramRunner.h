// Starts the real game program in a scratch working directory and drives it
// from outside as a person would: xdotool for the window and keys, Xlib for
// the window manager's close request. For end-to-end tests under Xvfb.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

inline std::string BinaryDir()
{
    const char* d = getenv("QUILLMERE_BINARY_DIR");
    return d ? d : ".";
}

// A program of the build (build/bin): "Quillmere", "DialogTestApp".
inline std::string BuiltProgram(const std::string& name) { return BinaryDir() + "/bin/" + name; }

// Reads (read()) again every 100 ms while the reading is not `wanted`, at most `tries`
// times more; returns the last reading. For what the program changes in its own time: the
// default bound of half a minute is for a program a busy machine runs slowly.
template <class Read, class T>
auto ReadUntil(Read read, const T& wanted, int tries = 300) -> decltype(read())
{
    auto got = read();
    for (int i = 0; i < tries && !(got == wanted); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        got = read();
    }
    return got;
}

// Runs a command through /bin/sh and returns its standard output (test-side tooling only).
inline std::string Capture(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof(buf), p))
        out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag)
    {
        path_ = std::filesystem::temp_directory_path() / ("quillmere_" + tag + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "work");
        std::filesystem::create_directories(path_ / "home");
        std::filesystem::create_directories(path_ / "run");
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path Work() const { return path_ / "work"; }
    std::filesystem::path Home() const { return path_ / "home"; }
    std::filesystem::path Run() const { return path_ / "run"; }

private:
    std::filesystem::path path_;
};

class Program {
public:
    Program(const std::string& exe, const ScratchDir& dir) : exe_(exe), dir_(dir) {}
    ~Program()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Sets one variable of the program's environment for the next starts; nullopt removes it.
    void SetEnv(const std::string& name, std::optional<std::string> value) { envOverrides_[name] = value; }

    bool Start()
    {
        exitCode_ = -1;
        stderrPath_ = (dir_.Run() / ("stderr_" + std::to_string(starts_++))).string();
        std::map<std::string, std::string> vars;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            size_t eq = s.find('=');
            if (eq == std::string::npos || s.rfind("HOME=", 0) == 0 || s.rfind("XDG_", 0) == 0)
                continue;
            vars[s.substr(0, eq)] = s.substr(eq + 1);
        }
        vars["HOME"] = dir_.Home().string();
        vars["XDG_DATA_HOME"] = (dir_.Home() / "data").string();
        vars["XDG_RUNTIME_DIR"] = dir_.Run().string();
        vars["CKEM_HEADLESS"] = "1";
        for (const auto& [name, value] : envOverrides_) {
            if (value)
                vars[name] = *value;
            else
                vars.erase(name);
        }
        std::vector<std::string> env;
        for (const auto& [name, value] : vars)
            env.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);

        // A test run in the background inherits ignored interrupt signals; the game gets the defaults a
        // player's terminal gives it.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&defaults, sig);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addchdir_np(&fa, dir_.Work().c_str());
        posix_spawn_file_actions_addopen(&fa, 2, stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string exe = exe_;
        char* argv[] = {exe.data(), nullptr};
        int rc = posix_spawn(&pid_, exe.c_str(), &fa, &attr, argv, envp.data());
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        return rc == 0;
    }

    // The X window of the process, waiting up to `seconds` for it to be mapped; empty at once when
    // the process ends first. Searches again and again: xdotool gives up when a window vanishes
    // while it looks at it. The limits are generous: on a loaded machine a start takes long.
    std::string WaitForWindow(int seconds = 90)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end && Running()) {
            std::string w = Capture("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                                    " --name '^Quillmere$' 2>/dev/null | head -n 1");
            if (!w.empty())
                return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::string();
    }

    // Waits for the process to end; its exit code, or -1 when it did not end in time.
    int WaitForExit(int seconds = 60)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (!Running())
                return exitCode_;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // Whether the process still runs; one that ended is reaped here and its exit code kept for WaitForExit.
    bool Running() const
    {
        if (pid_ <= 0)
            return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return false;
    }
    void Kill()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    void Signal(int sig)
    {
        if (pid_ > 0)
            kill(pid_, sig);
    }
    pid_t Pid() const { return pid_; }

    std::string Stderr() const
    {
        std::ifstream f(stderrPath_);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    std::string exe_;
    const ScratchDir& dir_;
    mutable pid_t pid_ = -1;
    mutable int exitCode_ = -1;
    int starts_ = 0;
    std::string stderrPath_;
    std::map<std::string, std::optional<std::string>> envOverrides_;
};

// Asks the window to close as the close button would: WM_DELETE_WINDOW from the window manager.
bool SendCloseRequest(const std::string& windowId);

// Width and height of a window's client area as X reports it.
inline std::pair<int, int> WindowSize(const std::string& windowId)
{
    std::string g = Capture("xdotool getwindowgeometry " + windowId);
    size_t at = g.find("Geometry: ");
    if (at == std::string::npos)
        return {0, 0};
    int w = 0, h = 0;
    sscanf(g.c_str() + at + 10, "%dx%d", &w, &h);
    return {w, h};
}

} // namespace testsupport
