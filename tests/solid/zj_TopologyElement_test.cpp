/*
 * Tests topology elements and their vertex, half and edge forms, covering ID and draw-size rules,
 * resetting, copying and comparing. Vertex normals are cached: they are computed on first query
 * from the loops around the vertex, they fall back to (0,0,1) and a failed state, and they stay so
 * until invalidated. HandBuiltPolygon supplies a ring of vertices and edges, with inner halves
 * carrying odd IDs and outer mates even IDs, and optional inner and outer loops. Print and Check
 * output is read back through LogCapture.
 */
#include "solid/zj_TopologyElement.h"

#include <gtest/gtest.h>

#include "HandBuiltPolygon.h"
#include "tests/core/LogCapture.h"

namespace {

TEST(ZjTopologyElement, SetIdStoresMinusOneForNonPositive) {
    // Any ID of zero or below is stored as -1.
    const struct { int given, stored; } kCases[] = {{0, -1}, {-7, -1}, {-1, -1}, {5, 5}, {1, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        zj_TopologyElement e;
        e.SetID(c.given);
        EXPECT_EQ(e.getID(), c.stored);
    }
}

TEST(ZjTopologyElement, InitAndClearDropAttributes) {
    zj_TopologyElement e;
    e.setAttrII(1, 2);
    // Init replaces the ID and element type and drops attributes set earlier.
    e.Init(3, ZJ_ELEMENT_EDGE);
    EXPECT_FALSE(e.existAttrII(1));
    EXPECT_EQ(e.getID(), 3);
    EXPECT_EQ(e.getElementType(), ZJ_ELEMENT_EDGE);
    EXPECT_EQ(e.getObjectType(), ZJ_BASE_OBJECT);
    e.setAttrSS("a", "b");
    e.Clear();
    EXPECT_EQ(e.getID(), -1);
    EXPECT_FALSE(e.existAttrSS("a"));
    // Clear resets the ID and attributes but keeps the element type.
    EXPECT_EQ(e.getElementType(), ZJ_ELEMENT_EDGE);
    zj_TopologyElement other;
    // Copying from an element whose ID is -1 is refused.
    EXPECT_FALSE(other.CopyFrom(e));
    e.SetID(4);
    EXPECT_TRUE(other.CopyFrom(e));
    EXPECT_EQ(other.getID(), 4);
}

TEST(ZjVertex, DrawSizeAndWidthStoreMinusOneForNegatives) {
    // Negative values become -1 and zero is kept.
    const struct { double given, stored; } kCases[] = {{-0.5, -1}, {0, 0}, {2.5, 2.5}, {-3, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        zj_Vertex v(1);
        v.setDrawSize(c.given);
        EXPECT_EQ(v.getDrawSize(), c.stored);
        zj_Edge e(1);
        e.setDrawWidth(c.given);
        EXPECT_EQ(e.getDrawWidth(), c.stored);
    }
}

TEST(ZjVertex, InitKeepsPositionAndMaterial) {
    zj_Vertex v(2);
    EXPECT_EQ(v.getElementType(), ZJ_ELEMENT_VERTEX);
    v.setPosition(zj_Vector(1, 2, 3));
    v.material().setMaterialID(4);
    v.setDrawSize(3);
    zj_Half h(1);
    v.setOneHalf(&h);
    v.setNormal(zj_Vector(0, 2, 0));
    // Init keeps position and material but resets draw size, the one half and the cached normal,
    // leaving neither flag set.
    v.Init(5);
    EXPECT_EQ(v.getID(), 5);
    EXPECT_EQ(v.getPosition(), zj_Vector(1, 2, 3));
    EXPECT_EQ(v.material().getMaterialID(), 4);
    EXPECT_EQ(v.getDrawSize(), -1);
    EXPECT_EQ(v.getOneHalf(), nullptr);
    EXPECT_EQ(v.peekNormal(), nullptr);
    EXPECT_FALSE(v.isNormalValid());
    EXPECT_FALSE(v.isNormalFailed());
}

TEST(ZjVertex, IsolatedVertexNormalIsUpAfterFirstQuery) {
    zj_Vertex v(1);
    EXPECT_EQ(v.getNormalPointer(), nullptr);
    // A fresh lone vertex already reports failure before any query.
    EXPECT_TRUE(v.isNormalFailed());
    // The first query stores the upward fallback, so a pointer exists afterwards.
    EXPECT_EQ(v.getNormal(), zj_Vector(0, 0, 1));
    ASSERT_NE(v.getNormalPointer(), nullptr);
    EXPECT_EQ(*v.getNormalPointer(), zj_Vector(0, 0, 1));
}

TEST(ZjVertex, SetNormalNormalisesOrFails) {
    zj_Vertex v(1);
    // (0,0,3) is scaled to unit length.
    EXPECT_TRUE(v.setNormal(zj_Vector(0, 0, 3)));
    EXPECT_TRUE(v.isNormalValid());
    EXPECT_EQ(v.getNormal(), zj_Vector(0, 0, 1));
    // A zero vector cannot be scaled; the call returns false and marks the normal failed.
    EXPECT_FALSE(v.setNormal(zj_Vector(0, 0, 0)));
    EXPECT_TRUE(v.isNormalFailed());
    EXPECT_FALSE(v.isNormalValid());
}

TEST(ZjVertex, NormalSumsLoopNormalsAroundTheVertex) {
    // A square with its own loop on the inside only: the corner vertex sees the inner loop
    // through its own half and nothing through the loopless outer half.
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, false);
    // The square runs counter-clockwise in the xy-plane, so its loop normal is +z.
    EXPECT_EQ(poly.v[0]->getNormal(), zj_Vector(0, 0, 1));
    EXPECT_TRUE(poly.v[0]->isNormalValid());
}

TEST(ZjVertex, NormalFailsWithoutLoopsOrWhenLoopsCancel) {
    {
        SCOPED_TRACE("only loopless edges around the vertex");
        HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, false);
        EXPECT_EQ(poly.v[0]->getNormal(), zj_Vector(0, 0, 1));
        EXPECT_TRUE(poly.v[0]->isNormalFailed());
    }
    {
        SCOPED_TRACE("two opposite loop normals sum to zero");
        // With both the inner and the outer loop present, their opposite normals add up to zero.
        HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, true);
        poly.v[0]->getNormalPointer();
        EXPECT_TRUE(poly.v[0]->isNormalFailed());
        EXPECT_FALSE(poly.v[0]->isNormalValid());
    }
    {
        SCOPED_TRACE("a loop without normal around the vertex");
        // Collinear corners give the loop no normal; the log capture absorbs the message this
        // produces.
        HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, false);
        LogCapture log;
        EXPECT_EQ(poly.v[0]->getNormal(), zj_Vector(0, 0, 1));
        EXPECT_TRUE(poly.v[0]->isNormalFailed());
    }
}

TEST(ZjVertex, FailedNormalIsNotRetriedUntilInvalidated) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, false);
    poly.v[0]->getNormal();
    poly.in[0]->setParentLoop(&poly.inner);
    poly.in[1]->setParentLoop(&poly.inner);
    poly.in[2]->setParentLoop(&poly.inner);
    poly.inner.setOneHalf(poly.in[0].get());
    // The failure stays cached even after a loop is attached.
    EXPECT_TRUE(poly.v[0]->isNormalFailed());
    poly.v[0]->InvalidateNormal();
    // After invalidation the query recomputes and now succeeds.
    EXPECT_EQ(poly.v[0]->getNormal(), zj_Vector(0, 0, 1));
    EXPECT_TRUE(poly.v[0]->isNormalValid());
}

TEST(ZjVertex, PrintShowsStaleNormalAsNull) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    poly.v[0]->getNormal();
    LogCapture log;
    poly.v[0]->Print();
    // A vertex with a half prints the half as pH.
    EXPECT_EQ(log.take(), "Vertex[1] = {\n\tpos = (0, 0, 0)\n\tnorm = (0, 0, 1)\n\tpH = 1\n}\n");
    poly.v[0]->InvalidateNormal();
    poly.v[0]->Print();
    zj_Vertex lone(7);
    lone.Print();
    EXPECT_EQ(log.take(),
              "Vertex[1] = {\n\tpos = (0, 0, 0)\n\tnorm = (NULL)\n\tpH = 1\n}\n"
              "Vertex[7] = {\n\tpos = (0, 0, 0)\n\tnorm = (NULL)\n\toneH = NULL\n}\n");
}

TEST(ZjHalf, PrintAndEdgePrint) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    LogCapture log;
    poly.in[0]->Print();
    poly.out[0]->Print();
    zj_Half lone(9);
    lone.Print();
    poly.e[0]->Print();
    EXPECT_EQ(log.take(),
              "Half[1] = {\n\tv = 1\n\tnH = 3\n\tpH = 5\n\tpE = 1\n\tpL = 1\n}\n"
              "Half[2] = {\n\tv = 2\n\tnH = 6\n\tpH = 4\n\tpE = 1\n\tpL = NULL\n}\n"
              "Half[9] = {\n\tv = -1\n\tnH = NULL\n\tpH = NULL\n\tpE = -1\n\tpL = NULL\n}\n"
              "Edge[1] = {\n\tlH = 1\n\trH = 2\n}\n");
}

TEST(ZjHalf, CheckReportsBothBrokenLinks) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    LogCapture log;
    EXPECT_TRUE(poly.in[0]->Check());
    poly.in[0]->setNextHalf(poly.out[1].get());
    poly.in[0]->setPrevHalf(poly.out[2].get());
    EXPECT_FALSE(poly.in[0]->Check());
    // Next and prev are checked separately, so both faults are reported, numbered 1 and 2.
    EXPECT_EQ(log.take(), LogCapture::report("zj_Half", "Check", 1, "Half[1] ... next[4] ERROR!!") +
                              LogCapture::report("zj_Half", "Check", 2, "Half[1] ... prev[6] ERROR!!"));
}

TEST(ZjHalf, MateSidesAndSetterResults) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    zj_Half* h = poly.in[0].get();
    // The inner half is the edge's left half, as the edge print above shows.
    EXPECT_TRUE(h->isLeft());
    EXPECT_FALSE(h->isRight());
    EXPECT_EQ(h->getMate(), poly.out[0].get());
    EXPECT_EQ(poly.out[0]->getMate(), h);
    // The setter returns the half it replaced.
    EXPECT_EQ(h->setNextHalf(nullptr), poly.in[1].get());
    zj_Half lone(3);
    EXPECT_FALSE(lone.isLeft());
    EXPECT_FALSE(lone.isRight());
    EXPECT_EQ(lone.getMate(), nullptr);
    zj_Half copy(*h);
    // A copy takes the links but not the ID.
    EXPECT_EQ(copy.getID(), -1);
    EXPECT_EQ(copy.getVertex(), poly.v[0].get());
    EXPECT_EQ(copy.getParentLoop(), &poly.inner);
}

TEST(ZjEdge, CheckSwapAndCompare) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    zj_Edge* e = poly.e[0].get();
    LogCapture log;
    EXPECT_TRUE(e->Check());
    e->SwapHalf();
    EXPECT_EQ(e->getLeftHalf(), poly.out[0].get());
    // Swapping leaves both halves pointing at the same edge, so Check still passes.
    EXPECT_TRUE(e->Check());
    poly.in[0]->setParentEdge(poly.e[1].get());
    poly.out[0]->setParentEdge(poly.e[2].get());
    EXPECT_FALSE(e->Check());
    EXPECT_EQ(log.take(), LogCapture::report("zj_Edge", "Check", 1, "Edge[1] ... leftH[2] ERROR!!") +
                              LogCapture::report("zj_Edge", "Check", 2, "Edge[1] ... rightH[1] ERROR!!"));
    zj_Edge same(1);
    same.setLeftHalf(poly.out[0].get());
    same.setRightHalf(poly.in[0].get());
    EXPECT_TRUE(e->Compare(&same));
    same.SwapHalf();
    // Compare tells which half is on which side.
    EXPECT_FALSE(e->Compare(&same));
    zj_Edge reset(1);
    // Any non-null pointer here is enough to see Init clear it.
    reset.setCurve(reinterpret_cast<zj_Curve*>(&same));
    reset.Init(2);
    EXPECT_EQ(reset.getCurve(), nullptr);
    EXPECT_EQ(reset.getElementType(), ZJ_ELEMENT_EDGE);
}

TEST(ZjElementCompare, DeletedElementsCompareEqualWithoutLinks) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    zj_Vertex a(-1), b(-1);
    a.setPosition(zj_Vector(5, 5, 5));
    a.setOneHalf(poly.in[0].get());
    // Elements with ID -1 compare equal whatever their position and links.
    EXPECT_TRUE(a.Compare(&b));
    zj_Half ha(-1), hb(-1);
    ha.setVertex(&a);
    EXPECT_TRUE(ha.Compare(&hb));
    // Compare with null is false, and with itself true.
    EXPECT_FALSE(a.Compare(nullptr));
    EXPECT_TRUE(poly.v[0]->Compare(poly.v[0].get()));
}

TEST(ZjElementCompare, VertexAndHalfCompareLinksById) {
    HandBuiltPolygon p1({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    HandBuiltPolygon p2({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    // Links are matched by ID, so two polygons built alike compare equal.
    EXPECT_TRUE(p1.v[1]->Compare(p2.v[1].get()));
    EXPECT_TRUE(p1.in[1]->Compare(p2.in[1].get()));
    EXPECT_TRUE(p1.out[1]->Compare(p2.out[1].get()));
    // Even a shift of 1e-3 in one coordinate breaks the match.
    p2.v[1]->setPosition(zj_Vector(1, 0, 1e-3));
    EXPECT_FALSE(p1.v[1]->Compare(p2.v[1].get()));
    p2.in[1]->setParentLoop(nullptr);
    EXPECT_FALSE(p1.in[1]->Compare(p2.in[1].get()));
    p2.out[1]->setNextHalf(p2.out[1].get());
    EXPECT_FALSE(p1.out[1]->Compare(p2.out[1].get()));
}

TEST(ZjVertex, CheckReportsForeignOneHalf) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false);
    LogCapture log;
    EXPECT_TRUE(poly.v[0]->Check());
    poly.v[0]->setOneHalf(poly.in[1].get());
    EXPECT_FALSE(poly.v[0]->Check());
    // Half 3 starts at vertex 2, not vertex 1, so it cannot be vertex 1's half.
    EXPECT_EQ(log.take(), LogCapture::report("zj_Vertex", "Check", 1, "Vertex[1] ... Half[3] ERROR"));
}

TEST(ZjVertex, RotationThatNeverComesBackEndsWithoutNormal) {
    HandBuiltPolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, false);
    // Around v0 the rotation now runs in0, out3, out3, ... and never meets in0 again.
    poly.in[3]->setNextHalf(poly.out[3].get());
    // The walk stops without coming back to its first half and falls back to up and failure.
    EXPECT_EQ(poly.v[0]->getNormal(), zj_Vector(0, 0, 1));
    EXPECT_TRUE(poly.v[0]->isNormalFailed());
}

}  // namespace
