// A sound manager that notes the effects played by name and the volumes it is
// given; while it exists the game reaches it as the sound manager.
#pragma once

#include "engine/CKEMSoundManagerBase.h"

#include <algorithm>
#include <string>
#include <vector>

class RecordingSound : public CKEMSoundManagerBase {
public:
    int32_t Init(HINSTANCE, HWND) override { return 0; }
    int32_t LoadSound(const char*, const char*, int32_t) override { return 0; }
    int32_t LoadMusic(const char*, const char*, int32_t) override { return 0; }
    void PlaySound(const char* name) override { played.push_back(name); }
    void PlayMusic(const char*, int32_t) override {}
    void StopMusic() override {}
    void SetMusicVolume(float v) override { musicVolume = v; }
    void SetSoundVolume(float v) override { soundVolume = v; }
    float GetMusicVolume() override { return musicVolume; }
    float GetSoundVolume() override { return soundVolume; }
    int32_t IsMusicPlaying() override { return 0; }
    void PauseMusic() override {}
    void ResumeMusic() override {}

    long Count(const std::string& name) const { return std::count(played.begin(), played.end(), name); }

    std::vector<std::string> played;
    float musicVolume = 1.0f, soundVolume = 1.0f;
};
