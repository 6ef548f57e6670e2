// The ini store: the whole of an ini-style text file ("config.ini", level and
// board files, the game's tables) held as sections of key-value strings.
// Callers make a local store, Load it, read typed values with their own
// defaults and, to change a setting, SetString and Save it back whole.
//
// Names and values are byte strings compared case-sensitively. A value is the
// text after the first "=" of its line exactly as written (no trimming, no
// quotes, no comments), and a key is everything before it, blanks included.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class FIniFile {
public:
    // Clears the store and reads the file. 1 when the file could be opened
    // (also when empty), 0 otherwise, leaving the store empty.
    int32_t Load(const char* path);
    // Writes every section and key back, sorted, replacing the file.
    // An unwritable file is left alone without a report.
    void Save(const char* path) const;

    // The getters answer `def` when the section or the key is missing.
    // Returned strings point into the store and stay valid until it changes.
    const char* GetString(const char* section, const char* key, const char* def) const;
    // Leading blanks, an optional sign, then decimal digits; 0 when the value
    // does not start with a number.
    int32_t GetInt(const char* section, const char* key, int32_t def) const;
    // "1", "0" exactly, "true", "false" in any case; anything else gives def.
    int32_t GetBool(const char* section, const char* key, int32_t def) const;
    int32_t HasKey(const char* section, const char* key) const;

    // Creates the section and key as needed.
    void SetString(const char* section, const char* key, const char* value);

private:
    using Section = std::map<std::string, std::string>;

    const std::string* Find(const char* section, const char* key) const;

    std::map<std::string, Section> sections;
};
