// The game's texts by key, and their formatting. Texts live in the string
// table; until it is loaded the key itself stands for its text, so every
// screen still shows something that names what is missing.
#pragma once

#include <string>

// The text of key; never null (the key itself when there is no text).
const char* GetGameString(const char* key);

// A lookup that GetGameString consults first; null removes it. The string
// table installs itself here once it is loaded, and tests install theirs.
using FGameStringLookup = const char* (*)(const char* key);
void SetGameStringLookup(FGameStringLookup lookup);

// The text of key used as a printf pattern with the values, written to out.
// The values are the ones the caller's key expects, in its order.
void FormatGameString(std::string* out, const char* key, ...);
// printf into a string, for patterns of the code's own.
std::string FormatText(const char* pattern, ...);
