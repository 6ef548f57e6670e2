/*
 * Implements the 2-, 3- and 4-component float vectors and the 2-component integer vector, with
 * their unit and zero constants. The compound operators change the vector in place and return it,
 * and the free Vector3 operators copy the left operand and apply the compound form. Matrix
 * products come in two forms. v × M follows the engine's row-vector convention, in which a 4×4
 * adds its fourth row as a translation. M × v dots each row of the matrix with v.
 */
#include "core/CKEMVector.h"

#include "core/CKEMMatrix.h"

#include <cmath>

const CKEMVector2 CKEMVector2::one(1.0f, 1.0f);
const CKEMVector2 CKEMVector2::zero(0.0f, 0.0f);
const CKEMVector2i CKEMVector2i::one(1, 1);
const CKEMVector2i CKEMVector2i::zero(0, 0);
const CKEMVector3 CKEMVector3::one(1.0f, 1.0f, 1.0f);
const CKEMVector3 CKEMVector3::zero(0.0f, 0.0f, 0.0f);
const CKEMVector4 CKEMVector4::one(1.0f, 1.0f, 1.0f, 1.0f);
const CKEMVector4 CKEMVector4::zero(0.0f, 0.0f, 0.0f, 0.0f);

namespace {

// Multiplies by 1/length, or by 0 for a zero vector, so nothing divides by zero.
float NormalizeFactor(float length)
{
    return length > 0.0f ? 1.0f / length : 0.0f;
}

} // namespace

// ---------------------------------------------------------------- CKEMVector2

float& CKEMVector2::operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
// This indexes the fields as a float array, 0 for x and 1 for y; there is no range check, so
// callers must keep i within 0 to 1.
const float& CKEMVector2::operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }

void CKEMVector2::Set(float x_, float y_)
{
    x = x_;
    y = y_;
}

CKEMVector2& CKEMVector2::operator+=(const CKEMVector2& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

CKEMVector2& CKEMVector2::operator-=(const CKEMVector2& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

CKEMVector2& CKEMVector2::operator*=(float s)
{
    x *= s;
    y *= s;
    return *this;
}

// This multiplies by the reciprocal, so dividing by 4 is multiplying by 0.25.
CKEMVector2& CKEMVector2::operator/=(float s) { return *this *= 1.0f / s; }
float CKEMVector2::LengthSqr() const { return x * x + y * y; }
float CKEMVector2::Length() const { return std::sqrt(LengthSqr()); }
int CKEMVector2::IsZero() const { return x == 0.0f && y == 0.0f; }
// Example: (3, 4) has length 5 and factor 0.2, and becomes (0.6, 0.8); (0, 0) stays (0, 0).
CKEMVector2& CKEMVector2::Normalize() { return *this *= NormalizeFactor(Length()); }

// --------------------------------------------------------------- CKEMVector2i

int32_t& CKEMVector2i::operator[](int i) { return reinterpret_cast<int32_t*>(this)[i]; }
const int32_t& CKEMVector2i::operator[](int i) const { return reinterpret_cast<const int32_t*>(this)[i]; }

void CKEMVector2i::Set(int32_t x_, int32_t y_)
{
    x = x_;
    y = y_;
}

CKEMVector2i& CKEMVector2i::operator+=(const CKEMVector2i& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

CKEMVector2i& CKEMVector2i::operator-=(const CKEMVector2i& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

CKEMVector2i& CKEMVector2i::operator*=(int32_t s)
{
    x *= s;
    y *= s;
    return *this;
}

// Integer division truncates toward zero, so (7, −7) / 2 gives (3, −3).
CKEMVector2i& CKEMVector2i::operator/=(int32_t s)
{
    x /= s;
    y /= s;
    return *this;
}

// The components are converted to float before squaring, so (50000, 0), whose square is outside
// the 32-bit range, still gives 50000.
float CKEMVector2i::Length() const { return std::sqrt((float)x * (float)x + (float)y * (float)y); }

// Unsigned arithmetic gives the 32-bit wrap-around without overflow.
int32_t CKEMVector2i::LengthSqr() const
{
    uint32_t ux = (uint32_t)x, uy = (uint32_t)y;
    return (int32_t)(ux * ux + uy * uy);
}

int CKEMVector2i::IsZero() const { return x == 0 && y == 0; }

// ---------------------------------------------------------------- CKEMVector3

float& CKEMVector3::operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
const float& CKEMVector3::operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }

CKEMVector3& CKEMVector3::Set(float x_, float y_, float z_)
{
    x = x_;
    y = y_;
    z = z_;
    return *this;
}

CKEMVector3& CKEMVector3::One() { return Set(1.0f, 1.0f, 1.0f); }
CKEMVector3& CKEMVector3::Zero() { return Set(0.0f, 0.0f, 0.0f); }

CKEMVector3& CKEMVector3::operator+=(const CKEMVector3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

CKEMVector3& CKEMVector3::operator-=(const CKEMVector3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

CKEMVector3& CKEMVector3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

CKEMVector3& CKEMVector3::operator/=(float s) { return *this *= 1.0f / s; }

// Row vector times matrix: component j is the dot of v with column j, so the new x is x·m0 + y·m3
// + z·m6.
CKEMVector3& CKEMVector3::operator*=(const CKEMMatrix33& m)
{
    return Set(x * m.m0 + y * m.m3 + z * m.m6, x * m.m1 + y * m.m4 + z * m.m7, x * m.m2 + y * m.m5 + z * m.m8);
}

CKEMVector3& CKEMVector3::operator*=(const CKEMMatrix44& m)
{
    // The vector is treated as a point with w = 1: the fourth row, m12 to m14, is added as the
    // translation, and the fourth column is not read, so there is no perspective divide.
    return Set(x * m.m0 + y * m.m4 + z * m.m8 + m.m12, x * m.m1 + y * m.m5 + z * m.m9 + m.m13,
               x * m.m2 + y * m.m6 + z * m.m10 + m.m14);
}

float CKEMVector3::LengthSqr() const { return x * x + y * y + z * z; }
float CKEMVector3::Length() const { return std::sqrt(LengthSqr()); }
int CKEMVector3::IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
CKEMVector3& CKEMVector3::Normalize() { return *this *= NormalizeFactor(Length()); }

// Computed before storing, so this may be a or b.
CKEMVector3& CKEMVector3::Cross(const CKEMVector3& a, const CKEMVector3& b)
{
    // Example: (1, 0, 0) × (0, 1, 0) gives (0, 0, 1).
    return Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

CKEMVector3& CKEMVector3::Cross(const CKEMVector3& b) { return Cross(*this, b); }

CKEMVector3& CKEMVector3::TransformNormal(const CKEMVector3& v, const CKEMMatrix44& m)
{
    // v is treated as a direction: this is the same product as for a point but without the
    // translation row, so moving the matrix does not change the result.
    return Set(v.x * m.m0 + v.y * m.m4 + v.z * m.m8, v.x * m.m1 + v.y * m.m5 + v.z * m.m9,
               v.x * m.m2 + v.y * m.m6 + v.z * m.m10);
}

CKEMVector3& CKEMVector3::TransformNormal(const CKEMMatrix44& m) { return TransformNormal(*this, m); }

CKEMVector3& CKEMVector3::TransformNormalTranspose(const CKEMVector3& v, const CKEMMatrix44& m)
{
    // v is dotted with the rows of the upper 3×3, which multiplies it by the transpose; for a pure
    // rotation that is the inverse rotation.
    return Set(v.x * m.m0 + v.y * m.m1 + v.z * m.m2, v.x * m.m4 + v.y * m.m5 + v.z * m.m6,
               v.x * m.m8 + v.y * m.m9 + v.z * m.m10);
}

CKEMVector3 operator+(const CKEMVector3& a, const CKEMVector3& b) { return CKEMVector3(a) += b; }
CKEMVector3 operator-(const CKEMVector3& a, const CKEMVector3& b) { return CKEMVector3(a) -= b; }
CKEMVector3 operator-(const CKEMVector3& a) { return CKEMVector3(-a.x, -a.y, -a.z); }
CKEMVector3 operator*(const CKEMVector3& a, float s) { return CKEMVector3(a) *= s; }
CKEMVector3 operator*(float s, const CKEMVector3& a) { return CKEMVector3(a) *= s; }
CKEMVector3 operator/(const CKEMVector3& a, float s) { return CKEMVector3(a) *= 1.0f / s; }
CKEMVector3 operator*(const CKEMVector3& v, const CKEMMatrix33& m) { return CKEMVector3(v) *= m; }
CKEMVector3 operator*(const CKEMVector3& v, const CKEMMatrix44& m) { return CKEMVector3(v) *= m; }

CKEMVector3 operator*(const CKEMMatrix33& m, const CKEMVector3& v)
{
    // Each result component is a row of m dotted with v, which equals v times the transpose of m.
    return CKEMVector3(m.m0 * v.x + m.m1 * v.y + m.m2 * v.z, m.m3 * v.x + m.m4 * v.y + m.m5 * v.z,
                       m.m6 * v.x + m.m7 * v.y + m.m8 * v.z);
}

CKEMVector3 operator*(const CKEMMatrix44& m, const CKEMVector3& v)
{
    // m3, m7 and m11 are read as the translation, the column-vector reading. For a matrix whose
    // fourth column is zero they add nothing, and the fourth row, m12 to m14, is never read.
    return CKEMVector3(m.m0 * v.x + m.m1 * v.y + m.m2 * v.z + m.m3, m.m4 * v.x + m.m5 * v.y + m.m6 * v.z + m.m7,
                       m.m8 * v.x + m.m9 * v.y + m.m10 * v.z + m.m11);
}

// This is an exact float comparison with no tolerance, returning 1 or 0.
int operator==(const CKEMVector3& a, const CKEMVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
int operator!=(const CKEMVector3& a, const CKEMVector3& b) { return !(a == b); }

// Example: (1, 2, 3) · (4, 5, 6) = 4 + 10 + 18 = 32.
float Vec3Dot(const CKEMVector3& a, const CKEMVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Vec2Dot(const CKEMVector2& a, const CKEMVector2& b) { return a.x * b.x + a.y * b.y; }

// ---------------------------------------------------------------- CKEMVector4

float& CKEMVector4::operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
const float& CKEMVector4::operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }

void CKEMVector4::Set(float x_, float y_, float z_, float w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

CKEMVector4& CKEMVector4::operator+=(const CKEMVector4& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    w += v.w;
    return *this;
}

CKEMVector4& CKEMVector4::operator-=(const CKEMVector4& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    w -= v.w;
    return *this;
}

CKEMVector4& CKEMVector4::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
}

CKEMVector4& CKEMVector4::operator/=(float s) { return *this *= 1.0f / s; }
float CKEMVector4::LengthSqr() const { return x * x + y * y + z * z + w * w; }
float CKEMVector4::Length() const { return std::sqrt(LengthSqr()); }
int CKEMVector4::IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
// As in the 2- and 3-component forms, but all four components, w included, are divided by the
// four-component length.
CKEMVector4& CKEMVector4::Normalize() { return *this *= NormalizeFactor(Length()); }
