// CKEMImage: 32-bit pixels in memory, and the operations the texture code and
// the compound images run on them (fill, blit, alpha masks, mip levels, parts).
#include "devices/imageloader/CKEMImageLoader.h"

#include "platform/win32/Win32Types.h"

#include <algorithm>
#include <new>

namespace {

// Larger images are refused rather than risking an allocation the process cannot survive.
const uint64_t kMaxPixels = uint64_t(1) << 28;

uint32_t Channel(uint32_t color, int shift) { return (color >> shift) & 0xFF; }

// Each channel of four colours averaged, rounded to nearest: (sum + 2) / 4. Two channels at a time,
// 16 bits apart, so the sums (at most 4 x 255 + 2) never reach the next channel.
uint32_t Average4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t lanes = 0x00FF00FFu;
    const uint32_t even = ((a & lanes) + (b & lanes) + (c & lanes) + (d & lanes) + 0x00020002u) >> 2;
    const uint32_t odd = (((a >> 8) & lanes) + ((b >> 8) & lanes) + ((c >> 8) & lanes) + ((d >> 8) & lanes) +
                          0x00020002u) >> 2;
    return (even & lanes) | ((odd & lanes) << 8);
}

}  // namespace

CKEMImage::CKEMImage() : width(0), height(0), alpha(0) {}
CKEMImage::~CKEMImage() = default;
CKEMImage::CKEMImage(const CKEMImage& other) = default;
CKEMImage& CKEMImage::operator=(const CKEMImage& other) = default;

void CKEMImage::GetSize(uint32_t& outWidth, uint32_t& outHeight) const {
    outWidth = width;
    outHeight = height;
}

void CKEMImage::SetSize(uint32_t newWidth, uint32_t newHeight) {
    mipmaps.clear();
    pixels.clear();
    width = height = 0;
    const uint64_t count = uint64_t(newWidth) * newHeight;
    if (count > kMaxPixels)
        return;
    try {
        pixels.assign(count, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    width = newWidth;
    height = newHeight;
}

void CKEMImage::SetAlpha(int hasAlpha) { alpha = hasAlpha != 0; }

int CKEMImage::HasAlpha() const { return alpha; }

void CKEMImage::Fill(uint32_t color) { std::fill(pixels.begin(), pixels.end(), color); }

void CKEMImage::Blit(const CKEMImage* source) {
    if (!source)
        return;
    const uint32_t w = std::min(width, source->width);
    const uint32_t h = std::min(height, source->height);
    // As GetTixel gives them.
    const uint32_t opaque = source->OpaqueBits();
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* from = &source->pixels[size_t(y) * source->width];
        uint32_t* to = &pixels[size_t(y) * width];
        for (uint32_t x = 0; x < w; ++x)
            to[x] = from[x] | opaque;
    }
}

void CKEMImage::AddAlphaFromImage(const CKEMImage* mask) {
    if (!mask || mask->width != width || mask->height != height)
        return;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t m = mask->pixels[i];
        const uint32_t a = mask->alpha ? Channel(m, 24) : (Channel(m, 16) + Channel(m, 8) + Channel(m, 0)) / 3;
        pixels[i] = (pixels[i] & 0x00FFFFFF) | (a << 24);
    }
    alpha = 1;
}

uint32_t CKEMImage::GetTixel(uint32_t x, uint32_t y) const {
    if (x >= width || y >= height)
        return 0;
    const uint32_t p = pixels[size_t(y) * width + x];
    return p | OpaqueBits();
}

uint32_t CKEMImage::OpaqueBits() const { return alpha ? 0 : 0xFF000000u; }

const uint32_t* CKEMImage::Row(uint32_t y) const { return y < height ? &pixels[size_t(y) * width] : nullptr; }

int CKEMImage::GenerateMipMaps(uint32_t levels) {
    mipmaps.clear();
    if (pixels.empty())
        return E_FAIL;
    // Past 32 halvings every side is 1 already; reserving them all keeps `previous` valid.
    levels = std::min(levels, 32u);
    mipmaps.reserve(levels);
    const CKEMImage* previous = this;
    for (uint32_t level = 0; level < levels; ++level) {
        CKEMImage mip;
        mip.SetSize(std::max(previous->width / 2, 1u), std::max(previous->height / 2, 1u));
        mip.alpha = alpha;
        // Each texel averages the 2 x 2 block below it (1 x 2 or 2 x 1 where a side is already 1).
        for (uint32_t y = 0; y < mip.height; ++y) {
            for (uint32_t x = 0; x < mip.width; ++x) {
                const uint32_t x0 = std::min(2 * x, previous->width - 1);
                const uint32_t x1 = std::min(2 * x + 1, previous->width - 1);
                const uint32_t y0 = std::min(2 * y, previous->height - 1);
                const uint32_t y1 = std::min(2 * y + 1, previous->height - 1);
                const uint32_t* row0 = &previous->pixels[size_t(y0) * previous->width];
                const uint32_t* row1 = &previous->pixels[size_t(y1) * previous->width];
                mip.pixels[size_t(y) * mip.width + x] = Average4(row0[x0], row0[x1], row1[x0], row1[x1]);
            }
        }
        mipmaps.push_back(std::move(mip));
        previous = &mipmaps.back();
    }
    return 0;
}

CKEMImage* CKEMImage::GetMipMapLevel(uint32_t i) { return i < mipmaps.size() ? &mipmaps[i] : nullptr; }

void CKEMImage::GetDevidedImage(uint32_t maxWidth, uint32_t maxHeight, CKEMImage*& parts, int& count,
                                int*& offsets) const {
    parts = nullptr;
    offsets = nullptr;
    count = 0;
    if (width == 0 || height == 0)
        return;
    const uint32_t partWidth = maxWidth ? std::min(maxWidth, width) : width;
    const uint32_t partHeight = maxHeight ? std::min(maxHeight, height) : height;
    const uint32_t columns = (width + partWidth - 1) / partWidth;
    const uint32_t rows = (height + partHeight - 1) / partHeight;
    count = int(columns * rows);
    parts = new CKEMImage[count];
    offsets = new int[size_t(count) * 2];
    // Column by column from the left, each column from the top: the game finds the
    // part of pixel (x, y) at rows * (x / partWidth) + y / partHeight.
    for (uint32_t column = 0; column < columns; ++column) {
        for (uint32_t row = 0; row < rows; ++row) {
            const uint32_t index = column * rows + row;
            const uint32_t left = column * partWidth, top = row * partHeight;
            CKEMImage& part = parts[index];
            part.SetSize(std::min(partWidth, width - left), std::min(partHeight, height - top));
            part.alpha = alpha;
            for (uint32_t y = 0; y < part.height; ++y)
                std::copy_n(&pixels[size_t(top + y) * width + left], part.width,
                            &part.pixels[size_t(y) * part.width]);
            offsets[2 * index] = int(left);
            offsets[2 * index + 1] = int(top);
        }
    }
}
