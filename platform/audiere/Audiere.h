// The sound library the sound manager plays through: an output device,
// sample sources read from files (Ogg Vorbis or PCM WAV, told apart by their
// content), and output streams that play a source either fully loaded or
// streamed from the file. Objects are reference-counted; hold them in RefPtr.
// Backed by SDL2 audio with a small mixer of our own that runs on SDL's audio
// thread; every call below is made from one thread of the caller.
#pragma once

namespace audiere {

enum SampleFormat {
    SF_U8,  // unsigned 8-bit
    SF_S16, // signed 16-bit, little-endian
    SF_S24, // signed 24-bit, little-endian, packed in 3 bytes (WAV only)
    SF_S32, // signed 32-bit, little-endian (WAV only)
    SF_F32, // 32-bit float, little-endian, full scale at -1 and 1 (WAV only)
};

enum FileFormat {
    FF_AUTODETECT, // from the file's first bytes, whatever its name says
    FF_WAV,
    FF_OGG,
};

// Deleted when the last reference goes; a new object starts with none.
class RefCounted {
public:
    virtual void ref() = 0;
    virtual void unref() = 0;

protected:
    virtual ~RefCounted() = default;
};

template <typename T>
class RefPtr {
public:
    RefPtr(T* object = nullptr) : m_object(object) { if (m_object) m_object->ref(); }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    ~RefPtr() { if (m_object) m_object->unref(); }

    RefPtr& operator=(T* object)
    {
        if (object)
            object->ref();
        if (m_object)
            m_object->unref();
        m_object = object;
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.m_object; }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object;
};

// Frames of interleaved samples in the source's own format.
class SampleSource : public RefCounted {
public:
    virtual void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) = 0;
    // Reads up to frameCount frames into buffer; the number read, 0 at the end.
    virtual int read(int frameCount, void* buffer) = 0;
    // Length in frames.
    virtual int getLength() = 0;
    virtual void setPosition(int frame) = 0;
    virtual int getPosition() = 0;
};

class OutputStream : public RefCounted {
public:
    virtual void play() = 0;
    // Pauses: the position stays where it is, so play() continues from it.
    virtual void stop() = 0;
    // False once a stream that does not repeat has played to its end.
    virtual bool isPlaying() = 0;
    virtual void setRepeat(bool repeat) = 0;
    // 0 (silent) to 1 (as recorded); values outside are clamped.
    virtual void setVolume(float volume) = 0;
    // In frames of the source; 0 rewinds.
    virtual void setPosition(int frame) = 0;
};

class AudioDevice : public RefCounted {
public:
    virtual const char* getName() = 0;
};

typedef RefPtr<AudioDevice> AudioDevicePtr;
typedef RefPtr<SampleSource> SampleSourcePtr;
typedef RefPtr<OutputStream> OutputStreamPtr;

// The default output device (name and parameters null or empty); null when
// no audio output can be opened.
AudioDevice* AdrOpenDevice(const char* name = nullptr, const char* parameters = nullptr);
// Null when the file cannot be opened or is not a sound this library reads.
SampleSource* AdrOpenSampleSource(const char* fileName, FileFormat format = FF_AUTODETECT);
// A stream of source on device: streamed reads the source while it plays,
// otherwise the whole source is read now. Null without a device or a source,
// or when the source's format cannot be played.
OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming);
// Bytes per sample of a format.
int AdrGetSampleSize(SampleFormat format);

} // namespace audiere
