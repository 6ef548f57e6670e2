// Turns a path as the game writes it ("media\\dialogs\\x.xml") into one the OS
// can open: backslashes become slashes and, when the exact path does not
// exist, each component is matched without regard to case, as Windows would.
#pragma once

#include <string>

std::string NativePath(const char* path);
inline std::string NativePath(const std::string& path) { return NativePath(path.c_str()); }
