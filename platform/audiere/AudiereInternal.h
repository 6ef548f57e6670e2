// Pieces shared by the stand-in's own sources; not part of its interface.
#pragma once

#include "Audiere.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace audiere {

// The reference count every object of the library carries.
template <typename Interface>
class RefImpl : public Interface {
public:
    void ref() override { m_count.fetch_add(1, std::memory_order_relaxed); }
    void unref() override
    {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<int> m_count{0};
};

// Every source of the library; remembers the file it reads, for the test hooks.
class SourceBase : public RefImpl<SampleSource> {
public:
    explicit SourceBase(std::string fileName) : m_fileName(std::move(fileName)) {}
    const std::string& FileName() const { return m_fileName; }

private:
    std::string m_fileName;
};

// Null when the file is not one of its kind, or is damaged beyond reading.
SourceBase* OpenWavSource(const char* fileName);
SourceBase* OpenOggSource(const char* fileName);

// A whole source read into memory: what a fully loaded sound plays from.
class MemorySource final : public SourceBase {
public:
    // Reads source from its current position to its end, or to 32 MB of samples.
    explicit MemorySource(SampleSource* source, std::string fileName);

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override;
    int read(int frameCount, void* buffer) override;
    int getLength() override { return m_frames; }
    void setPosition(int frame) override;
    int getPosition() override { return m_position; }

private:
    int m_channels = 0;
    int m_rate = 0;
    SampleFormat m_format = SF_S16;
    int m_frameBytes = 0;
    int m_frames = 0;
    int m_position = 0;
    std::vector<uint8_t> m_data;
};

// Little-endian fields of a file, whatever the host's byte order.
inline uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace audiere
