// Writes .X files in the binary form, token by token, for tests: the header,
// names, strings, GUIDs, integer and float lists, punctuation and keywords.
#pragma once

#include "platform/win32/Win32Com.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds a binary .X file by appending to `bytes`. Each call returns the writer, so tokens can be
// chained in file order.
class XBinaryWriter {
public:
    // Token ids are written as 2-byte values.
    enum : uint16_t {
        kName = 1, kString = 2, kInteger = 3, kGuid = 5, kIntegerList = 6, kFloatList = 7,
        kOBrace = 10, kCBrace = 11, kOBracket = 14, kCBracket = 15, kDot = 18, kComma = 19, kSemicolon = 20,
        kTemplate = 31, kWord = 40, kDword = 41, kFloat = 42, kArray = 52
    };

    explicit XBinaryWriter(const char* floatSize = "0032")
    {
        // The header is 16 bytes: "xof 0302bin " followed by the four-character float size.
        bytes = std::string("xof 0302bin ") + floatSize;
        // Only "0064" selects doubles; any other float size writes 4-byte floats.
        doubles = strcmp(floatSize, "0064") == 0;
    }
    XBinaryWriter& Tok(uint16_t id)
    {
        // Raw copies the value's memory, so every number is written in the host's byte order.
        Raw(&id, 2);
        return *this;
    }
    XBinaryWriter& Name(const std::string& s)
    {
        // A name token is the id, a 4-byte length and then the characters, with no terminator.
        Tok(kName).Dword(static_cast<uint32_t>(s.size()));
        bytes += s;
        return *this;
    }
    XBinaryWriter& String(const std::string& s)
    {
        Tok(kString).Dword(static_cast<uint32_t>(s.size()));
        bytes += s;
        // A string token is always followed by a semicolon token.
        return Tok(kSemicolon);
    }
    XBinaryWriter& Integer(uint32_t v) { return Tok(kInteger).Dword(v); }
    XBinaryWriter& Guid(const GUID& g)
    {
        // The GUID goes out field by field, 4 + 2 + 2 + 8 = 16 bytes, which leaves no padding in
        // the output.
        Tok(kGuid);
        Raw(&g.Data1, 4);
        Raw(&g.Data2, 2);
        Raw(&g.Data3, 2);
        Raw(g.Data4, 8);
        return *this;
    }
    XBinaryWriter& Ints(const std::vector<uint32_t>& v)
    {
        // Lists carry their element count as a DWORD before the values.
        Tok(kIntegerList).Dword(static_cast<uint32_t>(v.size()));
        for (uint32_t x : v)
            Dword(x);
        return *this;
    }
    XBinaryWriter& Floats(const std::vector<float>& v)
    {
        Tok(kFloatList).Dword(static_cast<uint32_t>(v.size()));
        for (float x : v) {
            if (doubles) {
                // In 64-bit mode each float is widened to a double before it is written.
                const double d = x;
                Raw(&d, 8);
            } else {
                Raw(&x, 4);
            }
        }
        return *this;
    }
    // A data object's opening: template name, optional object name, brace.
    XBinaryWriter& Open(const std::string& type, const std::string& name = std::string())
    {
        Name(type);
        if (!name.empty())
            Name(name);
        return Tok(kOBrace);
    }
    XBinaryWriter& Close() { return Tok(kCBrace); }
    // A reference is a name between braces.
    XBinaryWriter& Reference(const std::string& name) { return Tok(kOBrace).Name(name).Tok(kCBrace); }

    std::string bytes;

private:
    XBinaryWriter& Dword(uint32_t v)
    {
        Raw(&v, 4);
        return *this;
    }
    void Raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
    bool doubles;
};
