// The game's texts by key, and their formatting. Texts live in the string
// table ("???" for a key it lacks); before the table exists the key itself
// stands for its text.
#pragma once

#include <string>

// The text of key from the string table; never null.
const char* GetGameString(const char* key);

// A lookup that GetGameString consults in place of the string table (the key
// itself where it answers null); null removes it. Tests install theirs.
using FGameStringLookup = const char* (*)(const char* key);
void SetGameStringLookup(FGameStringLookup lookup);

// The text of key used as a printf pattern with the values, written to out.
// The values are the ones the caller's key expects, in its order.
void FormatGameString(std::string* out, const char* key, ...);
// printf into a string, for patterns of the code's own.
std::string FormatText(const char* pattern, ...);
