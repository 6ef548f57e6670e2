/*
 * Loads the GL vendor library and a software driver on a helper thread, once per process. Start
 * marks the loading as started and running under the shared lock before handing Load to
 * HelperThread. Load clears running and wakes every waiter when it ends. Wait blocks on that flag,
 * so it returns at once when no loading was started.
 */
#include "GlDriverPreload.h"

#include "HelperThread.h"
#include "TestHooks.h"

#include <dlfcn.h>
#include <link.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

// Never destroyed: the loading thread may still end while the program exits.
struct State {
    std::mutex lock;
    std::condition_variable ended;
    bool started = false;
    bool running = false;
};

State& Shared()
{
    // Allocated on first use and never deleted.
    static State* state = new State;
    return *state;
}

std::string FolderOf(void* library)
{
    char origin[4096] = {};
    if (!library || dlinfo(library, RTLD_DI_ORIGIN, origin) != 0)
        return {};
    return origin;
}

void Load()
{
    // As SDL binds the GL library: its names stay local to it.
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    // The handle is kept only to find the vendor library's folder; when the open fails, FolderOf
    // returns an empty folder and no vendor candidate is added.
    void* vendor = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    // As the vendor library binds its driver: global, so the driver's own modules see it.
    for (const std::string& file : GlDriverPreload::DriverCandidates(getenv("LIBGL_DRIVERS_PATH"), FolderOf(vendor)))
        if (dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL))
            break;
}

} // namespace

std::vector<std::string> GlDriverPreload::DriverCandidates(const char* driversPath, const std::string& vendorFolder)
{
    const char* const file = "/swrast_dri.so";
    std::vector<std::string> candidates;
    if (driversPath && *driversPath) {
        const std::string all = driversPath;
        // The loop runs while start is at most the size, so the last piece is read; for "a::b" it
        // yields "a/swrast_dri.so" and "b/swrast_dri.so", skipping the empty piece.
        for (size_t start = 0; start <= all.size();) {
            size_t end = all.find(':', start);
            if (end == std::string::npos)
                end = all.size();
            if (end > start)
                candidates.push_back(all.substr(start, end - start) + file);
            start = end + 1;
        }
        // A given path list wins even when it yields nothing, as ":" does; the vendor folder is
        // then not tried.
        return candidates;
    }
    if (!vendorFolder.empty())
        candidates.push_back(vendorFolder + "/dri" + file);
    return candidates;
}

void GlDriverPreload::Start()
{
    if (HostHook_StartupOff("preload"))
        return;
    State& state = Shared();
    {
        std::lock_guard<std::mutex> hold(state.lock);
        if (state.started)
            return;
        state.started = true;
        // Running is set before the thread exists, so a Wait right after Start blocks; when the
        // work runs in line, it is cleared again before Start returns.
        state.running = true;
    }
    HelperThread::Start([&state] {
        Load();
        std::lock_guard<std::mutex> hold(state.lock);
        state.running = false;
        state.ended.notify_all();
    });
}

void GlDriverPreload::Wait()
{
    State& state = Shared();
    std::unique_lock<std::mutex> hold(state.lock);
    state.ended.wait(hold, [&state] { return !state.running; });
}
