#include "solid/zj_Modify.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "solid/zj_DataBase.h"
#include "solid/zj_IndexFaceBuilder.h"
#include "tests/core/LogCapture.h"
#include "tests/solid/SolidSoundness.h"

namespace {

struct Solid {
    zj_DataBase db;
    zj_Modify m{&db};
};

using Maker = std::function<void(Solid&)>;

void tetrahedron(Solid& s) {
    zj_IFSetHandle handle(&s.db);
    const std::vector<zj_Vector> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ASSERT_TRUE(handle.Build(p, {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}, true));
    s.m.makeDrawLists();
}

// A sphere whose quad bands are cut into triangles along one diagonal each.
void splitSphere(Solid& s, int div) {
    s.m.makeSphere(div, 1.0);
    std::vector<zj_Loop*> quads;
    for (zj_Loop* l = s.m.getNextLoop(nullptr); l; l = s.m.getNextLoop(l))
        if (s.m.getHalfCountOnLoop(l) == 4) quads.push_back(l);
    for (zj_Loop* l : quads) {
        zj_Half* ha = l->getOneHalf();
        ASSERT_NE(s.m.separateLoop(ha, ha->getNextHalf()->getNextHalf()->getNextHalf()), nullptr);
    }
}

// A closed triangle mesh, as every successful contraction of one must leave it.
void expectClosedTriangles(zj_Modify& m) {
    EXPECT_TRUE(m.checkAll());
    for (zj_Edge* e = m.getNextEdge(nullptr); e; e = m.getNextEdge(e))
        EXPECT_EQ(m.getEdgeStatus(e), 3) << "edge " << e->getID();
    for (zj_Loop* l = m.getNextLoop(nullptr); l; l = m.getNextLoop(l))
        EXPECT_EQ(m.getHalfCountOnLoop(l), 3) << "loop " << l->getID();
    EXPECT_EQ(m.getVertexNum() - m.getEdgeNum() + m.getLoopNum(), 2);
}

std::vector<int> edgeIDs(zj_Modify& m) {
    std::vector<int> ids;
    for (zj_Edge* e = m.getNextEdge(nullptr); e; e = m.getNextEdge(e)) ids.push_back(e->getID());
    return ids;
}

TEST(ZjModifyContract, EveryEdgeOfAnOctahedronContractsAndUndoesExactly) {
    for (int id = 1; id <= 12; ++id) {
        for (bool keepRight : {true, false}) {
            SCOPED_TRACE(std::to_string(id) + (keepRight ? " right" : " left"));
            Solid s;
            s.m.makeSphere(1, 1.0);
            zj_DataBase before;
            before.CloneFrom(&s.db);
            s.m.SetHistoryRecording(true);
            zj_Edge* e = s.m.getEdge(id);
            ASSERT_TRUE(s.m.isContractableEdge(e));
            zj_Vertex* kept = keepRight ? s.m.getRightVertex(e) : s.m.getLeftVertex(e);
            const int goneID = (keepRight ? s.m.getLeftVertex(e) : s.m.getRightVertex(e))->getID();
            const zj_Vector mid =
                (s.m.getRightVertex(e)->getPosition() + s.m.getLeftVertex(e)->getPosition()) / 2.0;
            const int keptID = kept->getID();

            ASSERT_TRUE(s.m.ContractEdge(e, keepRight));
            EXPECT_EQ(s.m.getVertexNum(), 5);
            EXPECT_EQ(s.m.getEdgeNum(), 9);
            EXPECT_EQ(s.m.getLoopNum(), 6);
            expectClosedTriangles(s.m);
            EXPECT_EQ(s.m.getVertex(keptID), kept);
            EXPECT_EQ(kept->getPosition(), mid);
            EXPECT_FALSE(s.m.existVertex(goneID));
            EXPECT_EQ(s.m.getEdgeCountOnVertex(kept), 4);
            // Join, three loops and three edges of the removed vertex, the vertex, the hole's
            // loop, one split and the move: one command each.
            EXPECT_EQ(s.m.getHistory().getCommandCount(), 11);

            s.m.MarkHistory();
            zj_DataBase after;
            after.CloneFrom(&s.db);
            ASSERT_TRUE(s.m.UndoToMark());
            EXPECT_TRUE(s.db.Compare(&before));
            EXPECT_TRUE(s.m.checkAll());
            ASSERT_TRUE(s.m.RedoToMark());
            EXPECT_TRUE(s.db.Compare(&after));
        }
    }
}

// Whatever the edge, a contraction either succeeds, leaves a sound solid and undoes to the
// exact former store, or is refused without changing or recording anything.
void contractEveryEdge(const char* name, const Maker& make, bool closedTriangles, int expectSucceeded) {
    SCOPED_TRACE(name);
    Solid probe;
    make(probe);
    int succeeded = 0;
    for (int id : edgeIDs(probe.m)) {
        for (bool keepRight : {true, false}) {
            SCOPED_TRACE(std::to_string(id) + (keepRight ? " right" : " left"));
            Solid s;
            make(s);
            zj_DataBase before;
            before.CloneFrom(&s.db);
            s.m.SetHistoryRecording(true);
            zj_Edge* e = s.m.getEdge(id);
            if (!s.m.ContractEdge(e, keepRight)) {
                EXPECT_TRUE(s.db.Compare(&before));
                EXPECT_EQ(s.m.getHistory().getCommandCount(), 0);
                continue;
            }
            ++succeeded;
            EXPECT_EQ(s.m.getVertexNum(), before.GetVertexNum() - 1);
            if (closedTriangles) {
                expectClosedTriangles(s.m);
                EXPECT_EQ(s.m.getEdgeNum(), before.GetEdgeNum() - 3);
                EXPECT_EQ(s.m.getLoopNum(), before.GetLoopNum() - 2);
            } else {
                EXPECT_TRUE(s.m.checkAll());
            }
            s.m.MarkHistory();
            ASSERT_TRUE(s.m.UndoToMark());
            EXPECT_TRUE(s.db.Compare(&before));
        }
    }
    if (expectSucceeded >= 0) {
        EXPECT_EQ(succeeded, expectSucceeded);
    }
}

TEST(ZjModifyContract, EveryEdgeOfASplitSphereContractsOrIsRefusedCleanly) {
    // On a split sphere of division 2 every edge passes the contraction test except where
    // a vertex of three edges would be left with two.
    contractEveryEdge(
        "split sphere 2", [](Solid& s) { splitSphere(s, 2); }, true, -1);
    Solid s;
    splitSphere(s, 3);
    int contractable = 0;
    for (zj_Edge* e = s.m.getNextEdge(nullptr); e; e = s.m.getNextEdge(e))
        contractable += s.m.isContractableEdge(e);
    // Division 3: no vertex has fewer than four edges, and no two triangles across an
    // edge's neighbours meet again, so every edge may be contracted.
    EXPECT_EQ(contractable, s.m.getEdgeNum());
    contractEveryEdge(
        "split sphere 3", [](Solid& s) { splitSphere(s, 3); }, true, 2 * s.m.getEdgeNum());
}

TEST(ZjModifyContract, RefusedShapesChangeNothing) {
    // Every vertex of a tetrahedron has three edges and the loops across each face's other
    // sides already meet at the third vertex.
    contractEveryEdge("tetrahedron", tetrahedron, true, 0);
    Solid t;
    tetrahedron(t);
    for (zj_Edge* e = t.m.getNextEdge(nullptr); e; e = t.m.getNextEdge(e))
        EXPECT_FALSE(t.m.isContractableEdge(e));
    // Quads, a border and mixed faces: refusals must leave the solid as it was.
    contractEveryEdge(
        "block", [](Solid& s) { s.m.makeBlock(1, 2, 3); }, false, -1);
    contractEveryEdge(
        "disc", [](Solid& s) { s.m.makeCircle(2, 1); }, false, -1);
    contractEveryEdge(
        "prism", [](Solid& s) { s.m.makePrism(6, 1, 2, 3); }, true, -1);
    contractEveryEdge(
        "cone", [](Solid& s) { s.m.makeCone(6, 1, 2); }, true, -1);
}

TEST(ZjModifyContract, BorderEdgesAndBorderVerticesAreRefused) {
    Solid s;
    s.m.makeCircle(2, 1);
    zj_DataBase before;
    before.CloneFrom(&s.db);
    for (zj_Edge* e = s.m.getNextEdge(nullptr); e; e = s.m.getNextEdge(e)) {
        const bool rimEdge = s.m.getEdgeStatus(e) == 2;
        for (bool keepRight : {true, false}) {
            zj_Vertex* gone = keepRight ? s.m.getLeftVertex(e) : s.m.getRightVertex(e);
            // A rim edge has a side without loop; removing a rim vertex would fill the
            // border. Both are refused.
            if (rimEdge || gone->getID() != 1) {
                EXPECT_FALSE(s.m.ContractEdge(e, keepRight)) << e->getID();
            }
        }
    }
    EXPECT_TRUE(s.db.Compare(&before));
}

TEST(ZjModifyContract, ExplicitPositionAndBadArguments) {
    Solid s;
    splitSphere(s, 2);
    zj_Edge* e = s.m.getEdge(1);
    zj_Vertex* kept = s.m.getLeftVertex(e);
    ASSERT_TRUE(s.m.ContractEdge(e, zj_Vector(0.25, 0.5, 0.75), false));
    EXPECT_EQ(kept->getPosition(), zj_Vector(0.25, 0.5, 0.75));
    expectClosedTriangles(s.m);

    Solid other;
    other.m.makeSphere(2, 1.0);
    zj_DataBase before;
    before.CloneFrom(&s.db);
    EXPECT_FALSE(s.m.ContractEdge(nullptr, true));
    EXPECT_FALSE(s.m.ContractEdge(other.m.getEdge(3), true));  // not an edge of this solid
    EXPECT_FALSE(s.m.ContractEdge(e, true));                   // already gone
    EXPECT_TRUE(s.db.Compare(&before));
    EXPECT_FALSE(s.m.isContractableEdge(nullptr));
    EXPECT_FALSE(s.m.isContractableHalf(nullptr));
    zj_Modify none(nullptr);
    EXPECT_FALSE(none.ContractEdge(other.m.getEdge(3), true));
    EXPECT_EQ(none.removeVertexInLoop(other.m.getVertex(1)), nullptr);
}

// Contractions one after another, each a user step; undo walks back step by step to each
// former store, redo forward again.
TEST(ZjModifyContract, SuccessiveContractionsUndoStepByStep) {
    Solid s;
    splitSphere(s, 4);
    s.m.SetHistoryRecording(true);
    std::vector<std::unique_ptr<zj_DataBase>> states;
    auto snapshot = [&] {
        states.push_back(std::make_unique<zj_DataBase>());
        states.back()->CloneFrom(&s.db);
    };
    snapshot();
    for (int step = 0; step < 40; ++step) {
        zj_Edge* e = s.m.getNextEdge(nullptr);
        // Walk to some contractable edge, spreading the edits around the sphere.
        for (int skip = step * 7 % 23; e && (skip > 0 || !s.m.isContractableEdge(e)); e = s.m.getNextEdge(e))
            if (s.m.isContractableEdge(e)) --skip;
        if (!e) break;
        ASSERT_TRUE(s.m.ContractEdge(e, step % 2 == 0));
        expectClosedTriangles(s.m);
        s.m.MarkHistory();
        snapshot();
    }
    ASSERT_GT(states.size(), 20u);
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(s.m.UndoToMark());
        EXPECT_TRUE(s.db.Compare(states[i - 1].get()));
    }
    EXPECT_FALSE(s.m.UndoToMark());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(s.m.RedoToMark());
        EXPECT_TRUE(s.db.Compare(states[i].get()));
    }
}

// The contraction test looks only at the loops across the two faces of the edge, so two
// vertices that share more neighbours than those faces' third vertices can be contracted:
// the solid then holds pairs of edges between the same two vertices. Removing a vertex
// beside such pairs leaves a hole that runs along both halves of one edge, which no loop may
// take: the contraction reports "Illegal Loop Error." after its first steps, which stay done
// and recorded, and undo gives back the store from before it.
TEST(ZjModifyContract, HoleThatNoLoopCanCloseIsReportedAndUndoesExactly) {
    struct Step {
        int edge;
        bool keepRight;
    };
    // Found by a seeded search over contractable edges; the seventh joins vertices 3 and 18,
    // which share four neighbours.
    const Step kSteps[] = {{10, false}, {25, true},  {40, false}, {69, false},
                           {42, false}, {19, false}, {43, false}};
    const Step kFailing = {23, false};
    Solid s;
    splitSphere(s, 2);
    s.m.SetHistoryRecording(true);
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.edge);
        zj_Edge* e = s.m.getEdge(step.edge);
        ASSERT_TRUE(s.m.isContractableEdge(e));
        ASSERT_TRUE(s.m.ContractEdge(e, step.keepRight));
        expectClosedTriangles(s.m);
        s.m.MarkHistory();
    }
    std::vector<zj_Vertex*> around = s.m.getAllNeighborVertices(s.m.getVertex(3));
    std::sort(around.begin(), around.end());
    EXPECT_NE(std::adjacent_find(around.begin(), around.end()), around.end())
        << "no doubled edge at vertex 3";

    zj_DataBase before;
    before.CloneFrom(&s.db);
    zj_Edge* e = s.m.getEdge(kFailing.edge);
    ASSERT_TRUE(s.m.isContractableEdge(e));
    LogCapture log;
    EXPECT_FALSE(s.m.ContractEdge(e, kFailing.keepRight));
    EXPECT_EQ(log.take(), LogCapture::report("zj_Modify", "ContractEdge", 1, "Illegal Loop Error."));
    EXPECT_FALSE(s.db.Compare(&before));
    EXPECT_EQ(solid_soundness::check(s.db), "");
    s.m.MarkHistory();
    ASSERT_TRUE(s.m.UndoToMark());
    EXPECT_TRUE(s.db.Compare(&before));
    EXPECT_EQ(log.take(), "");
}

// A closed solid in which vertices 1 and 2 are joined by two edges. It is built with a
// vertex 3 on the way from 1 to 2 that has only the edges 1-3 and 3-2, between two quads,
// and that vertex is then joined out. The two edges cut the solid into two halves, each
// with three vertices of its own (4 to 6 and 7 to 9), so neither edge lies on a loop of two.
void doubleEdgedPillow(Solid& s) {
    zj_IFSetHandle handle(&s.db);
    const std::vector<zj_Vector> p = {{-2, 0, 0},  {2, 0, 0},       {0, -3, 0},
                                      {0, -1, 1},  {0.4, -0.3, 1},  {-0.6, -0.5, 1},
                                      {0, -1, -1}, {0.4, -0.3, -1}, {-0.6, -0.5, -1}};
    ASSERT_TRUE(handle.Build(p,
                             {{1, 3, 2, 4},
                              {5, 2, 1},
                              {5, 4, 2},
                              {5, 6, 4},
                              {5, 1, 6},
                              {4, 6, 1},
                              {7, 2, 3, 1},
                              {1, 2, 8},
                              {2, 7, 8},
                              {7, 9, 8},
                              {9, 1, 8},
                              {1, 9, 7}},
                             true));
    s.m.makeDrawLists();
    ASSERT_TRUE(s.m.uniteEdge(s.m.getVertex(3)));
    ASSERT_EQ(s.m.getEdgesBetween(s.m.getVertex(1), s.m.getVertex(2)).size(), 2u);
    ASSERT_EQ(solid_soundness::check(s.db), "");
}

// Contracting one of two edges between the same vertices would turn the other one into an
// edge from the kept vertex to itself: refused before anything changes.
TEST(ZjModifyContract, EdgeDoubledByAnotherIsRefusedWithoutChange) {
    Solid probe;
    doubleEdgedPillow(probe);
    const std::vector<zj_Edge*> pair = probe.m.getEdgesBetween(probe.m.getVertex(1), probe.m.getVertex(2));
    int contractableAlone = 0;
    for (zj_Edge* twin : pair) {
        for (bool keepRight : {true, false}) {
            SCOPED_TRACE(std::to_string(twin->getID()) + (keepRight ? " right" : " left"));
            Solid s;
            doubleEdgedPillow(s);
            zj_Edge* e = s.m.getEdge(twin->getID());
            // Each passes the test of its two faces: only the other edge stands in the way.
            contractableAlone += s.m.isContractableEdge(e);
            zj_DataBase before;
            before.CloneFrom(&s.db);
            s.m.SetHistoryRecording(true);
            LogCapture log;
            EXPECT_FALSE(s.m.ContractEdge(e, keepRight));
            EXPECT_EQ(log.take(), "");
            EXPECT_TRUE(s.db.Compare(&before));
            EXPECT_EQ(s.m.getHistory().getCommandCount(), 0);
            EXPECT_EQ(solid_soundness::check(s.db), "");
        }
    }
    EXPECT_EQ(contractableAlone, 4);
    // The pillow's other edges still contract, and every result is sound.
    int contracted = 0;
    for (int id : edgeIDs(probe.m)) {
        Solid s;
        doubleEdgedPillow(s);
        if (!s.m.ContractEdge(s.m.getEdge(id), true)) continue;
        ++contracted;
        EXPECT_EQ(solid_soundness::check(s.db), "") << id;
    }
    EXPECT_GT(contracted, 0);
}

TEST(ZjModifyContract, RemovingThePoleLeavesOneQuadrilateral) {
    Solid s;
    s.m.makeSphere(1, 1.0);
    zj_DataBase before;
    before.CloneFrom(&s.db);
    s.m.SetHistoryRecording(true);
    zj_Loop* hole = s.m.removeVertexInLoop(s.m.getVertex(1));
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(s.m.getVertexNum(), 5);
    EXPECT_EQ(s.m.getEdgeNum(), 8);
    EXPECT_EQ(s.m.getLoopNum(), 5);
    EXPECT_TRUE(s.m.checkAll());
    std::vector<int> ids;
    for (zj_Vertex* v : s.m.getLoopVertices(hole)) ids.push_back(v->getID());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5}));
    ASSERT_NE(hole->getNormal(), nullptr);
    EXPECT_EQ(*hole->getNormal(), zj_Vector(0, 1, 0));  // facing out of the sphere
    for (zj_Edge* e = s.m.getNextEdge(nullptr); e; e = s.m.getNextEdge(e)) EXPECT_EQ(s.m.getEdgeStatus(e), 3);
    s.m.MarkHistory();
    ASSERT_TRUE(s.m.UndoToMark());
    EXPECT_TRUE(s.db.Compare(&before));
}

TEST(ZjModifyContract, VertexRemovalRefusalsChangeNothing) {
    LogCapture log;
    struct Case {
        const char* name;
        Maker make;
        int vertex;
    };
    const Case kCases[] = {
        {"isolated vertex",
         [](Solid& s) {
             s.m.makeSphere(1, 1.0);
             s.m.makeVertex(zj_Vector(5, 5, 5));
         },
         7},
        {"neighbours with two edges",
         [](Solid& s) {
             const zj_Vector tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             s.m.makePolygon(3, tri, false, true);
         },
         1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Solid s;
        c.make(s);
        ASSERT_GT(s.m.getVertexNum(), 0);
        zj_Vertex* v = s.m.getVertex(c.vertex);
        ASSERT_NE(v, nullptr);
        zj_DataBase before;
        before.CloneFrom(&s.db);
        s.m.SetHistoryRecording(true);
        EXPECT_EQ(s.m.removeVertexInLoop(v), nullptr);
        EXPECT_TRUE(s.db.Compare(&before));
        EXPECT_EQ(s.m.getHistory().getCommandCount(), 0);
    }
    Solid other;
    other.m.makeSphere(1, 1.0);
    Solid s;
    s.m.makeSphere(1, 1.0);
    EXPECT_EQ(s.m.removeVertexInLoop(other.m.getVertex(1)), nullptr);
    EXPECT_EQ(s.m.getVertexNum(), 6);
    EXPECT_EQ(log.take(), "");
}

}  // namespace
