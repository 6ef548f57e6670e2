// The image loader library: decodes image files (PNG and JPEG, the format
// taken from the content, so a name without extension works) into CKEMImage
// objects with 32-bit 0xAARRGGBB pixels. The game links against it; the render
// plug-in links against it and also looks CKEMLoadImage up by name at every
// device set-up. Images made here are freed here, through the functions below.
#pragma once

#include <cstdint>
#include <vector>

#define CKEM_IMAGELOADER_API __attribute__((visibility("default")))

class CKEMImage;
extern "C" {
// A new image decoded from the file, or null when it cannot be read.
CKEM_IMAGELOADER_API CKEMImage* CKEMLoadImage(const char* file);
}

class CKEM_IMAGELOADER_API CKEMImage {
public:
    CKEMImage();
    ~CKEMImage();
    CKEMImage(const CKEMImage& other);
    CKEMImage& operator=(const CKEMImage& other);

    void GetSize(uint32_t& width, uint32_t& height) const;
    // Allocates width x height pixels, all 0; drops the mip levels. A size that
    // cannot be allocated leaves an empty 0 x 0 image.
    void SetSize(uint32_t width, uint32_t height);
    // Marks the image as having (non-zero) or not having an alpha channel.
    void SetAlpha(int alpha);
    int HasAlpha() const;

    // Every pixel becomes color (0xAARRGGBB).
    void Fill(uint32_t color);
    // Copies source into the top-left corner, clipped to this image.
    void Blit(const CKEMImage* source);
    // The alpha channel taken from a mask of the same size: the mask's own alpha
    // when it has one, else its grey level. A mask of another size is ignored.
    void AddAlphaFromImage(const CKEMImage* mask);
    // The pixel as 0xAARRGGBB; alpha is 0xFF for an image without alpha, and a
    // point outside the image gives 0.
    uint32_t GetTixel(uint32_t x, uint32_t y) const;
    // Row y's pixels as stored (alpha as decoded even when the image has none); null past the last row.
    const uint32_t* Row(uint32_t y) const;
    // What GetTixel adds to a stored pixel: opaque alpha (0xFF000000) for an image without alpha, else 0.
    uint32_t OpaqueBits() const;

    // Builds that many reductions, each half the size (at least 1) of the one
    // before, by averaging; 0, or E_FAIL for an empty image.
    int GenerateMipMaps(uint32_t levels);
    // The i-th reduction (0 = half size), owned by this image; null past the last.
    CKEMImage* GetMipMapLevel(uint32_t i);

    // Divides the image into parts of at most maxWidth x maxHeight: parts is a
    // new array of count images, offsets a new array of count (x, y) pairs (the
    // top-left corner of each part). Parts come column by column from the left,
    // each column from the top down. An image that fits (or a limit of 0) gives
    // one part; an empty image gives none (both arrays null). Free the arrays
    // with CKEMDestroyImageArray and CKEMDestroyOffsetArray.
    void GetDevidedImage(uint32_t maxWidth, uint32_t maxHeight, CKEMImage*& parts, int& count,
                         int*& offsets) const;

private:
    friend class CKEMImageFileDecoder;

    uint32_t width;
    uint32_t height;
    int32_t alpha;
    std::vector<uint32_t> pixels;  // row by row, 0xAARRGGBB
    std::vector<CKEMImage> mipmaps;
};

extern "C" {
// A new empty image.
CKEM_IMAGELOADER_API CKEMImage* CKEMCreateImage();
// Frees one image; null is accepted.
CKEM_IMAGELOADER_API void CKEMDestroyImage(CKEMImage* image);
// Free the arrays of CKEMImage::GetDevidedImage; null is accepted.
CKEM_IMAGELOADER_API void CKEMDestroyImageArray(CKEMImage* parts);
CKEM_IMAGELOADER_API void CKEMDestroyOffsetArray(int* offsets);
}

// CKEMLoadImage as found with GetProcAddress(module, "CKEMLoadImage").
typedef CKEMImage* (*CKEMLoadImageFunc)(const char* file);
