// A picture larger than one texture, held as pieces, each a texture of its
// own with its place in the picture. The resource manager makes them by file
// name, drops their pieces before a device reset and reads the file again
// after it; the backgrounds draw them stretched into a screen rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKEMTexture;

class CKEMCompoundImage {
public:
    struct Piece {
        float x, y;           // offset in the picture, pixels
        float width, height;  // size, pixels
        CKEMTexture* texture; // owned
    };

    CKEMCompoundImage() = default;
    ~CKEMCompoundImage();
    CKEMCompoundImage(const CKEMCompoundImage&) = delete;
    CKEMCompoundImage& operator=(const CKEMCompoundImage&) = delete;

    // Keeps the piece size and path, then Reload.
    int32_t Load(uint32_t pieceWidth, uint32_t pieceHeight, const char* path);
    // Reads the file again into pieces of at most the piece size; E_FAIL when
    // it cannot be read, or the first failure of a piece's texture.
    int32_t Reload();
    // Deletes every piece texture; path and piece size stay. 0.
    int32_t InvalidateDeviceObjects();
    // The whole picture stretched into dest (left, top, right, bottom), tinted by colour.
    void Draw(const float dest[4], uint32_t colour);

    const std::vector<Piece>& GetPieces() const { return pieces; }
    const std::string& GetPath() const { return path; }

private:
    std::string path;
    uint32_t pieceWidth = 0, pieceHeight = 0;
    std::vector<Piece> pieces;
};
