// The WAV and Ogg targets: open the input as a source of one format and read it through.
#pragma once

#include "FuzzInput.h"

#include "platform/audiere/Audiere.h"

#include <vector>

inline void FuzzSoundSource(const uint8_t* data, size_t size, audiere::FileFormat format)
{
    const std::string path = FuzzWrite("input.snd", data, size);
    audiere::SampleSourcePtr source(audiere::AdrOpenSampleSource(path.c_str(), format));
    if (!source)
        return;
    int channels = 0, rate = 0;
    audiere::SampleFormat sampleFormat = audiere::SF_S16;
    source->getFormat(channels, rate, sampleFormat);
    std::vector<uint8_t> buffer(size_t(1024) * channels * audiere::AdrGetSampleSize(sampleFormat));
    // Six seconds of 44100 Hz at most: a long source tells nothing new and would stall the fuzzer.
    for (int reads = 0; reads < 256 && source->read(1024, buffer.data()) > 0; ++reads) {
    }
    source->setPosition(source->getLength() / 2);
    source->read(1024, buffer.data());
    source->getPosition();
}
