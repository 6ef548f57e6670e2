/*
 * Feeds each fuzzer input to the shared sound-source reader as WAV.
 */
#include "SoundSourceFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSoundSource(data, size, audiere::FF_WAV);
    return 0;
}
