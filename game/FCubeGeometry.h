// The 24 vertices and 36 indices of one cube: four corners per face with the
// face's outward normal, each face turning clockwise seen from outside (the
// device culls counter-clockwise faces). Shared by the board's cubes, its
// particles and the decorative models built in code.
#pragma once

#include "core/CKEMCore.h"
#include "devices/CKEMRenderRecords.h"

#include <cstdint>

constexpr int32_t kCubeVertices = 24;
constexpr int32_t kCubeIndices = 36;
constexpr int32_t kFaceVertices = 4;
constexpr int32_t kFaceIndices = 6;

// One bit per face, in the order the faces are written: +x, -x, +y, -y, +z,
// -z (the board's directions 0..5).
constexpr uint8_t kAllCubeFaces = 0x3F;

// Writes kCubeVertices vertices: a box of the given half size around centre,
// every face mapped to rect (left u, top v, right u, bottom v).
void WriteCubeVertices(CKEMVertex* out, const CKEMVector3& centre, const CKEMVector3& half, uint32_t colour,
                       const CKEMVector4& rect);
// As WriteCubeVertices, only the faces whose bits are set, each still in its
// place in the order; returns how many faces were written (4 vertices each).
// The indices of n whole cubes serve 6 n such faces.
int32_t WriteCubeFaces(CKEMVertex* out, const CKEMVector3& centre, const CKEMVector3& half, uint32_t colour,
                       const CKEMVector4& rect, uint8_t faces);
// As WriteCubeFaces, copying from `around`: the kCubeVertices vertices of a
// cube of the same look at the origin (WriteCubeVertices around (0, 0, 0)).
// The same vertices, for less work per cube.
int32_t WriteCubeFacesFrom(CKEMVertex* out, const CKEMVertex* around, const CKEMVector3& centre, uint8_t faces);
// Writes kCubeIndices indices for the cube whose vertices start at first.
void WriteCubeIndices(uint16_t* out, uint16_t first);
