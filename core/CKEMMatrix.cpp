/*
 * Implements the 3×3 and 4×4 float matrices: their identity and zero constants, sums, scaling,
 * products, rotation and translation builders, and the affine inverse. The arithmetic operators
 * copy a matrix's elements into a flat float array, loop over that array and copy the result back,
 * so one template serves both sizes. The builders overwrite the whole matrix and return it, so
 * calls can be chained. Translate and Scale instead change the existing matrix, and Inverse reads
 * its source only through a copy.
 */
#include "core/CKEMMatrix.h"

#include <cmath>
#include <cstring>

const CKEMMatrix33 CKEMMatrix33::one(1, 0, 0, 0, 1, 0, 0, 0, 1);
const CKEMMatrix33 CKEMMatrix33::zero(0.0f);
const CKEMMatrix44 CKEMMatrix44::one(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
const CKEMMatrix44 CKEMMatrix44::zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

namespace {

// The elements as an array, for the loops of the products and sums.
template <typename M, int N>
struct Elements {
    // This relies on a matrix being exactly N×N floats in row order with nothing else in it; the
    // header's static_asserts check the sizes of 36 and 64 bytes.
    float e[N * N];
    explicit Elements(const M& m) { std::memcpy(e, &m, sizeof(e)); }
    void StoreTo(M& m) const { std::memcpy(&m, e, sizeof(e)); }
};

// out = a × b, through a temporary so that a or b may be out.
template <typename M, int N>
void Multiply(M& out, const M& a, const M& b)
{
    // r is a copy of a only to give it storage; every element is overwritten below. Element (row,
    // col) sits at row*N + col, so with N = 4, m6 is row 1, column 2.
    Elements<M, N> x(a), y(b), r(a);
    for (int row = 0; row < N; ++row)
        for (int col = 0; col < N; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < N; ++k)
                sum += x.e[row * N + k] * y.e[k * N + col];
            r.e[row * N + col] = sum;
        }
    r.StoreTo(out);
}

template <typename M, int N>
void AddScaled(M& out, const M& b, float sign)
{
    // sign is +1 for += and −1 for -=; the sum is built in x, a copy of out, and stored back at
    // the end.
    Elements<M, N> x(out), y(b);
    for (int i = 0; i < N * N; ++i)
        x.e[i] += sign * y.e[i];
    x.StoreTo(out);
}

template <typename M, int N>
void ScaleAll(M& out, float s)
{
    Elements<M, N> x(out);
    for (float& v : x.e)
        v *= s;
    x.StoreTo(out);
}

} // namespace

// --------------------------------------------------------------- CKEMMatrix33

CKEMMatrix33::CKEMMatrix33(const CKEMVector3& row0, const CKEMVector3& row1, const CKEMVector3& row2)
    : CKEMMatrix33(row0.x, row0.y, row0.z, row1.x, row1.y, row1.z, row2.x, row2.y, row2.z)
{
}

CKEMMatrix33& CKEMMatrix33::operator+=(const CKEMMatrix33& b)
{
    AddScaled<CKEMMatrix33, 3>(*this, b, 1.0f);
    return *this;
}

CKEMMatrix33& CKEMMatrix33::operator-=(const CKEMMatrix33& b)
{
    AddScaled<CKEMMatrix33, 3>(*this, b, -1.0f);
    return *this;
}

CKEMMatrix33& CKEMMatrix33::operator*=(float s)
{
    ScaleAll<CKEMMatrix33, 3>(*this, s);
    return *this;
}

CKEMMatrix33& CKEMMatrix33::operator*=(const CKEMMatrix33& b)
{
    Multiply<CKEMMatrix33, 3>(*this, *this, b);
    return *this;
}

CKEMMatrix33& CKEMMatrix33::Identity() { return *this = one; }

CKEMMatrix33& CKEMMatrix33::RotationX(float radians)
{
    float c = std::cos(radians), s = std::sin(radians);
    return *this = CKEMMatrix33(1, 0, 0, 0, c, s, 0, -s, c);
}

CKEMMatrix33& CKEMMatrix33::RotationY(float radians)
{
    float c = std::cos(radians), s = std::sin(radians);
    return *this = CKEMMatrix33(c, 0, -s, 0, 1, 0, s, 0, c);
}

CKEMMatrix33& CKEMMatrix33::RotationZ(float radians)
{
    float c = std::cos(radians), s = std::sin(radians);
    return *this = CKEMMatrix33(c, s, 0, -s, c, 0, 0, 0, 1);
}

// --------------------------------------------------------------- CKEMMatrix44

CKEMMatrix44& CKEMMatrix44::operator+=(const CKEMMatrix44& b)
{
    AddScaled<CKEMMatrix44, 4>(*this, b, 1.0f);
    return *this;
}

CKEMMatrix44& CKEMMatrix44::operator*=(const CKEMMatrix44& b)
{
    Multiply<CKEMMatrix44, 4>(*this, *this, b);
    return *this;
}

CKEMMatrix44& CKEMMatrix44::Zero() { return *this = zero; }
CKEMMatrix44& CKEMMatrix44::Identity() { return *this = one; }

CKEMMatrix44& CKEMMatrix44::Translation(const CKEMVector3& v)
{
    *this = one;
    // m12, m13 and m14 form the fourth row, the translation; with the identity above, the point
    // (1, 2, 3) maps to (1 + v.x, 2 + v.y, 3 + v.z).
    m12 = v.x;
    m13 = v.y;
    m14 = v.z;
    return *this;
}

CKEMMatrix44& CKEMMatrix44::Scaling(const CKEMVector3& v)
{
    return *this = CKEMMatrix44(v.x, 0, 0, 0, 0, v.y, 0, 0, 0, 0, v.z, 0, 0, 0, 0, 1);
}

CKEMMatrix44& CKEMMatrix44::Translate(const CKEMVector3& v)
{
    m12 += v.x;
    m13 += v.y;
    m14 += v.z;
    return *this;
}

CKEMMatrix44& CKEMMatrix44::Scale(const CKEMVector3& v)
{
    // This matrix is left unset because Scaling writes all sixteen elements. Multiplying on the
    // right by a diagonal scales column j of this matrix by v's j-th component, so the translation
    // row is scaled too: translation (1, 1, 1) with v = (2, 3, 4) becomes (2, 3, 4).
    CKEMMatrix44 scaling;
    return *this *= scaling.Scaling(v);
}

CKEMMatrix44& CKEMMatrix44::RotationX(float radians)
{
    float c = std::cos(radians), s = std::sin(radians);
    // In row-vector form, the point (0, 1, 0) times this matrix is row 1, (0, cos, sin); at 90
    // degrees that is (0, 0, 1), so y turns toward z.
    return *this = CKEMMatrix44(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

CKEMMatrix44& CKEMMatrix44::RotationY(float radians)
{
    float c = std::cos(radians), s = std::sin(radians);
    return *this = CKEMMatrix44(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

CKEMMatrix44& CKEMMatrix44::RotationZ(float radians)
{
    float c = std::cos(radians), s = std::sin(radians);
    return *this = CKEMMatrix44(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

CKEMMatrix44& CKEMMatrix44::RotationYawPitchRoll(const CKEMVector3& v)
{
    // Each angle's cosine and sine are computed once; the nine products below are the entries of
    // the combined rotation written out, with no translation and m15 = 1.
    float cy = std::cos(v.x), sy = std::sin(v.x);
    float cp = std::cos(v.y), sp = std::sin(v.y);
    float cr = std::cos(v.z), sr = std::sin(v.z);
    return *this = CKEMMatrix44(cr * cy + sr * sp * sy, cr * sp * sy - sr * cy, cp * sy, 0,
                                sr * cp, cr * cp, -sp, 0,
                                sr * sp * cy - cr * sy, sr * sy + cr * sp * cy, cp * cy, 0,
                                0, 0, 0, 1);
}

// Works from a copy of src, so a matrix may be inverted into itself.
CKEMMatrix44& CKEMMatrix44::Inverse(const CKEMMatrix44& src)
{
    const CKEMMatrix44 s = src;
    if (std::fabs(s.m15 - 1.0f) > 0.001f || std::fabs(s.m3) > 0.001f || std::fabs(s.m7) > 0.001f
        || std::fabs(s.m11) > 0.001f)
        return Identity();

    // The determinant of the upper 3×3 is expanded by cofactors along its first row; each element
    // written below is an adjugate entry times 1/det.
    float det = s.m0 * (s.m5 * s.m10 - s.m6 * s.m9) - s.m1 * (s.m4 * s.m10 - s.m6 * s.m8)
        + s.m2 * (s.m4 * s.m9 - s.m5 * s.m8);
    float k = 1.0f / det;
    m0 = (s.m5 * s.m10 - s.m6 * s.m9) * k;
    m1 = (s.m2 * s.m9 - s.m1 * s.m10) * k;
    m2 = (s.m1 * s.m6 - s.m2 * s.m5) * k;
    m4 = (s.m6 * s.m8 - s.m4 * s.m10) * k;
    m5 = (s.m0 * s.m10 - s.m2 * s.m8) * k;
    m6 = (s.m2 * s.m4 - s.m0 * s.m6) * k;
    m8 = (s.m4 * s.m9 - s.m5 * s.m8) * k;
    m9 = (s.m1 * s.m8 - s.m0 * s.m9) * k;
    m10 = (s.m0 * s.m5 - s.m1 * s.m4) * k;
    m3 = m7 = m11 = 0.0f;
    m15 = 1.0f;
    // The new translation is −T × R⁻¹, and it reads the new m0 to m10, so these lines must come
    // after the 3×3 writes. s.m12 to s.m14 come from the copy and stay unchanged even when src is
    // this. Example: the identity with translation (5, 0, 0) gives det 1, the identity 3×3 and m12
    // = −5.
    m12 = -(s.m12 * m0 + s.m13 * m4 + s.m14 * m8);
    m13 = -(s.m12 * m1 + s.m13 * m5 + s.m14 * m9);
    m14 = -(s.m12 * m2 + s.m13 * m6 + s.m14 * m10);
    return *this;
}

CKEMMatrix44& CKEMMatrix44::Inverse() { return Inverse(*this); }

// Each accessor returns a reference that aliases three consecutive floats of the matrix, so a
// write through it changes the matrix; the row's fourth element (m3, m7, m11, m15) lies outside
// that view.
CKEMVector3& CKEMMatrix44::X() { return *reinterpret_cast<CKEMVector3*>(&m0); }
CKEMVector3& CKEMMatrix44::Y() { return *reinterpret_cast<CKEMVector3*>(&m4); }
CKEMVector3& CKEMMatrix44::Z() { return *reinterpret_cast<CKEMVector3*>(&m8); }
CKEMVector3& CKEMMatrix44::T() { return *reinterpret_cast<CKEMVector3*>(&m12); }
const CKEMVector3& CKEMMatrix44::X() const { return *reinterpret_cast<const CKEMVector3*>(&m0); }
const CKEMVector3& CKEMMatrix44::Y() const { return *reinterpret_cast<const CKEMVector3*>(&m4); }
const CKEMVector3& CKEMMatrix44::Z() const { return *reinterpret_cast<const CKEMVector3*>(&m8); }
const CKEMVector3& CKEMMatrix44::T() const { return *reinterpret_cast<const CKEMVector3*>(&m12); }

// Each binary operator copies its left operand and applies the compound form, so neither input
// changes.
CKEMMatrix44 operator+(const CKEMMatrix44& a, const CKEMMatrix44& b) { return CKEMMatrix44(a) += b; }
CKEMMatrix44 operator*(const CKEMMatrix44& a, const CKEMMatrix44& b) { return CKEMMatrix44(a) *= b; }

CKEMMatrix44 operator*(const CKEMMatrix44& a, float s)
{
    CKEMMatrix44 r = a;
    ScaleAll<CKEMMatrix44, 4>(r, s);
    return r;
}

CKEMMatrix44 operator*(float s, const CKEMMatrix44& a) { return a * s; }
