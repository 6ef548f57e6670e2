// Test hooks of the sound stand-in. The game never calls these; tests use
// them to script the device and to see what the streams are doing. With
// CKEM_FRAME_TRACE set (platform/win32/FrameTrace.h), every stream started
// adds "sound:<its source file>" to the trace line of the frame it started in.
#pragma once

#include <string>
#include <vector>

// Makes AdrOpenDevice fail as when no audio output exists.
void AudiereHook_FailOpenDevice(bool fail);

// One live output stream as the mixer sees it.
struct AudiereHookStream {
    std::string fileName; // of the source it was opened from
    bool streaming = false;
    bool playing = false;
    bool repeat = false;
    float volume = 1.0f;
    int position = 0; // frames of the source
    int length = 0;
};
std::vector<AudiereHookStream> AudiereHook_Streams();

// Metered mixing: while on, the open devices mix only the frames AudiereHook_WaitMixed allows and
// then wait for more, so whatever a test does between two waits lands at an exact frame of the
// output, however late its own thread runs. A device that closes meanwhile ends in silence.
// Returns the setting it replaces; turning it on or off forgets frames allowed and not yet mixed.
bool AudiereHook_MeterMixing(bool on);

// Waits until the open devices have mixed `frames` more frames of output
// (counted together), or until timeoutMs has passed; false on the timeout.
// While mixing is metered it allows them first.
bool AudiereHook_WaitMixed(int frames, int timeoutMs);
