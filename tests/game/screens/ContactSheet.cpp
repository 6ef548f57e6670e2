/*
 * Each captured dialog frame is saved as a PNG in screenshots/dialogs under the build folder. The
 * contact sheet is then rebuilt from every PNG in that folder. Each frame is shrunk by box
 * averaging into a six-column grid on a light ground, with its file stem written below it. Every
 * PNG is written to a ".part" file and renamed into place, so no reader opens a half-written
 * image. A file lock lets one process at a time build the sheet.
 */
#include "tests/game/screens/ContactSheet.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_easy_font.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An 800 by 600 frame shrinks to a 266 by 200 cell, and each cell pixel is the mean of a 3 by 3
// source block.
constexpr int kShrink = 3;
constexpr int kColumns = 6;
constexpr int kGap = 10;
constexpr int kLabel = 16;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    void Fill(int x0, int y0, int x1, int y1, uint8_t value)
    {
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = value;
    }
};

// The text in stb's small vector font, dark on the sheet's light ground.
void Write(Picture& sheet, int x, int y, const std::string& text)
{
    // stb_easy_font gives four vertices of 16 bytes per quad, so each quad spans 16 floats. Floats
    // 0 and 1 hold the first corner and floats 8 and 9 hold the opposite one. Fill paints the box
    // between them in dark grey 40.
    static char buffer[64 * 1024];
    const int quads = stb_easy_font_print(float(x), float(y), const_cast<char*>(text.c_str()), nullptr, buffer,
                                          sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q, v += 16)
        sheet.Fill(int(v[0]), int(v[1]), int(v[8]), int(v[9]), 40);
}

void MakeSheet(const fs::path& folder, const fs::path& out)
{
    std::vector<fs::path> frames;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            frames.push_back(entry.path());
    std::sort(frames.begin(), frames.end());
    if (frames.empty())
        return;
    const int cellW = 800 / kShrink, cellH = 600 / kShrink;
    // The row count is rounded up: 7 frames give (7 + 5) / 6 = 2 rows.
    const int rows = int(frames.size() + kColumns - 1) / kColumns;
    Picture sheet;
    // Six 266-pixel cells with 10-pixel gaps give 10 + 6 * 276 = 1666 pixels of width.
    sheet.width = kGap + kColumns * (cellW + kGap);
    sheet.height = kGap + rows * (cellH + kLabel + kGap);
    sheet.rgb.assign(size_t(sheet.width) * size_t(sheet.height) * 3, 235);
    for (size_t i = 0; i < frames.size(); ++i) {
        int w = 0, h = 0, n = 0;
        uint8_t* image = stbi_load(frames[i].c_str(), &w, &h, &n, 3);
        // A frame that cannot be read keeps its grid slot, but the slot gets neither pixels nor a
        // label.
        if (!image)
            continue;
        const int left = kGap + int(i % kColumns) * (cellW + kGap);
        const int top = kGap + int(i / kColumns) * (cellH + kLabel + kGap);
        // Copying stops where the source has no full 3 by 3 block left. A smaller frame leaves
        // ground showing, and a larger one is cropped to the cell.
        for (int y = 0; y < cellH && (y + 1) * kShrink <= h; ++y)
            for (int x = 0; x < cellW && (x + 1) * kShrink <= w; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < kShrink; ++dy)
                        for (int dx = 0; dx < kShrink; ++dx)
                            sum += image[(size_t(y * kShrink + dy) * size_t(w) + size_t(x * kShrink + dx)) * 3 +
                                         size_t(c)];
                    sheet.rgb[(size_t(top + y) * size_t(sheet.width) + size_t(left + x)) * 3 + size_t(c)] =
                        uint8_t(sum / (kShrink * kShrink));
                }
        stbi_image_free(image);
        Write(sheet, left, top + cellH + 4, frames[i].stem().string());
    }
    const fs::path temporary = out.string() + ".part";
    // When the write fails, the previous sheet stays as it was.
    if (stbi_write_png(temporary.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3))
        fs::rename(temporary, out);
}

} // namespace

void AddToContactSheet(const std::string& name, const harness::FramePicture& frame)
{
    const fs::path shots = fs::path(QUILLMERE_BINARY_DIR) / "screenshots";
    const fs::path folder = shots / "dialogs";
    fs::create_directories(folder);
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.Pixels().size() * 3);
    // Pixels are read as 0x..RRGGBB; the top byte is dropped and the rest becomes R, G, B bytes.
    for (uint32_t p : frame.Pixels())
        rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    const fs::path file = folder / (name + ".png");
    const fs::path temporary = file.string() + ".part";
    if (!stbi_write_png(temporary.c_str(), frame.Width(), frame.Height(), 3, rgb.data(), frame.Width() * 3))
        return;
    fs::rename(temporary, file);
    // Programs on other displays may be adding theirs: one sheet maker at a time, and the last
    // one sees every frame written before it.
    const int lock = open((shots / ".contact_sheet.lock").c_str(), O_CREAT | O_RDWR, 0644);
    // If the lock file cannot be opened, the sheet is still built, just without the lock.
    if (lock >= 0)
        flock(lock, LOCK_EX);
    MakeSheet(folder, shots / "contact_sheet.png");
    if (lock >= 0) {
        flock(lock, LOCK_UN);
        close(lock);
    }
}
