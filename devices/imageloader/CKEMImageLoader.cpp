// Decoding image files into CKEMImage objects, and the exported functions that
// create and free images on this library's side.
#include "devices/imageloader/CKEMImageLoader.h"

#include "platform/win32/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/imageloader/StbImageConfig.h"

namespace {

// Room for a picture at the largest side the decoder accepts stored without
// any compression (4096 x 4096 x 4 bytes and the format's overhead).
constexpr uint64_t kMaxImageFileBytes = 80u << 20;

constexpr int kMaxJpegTableSegments = 1024;

bool ReadWholeFile(const char* file, std::vector<unsigned char>& bytes)
{
    return ReadRegularFile(file, kMaxImageFileBytes, bytes) && !bytes.empty();
}

// The JPEG decoder builds each Huffman table in a 257-entry array without
// checking that the table's 16 code counts add up to at most 256, so a damaged
// file writes past it. Every table that can reach the decoder is checked here
// first: each FF C4 sequence is read as the decoder reads a table segment. A
// stray FF C4 inside other data may refuse a sound file, never pass a bad one.
bool JpegHuffmanTablesFit(const std::vector<unsigned char>& bytes) {
    // The decoder takes a file for a JPEG when its first marker, after any
    // number of FF fill bytes, is the start of image.
    if (bytes.empty() || bytes[0] != 0xFF)
        return true;
    size_t start = 1;
    while (start < bytes.size() && bytes[start] == 0xFF)
        ++start;
    if (start >= bytes.size() || bytes[start] != 0xD8)
        return true;
    auto byteAt = [&](size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0; };  // 0 past the end, as the decoder
    // A picture holds a few tables (its thumbnails a few more) and its coded
    // data escapes every FF; far more FF C4 sequences than that are refused
    // rather than each walked through up to 64 KB of table data.
    int tableSegments = 0;
    for (size_t marker = start; marker + 1 < bytes.size(); ++marker) {
        if (bytes[marker] != 0xFF || bytes[marker + 1] != 0xC4)
            continue;
        if (++tableSegments > kMaxJpegTableSegments)
            return false;
        size_t pos = marker + 2;
        long left = long(byteAt(pos) << 8 | byteAt(pos + 1)) - 2;
        pos += 2;
        while (left > 0 && pos < bytes.size()) {
            unsigned codes = 0;
            for (size_t i = 0; i < 16; ++i)
                codes += byteAt(pos + 1 + i);
            if (codes > 256)
                return false;
            pos += 17 + codes;
            left -= 17 + long(codes);
        }
    }
    return true;
}

}  // namespace

// Reads and decodes one file; a friend of CKEMImage, as it fills the pixels in place.
class CKEMImageFileDecoder {
public:
    static CKEMImage* Decode(const char* file);
};

CKEMImage* CKEMLoadImage(const char* file) {
    if (!file)
        return nullptr;
    return CKEMImageFileDecoder::Decode(file);
}

CKEMImage* CKEMImageFileDecoder::Decode(const char* file) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(file, bytes) || !JpegHuffmanTablesFit(bytes))
        return nullptr;

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4), &stbi_image_free);
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;

    CKEMImage* image = new CKEMImage;
    image->SetSize(uint32_t(width), uint32_t(height));
    if (image->pixels.size() != size_t(width) * size_t(height)) {
        delete image;
        return nullptr;
    }
    // Grey + alpha and RGBA files carry alpha (also a PNG's transparent colour, which the decoder expands).
    image->SetAlpha(channels == 2 || channels == 4);
    const stbi_uc* p = rgba.get();
    for (uint32_t& pixel : image->pixels) {
        pixel = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        p += 4;
    }
    return image;
}

CKEMImage* CKEMCreateImage() { return new CKEMImage; }

void CKEMDestroyImage(CKEMImage* image) { delete image; }

void CKEMDestroyImageArray(CKEMImage* parts) { delete[] parts; }

void CKEMDestroyOffsetArray(int* offsets) { delete[] offsets; }
