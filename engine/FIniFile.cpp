/*
 * Holds an ini file as a map of sections, each a map of keys to values. Load parses the whole text
 * into the maps, the getters look up a section and key through Find, and SetString changes values
 * that Save writes back. Save writes sections and keys in map order, not in the order they were
 * read.
 */
#include "engine/FIniFile.h"

#include "platform/win32/NativePath.h"
#include "platform/win32/RegularFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

// The game's ini tables are a few kilobytes; a megabyte leaves room for any
// hand-edited one and keeps a damaged file from filling the memory.
constexpr uint64_t kMaxIniBytes = 1u << 20;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Text-mode writing as the files have always been written: every line ends in CR LF.
void WriteLine(FILE* f, const std::string& line)
{
    // A bare LF inside a value gets a CR before it, and the line ends in CR LF: "a\nb" is written
    // as "a\r\nb\r\n".
    std::string out;
    out.reserve(line.size() + 2);
    for (char c : line) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    out += "\r\n";
    fwrite(out.data(), 1, out.size(), f);
    fflush(f);
}

} // namespace

int32_t FIniFile::Load(const char* path)
{
    // Earlier contents go even when the file cannot be read, leaving an empty table and a result
    // of 0.
    sections.clear();
    // Regular files only (a folder could not be opened on Windows either).
    std::string text;
    if (!ReadRegularFile(path, kMaxIniBytes, text))
        return 0;

    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        // Runs of CR and LF are skipped together, so blank lines and either line ending yield no
        // empty lines.
        while (pos < text.size() && IsLineBreak(text[pos]))
            ++pos;
        if (pos >= text.size())
            break;
        size_t end = pos;
        while (end < text.size() && !IsLineBreak(text[end]))
            ++end;
        std::string line = text.substr(pos, end - pos);
        pos = end;

        // A section line must be bracketed exactly, with no spaces around it; "[]" names the empty
        // section, and a repeated section name adds to the earlier one.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &sections[line.substr(1, line.size() - 2)];
            continue;
        }
        // Lines before the first section are ignored.
        if (!current)
            continue;
        size_t eq = line.find('=');
        // Lines without "=" or with nothing after it are skipped, so "key=" defines no key. Text
        // before "=" is kept as is, spaces included, and a repeated key keeps its last value.
        if (eq == std::string::npos || eq + 1 == line.size())
            continue;
        (*current)[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return 1;
}

void FIniFile::Save(const char* path) const
{
    // Binary mode, so the CR LF from WriteLine reaches the file unchanged.
    FILE* f = path ? fopen(NativePath(path).c_str(), "wb") : nullptr;
    if (!f)
        return;
    for (const auto& [name, keys] : sections) {
        WriteLine(f, "[" + name + "]");
        for (const auto& [key, value] : keys)
            WriteLine(f, key + "=" + value);
        WriteLine(f, "");
    }
    fclose(f);
}

const std::string* FIniFile::Find(const char* section, const char* key) const
{
    if (!section || !key)
        return nullptr;
    auto s = sections.find(section);
    if (s == sections.end())
        return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

const char* FIniFile::GetString(const char* section, const char* key, const char* def) const
{
    const std::string* value = Find(section, key);
    return value ? value->c_str() : def;
}

int32_t FIniFile::GetInt(const char* section, const char* key, int32_t def) const
{
    const std::string* value = Find(section, key);
    if (!value)
        return def;
    // Out-of-range numbers stop at the nearest 32-bit value instead of wrapping.
    long n = strtol(value->c_str(), nullptr, 10);
    // Text that is not a number gives 0, not def; "5000000000" gives INT32_MAX where long is 64
    // bits.
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(n);
}

int32_t FIniFile::GetBool(const char* section, const char* key, int32_t def) const
{
    const std::string* value = Find(section, key);
    if (!value)
        return def;
    // Any other text, such as "yes" or "2", gives def.
    if (*value == "1" || strcasecmp(value->c_str(), "true") == 0)
        return 1;
    if (*value == "0" || strcasecmp(value->c_str(), "false") == 0)
        return 0;
    return def;
}

int32_t FIniFile::HasKey(const char* section, const char* key) const
{
    return Find(section, key) ? 1 : 0;
}

void FIniFile::SetString(const char* section, const char* key, const char* value)
{
    if (!section || !key)
        return;
    // A null value stores an empty string, which Save writes as "key=" and a later Load skips.
    sections[section][key] = value ? value : "";
}
