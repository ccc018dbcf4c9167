// Operations refuse what would corrupt the solid: elements of another store, edges and
// chains of the wrong kind, and replays that cannot be done.
#include "solid/zj_Operation.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "OperationFixtures.h"
#include "SolidSoundness.h"
#include "tests/core/LogCapture.h"

namespace {

// One of everything a public operation can take: a square with loops on both sides whose
// top edge was split by m and whose inner loop was cut by diag into a triangle and a quad,
// a loopless triangle, two isolated vertices and a lone edge. Two of these built alike have
// the same IDs, so a foreign element always names a live element here too.
struct Everything {
    OpSolid s;
    std::unique_ptr<OpPolygon> sq, tri;
    zj_Loop* in = nullptr;
    zj_Loop* out = nullptr;
    zj_Vertex* m = nullptr;
    zj_Edge* diag = nullptr;
    zj_Vertex* iso = nullptr;
    zj_Vertex* iso2 = nullptr;
    zj_Edge* lone = nullptr;

    Everything() {
        sq = std::make_unique<OpPolygon>(s.op, unitSquare());
        in = s.op.makeLoop(sq->inner(0));
        out = s.op.makeLoop(sq->outer(0));
        m = s.op.separateEdge(sq->e[2]);
        diag = s.op.separateLoop(sq->inner(0), sq->inner(3));
        tri = std::make_unique<OpPolygon>(s.op, std::vector<zj_Vector>{{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
        iso = s.op.makeVertex(zj_Vector(7, 0, 0));
        iso2 = s.op.makeVertex(zj_Vector(7, 1, 0));
        lone = s.op.makeEdge(s.op.makeVertex(zj_Vector(8, 0, 0)), s.op.makeVertex(zj_Vector(9, 0, 0)));
    }
};

// own: the solid operated on; x: where the elements come from (own itself for the control).
using Edit = std::function<bool(zj_Operation& op, Everything& own, Everything& x)>;
struct Case {
    const char* name;
    Edit edit;
};

const Case kEdits[] = {
    {"moveVertex",
     [](zj_Operation& op, Everything&, Everything& x) { return op.moveVertex(x.iso, zj_Vector(1, 2, 3)); }},
    {"deleteVertex", [](zj_Operation& op, Everything&, Everything& x) { return op.deleteVertex(x.iso); }},
    {"makeEdge between isolated vertices",
     [](zj_Operation& op, Everything& own, Everything& x) {
         return op.makeEdge(x.iso, own.iso2) != nullptr;
     }},
    {"makeEdge from a corner",
     [](zj_Operation& op, Everything& own, Everything& x) {
         return op.makeEdge(x.tri->v[1], own.iso, x.tri->inner(0), x.tri->inner(1)) != nullptr;
     }},
    {"makeEdge between two corners",
     [](zj_Operation& op, Everything& own, Everything& x) {
         zj_Half* ha2 = own.tri->outer(0);
         return op.makeEdge(x.tri->v[1], own.tri->v[0], x.tri->inner(0), x.tri->inner(1), ha2,
                            ha2->getNextHalf()) != nullptr;
     }},
    {"deleteEdge", [](zj_Operation& op, Everything&, Everything& x) { return op.deleteEdge(x.lone); }},
    {"makeLoop",
     [](zj_Operation& op, Everything&, Everything& x) { return op.makeLoop(x.tri->inner(0)) != nullptr; }},
    {"deleteLoop", [](zj_Operation& op, Everything&, Everything& x) { return op.deleteLoop(x.in); }},
    {"separateLoop",
     [](zj_Operation& op, Everything&, Everything& x) {
         return op.separateLoop(x.sq->inner(1), x.diag->getRightHalf()) != nullptr;
     }},
    {"separateLoop with a new one half",
     [](zj_Operation& op, Everything& own, Everything& x) {
         return op.separateLoop(own.sq->inner(1), own.diag->getRightHalf(), x.sq->inner(1), nullptr, false,
                                false) != nullptr;
     }},
    {"uniteLoop", [](zj_Operation& op, Everything&, Everything& x) { return op.uniteLoop(x.diag); }},
    {"uniteLoop with a kept one half",
     [](zj_Operation& op, Everything& own, Everything& x) { return op.uniteLoop(own.diag, x.sq->inner(3)); }},
    {"separateEdge",
     [](zj_Operation& op, Everything&, Everything& x) { return op.separateEdge(x.lone) != nullptr; }},
    {"uniteEdge", [](zj_Operation& op, Everything&, Everything& x) { return op.uniteEdge(x.m); }},
};

TEST(ZjOperationSoundness, FixtureIsSound) {
    Everything a;
    EXPECT_EQ(solid_soundness::check(a.s.db), "");
    EXPECT_EQ(a.s.op.getLoopNum(), 3);
}

TEST(ZjOperationSoundness, EveryOperationRefusesElementsOfAnotherStore) {
    for (const Case& c : kEdits) {
        SCOPED_TRACE(c.name);
        {
            // Control: with its own elements the edit is a valid one.
            Everything own;
            EXPECT_TRUE(c.edit(own.s.op, own, own));
            EXPECT_EQ(solid_soundness::check(own.s.db), "");
        }
        Everything own, other;
        zj_DataBase ownBefore, otherBefore;
        ownBefore.CloneFrom(&own.s.db);
        otherBefore.CloneFrom(&other.s.db);
        own.s.op.SetHistoryRecording(true);
        LogCapture log;
        EXPECT_FALSE(c.edit(own.s.op, own, other));
        EXPECT_EQ(log.take(), "");
        EXPECT_TRUE(own.s.db.Compare(&ownBefore));
        EXPECT_TRUE(other.s.db.Compare(&otherBefore));
        EXPECT_EQ(solid_soundness::check(own.s.db), "");
        EXPECT_EQ(solid_soundness::check(other.s.db), "");
        EXPECT_EQ(own.s.op.getHistory().GetComIndex(), -1);
    }
}

TEST(ZjOperationSoundness, DeletedElementsAreRefusedToo) {
    Everything a;
    zj_Vertex* gone = a.iso;
    ASSERT_TRUE(a.s.op.deleteVertex(gone));
    EXPECT_FALSE(a.s.op.moveVertex(gone, zj_Vector(1, 1, 1)));
    EXPECT_EQ(a.s.op.makeEdge(gone, a.iso2), nullptr);
    zj_Half* half = a.lone->getLeftHalf();
    ASSERT_TRUE(a.s.op.deleteEdge(a.lone));
    // The lone edge's vertices are isolated again; a new edge revives the same objects.
    EXPECT_FALSE(a.s.op.deleteEdge(a.lone));
    EXPECT_EQ(a.s.op.makeLoop(half), nullptr);
    EXPECT_EQ(solid_soundness::check(a.s.db), "");
}

TEST(ZjOperationSoundness, DrawCacheDeletesOnlyItsOwnElements) {
    Everything a, b;
    EXPECT_FALSE(a.s.op.zj_DrawCache::deleteVertex(b.iso));
    EXPECT_TRUE(a.s.op.existVertex(b.iso->getID()));
    EXPECT_TRUE(b.s.op.existVertex(b.iso));
}

TEST(ZjOperationSoundness, MakeLoopRefusesChainsHoldingBothHalvesOfAnEdge) {
    Everything a;
    // A lone edge, from either half.
    EXPECT_EQ(a.s.op.makeLoop(a.lone->getLeftHalf()), nullptr);
    EXPECT_EQ(a.s.op.makeLoop(a.lone->getRightHalf()), nullptr);
    // A triangle's inner chain with a dangling edge into its corner, from the dangling half.
    zj_Edge* dangling = a.s.op.makeEdge(a.tri->v[1], a.iso, a.tri->inner(0), a.tri->inner(1));
    ASSERT_NE(dangling, nullptr);
    EXPECT_EQ(a.s.op.makeLoop(dangling->getLeftHalf()), nullptr);
    EXPECT_EQ(a.s.op.makeLoop(dangling->getRightHalf()), nullptr);
    EXPECT_EQ(a.s.op.makeLoop(a.tri->inner(2)), nullptr);
    EXPECT_EQ(a.s.op.getLoopNum(), 3);
    EXPECT_EQ(dangling->getLeftHalf()->getParentLoop(), nullptr);
    EXPECT_EQ(solid_soundness::check(a.s.db), "");
    // The outer chain holds each edge once and takes a loop.
    EXPECT_NE(a.s.op.makeLoop(a.tri->outer(0)), nullptr);
    EXPECT_EQ(solid_soundness::check(a.s.db), "");
}

TEST(ZjOperationSoundness, EdgeDeletionsRefuseEdgesOfAnotherKind) {
    Everything a;
    zj_DataBase before;
    before.CloneFrom(&a.s.db);
    zj_Edge* triEdge = a.tri->e[0];
    // A closed chain's edge has no free end; a lone edge has two.
    EXPECT_FALSE(a.s.op.DeleteEdge1(triEdge));
    EXPECT_FALSE(a.s.op.DeleteEdge2(triEdge->getLeftHalf()));
    EXPECT_FALSE(a.s.op.DeleteEdge2(a.lone->getLeftHalf()));
    EXPECT_FALSE(a.s.op.DeleteEdge3(a.lone));
    // An edge with loops.
    EXPECT_FALSE(a.s.op.DeleteEdge3(a.diag));
    EXPECT_FALSE(a.s.op.DeleteEdge1(a.sq->e[0]));
    EXPECT_TRUE(a.s.db.Compare(&before));
    EXPECT_TRUE(a.s.op.DeleteEdge3(triEdge));
    EXPECT_TRUE(a.s.op.DeleteEdge1(a.lone));
    EXPECT_EQ(solid_soundness::check(a.s.db), "");
}

TEST(ZjOperationSoundness, MakeEdge3RefusesOneCornerTwice) {
    Everything a;
    zj_DataBase before;
    before.CloneFrom(&a.s.db);
    zj_Half* ha = a.tri->inner(0);
    LogCapture log;
    EXPECT_EQ(a.s.op.makeEdge(a.tri->v[1], a.tri->v[1], ha, ha->getNextHalf(), ha, ha->getNextHalf()),
              nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "MakeEdge3", 3, "Half Edge Topology Error."));
    EXPECT_TRUE(a.s.db.Compare(&before));
}

TEST(ZjOperationSoundness, LoopOneHalvesOfASplitOrJoinMustLieOnTheirSide) {
    Everything a;
    zj_DataBase before;
    before.CloneFrom(&a.s.db);
    zj_Half* ha = a.sq->inner(1);
    zj_Half* hb = a.diag->getRightHalf();
    // From hb to ha is the new loop's side; the quad's other halves stay with the old loop.
    zj_Half* oldSide = ha->getNextHalf();
    EXPECT_EQ(a.s.op.separateLoop(ha, hb, oldSide, nullptr, false, false), nullptr);
    EXPECT_EQ(a.s.op.separateLoop(ha, hb, nullptr, ha, false, false), nullptr);
    // A kept one half from a third loop, or one of the removed edge.
    EXPECT_FALSE(a.s.op.uniteLoop(a.diag, a.sq->outer(0)));
    EXPECT_FALSE(a.s.op.uniteLoop(a.diag, a.diag->getLeftHalf()));
    EXPECT_TRUE(a.s.db.Compare(&before));
    zj_Edge* cut = a.s.op.separateLoop(ha, hb, ha, oldSide, false, false);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(ha->getParentLoop()->getOneHalf(), ha);
    EXPECT_EQ(a.in->getOneHalf(), oldSide);
    EXPECT_EQ(solid_soundness::check(a.s.db), "");
}

TEST(ZjOperationSoundness, RevivedLoopStartsAsANewOne) {
    OpSolid s;
    OpPolygon star(
        s.op, {{1, 0, 0}, {-0.809, -0.588, 0}, {0.309, 0.951, 0}, {0.309, -0.951, 0}, {-0.809, 0.588, 0}});
    zj_Loop* l = s.op.makeLoop(star.inner(0));
    ASSERT_NE(l, nullptr);
    {
        LogCapture log;
        EXPECT_FALSE(l->isTesselated());
        EXPECT_EQ(log.take(), LogCapture::report("zj_Loop", "MakeTesselateData", 1, "Tesselate Error"));
    }
    ASSERT_TRUE(s.op.deleteLoop(l));
    OpPolygon tri(s.op, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    zj_Loop* again = s.op.makeLoop(tri.inner(0));
    ASSERT_EQ(again, l);  // the freed slot and ID are taken again
    LogCapture log;
    EXPECT_TRUE(again->getTesselateMode());
    ASSERT_TRUE(again->isTesselated());
    EXPECT_EQ(again->getTesselateIndex(), (std::vector<int>{2, 0, 1}));
    ASSERT_NE(again->getNormal(), nullptr);
    EXPECT_EQ(*again->getNormal(), zj_Vector(0, 0, 1));
    EXPECT_EQ(log.take(), "");
}

TEST(ZjOperationSoundness, CornersWithALoopAreRefusedAndNothingChanges) {
    Everything a;
    zj_Loop* l = a.s.op.makeLoop(a.tri->inner(0));
    ASSERT_NE(l, nullptr);
    zj_DataBase before;
    before.CloneFrom(&a.s.db);
    zj_Half* ha = a.tri->inner(0);
    zj_Half* hb = ha->getNextHalf();
    zj_Half* hc = a.tri->outer(0);
    LogCapture log;
    EXPECT_EQ(a.s.op.makeEdge(a.tri->v[1], a.iso, ha, hb), nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "MakeEdge2", 4, "Half Edge Has Loop Error."));
    EXPECT_EQ(a.s.op.makeEdge(hc->getNextHalf()->getVertex(), a.tri->v[1], hc, hc->getNextHalf(), ha, hb),
              nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "MakeEdge3", 4, "Half Edge Has Loop Error."));
    EXPECT_TRUE(a.s.db.Compare(&before));
    EXPECT_EQ(a.s.op.getEdgeDrawList().size(), std::size_t(a.s.op.getEdgeNum()));
}

// A split edge with recording on, undone and redone; the store must come back equal.
void splitRoundTrip(OpSolid& s, zj_Edge* e) {
    zj_DataBase before;
    before.CloneFrom(&s.db);
    s.op.SetHistoryRecording(true);
    zj_Vertex* v = s.op.separateEdge(e);
    ASSERT_NE(v, nullptr);
    s.op.MarkHistory();
    zj_DataBase split;
    split.CloneFrom(&s.db);
    EXPECT_EQ(solid_soundness::check(s.db), "");
    ASSERT_TRUE(s.op.UndoToMark());
    EXPECT_EQ(solid_soundness::check(s.db), "");
    EXPECT_TRUE(s.db.Compare(&before));
    ASSERT_TRUE(s.op.RedoToMark());
    EXPECT_EQ(solid_soundness::check(s.db), "");
    EXPECT_TRUE(s.db.Compare(&split));
}

TEST(ZjOperationSoundness, SplitOfAWireOrBorderEdgeIsUndone) {
    {
        SCOPED_TRACE("lone edge");
        Everything a;
        splitRoundTrip(a.s, a.lone);
    }
    {
        SCOPED_TRACE("edge of a loopless triangle");
        Everything a;
        splitRoundTrip(a.s, a.tri->e[1]);
    }
    {
        SCOPED_TRACE("border edge of a triangle face");
        Everything a;
        ASSERT_NE(a.s.op.makeLoop(a.tri->inner(0)), nullptr);
        splitRoundTrip(a.s, a.tri->e[1]);
    }
    {
        SCOPED_TRACE("edge between a triangle and a quad");
        Everything a;
        splitRoundTrip(a.s, a.diag);
    }
    {
        SCOPED_TRACE("free end of a chain");
        Everything a;
        zj_Edge* tail = a.s.op.makeEdge(a.tri->v[1], a.iso, a.tri->inner(0), a.tri->inner(1));
        ASSERT_NE(tail, nullptr);
        splitRoundTrip(a.s, tail);
    }
}

// The store is changed behind the history's back (as the builders that empty a solid do),
// so recorded IDs name elements that are gone or already taken.
TEST(ZjOperationSoundness, UndoThatCannotBeDoneFailsAndStopsAtThatCommand) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    s.op.MarkHistory();
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    ASSERT_NE(s.op.makeEdge(v1, v2), nullptr);
    ASSERT_TRUE(s.op.moveVertex(v1, zj_Vector(5, 0, 0)));
    s.op.MarkHistory();
    s.op.clearAll();
    zj_Vertex* w = s.op.newVertex();  // vertex 1 again, at the moved position
    ASSERT_EQ(w->getID(), 1);
    w->setPosition(zj_Vector(5, 0, 0));
    // The move is undone; the edge it names is gone, so the walk stops there.
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_EQ(w->getPosition(), zj_Vector(0, 0, 0));
    EXPECT_EQ(s.op.getHistory().GetComIndex(), 2);
    EXPECT_EQ(solid_soundness::check(s.db), "");
    EXPECT_FALSE(s.op.UndoToMark());
    EXPECT_EQ(s.op.getHistory().GetComIndex(), 2);
    EXPECT_TRUE(s.op.GetHistoryRecording());
}

TEST(ZjOperationSoundness, RedoThatCannotBeDoneFailsAndKeepsTheCommandUndone) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    zj_Vertex* v1 = s.op.makeVertex(zj_Vector(0, 0, 0));
    s.op.MarkHistory();
    zj_Vertex* v2 = s.op.makeVertex(zj_Vector(1, 0, 0));
    ASSERT_NE(s.op.makeEdge(v1, v2), nullptr);
    s.op.MarkHistory();
    ASSERT_TRUE(s.op.UndoToMark());
    ASSERT_EQ(s.op.getHistory().GetComIndex(), 0);
    zj_Vertex* taken = s.op.newVertex();  // takes ID 2, which the redo must revive
    ASSERT_EQ(taken->getID(), 2);
    EXPECT_FALSE(s.op.RedoToMark());
    EXPECT_EQ(s.op.getHistory().GetComIndex(), 0);
    EXPECT_EQ(s.op.getEdgeNum(), 0);
    EXPECT_EQ(solid_soundness::check(s.db), "");
    // Once the ID is free again the same redo goes through.
    ASSERT_TRUE(s.op.zj_DrawCache::deleteVertex(taken));
    EXPECT_TRUE(s.op.RedoToMark());
    EXPECT_EQ(s.op.getHistory().GetComIndex(), 2);
    EXPECT_EQ(s.op.getEdgeNum(), 1);
    EXPECT_EQ(solid_soundness::check(s.db), "");
}

}  // namespace
