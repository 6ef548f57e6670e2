/*
 * Loads a bitmap font from a table of fixed-size records, each naming a texture through the
 * resource manager, a rectangle in it and the character it draws, and draws text glyph by glyph
 * through the renderer. Load fills the per-character glyph table and takes the space width, line
 * height and height from the first record with a nonzero size where they are still zero.
 * MeasureString, GetCharIndexAt and DrawString advance by the same rule: a glyph's width plus
 * spacing, a space's spaceWidth plus spacing, nothing for a character without a glyph. The
 * formatting calls print into a stack buffer, and DrawLines splits the text into lines, wrapping
 * at spaces when wrap is set, then aligns and draws each line.
 */
#include "engine/CKEMFont.h"

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "platform/win32/RegularFile.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// A font file holds one table of 1024 records; anything past it is never read.
constexpr uint64_t kMaxFileBytes = 16u << 20;

// Offsets within a record.
constexpr size_t kNameSize = 128;
// Each field is a little-endian 32-bit value read by ReadU32; the name takes bytes 0 to 127, and
// the character is the single byte at 144.
constexpr size_t kXOffset = 128;
constexpr size_t kYOffset = 132;
constexpr size_t kWidthOffset = 136;
constexpr size_t kHeightOffset = 140;
constexpr size_t kCharOffset = 144;

// Characters whose glyphs are pictures rather than letters (see the header).
bool IsPicture(unsigned char c) { return c >= 127 && c < 160; }

uint32_t ReadU32(const unsigned char* p)
{
    // Little-endian whatever the host's byte order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// printf into the font's buffer; a longer text is cut.
void Format(char (&buffer)[CKEMFont::kMaxText + 1], const char* fmt, va_list args)
{
    // A null format gives empty text; vsnprintf cuts longer output at kMaxText characters and
    // still terminates it.
    buffer[0] = '\0';
    if (fmt)
        vsnprintf(buffer, sizeof buffer, fmt, args);
}

} // namespace

CKEMFont::CKEMFont() = default;

CKEMFont::~CKEMFont()
{
    ClearGlyphs();
    data.clear();
    lines.clear();
}

void CKEMFont::ClearGlyphs()
{
    for (Glyph& glyph : glyphs)
        glyph = Glyph();
}

int32_t CKEMFont::Load(const std::string& path)
{
    data.clear();
    ClearGlyphs();
    // Longer files are read up to their table, as before; devices and pipes are refused.
    FILE* file = OpenRegularFile(path.c_str(), kMaxFileBytes);
    if (!file)
        return E_FAIL;
    data.resize(kFileSize);
    const size_t read = fread(data.data(), 1, kFileSize, file);
    fclose(file);
    // A short file, or no resource manager to load textures with, leaves data empty; the glyphs
    // were already cleared above.
    if (read < kFileSize || !g_pResourceManager) {
        data.clear();
        return E_FAIL;
    }

    for (size_t i = 0; i < kRecordCount; ++i) {
        const unsigned char* record = data.data() + i * kRecordSize;
        // A name that fills its field is taken without a terminator.
        const std::string name(reinterpret_cast<const char*>(record),
                               strnlen(reinterpret_cast<const char*>(record), kNameSize));
        // An empty name ends the table: records after it are not read, even when filled.
        if (name.empty())
            break;
        int32_t texture = -1;
        // A texture that fails to load drops every glyph made so far, so the font draws nothing.
        if (g_pResourceManager->LoadTexture(name.c_str(), &texture) < 0) {
            ClearGlyphs();
            return E_FAIL;
        }
        const uint32_t x = ReadU32(record + kXOffset), y = ReadU32(record + kYOffset);
        const uint32_t w = ReadU32(record + kWidthOffset), h = ReadU32(record + kHeightOffset);
        if (spaceWidth == 0)
            spaceWidth = w;
        if (lineHeight == 0)
            lineHeight = h;
        if (height == 0)
            height = h;
        // Gap between the first two records: with the first at x 0, width 10 and the second at x
        // 12, spacing becomes 2; overlapping rectangles give 0.
        if (spacing == 0 && i == 1) {
            // Only after SetSpacing(0): the gap between the first two glyphs of the page.
            const int64_t gap = int64_t(x) - int64_t(ReadU32(data.data() + kWidthOffset)) -
                                int64_t(ReadU32(data.data() + kXOffset));
            spacing = gap > 0 ? uint32_t(gap) : 0;
        }
        Glyph& glyph = glyphs[record[kCharOffset]];
        if (glyph.present)
            continue;  // the first record of a character stays
        glyph.present = true;
        glyph.texture = texture;
        // Both edges move by half a texel together, so u1 - u0 stays w, the width Advance and
        // DrawString use.
        glyph.u0 = float(x) - 0.5f;
        glyph.v0 = float(y) - 0.5f;
        glyph.u1 = float(x) + float(w) - 0.5f;
        glyph.v1 = float(y) + float(h) - 0.5f;
    }
    return 0;
}

float CKEMFont::Advance(unsigned char c) const
{
    if (c == ' ')
        return float(spaceWidth + spacing);
    // A character with no glyph advances nothing, so text of it alone measures as minus spacing
    // after MeasureString's subtraction.
    if (glyphs[c].present)
        return (glyphs[c].u1 - glyphs[c].u0) + float(spacing);
    return 0.0f;
}

float CKEMFont::MeasureString(const char* text, int32_t n) const
{
    float width = 0.0f;
    for (int32_t i = 0; text && i < n && text[i]; ++i)
        width += Advance((unsigned char)text[i]);
    // The gap after the last character does not count: glyph widths 10 and 8 with spacing 2 give
    // 12 + 10 - 2 = 20. Empty text gives -spacing.
    return width - float(spacing);
}

float CKEMFont::GetTextWidth(const char* text) const
{
    return MeasureString(text, text ? int32_t(strlen(text)) : 0);
}

int32_t CKEMFont::GetCharIndexAt(const char* text, int32_t n, float x) const
{
    int32_t count = 0;
    float width = 0.0f, previousEdge = 0.0f;
    for (int32_t i = 0; text && i < n && text[i]; ++i) {
        const unsigned char c = (unsigned char)text[i];
        // Characters without a glyph are skipped, so the result counts only drawn characters and
        // spaces, not positions in text.
        if (c != ' ' && !glyphs[c].present)
            continue;
        ++count;
        width += Advance(c);
        if (c == ' ')
            continue;
        // The boundary is the middle of the character's advance, spacing included: with width 10
        // and spacing 2 the first mid is 6, so x 5 gives 0 and x 7 moves on. A space is counted
        // but is never returned as the hit.
        const float mid = previousEdge + (width - previousEdge) / 2.0f;
        if (x <= mid)
            return count - 1;
        previousEdge = width;
    }
    // An x past every midpoint gives the position after the last counted character.
    return count;
}

int32_t CKEMFont::DrawString(float x, float y, uint32_t colour, int32_t flag, float scale, const char* text)
{
    if (!text)
        return 0;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = (unsigned char)*p;
        if (c == ' ') {
            x += float(spaceWidth + spacing) * scale;
            continue;
        }
        const Glyph& glyph = glyphs[c];
        if (!glyph.present)
            continue;
        // Left and top sit on pixel centres and the far edges are floored: x 3.7, width 10, scale
        // 1 give left 3.5 and right 13.
        const float left = std::floor(x) + 0.5f, top = std::floor(y) + 0.5f;
        const float dst[4] = {left, top, std::floor(left + (glyph.u1 - glyph.u0) * scale),
                              std::floor(top + (glyph.v1 - glyph.v0) * scale)};
        const float src[4] = {glyph.u0, glyph.v0, glyph.u1, glyph.v1};
        if (g_pRenderer && g_pResourceManager)
            if (CKEMTexture* texture = g_pResourceManager->GetTexture(glyph.texture))
                g_pRenderer->DrawImageColor(texture, src, dst, IsPicture(c) ? colour | 0x00FFFFFFu : colour,
                                            IsPicture(c) ? 0u : uint32_t(flag));
        // x advances even when nothing was drawn, so later glyphs keep their places.
        x += ((glyph.u1 - glyph.u0) + float(spacing)) * scale;
    }
    return 0;
}

float CKEMFont::AlignedX(float x, float width) const
{
    if (alignment == kAlignLeft)
        return x;
    if (alignment == kAlignRight)
        return x - width;
    // Any alignment other than left or right centres on x.
    return x - width / 2.0f;
}

void CKEMFont::DrawLines(float x, float y, uint32_t colour, int32_t flag, float scale, const char* text)
{
    lines.clear();
    std::string line;
    int32_t lastSpace = -1;
    float lineWidth = 0.0f, sinceSpace = 0.0f;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        // A backslash followed by n in the text also breaks the line, and both characters are
        // consumed; "\r\n" gives a break and then an empty line.
        const bool escapedBreak = c == '\\' && p[1] == 'n';
        if (escapedBreak || c == '\n' || c == '\r') {
            lines.push_back(line);
            line.clear();
            lastSpace = -1;
            lineWidth = sinceSpace = 0.0f;
            if (escapedBreak)
                ++p;
            continue;
        }
        if (c == '\t')
            continue;
        line += c;
        if (!wrap)
            continue;
        // MeasureString of one character is its advance minus spacing, so a glyph adds its bare
        // width.
        const float w = MeasureString(p, 1);
        lineWidth += w;
        if (c == ' ') {
            sinceSpace = 0.0f;
            lastSpace = int32_t(line.size()) - 1;
        }
        // Past wrapWidth with a space seen, the text before that space becomes a line, the space
        // is dropped and the rest carries over. A word with no space before it never breaks,
        // however long.
        if (lineWidth > wrapWidth && lastSpace >= 0) {
            lines.push_back(line.substr(0, size_t(lastSpace)));
            line.erase(0, size_t(lastSpace) + 1);
            lastSpace = -1;
            lineWidth = sinceSpace;
        } else {
            sinceSpace += w;
        }
    }
    // The last line is always added, so empty text still gives one empty line.
    lines.push_back(line);

    CKEMRenderDevice* device = g_pRenderDevice;
    // With flag set, specular is switched on for every line and set to false afterwards, whatever
    // it was before.
    if (flag && device)
        device->SetRenderState(CKEM_RS_SPECULAR_ENABLE, CKEM_RSV_TRUE);
    for (const std::string& each : lines) {
        const float width = GetTextWidth(each.c_str()) * scale;
        DrawString(AlignedX(x, width), y, colour, flag, scale, each.c_str());
        // Lines are lineHeight plus spacing apart, scaled.
        y += float(lineHeight + spacing) * scale;
    }
    if (flag && device)
        device->SetRenderState(CKEM_RS_SPECULAR_ENABLE, CKEM_RSV_FALSE);
}

int32_t CKEMFont::DrawText(float x, float y, uint32_t colour, int32_t flag, float scale, const char* fmt, ...)
{
    char text[kMaxText + 1];
    va_list args;
    va_start(args, fmt);
    Format(text, fmt, args);
    va_end(args);
    DrawLines(x, y, colour, flag, scale, text);
    return 0;
}

void CKEMFont::DrawTextF(float x, float y, uint32_t colour, const char* fmt, ...)
{
    char text[kMaxText + 1];
    va_list args;
    va_start(args, fmt);
    Format(text, fmt, args);
    va_end(args);
    DrawLines(x, y, colour, 0, 1.0f, text);
}

void CKEMFont::DrawTextScaledF(float x, float y, uint32_t colour, float scale, const char* fmt, ...)
{
    char text[kMaxText + 1];
    va_list args;
    va_start(args, fmt);
    Format(text, fmt, args);
    va_end(args);
    DrawLines(x, y, colour, 0, scale, text);
}

int32_t CKEMFont::DrawAlignedF(float x, float y, uint32_t colour, int32_t flag, float scale, const char* fmt, ...)
{
    char text[kMaxText + 1];
    va_list args;
    va_start(args, fmt);
    Format(text, fmt, args);
    va_end(args);
    // Bypasses DrawLines, so the text is neither split at line breaks nor wrapped, and the lines
    // buffer is left alone.
    DrawString(AlignedX(x, GetTextWidth(text) * scale), y, colour, flag, scale, text);
    return 0;
}
