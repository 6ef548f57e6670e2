// The image loader on real files (tests/data/images, made by make-images.sh)
// and the image operations the texture code relies on.
#include "devices/imageloader/CKEMImageLoader.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <array>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Paths as the game writes them: backslashes, resolved by NativePath.
const char* const kImages = "..\\data\\images\\";

// Lets a unique_ptr free images through the loader's own CKEMDestroyImage instead of delete.
struct ImageDeleter {
    void operator()(CKEMImage* image) const { CKEMDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<CKEMImage, ImageDeleter>;

// A name is appended to the backslash prefix, so every fixture load also goes through the path
// translation.
ImagePtr Load(const std::string& name) { return ImagePtr(CKEMLoadImage((kImages + name).c_str())); }

// If SetSize cannot allocate, the image stays 0 x 0, as ImpossibleSizeLeavesAnEmptyImage shows;
// Blank does not check for that.
ImagePtr Blank(uint32_t width, uint32_t height) {
    ImagePtr image(CKEMCreateImage());
    image->SetSize(width, height);
    return image;
}

// Returns the size as a pair, so a test can compare width and height in one EXPECT_EQ.
std::pair<uint32_t, uint32_t> SizeOf(const CKEMImage& image) {
    uint32_t w = 0, h = 0;
    image.GetSize(w, h);
    return {w, h};
}

// The fixtures' formulas (make-images.sh).
uint32_t RgbaPixel(uint32_t x, uint32_t y) {
    // Texels are laid out alpha, red, green, blue from the high byte down. For example, at (1, 2)
    // alpha is 20 * 9 + 15 = 195, red 50, green 125 and blue 200, giving 0xC3327DC8.
    return (20 * (y * 4 + x) + 15) << 24 | (40 * x + 10) << 16 | (60 * y + 5) << 8 | 200;
}
uint32_t BigPixel(uint32_t x, uint32_t y) {
    // The low 8 bits of x and y go in red and green, and their high bits in blue's two nibbles, so
    // each of the 600 x 300 pixels is distinct. For example, (513, 257) gives 0xFF010121.
    return 0xFF000000 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8) << 4 | (y >> 8);
}

// Returns the largest difference of any one byte, so lossy JPEG output can be checked against a
// per-channel tolerance.
int ChannelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// The parts of GetDevidedImage, freed with the loader's own functions.
struct Division {
    CKEMImage* parts = nullptr;
    // count starts at -1, so a call that never writes it cannot pass for an empty result of 0.
    int count = -1;
    // offsets holds two ints per part: the part's x, then its y, in the source image.
    int* offsets = nullptr;
    Division(const CKEMImage& image, uint32_t maxWidth, uint32_t maxHeight) {
        image.GetDevidedImage(maxWidth, maxHeight, parts, count, offsets);
    }
    // Both arrays go back through the loader's own functions, which also accept the nulls an empty
    // image gives.
    ~Division() {
        CKEMDestroyImageArray(parts);
        CKEMDestroyOffsetArray(offsets);
    }
};

}  // namespace

TEST(CKEMImageLoader, PngWithAlphaKeepsEveryPixel) {
    ImagePtr image = Load("rgba.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(SizeOf(*image), std::make_pair(4u, 3u));
    EXPECT_EQ(image->HasAlpha(), 1);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(image->GetTixel(x, y), RgbaPixel(x, y)) << x << "," << y;
}

// An image without alpha reads back with every alpha byte forced to 0xFF.
TEST(CKEMImageLoader, PngWithoutAlphaIsOpaque) {
    ImagePtr image = Load("rgb.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->HasAlpha(), 0);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(image->GetTixel(x, y), RgbaPixel(x, y) | 0xFF000000) << x << "," << y;
}

// JPEG is lossy, so only each half's colour within 12 per channel is checked: (4, 8) lies in the
// left half of 32 columns and (27, 8) in the right.
TEST(CKEMImageLoader, JpegDecodes) {
    ImagePtr image = Load("photo.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(SizeOf(*image), std::make_pair(32u, 16u));
    EXPECT_EQ(image->HasAlpha(), 0);
    EXPECT_LE(ChannelDistance(image->GetTixel(4, 8), 0xFFDC1E1E), 12);   // red half
    EXPECT_LE(ChannelDistance(image->GetTixel(27, 8), 0xFF1E1EDC), 12);  // blue half
}

// With no extension to go by, the right decoder must be chosen from the file's bytes.
TEST(CKEMImageLoader, FormatComesFromTheContent) {
    ImagePtr png = Load("rgba_noext");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->HasAlpha(), 1);
    EXPECT_EQ(png->GetTixel(3, 2), RgbaPixel(3, 2));

    ImagePtr jpeg = Load("photo_noext");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(SizeOf(*jpeg), std::make_pair(32u, 16u));
}

// Every letter case in the path differs from the files on disk, and the load must still find
// rgb.png.
TEST(CKEMImageLoader, PathIsMatchedWithoutRegardToCase) {
    ImagePtr image(CKEMLoadImage("..\\DATA\\Images\\RGB.PNG"));
    ASSERT_TRUE(image);
    EXPECT_EQ(SizeOf(*image), std::make_pair(4u, 3u));
}

TEST(CKEMImageLoader, OneByOneImage) {
    ImagePtr image = Load("one.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(SizeOf(*image), std::make_pair(1u, 1u));
    EXPECT_EQ(image->GetTixel(0, 0), 0xFF123456u);
    // A texel outside the image reads as 0 rather than failing.
    EXPECT_EQ(image->GetTixel(1, 0), 0u);  // outside

    // An image no larger than the maximum comes back as a single part.
    Division whole(*image, 256, 256);
    ASSERT_EQ(whole.count, 1);
    EXPECT_EQ(whole.parts[0].GetTixel(0, 0), 0xFF123456u);

    // GenerateMipMaps answers 0 on success. Halving a 1 x 1 image leaves it 1 x 1, since a side
    // never drops to 0.
    EXPECT_EQ(image->GenerateMipMaps(2), 0);
    ASSERT_NE(image->GetMipMapLevel(1), nullptr);
    EXPECT_EQ(SizeOf(*image->GetMipMapLevel(1)), std::make_pair(1u, 1u));
}

// Truncated, corrupt, non-image, empty and missing files, the empty name and a null path must all
// give null.
TEST(CKEMImageLoader, UnreadableFilesGiveNull) {
    const char* const names[] = {"truncated.png", "truncated.jpg", "garbage.png", "text.png",
                                 "empty.png",     "missing.png",   ""};
    for (const char* name : names)
        EXPECT_EQ(Load(name), nullptr) << name;
    EXPECT_EQ(CKEMLoadImage(nullptr), nullptr);
}

// Every cut of a real file, and every single damaged byte, loads or gives null; never a crash
// or a read outside the file (run under the sanitizer build).
TEST(CKEMImageLoader, DamagedFilesNeverCrash) {
    for (const char* name : {"photo.jpg", "rgba.png"}) {
        std::ifstream in(std::string("../data/images/") + name, std::ios::binary);
        const std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(whole.empty()) << name;
        // One scratch file per process is rewritten for every attempt.
        const std::string path = testing::TempDir() + "damaged_image_" + std::to_string(getpid());
        auto tryLoad = [&](const std::vector<char>& bytes) {
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
            // Whatever the load returns, null or an image, is destroyed; CKEMDestroyImage accepts
            // null.
            CKEMDestroyImage(CKEMLoadImage(path.c_str()));
        };
        // Every prefix from 0 bytes up to one byte short of the whole file.
        for (size_t length = 0; length < whole.size(); ++length)
            tryLoad(std::vector<char>(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
        for (size_t i = 0; i < whole.size(); ++i) {
            std::vector<char> damaged = whole;
            // Each byte in turn is inverted, one at a time, on a fresh copy of the file.
            damaged[i] = char(~damaged[i]);
            tryLoad(damaged);
        }
        std::remove(path.c_str());
    }
}

// The render device divides images larger than its 256 x 256 part size; the
// game then finds the part of pixel (x, y) at rows * (x / 256) + y / 256.
TEST(CKEMImageLoader, DivisionIntoTextureParts) {
    struct Part {
        int x, y;
        uint32_t width, height;
    };
    struct Case {
        uint32_t width, height;
        std::vector<Part> parts;
    };
    // Parts run column by column, top before bottom. For 600 x 300 there are three columns (256,
    // 256, 88 wide) and two rows (256, 44 tall), so six parts.
    const Case cases[] = {
        {300, 200, {{0, 0, 256, 200}, {256, 0, 44, 200}}},
        {256, 256, {{0, 0, 256, 256}}},  // exactly one part: held whole
        {100, 60, {{0, 0, 100, 60}}},
        {600, 300,
         {{0, 0, 256, 256}, {0, 256, 256, 44}, {256, 0, 256, 256}, {256, 256, 256, 44}, {512, 0, 88, 256},
          {512, 256, 88, 44}}},
    };
    for (const Case& c : cases) {
        ImagePtr image = Blank(c.width, c.height);
        Division division(*image, 256, 256);
        ASSERT_EQ(division.count, int(c.parts.size())) << c.width << "x" << c.height;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            // The x offset of part i is at 2 * i and its y offset at 2 * i + 1.
            EXPECT_EQ(division.offsets[2 * i], c.parts[i].x) << c.width << "x" << c.height << " part " << i;
            EXPECT_EQ(division.offsets[2 * i + 1], c.parts[i].y) << c.width << "x" << c.height << " part " << i;
            EXPECT_EQ(SizeOf(division.parts[i]), std::make_pair(c.parts[i].width, c.parts[i].height));
        }
    }
}

TEST(CKEMImageLoader, DividedFileKeepsEveryPixelInItsPart) {
    ImagePtr image = Load("big.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(SizeOf(*image), std::make_pair(600u, 300u));
    Division division(*image, 256, 256);
    ASSERT_EQ(division.count, 6);
    // 300 rows need two parts of 256 vertically.
    const uint32_t rows = 2;
    // Every pixel of the image, found the way the game finds it, holds its own position.
    for (uint32_t y = 0; y < 300; ++y) {
        for (uint32_t x = 0; x < 600; ++x) {
            // For example, (520, 270) gives index 2 * 2 + 1 = 5, the bottom right part, at (8, 14)
            // inside it.
            const uint32_t index = rows * (x / 256) + y / 256;
            const CKEMImage& part = division.parts[index];
            const uint32_t px = x - uint32_t(division.offsets[2 * index]);
            const uint32_t py = y - uint32_t(division.offsets[2 * index + 1]);
            // An ASSERT stops at the first wrong pixel instead of reporting up to 180000 failures.
            ASSERT_EQ(part.GetTixel(px, py), BigPixel(x, y)) << x << "," << y;
        }
    }
    // Parts keep the alpha flag of the image they came from.
    EXPECT_EQ(division.parts[0].HasAlpha(), image->HasAlpha());
}

TEST(CKEMImageLoader, EmptyImageHasNoParts) {
    ImagePtr image(CKEMCreateImage());
    Division division(*image, 256, 256);
    EXPECT_EQ(division.count, 0);
    EXPECT_EQ(division.parts, nullptr);
    EXPECT_EQ(division.offsets, nullptr);
    // Mip maps of an empty image fail with a non-zero result.
    EXPECT_NE(image->GenerateMipMaps(1), 0);
}

// What the texture code does with an image smaller than its power-of-two surface.
TEST(CKEMImage, BlitIntoATransparentSurface) {
    ImagePtr source = Load("rgb.png");
    ASSERT_TRUE(source);
    ImagePtr surface = Blank(8, 4);
    // Alpha is turned on before the fill, so the stored 0 alpha reads back as 0 rather than being
    // forced to 0xFF.
    surface->SetAlpha(1);
    surface->Fill(0);
    // The blit copies the source to the surface's top left corner.
    surface->Blit(source.get());
    EXPECT_EQ(surface->GetTixel(3, 2), RgbaPixel(3, 2) | 0xFF000000);  // copied, opaque
    EXPECT_EQ(surface->GetTixel(4, 0), 0u);                            // beyond it: transparent black
    EXPECT_EQ(surface->GetTixel(0, 3), 0u);

    // A larger source is clipped to the target.
    ImagePtr small = Blank(2, 2);
    // The 8 x 4 surface goes into a 2 x 2 target, so only its top left 2 x 2 texels land.
    small->Blit(surface.get());
    EXPECT_EQ(small->GetTixel(1, 1), RgbaPixel(1, 1) | 0xFF000000);
    // A null source is passed only to show that the call returns.
    small->Blit(nullptr);
}

TEST(CKEMImage, FillSetsEveryPixel) {
    ImagePtr image = Blank(3, 2);
    image->Fill(0x80112233);
    EXPECT_EQ(image->GetTixel(2, 1), 0xFF112233u);  // no alpha channel: opaque
    image->SetAlpha(1);
    // Turning alpha on exposes the 0x80 that Fill stored all along.
    EXPECT_EQ(image->GetTixel(2, 1), 0x80112233u);
}

// A mask without alpha still sets the alpha of each texel. The expected alpha is 17 times the
// pixel's row-major index, for example 17 * 6 = 102 at (2, 1).
TEST(CKEMImage, AlphaFromAMask) {
    ImagePtr mask = Load("mask.png");
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->HasAlpha(), 0);

    ImagePtr image = Load("rgb.png");
    ASSERT_TRUE(image);
    image->AddAlphaFromImage(mask.get());
    EXPECT_EQ(image->HasAlpha(), 1);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(image->GetTixel(x, y), (RgbaPixel(x, y) & 0xFFFFFF) | (17 * (y * 4 + x)) << 24);

    // A mask with an alpha channel gives its alpha.
    ImagePtr alphaMask = Load("rgba.png");
    ImagePtr again = Load("rgb.png");
    again->AddAlphaFromImage(alphaMask.get());
    EXPECT_EQ(again->GetTixel(2, 1), RgbaPixel(2, 1));

    // A mask of another size leaves the image as it was.
    ImagePtr other = Load("rgb.png");
    ImagePtr wrongSize = Blank(2, 2);
    other->AddAlphaFromImage(wrongSize.get());
    other->AddAlphaFromImage(nullptr);
    EXPECT_EQ(other->HasAlpha(), 0);
    EXPECT_EQ(other->GetTixel(0, 0), RgbaPixel(0, 0) | 0xFF000000);
}

TEST(CKEMImage, MipMapsHalveAndAverage) {
    // A 256 x 256 image gives 7 levels, 128 x 128 down to 2 x 2. Level 0 is the first halving, not
    // the image itself.
    ImagePtr image = Blank(256, 256);
    image->Fill(0xFF204060);
    ASSERT_EQ(image->GenerateMipMaps(7), 0);
    for (uint32_t level = 0; level < 7; ++level) {
        const CKEMImage* mip = image->GetMipMapLevel(level);
        ASSERT_NE(mip, nullptr);
        EXPECT_EQ(SizeOf(*mip), std::make_pair(128u >> level, 128u >> level));
        EXPECT_EQ(mip->GetTixel(0, 0), 0xFF204060u);
    }
    // Only the 7 levels asked for exist; level 7 is null.
    EXPECT_EQ(image->GetMipMapLevel(7), nullptr);

    // A 2 x 2 block averages per channel, alpha included.
    ImagePtr block = Blank(2, 2);
    block->SetAlpha(1);
    block->Fill(0x00000000);
    ImagePtr corner = Blank(1, 1);
    corner->SetAlpha(1);
    corner->Fill(0xFFFF8040);
    block->Blit(corner.get());
    block->GenerateMipMaps(1);
    EXPECT_EQ(block->GetMipMapLevel(0)->GetTixel(0, 0), 0x40402010u);

    // Odd sides halve downwards and never reach 0.
    ImagePtr odd = Blank(5, 1);
    odd->GenerateMipMaps(3);
    EXPECT_EQ(SizeOf(*odd->GetMipMapLevel(0)), std::make_pair(2u, 1u));
    EXPECT_EQ(SizeOf(*odd->GetMipMapLevel(2)), std::make_pair(1u, 1u));
}

TEST(CKEMImage, ImpossibleSizeLeavesAnEmptyImage) {
    // The two sides cannot be allocated together, so SetSize leaves the image 0 x 0. Reads then
    // give 0 and Fill does nothing, and all three destroy functions accept null.
    ImagePtr image = Blank(0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(SizeOf(*image), std::make_pair(0u, 0u));
    EXPECT_EQ(image->GetTixel(0, 0), 0u);
    image->Fill(0xFFFFFFFF);
    CKEMDestroyImage(nullptr);
    CKEMDestroyImageArray(nullptr);
    CKEMDestroyOffsetArray(nullptr);
}

TEST(CKEMImage, MipMapTexelsAreTheRoundedChannelAverages) {
    std::vector<std::array<uint32_t, 4>> blocks = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},  // largest sums: nothing spills into the next channel
        {0x00000000, 0x00000000, 0x00000000, 0x00000000},
        {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
        {0x01010101, 0x01010101, 0x00000000, 0x00000000},  // 2/4 rounds up
        {0x01010101, 0x00000000, 0x00000000, 0x00000000},  // 1/4 rounds down
        {0x03030303, 0x00000000, 0x00000000, 0x00000000},  // 3/4 rounds up
    };
    // A fixed seed with a 32-bit linear congruential step gives the same 200 random blocks on
    // every run; the arithmetic wraps, as unsigned arithmetic does.
    uint32_t seed = 12345;
    for (int i = 0; i < 200; ++i) {
        std::array<uint32_t, 4> b;
        for (uint32_t& c : b)
            c = seed = seed * 1664525u + 1013904223u;
        blocks.push_back(b);
    }
    const std::string file = testing::TempDir() + "mipmap-block.png";
    // One 2 x 2 image per block, with alpha so that every byte counts.
    for (const auto& b : blocks) {
        std::vector<uint8_t> rgba;
        // Each ARGB texel is written as the PNG's R, G, B, A bytes.
        for (uint32_t c : b)
            for (int shift : {16, 8, 0, 24})
                rgba.push_back(uint8_t(c >> shift));
        // Stride 8 is two pixels of four bytes each.
        ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 4, rgba.data(), 8), 0);
        ImagePtr image(CKEMLoadImage(file.c_str()));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->GenerateMipMaps(1), 0);
        uint32_t want = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32_t sum = 0;
            for (uint32_t c : b)
                sum += (c >> shift) & 0xFF;
            // Adding 2 before dividing by 4 rounds to nearest, halves up: sums of 1, 2 and 3 give
            // 0, 1 and 1. The largest sum, 1020, gives 255, so no channel spills into the next.
            want |= ((sum + 2) / 4) << shift;
        }
        EXPECT_EQ(image->GetMipMapLevel(0)->GetTixel(0, 0), want)
            << std::hex << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
    }
}

// Row gives the stored pixels of a row (alpha as stored, even for an image without alpha), and
// nothing past the last row.
TEST(CKEMImage, RowsAreTheStoredPixels) {
    ImagePtr image = Blank(3, 2);
    image->Fill(0x12345678);
    ASSERT_NE(image->Row(1), nullptr);
    // Row returns the stored word, 0x12 alpha included, while GetTixel reports the same texel as
    // opaque because the image has no alpha.
    EXPECT_EQ(image->Row(1)[2], 0x12345678u);
    EXPECT_EQ(image->GetTixel(2, 1), 0xFF345678u);
    // Row 2 is one past the last row of a 2-row image.
    EXPECT_EQ(image->Row(2), nullptr);
}
