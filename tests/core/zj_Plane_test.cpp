/*
 * Checks the free geometric predicates (collinearity, point on segment, segment and line crossing,
 * cosine) and zj_Plane, which holds a base point, a unit U and V and a normal N = U × V, plus a
 * cached distance from the origin. The case tables put values just inside and just outside each
 * tolerance, such as the 1e-8 bound on a squared cross product and the parameter bounds near 0 and
 * 1 for open and closed segments. Plane setters that get degenerate input return false and leave
 * the plane as it was, and every successful setter refreshes the cached origin distance.
 */
#include "core/zj_Plane.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/zj_ExpectNear.h"

namespace {

using zjtest::expectVec;

// U and V unit and perpendicular, N = U x V.
void expectFrame(const zj_Plane& p) {
    EXPECT_NEAR(p.getU().length(), 1, 1e-12);
    EXPECT_NEAR(p.getV().length(), 1, 1e-12);
    EXPECT_NEAR(zj_dotProduct(p.getU(), p.getV()), 0, 1e-12);
    // Exact equality, not a tolerance: N must be exactly U × V.
    EXPECT_TRUE(zj_crossProduct(p.getU(), p.getV()) == p.getNormal());
}

}  // namespace

TEST(ZjPredicates, Collinearity) {
    struct Case {
        const char* name;
        zj_Vector c;
        bool collinear;
    };
    // The cross product of (1, 0, 0) and (2, y, 0) is (0, 0, y), so its squared length is y²: 1e-5
    // gives 1e-10, 0.99e-4 about 0.98e-8 and 1.01e-4 about 1.02e-8, either side of the 1e-8 bound.
    const Case cases[] = {
        {"squared cross 1e-10", {2, 1e-5, 0}, true},
        {"squared cross just below 1e-8", {2, 0.99e-4, 0}, true},
        {"squared cross just above 1e-8", {2, 1.01e-4, 0}, false},
        {"offset 1e-3", {2, 1e-3, 0}, false},
        {"on the line beyond", {-7, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zj_isCollinear(zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), c.c), c.collinear);
    }
}

TEST(ZjPredicates, PointOnSegment) {
    struct Case {
        const char* name;
        zj_Vector r;
        bool endResult;
        bool on;
    };
    // At either end point the function returns the given endResult instead of deciding by itself;
    // a point 5e-7 beside the end still counts as that end.
    const Case cases[] = {
        {"midpoint", {1, 0, 0}, false, true},
        {"start gives the end result", {0, 0, 0}, false, false},
        {"start gives the end result (true)", {0, 0, 0}, true, true},
        {"end within 1e-6", {2, 5e-7, 0}, true, true},
        {"beyond the end", {3, 0, 0}, false, false},
        {"beside the segment", {1, 1e-3, 0}, false, false},
        {"beside within the cosine bound", {1, 1e-5, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zj_isPointOnSegment(zj_Vector(0, 0, 0), zj_Vector(2, 0, 0), c.r, c.endResult), c.on);
    }
}

TEST(ZjPredicates, SegmentCrossing) {
    struct Case {
        const char* name;
        zj_Vector p1, p2, q1, q2;
        bool open, closed;
    };
    // The open test excludes contact at an end point and the closed test includes it, as the
    // touching and T junction rows show; segments 1e-9 out of plane still count as meeting.
    const Case cases[] = {
        {"proper crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, true, true},
        {"touching at an end point", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, true},
        {"T junction, end inside the other", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, true},
        {"apart in the plane", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, false, false},
        {"skew lines pass each other", {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, false, false},
        {"skew by 1e-9 still meet", {0, 0, 0}, {2, 0, 0}, {1, -1, 1e-9}, {1, 1, 1e-9}, true, true},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, false, false},
        {"collinear overlap, q1 inside", {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {6, 0, 0}, true, true},
        {"collinear, q2 inside", {0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {1, 0, 0}, true, true},
        {"collinear, p1p2 inside q1q2 is not seen", {1, 0, 0}, {3, 0, 0}, {0, 0, 0}, {4, 0, 0}, false, false},
        {"collinear, disjoint", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, false, false},
        // The plane x = y contains (1, 1, 1): these cross at (0.5, 0.5, 1).
        {"crossing in the plane x = y", {0, 0, 0}, {1, 1, 2}, {1, 1, 0}, {0, 0, 2}, true, true},
        {"crossing in the plane x + y = 2z", {0, 0, 0}, {2, 2, 2}, {2, 0, 1}, {0, 2, 1}, true, true},
        {"apart in the plane x = y", {0, 0, 0}, {1, 1, 2}, {3, 3, 0}, {2, 2, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row is checked in both modes, so each one fixes both the open and the closed
        // result.
        EXPECT_EQ(zj_isSegmentCrossing(c.p1, c.p2, c.q1, c.q2, false), c.open);
        EXPECT_EQ(zj_isSegmentCrossing(c.p1, c.p2, c.q1, c.q2, true), c.closed);
    }
}

TEST(ZjPredicates, SegmentCrossingParameterBounds) {
    // q1q2 crosses the x axis at x = 2 s; p1p2 runs from 0 to 2.
    struct Case {
        const char* name;
        double s;
        bool open, closed;
    };
    // The open test accepts s strictly between 1e-8 and 0.99999999, and the closed test widens
    // that to between -1e-8 and 1.00000001.
    const Case cases[] = {
        {"s just above 1e-8", 2e-8, true, true},
        {"s just below 1e-8", 0.5e-8, false, true},
        {"s just below -1e-8", -2e-8, false, false},
        {"s just below 0.99999999", 0.999999985, true, true},
        {"s just above 0.99999999", 0.999999995, false, true},
        {"s just below 1.00000001", 1.000000005, false, true},
        {"s just above 1.00000001", 1.00000002, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A vertical segment at x = 2s meets p1p2 halfway up, at p1p2's parameter s.
        zj_Vector p1(0, 0, 0), p2(2, 0, 0), q1(2 * c.s, -1, 0), q2(2 * c.s, 1, 0);
        EXPECT_EQ(zj_isSegmentCrossing(p1, p2, q1, q2, false), c.open);
        EXPECT_EQ(zj_isSegmentCrossing(p1, p2, q1, q2, true), c.closed);
        // The same bound applies to the second segment's parameter.
        EXPECT_EQ(zj_isSegmentCrossing(q1, q2, p1, p2, false), c.open);
        EXPECT_EQ(zj_isSegmentCrossing(q1, q2, p1, p2, true), c.closed);
    }
}

struct LineCase {
    const char* name;
    zj_Vector a, b, c, d;
    bool meet;
};
const LineCase kLineCases[] = {
    {"lines meeting at a shared start", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, true},
    {"lines meeting beyond both given points", {0, 0, 0}, {1, 0, 0}, {5, 3, 0}, {5, 4, 0}, true},
    {"lines meeting off the axes", {1, 2, 3}, {2, 3, 5}, {4, 0, 1}, {3.5, 2, 4}, true},
    {"lines meeting in a plane that holds (1, 1, 1)", {0, 0, 0}, {1, 1, 2}, {1, 1, 0}, {0, 0, 2}, true},
    {"parallel lines apart", {0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {4, 1, 0}, false},
    {"parallel lines in another plane", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, false},
    {"collinear lines", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, true},
    {"collinear lines given the other way round", {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {-2, 0, 0}, true},
    {"skew lines one unit apart", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, false},
    {"skew lines off the axes", {0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 2}, false},
    {"skew lines 1e-6 apart", {0, 0, 0}, {1, 0, 0}, {0.5, -1, 1e-6}, {0.5, 1, 1e-6}, false},
    {"lines 1e-9 apart count as meeting", {0, 0, 0}, {1, 0, 0}, {0.5, -1, 1e-9}, {0.5, 1, 1e-9}, true},
};

TEST(ZjPredicates, LineCrossingTellsMeetingFromParallelCollinearAndSkewLines) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zj_isLineCrossing(c.a, c.b, c.c, c.d), c.meet);
        // Which line comes first does not matter, nor the order of the points on each.
        EXPECT_EQ(zj_isLineCrossing(c.c, c.d, c.a, c.b), c.meet);
        EXPECT_EQ(zj_isLineCrossing(c.b, c.a, c.d, c.c), c.meet);
    }
}

TEST(ZjPredicates, Cosine) {
    EXPECT_NEAR(zj_getCosine({2, 0, 0}, {1, 1, 0}), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(zj_getCosine({0, 3, 0}, {0, -1, 0}), -1, 1e-15);
    // A vector of length 0.9e-6, or a zero vector, gives a cosine of 0 instead of a division by
    // its length.
    EXPECT_EQ(zj_getCosine({0.9e-6, 0, 0}, {1, 0, 0}), 0);
    EXPECT_EQ(zj_getCosine({1, 0, 0}, {0, 0, 0}), 0);
}

TEST(ZjPlane, NewPlaneIsTheXYPlane) {
    zj_Plane p;
    EXPECT_EQ(p.getObjectType(), ZJ_PLANE);
    // A tolerance of 0 asks for exact values.
    expectVec(p.getBasePos(), 0, 0, 0, 0);
    expectVec(p.getU(), 1, 0, 0, 0);
    expectVec(p.getV(), 0, 1, 0, 0);
    expectVec(p.getNormal(), 0, 0, 1, 0);
    EXPECT_EQ(p.getOriginDistance(), 0);
}

TEST(ZjPlane, SetPosNormalFrames) {
    struct Case {
        const char* name;
        zj_Vector n;
    };
    // The rows cover a general normal, one along an axis, one just outside the snap to +z and one
    // pointing downward.
    const Case cases[] = {
        {"general", {1, 2, 3}},
        {"along x", {-4, 0, 0}},
        {"just outside the z snap", {2e-4, 0, 1}},
        {"below", {0.3, -0.2, -0.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_Plane p;
        ASSERT_TRUE(p.setPosNormal(zj_Vector(1, 1, 1), c.n));
        zj_Vector unit = c.n;
        // The stored normal is the given one scaled to unit length.
        unit.normalize();
        EXPECT_TRUE(p.getNormal() == unit);
        expectFrame(p);
    }

    zj_Plane down;
    // For a normal of -z, U stays +x and V becomes -y, so that U × V is (0, 0, -1).
    ASSERT_TRUE(down.setPosNormal(zj_Vector(0, 0, 0), zj_Vector(0, 0, -5)));
    expectVec(down.getU(), 1, 0, 0, 0);
    expectVec(down.getV(), 0, -1, 0, 0);
    expectVec(down.getNormal(), 0, 0, -1, 0);

    // Within the snap, N becomes exactly +z.
    zj_Plane up;
    ASSERT_TRUE(up.setPosNormal(zj_Vector(0, 0, 0), zj_Vector(1e-5, 0, 1)));
    expectVec(up.getNormal(), 0, 0, 1, 0);

    zj_Plane same;
    same.setPosNormal(zj_Vector(1, 2, 3), zj_Vector(0, 1, 0));
    // A zero normal and one of length 0.9e-6 are both refused, and the earlier base and normal
    // stay.
    EXPECT_FALSE(same.setPosNormal(zj_Vector(9, 9, 9), zj_Vector(0, 0, 0)));
    EXPECT_FALSE(same.setPosNormal(zj_Vector(9, 9, 9), zj_Vector(0.9e-6, 0, 0)));
    expectVec(same.getBasePos(), 1, 2, 3, 0);
    expectVec(same.getNormal(), 0, 1, 0);
}

TEST(ZjPlane, SetPosUVAndThreePoints) {
    zj_Plane p;
    // U follows the first-to-second point direction and V completes the frame towards the third
    // point, giving N = +z here.
    ASSERT_TRUE(p.set3Points(zj_Vector(0, 0, 0), zj_Vector(2, 0, 0), zj_Vector(1, 1, 0)));
    expectVec(p.getU(), 1, 0, 0);
    expectVec(p.getV(), 0, 1, 0);
    expectVec(p.getNormal(), 0, 0, 1);

    // U is u scaled to unit length, (0, 1, 0); V is the part of v perpendicular to U, (1, 0, 0);
    // so N = U × V = (0, 0, -1).
    ASSERT_TRUE(p.setPosUV(zj_Vector(0, 0, 2), zj_Vector(0, 3, 0), zj_Vector(1, 1, 0)));
    expectVec(p.getU(), 0, 1, 0);
    expectVec(p.getV(), 1, 0, 0);
    expectVec(p.getNormal(), 0, 0, -1);
    expectFrame(p);

    // A copy taken before the refused calls lets every field be compared afterwards.
    zj_Plane before = p;
    // Three collinear points give no plane and are refused.
    EXPECT_FALSE(p.set3Points(zj_Vector(0, 0, 0), zj_Vector(1, 1, 1), zj_Vector(3, 3, 3)));
    // |u x v|^2 = 0.9e-8 is refused even though both are long.
    EXPECT_FALSE(p.setPosUV(zj_Vector(5, 5, 5), zj_Vector(1, 0, 0), zj_Vector(1, 0.9487e-4, 0)));
    EXPECT_TRUE(p.getBasePos() == before.getBasePos());
    EXPECT_TRUE(p.getU() == before.getU());
    EXPECT_TRUE(p.getNormal() == before.getNormal());
}

TEST(ZjPlane, DistancesAndOriginDistanceCache) {
    zj_Plane p;
    // Base (0, 0, 5) with normal -z gives an origin distance of 5; the point (3, 4, 1) lies 4 away
    // from the plane z = 5.
    ASSERT_TRUE(p.setPosNormal(zj_Vector(0, 0, 5), zj_Vector(0, 0, -1)));
    EXPECT_DOUBLE_EQ(p.getOriginDistance(), 5);
    EXPECT_DOUBLE_EQ(p.getDistance(zj_Vector(3, 4, 1)), 4);
    // The cache follows every change of the plane.
    ASSERT_TRUE(p.setPosUV(zj_Vector(0, 7, 0), zj_Vector(1, 0, 0), zj_Vector(0, 0, 1)));
    EXPECT_DOUBLE_EQ(p.getOriginDistance(), 7);
    ASSERT_TRUE(p.set3Points(zj_Vector(2, 0, 0), zj_Vector(2, 1, 0), zj_Vector(2, 0, 1)));
    EXPECT_DOUBLE_EQ(p.getOriginDistance(), 2);
    // Here U = (0, 1, 0) and V = (0, 0, 1), so the base plus 2U plus 3V is (2, 2, 3).
    expectVec(p.getPoint(2, 3), 2, 2, 3);
}

TEST(ZjPlane, ParallelAndPerpendicular) {
    zj_Plane xy;
    // Only the small z component against the normal decides: 0.9e-8 passes and 2e-8 fails.
    EXPECT_TRUE(xy.isParallel(zj_Vector(1, 1, 0.9e-8)));
    EXPECT_FALSE(xy.isParallel(zj_Vector(1, 1, 2e-8)));
    EXPECT_TRUE(xy.isPerpendicular(zj_Vector(0.9e-4, 0, 1)));
    EXPECT_FALSE(xy.isPerpendicular(zj_Vector(1.1e-4, 0, 1)));

    zj_Plane xz, tilted;
    xz.setPosNormal(zj_Vector(0, 0, 0), zj_Vector(0, 1, 0));
    tilted.setPosNormal(zj_Vector(5, 5, 5), zj_Vector(0, 0, -1));
    // A plane whose normal points the opposite way still counts as parallel.
    EXPECT_TRUE(xy.isParallel(tilted));
    EXPECT_FALSE(xy.isPerpendicular(tilted));
    EXPECT_TRUE(xy.isPerpendicular(xz));
    EXPECT_FALSE(xy.isParallel(xz));
}

TEST(ZjPlane, IntersectLine) {
    zj_Plane xy;
    double t = -99;
    // t runs from the first point (t = 0) to the second (t = 1), so z = 1 − 2t reaches 0 at t =
    // 0.5.
    ASSERT_TRUE(xy.intersectLine(zj_Vector(0, 0, 1), zj_Vector(0, 0, -1), t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    zj_Vector point(9, 9, 9);
    ASSERT_TRUE(xy.intersectLine(zj_Vector(0, 0, 1), zj_Vector(0, 0, -1), point));
    expectVec(point, 0, 0, 0);
    t = -99;
    point.set(9, 9, 9);
    // The line z = 1 never meets the plane: both overloads return false and leave their outputs
    // untouched.
    EXPECT_FALSE(xy.intersectLine(zj_Vector(0, 0, 1), zj_Vector(1, 0, 1), t));
    EXPECT_FALSE(xy.intersectLine(zj_Vector(0, 0, 1), zj_Vector(1, 0, 1), point));
    EXPECT_EQ(t, -99);
    expectVec(point, 9, 9, 9, 0);

    // Beyond the points, on an offset plane.
    zj_Plane p;
    p.setPosNormal(zj_Vector(0, 0, 5), zj_Vector(0, 0, -1));
    // z = 1 + 2t reaches the plane z = 5 at t = 2, beyond the second point.
    ASSERT_TRUE(p.intersectLine(zj_Vector(1, 1, 1), zj_Vector(1, 2, 3), t));
    EXPECT_DOUBLE_EQ(t, 2);
}

TEST(ZjPlane, IntersectLineUV) {
    zj_Plane p;
    // U = (0, 1, 0) and V = (0, 0, 1) from the base (1, 2, 3).
    ASSERT_TRUE(p.setPosUV(zj_Vector(1, 2, 3), zj_Vector(0, 2, 0), zj_Vector(0, 0, 1)));  // x = 1
    zj_Vector point;
    double t = 0, s = 0, u = 0;
    // x = 4t reaches 1 at t = 0.25, at (1, 5, 7); relative to the base that is 3 along U and 4
    // along V.
    ASSERT_TRUE(p.intersectLineUV(zj_Vector(0, 5, 7), zj_Vector(4, 5, 7), point, t, s, u));
    EXPECT_NEAR(t, 0.25, 1e-12);
    EXPECT_NEAR(s, 3, 1e-12);
    EXPECT_NEAR(u, 4, 1e-12);
    expectVec(point, 1, 5, 7);
    double s2 = 0, u2 = 0;
    // The overload without the point and t yields the same coordinates in the plane.
    ASSERT_TRUE(p.intersectLineUV(zj_Vector(0, 5, 7), zj_Vector(4, 5, 7), s2, u2));
    EXPECT_EQ(s2, s);
    EXPECT_EQ(u2, u);

    s = u = t = -1;
    // This line lies in x = 0, parallel to the plane, so the outputs keep their -1.
    EXPECT_FALSE(p.intersectLineUV(zj_Vector(0, 5, 7), zj_Vector(0, 6, 8), point, t, s, u));
    EXPECT_EQ(s, -1);
    EXPECT_EQ(t, -1);
}
