// Process, time, module, file and shell services of the Win32 stand-in.
#include "TestHooks.h"
#include "Win32Internal.h"
#include "platform/host/HostProcessors.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// The environment passed unchanged to the xdg-open child that ShellExecuteA starts, so it sees the
// same DISPLAY and desktop variables as the game.
extern char** environ;

namespace {

// Kept per thread, as on Windows: a failure on one thread never overwrites the code another thread
// is about to read with GetLastError.
thread_local DWORD g_lastError = 0;

// While set by Win32Hook_SetLocalTime, GetLocalTime returns g_fixedLocalTime instead of reading
// the clock.
bool g_fixedTime = false;
SYSTEMTIME g_fixedLocalTime = {};

// The last message box with a running count of boxes, read back by Win32Hook_LastMessageBox.
Win32HookMessageBox g_lastBox;
// Every OutputDebugStringA text collects here until Win32Hook_TakeDebugOutput empties it.
std::string g_debugOutput;
// A module name LoadLibraryA refuses with ERROR_MOD_NOT_FOUND; it must match the requested name
// exactly, slashes and case included, and empty refuses nothing.
std::string g_failModule;
// The "operation file" text of the latest ShellExecuteA call and the number of calls, refused ones
// included.
std::string g_lastShell;
int g_shellCount = 0;
// When true, SHGetFolderPathA takes g_appDataFolder instead of looking at XDG_DATA_HOME and HOME.
bool g_appDataOverride = false;
std::string g_appDataFolder;

// What a CreateMutexA handle points to: an open lock file whose flock marks ownership, which lasts
// exactly as long as fd stays open.
struct MutexHandle {
    int fd = -1;
    std::string path;
};

// Maps errno to the nearest Win32 error; any value not listed becomes ERROR_INVALID_PARAMETER. For
// example ENOTDIR gives ERROR_PATH_NOT_FOUND and EROFS gives ERROR_ACCESS_DENIED.
DWORD ErrnoToError(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// The folder of the running executable, read from /proc/self/exe: "/opt/game/bin/game" gives
// "/opt/game/bin"; an unreadable link or a path without a slash gives ".".
std::string ProgramFolder()
{
    char buf[4096];
    // One byte is held back because readlink writes no terminator; a longer path is cut at the
    // buffer size.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return ".";
    buf[n] = 0;
    std::string p(buf);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Turns a mutex name into one file name: "Global\Game" becomes "Global_Game", so no name can reach
// another folder; a null name gives "unnamed", so all unnamed mutexes share one lock file.
std::string SanitizeMutexName(const char* name)
{
    std::string s = name ? name : "unnamed";
    for (char& c : s)
        if (c == '/' || c == '\\')
            c = '_';
    return s;
}

} // namespace

namespace win32 {

bool Headless()
{
    // Only the exact value "1" counts; "true" or "yes" leave headless mode off.
    const char* v = getenv("CKEM_HEADLESS");
    return v && strcmp(v, "1") == 0;
}

} // namespace win32

// Reads the value of the calling thread only.
DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }

// Records the box for the hooks and prints it to stderr before anything can block, so its text
// survives even where no box appears; the result is IDOK in every case.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    (void)owner;
    g_lastBox.text = text ? text : "";
    g_lastBox.caption = caption ? caption : "";
    g_lastBox.type = type;
    g_lastBox.count++;
    // A box needs a display. When the display could not be opened, that is what the player must read.
    const std::string& noDisplay = win32::DisplayFailure();
    // With a failed display, stderr gets the display explanation under the box's caption in place
    // of the box's own text.
    fprintf(stderr, "[%s] %s\n", g_lastBox.caption.c_str(), (noDisplay.empty() ? g_lastBox.text : noDisplay).c_str());
    fflush(stderr);
    // Headless runs and runs without a display return at once, so nothing waits for an answer
    // nobody can give.
    if (win32::Headless() || !noDisplay.empty())
        return IDOK;
    // Only the hand (error) icon selects SDL's error style; every other type shows as information.
    Uint32 flags = (type & MB_ICONHAND) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // No display (or no SDL video) means nobody could answer the box; carry on as if OK was pressed.
    SDL_ShowSimpleMessageBox(flags, g_lastBox.caption.c_str(), g_lastBox.text.c_str(), nullptr);
    return IDOK;
}

// A fixed pseudo-handle rather than an object; CloseHandle refuses it, so it is never taken for a
// mutex handle.
HANDLE GetCurrentThread() { return (HANDLE)(intptr_t)-2; }

DWORD_PTR SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask)
{
    (void)thread;
    // Processor n of a mask is the n-th processor the process was started with, as a Windows
    // process numbers only the processors of its own affinity. So a game pinned to "the first
    // processor" stays on the processors it was given, and copies started on different ones do
    // not all meet on processor 0.
    const std::vector<int>& processors = HostProcessors::AtStart();
    // Only as many mask bits are read as both DWORD_PTR and the start-up processor list hold: with
    // 6 processors at start, mask 0x41 reads bits 0 to 5, so bit 6 is ignored and only
    // processors[0] is set.
    const unsigned bits = (unsigned)std::min<size_t>(sizeof(DWORD_PTR) * 8, processors.size());
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned i = 0; i < bits; ++i)
        if (mask & ((DWORD_PTR)1 << i))
            CPU_SET(processors[i], &set);
    // A mask naming none of the process's processors fails, as on Windows.
    if (CPU_COUNT(&set) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    cpu_set_t old;
    CPU_ZERO(&old);
    // When the current affinity cannot be read, success still returns 1, a non-zero value, because
    // 0 means failure to the caller.
    DWORD_PTR previous = 1;
    if (pthread_getaffinity_np(pthread_self(), sizeof(old), &old) == 0) {
        previous = 0;
        // The old affinity is translated back into the same numbering: bit i is set when start-up
        // processor i was in the thread's set, and processors outside the start-up list do not
        // show.
        for (unsigned i = 0; i < bits; ++i)
            if (CPU_ISSET(processors[i], &old))
                previous |= (DWORD_PTR)1 << i;
    }
    // A refused change returns 0 and leaves the last error as it was.
    if (pthread_setaffinity_np(pthread_self(), sizeof(set), &set) != 0)
        return 0;
    return previous;
}

// Flushes every stdio stream, then exit runs atexit handlers and static destructors.
void ExitProcess(UINT exitCode)
{
    fflush(nullptr);
    exit((int)exitCode);
}

// Any name, null included, yields the same non-null address of a static; it identifies the program
// and is not a dlopen handle.
HMODULE GetModuleHandleA(LPCSTR name)
{
    (void)name;
    static int self;
    return (HMODULE)&self;
}

// A lock file in XDG_RUNTIME_DIR, else TMPDIR, else /tmp: name "Game" gives ".../Game.lock". The
// first process to flock it owns it, later ones get a valid handle with ERROR_ALREADY_EXISTS;
// initialOwner does not matter.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name)
{
    (void)attributes;
    (void)initialOwner;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    std::string folder = (runtime && *runtime) ? runtime : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
    auto* h = new MutexHandle;
    h->path = folder + "/" + SanitizeMutexName(name) + ".lock";
    // O_CLOEXEC keeps the descriptor, and so the lock, out of processes started later such as
    // xdg-open.
    h->fd = open(h->path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (h->fd < 0) {
        SetLastError(ErrnoToError(errno));
        delete h;
        return nullptr;
    }
    // LOCK_NB makes a second copy learn at once that the lock is held instead of waiting for it.
    if (flock(h->fd, LOCK_EX | LOCK_NB) != 0) {
        // Another process holds it: the object "already exists", and the handle stays valid.
        SetLastError(ERROR_ALREADY_EXISTS);
        return h;
    }
    // Success is set explicitly so a caller testing GetLastError after a fresh lock never sees an
    // older ERROR_ALREADY_EXISTS.
    SetLastError(ERROR_SUCCESS);
    return h;
}

// Any other non-null handle is taken as a MutexHandle from CreateMutexA; closing its descriptor
// releases the flock so another copy can take it, while the lock file stays on disk.
BOOL CloseHandle(HANDLE handle)
{
    if (!handle || handle == GetCurrentThread())
        return FALSE;
    auto* h = static_cast<MutexHandle*>(handle);
    if (h->fd >= 0)
        close(h->fd); // drops the lock
    delete h;
    return TRUE;
}

// Maps a Windows library name to a shared object: "plugins\Render.dll" gives dir "plugins/" and
// base "Render", then tries "<program folder>/plugins/libRender.so", "plugins/libRender.so",
// "libRender.so" and "plugins/Render.so", and the first one dlopen accepts wins.
HMODULE LoadLibraryA(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The hook is checked before any path work, so the refusal holds even when the library exists.
    if (!g_failModule.empty() && g_failModule == fileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string name = fileName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    std::string base = name;
    size_t slash = base.rfind('/');
    std::string dir = slash == std::string::npos ? "" : base.substr(0, slash + 1);
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    // The ".dll" suffix is dropped in any letter case; a name that is only ".dll" keeps it, since
    // the name must be longer than four characters.
    if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".dll") == 0)
        base = base.substr(0, base.size() - 4);

    // The program folder comes first so the game's own copy wins; names with a slash are paths
    // (relative ones to the working directory), while a bare "libX.so" goes through dlopen's
    // library search.
    std::string candidates[] = {
        ProgramFolder() + "/" + dir + "lib" + base + ".so",
        dir + "lib" + base + ".so",
        "lib" + base + ".so",
        dir + base + ".so",
    };
    for (const std::string& c : candidates) {
        // RTLD_NOW resolves every symbol while loading, so a missing dependency fails here and the
        // next candidate is tried instead of failing later at a call.
        void* h = dlopen(c.c_str(), RTLD_NOW);
        if (h) {
            SetLastError(ERROR_SUCCESS);
            return (HMODULE)h;
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!module || !procName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // dlsym looks up the exact name given; a found symbol leaves the last error unchanged.
    void* p = dlsym((void*)module, procName);
    if (!p)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return (FARPROC)p;
}

BOOL FreeLibrary(HMODULE module)
{
    // TRUE only when dlclose succeeds; a null module gives FALSE.
    return module && dlclose((void*)module) == 0;
}

void GetLocalTime(SYSTEMTIME* t)
{
    // A null target is ignored.
    if (!t)
        return;
    if (g_fixedTime) {
        *t = g_fixedLocalTime;
        return;
    }
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local;
    // localtime_r applies the time zone without shared state; tm counts years from 1900 and months
    // from 0, so both are shifted, while tm_wday already counts from Sunday as 0, as wDayOfWeek
    // does.
    localtime_r(&ts.tv_sec, &local);
    t->wYear = (WORD)(local.tm_year + 1900);
    t->wMonth = (WORD)(local.tm_mon + 1);
    t->wDayOfWeek = (WORD)local.tm_wday;
    t->wDay = (WORD)local.tm_mday;
    t->wHour = (WORD)local.tm_hour;
    t->wMinute = (WORD)local.tm_min;
    t->wSecond = (WORD)local.tm_sec;
    // Nanoseconds are truncated to milliseconds: 999999999 ns gives 999.
    t->wMilliseconds = (WORD)(ts.tv_nsec / 1000000);
}

void OutputDebugStringA(LPCSTR text)
{
    if (!text)
        return;
    // Kept for the hook and echoed to stderr as given, with no newline added.
    g_debugOutput += text;
    fputs(text, stderr);
}

BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* attributes)
{
    (void)attributes;
    if (!path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string p = NativePath(path);
    // Trailing slashes are trimmed but a lone "/" is kept. Only the last level is made, so a
    // missing parent fails with ERROR_PATH_NOT_FOUND and an existing folder with
    // ERROR_ALREADY_EXISTS.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (mkdir(p.c_str(), 0755) == 0) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    SetLastError(ErrnoToError(errno));
    return FALSE;
}

BOOL DeleteFileA(LPCSTR path)
{
    // A null path fails without setting the last error.
    if (!path)
        return FALSE;
    if (unlink(NativePath(path).c_str()) == 0)
        return TRUE;
    SetLastError(ErrnoToError(errno));
    return FALSE;
}

HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path)
{
    (void)owner;
    (void)token;
    (void)flags;
    if (!path)
        return E_INVALIDARG;
    // The low byte selects the folder and the high bits are flags, so 0x801A (application data
    // with CSIDL_FLAG_CREATE) passes; any other folder fails.
    if ((folder & 0xFF) != CSIDL_APPDATA)
        return E_FAIL;
    std::string base;
    if (g_appDataOverride) {
        base = g_appDataFolder;
    } else {
        const char* data = getenv("XDG_DATA_HOME");
        const char* home = getenv("HOME");
        if (data && *data)
            base = data;
        else if (home && *home)
            base = std::string(home) + "/.local/share";
    }
    // The caller's buffer is taken as MAX_PATH bytes, so the path and its terminator must fit in
    // 260.
    if (base.empty() || base.size() >= MAX_PATH)
        return E_FAIL;
    if (folder & CSIDL_FLAG_CREATE) {
        // Create each missing level, as the shell would.
        for (size_t i = 1; i <= base.size(); ++i)
            if (i == base.size() || base[i] == '/')
                mkdir(base.substr(0, i).c_str(), 0755);
    }
    struct stat st;
    // mkdir results are not checked; the folder is reported only if it now exists as a directory,
    // whether just made or already there.
    if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return E_FAIL;
    strcpy(path, base.c_str());
    return S_OK;
}

// Only "open", or a null operation, of a file runs, through xdg-open without waiting; results
// above 32 mean success to the caller, and 2 is the failure used here.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCmd)
{
    (void)owner;
    (void)parameters;
    (void)directory;
    (void)showCmd;
    // Recorded before any check, so refused calls also show in the hooks.
    g_lastShell = std::string(operation ? operation : "") + " " + (file ? file : "");
    ++g_shellCount;
    if (!file || (operation && strcmp(operation, "open") != 0))
        return (HINSTANCE)(intptr_t)2;
    // Headless runs report success without starting anything.
    if (win32::Headless())
        return (HINSTANCE)(intptr_t)42;
    // The target is one argument of xdg-open, never a shell command line.
    const char* argv[] = {"xdg-open", file, nullptr};
    pid_t pid;
    // posix_spawnp searches PATH for xdg-open; the child is not waited for, so its own failure is
    // never seen here.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return (HINSTANCE)(intptr_t)2;
    return (HINSTANCE)(intptr_t)42;
}

// Test hooks

void Win32Hook_SetLocalTime(const SYSTEMTIME* fixed)
{
    // A null argument returns GetLocalTime to the real clock.
    g_fixedTime = fixed != nullptr;
    if (fixed)
        g_fixedLocalTime = *fixed;
}

Win32HookMessageBox Win32Hook_LastMessageBox() { return g_lastBox; }

std::string Win32Hook_TakeDebugOutput()
{
    std::string s;
    // Swapping empties the buffer while handing out its contents, so each text is returned once.
    s.swap(g_debugOutput);
    return s;
}

// A null name clears the refusal.
void Win32Hook_FailLoadLibrary(const char* name) { g_failModule = name ? name : ""; }

std::string Win32Hook_LastShellExecute() { return g_lastShell; }

int Win32Hook_ShellExecuteCount() { return g_shellCount; }

void Win32Hook_SetAppDataFolder(const char* folder)
{
    // A null folder restores the XDG_DATA_HOME and HOME lookup.
    g_appDataOverride = folder != nullptr;
    g_appDataFolder = folder ? folder : "";
}
