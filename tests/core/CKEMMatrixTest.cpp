/*
 * Checks CKEMMatrix44 and CKEMMatrix33 against a reference built from raw elements. Helpers copy a
 * matrix to and from 16 floats in memory order, transpose it and multiply two matrices in double
 * precision, so products, inverses and rotations can be compared element by element. The tests fix
 * the row-vector convention: a point is multiplied on the left, the translation sits in m12 to
 * m14, and in a * b the transform a is applied first. Random inputs come from seeded generators,
 * so every run checks the same matrices.
 */
#include "core/CKEMCore.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

namespace {

using Elements16 = std::array<float, 16>;

// Copies the matrix bytes as they lie in memory, so element i is whatever the matrix stores at
// position i.
Elements16 E(const CKEMMatrix44& m)
{
    Elements16 e;
    std::memcpy(e.data(), &m, sizeof(m));
    return e;
}

CKEMMatrix44 FromElements(const Elements16& e)
{
    CKEMMatrix44 m;
    std::memcpy(&m, e.data(), sizeof(m));
    return m;
}

// Swaps row and column indices: element r*4+c moves to c*4+r.
CKEMMatrix44 Transpose(const CKEMMatrix44& m)
{
    Elements16 e = E(m), t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[c * 4 + r] = e[r * 4 + c];
    return FromElements(t);
}

// The textbook product in double precision.
CKEMMatrix44 ReferenceProduct(const CKEMMatrix44& a, const CKEMMatrix44& b)
{
    // Element (row, col) sums a's row times b's column, read at row*4+k and k*4+col, and rounds to
    // float only at the end.
    Elements16 x = E(a), y = E(b), r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (double)x[row * 4 + k] * y[k * 4 + col];
            r[row * 4 + col] = (float)sum;
        }
    return FromElements(r);
}

void ExpectNear(const CKEMMatrix44& actual, const CKEMMatrix44& expected, float tolerance)
{
    Elements16 a = E(actual), e = E(expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], e[i], tolerance) << "element m" << i;
}

CKEMMatrix44 Translation(float x, float y, float z)
{
    CKEMMatrix44 m;
    return m.Translation(CKEMVector3(x, y, z));
}

// A random affine matrix that is well away from singular: a rotation, a
// scaling by 0.5 to 2 per axis and a translation.
CKEMMatrix44 RandomAffine(std::mt19937& rng)
{
    std::uniform_real_distribution<float> angle(-3.14f, 3.14f), scale(0.5f, 2.0f), shift(-10.0f, 10.0f);
    CKEMMatrix44 r, s;
    r.RotationYawPitchRoll(CKEMVector3(angle(rng), angle(rng), angle(rng)));
    s.Scaling(CKEMVector3(scale(rng), scale(rng), scale(rng)));
    // s * r scales first and then rotates; Translate then adds the shift to the translation row.
    CKEMMatrix44 m = s * r;
    m.Translate(CKEMVector3(shift(rng), shift(rng), shift(rng)));
    return m;
}

} // namespace

TEST(CKEMMatrix44, ProductsMatchTheTextbookProduct)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    for (int n = 0; n < 200; ++n) {
        Elements16 ea, eb;
        for (float& v : ea)
            v = value(rng);
        for (float& v : eb)
            v = value(rng);
        CKEMMatrix44 a = FromElements(ea), b = FromElements(eb);
        CKEMMatrix44 expected = ReferenceProduct(a, b);
        // A tolerance of 1e-3 covers float rounding for entries up to 10 in size, whose four
        // products sum to at most 400.
        ExpectNear(a * b, expected, 1e-3f);
        CKEMMatrix44 c = a;
        c *= b;
        ExpectNear(c, expected, 1e-3f);
        c = a;
        // Both operands are the matrix being written here, so the product must read every element
        // before overwriting any.
        c *= c;
        ExpectNear(c, ReferenceProduct(a, a), 1e-3f); // b is this
    }
}

TEST(CKEMMatrix44, SumsAndScalarProducts)
{
    CKEMMatrix44 a = Translation(1, 2, 3);
    // one is the identity: m0 becomes 1 + 1 = 2, m13 keeps the translation 2 and m1 stays 0.
    CKEMMatrix44 sum = a + CKEMMatrix44::one;
    EXPECT_EQ(sum.m0, 2);
    EXPECT_EQ(sum.m13, 2);
    EXPECT_EQ(sum.m1, 0);
    a += a;
    EXPECT_EQ(a.m14, 6);
    // Doubling gave m14 = 6, so halving gives 3, and both orders of the scalar product agree bit
    // for bit.
    CKEMMatrix44 half = 0.5f * a;
    EXPECT_EQ(half.m14, 3);
    EXPECT_EQ(E(half), E(a * 0.5f));
}

TEST(CKEMMatrix44, ApplyingAProductAppliesTheLeftFactorFirst)
{
    CKEMMatrix44 rotate, move = Translation(5, 0, 0);
    rotate.RotationZ((float)M_PI / 2);
    CKEMVector3 p(1, 0, 0);
    // A quarter turn about z takes (1, 0, 0) to (0, 1, 0), and moving by 5 then gives (5, 1, 0).
    // The other order first moves the point to (6, 0, 0) and then turns it to (0, 6, 0).
    CKEMVector3 rotatedThenMoved = p * (rotate * move);
    EXPECT_NEAR(rotatedThenMoved.x, 5, 1e-6);
    EXPECT_NEAR(rotatedThenMoved.y, 1, 1e-6);
    CKEMVector3 movedThenRotated = p * (move * rotate);
    EXPECT_NEAR(movedThenRotated.x, 0, 1e-5);
    EXPECT_NEAR(movedThenRotated.y, 6, 1e-5);
}

TEST(CKEMMatrix44, RotationsTurnAsTheRowVectorConventionSays)
{
    CKEMMatrix44 m;
    // A quarter turn takes x to y about z, y to z about x and z to x about y.
    CKEMVector3 p = CKEMVector3(1, 0, 0) * m.RotationZ((float)M_PI / 2);
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    EXPECT_NEAR(p.z, 0, 1e-6);
    p = CKEMVector3(0, 1, 0) * m.RotationX((float)M_PI / 2);
    EXPECT_NEAR(p.z, 1, 1e-6);
    p = CKEMVector3(0, 0, 1) * m.RotationY((float)M_PI / 2);
    EXPECT_NEAR(p.x, 1, 1e-6);

    // The 3×3 rotations are the upper part of the 4×4 ones.
    for (float a : {0.3f, -1.2f, 2.9f}) {
        CKEMMatrix33 r3[3];
        CKEMMatrix44 r4[3];
        r3[0].RotationX(a), r3[1].RotationY(a), r3[2].RotationZ(a);
        r4[0].RotationX(a), r4[1].RotationY(a), r4[2].RotationZ(a);
        for (int i = 0; i < 3; ++i) {
            CKEMVector3 v(0.3f, -0.7f, 1.1f);
            CKEMVector3 a3 = v * r3[i], a4 = v * r4[i];
            EXPECT_FLOAT_EQ(a3.x, a4.x);
            EXPECT_FLOAT_EQ(a3.y, a4.y);
            EXPECT_FLOAT_EQ(a3.z, a4.z);
            // The fourth row and column stay those of the identity: m15 is 1 and the six
            // translation and projection entries are 0.
            EXPECT_EQ(r4[i].m15, 1);
            EXPECT_EQ(r4[i].m12 + r4[i].m13 + r4[i].m14 + r4[i].m3 + r4[i].m7 + r4[i].m11, 0);
        }
    }
}

TEST(CKEMMatrix44, YawPitchRollIsTheTransposeOfItsComposition)
{
    CKEMMatrix44 m;
    // All-zero angles must give the identity exactly, with no rounding left over.
    EXPECT_EQ(E(m.RotationYawPitchRoll(CKEMVector3(0, 0, 0))), E(CKEMMatrix44::one));

    CKEMMatrix44 yawOnly, back;
    yawOnly.RotationYawPitchRoll(CKEMVector3(0.7f, 0, 0));
    // With only yaw set, the result is a turn about y by the opposite angle.
    ExpectNear(yawOnly, back.RotationY(-0.7f), 1e-6f);

    std::mt19937 rng(99);
    std::uniform_real_distribution<float> angle(-3.14f, 3.14f);
    for (int n = 0; n < 100; ++n) {
        float yaw = angle(rng), pitch = angle(rng), roll = angle(rng);
        CKEMMatrix44 rz, rx, ry;
        rz.RotationZ(roll);
        rx.RotationX(pitch);
        ry.RotationY(yaw);
        // A rotation's transpose is its inverse, so this equals RotationY(-yaw) *
        // RotationX(-pitch) * RotationZ(-roll), which matches the yaw-only case.
        ExpectNear(m.RotationYawPitchRoll(CKEMVector3(yaw, pitch, roll)), Transpose(rz * rx * ry), 1e-5f);
    }
}

TEST(CKEMMatrix44, InverseTimesMatrixIsTheIdentity)
{
    std::mt19937 rng(4321);
    for (int n = 0; n < 1000; ++n) {
        CKEMMatrix44 m = RandomAffine(rng);
        CKEMMatrix44 inverse;
        inverse.Inverse(m);
        ExpectNear(inverse * m, CKEMMatrix44::one, 1e-5f);
        // m * inverse gets a looser bound of 1e-4 than inverse * m.
        ExpectNear(m * inverse, CKEMMatrix44::one, 1e-4f);

        CKEMMatrix44 inPlace = m;
        inPlace.Inverse();
        // The in-place and aliased forms must match the separate form bit for bit, so they must
        // read every source element before writing.
        EXPECT_EQ(E(inPlace), E(inverse));
        inPlace = m;
        inPlace.Inverse(inPlace);
        EXPECT_EQ(E(inPlace), E(inverse)) << "source and target the same matrix";
    }
}

TEST(CKEMMatrix44, InverseOfSimpleTransforms)
{
    CKEMMatrix44 inverse;
    // A pure translation inverts exactly with zero tolerance: (1, 2, 3) becomes (-1, -2, -3).
    ExpectNear(inverse.Inverse(Translation(1, 2, 3)), Translation(-1, -2, -3), 0);
    CKEMMatrix44 r, back;
    r.RotationY(0.9f);
    ExpectNear(inverse.Inverse(r), back.RotationY(-0.9f), 1e-6f);
}

TEST(CKEMMatrix44, InverseOfANonAffineMatrixIsTheIdentity)
{
    struct Case {
        int element;
        float value;
        bool inverts;
    };
    // Setting m15 to 1.0005 or m3 to 0.0005 still inverts and gives m12 = -4. Setting m15 to 1.002
    // or 0.998, or putting 0.01 in the last column, makes Inverse return the identity, so the
    // accepted margin lies between those values.
    const Case cases[] = {
        {15, 1.0005f, true}, {15, 1.002f, false}, {15, 0.998f, false},
        {3, 0.0005f, true},  {3, 0.01f, false},   {7, -0.01f, false}, {11, 0.01f, false},
    };
    for (const Case& c : cases) {
        Elements16 e = E(Translation(4, 5, 6));
        e[c.element] = c.value;
        CKEMMatrix44 inverse;
        inverse.Inverse(FromElements(e));
        if (c.inverts)
            EXPECT_FLOAT_EQ(inverse.m12, -4) << c.element << " = " << c.value;
        else
            EXPECT_EQ(E(inverse), E(CKEMMatrix44::one)) << c.element << " = " << c.value;
    }
}

TEST(CKEMMatrix44, TranslationScalingAndRows)
{
    CKEMMatrix44 m = Translation(1, 2, 3);
    m.Translate(CKEMVector3(10, 10, 10));
    EXPECT_EQ(m.T(), CKEMVector3(11, 12, 13)) << "Translate adds";
    m.Translation(CKEMVector3(-1, 0, 0));
    EXPECT_EQ(m.T(), CKEMVector3(-1, 0, 0)) << "Translation replaces";

    CKEMMatrix44 s;
    s.Scaling(CKEMVector3(2, 3, 4));
    EXPECT_EQ(E(s), E(CKEMMatrix44(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1)));
    m = Translation(1, 1, 1);
    m.Scale(CKEMVector3(2, 3, 4));
    // Translation (1, 1, 1) scaled by (2, 3, 4) becomes (2, 3, 4), so Scale multiplies the
    // translation as well.
    EXPECT_EQ(m.T(), CKEMVector3(2, 3, 4)) << "scaling applied after the translation";
    EXPECT_EQ(m.X(), CKEMVector3(2, 0, 0));
    EXPECT_EQ(m.Z(), CKEMVector3(0, 0, 4));

    m.T() = CKEMVector3(7, 8, 9);
    m.Y().y = 5;
    // T and Y return references into the matrix: the translation sums to 7 + 8 + 9 = 24, and Y().y
    // is m5.
    EXPECT_EQ(m.m12 + m.m13 + m.m14, 24) << "rows are views into the matrix";
    EXPECT_EQ(m.m5, 5);
    m.Zero();
    EXPECT_EQ(E(m), E(CKEMMatrix44::zero));
}

TEST(CKEMMatrix33, ConstructionArithmeticAndProducts)
{
    CKEMMatrix33 rows(CKEMVector3(1, 2, 3), CKEMVector3(4, 5, 6), CKEMVector3(7, 8, 9));
    CKEMMatrix33 flat(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(std::memcmp(&rows, &flat, sizeof(rows)), 0);
    // The single-float constructor puts 2 in m4 and m8, and the sum below shows m0 is 2 as well.
    CKEMMatrix33 twos(2.0f);
    EXPECT_EQ(twos.m4 + twos.m8, 4);

    CKEMMatrix33 m = flat;
    m += twos;
    EXPECT_EQ(m.m0, 3);
    m -= twos;
    m *= 2.0f;
    EXPECT_EQ(m.m8, 18);

    // (flat × flat) row 0 = (30, 36, 42).
    m = flat;
    // The same aliasing care applies as in the 4×4 case; m8 = 21 + 48 + 81 = 150.
    m *= m;
    EXPECT_EQ(m.m0, 30);
    EXPECT_EQ(m.m1, 36);
    EXPECT_EQ(m.m2, 42);
    EXPECT_EQ(m.m8, 7 * 3 + 8 * 6 + 9 * 9);

    CKEMMatrix33 id;
    id.Identity();
    EXPECT_EQ(std::memcmp(&id, &CKEMMatrix33::one, sizeof(id)), 0);
    CKEMMatrix33 copy = flat;
    copy *= id;
    EXPECT_EQ(std::memcmp(&copy, &flat, sizeof(copy)), 0);
    EXPECT_EQ(CKEMMatrix33::zero.m4, 0);
}
