/*
 * Builds a table of the 24 cube corners once, face by face in +x, -x, +y, -y, +z, -z order. It
 * writes vertices from that table for whole cubes, for chosen faces, or as copies of a prebuilt
 * cube moved to a new centre, and writes the shared index pattern of two triangles per face.
 */
#include "game/FCubeGeometry.h"

namespace {

struct Corner {
    float x, y, z;     // -1 or 1
    float nx, ny, nz;  // the face's normal
    int32_t right;     // takes the rectangle's right u
    int32_t bottom;    // takes the rectangle's bottom v
};

// Per face the normal n and in-face axes a, b with a x b = n; corners run
// -a-b, +a-b, +a+b, -a+b, which is clockwise seen from outside.
struct Table {
    Corner corners[kCubeVertices];
    Table()
    {
        // Each row of faces names n, a and b by index into axes, and a x b = n holds for every
        // row: for +x, y x z = x; for -x, z x y = -x.
        static const float axes[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
        static const int faces[6][3] = {{0, 1, 2}, {3, 2, 1}, {1, 2, 0}, {4, 0, 2}, {2, 0, 1}, {5, 1, 0}};
        static const int steps[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        int k = 0;
        for (const auto& face : faces) {
            const float* n = axes[face[0]];
            const float* a = axes[face[1]];
            const float* b = axes[face[2]];
            for (const auto& s : steps) {
                Corner& c = corners[k++];
                // n plus or minus a and b gives a corner whose coordinates are each plus or minus
                // 1; WriteCubeFaces scales it by half.
                c.x = n[0] + a[0] * s[0] + b[0] * s[1];
                c.y = n[1] + a[1] * s[0] + b[1] * s[1];
                c.z = n[2] + a[2] * s[0] + b[2] * s[1];
                c.nx = n[0];
                c.ny = n[1];
                c.nz = n[2];
                // The corners map in turn to (left, bottom), (right, bottom), (right, top) and
                // (left, top) of the rectangle.
                c.right = s[0] > 0;
                c.bottom = s[1] < 0;  // b points up the image
            }
        }
    }
};

const Table& Corners()
{
    // Built once, on the first call, then shared.
    static const Table table;
    return table;
}

} // namespace

int32_t WriteCubeFaces(CKEMVertex* out, const CKEMVector3& centre, const CKEMVector3& half, uint32_t colour,
                       const CKEMVector4& rect, uint8_t faces)
{
    int32_t written = 0;
    const Corner* c = Corners().corners;
    // c moves past every face, even a skipped one, so it stays aligned with the table, while out
    // moves only for written faces, so those come out packed.
    for (int32_t face = 0; face < 6; ++face, c += kFaceVertices) {
        if (!(faces & (1u << face)))
            continue;
        for (int32_t i = 0; i < kFaceVertices; ++i, ++out) {
            const Corner& k = c[i];
            out->x = centre.x + k.x * half.x;
            out->y = centre.y + k.y * half.y;
            out->z = centre.z + k.z * half.z;
            out->nx = k.nx;
            out->ny = k.ny;
            out->nz = k.nz;
            out->diffuse = colour;
            // Both texture coordinate sets get the same corner of rect.
            out->u0 = out->u1 = k.right ? rect.z : rect.x;
            out->v0 = out->v1 = k.bottom ? rect.w : rect.y;
        }
        ++written;
    }
    return written;
}

int32_t WriteCubeFacesFrom(CKEMVertex* out, const CKEMVertex* around, const CKEMVector3& centre, uint8_t faces)
{
    int32_t written = 0;
    for (int32_t face = 0; face < 6; ++face, around += kFaceVertices) {
        if (!(faces & (1u << face)))
            continue;
        // The copy carries the normal, colour and texture coordinates, so around must already have
        // the wanted colour and rect.
        for (int32_t i = 0; i < kFaceVertices; ++i, ++out) {
            *out = around[i];
            // around[i].x is the corner's offset, so this is the sum WriteCubeFaces makes.
            out->x = centre.x + around[i].x;
            out->y = centre.y + around[i].y;
            out->z = centre.z + around[i].z;
        }
        ++written;
    }
    return written;
}

void WriteCubeVertices(CKEMVertex* out, const CKEMVector3& centre, const CKEMVector3& half, uint32_t colour,
                       const CKEMVector4& rect)
{
    WriteCubeFaces(out, centre, half, colour, rect, kAllCubeFaces);
}

void WriteCubeIndices(uint16_t* out, uint16_t first)
{
    // Two triangles per face, 0-1-3 and 3-1-2, both turning the same way as the corners 0-1-2-3.
    static const uint16_t pattern[6] = {0, 1, 3, 3, 1, 2};
    for (uint16_t face = 0; face < 6; ++face)
        for (uint16_t i : pattern)
            *out++ = static_cast<uint16_t>(first + face * 4 + i);
}
