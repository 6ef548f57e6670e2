/*
 * Finds texts by key and prints printf patterns into std::string. GetGameString tries an installed
 * lookup first, then the string table singleton, and otherwise falls back to the key.
 * FormatGameString uses the text it finds as the pattern. FormatList measures the output with one
 * vsnprintf pass and writes it with a second into a buffer one byte longer, for the terminator.
 */
#include "game/FGameText.h"

#include "engine/CKEMStringTable.h"

#include <cstdarg>
#include <cstdio>

namespace {

FGameStringLookup g_lookup = nullptr;

std::string FormatList(const char* pattern, va_list args)
{
    va_list count;
    // The measuring pass uses up its list, so it runs on a copy and args stays intact for the
    // writing pass.
    va_copy(count, args);
    const int length = vsnprintf(nullptr, 0, pattern, count);
    va_end(count);
    if (length <= 0)
        return std::string();
    std::string text(size_t(length) + 1, '\0');
    vsnprintf(text.data(), text.size(), pattern, args);
    text.resize(size_t(length));
    return text;
}

} // namespace

const char* GetGameString(const char* key)
{
    if (!key)
        return "";
    if (g_lookup) {
        const char* text = g_lookup(key);
        return text ? text : key;
    }
    if (const CKEMStringTable* table = CKEMStringTable::GetSingletonPtr())
        return table->GetString(key);
    return key;
}

void SetGameStringLookup(FGameStringLookup lookup)
{
    g_lookup = lookup;
}

void FormatGameString(std::string* out, const char* key, ...)
{
    if (!out)
        return;
    va_list args;
    va_start(args, key);
    *out = FormatList(GetGameString(key), args);
    va_end(args);
}

std::string FormatText(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    std::string text = FormatList(pattern, args);
    va_end(args);
    return text;
}
