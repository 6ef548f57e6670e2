/*
 * Splits one image file into textures of at most the piece size and draws them together, scaled
 * into a rectangle. Load stores the piece size and path, and Reload frees the current textures,
 * reads the file again, divides it with the loader's GetDevidedImage and makes one texture per
 * piece, keeping each piece's offset and size. Draw finds the picture's extent from the pieces'
 * far edges rather than from a stored size.
 */
#include "engine/CKEMCompoundImage.h"

#include "core/CKEMCore.h"
#include "devices/CKEMRenderDevice.h"
#include "devices/CKEMTexture.h"
#include "devices/imageloader/CKEMImageLoader.h"
#include "engine/CKEMRenderer.h"

#include <algorithm>

CKEMCompoundImage::~CKEMCompoundImage()
{
    InvalidateDeviceObjects();
}

int32_t CKEMCompoundImage::Load(uint32_t width, uint32_t height, const char* file)
{
    pieceWidth = width;
    pieceHeight = height;
    path = file ? file : "";
    return Reload();
}

int32_t CKEMCompoundImage::Reload()
{
    // The old pieces go first, so a failed read leaves no pieces rather than a stale set.
    InvalidateDeviceObjects();
    CKEMImage* image = path.empty() ? nullptr : CKEMLoadImage(path.c_str());
    if (!image) {
        if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
            log->PrintLog("[RESOURCE MANAGER] Failed load image: %s", path.c_str());
        return E_FAIL;
    }
    CKEMImage* parts = nullptr;
    int count = 0;
    int* offsets = nullptr;
    image->GetDevidedImage(pieceWidth, pieceHeight, parts, count, offsets);

    int32_t hr = 0;
    for (int i = 0; i < count; ++i) {
        CKEMTexture* texture = nullptr;
        hr = g_pRenderDevice ? g_pRenderDevice->CreateTexture(&texture) : CKEM_NO_3DDEVICE;
        if (hr >= 0 && !texture)
            hr = E_OUTOFMEMORY;
        // On the first failure the loop stops; the pieces made so far stay in pieces, and hr
        // carries the error out. A file that divides into no pieces returns 0 with none.
        if (hr < 0) {
            delete texture;
            break;
        }
        uint32_t w = 0, h = 0;
        parts[i].GetSize(w, h);
        texture->LoadFromImage(&parts[i], 0, 0, 2, 1);
        pieces.push_back({float(offsets[2 * i]), float(offsets[2 * i + 1]), float(w), float(h), texture});
    }
    CKEMDestroyImageArray(parts);
    CKEMDestroyOffsetArray(offsets);
    CKEMDestroyImage(image);
    return hr < 0 ? hr : 0;
}

int32_t CKEMCompoundImage::InvalidateDeviceObjects()
{
    for (Piece& piece : pieces)
        delete piece.texture;
    pieces.clear();
    return 0;
}

void CKEMCompoundImage::Draw(const float dest[4], uint32_t colour)
{
    float maxX = 0.0f, maxY = 0.0f;
    for (const Piece& piece : pieces) {
        maxX = std::max(maxX, piece.x + piece.width);
        maxY = std::max(maxY, piece.y + piece.height);
    }
    // With no pieces, or pieces with no extent, nothing is drawn and the divisions below never see
    // zero.
    if (!g_pRenderer || maxX <= 0.0f || maxY <= 0.0f)
        return;
    // Picture pixels to destination pixels: pieces ending at 512 x 256 drawn into (0, 0, 1024,
    // 256) give sx 2 and sy 1, so a piece at x 256 starts at left 512 and is 512 wide per 256 of
    // its own.
    const float sx = (dest[2] - dest[0]) / maxX, sy = (dest[3] - dest[1]) / maxY;
    for (const Piece& piece : pieces) {
        const float src[4] = {0.0f, 0.0f, piece.width, piece.height};
        const float left = dest[0] + piece.x * sx, top = dest[1] + piece.y * sy;
        const float dst[4] = {left, top, left + piece.width * sx, top + piece.height * sy};
        g_pRenderer->DrawImageColor(piece.texture, src, dst, colour, 0);
    }
}
