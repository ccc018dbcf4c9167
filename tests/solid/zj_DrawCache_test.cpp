/*
 * Tests zj_DrawCache, a solid layer that works over an attached zj_DataBase. They cover its
 * answers when no store is attached, and the topology queries around vertices and loops on a cube.
 * They also cover the bounded walks over broken links and how the edge and vertex draw lists
 * follow creation, deletion and reuse. Further tests cover the position cache and its validity,
 * and the block reuse of zj_IndexBlockPool. CubeSolid attaches the store first, because
 * linkFaceListSolid builds the cube through the solid.
 */
#include "solid/zj_DrawCache.h"

#include <vector>

#include <gtest/gtest.h>

#include "FaceListSolid.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_IndexBlockPool.h"
#include "tests/core/LogCapture.h"

namespace {

struct CubeSolid : ::testing::Test {
    zj_DataBase db;
    zj_DrawCache solid;
    void SetUp() override {
        solid.setDataBase(&db);
        linkFaceListSolid(solid, cubePositions(), cubeFaces());
    }
};

TEST(ZjReferenceL1, WithoutStoreEverythingIsNeutral) {
    zj_DrawCache solid;
    EXPECT_FALSE(solid.hasDataBase());
    // With no store attached, counts answer -1, creations give nullptr, queries give false or
    // nullptr, and an empty vertex draw list counts as valid; clearAll and printAll must still be
    // callable.
    EXPECT_EQ(solid.getVertexNum(), -1);
    EXPECT_EQ(solid.getLoopNum(), -1);
    EXPECT_EQ(solid.getNextVertex(nullptr), nullptr);
    EXPECT_EQ(solid.newVertex(), nullptr);
    EXPECT_EQ(solid.newEdge(3), nullptr);
    EXPECT_FALSE(solid.deleteVertex(1));
    EXPECT_FALSE(solid.existEdge(1));
    EXPECT_FALSE(solid.checkAll());
    EXPECT_TRUE(solid.isVertexDrawListValid());
    EXPECT_TRUE(solid.getVertexDrawList().empty());
    solid.clearAll();
    solid.printAll();
}

TEST_F(CubeSolid, StoreIsConsistent) {
    LogCapture log;
    // The linked cube passes checkAll with an empty log and has 8 vertices, 12 edges, two halves
    // per edge for 24 in all, and 6 loops.
    EXPECT_TRUE(solid.checkAll());
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(solid.getVertexNum(), 8);
    EXPECT_EQ(solid.getHalfNum(), 24);
    EXPECT_EQ(solid.getEdgeNum(), 12);
    EXPECT_EQ(solid.getLoopNum(), 6);
}

TEST_F(CubeSolid, EdgeStatusCountsLoopedSides) {
    zj_Edge* e = solid.getEdge(1);
    // The status is 3 while both halves lie in loops, 2 after the right half leaves its loop, 1
    // once neither has a loop, and 0 for a null edge.
    EXPECT_EQ(solid.getEdgeStatus(e), 3);
    e->getRightHalf()->setParentLoop(nullptr);
    EXPECT_EQ(solid.getEdgeStatus(e), 2);
    e->getLeftHalf()->setParentLoop(nullptr);
    EXPECT_EQ(solid.getEdgeStatus(e), 1);
    EXPECT_EQ(solid.getEdgeStatus(nullptr), 0);
}

TEST_F(CubeSolid, CornerVertexSeesThreeEdgesAndLoopsInRotationOrder) {
    zj_Vertex* v0 = solid.getVertex(1);
    EXPECT_EQ(solid.getEdgeCountOnVertex(v0), 3);
    std::vector<zj_Loop*> loops = solid.getVertexLoops(v0);
    // One half of vertex 0 lies in the bottom face (loop 1); mate(h).next goes round.
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_EQ(loops[0], solid.getLoop(1));
    std::vector<zj_Half*> halves = solid.getVertexHalves(v0);
    ASSERT_EQ(halves.size(), 3u);
    // The rotation around a vertex steps from a half h to the next half of h's mate. Loop i and
    // edge i are the parent loop and parent edge of half i.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(halves[i]->getVertex(), v0);
        EXPECT_EQ(loops[i], halves[i]->getParentLoop());
        if (i + 1 < 3) {
            EXPECT_EQ(halves[i + 1], halves[i]->getMate()->getNextHalf());
        }
    }
    EXPECT_NE(loops[0], loops[1]);
    EXPECT_NE(loops[1], loops[2]);
    EXPECT_NE(loops[0], loops[2]);
    std::vector<zj_Edge*> edges = solid.getVertexEdges(v0);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[1], halves[1]->getParentEdge());
    zj_Vertex* other = solid.getOneNeighborVertex(v0);
    ASSERT_NE(other, nullptr);
    // The neighbour is the vertex at which the next half after the vertex's one half starts.
    EXPECT_EQ(other, v0->getOneHalf()->getNextHalf()->getVertex());
}

TEST_F(CubeSolid, LoopQueries) {
    zj_Loop* bottom = solid.getLoop(1);
    EXPECT_EQ(solid.getHalfCountOnLoop(bottom), 4);
    zj_Loop* across = solid.getNeighborLoop(bottom);
    // The neighbour loop lies across the edge of the loop's one half. getOtherLoop answers only
    // when the loop given is the half's own loop; given the loop across, it returns nullptr.
    EXPECT_EQ(across, bottom->getOneHalf()->getMate()->getParentLoop());
    EXPECT_EQ(solid.getOtherLoop(bottom, bottom->getOneHalf()), across);
    EXPECT_EQ(solid.getOtherLoop(across, bottom->getOneHalf()), nullptr);
    std::vector<zj_Vertex*> vs = solid.getLoopVertices(bottom);
    ASSERT_EQ(vs.size(), 4u);
    EXPECT_EQ(vs[0]->getID(), 1);
    EXPECT_EQ(vs[1]->getID(), 4);
    EXPECT_EQ(solid.getLoopEdges(bottom).size(), 4u);
    // The vertex list starts at the vertex of the loop's one half.
    EXPECT_EQ(solid.getOneVertexOnLoop(bottom), vs[0]);
    EXPECT_EQ(solid.getOneEdgeOnLoop(bottom), bottom->getOneHalf()->getParentEdge());
    EXPECT_EQ(solid.getHalfCountOnLoop(nullptr), 0);
    EXPECT_TRUE(solid.getLoopHalves(nullptr).empty());
    zj_Vertex lone(1);
    // A vertex with no one half yields no halves and no neighbour.
    EXPECT_TRUE(solid.getVertexHalves(&lone).empty());
    EXPECT_EQ(solid.getOneNeighborVertex(&lone), nullptr);
}

TEST_F(CubeSolid, DamagedRotationEndsInsteadOfLooping) {
    // A mate whose next leads into a cycle that never returns to the start.
    zj_Vertex* v0 = solid.getVertex(1);
    zj_Half* h = v0->getOneHalf();
    zj_Half* m = h->getMate();
    zj_Half* q = m->getNextHalf();
    q->getMate()->setNextHalf(q);
    // However the links are broken, each walk stops after at most as many steps as the store has
    // halves.
    EXPECT_LE(solid.getEdgeCountOnVertex(v0), solid.getHalfNum());
    zj_Loop* bottom = solid.getLoop(1);
    bottom->getOneHalf()->getNextHalf()->setNextHalf(bottom->getOneHalf()->getNextHalf());
    EXPECT_LE(solid.getHalfCountOnLoop(bottom), solid.getHalfNum());
}

TEST(ZjDrawCache, ListsFollowCreationDeletionAndReuse) {
    zj_DataBase db;
    zj_DrawCache solid;
    solid.setDataBase(&db);
    zj_Edge* e1 = solid.newEdge();
    zj_Edge* e2 = solid.newEdge();
    // New edges are appended to the list, and a deleted edge leaves it.
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e1, e2}));
    EXPECT_TRUE(solid.deleteEdge(e1));
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e2}));
    zj_Edge* e3 = solid.newEdge();
    EXPECT_EQ(e3, e1);
    // The revived e1 goes to the back, and adding an edge already listed moves it to the back.
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e2, e1}));
    solid.addEdgeDraw(e2);
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e1, e2}));
    EXPECT_FALSE(solid.deleteVertex(99));
    EXPECT_FALSE(solid.deleteEdge(99));
    EXPECT_TRUE(solid.deleteEdge(2));
    // Edge 2 left the list when it was deleted by ID, so erasing it again finds nothing.
    EXPECT_FALSE(solid.eraseEdgeDraw(e2));
    EXPECT_EQ(solid.newHalf()->getID(), 1);
}

TEST(ZjDrawCache, ListsChangedFromOutsideAreStillKeptRight) {
    zj_DataBase db;
    zj_DrawCache solid;
    solid.setDataBase(&db);
    zj_Edge* e1 = solid.newEdge();
    zj_Edge* e2 = solid.newEdge();
    zj_Edge* e3 = solid.newEdge();
    solid.getEdgeDrawList().remove(e2);
    solid.getEdgeDrawList().push_front(e2);
    solid.getEdgeDrawList().push_back(e1);  // listed twice now
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e2, e1, e3, e1}));
    // Erasing removes only the first occurrence, even after the list was edited by hand.
    EXPECT_TRUE(solid.eraseEdgeDraw(e1));  // the first occurrence
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e2, e3, e1}));
    solid.getEdgeDrawList().clear();
    EXPECT_FALSE(solid.eraseEdgeDraw(e3));
    solid.addEdgeDraw(e3);
    // This rebuilds the list from the store's edges, dropping the hand-added e3 entry; adding e1
    // then moves it to the back, giving e2, e3, e1.
    solid.makeEdgeDrawList();
    solid.addEdgeDraw(e1);
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e2, e3, e1}));
    EXPECT_TRUE(solid.deleteEdge(e2));
    EXPECT_EQ(solid.getEdgeDrawList(), (std::list<zj_Edge*>{e3, e1}));
}

TEST(ZjDrawCache, VertexListCachesPositionsByIdAndValidityFollowsStore) {
    zj_DataBase db;
    zj_DrawCache solid;
    solid.setDataBase(&db);
    EXPECT_TRUE(solid.isVertexDrawListValid());
    db.GetNewVertex();
    zj_Vertex* v2 = db.GetNewVertex();
    v2->setPosition(zj_Vector(3, 4, 5));
    // Vertices made directly in the store, past the cache, still make the vertex list invalid.
    EXPECT_FALSE(solid.isVertexDrawListValid());
    solid.makeDrawLists();
    EXPECT_TRUE(solid.isVertexDrawListValid());
    ASSERT_EQ(solid.getPositionCache().size(), 2u);
    // The cache holds one position for each vertex, in ID order: vertex 2 sits at index 1.
    EXPECT_EQ(solid.getPositionCache()[1], zj_Vector(3, 4, 5));
    // A request for an ID that cannot be revived fails, and neither list nor cache grows.
    zj_Vertex* v3 = solid.newVertex(7);  // a requested ID that cannot be revived
    EXPECT_EQ(v3, nullptr);
    zj_Vertex* v4 = solid.newVertex();
    EXPECT_EQ(solid.getVertexDrawList().back(), v4);
    EXPECT_EQ(solid.getPositionCache().size(), 3u);
    LogCapture log;
    solid.printSize();
    EXPECT_EQ(log.take(), "(vSize, lSize) = 3, 0\n");
    solid.clearDrawCache();
    EXPECT_TRUE(solid.getPositionCache().empty());
    // With the cache cleared but vertices still in the store, the list is invalid; after clearAll
    // empties the store, it is valid again.
    EXPECT_FALSE(solid.isVertexDrawListValid());
    solid.clearAll();
    EXPECT_EQ(solid.getVertexNum(), 0);
    EXPECT_TRUE(solid.isVertexDrawListValid());
}

TEST(ZjIndexBlockPool, ReusesReleasedBlocksOfTheSameLength) {
    zj_IndexBlockPool pool;
    // A new block starts where the last one ended, and a zero or negative length gives -1. release
    // takes the length first and then the start.
    EXPECT_EQ(pool.allocate(3), 0);
    EXPECT_EQ(pool.allocate(2), 3);
    pool.release(3, 0);
    EXPECT_EQ(pool.allocate(3), 0);
    EXPECT_EQ(pool.allocate(3), 5);
    EXPECT_EQ(pool.allocate(0), -1);
    EXPECT_EQ(pool.allocate(-2), -1);
    pool.release(0, 4);
    pool.release(2, 3);
    // Blocks are reused only at the exact length released. After 2 at offset 3 is released, a
    // request for 1 is served from the end at 8 rather than from that block, while a request for 2
    // takes offset 3.
    EXPECT_EQ(pool.allocate(1), 8);
    EXPECT_EQ(pool.allocate(2), 3);
}

}  // namespace
