// Writes bitmap font files (".fnt": 1024 records of 156 bytes) for the font tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fonttest {

struct GlyphRecord {
    std::string texture;
    uint32_t x, y, width, height;
    unsigned char character;
};

inline std::string FontBytes(const std::vector<GlyphRecord>& records)
{
    std::string bytes(159744, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        char* record = bytes.data() + i * 156;
        memcpy(record, records[i].texture.data(), records[i].texture.size());
        const uint32_t fields[4] = {records[i].x, records[i].y, records[i].width, records[i].height};
        for (int f = 0; f < 4; ++f)
            for (int b = 0; b < 4; ++b)
                record[128 + f * 4 + b] = char((fields[f] >> (8 * b)) & 0xFF);
        record[144] = char(records[i].character);
    }
    return bytes;
}

inline void WriteFont(const std::string& path, const std::vector<GlyphRecord>& records, size_t size = 159744)
{
    std::string bytes = FontBytes(records);
    bytes.resize(size, '\0');
    std::ofstream(path, std::ios::binary) << bytes;
}

// The test font: solid white glyphs cut from media/images/white.png (32 x 32),
// each its own width and 12 pixels high; the space is 6 wide.
inline std::vector<GlyphRecord> TestGlyphs()
{
    return {
        {"white.png", 0, 0, 6, 12, ' '},  {"white.png", 0, 0, 10, 12, 'A'}, {"white.png", 0, 0, 8, 12, 'B'},
        {"white.png", 0, 0, 30, 12, 'W'}, {"white.png", 0, 0, 5, 12, '5'},  {"white.png", 0, 0, 7, 12, '0'},
        {"white.png", 0, 0, 9, 12, '%'},  {"white.png", 0, 0, 11, 12, 'd'}, {"white.png", 0, 0, 20, 12, 'A'},
    };
}

} // namespace fonttest
