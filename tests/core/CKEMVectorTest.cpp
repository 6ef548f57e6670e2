/*
 * Checks the small value types: the float vectors of two to four components, the integer
 * CKEMVector2i and the colors CKEMColorRGBA and CKEMColorRGB. The tests compare with exact
 * equality, so they fix the rounding as well as the results: division multiplies by one
 * reciprocal, integer division truncates and color packing truncates each channel to a byte. They
 * also fix the two matrix product forms, v * m for row vectors and m * v for column vectors, and
 * that a cross product may write into its own operands.
 */
#include "core/CKEMCore.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CKEMVector, ConstantsAndIndexing)
{
    EXPECT_TRUE(CKEMVector3::zero.IsZero());
    EXPECT_EQ(CKEMVector3::one, CKEMVector3(1, 1, 1));
    EXPECT_EQ(CKEMVector2i::one.x + CKEMVector2i::one.y, 2);
    EXPECT_FLOAT_EQ(CKEMVector4::one.LengthSqr(), 4.0f) << "w counts";
    EXPECT_FLOAT_EQ(CKEMVector2::one.Length(), std::sqrt(2.0f));

    CKEMVector4 v(1, 2, 3, 4);
    // operator[] returns a reference, so writing v[3] changes w.
    v[3] = 9;
    EXPECT_EQ(v.w, 9);
    EXPECT_EQ(v[0] + v[1] + v[2], 6);
    CKEMVector2i i(5, -6);
    EXPECT_EQ(i[1], -6);
}

TEST(CKEMVector, NormalizingAZeroVectorKeepsItZero)
{
    CKEMVector2 v2(0, 0);
    CKEMVector3 v3(0, 0, 0);
    CKEMVector4 v4(0, 0, 0, 0);
    // Normalize returns the vector itself, and a zero vector stays all zero instead of becoming
    // NaN.
    EXPECT_TRUE(v2.Normalize().IsZero());
    EXPECT_TRUE(v3.Normalize().IsZero());
    EXPECT_TRUE(v4.Normalize().IsZero());

    CKEMVector3 a(3, 0, 4);
    EXPECT_FLOAT_EQ(a.Normalize().Length(), 1.0f);
    EXPECT_FLOAT_EQ(a.x, 0.6f);
    CKEMVector4 b(0, 0, 0, -2);
    EXPECT_EQ(b.Normalize().w, -1.0f);
}

TEST(CKEMVector, IntegerDivisionTruncatesTowardZero)
{
    struct Case {
        int32_t x, y, d, ex, ey;
    };
    // 7 / 2 and -7 / -2 give 3, 7 / -2 and -7 / 2 give -3, and 1 / 3 gives 0.
    const Case cases[] = {{7, -7, 2, 3, -3}, {-7, 7, -2, 3, -3}, {1, -1, 3, 0, 0}, {9, 10, 1, 9, 10}};
    for (const Case& c : cases) {
        CKEMVector2i v(c.x, c.y);
        v /= c.d;
        EXPECT_EQ(v.x, c.ex);
        EXPECT_EQ(v.y, c.ey);
    }
    EXPECT_EQ(CKEMVector2i(3, 4).LengthSqr(), 25);
    EXPECT_FLOAT_EQ(CKEMVector2i(3, 4).Length(), 5.0f);
    // 65536 squared is 2^32, which wraps to 0 in a 32-bit integer.
    EXPECT_EQ(CKEMVector2i(65536, 0).LengthSqr(), 0) << "a 32-bit sum";
}

TEST(CKEMVector, FloatDivisionMultipliesByOneReciprocal)
{
    const float divisors[] = {3.0f, 7.0f, 10.0f, 0.3f};
    for (float s : divisors) {
        CKEMVector3 v(1.1f, 2.9f, -5.3f);
        // Exact equality with x * (1 / s) means the operators multiply by one reciprocal; a true x
        // / s can differ in the last bit.
        CKEMVector3 expected(1.1f * (1.0f / s), 2.9f * (1.0f / s), -5.3f * (1.0f / s));
        EXPECT_EQ(v / s, expected);
        EXPECT_EQ(v /= s, expected);
    }
    CKEMVector2 z(1, -1);
    // The reciprocal of 0 is +infinity, so 1 becomes +inf and -1 becomes -inf.
    z /= 0.0f;
    EXPECT_TRUE(std::isinf(z.x) && z.x > 0 && z.y < 0) << "IEEE rules";
}

TEST(CKEMVector3, ArithmeticAndExactComparison)
{
    CKEMVector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, CKEMVector3(5, -3, 9));
    EXPECT_EQ(a - b, CKEMVector3(-3, 7, -3));
    EXPECT_EQ(-a, CKEMVector3(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_FLOAT_EQ(Vec3Dot(a, b), 4 - 10 + 18);
    EXPECT_FLOAT_EQ(Vec2Dot(CKEMVector2(1, 2), CKEMVector2(3, 4)), 11);

    CKEMVector3 c(0.3f, 0, 0);
    CKEMVector3 d(std::nextafter(0.3f, 1.0f), 0, 0);
    // Even the very next float after 0.3 compares unequal.
    EXPECT_EQ(c == d, 0) << "no tolerance";
    EXPECT_EQ(c != d, 1);
    EXPECT_EQ((c == CKEMVector3(0.3f, 0, 0)), 1);
}

TEST(CKEMVector3, CrossProductAlsoIntoItsOwnOperand)
{
    CKEMVector3 r;
    EXPECT_EQ(r.Cross(CKEMVector3(1, 0, 0), CKEMVector3(0, 1, 0)), CKEMVector3(0, 0, 1));
    CKEMVector3 a(1, 2, 3), b(-2, 0.5f, 4);
    // (2·4 − 3·0.5, 3·(−2) − 1·4, 1·0.5 − 2·(−2)) = (6.5, −10, 4.5).
    CKEMVector3 expected(2 * 4 - 3 * 0.5f, 3 * -2 - 1 * 4, 1 * 0.5f - 2 * -2);
    EXPECT_EQ(r.Cross(a, b), expected);
    CKEMVector3 self = a;
    EXPECT_EQ(self.Cross(self, b), expected) << "this as the first operand";
    self = b;
    EXPECT_EQ(self.Cross(a, self), expected) << "this as the second operand";
    self = a;
    EXPECT_EQ(self.Cross(b), expected);
}

TEST(CKEMVector3, MatrixProductsRowAndColumnForms)
{
    CKEMMatrix33 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    CKEMVector3 v(1, -1, 2);
    // Row vector: x' = x·m0 + y·m3 + z·m6.
    EXPECT_EQ(v * m, CKEMVector3(1 - 4 + 14, 2 - 5 + 16, 3 - 6 + 18));
    // Column vector: x' = m0·x + m1·y + m2·z.
    EXPECT_EQ(m * v, CKEMVector3(1 - 2 + 6, 4 - 5 + 12, 7 - 8 + 18));
    CKEMVector3 w = v;
    w *= m;
    EXPECT_EQ(w, v * m);

    CKEMMatrix44 t(1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 100, 200, 300, 1);
    EXPECT_EQ(v * t, CKEMVector3(11 + 100, 13 + 200, 15 + 300)) << "fourth row translates";
    EXPECT_EQ(t * v, CKEMVector3(5 + 10, 11 + 20, 17 + 30)) << "fourth column translates";
    w = v;
    w *= t;
    EXPECT_EQ(w, v * t);

    // TransformNormal drops the translation. TransformNormalTranspose uses the column form without
    // it: (1−2+6, 4−5+12, 7−8+18) = (5, 11, 17).
    EXPECT_EQ(w.TransformNormal(v, t), CKEMVector3(11, 13, 15)) << "no translation";
    w = v;
    EXPECT_EQ(w.TransformNormal(t), CKEMVector3(11, 13, 15));
    EXPECT_EQ(w.TransformNormalTranspose(v, t), CKEMVector3(5, 11, 17));
}

TEST(CKEMColorRGBA, PackingTruncatesAndNeverClamps)
{
    struct Case {
        CKEMColorRGBA color;
        uint32_t packed;
    };
    // Bytes run a, r, g, b from high to low. 0.50196 × 255 ≈ 127.9998 gives 0x7F. 1.5 × 255 =
    // 382.5 truncates to 382 = 0x17E, which keeps 0x7E. −0.5 × 255 gives −127, byte 0x81. 2 × 255
    // = 510 = 0x1FE, which keeps 0xFE.
    const Case cases[] = {
        {{1, 1, 1, 1}, 0xFFFFFFFF},
        {{0.5f, 0.5f, 0.5f, 0.5f}, 0x7F7F7F7F},
        {{1, 0, 0, 0.50196f}, 0x7FFF0000}, // 127.9998 truncates
        {{1.5f, 0, 0, 1}, 0xFF7E0000},     // 382: only the low byte counts
        {{0, -0.5f, 0, 1}, 0xFF008100},    // -127 as a byte
        {{0, 0, 2.0f, 0}, 0x000000FE},
        {{1e20f, 0, NAN, 0}, 0x00000000},  // beyond any integer
        {{0, 0, 0, 0}, 0x00000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ((uint32_t)c.color, c.packed) << std::hex << c.packed;

    CKEMColorRGBA over(1.5f, -0.2f, 0.5f, 7.0f);
    // Clamp limits each channel to 0..1, giving (1, 0, 0.5, 1). That packs a 0xFF, r 0xFF and g
    // 0x00, while b = 127.5 truncates to 0x7F.
    EXPECT_EQ((uint32_t)over.Clamp(), 0xFFFF007Fu);
}

TEST(CKEMColorRGBA, UnpackingScalesEachByte)
{
    // Alpha 0x80 / 255 ≈ 0.50196, and 0xFF gives exactly 1.
    CKEMColorRGBA c(0x80FF0000u);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 0.50196f, 1e-5f);

    CKEMColorRGBA s;
    s.Set(0x01020304u);
    EXPECT_FLOAT_EQ(s.a * 255, 1);
    EXPECT_FLOAT_EQ(s.r * 255, 2);
    EXPECT_FLOAT_EQ(s.g * 255, 3);
    EXPECT_FLOAT_EQ(s.b * 255, 4);
}

TEST(CKEMColorRGBA, EveryByteSurvivesUnpackAndPack)
{
    for (uint32_t byte = 0; byte < 256; ++byte) {
        // Each channel gets a different byte, so a swapped channel or a value truncated to one
        // less would both fail.
        uint32_t packed = byte << 24 | (255 - byte) << 16 | byte << 8 | (byte ^ 0x5A);
        EXPECT_EQ((uint32_t)CKEMColorRGBA(packed), packed) << byte;
    }
}

TEST(CKEMColorRGBA, SumsAreNotClamped)
{
    CKEMColorRGBA c(0.75f, 0.5f, 0, 1);
    c += CKEMColorRGBA(0.75f, 0.25f, 0, 1);
    EXPECT_EQ(c.r, 1.5f);
    EXPECT_EQ(c.g, 0.75f);
    EXPECT_EQ(c.a, 2.0f);
    EXPECT_EQ(CKEMColorRGBA::one.r + CKEMColorRGBA::zero.r, 1.0f);

    CKEMColorRGB rgb(0.1f, 0.2f, 0.3f);
    // Zero returns the color itself, so the sum reads the zeroed channels.
    EXPECT_EQ(rgb.Zero().r + rgb.g + rgb.b, 0.0f);
}
