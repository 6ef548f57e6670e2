// View and projection matrices of the render device.
#include "devices/render_d3d7/CKEMD3D7Matrices.h"

#include "platform/win32/Win32Types.h"

#include <cmath>

namespace {

constexpr float kTiny = 0.000001f;

// What is left of v across the unit direction z.
CKEMVector3 Across(const CKEMVector3& v, const CKEMVector3& z) { return v - z * Vec3Dot(z, v); }

} // namespace

int CKEMBuildViewMatrix(CKEMMatrix44* out, const CKEMVector3& eye, const CKEMVector3& at, const CKEMVector3& up)
{
    if (!out)
        return E_INVALIDARG;
    CKEMVector3 z = at - eye;
    float length = z.Length();
    if (length < kTiny)
        return E_INVALIDARG;
    z = z / length;
    // An up direction along the view falls back to y, then to z.
    CKEMVector3 y = Across(up, z);
    if (y.Length() < kTiny)
        y = Across(CKEMVector3(0.0f, 1.0f, 0.0f), z);
    if (y.Length() < kTiny)
        y = Across(CKEMVector3(0.0f, 0.0f, 1.0f), z);
    if (y.Length() < kTiny)
        return E_INVALIDARG;
    y = y / y.Length();
    CKEMVector3 x;
    x.Cross(y, z);
    *out = CKEMMatrix44(x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -Vec3Dot(x, eye),
                        -Vec3Dot(y, eye), -Vec3Dot(z, eye), 1.0f);
    return 0;
}

int CKEMBuildProjectionMatrix(CKEMMatrix44* out, float fov, float aspect, float zNear, float zFar)
{
    if (!out || std::fabs(zFar - zNear) < 0.01f)
        return E_INVALIDARG;
    float s = std::sin(fov / 2.0f);
    if (std::fabs(s) < 0.01f)
        return E_INVALIDARG;
    float c = std::cos(fov / 2.0f) / s;
    out->Zero();
    out->m0 = c / aspect;
    out->m5 = c;
    out->m10 = zFar / (zFar - zNear);
    out->m11 = 1.0f;
    out->m14 = -zNear * zFar / (zFar - zNear);
    return 0;
}
