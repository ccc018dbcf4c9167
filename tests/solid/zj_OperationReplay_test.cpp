#include "solid/zj_Operation.h"

#include <vector>

#include <gtest/gtest.h>

#include "OperationFixtures.h"
#include "SolidSoundness.h"
#include "tests/core/LogCapture.h"

namespace {

std::vector<int> vertexIds(const zj_Operation& op) {
    std::vector<int> ids;
    for (zj_Vertex* v = op.getNextVertex(nullptr); v; v = op.getNextVertex(v)) ids.push_back(v->getID());
    return ids;
}

TEST(ZjOperationReplay, UndoAndRedoStepBetweenMarks) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    s.op.makeVertex(zj_Vector(1, 0, 0));
    s.op.MarkHistory();
    s.op.makeVertex(zj_Vector(2, 0, 0));
    s.op.makeVertex(zj_Vector(3, 0, 0));
    s.op.MarkHistory();
    EXPECT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{1}));
    EXPECT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{}));
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_TRUE(s.op.RedoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{1}));
    EXPECT_TRUE(s.op.RedoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.op.getVertex(3)->getPosition(), zj_Vector(3, 0, 0));
    EXPECT_EQ(s.op.getVertex(2)->getPosition(), zj_Vector(2, 0, 0));
    EXPECT_FALSE(s.op.RedoToMark());
    // Replays recorded nothing of their own.
    EXPECT_EQ(s.op.getHistory().getCommandCount(), 3);
    EXPECT_TRUE(s.op.GetHistoryRecording());
}

TEST(ZjOperationReplay, EdgeComesBackWithItsIds) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    s.op.MarkHistory();
    zj_Edge* e = s.op.makeEdge(v1, v2);
    s.op.MarkHistory();
    const int a = e->getLeftHalf()->getID(), b = e->getRightHalf()->getID();
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getEdgeNum(), 0);
    EXPECT_EQ(v1->getOneHalf(), nullptr);
    ASSERT_TRUE(s.op.RedoToMark());
    zj_Edge* again = s.op.getEdge(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLeftHalf()->getID(), a);
    EXPECT_EQ(again->getRightHalf()->getID(), b);
    EXPECT_EQ(v1->getOneHalf(), again->getLeftHalf());
    EXPECT_EQ(v2->getOneHalf(), again->getRightHalf());
    EXPECT_TRUE(s.op.checkAll());
}

TEST(ZjOperationReplay, MoveVertexUndoAndRedo) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    zj_Vertex* v = s.op.makeVertex(zj_Vector(0, 0, 0));
    s.op.MarkHistory();
    s.op.moveVertex(v, zj_Vector(4, 5, 6));
    s.op.MarkHistory();
    s.op.UndoToMark();
    EXPECT_EQ(v->getPosition(), zj_Vector(0, 0, 0));
    s.op.RedoToMark();
    EXPECT_EQ(v->getPosition(), zj_Vector(4, 5, 6));
}

// Builds a two-sided square with recording on, one mark per construction step, and returns
// a clone of the finished store.
struct RecordedSquare : ::testing::Test {
    OpSolid s;
    OpPolygon* sq = nullptr;
    zj_Loop* in = nullptr;
    zj_Loop* out = nullptr;
    std::unique_ptr<OpPolygon> poly;
    void SetUp() override {
        s.op.SetHistoryRecording(true);
        poly = std::make_unique<OpPolygon>(s.op, unitSquare());
        sq = poly.get();
        in = s.op.makeLoop(sq->inner(0));
        out = s.op.makeLoop(sq->outer(0));
        s.op.MarkHistory();
    }
    // Undo one step and redo it: the store must come back equal, IDs included.
    void roundTrip() {
        zj_DataBase after;
        after.CloneFrom(&s.db);
        s.op.MarkHistory();
        ASSERT_TRUE(s.op.UndoToMark());
        LogCapture log;
        EXPECT_TRUE(s.op.checkAll());
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_TRUE(s.op.checkAll());
        EXPECT_EQ(log.take(), "");
        EXPECT_TRUE(s.db.Compare(&after));
    }
};

TEST_F(RecordedSquare, ConstructionUndoesToAnEmptySolidAndRedoesExactly) {
    zj_DataBase built;
    built.CloneFrom(&s.db);
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getVertexNum(), 0);
    EXPECT_EQ(s.op.getHalfNum(), 0);
    EXPECT_EQ(s.op.getLoopNum(), 0);
    ASSERT_TRUE(s.op.RedoToMark());
    EXPECT_TRUE(s.db.Compare(&built));
    EXPECT_TRUE(s.op.checkAll());
}

TEST_F(RecordedSquare, SeparateLoopUndoRestoresFormerLoopAndRedoRepeatsIds) {
    zj_DataBase before;
    before.CloneFrom(&s.db);
    zj_Edge* e = s.op.separateLoop(sq->inner(0), sq->inner(3));
    ASSERT_NE(e, nullptr);
    const int edgeId = e->getID(), aId = e->getLeftHalf()->getID(), bId = e->getRightHalf()->getID();
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_TRUE(s.db.Compare(&before));
    EXPECT_EQ(in->getOneHalf(), sq->inner(0));
    ASSERT_TRUE(s.op.RedoToMark());
    zj_Edge* again = s.op.getEdge(edgeId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLeftHalf()->getID(), aId);
    EXPECT_EQ(again->getRightHalf()->getID(), bId);
    EXPECT_EQ(again->getLeftHalf()->getParentLoop()->getID(), 3);
    EXPECT_TRUE(s.op.checkAll());
}

TEST_F(RecordedSquare, DeleteLoopUndoRecreatesItOnTheSameChain) {
    zj_Half* one = in->getOneHalf();
    ASSERT_TRUE(s.op.deleteLoop(in));
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.UndoToMark());
    zj_Loop* back = s.op.getLoop(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getOneHalf(), one);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(sq->inner(k)->getParentLoop(), back);
}

TEST_F(RecordedSquare, EachOperationRoundTrips) {
    {
        SCOPED_TRACE("separateLoop");
        ASSERT_NE(s.op.separateLoop(sq->inner(0), sq->inner(3)), nullptr);
        roundTrip();
    }
    {
        SCOPED_TRACE("separateEdge");
        ASSERT_NE(s.op.separateEdge(sq->e[1]), nullptr);
        roundTrip();
    }
    {
        SCOPED_TRACE("uniteEdge");
        zj_Vertex* nv = s.op.getLastVertex();
        ASSERT_TRUE(s.op.uniteEdge(nv));
        roundTrip();
        EXPECT_FALSE(s.op.existVertex(nv->getID()));
    }
    {
        SCOPED_TRACE("uniteLoop");
        ASSERT_TRUE(s.op.uniteLoop(s.op.getEdge(5)));
        roundTrip();
    }
    {
        SCOPED_TRACE("ReverseAllLoops");
        s.op.ReverseAllLoops();
        roundTrip();
    }
    {
        SCOPED_TRACE("deleteLoop");
        ASSERT_TRUE(s.op.deleteLoop(out));
        roundTrip();
    }
    {
        SCOPED_TRACE("deleteEdge of the open square");
        ASSERT_TRUE(s.op.deleteLoop(in));
        s.op.MarkHistory();
        ASSERT_TRUE(s.op.deleteEdge(sq->e[2]));
        roundTrip();
        ASSERT_TRUE(s.op.deleteEdge(sq->e[1]));
        roundTrip();
    }
}

TEST_F(RecordedSquare, UniteEdgeUndoBringsVertexBackWithIdAndPosition) {
    zj_Vector at(1, 0.25, 0);
    zj_Vertex* nv = s.op.separateEdge(sq->e[1], false, false, false, false, &at);
    ASSERT_NE(nv, nullptr);
    const int id = nv->getID();
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.uniteEdge(nv));
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.UndoToMark());
    zj_Vertex* back = s.op.getVertex(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), at);
    EXPECT_EQ(s.op.getEdgeCountOnVertex(back), 2);
    EXPECT_TRUE(s.op.checkAll());
}

// A centre vertex with two loopless spokes: its one half leaves on the first spoke, and the
// corner (first spoke's return, second spoke's out) at the centre has another half as Hb.
struct Star {
    zj_Vertex* centre;
    zj_Edge* first;
    zj_Edge* second;
    Star(zj_Operation& op, const zj_Vector& at) {
        centre = op.makeVertex(at);
        first = op.makeEdge(centre, op.makeVertex(at + zj_Vector(1, 0, 0)));
        second = op.makeEdge(centre, op.makeVertex(at + zj_Vector(0, 1, 0)), first->getRightHalf(),
                             first->getLeftHalf());
    }
    zj_Half* cornerA() const { return first->getRightHalf(); }
    zj_Half* cornerB() const { return cornerA()->getNextHalf(); }
};

// An edge made with `setOne` gives its vertex a new one half; undo must give back the one
// half the vertex had (not the corner's Hb), redo the new one, and the same for deleting
// such an edge again.
TEST(ZjOperationReplay, EdgeMadeWithSetOneGivesTheFormerOneHalfBackOnUndo) {
    struct Case {
        const char* name;
        bool bothEnds;  // MakeEdge3 between two stars, else MakeEdge2 to a lone vertex
    };
    for (const Case c : {Case{"MakeEdge2", false}, Case{"MakeEdge3", true}}) {
        SCOPED_TRACE(c.name);
        OpSolid s;
        s.op.SetHistoryRecording(true);
        Star one(s.op, zj_Vector(0, 0, 0));
        Star two(s.op, zj_Vector(5, 0, 0));
        zj_Vertex* lone = s.op.makeVertex(zj_Vector(0, 0, 3));
        s.op.MarkHistory();
        zj_Half* former1 = one.centre->getOneHalf();
        zj_Half* former2 = two.centre->getOneHalf();
        ASSERT_NE(former1, one.cornerB());
        ASSERT_NE(former2, two.cornerB());
        zj_DataBase before;
        before.CloneFrom(&s.db);

        zj_Edge* e = c.bothEnds ? s.op.MakeEdge3(one.centre, two.centre, one.cornerA(), one.cornerB(),
                                                 two.cornerA(), two.cornerB(), true, true)
                                : s.op.MakeEdge2(one.centre, lone, one.cornerA(), one.cornerB(), true, true);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(one.centre->getOneHalf(), e->getLeftHalf());
        s.op.MarkHistory();
        zj_DataBase made;
        made.CloneFrom(&s.db);
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_EQ(one.centre->getOneHalf(), former1);
        EXPECT_EQ(two.centre->getOneHalf(), former2);
        EXPECT_TRUE(s.db.Compare(&before));
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_TRUE(s.db.Compare(&made));

        // Deleting it gives the centre the corner's Hb; undo and redo of that are exact too.
        ASSERT_TRUE(s.op.deleteEdge(s.op.getEdge(e->getID())));
        s.op.MarkHistory();
        zj_DataBase deleted;
        deleted.CloneFrom(&s.db);
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_TRUE(s.db.Compare(&made));
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_TRUE(s.db.Compare(&deleted));
        EXPECT_EQ(solid_soundness::check(s.db), "");
        // And back over both steps to the store before the edge.
        ASSERT_TRUE(s.op.UndoToMark());
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_TRUE(s.db.Compare(&before));
    }
}

// The splits' flags give a vertex (separateLoop) or a loop (separateEdge) a new one half;
// undo must give back the one it had, redo the new one.
TEST_F(RecordedSquare, SplitsWithOneHalfFlagsGiveTheFormerOneHalvesBackOnUndo) {
    struct Case {
        const char* name;
        bool loopSplit;
    };
    for (const Case c : {Case{"separateLoop", true}, Case{"separateEdge", false}}) {
        SCOPED_TRACE(c.name);
        zj_DataBase before;
        before.CloneFrom(&s.db);
        if (c.loopSplit) {
            ASSERT_NE(s.op.separateLoop(sq->inner(0), sq->inner(3), nullptr, nullptr, true, true), nullptr);
        } else {
            ASSERT_NE(s.op.separateEdge(sq->e[1], true, true, true, true, nullptr), nullptr);
        }
        s.op.MarkHistory();
        zj_DataBase after;
        after.CloneFrom(&s.db);
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_TRUE(s.db.Compare(&before));
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_TRUE(s.db.Compare(&after));
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_TRUE(s.db.Compare(&before));
    }
}

TEST(ZjOperationReplay, NewOperationAfterUndoDropsTheRedoTail) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    s.op.makeVertex(zj_Vector());
    s.op.MarkHistory();
    s.op.makeVertex(zj_Vector());
    s.op.MarkHistory();
    s.op.UndoToMark();
    s.op.makeVertex(zj_Vector(7, 7, 7));
    EXPECT_FALSE(s.op.RedoToMark());
}

TEST(ZjOperationReplay, NothingToReplayWithoutRecording) {
    OpSolid s;
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_FALSE(s.op.RedoToMark());
    s.op.makeVertex(zj_Vector());
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getVertexNum(), 1);
}

TEST(ZjOperationQueries, NeighboursOfATwoSidedTriangle) {
    OpSolid s;
    OpPolygon tri(s.op, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    zj_Loop* front = s.op.makeLoop(tri.inner(0));
    zj_Loop* back = s.op.makeLoop(tri.outer(0));
    std::vector<zj_Vertex*> around = s.op.getAllNeighborVertices(tri.v[0]);
    ASSERT_EQ(around.size(), 2u);
    EXPECT_NE(around[0], around[1]);
    for (zj_Vertex* w : around) EXPECT_TRUE(w == tri.v[1] || w == tri.v[2]);
    EXPECT_EQ(s.op.getAllNeighborLoops(front), (std::vector<zj_Loop*>{back}));
    EXPECT_EQ(s.op.getAllNeighborLoops(back), (std::vector<zj_Loop*>{front}));
    EXPECT_EQ(s.op.getOtherLoopOnEdge(front, tri.e[1]), back);
    EXPECT_EQ(s.op.getOtherLoopOnEdge(back, tri.e[1]), front);
    EXPECT_EQ(s.op.getOtherLoopOnEdge(nullptr, tri.e[1]), nullptr);
    EXPECT_EQ(s.op.getOneLoopOnVertex(tri.v[1]), tri.v[1]->getOneHalf()->getParentLoop());
    EXPECT_EQ(s.op.getEdgesBetween(tri.v[0], tri.v[1]), (std::vector<zj_Edge*>{tri.e[0]}));
    EXPECT_EQ(s.op.getEdgesBetween(tri.v[1], tri.v[0]), (std::vector<zj_Edge*>{tri.e[0]}));
    zj_Vertex* lone = s.op.makeVertex(zj_Vector(5, 5, 5));
    EXPECT_TRUE(s.op.getEdgesBetween(tri.v[0], lone).empty());
    EXPECT_EQ(s.op.getOneLoopOnVertex(lone), nullptr);
    EXPECT_TRUE(s.op.getAllNeighborVertices(lone).empty());
}

}  // namespace
