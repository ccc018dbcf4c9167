/*
 * Checks that steps recorded on a zj_Operation can be undone and redone between marks, and that
 * each undo or redo gives back the exact store: topology, element IDs, each vertex's and loop's
 * one half, and the settings each element carries. Recording is switched on, MarkHistory closes a
 * step, and UndoToMark and RedoToMark move one step back or forward, returning false once there is
 * no step left that way. StoreSnapshot records the whole store, so that differenceFrom returns an
 * empty string only when the store is back as it was. RecordedSquare and Star build the shapes,
 * and a table of cases runs the same undo, redo, undo check on a zj_Modify.
 */
#include "solid/zj_Operation.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ElementSettings.h"
#include "OperationFixtures.h"
#include "SolidSoundness.h"
#include "solid/zj_Modify.h"
#include "tests/core/LogCapture.h"

namespace {

using element_settings::StoreSnapshot;

// Walks the vertex list by starting getNextVertex at nullptr and stopping at the first null, so
// the IDs come out in list order, which the tests compare as exact vectors.
std::vector<int> vertexIds(const zj_Operation& op) {
    std::vector<int> ids;
    for (zj_Vertex* v = op.getNextVertex(nullptr); v; v = op.getNextVertex(v)) ids.push_back(v->getID());
    return ids;
}

// Two marks split the recorded work into two steps: vertex 1 alone, then vertices 2 and 3
// together. Each replay moves over a whole step, never a single command.
TEST(ZjOperationReplay, UndoAndRedoStepBetweenMarks) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    s.op.makeVertex(zj_Vector(1, 0, 0));
    s.op.MarkHistory();
    s.op.makeVertex(zj_Vector(2, 0, 0));
    s.op.makeVertex(zj_Vector(3, 0, 0));
    s.op.MarkHistory();
    // Back to the second mark's start: only the vertex made before the first mark is left.
    EXPECT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{1}));
    EXPECT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{}));
    // Nothing was recorded before the first vertex, so a third undo finds no step and returns
    // false.
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_TRUE(s.op.RedoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{1}));
    EXPECT_TRUE(s.op.RedoToMark());
    EXPECT_EQ(vertexIds(s.op), (std::vector<int>{1, 2, 3}));
    // Positions are checked by ID, so a redo that made three vertices in the wrong order would
    // fail here.
    EXPECT_EQ(s.op.getVertex(3)->getPosition(), zj_Vector(3, 0, 0));
    EXPECT_EQ(s.op.getVertex(2)->getPosition(), zj_Vector(2, 0, 0));
    EXPECT_FALSE(s.op.RedoToMark());
    // Replays recorded nothing of their own.
    EXPECT_EQ(s.op.getHistory().getCommandCount(), 3);
    // Replaying neither turns recording off nor adds to the three recorded commands.
    EXPECT_TRUE(s.op.GetHistoryRecording());
}

// The edge is the only step between the marks, so undo must also take the two halves off their
// vertices, and redo must give them back with the same IDs.
TEST(ZjOperationReplay, EdgeComesBackWithItsIds) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    s.op.MarkHistory();
    zj_Edge* e = s.op.makeEdge(v1, v2);
    s.op.MarkHistory();
    // The half IDs are read now because after the round trip the edge is looked up again by ID and
    // `e` is not used.
    const int a = e->getLeftHalf()->getID(), b = e->getRightHalf()->getID();
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getEdgeNum(), 0);
    // With its only edge gone, v1 is isolated again and has no one half.
    EXPECT_EQ(v1->getOneHalf(), nullptr);
    ASSERT_TRUE(s.op.RedoToMark());
    // The first edge made in this store gets ID 1, and redo must make it under that ID again.
    zj_Edge* again = s.op.getEdge(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLeftHalf()->getID(), a);
    EXPECT_EQ(again->getRightHalf()->getID(), b);
    EXPECT_EQ(v1->getOneHalf(), again->getLeftHalf());
    EXPECT_EQ(v2->getOneHalf(), again->getRightHalf());
    EXPECT_TRUE(s.op.checkAll());
}

// Moving a vertex removes nothing, so `v` stays valid across undo and redo and only its position
// is compared.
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

// Builds a two-sided square with recording on and one mark at its end. Every element of it
// carries settings of its own, so that the round trips check those too.
struct RecordedSquare : ::testing::Test {
    // The solid and its store; `poly` below owns the square's builder and `sq` is a plain pointer
    // to it for the tests.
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
        // The mark closes construction as one step, so an undo at this point goes back to an empty
        // store.
        s.op.MarkHistory();
        // Every element gets settings after the mark, so later round trips must bring back values
        // that were not set by any recorded step.
        element_settings::giveAll(s.db, 1);
    }
    // Undo one step and redo it: the store must come back equal, IDs and settings included.
    void roundTrip() {
        // The snapshot is taken before the mark, so it holds the state that the operation under
        // test left behind, and the mark makes that operation one step.
        const StoreSnapshot after(s.db);
        s.op.MarkHistory();
        ASSERT_TRUE(s.op.UndoToMark());
        // The log is captured only after the undo, so any report from checkAll or from the redo
        // makes the empty-string check fail.
        LogCapture log;
        EXPECT_TRUE(s.op.checkAll());
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_TRUE(s.op.checkAll());
        EXPECT_EQ(log.take(), "");
        EXPECT_EQ(after.differenceFrom(s.db), "");
    }
};

// Undoing across the only mark takes away every vertex, half and loop; redo must then rebuild the
// store to match the snapshot, including the settings given after the mark.
TEST_F(RecordedSquare, ConstructionUndoesToAnEmptySolidAndRedoesExactly) {
    const StoreSnapshot built(s.db);
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getVertexNum(), 0);
    EXPECT_EQ(s.op.getHalfNum(), 0);
    EXPECT_EQ(s.op.getLoopNum(), 0);
    ASSERT_TRUE(s.op.RedoToMark());
    EXPECT_EQ(built.differenceFrom(s.db), "");
    EXPECT_TRUE(s.op.checkAll());
}

// The cut joins the corners at inner halves 0 and 3 with a new edge. The loops on the two chains
// hold IDs 1 and 2, so the loop the cut makes is expected to be ID 3, and redo must give that ID
// again.
TEST_F(RecordedSquare, SeparateLoopUndoRestoresFormerLoopAndRedoRepeatsIds) {
    const StoreSnapshot before(s.db);
    zj_Edge* e = s.op.separateLoop(sq->inner(0), sq->inner(3));
    ASSERT_NE(e, nullptr);
    const int edgeId = e->getID(), aId = e->getLeftHalf()->getID(), bId = e->getRightHalf()->getID();
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(before.differenceFrom(s.db), "");
    EXPECT_EQ(in->getOneHalf(), sq->inner(0));
    ASSERT_TRUE(s.op.RedoToMark());
    zj_Edge* again = s.op.getEdge(edgeId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLeftHalf()->getID(), aId);
    EXPECT_EQ(again->getRightHalf()->getID(), bId);
    EXPECT_EQ(again->getLeftHalf()->getParentLoop()->getID(), 3);
    EXPECT_TRUE(s.op.checkAll());
}

// Deleting the loop leaves its four halves without a parent; undo must make loop 1 again on that
// same chain, with the same one half.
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

// The cases run in sequence on one solid, and each works on the state that the last redo left.
// roundTrip marks each operation as its own step, so every undo covers just that operation.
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
        // The last vertex is the one that separateEdge made in the case before.
        zj_Vertex* nv = s.op.getLastVertex();
        ASSERT_TRUE(s.op.uniteEdge(nv));
        roundTrip();
        // After the round trip the redo has run again, so the united vertex is gone once more.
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
        // The inner loop is deleted under its own mark, so the round trip that follows undoes only
        // the edge deletion.
        ASSERT_TRUE(s.op.deleteLoop(in));
        s.op.MarkHistory();
        ASSERT_TRUE(s.op.deleteEdge(sq->e[2]));
        roundTrip();
        ASSERT_TRUE(s.op.deleteEdge(sq->e[1]));
        roundTrip();
    }
}

// separateEdge places the new vertex at `at` instead of its default place, so the undo of
// uniteEdge must bring back that stored position and not a recomputed one.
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
    // Back in the middle of the split edge, the vertex must again have exactly the two edge halves
    // on either side.
    EXPECT_EQ(s.op.getEdgeCountOnVertex(back), 2);
    EXPECT_TRUE(s.op.checkAll());
}

// A centre vertex with two loopless spokes: its one half leaves on the first spoke, and the
// corner (first spoke's return, second spoke's out) at the centre has another half as Hb.
struct Star {
    // Made first and given no edges, so the first makeEdge gives it its one half.
    zj_Vertex* centre;
    zj_Edge* first;
    zj_Edge* second;
    Star(zj_Operation& op, const zj_Vector& at) {
        centre = op.makeVertex(at);
        first = op.makeEdge(centre, op.makeVertex(at + zj_Vector(1, 0, 0)));
        // The second spoke is put into the corner made by the first spoke's two halves at the
        // centre.
        second = op.makeEdge(centre, op.makeVertex(at + zj_Vector(0, 1, 0)), first->getRightHalf(),
                             first->getLeftHalf());
    }
    // The right half of the first spoke ends at the centre; with its next half it forms the corner
    // that new edges are put into.
    zj_Half* cornerA() const { return first->getRightHalf(); }
    zj_Half* cornerB() const { return cornerA()->getNextHalf(); }
};

// An edge made with `setOne` gives its vertex a new one half; undo must give back the one
// half the vertex had (not the corner's Hb), redo the new one, and the same for deleting
// such an edge again.
TEST(ZjOperationReplay, EdgeMadeWithSetOneGivesTheFormerOneHalfBackOnUndo) {
    // One case for each of the two make-edge routes that take `setOne` flags.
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
        // These are stored before the edge is made so that undo can be checked against them.
        zj_Half* former1 = one.centre->getOneHalf();
        zj_Half* former2 = two.centre->getOneHalf();
        // If the former one half were the corner's Hb, an undo that wrongly chose Hb would still
        // pass, so the test requires them to differ.
        ASSERT_NE(former1, one.cornerB());
        ASSERT_NE(former2, two.cornerB());
        const StoreSnapshot before(s.db);

        // The two trailing `true` flags make the new edge's halves the one halves of the vertices
        // it joins.
        zj_Edge* e = c.bothEnds ? s.op.MakeEdge3(one.centre, two.centre, one.cornerA(), one.cornerB(),
                                                 two.cornerA(), two.cornerB(), true, true)
                                : s.op.MakeEdge2(one.centre, lone, one.cornerA(), one.cornerB(), true, true);
        ASSERT_NE(e, nullptr);
        // The centre now starts the new edge, which shows that the flag took effect before the
        // undo is checked.
        EXPECT_EQ(one.centre->getOneHalf(), e->getLeftHalf());
        s.op.MarkHistory();
        const StoreSnapshot made(s.db);
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_EQ(one.centre->getOneHalf(), former1);
        EXPECT_EQ(two.centre->getOneHalf(), former2);
        EXPECT_EQ(before.differenceFrom(s.db), "");
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_EQ(made.differenceFrom(s.db), "");

        // Deleting it gives the centre the corner's Hb; undo and redo of that are exact too.
        ASSERT_TRUE(s.op.deleteEdge(s.op.getEdge(e->getID())));
        s.op.MarkHistory();
        const StoreSnapshot deleted(s.db);
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_EQ(made.differenceFrom(s.db), "");
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_EQ(deleted.differenceFrom(s.db), "");
        EXPECT_EQ(solid_soundness::check(s.db), "");
        // And back over both steps to the store before the edge.
        ASSERT_TRUE(s.op.UndoToMark());
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_EQ(before.differenceFrom(s.db), "");
    }
}

// The splits' flags give a vertex (separateLoop) or a loop (separateEdge) a new one half;
// undo must give back the one it had, redo the new one.
TEST_F(RecordedSquare, SplitsWithOneHalfFlagsGiveTheFormerOneHalvesBackOnUndo) {
    // One case for each split that has one-half flags.
    struct Case {
        const char* name;
        bool loopSplit;
    };
    for (const Case c : {Case{"separateLoop", true}, Case{"separateEdge", false}}) {
        SCOPED_TRACE(c.name);
        const StoreSnapshot before(s.db);
        if (c.loopSplit) {
            // The trailing `true` flags ask for the new one halves; the null arguments leave the
            // other options at what the call does by default.
            ASSERT_NE(s.op.separateLoop(sq->inner(0), sq->inner(3), nullptr, nullptr, true, true), nullptr);
        } else {
            ASSERT_NE(s.op.separateEdge(sq->e[1], true, true, true, true, nullptr), nullptr);
        }
        s.op.MarkHistory();
        const StoreSnapshot after(s.db);
        ASSERT_TRUE(s.op.UndoToMark());
        // The undo is checked before and after a redo, so the former one halves must also survive
        // a replay cycle.
        EXPECT_EQ(before.differenceFrom(s.db), "");
        ASSERT_TRUE(s.op.RedoToMark());
        EXPECT_EQ(after.differenceFrom(s.db), "");
        ASSERT_TRUE(s.op.UndoToMark());
        EXPECT_EQ(before.differenceFrom(s.db), "");
    }
}

// A new command after an undo drops the undone step, so there is nothing left to redo.
TEST(ZjOperationReplay, NewOperationAfterUndoDropsTheRedoTail) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    s.op.makeVertex(zj_Vector());
    s.op.MarkHistory();
    s.op.makeVertex(zj_Vector());
    s.op.MarkHistory();
    s.op.UndoToMark();
    // This vertex is not followed by a mark, yet it is still enough to drop the step ahead.
    s.op.makeVertex(zj_Vector(7, 7, 7));
    EXPECT_FALSE(s.op.RedoToMark());
}

// With recording off, nothing is recorded to undo, and a failed undo leaves the store unchanged.
TEST(ZjOperationReplay, NothingToReplayWithoutRecording) {
    OpSolid s;
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_FALSE(s.op.RedoToMark());
    s.op.makeVertex(zj_Vector());
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getVertexNum(), 1);
}

// On a triangle with a loop on each side, every edge borders both loops, so each loop's only
// neighbour is the other one.
TEST(ZjOperationQueries, NeighboursOfATwoSidedTriangle) {
    OpSolid s;
    OpPolygon tri(s.op, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    zj_Loop* front = s.op.makeLoop(tri.inner(0));
    zj_Loop* back = s.op.makeLoop(tri.outer(0));
    // The two neighbours may come back in either order, so the check is on membership and not on
    // order.
    std::vector<zj_Vertex*> around = s.op.getAllNeighborVertices(tri.v[0]);
    ASSERT_EQ(around.size(), 2u);
    EXPECT_NE(around[0], around[1]);
    for (zj_Vertex* w : around) EXPECT_TRUE(w == tri.v[1] || w == tri.v[2]);
    EXPECT_EQ(s.op.getAllNeighborLoops(front), (std::vector<zj_Loop*>{back}));
    EXPECT_EQ(s.op.getAllNeighborLoops(back), (std::vector<zj_Loop*>{front}));
    EXPECT_EQ(s.op.getOtherLoopOnEdge(front, tri.e[1]), back);
    EXPECT_EQ(s.op.getOtherLoopOnEdge(back, tri.e[1]), front);
    // A null loop gives a null answer instead of a loop from the edge.
    EXPECT_EQ(s.op.getOtherLoopOnEdge(nullptr, tri.e[1]), nullptr);
    EXPECT_EQ(s.op.getOneLoopOnVertex(tri.v[1]), tri.v[1]->getOneHalf()->getParentLoop());
    // The edges between two vertices are the same whichever vertex is given first.
    EXPECT_EQ(s.op.getEdgesBetween(tri.v[0], tri.v[1]), (std::vector<zj_Edge*>{tri.e[0]}));
    EXPECT_EQ(s.op.getEdgesBetween(tri.v[1], tri.v[0]), (std::vector<zj_Edge*>{tri.e[0]}));
    zj_Vertex* lone = s.op.makeVertex(zj_Vector(5, 5, 5));
    // An isolated vertex has no edges, no loop and no neighbours, so each query gives an empty or
    // null result.
    EXPECT_TRUE(s.op.getEdgesBetween(tri.v[0], lone).empty());
    EXPECT_EQ(s.op.getOneLoopOnVertex(lone), nullptr);
    EXPECT_TRUE(s.op.getAllNeighborVertices(lone).empty());
}

// The removed side of a split square, with settings of its own, comes back with them when
// the join that removed it is undone, and again after a redo and a second undo.
TEST_F(RecordedSquare, UniteLoopUndoGivesTheRemovedLoopItsHideTagAndTessellationBack) {
    zj_Edge* cut = s.op.separateLoop(sq->inner(0), sq->inner(3));
    ASSERT_NE(cut, nullptr);
    // The loop on the cut's left half is the one that uniteLoop later removes, so all its settings
    // and the cut's draw width are set just before the step.
    zj_Loop* removed = cut->getLeftHalf()->getParentLoop();
    const int id = removed->getID();
    removed->setHideMode(1);
    removed->setTag(42);
    removed->setTesselateMode(false);
    removed->material().setMaterialID(7);
    cut->setDrawWidth(3);
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.uniteLoop(cut));
    s.op.MarkHistory();
    // The second round undoes after a redo has removed the loop again, so its settings must
    // survive both the removal and the replay.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first undo" : "undo after a redo");
        ASSERT_TRUE(s.op.UndoToMark());
        zj_Loop* back = s.op.getLoop(id);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getHideMode(), 1);
        EXPECT_EQ(back->getTag(), 42);
        EXPECT_FALSE(back->getTesselateMode());
        EXPECT_EQ(back->material().getMaterialID(), 7);
        EXPECT_EQ(s.op.getEdge(cut->getID())->getDrawWidth(), 3);
        if (round == 0) {
            ASSERT_TRUE(s.op.RedoToMark());
        }
    }
}

// The settings cases' solid: a zj_Modify, for the edge contraction and the vertex removal.
struct ModifySolid {
    // Declared before `m`, so the store exists when `m` is built from its address.
    zj_DataBase db;
    zj_Modify m{&db};
};

// Every operation that removes elements, undone, gives them back with their own settings;
// every operation that makes elements, undone and redone, gives the ones it made back with
// the settings they were given after it ran. Each case builds a solid with recording on,
// gives every element settings, runs one user step, gives the elements that step made
// settings of their own, and then undoes, redoes and undoes again.
TEST(ZjOperationReplay, UndoAndRedoGiveElementsTheirOwnSettingsBack) {
    using Build = std::function<void(zj_Modify&)>;
    using Step = std::function<bool(zj_Modify&)>;
    // `build` runs before the first mark, so its elements are part of the start state; `step` is
    // the one user step under test and returns whether it was accepted.
    struct Case {
        const char* name;
        Build build;
        Step step;
    };
    // Returns a builder for the unit square, with loops on both chains only when `loops` is true.
    auto square = [](bool loops) {
        return [loops](zj_Modify& m) {
            OpPolygon sq(m, unitSquare());
            if (loops) {
                m.makeLoop(sq.inner(0));
                m.makeLoop(sq.outer(0));
            }
        };
    };
    auto nothing = [](zj_Modify&) {};
    auto twoVertices = [](zj_Modify& m) {
        m.makeVertex(zj_Vector(0, 0, 0));
        m.makeVertex(zj_Vector(1, 0, 0));
    };
    auto lineAndVertex = [](zj_Modify& m) {
        zj_Vertex* v1 = m.makeVertex(zj_Vector(0, 0, 0));
        zj_Vertex* v2 = m.makeVertex(zj_Vector(1, 0, 0));
        m.makeEdge(v1, v2);
        m.makeVertex(zj_Vector(2, 0, 0));
    };
    // A two-sided square whose inner loop is cut by a diagonal, or whose second edge is
    // split by a vertex: what the joins then remove was made before the settings were given.
    auto cutSquare = [square](zj_Modify& m) {
        square(true)(m);
        zj_Half* ha = m.getLoop(1)->getOneHalf();
        // From the loop's one half, three halves on is the fourth half of the square, so the cut
        // runs between opposite corners.
        m.separateLoop(ha, ha->getNextHalf()->getNextHalf()->getNextHalf());
    };
    auto splitSquare = [square](zj_Modify& m) {
        square(true)(m);
        m.separateEdge(m.getEdge(2));
    };
    auto octahedron = [](zj_Modify& m) { m.makeSphere(1, 1.0); };
    // Each case runs in a fresh ModifySolid, so no case depends on another.
    const Case kCases[] = {
        {"uniteLoop removes a loop, an edge and its halves", cutSquare,
         [](zj_Modify& m) { return m.uniteLoop(m.getLastEdge()); }},
        {"deleteLoop", square(true), [](zj_Modify& m) { return m.deleteLoop(m.getLoop(1)); }},
        {"deleteEdge of a lone edge", lineAndVertex, [](zj_Modify& m) { return m.deleteEdge(m.getEdge(1)); }},
        {"deleteEdge opening a square, then of the edge left with a free end", square(false),
         [](zj_Modify& m) { return m.deleteEdge(m.getEdge(4)) && m.deleteEdge(m.getEdge(3)); }},
        {"deleteEdge of an edge whose ends stay connected", square(false),
         [](zj_Modify& m) { return m.deleteEdge(m.getEdge(2)); }},
        {"deleteVertex", twoVertices, [](zj_Modify& m) { return m.deleteVertex(m.getVertex(2)); }},
        {"uniteEdge removes a vertex, an edge and two halves", splitSquare,
         [](zj_Modify& m) { return m.uniteEdge(m.getLastVertex()); }},
        {"ContractEdge", octahedron, [](zj_Modify& m) { return m.ContractEdge(m.getEdge(1), true); }},
        {"removeVertexInLoop", octahedron,
         [](zj_Modify& m) { return m.removeVertexInLoop(m.getVertex(1)) != nullptr; }},
        {"makeVertex", nothing, [](zj_Modify& m) { return m.makeVertex(zj_Vector(1, 2, 3)) != nullptr; }},
        {"makeEdge between lone vertices", twoVertices,
         [](zj_Modify& m) { return m.makeEdge(m.getVertex(1), m.getVertex(2)) != nullptr; }},
        {"makeEdge from a corner", lineAndVertex,
         [](zj_Modify& m) {
             zj_Half* ha = m.getEdge(1)->getLeftHalf();
             // The corner is taken from edge 1's left half and its next half, so the new edge is
             // put at that corner instead of a free position.
             return m.makeEdge(m.getVertex(2), m.getVertex(3), ha, ha->getNextHalf()) != nullptr;
         }},
        {"makeEdge between corners", square(false),
         [](zj_Modify& m) {
             zj_Half* h1 = m.getEdge(1)->getLeftHalf();
             zj_Half* h2 = m.getEdge(3)->getLeftHalf();
             return m.makeEdge(h1->getNextHalf()->getVertex(), h2->getNextHalf()->getVertex(), h1,
                               h1->getNextHalf(), h2, h2->getNextHalf()) != nullptr;
         }},
        {"makeLoop", square(false),
         [](zj_Modify& m) { return m.makeLoop(m.getEdge(1)->getLeftHalf()) != nullptr; }},
        {"separateLoop", square(true),
         [](zj_Modify& m) {
             zj_Half* ha = m.getLoop(1)->getOneHalf();
             return m.separateLoop(ha, ha->getNextHalf()->getNextHalf()->getNextHalf()) != nullptr;
         }},
        {"separateEdge", square(true), [](zj_Modify& m) { return m.separateEdge(m.getEdge(2)) != nullptr; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ModifySolid s;
        s.m.SetHistoryRecording(true);
        c.build(s.m);
        s.m.MarkHistory();
        element_settings::giveAll(s.db, 100);
        // Recording which elements exist before the step lets giveNew below give settings only to
        // the elements the step made.
        const element_settings::Live liveBefore = element_settings::live(s.db);
        const StoreSnapshot before(s.db);
        if (!c.step(s.m)) {
            // A refused step leaves nothing to undo, so the case is reported as failed and
            // skipped.
            ADD_FAILURE() << "the step was refused";
            continue;
        }
        s.m.MarkHistory();
        // Each call returns the next number, so every new element gets settings of its own that
        // differ from every other new element's.
        int salt = 500;
        element_settings::giveNew(s.db, liveBefore, [&salt] { return salt++; });
        const StoreSnapshot after(s.db);
        EXPECT_TRUE(s.m.UndoToMark());
        EXPECT_EQ(before.differenceFrom(s.db), "");
        EXPECT_TRUE(s.m.RedoToMark());
        EXPECT_EQ(after.differenceFrom(s.db), "");
        EXPECT_TRUE(s.m.UndoToMark());
        EXPECT_EQ(before.differenceFrom(s.db), "");
        // After the last undo the store must still be sound, not just equal to the snapshot.
        EXPECT_EQ(solid_soundness::check(s.db), "");
    }
}

// What a redone removal keeps is what the element had when it was removed again, not what
// it had the first time.
TEST_F(RecordedSquare, RedoneRemovalKeepsTheSettingsTheElementHadThen) {
    // The tag set before the mark is 1; between the undo and the redo it is changed to 2 and the
    // hide mode to 5.
    zj_Edge* cut = s.op.separateLoop(sq->inner(0), sq->inner(3));
    ASSERT_NE(cut, nullptr);
    const int id = cut->getLeftHalf()->getParentLoop()->getID();
    s.op.getLoop(id)->setTag(1);
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.uniteLoop(cut));
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.UndoToMark());
    s.op.getLoop(id)->setTag(2);
    s.op.getLoop(id)->setHideMode(5);
    ASSERT_TRUE(s.op.RedoToMark());
    // This undo brings the loop back from the redone removal, so it must carry the values it had
    // when the redo removed it.
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getLoop(id)->getTag(), 2);
    EXPECT_EQ(s.op.getLoop(id)->getHideMode(), 5);
}

// A new loop that takes the slot of a removed one starts as a new loop; undo over both
// gives each its own settings, whichever held the slot last.
TEST(ZjOperationReplay, NewLoopInAFreedSlotStartsNewAndUndoGivesEachLoopItsOwn) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    OpPolygon sq(s.op, unitSquare());
    s.op.makeLoop(sq.inner(0));
    s.op.makeLoop(sq.outer(0));
    // The triangle has no loops, so its inner chain is free for the new loop made later.
    OpPolygon tri(s.op, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    zj_Edge* cut = s.op.separateLoop(sq.inner(0), sq.inner(3));
    ASSERT_NE(cut, nullptr);
    zj_Loop* first = cut->getLeftHalf()->getParentLoop();
    const int id = first->getID();
    first->setHideMode(1);
    first->setTag(42);
    first->setTesselateMode(false);
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.uniteLoop(cut));
    s.op.MarkHistory();
    // The join has freed the cut loop's ID, and the new loop on the triangle takes that same ID.
    zj_Loop* second = s.op.makeLoop(tri.inner(0));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->getID(), id);
    // The new loop starts with defaults, not with the settings of the loop that held its ID
    // before.
    EXPECT_EQ(second->getHideMode(), 0);
    EXPECT_EQ(second->getTag(), -1);
    EXPECT_TRUE(second->getTesselateMode());
    EXPECT_FALSE(second->isNormalError());
    ASSERT_NE(second->getNormal(), nullptr);
    EXPECT_EQ(*second->getNormal(), zj_Vector(0, 0, 1));
    second->setHideMode(2);
    second->setTag(7);
    s.op.MarkHistory();

    // The first undo removes the triangle's loop, the second undoes the join, so the ID again
    // belongs to the square's cut loop with its own settings.
    ASSERT_TRUE(s.op.UndoToMark());
    ASSERT_TRUE(s.op.UndoToMark());
    zj_Loop* back = s.op.getLoop(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getOneHalf()->getParentLoop(), back);
    EXPECT_EQ(back->getHideMode(), 1);
    EXPECT_EQ(back->getTag(), 42);
    EXPECT_FALSE(back->getTesselateMode());
    ASSERT_TRUE(s.op.RedoToMark());
    ASSERT_TRUE(s.op.RedoToMark());
    // After both redos the ID holds the triangle's loop again, with the settings it was given and
    // not those of the square's loop.
    EXPECT_EQ(s.op.getLoop(id)->getOneHalf(), tri.inner(0));
    EXPECT_EQ(s.op.getLoop(id)->getHideMode(), 2);
    EXPECT_EQ(s.op.getLoop(id)->getTag(), 7);
    EXPECT_TRUE(s.op.getLoop(id)->getTesselateMode());
}

}  // namespace
