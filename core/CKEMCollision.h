// Ray and segment tests. The board picks the cube under the mouse with
// CKEMRayAABBCollide on a long segment from the camera, keeping the smallest t.
// A miss is 0 and leaves the record untouched; a null record asks only for
// the yes/no answer.
#pragma once

#include "core/CKEMExport.h"
#include "core/CKEMMatrix.h"
#include "core/CKEMVector.h"

#include <type_traits>

struct CKEMCollisionInfo {
    CKEMVector3 point;  // the hit point
    CKEMVector3 normal; // the surface normal at the hit
    float t;            // where along the segment or ray the hit lies
};

static_assert(sizeof(CKEMCollisionInfo) == 28 && std::is_trivially_copyable_v<CKEMCollisionInfo>);

// The segment from origin to origin + dir·length against the box
// [boxMin, boxMax]. t is the fraction of the segment (0 to 1); the normal is
// the unit normal of the face hit. An origin inside the box hits at t 0 with
// the normal -dir (not normalised).
CKEM_API int CKEMRayAABBCollide(const CKEMVector3& origin, const CKEMVector3& dir, float length,
                                const CKEMVector3& boxMin, const CKEMVector3& boxMax, CKEMCollisionInfo* info);

// The ray from origin along dir (unbounded) against a box of full extents
// size, centred on the origin of its own space and placed by the matrix box.
// t is in units of dir; the normal is the world-space unit normal of the face
// entered, or -dir when the ray starts inside the box.
CKEM_API int CKEMRayBoxCollide(const CKEMVector3& origin, const CKEMVector3& dir, const CKEMVector3& size,
                               const CKEMMatrix44& box, CKEMCollisionInfo* info);

// The intersection of the unbounded lines p1 + s·d1 and p2 + u·d2 into out;
// 0 when they are parallel (out unchanged).
CKEM_API int CKEM2DRayRayCollide(const CKEMVector2& p1, const CKEMVector2& d1, const CKEMVector2& p2,
                                 const CKEMVector2& d2, CKEMVector2& out);
