/*
 * Tests the element store zj_DataBase. They cover how it hands out IDs and objects for vertices,
 * halves, edges and loops, how it reuses them, and which state a revived object keeps. They also
 * cover lookup by ID and by pointer, iteration in ascending order, cloning, comparison, and the
 * checks and dumps with their log text. Elements are linked by hand, mostly through LoneEdge, so
 * each test sets every link it relies on. Log output is read through LogCapture: each take yields
 * what was logged since the previous take, and the consecutive checks depend on that.
 */
#include "solid/zj_DataBase.h"

#include <vector>

#include <gtest/gtest.h>

#include "SolidSoundness.h"
#include "tests/core/LogCapture.h"

namespace {

std::vector<int> vertexIds(const zj_DataBase& db) {
    std::vector<int> ids;
    // Walks the store by starting GetNextVertex at nullptr and passing each result back in, until
    // it returns nullptr.
    for (zj_Vertex* v = db.GetNextVertex(nullptr); v; v = db.GetNextVertex(v)) ids.push_back(v->getID());
    return ids;
}

// Two vertices joined by one loopless edge, linked by hand as the edge operation would.
struct LoneEdge {
    zj_Vertex* v1;
    zj_Vertex* v2;
    zj_Edge* e;
    zj_Half* a;
    zj_Half* b;
    // In a fresh store this makes vertices 1 and 2, edge 1, and halves a = 1 and b = 2; later
    // tests address them by these numbers. a and b are each other's next and prev, forming a
    // closed two-half cycle with no loop.
    explicit LoneEdge(zj_DataBase& db) {
        v1 = db.GetNewVertex();
        v2 = db.GetNewVertex();
        v2->setPosition(zj_Vector(1, 0, 0));
        e = db.GetNewEdge();
        a = db.GetNewHalf();
        b = db.GetNewHalf();
        e->setLeftHalf(a);
        e->setRightHalf(b);
        a->setVertex(v1);
        a->setParentEdge(e);
        a->setNextHalf(b);
        a->setPrevHalf(b);
        b->setVertex(v2);
        b->setParentEdge(e);
        b->setNextHalf(a);
        b->setPrevHalf(a);
        v1->setOneHalf(a);
        v2->setOneHalf(b);
    }
};

TEST(ZjDataBase, ReusesMostRecentlyReleasedIdInTheSameObject) {
    zj_DataBase db;
    zj_Vertex* v1 = db.GetNewVertex();
    zj_Vertex* v2 = db.GetNewVertex();
    zj_Vertex* v3 = db.GetNewVertex();
    EXPECT_EQ(v1->getID(), 1);
    EXPECT_EQ(v2->getID(), 2);
    EXPECT_EQ(v3->getID(), 3);
    // Releases 2 and then 1. The next two requests return vertex 1 first and then vertex 2, so the
    // most recently released ID is reused first.
    EXPECT_TRUE(db.RemoveVertex(2));
    EXPECT_TRUE(db.RemoveVertex(1));
    EXPECT_EQ(v1->getID(), -1);
    EXPECT_EQ(db.GetVertexNum(), 1);
    // Released slots keep their objects: the slot count stays 3 while only vertex 3 is live, and a
    // released vertex carries ID -1.
    EXPECT_EQ(db.getVertexSlotCount(), 3u);
    EXPECT_EQ(db.GetNewVertex(), v1);
    EXPECT_EQ(v1->getID(), 1);
    EXPECT_EQ(db.GetNewVertex(), v2);
    EXPECT_EQ(v2->getID(), 2);
    EXPECT_FALSE(db.RemoveVertex(9));
    EXPECT_FALSE(db.RemoveVertex(0));
}

TEST(ZjDataBase, RequestedIdRevivesOnlyReleasedIds) {
    zj_DataBase db;
    db.GetNewVertex();
    zj_Vertex* v2 = db.GetNewVertex();
    db.GetNewVertex();
    db.RemoveVertex(2);
    // A requested ID succeeds only when that ID was released, and it returns the same object. An
    // ID that is in use, was never issued, or is zero or negative gives nullptr and leaves both
    // counts as they were.
    EXPECT_EQ(db.GetNewVertex(2), v2);
    EXPECT_EQ(v2->getID(), 2);
    EXPECT_EQ(db.GetNewVertex(2), nullptr);  // in use
    EXPECT_EQ(db.GetNewVertex(7), nullptr);  // never handed out
    EXPECT_EQ(db.GetNewVertex(0), nullptr);
    EXPECT_EQ(db.GetNewVertex(-3), nullptr);
    EXPECT_EQ(db.GetVertexNum(), 3);
    EXPECT_EQ(db.getVertexSlotCount(), 3u);
}

TEST(ZjDataBase, ReusedEdgeKeepsStateReusedVertexAndLoopAreReset) {
    zj_DataBase db;
    LoneEdge le(db);
    int curveStandIn = 0;
    le.e->setCurve(reinterpret_cast<zj_Curve*>(&curveStandIn));
    le.e->setDrawWidth(3);
    le.v2->setDrawSize(4);
    le.v2->material().setMaterialID(6);
    le.v2->setAttrII(1, 1);
    zj_Loop* l = db.GetNewLoop();
    l->setTag(5);
    l->setHideMode(2);
    l->setTesselateMode(false);
    l->material().setMaterialID(8);
    // Releases edge 1, vertex 2 and loop 1. Attribute II 1 of the vertex is gone right at release,
    // before any reuse.
    ASSERT_TRUE(db.RemoveEdge(1));
    ASSERT_TRUE(db.RemoveVertex(2));
    ASSERT_TRUE(db.RemoveLoop(1));
    EXPECT_FALSE(le.v2->existAttrII(1));
    // The revived edge keeps its curve, its draw width and its half links. The revived vertex
    // below loses its draw size and its one half but keeps its position and material.
    EXPECT_EQ(db.GetNewEdge(), le.e);
    EXPECT_EQ(le.e->getCurve(), reinterpret_cast<zj_Curve*>(&curveStandIn));
    EXPECT_EQ(le.e->getDrawWidth(), 3);
    EXPECT_EQ(le.e->getLeftHalf(), le.a);
    EXPECT_EQ(db.GetNewVertex(), le.v2);
    EXPECT_EQ(le.v2->getDrawSize(), -1);
    EXPECT_EQ(le.v2->getOneHalf(), nullptr);
    EXPECT_EQ(le.v2->getPosition(), zj_Vector(1, 0, 0));
    EXPECT_EQ(le.v2->material().getMaterialID(), 6);
    // A revived loop starts as a new one, only its material survives.
    EXPECT_EQ(db.GetNewLoop(), l);
    EXPECT_EQ(l->getTag(), -1);
    EXPECT_EQ(l->getHideMode(), 0);
    EXPECT_TRUE(l->getTesselateMode());
    EXPECT_EQ(l->getOneHalf(), nullptr);
    EXPECT_EQ(l->material().getMaterialID(), 8);
    // Half a is the only released half, so it comes back, with its vertex link cleared.
    ASSERT_TRUE(db.RemoveHalf(1));
    EXPECT_EQ(db.GetNewHalf(), le.a);
    EXPECT_EQ(le.a->getVertex(), nullptr);
}

TEST(ZjDataBase, ExistByElementWantsThisVeryObject) {
    zj_DataBase db, other;
    zj_Vertex* v = db.GetNewVertex();
    zj_Vertex* foreign = other.GetNewVertex();
    EXPECT_TRUE(db.ExistVertex(v));
    // Existence by element compares the pointer, not the ID. A null pointer is cast so that the
    // pointer overload is chosen over the ID overload.
    EXPECT_FALSE(db.ExistVertex(foreign));  // same ID 1, another store
    EXPECT_FALSE(db.ExistVertex(static_cast<const zj_Vertex*>(nullptr)));
    db.RemoveVertex(1);
    EXPECT_FALSE(db.ExistVertex(v));
    EXPECT_FALSE(db.ExistVertex(1));
    EXPECT_EQ(db.GetVertex(1), nullptr);
}

TEST(ZjDataBase, IteratesIdsInUseInAscendingOrder) {
    zj_DataBase db;
    EXPECT_EQ(db.GetNextVertex(nullptr), nullptr);
    EXPECT_EQ(db.GetLastVertex(), nullptr);
    for (int i = 0; i < 5; ++i) db.GetNewVertex();
    for (int id : {1, 3, 4}) db.RemoveVertex(id);
    EXPECT_EQ(vertexIds(db), (std::vector<int>{2, 5}));
    EXPECT_EQ(db.GetLastVertex()->getID(), 5);
    EXPECT_EQ(db.GetVertexNum(), 2);
    // A vertex carrying ID -1, as released ones do, makes GetNextVertex start from the first live
    // vertex, just as nullptr does.
    zj_Vertex deleted(-1);
    EXPECT_EQ(db.GetNextVertex(&deleted)->getID(), 2);
}

TEST(ZjDataBase, CloneMapsLinksAndKeepsDeletedSlotsFree) {
    zj_DataBase src;
    LoneEdge le(src);
    // With the LoneEdge, these become edges 2 and 3; edge 3 is released so that the copy must keep
    // slot 3 free.
    src.GetNewEdge();
    src.GetNewEdge();
    src.RemoveEdge(3);
    zj_Loop* l = src.GetNewLoop();
    l->setOneHalf(le.a);
    le.a->setParentLoop(l);
    le.v1->setNormal(zj_Vector(0, 0, 2));
    le.v1->material().setMaterialMode(3);

    zj_DataBase copy;
    // The copy gets its own objects with the same IDs, and every link is mapped to the copy's
    // element of that ID. The normal is a separate object but still valid, and released edge 3 is
    // the next edge handed out.
    copy.CloneFrom(&src);
    EXPECT_TRUE(copy.Compare(&src));
    EXPECT_TRUE(src.Compare(&copy));
    zj_Vertex* cv1 = copy.GetVertex(1);
    ASSERT_NE(cv1, nullptr);
    EXPECT_NE(cv1, le.v1);
    EXPECT_EQ(cv1->getOneHalf(), copy.GetHalf(1));
    EXPECT_EQ(copy.GetHalf(1)->getParentLoop(), copy.GetLoop(1));
    EXPECT_EQ(copy.GetHalf(1)->getNextHalf(), copy.GetHalf(2));
    EXPECT_EQ(copy.GetEdge(1)->getLeftHalf(), copy.GetHalf(1));
    ASSERT_NE(cv1->peekNormal(), nullptr);
    EXPECT_NE(cv1->peekNormal(), le.v1->peekNormal());
    EXPECT_TRUE(cv1->isNormalValid());
    EXPECT_EQ(cv1->material().getMaterialMode(), 3);
    EXPECT_FALSE(copy.ExistEdge(3));
    EXPECT_EQ(copy.GetNewEdge()->getID(), 3);
    EXPECT_TRUE(copy.VCheck(-1) && copy.HCheck(-1) && copy.ECheck(-1));
}

TEST(ZjDataBase, ShrinkingCloneDropsTrianglesOfKeptLoops) {
    // The target tessellated a loop over vertices that the clone destroys; the kept loop
    // object must not hand those pointers out again.
    zj_DataBase target;
    std::vector<zj_Vertex*> v;
    for (int i = 0; i < 3; ++i) v.push_back(target.GetNewVertex());
    v[1]->setPosition(zj_Vector(1, 0, 0));
    v[2]->setPosition(zj_Vector(0, 1, 0));
    std::vector<zj_Half*> h;
    for (int i = 0; i < 3; ++i) h.push_back(target.GetNewHalf());
    zj_Loop* l = target.GetNewLoop();
    for (int i = 0; i < 3; ++i) {
        h[std::size_t(i)]->setVertex(v[std::size_t(i)]);
        h[std::size_t(i)]->setNextHalf(h[std::size_t((i + 1) % 3)]);
        h[std::size_t(i)]->setPrevHalf(h[std::size_t((i + 2) % 3)]);
        h[std::size_t(i)]->setParentLoop(l);
    }
    l->setOneHalf(h[0]);
    // Three halves linked into a cycle under the loop are enough for the loop to report itself
    // tessellated.
    ASSERT_TRUE(l->isTesselated());
    target.RemoveLoop(1);  // deleted, still holding its triangles

    zj_DataBase small;
    small.GetNewLoop();
    // The source has no vertices and one loop. The target ends with zero vertex slots, and loop 1
    // keeps its old object, whose triangle list is emptied and marked invalid.
    target.CloneFrom(&small);
    EXPECT_EQ(target.getVertexSlotCount(), 0u);
    EXPECT_EQ(target.GetLoop(1), l);
    EXPECT_TRUE(l->getTesselateVertex().empty());
    EXPECT_FALSE(l->isTesselateValid());
}

TEST(ZjDataBase, CompareMatchesByRankAndId) {
    zj_DataBase a, b, empty;
    LoneEdge la(a);
    LoneEdge lb(b);
    // Two stores built the same way compare equal both ways. A store and an empty one do not, an
    // empty store equals itself, and a null store is never equal.
    EXPECT_TRUE(a.Compare(&b));
    EXPECT_FALSE(a.Compare(&empty));
    EXPECT_FALSE(empty.Compare(&a));
    EXPECT_TRUE(empty.Compare(&empty));
    EXPECT_FALSE(a.Compare(nullptr));
    lb.v2->setPosition(zj_Vector(2, 0, 0));
    EXPECT_FALSE(a.CompareVertex(&b));
    EXPECT_TRUE(a.CompareEdge(&b));
    // After the swap, b's edge holds the same halves on opposite sides, and edge comparison fails,
    // so the sides are compared one by one.
    lb.e->SwapHalf();
    EXPECT_FALSE(a.CompareEdge(&b));
}

TEST(ZjDataBase, DumpsAndChecksReportUnknownIds) {
    zj_DataBase db;
    LoneEdge le(db);
    LogCapture log;
    // Each check or dump given an ID that is not live logs one report and does nothing else; the
    // four checks return false.
    EXPECT_FALSE(db.LCheck(99));
    EXPECT_FALSE(db.VCheck(5));
    EXPECT_FALSE(db.HCheck(5));
    EXPECT_FALSE(db.ECheck(5));
    db.VPrint(5);
    db.HPrint(5);
    db.EPrint(5);
    db.LPrint(99);
    EXPECT_EQ(log.take(), LogCapture::report("zj_DataBase", "LCheck", 1, "Loop Admin Error") +
                              LogCapture::report("zj_DataBase", "VCheck", 1, "Vertex Admin Error.") +
                              LogCapture::report("zj_DataBase", "HCheck", 1, "Half Edge Admin Error.") +
                              LogCapture::report("zj_DataBase", "ECheck", 1, "Edge Admin Error.") +
                              LogCapture::report("zj_DataBase", "VPrint", 1, "Vertex Admin Error.") +
                              LogCapture::report("zj_DataBase", "HPrint", 1, "Half Edge Admin Error.") +
                              LogCapture::report("zj_DataBase", "EPrint", 1, "Edge Admin Error.") +
                              LogCapture::report("zj_DataBase", "LPrint", 1, "Loop Admin Error."));
    EXPECT_TRUE(db.AllCheck());
    db.RemoveVertex(1);
    // With -1, the dumps cover every live element. After vertex 1 is removed, only vertex 2 is
    // listed, and its normal prints as NULL because none was set.
    db.EPrint(-1);
    db.VPrint(-1);
    EXPECT_EQ(log.take(),
              "Edge[1] = {\n\tlH = 1\n\trH = 2\n}\n"
              "Vertex[2] = {\n\tpos = (1, 0, 0)\n\tnorm = (NULL)\n\tpH = 2\n}\n");
    // A broken link fails its kind's check but the other kinds still run.
    le.v2->setOneHalf(le.a);
    // Pointing b's next at itself breaks the two-half cycle, and pointing v2's one half at a makes
    // v2 name a half that does not start at it.
    le.b->setNextHalf(le.b);
    EXPECT_FALSE(db.AllCheck());
    std::string text = log.take();
    EXPECT_NE(text.find("zj_Vertex::Check"), std::string::npos);
    EXPECT_NE(text.find("zj_Half::Check"), std::string::npos);
}

// A vertex that lost its one half while a half still starts at it passes its own check
// (it looks isolated) and could then be deleted under that half. The store's check looks
// across the kinds and finds both states.
TEST(ZjDataBase, AllCheckFindsHalvesAtAVertexWithoutOneHalf) {
    zj_DataBase db;
    LoneEdge le(db);
    ASSERT_TRUE(db.AllCheck());
    LogCapture log;
    le.v1->setOneHalf(nullptr);
    // The vertex check alone still passes at this point.
    EXPECT_TRUE(db.VCheck(-1));
    EXPECT_FALSE(db.AllCheck());
    EXPECT_EQ(log.take(), LogCapture::report("zj_DataBase", "AllCheck", 2, "Vertex[1] ... Half[1] ERROR"));
    EXPECT_EQ(solid_soundness::check(db), "vertex 1 has halves but no one half");
    // Both halves at one vertex without one half: reported once. The tests' check names
    // the edge from a vertex to itself first.
    le.b->setVertex(le.v1);
    le.v2->setOneHalf(nullptr);
    EXPECT_FALSE(db.AllCheck());
    EXPECT_EQ(log.take(), LogCapture::report("zj_DataBase", "AllCheck", 2, "Vertex[1] ... Half[1] ERROR"));
    EXPECT_EQ(solid_soundness::check(db), "edge 1 runs from vertex 1 to itself");
    le.b->setVertex(le.v2);
    le.v2->setOneHalf(le.b);

    // The vertex deleted under its half.
    ASSERT_TRUE(db.RemoveVertex(1));
    EXPECT_FALSE(db.AllCheck());
    EXPECT_EQ(log.take(), LogCapture::report("zj_DataBase", "AllCheck", 1, "Half[1] ... Vertex[-1] ERROR"));
    EXPECT_EQ(solid_soundness::check(db), "half 1: vertex -1 not live here");
    // A vertex of another store, whose ID is live here too.
    zj_DataBase other;
    LoneEdge foreign(other);
    // The revived vertex 1 has no halves. Half a then points at another store's vertex 2, an ID
    // that is live here too, and AllCheck still catches it because it compares objects, not IDs.
    ASSERT_NE(db.GetNewVertex(), nullptr);  // vertex 1 again, with no halves
    le.a->setVertex(foreign.v2);
    EXPECT_FALSE(db.AllCheck());
    EXPECT_EQ(log.take(), LogCapture::report("zj_DataBase", "AllCheck", 1, "Half[1] ... Vertex[2] ERROR"));
    // Mended: the half starts at vertex 1 again, which names it.
    le.a->setVertex(le.v1);
    le.v1->setOneHalf(le.a);
    EXPECT_TRUE(db.AllCheck());
    EXPECT_EQ(solid_soundness::check(db), "");
    EXPECT_EQ(log.take(), "");
}

TEST(ZjDataBase, AllClearStartsIdsAgain) {
    zj_DataBase db;
    LoneEdge le(db);
    db.GetNewLoop();
    // Clearing empties every kind, drops the slots as well, and makes IDs start again at 1.
    db.AllClear();
    EXPECT_EQ(db.GetVertexNum(), 0);
    EXPECT_EQ(db.GetHalfNum(), 0);
    EXPECT_EQ(db.getEdgeSlotCount(), 0u);
    EXPECT_EQ(db.GetNewEdge()->getID(), 1);
    EXPECT_EQ(db.GetNewLoop()->getID(), 1);
}

}  // namespace
