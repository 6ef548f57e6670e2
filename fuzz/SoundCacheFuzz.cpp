// The decoded sound cache: the input as an effect to convert into its cache
// file, and as a cache file found beside an effect; then each cache file
// loaded fully into a stream, as the effects are. SDL's dummy audio stands in
// for the sound card.
#include "FuzzInput.h"

#include "engine/CKEMSoundManagerAudiere.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static audiere::AudioDevicePtr device = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return audiere::AudioDevicePtr(audiere::AdrOpenDevice());
    }();
    const std::string folder = FuzzFolder();
    remove((folder + "/effect.WAV").c_str());
    const std::string effect = FuzzWrite("effect.ogg", data, size);
    const std::string cached = FuzzWrite("cached.WAV", data, size);
    const std::string beside = FuzzWrite("cached.ogg", nullptr, 0);
    {
        CKEMSoundManagerAudiere manager; // without a device: loads convert and read, then fail to play
        manager.LoadSound(effect.c_str(), "effect", 0);
        manager.LoadSound(beside.c_str(), "cached", 0);
    }
    for (const char* name : {"/effect.WAV", "/cached.WAV"}) {
        audiere::SampleSourcePtr source(audiere::AdrOpenSampleSource((folder + name).c_str()));
        if (source && device) {
            audiere::OutputStreamPtr stream(audiere::AdrOpenSound(device.get(), source.get(), false));
        }
    }
    return 0;
}
