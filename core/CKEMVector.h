// The engine's vectors: plain records with no virtuals and no hidden data, so
// arrays of them go to the render device as they are. Default construction
// leaves the fields unset. Float divisions multiply by one reciprocal.
// Matrices are row-major and used with row vectors (CKEMMatrix.h).
#pragma once

#include "core/CKEMExport.h"

#include <cstdint>
#include <type_traits>

class CKEMMatrix33;
class CKEMMatrix44;

class CKEM_API CKEMVector2 {
public:
    CKEMVector2() = default;
    constexpr CKEMVector2(float x_, float y_) : x(x_), y(y_) {}

    float& operator[](int i);             // no bounds check
    const float& operator[](int i) const; // no bounds check
    void Set(float x_, float y_);
    CKEMVector2& operator+=(const CKEMVector2& v);
    CKEMVector2& operator-=(const CKEMVector2& v);
    CKEMVector2& operator*=(float s);
    CKEMVector2& operator/=(float s);
    float Length() const;
    float LengthSqr() const;
    int IsZero() const;
    CKEMVector2& Normalize(); // a zero vector stays zero

    static const CKEMVector2 one;
    static const CKEMVector2 zero;

    float x, y;
};

class CKEM_API CKEMVector2i {
public:
    CKEMVector2i() = default;
    constexpr CKEMVector2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    int32_t& operator[](int i);             // no bounds check
    const int32_t& operator[](int i) const; // no bounds check
    void Set(int32_t x_, int32_t y_);
    CKEMVector2i& operator+=(const CKEMVector2i& v);
    CKEMVector2i& operator-=(const CKEMVector2i& v);
    CKEMVector2i& operator*=(int32_t s);
    CKEMVector2i& operator/=(int32_t s); // truncates toward zero; s must not be 0
    float Length() const;
    int32_t LengthSqr() const; // wraps like a 32-bit sum
    int IsZero() const;

    static const CKEMVector2i one;
    static const CKEMVector2i zero;

    int32_t x, y;
};

// may_alias: matrices hand out their rows as CKEMVector3 references.
class CKEM_API __attribute__((may_alias)) CKEMVector3 {
public:
    CKEMVector3() = default;
    constexpr CKEMVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](int i);             // no bounds check
    const float& operator[](int i) const; // no bounds check
    CKEMVector3& Set(float x_, float y_, float z_);
    CKEMVector3& One();
    CKEMVector3& Zero();
    CKEMVector3& operator+=(const CKEMVector3& v);
    CKEMVector3& operator-=(const CKEMVector3& v);
    CKEMVector3& operator*=(float s);
    CKEMVector3& operator/=(float s);
    CKEMVector3& operator*=(const CKEMMatrix33& m); // this × m
    CKEMVector3& operator*=(const CKEMMatrix44& m); // affine point transform: rotation, then translation
    float Length() const;
    float LengthSqr() const;
    int IsZero() const;
    CKEMVector3& Normalize(); // a zero vector stays zero

    CKEMVector3& Cross(const CKEMVector3& a, const CKEMVector3& b); // this = a × b
    CKEMVector3& Cross(const CKEMVector3& b);                       // this = this × b
    // v times the upper 3×3 of m (no translation), and the same in place.
    CKEMVector3& TransformNormal(const CKEMVector3& v, const CKEMMatrix44& m);
    CKEMVector3& TransformNormal(const CKEMMatrix44& m);
    // v times the transposed upper 3×3 of m.
    CKEMVector3& TransformNormalTranspose(const CKEMVector3& v, const CKEMMatrix44& m);

    static const CKEMVector3 one;
    static const CKEMVector3 zero;

    float x, y, z;
};

class CKEM_API CKEMVector4 {
public:
    CKEMVector4() = default;
    constexpr CKEMVector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float& operator[](int i);             // no bounds check
    const float& operator[](int i) const; // no bounds check
    void Set(float x_, float y_, float z_, float w_);
    CKEMVector4& operator+=(const CKEMVector4& v);
    CKEMVector4& operator-=(const CKEMVector4& v);
    CKEMVector4& operator*=(float s);
    CKEMVector4& operator/=(float s);
    float Length() const;
    float LengthSqr() const;
    int IsZero() const;
    CKEMVector4& Normalize(); // a zero vector stays zero

    static const CKEMVector4 one;
    static const CKEMVector4 zero;

    float x, y, z, w;
};

CKEM_API CKEMVector3 operator+(const CKEMVector3& a, const CKEMVector3& b);
CKEM_API CKEMVector3 operator-(const CKEMVector3& a, const CKEMVector3& b);
CKEM_API CKEMVector3 operator-(const CKEMVector3& a);
CKEM_API CKEMVector3 operator*(const CKEMVector3& a, float s);
CKEM_API CKEMVector3 operator*(float s, const CKEMVector3& a);
CKEM_API CKEMVector3 operator/(const CKEMVector3& a, float s);
CKEM_API CKEMVector3 operator*(const CKEMVector3& v, const CKEMMatrix33& m); // row vector: v × m
CKEM_API CKEMVector3 operator*(const CKEMMatrix33& m, const CKEMVector3& v); // column vector: m × v
CKEM_API CKEMVector3 operator*(const CKEMVector3& v, const CKEMMatrix44& m); // affine point transform
// Column form, with the fourth column (m3, m7, m11) as the translation.
CKEM_API CKEMVector3 operator*(const CKEMMatrix44& m, const CKEMVector3& v);
// Exact comparison; 1 or 0.
CKEM_API int operator==(const CKEMVector3& a, const CKEMVector3& b);
CKEM_API int operator!=(const CKEMVector3& a, const CKEMVector3& b);

CKEM_API float Vec3Dot(const CKEMVector3& a, const CKEMVector3& b);
CKEM_API float Vec2Dot(const CKEMVector2& a, const CKEMVector2& b);

static_assert(sizeof(CKEMVector2) == 8 && std::is_trivially_copyable_v<CKEMVector2>);
static_assert(sizeof(CKEMVector2i) == 8 && std::is_trivially_copyable_v<CKEMVector2i>);
static_assert(sizeof(CKEMVector3) == 12 && std::is_trivially_copyable_v<CKEMVector3>);
static_assert(sizeof(CKEMVector4) == 16 && std::is_trivially_copyable_v<CKEMVector4>);
static_assert(std::is_standard_layout_v<CKEMVector3> && std::is_trivially_default_constructible_v<CKEMVector3>);
