/*
 * Draws a top-down preview of the first model's shape in the plane, with one cube image per cell.
 * OnLoaded loads the cube texture once, and each redraw calls Draw. Draw sizes one cube so the
 * shape's grid fits the plane, centres the cells' bounding box, and draws the cells with z rising
 * upward on screen.
 */
#include "game/screens/FPlane.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FFormHolderBase.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"

#include <algorithm>
#include <cmath>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FPlane, "FPlane", CKEMUI_KIND_PLANE);

int32_t FPlane::OnRedraw(CKEMUIMessage*)
{
    Draw();
    return 0;
}

int32_t FPlane::OnLoaded()
{
    if (g_pResourceManager)
        g_pResourceManager->LoadTexture("cubic.png", &cubeTexture);
    return 0;
}

void FPlane::Draw()
{
    if (!levelSettings || !g_pRenderer || !g_pResourceManager || levelSettings->GetModelCount() < 1)
        return;
    CKEMTexture* cube = g_pResourceManager->GetTexture(cubeTexture);
    const FFormHolderBase* shape = levelSettings->GetModel(0)->GetFormHolder();
    if (!cube || !shape || shape->GetCells().empty() || shape->GetSizeX() < 1 || shape->GetSizeZ() < 1)
        return;
    const float tw = float(cube->imageWidth), th = float(cube->imageHeight);
    float px, py;
    GetScreenPosition(px, py);
    // The scale is the number of whole textures that fit per axis, divided by the shape's size on
    // that axis, and the smaller axis wins. For example, width 200 and tw 32 give 6, and 6/3 cells
    // is 2; height 100 gives 3, and 3/3 is 1; so s is 1 and each cell is 32x32.
    const float s = std::min(std::floor(width / tw) / float(shape->GetSizeX()),
                             std::floor(height / th) / float(shape->GetSizeZ()));
    const float cw = tw * s, ch = th * s;
    int32_t minX = shape->GetCells()[0].x, maxX = minX, minZ = shape->GetCells()[0].z, maxZ = minZ;
    for (const FFormCell& c : shape->GetCells()) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z);
        maxZ = std::max(maxZ, c.z);
    }
    // Centres the cells' bounding box on the plane; the extra half cell allows for drawing each
    // image from its top-left corner. With minX 0 and maxX 2, cells span from centre-1.5cw to
    // centre+1.5cw.
    const float ox = px + width / 2.0f - float(minX + maxX) * cw / 2.0f - cw / 2.0f;
    // The sign is the reverse of x's because screen y grows downward while z grows upward.
    const float oy = py + height / 2.0f + float(minZ + maxZ) * ch / 2.0f - ch / 2.0f;
    const float src[4] = {0, 0, tw, th};
    // Seen from above with z growing upward.
    for (const FFormCell& c : shape->GetCells()) {
        const float x = ox + float(c.x) * cw, y = oy - float(c.z) * ch;
        const float dst[4] = {x, y, x + cw, y + ch};
        g_pRenderer->DrawImageDefaultColor(cube, src, dst);
    }
}
