// The engine's sound interface: short effects and streamed music, each loaded
// once under a name the caller chooses and then played by that name, with one
// volume for all effects and one for all music. The application creates it
// by name with CreateSoundManager after its base start-up; the preload queue,
// the interface and the game rules reach it as
// CKEMSingleton<CKEMSoundManagerBase>. Main thread only.
#pragma once

#include "core/CKEMSingleton.h"
#include "platform/win32/Win32Types.h"

#include <cstdint>

class CKEMSoundManagerBase {
public:
    // Registers itself as CKEMSingleton<CKEMSoundManagerBase> once it is
    // whole (the template's own constructor would cast a half-built object).
    CKEMSoundManagerBase() { CKEMSingleton<CKEMSoundManagerBase>::ms_Singleton = this; }
    // Releases the device and every stream; clears the singleton.
    virtual ~CKEMSoundManagerBase() { CKEMSingleton<CKEMSoundManagerBase>::ms_Singleton = nullptr; }
    CKEMSoundManagerBase(const CKEMSoundManagerBase&) = delete;
    CKEMSoundManagerBase& operator=(const CKEMSoundManagerBase&) = delete;

    // The one manager, or null before it is built and after it is destroyed.
    static CKEMSoundManagerBase* GetSingletonPtr() { return CKEMSingleton<CKEMSoundManagerBase>::GetSingletonPtr(); }
    static CKEMSoundManagerBase& GetSingleton() { return CKEMSingleton<CKEMSoundManagerBase>::GetSingleton(); }

    // Opens the default output device, replacing one held before; both
    // arguments are ignored. E_FAIL when no device opens: the game then runs
    // silent, every load fails and every play does nothing.
    virtual int32_t Init(HINSTANCE instance, HWND window) = 0;
    virtual void Reserved1() {}

    // An effect, held decoded in memory. A name already loaded gives 0
    // without looking at the file; E_FAIL registers nothing, so a later load
    // of the name tries again. The flag is ignored.
    virtual int32_t LoadSound(const char* file, const char* name, int32_t flag) = 0;
    // Music, streamed from its file while it plays. The same rules as LoadSound.
    virtual int32_t LoadMusic(const char* file, const char* name, int32_t flag) = 0;

    // Restarts the effect from its beginning; nothing while the effect volume
    // is 0.001 or less, or for a name never loaded.
    virtual void PlaySound(const char* name) = 0;
    // Marks the music playing and starts it repeating, unless music is
    // paused (ResumeMusic starts it then). Other music goes on playing.
    virtual void PlayMusic(const char* name, int32_t unused) = 0;
    // Stops and rewinds every music.
    virtual void StopMusic() = 0;
    virtual void Reserved2() {}

    // 0 to 1, applied at once to every stream of that kind.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual float GetMusicVolume() = 0;
    virtual float GetSoundVolume() = 0;
    // volume x 100 truncated toward zero: 0.7f gives 69, as the float is 0.69999999.
    virtual int32_t VolumeToPercent(float volume);

    // 1 when any music is playing now (paused music is not).
    virtual int32_t IsMusicPlaying() = 0;
    // Stops every music where it is; the music marked playing stays marked.
    virtual void PauseMusic() = 0;
    // Continues the marked music from where PauseMusic left it.
    virtual void ResumeMusic() = 0;
};

// A new CKEMSoundManagerAudiere for the name "AUDIERE" (exactly), else null.
CKEMSoundManagerBase* CreateSoundManager(const char* name);
// Deletes a manager made by CreateSoundManager; null is ignored.
void DestroySoundManager(CKEMSoundManagerBase* manager);
