#include "core/CKEMCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

struct Vec {
    double x[3];
};

Vec ToVec(const CKEMVector3& v) { return {{v.x, v.y, v.z}}; }

// The textbook slab clip in double precision: the part of the parameter
// range [0, tEnd] that lies inside the box. Also reports how close the case
// is to a tie or a grazing touch, where float rounding may go either way.
struct Clip {
    bool hit = false;
    bool inside = false; // the start point is in the box
    double t = 0;        // parameter where the ray enters
    int axis = -1;       // axis of the face it enters through
    double sign = 0;     // -1 min face, +1 max face
    double margin = 0;   // distance of the decision from any tie
};

Clip SlabClip(const Vec& o, const Vec& d, const Vec& lo, const Vec& hi, double tEnd)
{
    Clip c;
    double enter = -std::numeric_limits<double>::infinity(), exit = std::numeric_limits<double>::infinity();
    double secondEnter = enter;
    c.inside = true;
    c.margin = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        bool in = o.x[i] >= lo.x[i] && o.x[i] <= hi.x[i];
        c.inside = c.inside && in;
        c.margin = std::min({c.margin, std::fabs(o.x[i] - lo.x[i]), std::fabs(o.x[i] - hi.x[i])});
        if (d.x[i] == 0) {
            if (!in)
                return c;
            continue;
        }
        double t1 = (lo.x[i] - o.x[i]) / d.x[i], t2 = (hi.x[i] - o.x[i]) / d.x[i];
        double near = std::min(t1, t2), far = std::max(t1, t2);
        if (near > enter) {
            secondEnter = enter;
            enter = near;
            c.axis = i;
            c.sign = d.x[i] > 0 ? -1 : 1;
        } else if (near > secondEnter) {
            secondEnter = near;
        }
        exit = std::min(exit, far);
    }
    if (c.inside) {
        c.hit = true;
        return c;
    }
    c.t = enter;
    c.hit = enter <= exit && enter >= 0 && enter <= tEnd;
    c.margin = std::min({c.margin, std::fabs(exit - enter), std::fabs(enter), std::fabs(enter - secondEnter)});
    if (std::isfinite(tEnd))
        c.margin = std::min(c.margin, std::fabs(tEnd - enter));
    return c;
}

constexpr double kAmbiguous = 1e-4;

// The box-space ray of the ray against a placed box, in double precision:
// (origin - translation) and dir times the inverse of the upper 3×3.
void BoxSpace(const CKEMMatrix44& box, const CKEMVector3& origin, const CKEMVector3& dir, Vec& o, Vec& d)
{
    const double m[3][3] = {{box.m0, box.m1, box.m2}, {box.m4, box.m5, box.m6}, {box.m8, box.m9, box.m10}};
    double inv[3][3];
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Cofactor of (c, r) over the determinant.
            int r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            inv[r][c] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    const double rel[3] = {(double)origin.x - box.m12, (double)origin.y - box.m13, (double)origin.z - box.m14};
    for (int c = 0; c < 3; ++c) {
        o.x[c] = rel[0] * inv[0][c] + rel[1] * inv[1][c] + rel[2] * inv[2][c];
        d.x[c] = dir.x * inv[0][c] + dir.y * inv[1][c] + dir.z * inv[2][c];
    }
}

} // namespace

TEST(CKEMRayAABBCollide, WorkedExample)
{
    CKEMCollisionInfo info;
    ASSERT_EQ(CKEMRayAABBCollide(CKEMVector3(-2, 0.5f, 0.5f), CKEMVector3(1, 0, 0), 10, CKEMVector3(0, 0, 0),
                                 CKEMVector3(1, 1, 1), &info),
              1);
    EXPECT_FLOAT_EQ(info.t, 0.2f);
    EXPECT_EQ(info.point, CKEMVector3(0, 0.5f, 0.5f));
    EXPECT_EQ(info.normal, CKEMVector3(-1, 0, 0));
}

TEST(CKEMRayAABBCollide, EdgeCases)
{
    const CKEMVector3 lo(0, 0, 0), hi(1, 1, 1);
    CKEMCollisionInfo info;

    // Origin inside: t 0 at the origin, the normal is -dir as given.
    ASSERT_EQ(CKEMRayAABBCollide(CKEMVector3(0.5f, 0.5f, 0.5f), CKEMVector3(0, 2, 0), 5, lo, hi, &info), 1);
    EXPECT_EQ(info.t, 0);
    EXPECT_EQ(info.point, CKEMVector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(info.normal, CKEMVector3(0, -2, 0));

    // The length bounds the test.
    EXPECT_EQ(CKEMRayAABBCollide(CKEMVector3(-2, 0.5f, 0.5f), CKEMVector3(1, 0, 0), 1.9f, lo, hi, nullptr), 0);
    EXPECT_EQ(CKEMRayAABBCollide(CKEMVector3(-2, 0.5f, 0.5f), CKEMVector3(1, 0, 0), 2.0f, lo, hi, nullptr), 1);

    // Grazing an edge exactly still hits.
    ASSERT_EQ(CKEMRayAABBCollide(CKEMVector3(-1, 1, 0.5f), CKEMVector3(1, 0, 0), 3, lo, hi, &info), 1);
    EXPECT_EQ(info.point, CKEMVector3(0, 1, 0.5f));

    // Parallel to a face: outside that slab misses, inside it hits.
    EXPECT_EQ(CKEMRayAABBCollide(CKEMVector3(-1, 1.5f, 0.5f), CKEMVector3(1, 0, 0), 9, lo, hi, nullptr), 0);
    EXPECT_EQ(CKEMRayAABBCollide(CKEMVector3(-1, 0.5f, 0.5f), CKEMVector3(1, 0, 0), 9, lo, hi, nullptr), 1);

    // Moving away from the box.
    EXPECT_EQ(CKEMRayAABBCollide(CKEMVector3(2, 0.5f, 0.5f), CKEMVector3(1, 0, 0), 9, lo, hi, nullptr), 0);

    // A miss leaves the record untouched.
    CKEMCollisionInfo untouched = {{9, 9, 9}, {9, 9, 9}, 9};
    EXPECT_EQ(CKEMRayAABBCollide(CKEMVector3(5, 5, 5), CKEMVector3(1, 1, 1), 9, lo, hi, &untouched), 0);
    EXPECT_EQ(untouched.t, 9);
    EXPECT_EQ(untouched.point, CKEMVector3(9, 9, 9));

    // Entering through an edge: the tie goes to the earlier axis.
    ASSERT_EQ(CKEMRayAABBCollide(CKEMVector3(-1, -1, 0.5f), CKEMVector3(1, 1, 0), 4, lo, hi, &info), 1);
    EXPECT_EQ(info.normal, CKEMVector3(-1, 0, 0));
    ASSERT_EQ(CKEMRayAABBCollide(CKEMVector3(0.5f, 2, 2), CKEMVector3(0, -1, -1), 4, lo, hi, &info), 1);
    EXPECT_EQ(info.normal, CKEMVector3(0, 1, 0));

    // Max face from above.
    ASSERT_EQ(CKEMRayAABBCollide(CKEMVector3(0.5f, 3, 0.5f), CKEMVector3(0, -1, 0), 4, lo, hi, &info), 1);
    EXPECT_EQ(info.normal, CKEMVector3(0, 1, 0));
    EXPECT_FLOAT_EQ(info.t, 0.5f);
}

TEST(CKEMRayAABBCollide, AgreesWithTheSlabClipOnRandomSegments)
{
    std::mt19937 rng(20070131);
    std::uniform_real_distribution<float> coord(-4, 4), size(0.1f, 3), length(0.1f, 12), unit(0, 1);
    std::uniform_int_distribution<int> zeroAxis(-3, 2); // sometimes one direction element is 0
    int hits = 0, insides = 0, parallel = 0, skipped = 0;
    const int kCases = 20000;
    for (int n = 0; n < kCases; ++n) {
        CKEMVector3 lo(coord(rng), coord(rng), coord(rng));
        CKEMVector3 hi(lo.x + size(rng), lo.y + size(rng), lo.z + size(rng));
        // A point of the box grown by `grow` around its middle.
        auto near = [&](float grow) {
            CKEMVector3 p;
            for (int i = 0; i < 3; ++i)
                p[i] = lo[i] + (hi[i] - lo[i]) * (0.5f + grow * (unit(rng) - 0.5f));
            return p;
        };
        CKEMVector3 origin = unit(rng) < 0.2f ? near(1.0f) : near(1.0f) + CKEMVector3(coord(rng), coord(rng), coord(rng));
        CKEMVector3 dir = unit(rng) < 0.5f ? near(1.6f) - origin : CKEMVector3(coord(rng), coord(rng), coord(rng));
        int z = zeroAxis(rng);
        if (z >= 0)
            dir[z] = 0;
        dir.Normalize();
        float len = length(rng);

        const CKEMVector3 D = dir * len;
        Clip ref = SlabClip(ToVec(origin), ToVec(D), ToVec(lo), ToVec(hi), 1.0);
        if (ref.margin < kAmbiguous) {
            ++skipped;
            continue;
        }
        CKEMCollisionInfo info;
        int got = CKEMRayAABBCollide(origin, dir, len, lo, hi, &info);
        ASSERT_EQ(got, ref.hit ? 1 : 0) << "case " << n;
        EXPECT_EQ(CKEMRayAABBCollide(origin, dir, len, lo, hi, nullptr), got);
        if (!got)
            continue;
        ++hits;
        if (z >= 0)
            ++parallel;
        if (ref.inside) {
            ++insides;
            EXPECT_EQ(info.t, 0);
            EXPECT_EQ(info.normal, -dir);
            continue;
        }
        EXPECT_NEAR(info.t, ref.t, 1e-5) << "case " << n;
        CKEMVector3 normal(0, 0, 0);
        normal[ref.axis] = (float)ref.sign;
        EXPECT_EQ(info.normal, normal) << "case " << n;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(info.point[i], origin[i] + D[i] * ref.t, 1e-4) << "case " << n;
    }
    // The random set must exercise every path, and rarely come near a tie.
    EXPECT_GT(hits, kCases / 20);
    EXPECT_GT(insides, 50);
    EXPECT_GT(parallel, 50);
    EXPECT_LT(skipped, kCases / 50);
}

TEST(CKEMRayBoxCollide, AxisAlignedCases)
{
    CKEMMatrix44 box;
    box.Translation(CKEMVector3(10, 0, 0));
    CKEMCollisionInfo info;
    ASSERT_EQ(CKEMRayBoxCollide(CKEMVector3(0, 0, 0), CKEMVector3(2, 0, 0), CKEMVector3(2, 2, 2), box, &info), 1);
    EXPECT_FLOAT_EQ(info.t, 4.5f) << "t counts in units of dir";
    EXPECT_NEAR(info.point.x, 9, 1e-5);
    EXPECT_NEAR(info.normal.x, -1, 1e-6);

    // Starting inside: the origin itself, normal -dir.
    ASSERT_EQ(CKEMRayBoxCollide(CKEMVector3(10, 0.5f, 0), CKEMVector3(0, 0, 3), CKEMVector3(2, 2, 2), box, &info), 1);
    EXPECT_NEAR(info.t, 0, 1e-30);
    EXPECT_EQ(info.normal, CKEMVector3(0, 0, -3));

    // Behind, beside, and with no direction at all.
    EXPECT_EQ(CKEMRayBoxCollide(CKEMVector3(0, 0, 0), CKEMVector3(-1, 0, 0), CKEMVector3(2, 2, 2), box, nullptr), 0);
    EXPECT_EQ(CKEMRayBoxCollide(CKEMVector3(0, 5, 0), CKEMVector3(1, 0, 0), CKEMVector3(2, 2, 2), box, nullptr), 0);
    EXPECT_EQ(CKEMRayBoxCollide(CKEMVector3(10, 0, 0), CKEMVector3(0, 0, 0), CKEMVector3(2, 2, 2), box, nullptr), 0);
}

TEST(CKEMRayBoxCollide, AgreesWithTheSlabClipOnRandomBoxes)
{
    std::mt19937 rng(31012007);
    std::uniform_real_distribution<float> coord(-5, 5), angle(-3.14f, 3.14f), scale(0.5f, 2), extent(0.2f, 4),
        unit(0, 1);
    std::uniform_int_distribution<int> zeroAxis(-3, 2);
    int hits = 0, insides = 0, skipped = 0;
    const int kCases = 20000;
    for (int n = 0; n < kCases; ++n) {
        CKEMMatrix44 rotation, scaling;
        rotation.RotationYawPitchRoll(CKEMVector3(angle(rng), angle(rng), angle(rng)));
        scaling.Scaling(CKEMVector3(scale(rng), scale(rng), scale(rng)));
        CKEMMatrix44 box = scaling * rotation;
        box.Translate(CKEMVector3(coord(rng), coord(rng), coord(rng)));
        CKEMVector3 size(extent(rng), extent(rng), extent(rng));
        // A world point of the box grown by `grow`.
        auto near = [&](float grow) {
            CKEMVector3 p;
            for (int i = 0; i < 3; ++i)
                p[i] = size[i] * grow * (unit(rng) - 0.5f);
            return p * box;
        };
        CKEMVector3 origin = unit(rng) < 0.2f ? near(1.0f) : near(1.0f) + CKEMVector3(coord(rng), coord(rng), coord(rng));
        CKEMVector3 dir = unit(rng) < 0.5f ? near(1.6f) - origin : CKEMVector3(coord(rng), coord(rng), coord(rng));
        int z = zeroAxis(rng);

        if (z >= 0) {
            // A ray parallel to a pair of the box's faces: dir along the box's other axes.
            CKEMVector3 local(coord(rng), coord(rng), coord(rng));
            local[z] = 0;
            dir.TransformNormal(local, box);
        }
        Vec o, d;
        BoxSpace(box, origin, dir, o, d);
        if (z >= 0)
            d.x[z] = 0;
        Vec h = {{size.x * 0.5, size.y * 0.5, size.z * 0.5}};
        Vec lo = {{-h.x[0], -h.x[1], -h.x[2]}};
        Clip ref = SlabClip(o, d, lo, h, std::numeric_limits<double>::infinity());
        if (ref.margin < kAmbiguous) {
            ++skipped;
            continue;
        }

        CKEMCollisionInfo info;
        int got = CKEMRayBoxCollide(origin, dir, size, box, &info);
        ASSERT_EQ(got, ref.hit ? 1 : 0) << "case " << n;
        if (!got)
            continue;
        ++hits;
        if (ref.inside) {
            ++insides;
            EXPECT_EQ(info.normal, -dir);
            continue;
        }
        EXPECT_NEAR(info.t, ref.t, 1e-4 * std::max(1.0, ref.t)) << "case " << n;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(info.point[i], origin[i] + dir[i] * info.t, 1e-4) << "case " << n;
        // The normal is the entered face's outward normal in world space.
        CKEMVector3 local(0, 0, 0);
        local[ref.axis] = (float)ref.sign;
        CKEMMatrix44 inverse;
        inverse.Inverse(box);
        CKEMVector3 expected;
        expected.TransformNormalTranspose(local, inverse).Normalize();
        EXPECT_NEAR(Vec3Dot(info.normal, expected), 1.0f, 1e-5) << "case " << n;
        EXPECT_LT(Vec3Dot(info.normal, dir), 0) << "faces the ray";
    }
    EXPECT_GT(hits, kCases / 20);
    EXPECT_GT(insides, 50);
    EXPECT_LT(skipped, kCases / 50);
}

TEST(CKEM2DRayRayCollide, CrossingAndParallelLines)
{
    CKEMVector2 out(-9, -9);
    ASSERT_EQ(CKEM2DRayRayCollide(CKEMVector2(0, 0), CKEMVector2(1, 1), CKEMVector2(0, 2), CKEMVector2(1, -1), out), 1);
    EXPECT_FLOAT_EQ(out.x, 1);
    EXPECT_FLOAT_EQ(out.y, 1);

    out.Set(-9, -9);
    EXPECT_EQ(CKEM2DRayRayCollide(CKEMVector2(0, 0), CKEMVector2(1, 2), CKEMVector2(5, 0), CKEMVector2(-2, -4), out), 0);
    EXPECT_EQ(out.x, -9) << "out unchanged";

    // The lines are unbounded: the crossing lies behind both starts.
    ASSERT_EQ(CKEM2DRayRayCollide(CKEMVector2(5, 0), CKEMVector2(1, 0), CKEMVector2(0, 5), CKEMVector2(0, 1), out), 1);
    EXPECT_FLOAT_EQ(out.x, 0);
    EXPECT_FLOAT_EQ(out.y, 0);
}

TEST(CKEM2DRayRayCollide, AgreesWithSolvingTheLinearSystem)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-10, 10);
    int crossings = 0;
    for (int n = 0; n < 5000; ++n) {
        CKEMVector2 p1(coord(rng), coord(rng)), d1(coord(rng), coord(rng));
        CKEMVector2 p2(coord(rng), coord(rng)), d2(coord(rng), coord(rng));
        // p1 + s·d1 = p2 + u·d2, by Cramer's rule in double.
        double det = (double)d1.x * -d2.y - (double)d1.y * -d2.x;
        if (std::fabs(det) < 1e-2)
            continue;
        double rx = (double)p2.x - p1.x, ry = (double)p2.y - p1.y;
        double s = (rx * -d2.y - ry * -d2.x) / det;
        double x = p1.x + s * d1.x, y = p1.y + s * d1.y;
        CKEMVector2 out;
        ASSERT_EQ(CKEM2DRayRayCollide(p1, d1, p2, d2, out), 1);
        double scale = std::max({1.0, std::fabs(x), std::fabs(y)}) * (100.0 / std::fabs(det) + 1);
        EXPECT_NEAR(out.x, x, 1e-4 * scale) << n;
        EXPECT_NEAR(out.y, y, 1e-4 * scale) << n;
        ++crossings;
    }
    EXPECT_GT(crossings, 4500);
}
