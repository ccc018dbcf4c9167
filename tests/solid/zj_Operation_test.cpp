/*
 * Tests for the Euler operations of zj_Operation on a single OpSolid store. Each test builds a few
 * vertices, edges or an OpPolygon, runs public or numbered operations, then checks half-edge
 * links, element counts and draw lists. Where recording is on, it checks the op codes put in the
 * history, from which the tests expect 1 for a vertex, 3 for a move, 4 for an edge and 7, 8 or 9
 * for the three edge-deletion forms. Refusals are checked through the exact LogCapture report,
 * which names the class, method, error code and message.
 */
#include "solid/zj_Operation.h"

#include <vector>

#include <gtest/gtest.h>

#include "OperationFixtures.h"
#include "tests/core/LogCapture.h"

namespace {

// Reads the first `count` ints of history command `command`, starting at that command's int start;
// the caller must know how many the command holds, since nothing here checks the bound.
std::vector<int> intsOf(const zj_History& h, int command, int count) {
    zj_HistoryCommand c = h.GetCom(command);
    std::vector<int> out;
    for (int k = 0; k < count; ++k) out.push_back(h.GetInt(unsigned(c.getIntStart() + k)));
    return out;
}

TEST(ZjOperation, RecordsVertexAndEdgeCreationWithElementIds) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    ASSERT_NE(s.op.makeEdge(v1, v2), nullptr);
    const zj_History& h = s.op.getHistory();
    EXPECT_EQ(opCodes(h), (std::vector<int>{1, 1, 4}));
    // Commands 0 and 1 are the two vertices, so the edge is command 2; its first five recorded
    // ints are compared whole.
    EXPECT_EQ(intsOf(h, 2, 5), (std::vector<int>{1, 2, 1, 1, 2}));
    // Command 1 is the second makeVertex, so its first recorded vector is v2's position.
    EXPECT_EQ(h.GetVec(unsigned(h.GetCom(1).getVecStart())), zj_Vector(1, 0, 0));
    EXPECT_EQ(s.op.getVertexDrawList().size(), 2u);
    EXPECT_EQ(s.op.getEdgeDrawList().size(), 1u);
}

TEST(ZjOperation, NothingIsRecordedWhileRecordingIsOffOrAfterFailure) {
    OpSolid s;
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    // Recording is off by default, so v1's creation never enters the history, which is why only
    // {1, 4} is expected below.
    EXPECT_EQ(s.op.getHistory().getCommandCount(), 0);
    s.op.SetHistoryRecording(true);
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    s.op.makeEdge(v1, v2);
    LogCapture log;
    // v1 and v2 are already joined by an edge, so MakeEdge1 refuses with code 1 and leaves the
    // counts and the history unchanged.
    EXPECT_EQ(s.op.MakeEdge1(v1, v2), nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "MakeEdge1", 1, "Vertex Topology Error."));
    EXPECT_EQ(s.op.getEdgeNum(), 1);
    EXPECT_EQ(s.op.getHalfNum(), 2);
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{1, 4}));
    // Turning recording off empties the history, and turning it back on starts again from command
    // index -1.
    s.op.SetHistoryRecording(false);
    EXPECT_EQ(s.op.getHistory().getCommandCount(), 0);
    s.op.SetHistoryRecording(true);
    EXPECT_EQ(s.op.getHistory().getCommandCount(), 0);
    EXPECT_EQ(s.op.getHistory().GetComIndex(), -1);
}

TEST(ZjOperation, ExtendingAChainAtItsFreeEnd) {
    OpSolid s;
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    zj_Vertex* v3 = s.op.makeVertex(zj_Vector(2, 0, 0));
    zj_Edge* e1 = s.op.makeEdge(v1, v2);
    zj_Half* ha = e1->getLeftHalf();  // v1 -> v2, followed by the way back
    zj_Half* hb = ha->getNextHalf();
    zj_Half* v2One = v2->getOneHalf();
    // ha ends at v2 and hb leaves it, so the new edge is linked between them at that corner while
    // v2 keeps its one half.
    zj_Edge* e2 = s.op.makeEdge(v2, v3, ha, hb);
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e2->getLeftHalf()->getVertex(), v2);
    EXPECT_EQ(v2->getOneHalf(), v2One);
    EXPECT_EQ(v3->getOneHalf(), e2->getRightHalf());
    std::vector<zj_Vertex*> walk;
    zj_Half* h = e1->getLeftHalf();
    // Four steps along the chain visit v1, v2, v3, v2 and come back to the start, so the chain is
    // one closed cycle with no loop.
    for (int k = 0; k < 4; ++k, h = h->getNextHalf()) walk.push_back(h->getVertex());
    EXPECT_EQ(walk, (std::vector<zj_Vertex*>{v1, v2, v3, v2}));
    EXPECT_EQ(h, e1->getLeftHalf());
    EXPECT_TRUE(s.op.checkAll());

    s.op.SetHistoryRecording(true);
    // e2 has a free end at v3, so this is the form recorded as op code 8; it unlinks e2 so that ha
    // is followed by hb again.
    EXPECT_TRUE(s.op.deleteEdge(e2));
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{8}));
    EXPECT_EQ(v3->getOneHalf(), nullptr);
    EXPECT_EQ(ha->getNextHalf(), hb);
    EXPECT_EQ(s.op.getEdgeNum(), 1);
    EXPECT_TRUE(s.op.checkAll());
}

TEST(ZjOperation, MakeEdge2RefusesBadCorners) {
    OpSolid s;
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    zj_Vertex* v3 = s.op.makeVertex(zj_Vector(2, 0, 0));
    zj_Vertex* v4 = s.op.makeVertex(zj_Vector(3, 0, 0));
    zj_Edge* e = s.op.makeEdge(v1, v2);
    zj_Half* a = e->getLeftHalf();
    zj_Half* b = e->getRightHalf();
    struct Case {
        const char* name;
        zj_Vertex* at;
        zj_Vertex* to;
        zj_Half* ha;
        zj_Half* hb;
        int code;
        const char* message;
    };
    const Case kCases[] = {
        {"corner vertex without edge", v3, v4, a, b, 1, "Vertex Topology Error."},
        {"target vertex already connected", v2, v1, a, b, 1, "Vertex Topology Error."},
        {"missing half", v2, v3, a, nullptr, 2, "Half Edge Null Pointer Error."},
        {"halves not consecutive", v2, v3, b, b, 3, "Half Edge Topology Error."},
        {"corner at the other vertex", v2, v3, b, a, 3, "Half Edge Topology Error."},
    };
    LogCapture log;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case must fail without adding an edge and must log exactly its own code; the five
        // cases cover codes 1 to 3.
        EXPECT_EQ(s.op.MakeEdge2(c.at, c.to, c.ha, c.hb, true, false), nullptr);
        EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "MakeEdge2", c.code, c.message));
        EXPECT_EQ(s.op.getEdgeNum(), 1);
    }
}

TEST(ZjOperation, DeleteEdgeRefusesEdgesWithLoops) {
    OpSolid s;
    OpPolygon tri(s.op, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_NE(s.op.makeLoop(tri.inner(0)), nullptr);
    LogCapture log;
    // A loop on the triangle borders tri.e[1], and the refusal logs the same code-1 report as the
    // null edge on the next line.
    EXPECT_FALSE(s.op.deleteEdge(tri.e[1]));
    EXPECT_FALSE(s.op.deleteEdge(nullptr));
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "deleteEdge", 1, "No UndefEdge Error.") +
                              LogCapture::report("zj_Operation", "deleteEdge", 1, "No UndefEdge Error."));
    EXPECT_EQ(s.op.getEdgeNum(), 3);
}

TEST(ZjOperation, ClosingAndOpeningAChainWithTheThirdEdgeForm) {
    OpSolid s;
    OpPolygon sq(s.op, unitSquare());
    EXPECT_TRUE(s.op.checkAll());
    // Inner chain: the left halves in order; outer chain: the right halves backwards.
    zj_Half* h = sq.inner(0);
    // The square's inner chain follows the halves in build order, so stepping k times from
    // inner(0) reaches inner(k).
    for (std::size_t k = 0; k < 4; ++k, h = h->getNextHalf()) EXPECT_EQ(h, sq.inner(k));
    EXPECT_EQ(sq.outer(0)->getNextHalf(), sq.outer(3));
    EXPECT_EQ(s.op.getEdgeCountOnVertex(sq.v[0]), 2);

    s.op.SetHistoryRecording(true);
    EXPECT_TRUE(s.op.deleteEdge(sq.e[3]));  // both ends stay connected: the third form
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{9}));
    EXPECT_TRUE(s.op.checkAll());
    // Once e[3] is removed, the inner and outer chains join into one: inner(2) runs on into
    // outer(2), and outer(0) into inner(0).
    EXPECT_EQ(sq.inner(2)->getNextHalf(), sq.outer(2));
    EXPECT_EQ(sq.outer(0)->getNextHalf(), sq.inner(0));
    EXPECT_EQ(s.op.getEdgeCountOnVertex(sq.v[0]), 1);
    // v[0]'s one half had to move off the deleted edge, and it is now inner(0).
    EXPECT_EQ(sq.v[0]->getOneHalf(), sq.inner(0));

    // MakeEdge3 with a missing corner half: the public form hands it on and it fails.
    LogCapture log;
    EXPECT_EQ(s.op.makeEdge(sq.v[3], sq.v[0], nullptr, nullptr, sq.outer(0), nullptr), nullptr);
    EXPECT_EQ(log.take(),
              LogCapture::report("zj_Operation", "MakeEdge3", 2, "Half Edge Null Pointer Error."));
}

TEST(ZjOperation, LoneEdgeDeletionIsolatesBothVertices) {
    OpSolid s;
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    zj_Edge* e = s.op.makeEdge(v1, v2);
    s.op.SetHistoryRecording(true);
    EXPECT_TRUE(s.op.deleteEdge(e));
    // A lone edge has two free ends, so this is op code 7, which removes both halves and isolates
    // both vertices.
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{7}));
    EXPECT_EQ(v1->getOneHalf(), nullptr);
    EXPECT_EQ(v2->getOneHalf(), nullptr);
    EXPECT_EQ(s.op.getHalfNum(), 0);
    EXPECT_TRUE(s.op.getEdgeDrawList().empty());
    // A deleted edge is no longer an element of this solid.
    EXPECT_FALSE(s.op.DeleteEdge1(e));
}

TEST(ZjOperation, DeleteVertexOnlyForIsolatedVertices) {
    OpSolid s;
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    zj_Vertex* v3 = s.op.makeVertex(zj_Vector(2, 0, 0));
    s.op.makeEdge(v1, v2);
    LogCapture log;
    EXPECT_FALSE(s.op.deleteVertex(v1));
    // v1 still has an edge, so deletion is refused with code 1.
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "DeleteVertex", 1, "Vertex Connection Error."));
    EXPECT_FALSE(s.op.deleteVertex(nullptr));
    s.op.SetHistoryRecording(true);
    EXPECT_TRUE(s.op.deleteVertex(v3));
    EXPECT_FALSE(s.op.existVertex(3));
    EXPECT_FALSE(s.op.deleteVertex(v3));  // no longer live
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{2}));
    // The freed slot is reused, so the next makeVertex hands back the same object.
    EXPECT_EQ(s.op.makeVertex(zj_Vector(5, 5, 5)), v3);
    zj_DataBase other;
    zj_Vertex* foreign = other.GetNewVertex();
    // A vertex made by another zj_DataBase is refused even though it is isolated.
    EXPECT_FALSE(s.op.deleteVertex(foreign));
}

TEST(ZjOperation, MoveVertexMakesLoopsAndNeighbourNormalsStale) {
    OpSolid s;
    OpPolygon sq(s.op, unitSquare());
    zj_Loop* l = s.op.makeLoop(sq.inner(0));
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->isTesselated());
    // getNormal is called first so that the normal is valid before the move and its turning
    // invalid can be seen.
    sq.v[2]->getNormal();
    ASSERT_TRUE(sq.v[2]->isNormalValid());
    s.op.SetHistoryRecording(true);
    EXPECT_TRUE(s.op.moveVertex(sq.v[0], zj_Vector(-1, -1, 0)));
    EXPECT_FALSE(l->isTesselateValid());
    EXPECT_FALSE(l->isNormalValid());
    // v[2] is not moved, yet its normal is made stale as well.
    EXPECT_FALSE(sq.v[2]->isNormalValid());
    const zj_History& h = s.op.getHistory();
    zj_HistoryCommand c = h.GetCom();
    EXPECT_EQ(c.getOpCode(), 3);
    // The move command records the old position first and the new one second, so undo can restore
    // it.
    EXPECT_EQ(h.GetVec(unsigned(c.getVecStart())), zj_Vector(0, 0, 0));
    EXPECT_EQ(h.GetVec(unsigned(c.getVecStart() + 1)), zj_Vector(-1, -1, 0));
    EXPECT_FALSE(s.op.moveVertex(nullptr, zj_Vector()));
}

TEST(ZjOperation, TessellateAllSwitch) {
    OpSolid s;
    OpPolygon sq(s.op, unitSquare());
    zj_Loop* in = s.op.makeLoop(sq.inner(0));
    zj_Loop* out = s.op.makeLoop(sq.outer(0));
    // Switching the mode on tessellates every loop at once, and switching it off clears the mode
    // on each.
    s.op.setTesselateMode(true);
    EXPECT_TRUE(s.op.getTesselateMode());
    EXPECT_TRUE(in->isTesselateValid());
    EXPECT_TRUE(out->isTesselateValid());
    s.op.setTesselateMode(false);
    EXPECT_FALSE(in->getTesselateMode());
    EXPECT_FALSE(out->isTesselated());
}

TEST(ZjOperation, ConstructorSwitchesTessellationOffForExistingLoops) {
    zj_DataBase db;
    zj_Loop* l = db.GetNewLoop();
    ASSERT_TRUE(l->getTesselateMode());
    zj_Operation op(&db);
    // Constructing an operation on an existing store switches off tessellation on the loops it
    // already holds, and recording starts off.
    EXPECT_FALSE(l->getTesselateMode());
    EXPECT_FALSE(op.GetHistoryRecording());
}

TEST(ZjOperation, WithoutStoreOperationsFailQuietly) {
    zj_Operation op(nullptr);
    LogCapture log;
    // With no store, every call returns null or false and logs nothing, and ReverseAllLoops does
    // nothing visible.
    EXPECT_EQ(op.makeVertex(zj_Vector()), nullptr);
    zj_Vertex a(1), b(2);
    EXPECT_EQ(op.makeEdge(&a, &b), nullptr);
    EXPECT_FALSE(op.deleteEdge(nullptr));
    EXPECT_FALSE(op.deleteVertex(&a));
    EXPECT_EQ(op.makeLoop(nullptr), nullptr);
    op.ReverseAllLoops();
    EXPECT_EQ(log.take(), "");
}

}  // namespace
