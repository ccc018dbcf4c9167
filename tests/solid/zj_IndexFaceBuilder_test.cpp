/*
 * Checks that zj_IFSetHandle::Build turns positions and one-based corner lists into vertices,
 * halves, edges and loops in a zj_DataBase, and that a side walked by two faces becomes one edge
 * when sharing is on. Every refused build must leave the store empty and log exactly one report.
 * The fixture binds one handle to one store and captures the log. Each test that builds again
 * first calls AllClear on the store and then Init on the handle.
 */
#include "solid/zj_IndexFaceBuilder.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "FaceListSolid.h"
#include "core/zj_ErrorLog.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"
#include "tests/core/LogCapture.h"

namespace {

// cubeFaces gives zero-based corners, while Build takes one-based vertex IDs, so every index is
// raised by one: {0, 1, 2, 3} becomes {1, 2, 3, 4}.
std::vector<std::vector<int>> oneBased(const std::vector<std::vector<int>>& faces) {
    std::vector<std::vector<int>> out = faces;
    for (auto& f : out)
        for (int& i : f) ++i;
    return out;
}

const std::vector<zj_Vector> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

struct BuilderTest : ::testing::Test {
    zj_DataBase db;
    zj_IFSetHandle handle{&db};
    LogCapture log;

    // This is what every refused build must leave behind: all four counts at zero.
    void expectEmpty() {
        EXPECT_EQ(db.GetVertexNum(), 0);
        EXPECT_EQ(db.GetHalfNum(), 0);
        EXPECT_EQ(db.GetEdgeNum(), 0);
        EXPECT_EQ(db.GetLoopNum(), 0);
    }
};

TEST_F(BuilderTest, CubeSharesEveryEdgeBetweenTwoLoops) {
    auto faces = oneBased(cubeFaces());
    ASSERT_TRUE(handle.Build(cubePositions(), faces, true));
    EXPECT_EQ(db.GetVertexNum(), 8);
    // Six quads give 24 halves, two per edge, and both halves of each of the 12 edges sit on a
    // loop, so the cube has no border.
    EXPECT_EQ(db.GetHalfNum(), 24);
    EXPECT_EQ(db.GetEdgeNum(), 12);
    EXPECT_EQ(db.GetLoopNum(), 6);
    EXPECT_TRUE(db.AllCheck());
    for (zj_Edge* e = db.GetNextEdge(nullptr); e; e = db.GetNextEdge(e)) {
        EXPECT_NE(e->getLeftHalf()->getParentLoop(), nullptr);
        EXPECT_NE(e->getRightHalf()->getParentLoop(), nullptr);
        EXPECT_EQ(handle.getEdgeUseCount(e), 2);
    }
    // Loop i + 1 walks face i, starting at its first corner.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Loops are numbered from 1 in face order, and the one half of each loop is the half at
        // the face's first corner.
        zj_Loop* loop = db.GetLoop(int(i) + 1);
        ASSERT_NE(loop, nullptr);
        zj_Half* h = loop->getOneHalf();
        for (int id : faces[i]) {
            EXPECT_EQ(h->getVertex()->getID(), id);
            EXPECT_EQ(h->getParentLoop(), loop);
            EXPECT_EQ(h->getNextHalf()->getPrevHalf(), h);
            h = h->getNextHalf();
        }
        EXPECT_EQ(h, loop->getOneHalf());
    }
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(db.GetVertex(k)->getPosition(), cubePositions()[k - 1]);
}

// Without and with sharing, a lone quad's left halves form the opposite, loopless cycle.
TEST_F(BuilderTest, LoneQuadBorderRunsOppositeToTheFace) {
    // A lone quad shares no side, so both settings must give the same counts and the same border
    // cycle.
    for (bool share : {true, false}) {
        SCOPED_TRACE(share);
        db.AllClear();
        handle.Init(&db);
        ASSERT_TRUE(handle.Build(kSquare, {{1, 2, 3, 4}}, share));
        EXPECT_EQ(db.GetVertexNum(), 4);
        // Eight halves: four on the face's loop and their four mates, which have no loop.
        EXPECT_EQ(db.GetHalfNum(), 8);
        EXPECT_EQ(db.GetEdgeNum(), 4);
        EXPECT_EQ(db.GetLoopNum(), 1);
        EXPECT_TRUE(db.AllCheck());
        zj_Half* start = db.GetEdge(1)->getLeftHalf();
        zj_Half* h = start;
        // The face runs 1, 2, 3, 4. Edge 1 is its side 1 to 2, and that edge's left half starts at
        // 2 and runs backwards round the square.
        const int expected[] = {2, 1, 4, 3};
        for (int id : expected) {
            EXPECT_EQ(h->getParentLoop(), nullptr);
            EXPECT_EQ(h->getVertex()->getID(), id);
            // Each half's next starts where the half ends.
            EXPECT_EQ(h->getNextHalf()->getVertex(), h->getMate()->getVertex());
            EXPECT_EQ(h->getNextHalf()->getPrevHalf(), h);
            h = h->getNextHalf();
        }
        EXPECT_EQ(h, start);
    }
}

TEST_F(BuilderTest, FailuresEmptyTheStoreAndReport) {
    const std::vector<zj_Vector> six = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}};
    // Out-of-range corners all give code 1: 0, 7 (only six positions), -5 and 2000000000.
    const std::string noVertex =
        LogCapture::report("zj_IFSetHandle", "DefineNewEH", 1, "No Exist Vertex Error.");
    // Each case pairs a face list and a sharing flag with the exact log expected. In the fifth
    // case both quads walk side 1 to 2 in the same direction, and SearchUndefLoop then reports
    // that it found the wrong half count.
    struct Case {
        std::vector<std::vector<int>> faces;
        bool share;
        std::string expected;
    } cases[] = {
        {{{0, 2, 3}}, true, noVertex},
        {{{1, 2, 7}}, true, noVertex},
        {{{1, 2, 3}, {1, -5, 3}}, false, noVertex},
        {{{1, 2, 3}, {1, 2, 2000000000}}, false, noVertex},
        {{{1, 2, 3, 4}, {1, 2, 6, 5}},
         true,
         LogCapture::report("zj_IFSetHandle", "SearchUndefLoop", 1, "Half Edge Count Error.")},
        // A corner named twice in a row: a side from a vertex to itself, even where the
        // faces would otherwise close.
        {{{1, 1, 2, 3}, {3, 2, 1, 1}},
         true,
         LogCapture::report("zj_IFSetHandle", "DefineNewEH", 3, "Same Vertex Error. VID ... 1")},
        {{{1, 2, 3}, {1, 2, 2, 3}},
         false,
         LogCapture::report("zj_IFSetHandle", "DefineNewEH", 3, "Same Vertex Error. VID ... 2")},
        {{{4}},
         false,
         LogCapture::report("zj_IFSetHandle", "DefineNewEH", 3, "Same Vertex Error. VID ... 4")},
    };
    // Each case starts from a cleared store and a freshly bound handle, so one case's leftovers
    // cannot hide another's failure.
    for (const Case& c : cases) {
        db.AllClear();
        handle.Init(&db);
        EXPECT_FALSE(handle.Build(six, c.faces, c.share));
        expectEmpty();
        EXPECT_EQ(log.take(), c.expected);
    }
}

TEST_F(BuilderTest, ThirdUseOfAnEdgeIsRefused) {
    const std::vector<zj_Vector> pos = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    // Side 1-2 is walked three times: 1 to 2 by the first face, 2 to 1 by the second and 1 to 2
    // again by the third. The third use is refused with code 2.
    EXPECT_FALSE(handle.Build(pos, {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}}, true));
    expectEmpty();
    // The report names the edge, its two vertex IDs and both end positions.
    std::string message =
        "Edge ID ... 1\nVID ... 1, 2\nRPosition ... (0, 0, 0), "
        "LPosition ... (1, 0, 0), ";
    EXPECT_EQ(log.take(), LogCapture::report("zj_IFSetHandle", "DefineNewEH", 2, message));
}

// Every face closed but one wound the other way: each of its sides meets its neighbour in
// the same direction, so halves end where their mates do not start.
TEST_F(BuilderTest, ClosedMeshWithOneReversedFaceIsRefused) {
    auto faces = oneBased(cubeFaces());
    // Each face is flipped in turn, and every one of these builds must fail and leave the store
    // empty.
    for (std::size_t flipped = 0; flipped < faces.size(); ++flipped) {
        SCOPED_TRACE(flipped);
        auto bad = faces;
        std::reverse(bad[flipped].begin(), bad[flipped].end());
        db.AllClear();
        handle.Init(&db);
        EXPECT_FALSE(handle.Build(cubePositions(), bad, true));
        expectEmpty();
        std::string reported = log.take();
        EXPECT_NE(reported, "");
        // Reversing the first face passes every other test: only the direction check sees it.
        if (flipped == 0) {
            EXPECT_EQ(reported.find("zj_IFSetHandle::Build -- ErrorCode 1\nHalf Direction Error."), 0u)
                << reported;
        }
    }
    // Reversing every face is consistent again (an inside-out cube).
    for (auto& f : faces) std::reverse(f.begin(), f.end());
    db.AllClear();
    handle.Init(&db);
    // With all six faces reversed the sides again meet in opposite directions, so the build
    // succeeds and logs nothing.
    EXPECT_TRUE(handle.Build(cubePositions(), faces, true));
    EXPECT_EQ(log.take(), "");
}

// Two quads wound against each other along their shared side.
TEST_F(BuilderTest, OpenStripWithOneReversedFaceIsRefused) {
    const std::vector<zj_Vector> strip = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    // The shared side is walked 2 to 3 by the first quad and 3 to 2 by the second, giving 4 + 4 -
    // 1 = 7 edges. In the next build the second quad also walks 2 to 3.
    ASSERT_TRUE(handle.Build(strip, {{1, 2, 3, 4}, {2, 5, 6, 3}}, true));
    EXPECT_EQ(db.GetEdgeNum(), 7);
    db.AllClear();
    handle.Init(&db);
    EXPECT_FALSE(handle.Build(strip, {{1, 2, 3, 4}, {3, 6, 5, 2}}, true));
    expectEmpty();
    EXPECT_NE(log.take(), "");
}

// A handle with no store refuses to build. Clear unbinds the store, and after it the handle
// reports zero uses even for an edge it built.
TEST(IFSetHandle, NullStoreFailsAndInitClearSwapStores) {
    zj_IFSetHandle handle;
    EXPECT_FALSE(handle.hasDataBase());
    EXPECT_FALSE(handle.Build(kSquare, {{1, 2, 3, 4}}, true));
    zj_DataBase db;
    handle.Init(&db);
    EXPECT_EQ(handle.getDataBase(), &db);
    ASSERT_TRUE(handle.Build(kSquare, {{1, 2, 3, 4}}, true));
    zj_Edge* e = db.GetEdge(1);
    EXPECT_EQ(handle.getEdgeUseCount(e), 1);
    handle.Clear();
    EXPECT_FALSE(handle.hasDataBase());
    EXPECT_EQ(handle.getEdgeUseCount(e), 0);
}

}  // namespace
