// The growable text of an edit box: a zero-terminated byte string of at most
// 65534 characters, measured with the font the box last drew with.
#pragma once

#include <cstdint>

class CKEMFont;

class CKEMUIEditBuffer {
public:
    static const int32_t kMaxCapacity = 65535;

    CKEMUIEditBuffer();
    virtual ~CKEMUIEditBuffer();
    CKEMUIEditBuffer(const CKEMUIEditBuffer&) = delete;
    CKEMUIEditBuffer& operator=(const CKEMUIEditBuffer&) = delete;

    // wanted -1 for "any": doubles the capacity (256 from nothing), or 2 x wanted when that is more; never
    // above 65535. False at the limit or without memory, the text unchanged.
    bool Grow(int32_t wanted);
    bool InsertChar(int32_t pos, char c);
    bool RemoveChar(int32_t pos);
    // The first n bytes of s become the text.
    bool SetText(const char* s, int32_t n);
    // The character index at offset x with the measuring font; index and atEnd 0 without one.
    void CharIndexAt(float x, int32_t& index, bool& atEnd) const;

    const char* GetText() const { return text ? text : ""; }
    int32_t GetLength() const;
    int32_t GetCapacity() const { return capacity; }
    // Width of the first k characters with the measuring font; 0 without one or for k <= 0.
    float Measure(int32_t k) const;

    CKEMFont* measureFont;
    int32_t changed;

private:
    char* text;
    int32_t capacity;
};
