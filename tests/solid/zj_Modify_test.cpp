/*
 * Tests for the zj_Modify builders and editors: polygons, polylines, point and line sets, moves by
 * index, and the block, cone, prism, disc and sphere resizers. Each test owns a zj_DataBase and a
 * zj_Modify bound to it. It builds geometry, then checks IDs, loop vertex order, counts and
 * positions. The resizers are tried on vertex layouts that match what the primitive makers
 * produce. Several tests check that invalid arguments, too few vertices or a missing store leave
 * everything as it was.
 */
#include "solid/zj_Modify.h"

#include <vector>

#include <gtest/gtest.h>

#include "FaceListSolid.h"
#include "OperationFixtures.h"
#include "solid/zj_DataBase.h"
#include "tests/core/LogCapture.h"

namespace {

// The store is declared first so that mod is built with the address of a constructed database.
struct ModSolid {
    zj_DataBase db;
    zj_Modify mod{&db};
};

// Counter-clockwise in the xy-plane, so a loop built from it has normal +z.
const std::vector<zj_Vector> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

TEST(ZjModify, ClosedPolygonFollowsThePositionOrder) {
    ModSolid s;
    // The stray vertex is dropped because the last argument of makePolygon clears the store, so
    // the triangle's vertices take IDs 1 to 3.
    s.mod.makeVertex(zj_Vector(9, 9, 9));
    zj_Loop* l = s.mod.makePolygon(&kTriangle, false, true);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(s.mod.getVertexNum(), 3);
    EXPECT_EQ(s.mod.getEdgeNum(), 3);
    EXPECT_EQ(s.mod.getHalfNum(), 6);
    EXPECT_EQ(s.mod.getLoopNum(), 1);
    EXPECT_EQ(l->getID(), 1);
    // The loop starts at vertex 2 and keeps the cyclic order of the positions.
    EXPECT_EQ(loopVertexIds(s.mod, l), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(*l->getNormal(), zj_Vector(0, 0, 1));
    LogCapture log;
    EXPECT_TRUE(s.mod.checkAll());
    // checkAll passes without writing anything to the log.
    EXPECT_EQ(log.take(), "");
}

TEST(ZjModify, OpenPolygonIsAPolyline) {
    ModSolid s;
    // An open polygon builds a polyline of 2 edges and no loop, so it returns null; the middle
    // vertex 2 has both edges.
    EXPECT_EQ(s.mod.makePolygon(&kTriangle, true, true), nullptr);
    EXPECT_EQ(s.mod.getVertexNum(), 3);
    EXPECT_EQ(s.mod.getEdgeNum(), 2);
    EXPECT_EQ(s.mod.getLoopNum(), 0);
    EXPECT_EQ(s.mod.getEdgeCountOnVertex(s.mod.getVertex(2)), 2);
}

TEST(ZjModify, ShortListChangesNothingAndClearFalseAdds) {
    ModSolid s;
    s.mod.makePolygon(&kTriangle, false, true);
    std::vector<zj_Vector> two = {{0, 0, 0}, {1, 0, 0}};
    // Fewer than three positions, or a null list, are refused without clearing the existing
    // triangle.
    EXPECT_EQ(s.mod.makePolygon(&two, false, true), nullptr);
    EXPECT_EQ(s.mod.makePolygon(nullptr, false, true), nullptr);
    EXPECT_EQ(s.mod.getVertexNum(), 3);
    const zj_Vector square[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // With clearing off, the square is added after the triangle: vertices 4 to 7 and loop 2, read
    // starting from vertex 6.
    zj_Loop* l = s.mod.makePolygon(4, square, false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(s.mod.getVertexNum(), 7);
    EXPECT_EQ(s.mod.getLoopNum(), 2);
    EXPECT_EQ(loopVertexIds(s.mod, l), (std::vector<int>{6, 7, 4, 5}));
}

TEST(ZjModify, PushPolygonVertexBuildsThenClosesThePolygon) {
    ModSolid s;
    // While the flag is true each call extends an open chain; the call with false adds the last
    // vertex, closes the chain and makes the loop.
    s.mod.pushPolygonVertex(zj_Vector(0, 0, 0), true);
    s.mod.pushPolygonVertex(zj_Vector(1, 0, 0), true);
    s.mod.pushPolygonVertex(zj_Vector(1, 1, 0), true);
    EXPECT_EQ(s.mod.getVertexNum(), 3);
    EXPECT_EQ(s.mod.getEdgeNum(), 2);
    LogCapture log;
    EXPECT_TRUE(s.mod.checkAll());
    s.mod.pushPolygonVertex(zj_Vector(0, 1, 0), false);
    EXPECT_EQ(s.mod.getVertexNum(), 4);
    EXPECT_EQ(s.mod.getEdgeNum(), 4);
    ASSERT_EQ(s.mod.getLoopNum(), 1);
    zj_Loop* l = s.mod.getLoop(1);
    EXPECT_EQ(s.mod.getHalfCountOnLoop(l), 4);
    EXPECT_EQ(*l->getNormal(), zj_Vector(0, 0, 1));
    EXPECT_EQ(s.mod.getVertex(3)->getPosition(), zj_Vector(1, 1, 0));
    EXPECT_TRUE(s.mod.checkAll());
    EXPECT_EQ(log.take(), "");
}

TEST(ZjModify, LinesAndTheirEdits) {
    ModSolid s;
    const zj_Vector p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Positions are taken in pairs, one separate segment each: p[0]-p[1] and p[2]-p[3].
    s.mod.makeLines(2, p);
    EXPECT_EQ(s.mod.getVertexNum(), 4);
    EXPECT_EQ(s.mod.getEdgeNum(), 2);
    EXPECT_EQ(s.mod.getEdgesBetween(s.mod.getVertex(3), s.mod.getVertex(4)),
              (std::vector<zj_Edge*>{s.mod.getEdge(2)}));
    // Line index 1 is the second segment, so vertices 3 and 4 move; index 2 is past the end and is
    // refused.
    EXPECT_TRUE(s.mod.changeLine(1, zj_Vector(5, 0, 0), zj_Vector(6, 0, 0)));
    EXPECT_EQ(s.mod.getVertex(3)->getPosition(), zj_Vector(5, 0, 0));
    EXPECT_EQ(s.mod.getVertex(4)->getPosition(), zj_Vector(6, 0, 0));
    EXPECT_FALSE(s.mod.changeLine(2, zj_Vector(), zj_Vector()));
    EXPECT_TRUE(s.mod.changeLinePoint(1, zj_Vector(7, 0, 0)));
    EXPECT_EQ(s.mod.getVertex(2)->getPosition(), zj_Vector(7, 0, 0));
    EXPECT_FALSE(s.mod.changeLinePoint(2, zj_Vector()));
    EXPECT_TRUE(s.mod.changeLinePoint(1, 0, zj_Vector(8, 0, 0)));
    EXPECT_EQ(s.mod.getVertex(3)->getPosition(), zj_Vector(8, 0, 0));
    std::vector<zj_Vector> odd = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // makeLines replaces what was built before, and the unpaired third position is dropped,
    // leaving one segment.
    s.mod.makeLines(&odd);
    EXPECT_EQ(s.mod.getVertexNum(), 2);
    EXPECT_EQ(s.mod.getEdgeNum(), 1);
}

TEST(ZjModify, MoveVertexByIndexHonoursTheBase) {
    ModSolid s;
    std::vector<zj_Vector> pts = {{0, 0, 0}, {1, 0, 0}};
    s.mod.makePoints(&pts);
    // The last argument is the base of the index: base 0 maps index 0 to vertex 1, and base 1 maps
    // index 1 to vertex 1.
    EXPECT_TRUE(s.mod.moveVertexByIndex(0, zj_Vector(3, 3, 3), 0));
    EXPECT_EQ(s.mod.getVertex(1)->getPosition(), zj_Vector(3, 3, 3));
    EXPECT_TRUE(s.mod.moveVertexByIndex(1, 4.0, 4.0, 4.0, 1));
    EXPECT_EQ(s.mod.getVertex(1)->getPosition(), zj_Vector(4, 4, 4));
    const double xyz[3] = {5, 6, 7};
    EXPECT_TRUE(s.mod.moveVertexByIndex(1, xyz, 0));
    EXPECT_EQ(s.mod.getVertex(2)->getPosition(), zj_Vector(5, 6, 7));
    // Index 2 with base 0 is past the two vertices, and negative indices and a null coordinate
    // array are refused.
    EXPECT_FALSE(s.mod.moveVertexByIndex(2, zj_Vector(), 0));
    EXPECT_FALSE(s.mod.moveVertexByIndex(-5, zj_Vector(), 0));
    EXPECT_FALSE(s.mod.moveVertexByIndex(0, nullptr, 0));
}

TEST(ZjModify, EditsAreRecordedMovesThatUndo) {
    ModSolid s;
    s.mod.makePolygon(&kTriangle, false, true);
    s.mod.SetHistoryRecording(true);
    s.mod.moveVertexByIndex(0, zj_Vector(-1, -1, 0), 0);
    s.mod.MarkHistory();
    // The move is recorded as one command with code 3, and undoing it returns vertex 1 to the
    // origin.
    EXPECT_EQ(opCodes(s.mod.getHistory()), (std::vector<int>{3}));
    ASSERT_TRUE(s.mod.UndoToMark());
    EXPECT_EQ(s.mod.getVertex(1)->getPosition(), zj_Vector(0, 0, 0));
}

// A unit cube centred on the origin with its first corner at (0.5, 0.5, 0.5), linked as the
// block maker would leave it.
struct CenteredCube : ::testing::Test {
    ModSolid s;
    void SetUp() override {
        std::vector<zj_Vector> p;
        // Each corner is mirrored through the centre offset p = (0.5, 0.5, 0.5) - q.
        for (const zj_Vector& q : cubePositions()) p.push_back(zj_Vector(0.5, 0.5, 0.5) - q);
        linkFaceListSolid(s.mod, p, cubeFaces());
    }
    // Returns positions in getNextVertex order, so index 0 is vertex 1.
    std::vector<zj_Vector> positions() const {
        std::vector<zj_Vector> out;
        for (zj_Vertex* v = s.mod.getNextVertex(nullptr); v; v = s.mod.getNextVertex(v))
            out.push_back(v->getPosition());
        return out;
    }
};

TEST_F(CenteredCube, BlockSizeScalesByTheFirstCorner) {
    // Each axis is scaled so the full sizes become 2, 4 and 6, putting every corner at |x| = 1,
    // |y| = 2, |z| = 3.
    s.mod.setBlockSize(2, 4, 6);
    for (const zj_Vector& q : positions()) {
        EXPECT_DOUBLE_EQ(std::fabs(q.x), 1);
        EXPECT_DOUBLE_EQ(std::fabs(q.y), 2);
        EXPECT_DOUBLE_EQ(std::fabs(q.z), 3);
    }
    // The second argument picks the axis: size 10 on axis 1 gives y half extent 5. Axis 7 does not
    // exist, so that call changes nothing.
    s.mod.setBlockSize(10, 1);
    EXPECT_EQ(positions()[0], zj_Vector(1, 5, 3));
    s.mod.setBlockSize(10, 7);  // no such axis: nothing changes
    EXPECT_EQ(positions()[0], zj_Vector(1, 5, 3));
    // Scaling axis 0 by 2 doubles only x; the one-argument form scales all three axes by 0.5.
    s.mod.setBlockScale(2, 0);
    EXPECT_EQ(positions()[0], zj_Vector(2, 5, 3));
    s.mod.setBlockScale(0.5);
    EXPECT_EQ(positions()[0], zj_Vector(1, 2.5, 1.5));
}

TEST_F(CenteredCube, BlockResizersNeedEightVerticesAndSixLoopsAndANonZeroCorner) {
    // A ninth vertex makes the store no longer look like a block, so neither resizer moves
    // anything.
    s.mod.makeVertex(zj_Vector(0.5, 0.5, 0.5));
    s.mod.setBlockSize(2, 4, 6);
    s.mod.setBlockScale(3);
    EXPECT_EQ(positions()[0], zj_Vector(0.5, 0.5, 0.5));
    s.mod.deleteVertex(s.mod.getLastVertex());
    // Corner 1 now has x = 0, which gives no factor to scale by; positions stay finite and vertex
    // 2 keeps its place.
    s.mod.moveVertex(s.mod.getVertex(1), zj_Vector(0, 0.5, 0.5));
    s.mod.setBlockSize(2, 4, 6);
    for (const zj_Vector& q : positions()) {
        EXPECT_TRUE(std::isfinite(q.x));
        EXPECT_TRUE(std::isfinite(q.y));
    }
    EXPECT_EQ(positions()[1], zj_Vector(-0.5, 0.5, 0.5));
}

TEST(ZjModify, ConeAndPrismResizersMoveTheirRings) {
    // Layouts as the primitive makers build them: cone = centre, apex, n ring vertices;
    // prism = centre, d ring vertices, second centre, d ring vertices.
    ModSolid cone;
    std::vector<zj_Vector> c = {{0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    cone.mod.makePoints(&c);
    // The apex, vertex 2, moves to z = -5 while the base centre stays at the origin.
    cone.mod.setConeHeight(5);
    EXPECT_EQ(cone.mod.getVertex(2)->getPosition(), zj_Vector(0, 0, -5));
    EXPECT_EQ(cone.mod.getVertex(1)->getPosition(), zj_Vector(0, 0, 0));
    cone.mod.setConeRadius(2);
    // Ring vertex 4 moves from radius 1 to radius 2 along its own direction.
    EXPECT_EQ(cone.mod.getVertex(4)->getPosition(), zj_Vector(0, 2, 0));

    ModSolid prism;
    std::vector<zj_Vector> p = {{0, 0, 0},  {1, 0, 0},  {0, 1, 0},  {-1, 0, 0},  {0, -1, 0},
                                {0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, -1, -1}};
    prism.mod.makePoints(&p);
    // Only the second centre and ring (vertices 6 to 10) move, to z = -3; the first ring stays at
    // z = 0.
    prism.mod.setPrismHeight(3);
    for (int id = 6; id <= 10; ++id) EXPECT_DOUBLE_EQ(prism.mod.getVertex(id)->getPosition().z, -3);
    EXPECT_DOUBLE_EQ(prism.mod.getVertex(5)->getPosition().z, 0);
    prism.mod.setPrismTopRadius(2);
    // The "top" resizer acts on the second ring (vertex 7 at radius 2, z = -3) and the "base" one
    // on the first ring (vertex 3 at radius 3).
    EXPECT_EQ(prism.mod.getVertex(7)->getPosition(), zj_Vector(2, 0, -3));
    prism.mod.setPrismBaseRadius(3);
    EXPECT_EQ(prism.mod.getVertex(3)->getPosition(), zj_Vector(0, 3, 0));

    ModSolid disc;
    std::vector<zj_Vector> d = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    disc.mod.makePoints(&d);
    // The radius is rescaled from 2 to 1, then scaled by 3: vertex 2 goes (2,0,0) → (1,0,0) →
    // (3,0,0) while the centre stays put.
    disc.mod.setCircleRadius(1);
    EXPECT_EQ(disc.mod.getVertex(3)->getPosition(), zj_Vector(0, 1, 0));
    disc.mod.setCircleScale(3);
    EXPECT_EQ(disc.mod.getVertex(2)->getPosition(), zj_Vector(3, 0, 0));
    EXPECT_EQ(disc.mod.getVertex(1)->getPosition(), zj_Vector(0, 0, 0));

    ModSolid sphere;
    std::vector<zj_Vector> sp = {{0, 2, 0}, {0, -2, 0}, {2, 0, 0}};
    sphere.mod.makePoints(&sp);
    // The current radius is read from the first vertex's y, which is 2, so radius 1 halves every
    // position: (2,0,0) → (1,0,0); scale 2 then sends (0,-1,0) to (0,-2,0).
    sphere.mod.setSphereRadius(1);
    EXPECT_EQ(sphere.mod.getVertex(3)->getPosition(), zj_Vector(1, 0, 0));
    sphere.mod.setSphereScale(2);
    EXPECT_EQ(sphere.mod.getVertex(2)->getPosition(), zj_Vector(0, -2, 0));
    // A first vertex at y = 0 gives no radius to scale by.
    sphere.mod.moveVertex(sphere.mod.getVertex(1), zj_Vector(0, 0, 0));
    sphere.mod.setSphereRadius(4);
    EXPECT_EQ(sphere.mod.getVertex(3)->getPosition(), zj_Vector(2, 0, 0));
}

TEST(ZjModify, WithoutStoreBuildersDoNothing) {
    zj_Modify mod(nullptr);
    // With no store, every builder and resizer does nothing and the vertex count reads -1.
    EXPECT_EQ(mod.makePolygon(&kTriangle, false, true), nullptr);
    EXPECT_EQ(mod.makeLine(zj_Vector(), zj_Vector(1, 0, 0)), nullptr);
    mod.makePoints(&kTriangle);
    mod.pushPolygonVertex(zj_Vector(), false);
    mod.setBlockScale(2);
    mod.setConeHeight(1);
    EXPECT_EQ(mod.getVertexNum(), -1);
}

}  // namespace
