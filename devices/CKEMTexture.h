// A texture of the render device. Only CKEMRenderDevice::CreateTexture makes
// them; the caller owns each one and deletes it through its destructor. An
// image larger than the device's part size (GetMaxTextureSize, 256 x 256) is
// held as parts, each a texture of its own; the game reads the part list and
// the part sizes directly, so the data members belong to the contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CKEMImage;
class CKEMTexture;

// One part of a divided image. Parts on the right and bottom edges may be smaller than the part size.
struct CKEMTexturePart {
    float x, y;            // offset of the part's top-left corner in the whole image, pixels
    float width, height;   // size of the part image, pixels
    CKEMTexture* texture;  // the part's own texture, owned by the divided texture
};
static_assert(offsetof(CKEMTexturePart, x) == 0 && offsetof(CKEMTexturePart, y) == 4 &&
              offsetof(CKEMTexturePart, width) == 8 && offsetof(CKEMTexturePart, height) == 12 &&
              offsetof(CKEMTexturePart, texture) == 16,
              "CKEMTexturePart field order");
static_assert(sizeof(CKEMTexturePart) == (16 + sizeof(CKEMTexture*) + alignof(CKEMTexture*) - 1) /
                                             alignof(CKEMTexture*) * alignof(CKEMTexture*),
              "CKEMTexturePart holds four floats and a pointer, nothing else");

class CKEMTexture {
public:
    // Releases the surface, deletes the part textures, destroys an image it holds.
    virtual ~CKEMTexture() {}

    // Keeps both names and the mip flag, then runs RestoreDeviceObjects and returns
    // its result: CKEM_FAILED_LOAD_TEXTURE when the image cannot be loaded (a missing
    // alpha file is ignored), CKEM_FAILED_CREATE_TEXTURE when no surface can be made.
    virtual int Load(const char* file, const char* alphaFile, int mipmaps, int unused1, int unused2,
                     int unused3) = 0;
    // Builds the texture from image; the caller keeps ownership of it.
    virtual int LoadFromImage(CKEMImage* image, int mipmaps, int unused1, int unused2, int unused3) = 0;
    // No effect; E_FAIL.
    virtual int Reserved3(int a, int b, int c, int d, int e, int f) = 0;
    // A 32-bit surface of the image's size holding a copy of every pixel; null image: E_FAIL.
    virtual int CopyFromImage(CKEMImage* image, int unused1, int unused2, int unused3, int unused4) = 0;
    // Surface size: powers of two, at least the image size. The image lies in the
    // top-left corner, so it spans u = imageWidth / GetWidth(), v = imageHeight / GetHeight().
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Releases the surface (a divided texture deletes its parts); 0. Called before a device reset.
    virtual int InvalidateDeviceObjects() = 0;
    // (Re)loads the image and rebuilds the surface or the parts. Called after a device reset.
    virtual int RestoreDeviceObjects() = 0;
    // 1 when the image is held as parts.
    virtual int IsSplit() = 0;
    virtual void CreateRenderTarget(int width, int height) = 0;

    // Parts of a divided image (empty when held whole), column by column from the
    // left, each column from the top: pixel (x, y) lies in part
    // rows * floor(x / partWidth) + floor(y / partHeight).
    std::vector<CKEMTexturePart> parts;
    uint32_t columns = 0;      // ceil(imageWidth / partWidth)
    uint32_t rows = 0;         // ceil(imageHeight / partHeight)
    uint32_t partWidth = 0;    // the device's part size (256 when it reports 0)
    uint32_t partHeight = 0;
    uint32_t imageWidth = 0;   // size of the loaded image, pixels
    uint32_t imageHeight = 0;

protected:
    CKEMTexture() {}
    CKEMTexture(const CKEMTexture&) = delete;
    CKEMTexture& operator=(const CKEMTexture&) = delete;
};
