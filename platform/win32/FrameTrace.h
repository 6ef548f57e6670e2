// The stand-ins' side of the end-to-end test hooks, read from the environment:
//
//   CKEM_CLOCK_SCALE=k   the performance counter runs k times as fast as real
//                        time (k > 0), counted from its first reading.
//   CKEM_CLOCK_STEP=s    the performance counter moves s seconds with every
//                        presented frame, and one microsecond with every
//                        reading so that it never stands still. Time then goes
//                        by frames, not by the machine's load. Wins over the scale.
//   CKEM_FRAME_TRACE=f   one line appended to file f per presented frame:
//                        "<frame>\t<seconds>\t<picture>" and, tab-separated,
//                        every file path the program named (NativePath) since
//                        the frame before. Seconds count from the counter's
//                        first reading; the picture is a hash of the frame's
//                        pixels (16 hex digits), so equal hashes are equal
//                        pictures, or "-" when the presenter gave none.
//   CKEM_FRAME_PAUSE_FILE=f  while file f exists, each present is followed by a
//                        wait of the seconds it holds (at most 1): a busy machine,
//                        as long as a test wants one.
//
// A test's manual clock (TestHooks.h) wins over both. The game never reads these.
#pragma once

#include <cstdint>

// True when CKEM_FRAME_TRACE asks for a trace.
bool Win32_FrameTraceOn();

// Called by the Direct3D stand-in for every presented frame: the hash of its
// picture (before the present) and the present itself (after it).
void Win32_FramePicture(uint64_t hash);
void Win32_FramePresented();

// Seconds of the performance counter since its first reading.
double Win32_ClockSeconds();

// Called by NativePath for every path it translates.
void Win32_NotePathNamed(const char* path);
