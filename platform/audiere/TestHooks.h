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

// Waits until the open devices have mixed `frames` more frames of output
// (counted together), or until timeoutMs has passed; false on the timeout.
bool AudiereHook_WaitMixed(int frames, int timeoutMs);
