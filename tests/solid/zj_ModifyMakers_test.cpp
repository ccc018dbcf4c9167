/*
 * Tests for the primitive makers of zj_Modify (block, disc, sphere, prism, cone) and their
 * redivide counterparts. Each test builds a fresh zj_DataBase and zj_Modify pair, calls a maker,
 * and reads the result back through vertex, edge, half and loop iteration. The helpers check
 * counts, exact positions, the vertex order of chosen loops, edge closure, Euler's formula and
 * outward normals. The layouts are also compared against the zj_IndexFaceSet makers. The tests
 * also cover rejected input, a missing store and the unchanged command history.
 */
#include "solid/zj_Modify.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_DataBase.h"

namespace {

// db is declared before m so it is already constructed when m takes its address; members are
// destroyed in reverse order, so m goes first.
struct Solid {
    zj_DataBase db;
    zj_Modify m{&db};
};

// Looks a vertex up by its 1-based ID; callers pass only IDs the maker just produced.
zj_Vector pos(zj_Modify& m, int id) { return m.getVertex(id)->getPosition(); }

// Compares component by component, so each axis must be within tol, 1e-12 unless given.
void expectNear(const zj_Vector& a, const zj_Vector& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Returns the vertex IDs in the order getLoopVertices walks the loop, so a comparison checks both
// the members and the winding from the loop's starting half.
std::vector<int> loopIDs(zj_Modify& m, int loop) {
    std::vector<int> ids;
    for (zj_Vertex* v : m.getLoopVertices(m.getLoop(loop))) ids.push_back(v->getID());
    return ids;
}

// Counts loops with exactly `halves` halves, for example 3 for triangles and 4 for quads; the bool
// comparison adds 0 or 1.
int countLoopsWith(zj_Modify& m, int halves) {
    int n = 0;
    for (zj_Loop* l = m.getNextLoop(nullptr); l; l = m.getNextLoop(l)) n += m.getHalfCountOnLoop(l) == halves;
    return n;
}

// Every loop's normal points away from `centre` (the shapes are convex), so every face is
// wound counter-clockwise seen from outside.
void expectOutward(zj_Modify& m, const zj_Vector& centre) {
    // Iteration starts with nullptr for the first loop and stops when the next loop is null.
    for (zj_Loop* l = m.getNextLoop(nullptr); l; l = m.getNextLoop(l)) {
        SCOPED_TRACE(l->getID());
        // c becomes the centroid of the loop's vertices, which lies on the outer side of a convex
        // solid's centre.
        zj_Vector c;
        std::vector<zj_Vertex*> vs = m.getLoopVertices(l);
        for (zj_Vertex* v : vs) c += v->getPosition();
        c /= double(vs.size());
        // An ASSERT inside a void helper only returns from the helper; the test itself goes on.
        ASSERT_NE(l->getNormal(), nullptr);
        EXPECT_GT(zj_dotProduct(*l->getNormal(), c - centre), 0.0);
    }
}

// Closed: every edge has loops on both halves.
void expectClosed(zj_Modify& m) {
    // Status 3 is the status the closure comment above requires of every edge; the disc test below
    // shows that an edge with one open side reports 2.
    EXPECT_TRUE(m.checkAll());
    for (zj_Edge* e = m.getNextEdge(nullptr); e; e = m.getNextEdge(e))
        EXPECT_EQ(m.getEdgeStatus(e), 3) << e->getID();
    // Euler's formula for one closed genus-zero surface, e.g. the block: 8 - 12 + 6 = 2.
    EXPECT_EQ(m.getVertexNum() - m.getEdgeNum() + m.getLoopNum(), 2);
}

// A 2 x 4 x 6 block centred on the origin has half extents 1, 2 and 3; corners run with x changing
// fastest, then y, then z, and loop 1 is the z = 3 face.
TEST(ZjModifyMakers, BlockHasItsCornersInOrderAndLoopOneOnTop) {
    Solid s;
    s.m.makeBlock(2, 4, 6);
    EXPECT_EQ(s.m.getVertexNum(), 8);
    EXPECT_EQ(s.m.getEdgeNum(), 12);
    EXPECT_EQ(s.m.getHalfNum(), 24);
    EXPECT_EQ(s.m.getLoopNum(), 6);
    const zj_Vector corners[8] = {{1, 2, 3},  {-1, 2, 3},  {1, -2, 3},  {-1, -2, 3},
                                  {1, 2, -3}, {-1, 2, -3}, {1, -2, -3}, {-1, -2, -3}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(pos(s.m, k + 1), corners[k]);
    EXPECT_EQ(loopIDs(s.m, 1), (std::vector<int>{1, 2, 4, 3}));
    for (zj_Vertex* v : s.m.getLoopVertices(s.m.getLoop(1))) EXPECT_EQ(v->getPosition().z, 3);
    expectClosed(s.m);
    expectOutward(s.m, zj_Vector(0, 0, 0));
    // The draw lists hold one entry for each vertex and each loop.
    EXPECT_EQ(s.m.getVertexDrawList().size(), 8u);
    EXPECT_EQ(s.m.getLoopDrawList().size(), 6u);
}

// With one division the disc is a fan of four triangles: centre vertex 1 and four rim vertices,
// four spokes plus four rim edges. It is open, so 5 - 8 + 4 = 1 and expectClosed does not apply.
TEST(ZjModifyMakers, DiscHasOneOpenRim) {
    Solid s;
    s.m.makeCircle(1, 1);
    EXPECT_EQ(s.m.getVertexNum(), 5);
    EXPECT_EQ(s.m.getLoopNum(), 4);
    EXPECT_EQ(s.m.getEdgeNum(), 8);
    EXPECT_TRUE(s.m.checkAll());
    expectNear(pos(s.m, 1), {0, 0, 0});
    expectNear(pos(s.m, 3), {0, 1, 0});
    EXPECT_EQ(loopIDs(s.m, 1), (std::vector<int>{1, 2, 3}));
    // The last fan triangle closes back onto rim vertex 2.
    EXPECT_EQ(loopIDs(s.m, 4), (std::vector<int>{1, 5, 2}));
    int rim = 0;
    for (zj_Edge* e = s.m.getNextEdge(nullptr); e; e = s.m.getNextEdge(e)) {
        // A spoke touches the centre vertex 1 and has loops on both sides; a rim edge has one side
        // without a loop.
        bool spoke = s.m.getRightVertex(e)->getID() == 1 || s.m.getLeftVertex(e)->getID() == 1;
        EXPECT_EQ(s.m.getEdgeStatus(e), spoke ? 3 : 2);
        rim += !spoke;
    }
    EXPECT_EQ(rim, 4);
    // The rim's outer halves form one loopless cycle of four.
    zj_Half* start = nullptr;
    // Finds any half without a loop; the loop condition stops at the first one found.
    for (zj_Half* h = s.m.getNextHalf(nullptr); h && !start; h = s.m.getNextHalf(h))
        if (!h->getParentLoop()) start = h;
    ASSERT_NE(start, nullptr);
    int n = 0;
    zj_Half* h = start;
    do {
        EXPECT_EQ(h->getParentLoop(), nullptr);
        h = h->getNextHalf();
        ++n;
    } while (h != start && n < 10);
    EXPECT_EQ(n, 4);
    for (zj_Loop* l = s.m.getNextLoop(nullptr); l; l = s.m.getNextLoop(l)) {
        ASSERT_NE(l->getNormal(), nullptr);
        EXPECT_EQ(*l->getNormal(), zj_Vector(0, 0, 1));
    }
}

// One division with radius 2 gives the octahedron: six vertices at distance 2 and eight triangles,
// 6 - 12 + 8 = 2.
TEST(ZjModifyMakers, SphereHasTriangleCapsAndQuadBands) {
    Solid s;
    s.m.makeSphere(1, 2);
    ASSERT_EQ(s.m.getVertexNum(), 6);
    const zj_Vector octahedron[6] = {{0, 2, 0}, {2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {0, 0, -2}, {0, -2, 0}};
    for (int k = 0; k < 6; ++k) expectNear(pos(s.m, k + 1), octahedron[k], 1e-12);
    EXPECT_EQ(s.m.getLoopNum(), 8);
    EXPECT_EQ(countLoopsWith(s.m, 3), 8);
    expectClosed(s.m);
    expectOutward(s.m, zj_Vector(0, 0, 0));

    // Two divisions give 26 vertices and 32 loops: 16 cap triangles and 16 band quads, so (16·3 +
    // 16·4) / 2 = 56 edges and 26 - 56 + 32 = 2.
    s.m.makeSphere(2, 1);
    EXPECT_EQ(s.m.getVertexNum(), 26);
    EXPECT_EQ(s.m.getLoopNum(), 32);
    EXPECT_EQ(countLoopsWith(s.m, 4), 16);
    EXPECT_EQ(countLoopsWith(s.m, 3), 16);
    expectClosed(s.m);
    expectOutward(s.m, zj_Vector(0, 0, 0));
    // IDs restart with every maker.
    EXPECT_EQ(s.m.getNextLoop(nullptr)->getID(), 1);
    EXPECT_EQ(s.m.getLastVertex()->getID(), 26);
    for (zj_Vertex* v = s.m.getNextVertex(nullptr); v; v = s.m.getNextVertex(v))
        EXPECT_NEAR(v->getPosition().length(), 1.0, 1e-12);
}

// Prism layout: centre 1, ring 2..5 of radius 2 at z = 0, centre 6 at z = -3, ring 7..10 of radius
// 1; 4 + 4 cap triangles plus 8 side triangles give 16 loops.
TEST(ZjModifyMakers, PrismAndConeFollowTheirLayouts) {
    Solid s;
    s.m.makePrism(4, 1, 2, 3);
    EXPECT_EQ(s.m.getVertexNum(), 10);
    EXPECT_EQ(s.m.getLoopNum(), 16);
    EXPECT_EQ(countLoopsWith(s.m, 3), 16);
    expectNear(pos(s.m, 2), {2, 0, 0});
    expectNear(pos(s.m, 6), {0, 0, -3});
    expectNear(pos(s.m, 7), {1, 0, -3});
    EXPECT_EQ(loopIDs(s.m, 1), (std::vector<int>{1, 2, 3}));
    // Loop 2 is the z = -3 cap, wound the other way from loop 1 so that it faces outward.
    EXPECT_EQ(loopIDs(s.m, 2), (std::vector<int>{6, 8, 7}));
    expectClosed(s.m);
    // The mid-height point (0, 0, -1.5) lies inside the solid, as the outward test needs.
    expectOutward(s.m, zj_Vector(0, 0, -1.5));

    // Cone layout: base centre 1, apex 2 at z = -2, ring 3..5; three base triangles and three side
    // triangles meet at the apex.
    s.m.makeCone(3, 1, 2);
    EXPECT_EQ(s.m.getVertexNum(), 5);
    EXPECT_EQ(s.m.getLoopNum(), 6);
    expectNear(pos(s.m, 2), {0, 0, -2});
    EXPECT_EQ(loopIDs(s.m, 1), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(loopIDs(s.m, 2), (std::vector<int>{2, 4, 3}));
    expectClosed(s.m);
    expectOutward(s.m, zj_Vector(0, 0, -0.5));
}

// The solids share the face-set makers' vertex and face layouts (the sphere's positions;
// its bands are quads here).
TEST(ZjModifyMakers, LayoutsMatchTheFaceSetMakers) {
    // sameFaces is false for the sphere, whose bands are quads in the solid, so only its positions
    // are compared.
    struct Case {
        const char* name;
        std::function<void(zj_Modify&)> solid;
        std::function<bool(zj_IndexFaceSet&)> mesh;
        bool sameFaces;
    };
    const Case kCases[] = {
        {"circle", [](zj_Modify& m) { m.makeCircle(3, 2); },
         [](zj_IndexFaceSet& f) { return f.buildCircle(3, 2); }, true},
        {"prism", [](zj_Modify& m) { m.makePrism(6, 1, 2, 3); },
         [](zj_IndexFaceSet& f) { return f.buildPrism(6, 1, 2, 3); }, true},
        {"cone", [](zj_Modify& m) { m.makeCone(5, 1, 2); },
         [](zj_IndexFaceSet& f) { return f.buildCone(5, 1, 2); }, true},
        {"sphere", [](zj_Modify& m) { m.makeSphere(3, 1.5); },
         [](zj_IndexFaceSet& f) { return f.buildSphere(3, 1.5); }, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Solid s;
        c.solid(s.m);
        zj_IndexFaceSet fs;
        ASSERT_TRUE(c.mesh(fs));
        ASSERT_EQ(s.m.getVertexNum(), fs.getVertexCount());
        // Face-set vertex k matches solid vertex ID k + 1; the looser 1e-6 tolerance allows for
        // the two makers computing positions separately.
        for (int v = 0; v < fs.getVertexCount(); ++v) expectNear(pos(s.m, v + 1), fs.getVertex(v), 1e-6);
        if (!c.sameFaces) continue;
        ASSERT_EQ(s.m.getLoopNum(), fs.getFaceCount());
        for (int f = 0; f < fs.getFaceCount(); ++f) {
            std::vector<int> expected;
            // Face-set indices are 0-based and vertex IDs are 1-based.
            for (int k : fs.getFaceIndices(f)) expected.push_back(k + 1);
            EXPECT_EQ(loopIDs(s.m, f + 1), expected) << f;
        }
    }
}

TEST(ZjModifyMakers, RedivideKeepsTheMeasures) {
    Solid s;
    s.m.makePrism(4, 1, 2, 3);
    // Going from 4 to 8 divisions gives 2 + 2·8 = 18 vertices and 4·8 = 32 triangles, with the
    // radii and height unchanged: vertex 2 still at radius 2 and vertex 11 at radius 1, z = -3.
    s.m.redividePrism(8);
    EXPECT_EQ(s.m.getVertexNum(), 18);
    EXPECT_EQ(s.m.getLoopNum(), 32);
    expectNear(pos(s.m, 2), {2, 0, 0});
    expectNear(pos(s.m, 10), {0, 0, -3});
    expectNear(pos(s.m, 11), {1, 0, -3});
    expectClosed(s.m);

    s.m.makeCircle(1, 2);
    zj_DataBase before;
    before.CloneFrom(&s.db);
    zj_Vertex* rimVertex = s.m.getVertex(2);
    // Redividing to the current count leaves the store equal and keeps the very same vertex
    // object.
    s.m.redivideCircle(1);  // already four loops: nothing happens
    EXPECT_TRUE(s.db.Compare(&before));
    EXPECT_EQ(s.m.getVertex(2), rimVertex);
    s.m.redivideCircle(3);
    // Three divisions put 12 rim vertices around the centre, all still at radius 2.
    EXPECT_EQ(s.m.getVertexNum(), 13);
    for (int id = 2; id <= 13; ++id) EXPECT_NEAR(pos(s.m, id).length(), 2.0, 1e-12);

    s.m.makeSphere(2, 3);
    s.m.redivideSphere(4);
    // Four divisions give 8·16 = 128 loops, and every vertex stays at the radius 3 given to the
    // maker.
    EXPECT_EQ(s.m.getLoopNum(), 8 * 16);
    for (zj_Vertex* v = s.m.getNextVertex(nullptr); v; v = s.m.getNextVertex(v))
        EXPECT_NEAR(v->getPosition().length(), 3.0, 1e-12);
    expectClosed(s.m);

    s.m.makeCone(4, 1.5, 2.5);
    s.m.redivideCone(7);
    // Seven divisions leave the base centre and apex and put seven ring vertices at radius 1.5 in
    // the z = 0 plane.
    EXPECT_EQ(s.m.getVertexNum(), 9);
    expectNear(pos(s.m, 2), {0, 0, -2.5});
    for (int id = 3; id <= 9; ++id) EXPECT_NEAR(pos(s.m, id).length(), 1.5, 1e-12);
    expectClosed(s.m);
}

TEST(ZjModifyMakers, RedivideOfTooSmallASolidDoesNothing) {
    Solid s;
    const zj_Vector tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    s.m.makePolygon(3, tri, false, true);
    zj_DataBase before;
    before.CloneFrom(&s.db);
    // A lone triangle is too small for either redivider, so the clone comparison shows no change.
    s.m.redividePrism(6);  // 3 vertices: n = 0
    s.m.redivideCone(6);   // 3 vertices: one rim vertex
    EXPECT_TRUE(s.db.Compare(&before));
    s.m.clearAll();
    s.m.redivideCircle(2);  // no second vertex
    s.m.redivideSphere(2);  // no first vertex
    // With the store emptied, neither redivider finds the vertex it reads, and nothing is created.
    EXPECT_EQ(s.m.getVertexNum(), 0);
}

TEST(ZjModifyMakers, DivisionsBelowOneAndMissingStoresChangeNothing) {
    Solid s;
    s.m.makeBlock(1, 1, 1);
    zj_DataBase before;
    before.CloneFrom(&s.db);
    // Division counts of zero or below are refused, as is a count whose half count would overflow
    // the IDs; none of them touches the existing block.
    s.m.makeCircle(0, 1);
    s.m.makeSphere(-1, 1);
    s.m.makePrism(0, 1, 1, 1);
    s.m.makeCone(0, 1, 1);
    s.m.makeSphere(1 << 20, 1);  // more halves than IDs can count
    EXPECT_TRUE(s.db.Compare(&before));

    // A zj_Modify with no store ignores every maker and redivider, and getVertexNum reports -1.
    zj_Modify none(nullptr);
    none.makeBlock(1, 1, 1);
    none.makeSphere(2, 1);
    none.redivideSphere(3);
    none.redividePrism(3);
    EXPECT_EQ(none.getVertexNum(), -1);
}

TEST(ZjModifyMakers, MakersRecordNothingAndKeepTheHistory) {
    Solid s;
    s.m.SetHistoryRecording(true);
    s.m.makeVertex(zj_Vector(1, 2, 3));
    // makeVertex is recorded as one command; the makers and the redivider after it add none and
    // leave recording switched on.
    ASSERT_EQ(s.m.getHistory().getCommandCount(), 1);
    s.m.makeBlock(1, 1, 1);
    s.m.makeSphere(2, 1);
    s.m.redivideSphere(3);
    EXPECT_EQ(s.m.getHistory().getCommandCount(), 1);
    EXPECT_TRUE(s.m.GetHistoryRecording());
}

}  // namespace
