// The sound manager over the sound library (platform/audiere). Effects are
// held fully decoded; each is decoded once into a 16-bit PCM ".WAV" beside
// its source (the decoded sound cache: the source's name with its last four
// characters replaced by ".WAV"), and later loads read that file. Music is
// streamed and never converted.
#pragma once

#include "engine/CKEMSoundManagerBase.h"
#include "platform/audiere/Audiere.h"

#include <map>
#include <string>

class CKEMSoundManagerAudiere : public CKEMSoundManagerBase {
public:
    CKEMSoundManagerAudiere() = default;
    ~CKEMSoundManagerAudiere() override;

    int32_t Init(HINSTANCE instance, HWND window) override;
    int32_t LoadSound(const char* file, const char* name, int32_t flag) override;
    int32_t LoadMusic(const char* file, const char* name, int32_t flag) override;
    void PlaySound(const char* name) override;
    void PlayMusic(const char* name, int32_t unused) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;
    float GetMusicVolume() override { return m_musicVolume; }
    float GetSoundVolume() override { return m_soundVolume; }
    int32_t IsMusicPlaying() override;
    void PauseMusic() override;
    void ResumeMusic() override;

private:
    struct Music {
        audiere::OutputStreamPtr stream;
        int32_t flag = 0;    // as given to LoadMusic; not used otherwise
        int32_t playing = 0; // from PlayMusic until StopMusic, paused or not
    };

    // Decodes file into the cache file; false leaves no cache file behind,
    // and sets tooLong when the sound decodes to more than an effect may hold.
    static bool ConvertToCache(const char* file, const std::string& cachePath, bool* tooLong);

    audiere::AudioDevicePtr m_device; // declared first: the streams go before it
    // The application sets values from 0 to 1 right after creating the manager.
    float m_soundVolume = 100.0f;
    float m_musicVolume = 100.0f;
    std::map<std::string, audiere::OutputStreamPtr> m_sounds;
    std::map<std::string, Music> m_music;
    int32_t m_paused = 0;
};
