/*
 * Checks that zj_Loop computes its normal when first asked and caches it, tessellates by ear
 * clipping only once it has a normal, and keeps both results until InvalidateData. A failed normal
 * stays failed until Init, and a failed tessellation turns tessellation off. The polygons come
 * from HandBuiltPolygon, which gives an inner loop, an outer loop, the vertices v and the inner
 * loop's halves in. Errors are checked through the exact text each one logs, and a repeated query
 * must log nothing new.
 */
#include "solid/zj_Loop.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "HandBuiltPolygon.h"
#include "tests/core/LogCapture.h"

namespace {

using Triples = std::vector<int>;

const std::vector<zj_Vector> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<zj_Vector> kLHexagon = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};

// The points of a regular pentagon on the unit circle are visited in the order 0, 2, 4, 1, 3, so
// the sides cross each other and no ear clipping can succeed.
std::vector<zj_Vector> pentagram() {
    std::vector<zj_Vector> p;
    const double kPi = std::acos(-1.0);
    for (int k : {0, 2, 4, 1, 3}) {
        double a = 2 * kPi * k / 5;
        p.emplace_back(std::cos(a), std::sin(a), 0);
    }
    return p;
}

struct TessCase {
    const char* name;
    std::vector<zj_Vector> pos;
    Triples expected;
};

// Each expected list gives the triangles as corner positions in loop order. For the square, the
// ear at corner 0 gives (3, 0, 1), and the three corners left give (3, 1, 2).
TEST(ZjLoop, TessellatesByEarClippingInLoopOrder) {
    const TessCase kCases[] = {
        {"triangle gives one triple", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {2, 0, 1}},
        {"unit square: ear at 0, then the last three", kSquare, {3, 0, 1, 3, 1, 2}},
        {"L hexagon: corner 0 refused, diagonal passes reflex vertex 3",
         kLHexagon,
         {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}},
        {"square in the xz plane, clockwise seen from +y",
         {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
         {3, 0, 1, 3, 1, 2}},
    };
    for (const TessCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HandBuiltPolygon poly(c.pos, true, false);
        // The capture starts after the polygon is built, so the empty-log check at the end covers
        // only the queries.
        LogCapture log;
        ASSERT_TRUE(poly.inner.isTesselated());
        EXPECT_EQ(poly.inner.getTesselateIndex(), c.expected);
        ASSERT_EQ(poly.inner.getTesselateVertex().size(), c.pos.size());
        for (std::size_t i = 0; i < c.pos.size(); ++i)
            EXPECT_EQ(poly.inner.getTesselateVertex()[i], poly.v[i].get());
        // An n-corner loop gives n - 2 triangles, so a hexagon gives 4 triangles and 12 indices.
        EXPECT_EQ(poly.inner.getTesselateIndex().size(), 3 * (c.pos.size() - 2));
        EXPECT_EQ(log.take(), "");
    }
}

TEST(ZjLoop, NormalOfNonConvexLoopFollowsItsOrientation) {
    HandBuiltPolygon poly(kLHexagon, true, true);
    ASSERT_NE(poly.inner.getNormal(), nullptr);
    // The inner loop runs counter-clockwise seen from +z and the outer loop runs the other way, so
    // the two normals are exactly opposite.
    EXPECT_EQ(*poly.inner.getNormal(), zj_Vector(0, 0, 1));
    ASSERT_NE(poly.outer.getNormal(), nullptr);
    EXPECT_EQ(*poly.outer.getNormal(), zj_Vector(0, 0, -1));
    EXPECT_TRUE(poly.inner.isNormalValid());
}

TEST(ZjLoop, CollinearLoopReportsNormalFailureOnce) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, false);
    LogCapture log;
    EXPECT_EQ(poly.inner.getNormal(), nullptr);
    // SetNormal reports its failure and getNormal reports the missing vector, one report each.
    EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "SetNormal", 1, "Normal Undefined Error") +
                              LogCapture::report("zj_Loop", "getNormal", 1, "Normal Vector Error."));
    EXPECT_TRUE(poly.inner.isNormalError());
    // The error sticks: no recomputation, no new report, no tessellation.
    poly.v[1]->setPosition(zj_Vector(1, 1, 0));
    poly.inner.InvalidateData();
    EXPECT_EQ(poly.inner.getNormal(), nullptr);
    EXPECT_FALSE(poly.inner.isTesselated());
    EXPECT_EQ(log.take(), "");
    poly.inner.Init(1);
    poly.inner.setOneHalf(poly.in[0].get());
    EXPECT_NE(poly.inner.getNormal(), nullptr);
}

// With two corners the normal fails, and tessellation is then never attempted, so no "Tesselate
// Error" appears.
TEST(ZjLoop, TwoVertexLoopHasNoNormalAndNoTessellationError) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}}, true, false);
    LogCapture log;
    EXPECT_FALSE(poly.inner.isTesselated());
    std::string text = log.take();
    EXPECT_NE(text.find("Normal Vector Error."), std::string::npos);
    EXPECT_EQ(text.find("Tesselate Error"), std::string::npos);
    EXPECT_TRUE(poly.inner.getTesselateVertex().empty());
}

// The crossing star still gets a normal, but ear clipping fails. The failure is logged once,
// tessellation mode is switched off, and later queries stay silent.
TEST(ZjLoop, PentagramReportsTessellationErrorOnceAndSwitchesOff) {
    HandBuiltPolygon poly(pentagram(), true, false);
    LogCapture log;
    ASSERT_NE(poly.inner.getNormal(), nullptr);
    EXPECT_FALSE(poly.inner.isTesselated());
    EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "MakeTesselateData", 1, "Tesselate Error"));
    EXPECT_FALSE(poly.inner.getTesselateMode());
    EXPECT_TRUE(poly.inner.getTesselateIndex().empty());
    EXPECT_FALSE(poly.inner.isTesselated());
    EXPECT_EQ(log.take(), "");
}

TEST(ZjLoop, ValidTessellationIsNotRebuiltUntilInvalidated) {
    HandBuiltPolygon poly(kSquare, true, false);
    ASSERT_TRUE(poly.inner.isTesselated());
    // Marking the data by hand shows whether a second query rebuilds it.
    poly.inner.getTesselateIndex()[0] = 99;
    EXPECT_TRUE(poly.inner.isTesselated());
    EXPECT_EQ(poly.inner.getTesselateIndex()[0], 99);
    poly.inner.InvalidateData();
    EXPECT_TRUE(poly.inner.isTesselated());
    EXPECT_EQ(poly.inner.getTesselateIndex()[0], 3);
}

TEST(ZjLoop, LoopThatLostItsNormalDropsItsOldTriangles) {
    HandBuiltPolygon poly(kSquare, true, false);
    ASSERT_TRUE(poly.inner.isTesselated());
    // Flatten the square onto a line: the old triangles no longer describe the loop.
    poly.v[2]->setPosition(zj_Vector(2, 0, 0));
    poly.v[3]->setPosition(zj_Vector(3, 0, 0));
    poly.inner.InvalidateData();
    LogCapture log;
    EXPECT_FALSE(poly.inner.isTesselated());
    EXPECT_TRUE(poly.inner.getTesselateVertex().empty());
    EXPECT_TRUE(poly.inner.getTesselateIndex().empty());
}

TEST(ZjLoop, TessellationOffDoesNothing) {
    HandBuiltPolygon poly(kSquare, true, false);
    // With the mode off, isTesselated does not even compute the normal. Turning the mode back on
    // tessellates on the next query.
    poly.inner.setTesselateMode(false);
    EXPECT_FALSE(poly.inner.isTesselated());
    EXPECT_FALSE(poly.inner.isNormalValid());  // not even the normal was computed
    poly.inner.setTesselateMode(true);
    EXPECT_TRUE(poly.inner.isTesselated());
}

TEST(ZjLoop, BrokenChainHasNoNormal) {
    HandBuiltPolygon poly(kSquare, true, false);
    // A null next pointer makes SetNormal fail without logging, and the later getNormal logs the
    // error. A loop with no half at all also fails.
    poly.in[2]->setNextHalf(nullptr);
    LogCapture log;
    EXPECT_FALSE(poly.inner.SetNormal());
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(poly.inner.getNormal(), nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "getNormal", 1, "Normal Vector Error."));
    zj_Loop empty(5);
    EXPECT_FALSE(empty.SetNormal());
}

TEST(ZjLoop, InitResetsStateButKeepsMaterial) {
    // Init resets the ID, the hide mode (to 0), the tag (to -1), tessellation mode (to on) and the
    // one half (to null), but leaves the material ID.
    zj_Loop l(3);
    l.material().setMaterialID(7);
    l.setHideMode(1);
    l.setTag(4);
    l.setTesselateMode(false);
    l.Init(8);
    EXPECT_EQ(l.getID(), 8);
    EXPECT_EQ(l.getElementType(), ZJ_ELEMENT_LOOP);
    EXPECT_EQ(l.getHideMode(), 0);
    EXPECT_EQ(l.getTag(), -1);
    EXPECT_TRUE(l.getTesselateMode());
    EXPECT_EQ(l.material().getMaterialID(), 7);
    EXPECT_EQ(l.getOneHalf(), nullptr);
}

TEST(ZjLoop, CheckFindsFirstBrokenHalf) {
    HandBuiltPolygon poly(kSquare, true, false);
    LogCapture log;
    EXPECT_TRUE(poly.inner.Check());
    // Check stops at the first bad half. A half with the wrong parent loop gives code 3, a wrong
    // prev link gives code 4, and a loop with no half gives code 1 with half -1.
    poly.in[2]->setParentLoop(&poly.outer);
    EXPECT_FALSE(poly.inner.Check());
    EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "Check", 3, "Loop[1] ... Half[5] ERROR"));
    poly.in[2]->setParentLoop(&poly.inner);
    poly.in[3]->setPrevHalf(poly.in[1].get());
    EXPECT_FALSE(poly.inner.Check());
    EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "Check", 4, "Loop[1] ... Half[7] ERROR"));
    zj_Loop lone(9);
    EXPECT_FALSE(lone.Check());
    EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "Check", 1, "Loop[9] ... Half[-1] ERROR"));
}

TEST(ZjLoop, PrintAndCompare) {
    HandBuiltPolygon poly(kSquare, true, false);
    LogCapture log;
    // In this error mode, Print's output reaches the capture, so it can be compared as text.
    zj_setErrorMode(ZJ_ERR_STDERR_QUEUE);
    poly.inner.Print();
    zj_Loop lone(4);
    lone.Print();
    EXPECT_EQ(log.take(), "Loop[1] = {\n\t1H = 1\n}\nLoop[4] = {\n\t1H = NULL\n}\n");
    zj_Loop same(1);
    // Compare needs equal IDs and the same one half, and it is false against null. The two loops
    // with ID -1 compare equal even though only one has a half.
    EXPECT_FALSE(poly.inner.Compare(&same));  // one half null on one side only
    same.setOneHalf(poly.in[0].get());
    EXPECT_TRUE(poly.inner.Compare(&same));
    EXPECT_FALSE(poly.inner.Compare(nullptr));
    zj_Loop deadA(-1), deadB(-1);
    deadA.setOneHalf(poly.in[0].get());
    EXPECT_TRUE(deadA.Compare(&deadB));
}

// Touching counts crossing segments and an end lying inside the other segment, in either order.
// Parallel segments that do not meet, and segments that meet only at a shared end, do not touch.
TEST(ZjLoop, SegmentTouchingCountsEndsInsideEitherSegment) {
    EXPECT_TRUE(zj_isSegmentTouching({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}));
    EXPECT_TRUE(zj_isSegmentTouching({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}));
    EXPECT_TRUE(zj_isSegmentTouching({1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}));
    EXPECT_FALSE(zj_isSegmentTouching({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}));
    EXPECT_FALSE(zj_isSegmentTouching({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}));
}

TEST(ZjLoop, ConcaveTShapeKeepsItsOrientationAndTessellates) {
    // A thin stem under a long bar: the reflex corners' cross products outweigh the
    // convex ones, which a sum of corner products gets backwards.
    const std::vector<zj_Vector> tShape = {{10, 0, 0},  {11, 0, 0}, {11, 10, 0}, {21, 10, 0},
                                           {21, 11, 0}, {0, 11, 0}, {0, 10, 0},  {10, 10, 0}};
    HandBuiltPolygon poly(tShape, true, true);
    LogCapture log;
    ASSERT_NE(poly.inner.getNormal(), nullptr);
    EXPECT_EQ(*poly.inner.getNormal(), zj_Vector(0, 0, 1));
    ASSERT_NE(poly.outer.getNormal(), nullptr);
    EXPECT_EQ(*poly.outer.getNormal(), zj_Vector(0, 0, -1));
    ASSERT_TRUE(poly.inner.isTesselated());
    // Eight corners give six triangles.
    EXPECT_EQ(poly.inner.getTesselateIndex().size(), 3u * 6u);
    EXPECT_EQ(log.take(), "");
}

TEST(ZjLoop, NormalOfTiltedLoopFarFromOriginIsItsPlaneNormal) {
    const double kS = std::sqrt(0.5);
    std::vector<zj_Vector> pos;
    // The L hexagon is tilted 45 degrees about x and moved a million units out. Its plane holds
    // the x axis and (0, s, s), so the normal must be exactly (0, -s, s).
    for (const zj_Vector& p : kLHexagon) pos.emplace_back(1e6 + p.x, 1e6 + kS * p.y, 1e6 + kS * p.y);
    HandBuiltPolygon poly(pos, true, false);
    ASSERT_NE(poly.inner.getNormal(), nullptr);
    EXPECT_EQ(*poly.inner.getNormal(), zj_Vector(0, -kS, kS));
}

TEST(ZjLoop, ChainThatNeverComesBackIsReportedNotWalkedForever) {
    HandBuiltPolygon poly(kSquare, true, false);
    // in0 -> in1 -> in2 -> in3 -> in1 -> ...: the walk never meets the one half again.
    poly.in[3]->setNextHalf(poly.in[1].get());
    LogCapture log;
    EXPECT_FALSE(poly.inner.SetNormal());
    // The walk is cut off and reported with code 2, and the loop is then left with no normal and
    // no tessellation.
    EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "SetNormal", 2, "Loop[1] Broken Chain Error."));
    EXPECT_EQ(poly.inner.getNormal(), nullptr);
    EXPECT_FALSE(poly.inner.isTesselated());
}

TEST(ZjLoop, TessellationOfAChainBrokenAfterItsNormalIsReported) {
    HandBuiltPolygon poly(kSquare, true, false);
    ASSERT_NE(poly.inner.getNormal(), nullptr);
    // The normal is computed while the chain is still whole. After that the chain loops back to
    // in2, and MakeTesselateData reports code 2, leaves both arrays empty and keeps the
    // tessellation invalid.
    poly.in[3]->setNextHalf(poly.in[2].get());
    LogCapture log;
    poly.inner.MakeTesselateData();
    EXPECT_EQ(log.take(),
              LogCapture::report("zj_Loop", "MakeTesselateData", 2, "Loop[1] Broken Chain Error."));
    EXPECT_TRUE(poly.inner.getTesselateVertex().empty());
    EXPECT_TRUE(poly.inner.getTesselateIndex().empty());
    EXPECT_FALSE(poly.inner.isTesselateValid());
}

}  // namespace
