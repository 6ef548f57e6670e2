#include "core/CKEMCollision.h"

#include <cfloat>

int CKEMRayAABBCollide(const CKEMVector3& origin, const CKEMVector3& dir, float length, const CKEMVector3& boxMin,
                       const CKEMVector3& boxMax, CKEMCollisionInfo* info)
{
    const CKEMVector3 d = dir * length;

    // Per axis, the one face the segment could enter through.
    float t[3];
    float sign[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        sign[i] = 0.0f;
        if (origin[i] < boxMin[i]) {
            float gap = boxMin[i] - origin[i];
            if (gap > d[i])
                return 0; // never reaches the face (includes moving away)
            t[i] = gap / d[i];
            sign[i] = -1.0f;
            inside = false;
        } else if (origin[i] > boxMax[i]) {
            float gap = boxMax[i] - origin[i];
            if (gap < d[i])
                return 0;
            t[i] = gap / d[i];
            sign[i] = 1.0f;
            inside = false;
        } else {
            t[i] = -1.0f;
        }
    }

    if (inside) {
        if (info) {
            info->point = origin;
            info->normal = -dir;
            info->t = 0.0f;
        }
        return 1;
    }

    // The face entered last is the one hit; ties go to the earlier axis.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (t[i] > t[axis])
            axis = i;

    for (int j = 0; j < 3; ++j) {
        if (j == axis)
            continue;
        float coordinate = origin[j] + d[j] * t[axis];
        if (coordinate < boxMin[j] || coordinate > boxMax[j])
            return 0;
    }

    if (info) {
        info->point = origin + d * t[axis];
        info->normal = CKEMVector3(0.0f, 0.0f, 0.0f);
        info->normal[axis] = sign[axis];
        info->t = t[axis];
    }
    return 1;
}

int CKEMRayBoxCollide(const CKEMVector3& origin, const CKEMVector3& dir, const CKEMVector3& size,
                      const CKEMMatrix44& box, CKEMCollisionInfo* info)
{
    // Into box space; the parameter t is the same in both spaces.
    CKEMMatrix44 inverse;
    inverse.Inverse(box);
    CKEMVector3 o;
    o.TransformNormal(origin - box.T(), inverse);
    CKEMVector3 d;
    d.TransformNormal(dir, inverse);

    // Mirror so that the ray moves toward + on every axis.
    float mirror[3];
    for (int i = 0; i < 3; ++i) {
        mirror[i] = 1.0f;
        if (d[i] < 0.0f) {
            o[i] = -o[i];
            d[i] = -d[i];
            mirror[i] = -1.0f;
        }
    }

    const CKEMVector3 h = size * 0.5f;
    for (int i = 0; i < 3; ++i) {
        if (o[i] < -h[i] && d[i] <= 0.0f)
            return 0;
        if (o[i] > h[i])
            return 0; // beyond the far face and moving away
    }
    if (d.IsZero())
        return 0;

    float tmin = FLT_MIN;
    float tmax = FLT_MAX;
    int entered = -1; // the axis whose face the ray enters through; -1 from inside
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f)
            continue;
        float t1 = (-h[i] - o[i]) / d[i];
        if (t1 > tmin) {
            tmin = t1;
            entered = i;
        }
        float t2 = (h[i] - o[i]) / d[i];
        if (t2 < tmax)
            tmax = t2;
    }
    if (tmax < tmin)
        return 0;
    float t = tmin >= 0.0f ? tmin : tmax;
    if (t < 0.0f)
        return 0;

    if (info) {
        info->point = origin + dir * t;
        info->t = t;
        if (entered < 0) {
            info->normal = -dir;
        } else {
            // The entered face points against the (unmirrored) ray; normals
            // go back to world space through the inverse's transpose.
            CKEMVector3 n(0.0f, 0.0f, 0.0f);
            n[entered] = -mirror[entered];
            info->normal.TransformNormalTranspose(n, inverse).Normalize();
        }
    }
    return 1;
}

int CKEM2DRayRayCollide(const CKEMVector2& p1, const CKEMVector2& d1, const CKEMVector2& p2, const CKEMVector2& d2,
                        CKEMVector2& out)
{
    const CKEMVector2 b(p1.x + d1.x, p1.y + d1.y);
    const CKEMVector2 e(p2.x + d2.x, p2.y + d2.y);
    float k = d1.y * d2.x - d1.x * d2.y;
    if (k > -1e-6f && k < 1e-6f)
        return 0;
    float w = e.x * p2.y - p2.x * e.y;
    float q = p1.y * b.x - p1.x * b.y;
    float inverseK = 1.0f / k;
    out.x = (d1.x * w - d2.x * q) * inverseK;
    out.y = (d1.y * w - d2.y * q) * inverseK;
    return 1;
}
