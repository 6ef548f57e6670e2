// Scripted results and the live-object count of the DirectX file stand-in.
#include "DXFileInternal.h"
#include "TestHooks.h"

#include <deque>
#include <map>

namespace {

// Results waiting per key, where a key is a bare call name or the call name, a space and a
// template name; each list is consumed front first.
std::map<std::string, std::deque<HRESULT>> g_queued;
// Interface objects constructed minus those destroyed, kept current by CountLive.
int g_live = 0;

bool TakeQueued(const std::string& name, HRESULT* hr)
{
    auto found = g_queued.find(name);
    if (found == g_queued.end() || found->second.empty())
        return false;
    *hr = found->second.front();
    found->second.pop_front();
    return true;
}

} // namespace

namespace dxfile {

HRESULT Hooked(const char* call, const std::string& templateName)
{
    // With nothing queued for any call, every call passes at once without building the qualified
    // key.
    if (g_queued.empty())
        return S_OK;
    HRESULT hr = S_OK;
    // The template-qualified key is tried first; the bare call key is used only when the qualified
    // one has nothing left, and hr stays S_OK when both are empty.
    if (!templateName.empty() && TakeQueued(std::string(call) + " " + templateName, &hr))
        return hr;
    TakeQueued(call, &hr);
    return hr;
}

void CountLive(int delta) { g_live += delta; }

} // namespace dxfile

void DXFileHook_QueueResult(const char* call, HRESULT result, int times)
{
    if (!call)
        return;
    for (int i = 0; i < times; ++i)
        g_queued[call].push_back(result);
}

void DXFileHook_Reset() { g_queued.clear(); }

int DXFileHook_LiveObjects() { return g_live; }
