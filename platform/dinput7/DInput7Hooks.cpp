// Scripted results, the call trace and the live-object count of the DirectInput 7 stand-in.
#include "DInput7Internal.h"
#include "TestHooks.h"

#include <cstdio>
#include <deque>
#include <map>

namespace {

// Per call name, scripted results consumed front first by Call.
std::map<std::string, std::deque<HRESULT>> g_queued;
bool g_tracing = false;
std::string g_trace;
int g_live = 0;

} // namespace

namespace dinput7 {

HRESULT Call(const char* name, const std::string& args, const std::function<HRESULT()>& body)
{
    HRESULT hr;
    auto queued = g_queued.find(name);
    // A queued result replaces the body entirely, so the call changes no state; the trace line is
    // written either way.
    if (queued != g_queued.end() && !queued->second.empty()) {
        hr = queued->second.front();
        queued->second.pop_front();
    } else {
        hr = body();
    }
    if (g_tracing) {
        char result[16];
        snprintf(result, sizeof(result), "0x%08X", (unsigned)hr);
        // A line reads like "Acquire(mouse) = 0x00000000".
        g_trace += std::string(name) + "(" + args + ") = " + result + "\n";
    }
    return hr;
}

void CountLive(int delta) { g_live += delta; }

} // namespace dinput7

void DInput7Hook_QueueResult(const char* call, HRESULT result, int times)
{
    if (!call)
        return;
    // A count of zero or less queues nothing.
    for (int i = 0; i < times; ++i)
        g_queued[call].push_back(result);
}

void DInput7Hook_SetTrace(bool on) { g_tracing = on; }

std::string DInput7Hook_TakeTrace()
{
    std::string t;
    // The swap empties the trace as it is taken.
    t.swap(g_trace);
    return t;
}

void DInput7Hook_Reset()
{
    g_queued.clear();
    g_tracing = false;
    g_trace.clear();
    // The live-object count is left as it is.
    DInput7Hook_HoldKeyboard(false);
}

int DInput7Hook_LiveObjects() { return g_live; }
