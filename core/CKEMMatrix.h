// The engine's float matrices: row-major, used with row vectors. A point p is
// transformed as p × M, the translation sits in the fourth row (m12, m13,
// m14), and A × B applies A first, then B. Plain records: the render device
// keeps its view, projection, world and texture matrices as CKEMMatrix44.
#pragma once

#include "core/CKEMExport.h"
#include "core/CKEMVector.h"

#include <type_traits>

class CKEM_API CKEMMatrix33 {
public:
    CKEMMatrix33() = default;
    explicit constexpr CKEMMatrix33(float all)
        : m0(all), m1(all), m2(all), m3(all), m4(all), m5(all), m6(all), m7(all), m8(all) {}
    constexpr CKEMMatrix33(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8)
        : m0(a0), m1(a1), m2(a2), m3(a3), m4(a4), m5(a5), m6(a6), m7(a7), m8(a8) {}
    CKEMMatrix33(const CKEMVector3& row0, const CKEMVector3& row1, const CKEMVector3& row2);

    CKEMMatrix33& operator+=(const CKEMMatrix33& b);
    CKEMMatrix33& operator-=(const CKEMMatrix33& b);
    CKEMMatrix33& operator*=(float s);
    CKEMMatrix33& operator*=(const CKEMMatrix33& b); // this × b; b may be this

    CKEMMatrix33& Identity();
    CKEMMatrix33& RotationX(float radians);
    CKEMMatrix33& RotationY(float radians);
    CKEMMatrix33& RotationZ(float radians);

    static const CKEMMatrix33 one; // the identity
    static const CKEMMatrix33 zero;

    float m0, m1, m2, m3, m4, m5, m6, m7, m8;
};

class CKEM_API CKEMMatrix44 {
public:
    CKEMMatrix44() = default;
    constexpr CKEMMatrix44(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7,
                           float a8, float a9, float a10, float a11, float a12, float a13, float a14, float a15)
        : m0(a0), m1(a1), m2(a2), m3(a3), m4(a4), m5(a5), m6(a6), m7(a7)
        , m8(a8), m9(a9), m10(a10), m11(a11), m12(a12), m13(a13), m14(a14), m15(a15) {}

    CKEMMatrix44& operator+=(const CKEMMatrix44& b);
    CKEMMatrix44& operator*=(const CKEMMatrix44& b); // this × b; b may be this

    CKEMMatrix44& Zero();
    CKEMMatrix44& Identity();
    CKEMMatrix44& Translation(const CKEMVector3& v); // the whole matrix becomes a translation
    CKEMMatrix44& Scaling(const CKEMVector3& v);     // the whole matrix becomes a scaling
    CKEMMatrix44& Translate(const CKEMVector3& v);   // adds to the translation row only
    CKEMMatrix44& Scale(const CKEMVector3& v);       // this × Scaling(v)
    CKEMMatrix44& RotationX(float radians);
    CKEMMatrix44& RotationY(float radians);
    CKEMMatrix44& RotationZ(float radians);
    // v = (yaw about Y, pitch about X, roll about Z): the transpose of
    // RotationZ(roll) × RotationX(pitch) × RotationY(yaw).
    CKEMMatrix44& RotationYawPitchRoll(const CKEMVector3& v);
    // Affine inverse of src. A matrix that is not affine (fourth column other
    // than 0, 0, 0, 1 by more than 0.001) gives the identity; a singular
    // upper 3×3 gives infinities.
    CKEMMatrix44& Inverse(const CKEMMatrix44& src);
    CKEMMatrix44& Inverse();

    // Rows 0 to 3 (T is the translation) as vectors into the matrix.
    CKEMVector3& X();
    CKEMVector3& Y();
    CKEMVector3& Z();
    CKEMVector3& T();
    const CKEMVector3& X() const;
    const CKEMVector3& Y() const;
    const CKEMVector3& Z() const;
    const CKEMVector3& T() const;

    static const CKEMMatrix44 one; // the identity
    static const CKEMMatrix44 zero;

    float m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15;
};

CKEM_API CKEMMatrix44 operator+(const CKEMMatrix44& a, const CKEMMatrix44& b);
CKEM_API CKEMMatrix44 operator*(const CKEMMatrix44& a, const CKEMMatrix44& b); // a × b
CKEM_API CKEMMatrix44 operator*(const CKEMMatrix44& a, float s);
CKEM_API CKEMMatrix44 operator*(float s, const CKEMMatrix44& a);

static_assert(sizeof(CKEMMatrix33) == 36 && std::is_trivially_copyable_v<CKEMMatrix33>);
static_assert(sizeof(CKEMMatrix44) == 64 && std::is_trivially_copyable_v<CKEMMatrix44>);
static_assert(std::is_standard_layout_v<CKEMMatrix44>);
