/*
 * Tests for the loop and edge editing of zj_Operation: making, setting and deleting loops,
 * splitting a loop with a new edge and joining it back, splitting an edge at a new vertex and
 * removing it again, and reversing every loop. Most tests start from a unit square whose two half
 * chains get an inner and an outer loop. Each test checks the resulting links and IDs with
 * checkAll, the history op codes each accepted edit records, and the numbered log report and
 * unchanged store of each refused call.
 */
#include "solid/zj_Operation.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "OperationFixtures.h"
#include "SolidSoundness.h"
#include "tests/core/LogCapture.h"

namespace {

// A square with loops on both sides: inner (loop 1, counter-clockwise) and outer (loop 2).
struct TwoSidedSquare : ::testing::Test {
    // The inner loop is made first and gets ID 1; the outer gets ID 2.
    OpSolid s;
    OpPolygon sq{s.op, unitSquare()};
    zj_Loop* in = nullptr;
    zj_Loop* out = nullptr;
    void SetUp() override {
        in = s.op.makeLoop(sq.inner(0));
        out = s.op.makeLoop(sq.outer(0));
        // An ASSERT failing in SetUp ends the test before its body runs.
        ASSERT_NE(in, nullptr);
        ASSERT_NE(out, nullptr);
    }
};

TEST(ZjOperationLoop, MakeLoopGivesOneChainItsFace) {
    OpSolid s;
    OpPolygon tri(s.op, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Any half of the chain may be given; it becomes the loop's one half, and the three inner
    // halves take the loop while the outer halves stay without one.
    zj_Loop* l = s.op.makeLoop(tri.inner(1));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getOneHalf(), tri.inner(1));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(tri.inner(k)->getParentLoop(), l);
        EXPECT_EQ(tri.outer(k)->getParentLoop(), nullptr);
    }
    EXPECT_EQ(*l->getNormal(), zj_Vector(0, 0, 1));
    // The outer chain runs the other way, so its loop's normal is -z.
    zj_Loop* back = s.op.makeLoop(tri.outer(2));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back->getNormal(), zj_Vector(0, 0, -1));
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_EQ(s.op.getLoopDrawList().size(), 2u);
}

TEST(ZjOperationLoop, MakeLoopRefusesChainsThatHaveLoops) {
    OpSolid s;
    OpPolygon tri(s.op, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    s.op.SetHistoryRecording(true);
    zj_Loop* l = s.op.makeLoop(tri.inner(0));
    LogCapture log;
    // A chain that already has a loop is refused with report 1.
    EXPECT_EQ(s.op.makeLoop(tri.inner(0)), nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "SetLoop", 1, "Loop Definition Error."));
    // Another half of the same chain: the walk meets a half with a loop and puts back
    // every half it changed.
    tri.inner(1)->setParentLoop(nullptr);
    // With only inner(1) cleared, the walk from it reaches halves that still have a loop. Report 2
    // follows, every half it changed is put back, and the new loop is removed.
    EXPECT_EQ(s.op.makeLoop(tri.inner(1)), nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "SetLoop", 2, "Loop Definition Error."));
    EXPECT_EQ(tri.inner(1)->getParentLoop(), nullptr);
    EXPECT_EQ(tri.inner(2)->getParentLoop(), l);
    EXPECT_EQ(s.op.getLoopNum(), 1);  // the loop made for the refused chain is gone again
    // Only the first, accepted makeLoop is in the history, as op code 10.
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{10}));
}

// SetLoop without `free` onto a given loop: only the loop's own chain may take it again.
// Moving another chain onto it would leave its own halves naming it (or the loop that chain
// had with a one half in the given loop's chain); both are refused without change.
TEST_F(TwoSidedSquare, SetLoopOntoAGivenLoopTakesOnlyItsOwnChain) {
    OpPolygon tri(s.op, {{3, 0, 0}, {4, 0, 0}, {3, 1, 0}});  // loopless
    struct Case {
        const char* name;
        zj_Half* h0;
        zj_Loop* loop;
        int code;  // 0: accepted
    };
    // The cases share one fixture and run in order; the refused cases change nothing, and the one
    // accepted case comes last.
    const Case kCases[] = {
        {"a loopless chain onto a loop whose chain is elsewhere", tri.inner(0), in, 4},
        {"the chain of another loop onto a loop", sq.outer(1), in, 1},
        {"the chain of another loop onto a new loop", sq.outer(1), nullptr, 1},
        {"a loop's own chain, from another half", sq.inner(2), in, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_DataBase before;
        before.CloneFrom(&s.db);
        s.op.SetHistoryRecording(true);
        LogCapture log;
        // Whatever the outcome, the store stays sound and SetLoop records no history command.
        zj_Loop* got = s.op.SetLoop(c.h0, false, c.loop);
        EXPECT_EQ(solid_soundness::check(s.db), "");
        EXPECT_EQ(s.op.getHistory().getCommandCount(), 0);
        if (c.code != 0) {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(log.take(),
                      LogCapture::report("zj_Operation", "SetLoop", c.code, "Loop Definition Error."));
            EXPECT_TRUE(s.db.Compare(&before));
        } else {
            EXPECT_EQ(got, c.loop);
            EXPECT_EQ(log.take(), "");
            // On acceptance the loop's one half moves to the half it was given.
            EXPECT_EQ(c.loop->getOneHalf(), c.h0);
        }
    }
}

TEST_F(TwoSidedSquare, DeleteLoopFreesTheChain) {
    s.op.SetHistoryRecording(true);
    // The loop is removed and every inner half is left without a loop; this is recorded as op code
    // 11.
    EXPECT_TRUE(s.op.deleteLoop(in));
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(sq.inner(k)->getParentLoop(), nullptr);
    EXPECT_FALSE(s.op.existLoop(1));
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{11}));
    EXPECT_FALSE(s.op.deleteLoop(in));  // no longer live
}

TEST_F(TwoSidedSquare, DeleteLoopRefusesForeignHalvesAndChangesNothing) {
    // One half of the chain now names the outer loop, so deletion is refused with report 1 before
    // any half is freed.
    sq.inner(2)->setParentLoop(out);
    LogCapture log;
    EXPECT_FALSE(s.op.deleteLoop(in));
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "deleteLoop", 1, "Parent Loop Error."));
    EXPECT_EQ(sq.inner(1)->getParentLoop(), in);
    EXPECT_TRUE(s.op.existLoop(in));
}

TEST_F(TwoSidedSquare, SeparateLoopSplitsSquareIntoTriangles) {
    zj_Half* ha = sq.inner(0);                                      // ends at v1
    zj_Half* hb = ha->getNextHalf()->getNextHalf()->getNextHalf();  // starts at v3
    s.op.SetHistoryRecording(true);
    // The new edge runs across the square from v1 to v3. Half b keeps loop 1 as the triangle v3,
    // v1, v2 (IDs 4, 2, 3), and half a gets new loop 3 as v1, v3, v0. This is recorded as op code
    // 12.
    zj_Edge* e = s.op.separateLoop(ha, hb);
    ASSERT_NE(e, nullptr);
    zj_Half* a = e->getLeftHalf();
    zj_Half* b = e->getRightHalf();
    EXPECT_EQ(a->getVertex(), sq.v[1]);
    EXPECT_EQ(b->getVertex(), sq.v[3]);
    EXPECT_EQ(b->getParentLoop(), in);
    EXPECT_EQ(in->getOneHalf(), b);
    EXPECT_EQ(loopVertexIds(s.op, in), (std::vector<int>{4, 2, 3}));
    zj_Loop* nl = a->getParentLoop();
    ASSERT_NE(nl, nullptr);
    EXPECT_EQ(nl->getID(), 3);
    EXPECT_EQ(nl->getOneHalf(), a);
    EXPECT_EQ(loopVertexIds(s.op, nl), (std::vector<int>{2, 4, 1}));
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{12}));

    LogCapture log;
    // b and the half right after it are refused with report 2; a and b lie in different loops and
    // are refused with report 1.
    EXPECT_EQ(s.op.separateLoop(b, b->getNextHalf()), nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "separateLoop", 2, "Illegal Connection Error."));
    EXPECT_EQ(s.op.separateLoop(a, b), nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "separateLoop", 1, "Illegal Loop Error."));
}

TEST_F(TwoSidedSquare, UniteLoopJoinsTrianglesBack) {
    zj_Half* ha = sq.inner(0);
    zj_Edge* e = s.op.separateLoop(ha, sq.inner(3));
    ASSERT_NE(e, nullptr);
    s.op.SetHistoryRecording(true);
    // Removing the diagonal merges loop 3 back into loop 1: two loops remain, the inner chain has
    // four halves again, and op code 13 is recorded.
    EXPECT_TRUE(s.op.uniteLoop(e));
    EXPECT_FALSE(s.op.existLoop(3));
    EXPECT_EQ(s.op.getLoopNum(), 2);
    EXPECT_EQ(s.op.getHalfCountOnLoop(in), 4);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(sq.inner(k)->getParentLoop(), in);
    EXPECT_EQ(s.op.getEdgeNum(), 4);
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{13}));
}

TEST(ZjOperationLoop, UniteLoopRefusesOneSidedAndSelfEdges) {
    OpSolid s;
    OpPolygon sq(s.op, unitSquare());
    zj_Loop* in = s.op.makeLoop(sq.inner(0));
    LogCapture log;
    // The outer halves have no loop, so the edge is not bordered on both sides: report 1. With
    // both halves in the same loop, report 2 follows.
    EXPECT_FALSE(s.op.uniteLoop(sq.e[0]));
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "uniteLoop", 1, "No BothDefEdge Error."));
    sq.outer(0)->setParentLoop(in);
    EXPECT_FALSE(s.op.uniteLoop(sq.e[0]));
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "uniteLoop", 2, "Half Edge Connection Error."));
}

TEST(ZjOperationLoop, UniteLoopOfLoopsSharingTwoEdgesLeavesNoHalfOnADeletedLoop) {
    // Inner and outer face of a square share all four edges: joining them across one edge
    // would put both halves of another edge into the kept loop.
    OpSolid s;
    OpPolygon sq(s.op, unitSquare());
    zj_Loop* in = s.op.makeLoop(sq.inner(0));
    zj_Loop* out = s.op.makeLoop(sq.outer(0));
    LogCapture log;
    // Only the refusal matters here, so the log is emptied without checking its text.
    EXPECT_FALSE(s.op.uniteLoop(sq.e[0]));
    log.take();
    EXPECT_TRUE(s.op.existLoop(in));
    EXPECT_TRUE(s.op.existLoop(out));
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(sq.inner(k)->getParentLoop(), in);
        EXPECT_EQ(sq.outer(k)->getParentLoop(), out);
    }
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_EQ(s.op.getEdgeNum(), 4);
}

TEST_F(TwoSidedSquare, SeparateEdgeAtMidpointAndUniteEdgeUndoesIt) {
    s.op.SetHistoryRecording(true);
    // The new vertex goes at the midpoint of e[0], (0,0,0)-(1,0,0), and each of the two loops
    // grows to five halves. Splitting and joining record op codes 14 and 15.
    zj_Vertex* nv = s.op.separateEdge(sq.e[0]);
    ASSERT_NE(nv, nullptr);
    EXPECT_EQ(nv->getPosition(), zj_Vector(0.5, 0, 0));
    EXPECT_EQ(s.op.getHalfCountOnLoop(in), 5);
    EXPECT_EQ(s.op.getHalfCountOnLoop(out), 5);
    EXPECT_EQ(s.op.getEdgeCountOnVertex(nv), 2);
    // The public form starts from the right half: that half now leaves the new vertex.
    EXPECT_EQ(sq.outer(0)->getVertex(), nv);
    EXPECT_EQ(nv->getOneHalf(), sq.outer(0));
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_TRUE(s.op.uniteEdge(nv));
    EXPECT_EQ(s.op.getHalfCountOnLoop(in), 4);
    EXPECT_EQ(s.op.getVertexNum(), 4);
    EXPECT_EQ(s.op.getEdgeNum(), 4);
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{14, 15}));
}

TEST_F(TwoSidedSquare, UniteEdgeRefusesSmallLoopsAndOtherDegrees) {
    LogCapture log;
    zj_Edge* d = s.op.separateLoop(sq.inner(0), sq.inner(3));
    ASSERT_NE(d, nullptr);
    // v1 is on the diagonal as well as two sides, which makes three edges, so it is refused with
    // report 1.
    EXPECT_FALSE(s.op.uniteEdge(sq.v[1]));  // three edges now
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "uniteEdge", 1, "Connect Edge Number Error."));
    // The loop v1, v3, v0 is a triangle and would fall to two halves, so it is refused with report
    // 2 and the vertex count stays at 4.
    EXPECT_FALSE(s.op.uniteEdge(sq.v[0]));  // between a triangle and the outer face
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "uniteEdge", 2, "Polygon Size Error."));
    EXPECT_EQ(s.op.getVertexNum(), 4);
    // A border vertex: one side of its edges has no loop, which counts as no halves.
    ASSERT_TRUE(s.op.deleteLoop(out));
    zj_Vertex* nv = s.op.separateEdge(sq.e[2]);
    EXPECT_FALSE(s.op.uniteEdge(nv));
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "uniteEdge", 2, "Polygon Size Error."));
}

TEST_F(TwoSidedSquare, UniteEdgeMakesTheLoopsTrianglesStale) {
    zj_Vertex* nv = s.op.separateEdge(sq.e[1]);
    // The split leaves loop 1 triangulated over five vertices.
    ASSERT_TRUE(in->isTesselated());
    ASSERT_EQ(in->getTesselateVertex().size(), 5u);
    ASSERT_TRUE(s.op.uniteEdge(nv));
    // After the join the triangulation is marked invalid, but it is still present with the four
    // remaining vertices and without nv.
    EXPECT_FALSE(in->isTesselateValid());
    EXPECT_TRUE(in->isTesselated());
    EXPECT_EQ(in->getTesselateVertex().size(), 4u);
    EXPECT_EQ(std::count(in->getTesselateVertex().begin(), in->getTesselateVertex().end(), nv), 0);
}

TEST(ZjOperationLoop, SeparateEdgeOfALoneEdgeKeepsTheChainClosed) {
    OpSolid s;
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(2, 0, 0));
    zj_Edge* e = s.op.makeEdge(v1, v2);
    // The same edge e is split twice, once from each side: 2 and then 3 edges, with no loops
    // anywhere.
    for (bool leftFirst : {false, true}) {
        SCOPED_TRACE(leftFirst);
        zj_Vertex* nv = s.op.separateEdge(e, leftFirst, true, false, false, nullptr);
        ASSERT_NE(nv, nullptr);
        LogCapture log;
        EXPECT_TRUE(s.op.checkAll());
        EXPECT_EQ(log.take(), "");
        zj_Half* start = v1->getOneHalf();
        std::vector<zj_Vertex*> walk;
        zj_Half* h = start;
        // From v1's one half, the next links must visit all 2·edges halves before returning to
        // start; k < 8 bounds the walk.
        for (int k = 0; k < 8 && (k == 0 || h != start); ++k, h = h->getNextHalf())
            walk.push_back(h->getVertex());
        EXPECT_EQ(walk.size(), std::size_t(2 * s.op.getEdgeNum()));
        EXPECT_EQ(s.op.getEdgeCountOnVertex(nv), 2);
    }
}

TEST_F(TwoSidedSquare, ReverseAllLoopsTwiceRestoresTheSolid) {
    zj_DataBase before;
    before.CloneFrom(&s.db);
    std::vector<int> order = loopVertexIds(s.op, in);
    s.op.SetHistoryRecording(true);
    // One reversal turns each loop's winding and its normal (+z to -z); a second one gives back a
    // store equal to the clone, and each call is recorded as op code 16.
    s.op.ReverseAllLoops();
    std::vector<int> reversed = loopVertexIds(s.op, in);
    ASSERT_EQ(reversed.size(), 4u);
    std::vector<int> expected(order.rbegin(), order.rend());
    // Same cycle read backwards (the one half moved to the mate, so the start may differ).
    std::rotate(expected.begin(), std::find(expected.begin(), expected.end(), reversed[0]), expected.end());
    EXPECT_EQ(reversed, expected);
    LogCapture log;
    // The database's own loop check, called with -1, passes after the reversal, and the log stays
    // empty.
    EXPECT_TRUE(s.db.LCheck(-1));
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_EQ(*in->getNormal(), zj_Vector(0, 0, -1));
    s.op.ReverseAllLoops();
    EXPECT_TRUE(s.db.Compare(&before));
    EXPECT_EQ(opCodes(s.op.getHistory()), (std::vector<int>{16, 16}));
    EXPECT_EQ(log.take(), "");
}

}  // namespace
