/*
 * Keeps the edit text in one heap block that Grow enlarges. InsertChar, RemoveChar and SetText
 * edit that block in place with memmove and always leave a terminating zero, while Measure and
 * CharIndexAt ask measureFont for widths and hit positions.
 */
#include "engine/ui/CKEMUIEditBuffer.h"

#include "engine/CKEMFont.h"

#include <cstdlib>
#include <cstring>

CKEMUIEditBuffer::CKEMUIEditBuffer() : measureFont(nullptr), changed(1), text(nullptr), capacity(0) {}

CKEMUIEditBuffer::~CKEMUIEditBuffer() { free(text); }

int32_t CKEMUIEditBuffer::GetLength() const { return text ? (int32_t)strlen(text) : 0; }

bool CKEMUIEditBuffer::Grow(int32_t wanted)
{
    if (capacity >= kMaxCapacity)
        return false;
    // Example: capacity 256 and wanted 600 give 1200 rather than 512; wanted -1 only doubles.
    int32_t next = capacity == 0 ? 256 : capacity * 2;
    if (wanted >= 0 && wanted >= capacity * 2)
        next = wanted * 2;
    if (next > kMaxCapacity)
        next = kMaxCapacity;
    char* grown = (char*)realloc(text, (size_t)next);
    if (!grown)
        return false;
    // A block fresh from realloc of nothing is zeroed so that it already reads as the empty
    // string.
    if (!text)
        memset(grown, 0, (size_t)next);
    text = grown;
    capacity = next;
    return true;
}

bool CKEMUIEditBuffer::InsertChar(int32_t pos, char c)
{
    const int32_t length = GetLength();
    if (pos < 0 || pos > length || length + 1 >= kMaxCapacity)
        return false;
    // length + 1 >= capacity means the new character and the terminator would not both fit.
    if (length + 1 >= capacity && !Grow(-1))
        return false;
    // Shifts the tail and its terminator one byte to the right: for "ab" and pos 1, the two bytes
    // "b\0" move.
    memmove(text + pos + 1, text + pos, (size_t)(length - pos + 1));
    text[pos] = c;
    return true;
}

bool CKEMUIEditBuffer::RemoveChar(int32_t pos)
{
    const int32_t length = GetLength();
    if (length == 0 || pos < 0 || pos >= length)
        return false;
    memmove(text + pos, text + pos + 1, (size_t)(length - pos));
    changed = 1;
    return true;
}

bool CKEMUIEditBuffer::SetText(const char* s, int32_t n)
{
    if (!s || n < 0 || n >= kMaxCapacity)
        return false;
    // Grows until text[n] fits; memmove lets s overlap the buffer.
    while (capacity <= n)
        if (!Grow(-1))
            return false;
    memmove(text, s, (size_t)n);
    text[n] = 0;
    changed = 1;
    return true;
}

void CKEMUIEditBuffer::CharIndexAt(float x, int32_t& index, bool& atEnd) const
{
    index = 0;
    atEnd = false;
    if (!measureFont)
        return;
    const int32_t length = GetLength();
    index = measureFont->GetCharIndexAt(GetText(), length, x);
    if (index < 0)
        index = 0;
    if (index >= length) {
        index = length;
        atEnd = true;
    }
}

float CKEMUIEditBuffer::Measure(int32_t k) const
{
    if (!measureFont || k <= 0)
        return 0;
    return measureFont->MeasureString(GetText(), k);
}
