// A bitmap font: each character is a rectangle in one of the font's glyph
// page textures. Fonts are loaded by name through the resource manager, which
// also sets their letter spacing from "media\\fonts\\spacing.ini".
//
// Font file (".fnt"), little-endian: 1024 records of 156 bytes (159744 bytes;
// only those are read): texture name [128] (zero-terminated; an empty name
// ends the list), u32 x, y, width, height of the glyph in that texture, u8
// character, 11 bytes unused. The first record gives the width of a space and
// the line height. Texts are single bytes (the game's code page is
// ISO-8859-1); a character without a glyph takes no space. The code page
// prints nothing at 127..159: a font's glyphs there are pictures (the colour
// cubes), drawn in their own colours: the text's colour gives them only its
// alpha and its glow (the flag's colour) none, so a tinted or glowing line
// never darkens, recolours or pales them.
//
// Every text is formatted exactly once: the drawing after the formatting takes
// the formatted text as it stands, so a "%" that an argument brings is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKEMFont {
public:
    enum : uint32_t { kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3 };
    // Bytes of a font file that are read.
    static constexpr size_t kFileSize = 159744;
    static constexpr size_t kRecordSize = 156;
    static constexpr size_t kRecordCount = 1024;
    // Formatted texts hold at most this many characters.
    static constexpr size_t kMaxText = 4095;

    CKEMFont();
    ~CKEMFont();
    CKEMFont(const CKEMFont&) = delete;
    CKEMFont& operator=(const CKEMFont&) = delete;

    // 0, or E_FAIL when the file cannot be opened, is short or names a glyph
    // page that does not load (the glyphs are cleared then).
    int32_t Load(const std::string& path);

    void SetSpacing(uint32_t pixels) { spacing = pixels; }
    // 1 left, 3 right, anything else centred.
    void SetAlignment(uint32_t value) { alignment = value; }
    // Word wrap at spaces, width in unscaled pixels.
    void SetWrap(int32_t on, float width)
    {
        wrap = on;
        wrapWidth = width;
    }
    uint32_t GetHeight() const { return height; }
    uint32_t GetSpacing() const { return spacing; }
    uint32_t GetLineHeight() const { return lineHeight; }
    uint32_t GetAlignment() const { return alignment; }
    bool HasGlyph(unsigned char c) const { return glyphs[c].present; }
    // The lines of the last DrawText.
    const std::vector<std::string>& GetLines() const { return lines; }

    // Unscaled width of the first n characters (spacing between them, not after the last).
    float MeasureString(const char* text, int32_t n) const;
    float GetTextWidth(const char* text) const;
    // The character index at unscaled offset x, for a caret.
    int32_t GetCharIndexAt(const char* text, int32_t n, float x) const;

    // One line at (x, y), no alignment, line breaks not read. flag goes to
    // every glyph's draw as its specular colour. Always 0.
    int32_t DrawString(float x, float y, uint32_t colour, int32_t flag, float scale, const char* text);
    // Formats, breaks into lines (line feed, carriage return, or a backslash
    // and "n"; with wrap on, also at spaces), aligns each line at x and draws
    // them downward. Always 0.
    int32_t DrawText(float x, float y, uint32_t colour, int32_t flag, float scale, const char* fmt, ...)
        __attribute__((format(printf, 7, 8)));
    void DrawTextF(float x, float y, uint32_t colour, const char* fmt, ...) __attribute__((format(printf, 5, 6)));
    void DrawTextScaledF(float x, float y, uint32_t colour, float scale, const char* fmt, ...)
        __attribute__((format(printf, 6, 7)));
    // One line aligned at x; line breaks are not read. Always 0.
    int32_t DrawAlignedF(float x, float y, uint32_t colour, int32_t flag, float scale, const char* fmt, ...)
        __attribute__((format(printf, 7, 8)));

private:
    struct Glyph {
        bool present = false;
        int32_t texture = -1;  // resource manager id
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    void ClearGlyphs();
    float Advance(unsigned char c) const;
    // Breaks text into lines, aligns and draws them.
    void DrawLines(float x, float y, uint32_t colour, int32_t flag, float scale, const char* text);
    float AlignedX(float x, float width) const;

    Glyph glyphs[256];
    std::vector<unsigned char> data;
    uint32_t spacing = 2;
    uint32_t spaceWidth = 0;
    uint32_t height = 0;
    uint32_t lineHeight = 0;
    uint32_t alignment = kAlignCentre;
    int32_t wrap = 0;
    float wrapWidth = 0.0f;
    std::vector<std::string> lines;
};
