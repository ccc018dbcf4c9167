// No operation makes an edge whose two ends are one vertex: each route to one is refused
// with a report, leaves the store as it was and records nothing.
#include "solid/zj_Operation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LensSolid.h"
#include "OperationFixtures.h"
#include "SolidSoundness.h"
#include "tests/core/LogCapture.h"

namespace {

// The lens of LensSolid.h in a solid of its own, with loops on all four chains or none.
struct Lens {
    OpSolid s;
    std::shared_ptr<LensSolid> lens = std::make_shared<LensSolid>();
    zj_Vertex* v = nullptr;
    zj_Vertex* w = nullptr;
    zj_Edge* e1 = nullptr;
    zj_Edge* e2 = nullptr;
    zj_Half* wvIn = nullptr;
    zj_Half* vbIn = nullptr;
    zj_Half* avIn = nullptr;
    zj_Half* vwIn = nullptr;

    explicit Lens(bool loops) {
        for (const LensSolid::Step& step : LensSolid::edgeSteps(s.op, lens, zj_Vector(0, 0, 0)))
            step.second();
        if (loops)
            for (const LensSolid::Step& step : LensSolid::loopSteps(s.op, lens)) step.second();
        if (!lens->built()) return;
        v = lens->v;
        w = lens->w;
        e1 = lens->e1;
        e2 = lens->e2;
        wvIn = lens->wvIn();
        vbIn = lens->vbIn();
        avIn = lens->avIn();
        vwIn = lens->vwIn();
    }
};

TEST(ZjOperationSelfLoop, LensFixtureIsSound) {
    for (bool loops : {false, true}) {
        SCOPED_TRACE(loops ? "with loops" : "loopless");
        Lens l(loops);
        ASSERT_NE(l.e2, nullptr);
        EXPECT_EQ(solid_soundness::check(l.s.db), "");
        EXPECT_EQ(l.s.op.getEdgeCountOnVertex(l.w), 2);
        EXPECT_EQ(l.s.op.getEdgeCountOnVertex(l.v), 6);
        EXPECT_EQ(l.s.op.getEdgesBetween(l.v, l.w).size(), 2u);
        // The inside chain: w -> v, v -> b, b -> a, a -> v, v -> w.
        EXPECT_EQ(l.wvIn->getNextHalf(), l.vbIn);
        EXPECT_EQ(l.avIn->getNextHalf(), l.vwIn);
        EXPECT_EQ(l.vwIn->getNextHalf(), l.wvIn);
        EXPECT_EQ(l.s.op.getLoopNum(), loops ? 4 : 0);
        if (loops) {
            EXPECT_EQ(l.s.op.getHalfCountOnLoop(l.wvIn->getParentLoop()), 5);
            EXPECT_EQ(l.s.op.getHalfCountOnLoop(l.e1->getLeftHalf()->getParentLoop()), 5);
        }
    }
}

// The sequence of the fault: an edge from a vertex to itself, split into a two-edge cycle,
// then the self-edge deleted as if its far end were free, which left v without a one half
// while a half still started there, so that v could be deleted under a live half.
TEST(ZjOperationSelfLoop, EdgeFromAnIsolatedVertexToItselfIsRefused) {
    OpSolid s;
    s.op.SetHistoryRecording(true);
    zj_Vertex* v = s.op.makeVertex(zj_Vector(0, 0, 0));
    ASSERT_NE(v, nullptr);
    zj_DataBase before;
    before.CloneFrom(&s.db);
    LogCapture log;
    zj_Edge* e = s.op.makeEdge(v, v);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Operation", "MakeEdge1", 1, "Vertex Topology Error."));
    EXPECT_TRUE(s.db.Compare(&before));
    EXPECT_EQ(s.op.getHistory().GetComIndex(), 0);
    EXPECT_EQ(v->getOneHalf(), nullptr);
    EXPECT_TRUE(s.op.getEdgeDrawList().empty());

    // What the fault went on with cannot start, and the vertex stays a plain isolated one.
    const zj_Vector p(5, 0, 0);
    EXPECT_EQ(s.op.separateEdge(e, true, true, false, false, &p), nullptr);
    EXPECT_EQ(s.op.getVertexNum(), 1);
    EXPECT_TRUE(s.op.checkAll());
    EXPECT_EQ(solid_soundness::check(s.db), "");
    EXPECT_TRUE(s.op.deleteVertex(v));
    EXPECT_EQ(solid_soundness::check(s.db), "");
    EXPECT_EQ(log.take(), "");
}

// Every other route to an edge whose ends are one vertex, on the lens: each is refused with
// its operation's report, changes nothing and records nothing, and the solid stays sound.
struct Route {
    const char* name;
    bool loops;
    std::function<bool(Lens&)> edit;
    std::string report;
};

const Route kRoutes[] = {
    {"makeEdge between two corners at v", false,
     [](Lens& l) {
         // (w -> v, v -> b) and (a -> v, v -> w): two different corners of one chain at v.
         return l.s.op.makeEdge(l.v, l.v, l.wvIn, l.vbIn, l.avIn, l.vwIn) != nullptr;
     },
     LogCapture::report("zj_Operation", "MakeEdge3", 3, "Half Edge Topology Error.")},
    {"MakeEdge3 between two corners at v, setting both one halves", false,
     [](Lens& l) {
         return l.s.op.MakeEdge3(l.v, l.v, l.wvIn, l.vbIn, l.avIn, l.vwIn, true, true) != nullptr;
     },
     LogCapture::report("zj_Operation", "MakeEdge3", 3, "Half Edge Topology Error.")},
    {"makeEdge from a vertex with edges to itself", false,
     [](Lens& l) { return l.s.op.makeEdge(l.w, l.w) != nullptr; },
     LogCapture::report("zj_Operation", "MakeEdge1", 1, "Vertex Topology Error.")},
    {"separateLoop from where w -> v ends to where v -> w starts", true,
     [](Lens& l) { return l.s.op.separateLoop(l.wvIn, l.vwIn) != nullptr; },
     LogCapture::report("zj_Operation", "separateLoop", 2, "Illegal Connection Error.")},
    {"separateLoop from where a -> v ends to where v -> b starts", true,
     [](Lens& l) { return l.s.op.separateLoop(l.avIn, l.vbIn) != nullptr; },
     LogCapture::report("zj_Operation", "separateLoop", 2, "Illegal Connection Error.")},
    {"uniteEdge at w, both loops of five halves", true, [](Lens& l) { return l.s.op.uniteEdge(l.w); },
     LogCapture::report("zj_Operation", "uniteEdge", 1, "Connect Edge Number Error.")},
    {"uniteEdge at w without loops", false, [](Lens& l) { return l.s.op.uniteEdge(l.w); },
     LogCapture::report("zj_Operation", "uniteEdge", 1, "Connect Edge Number Error.")},
};

TEST(ZjOperationSelfLoop, EveryRouteToAnEdgeFromAVertexToItselfIsRefused) {
    for (const Route& r : kRoutes) {
        SCOPED_TRACE(r.name);
        Lens l(r.loops);
        zj_DataBase before;
        before.CloneFrom(&l.s.db);
        l.s.op.SetHistoryRecording(true);
        LogCapture log;
        EXPECT_FALSE(r.edit(l));
        EXPECT_EQ(log.take(), r.report);
        EXPECT_TRUE(l.s.db.Compare(&before));
        EXPECT_EQ(l.s.op.getHistory().GetComIndex(), -1);
        EXPECT_EQ(solid_soundness::check(l.s.db), "");
        EXPECT_TRUE(l.s.op.checkAll());
        EXPECT_EQ(l.s.op.getEdgeDrawList().size(), std::size_t(l.s.op.getEdgeNum()));
    }
}

// What stays allowed beside the refusals: two edges between two vertices, a split of a lens
// edge and its join again, and a cut of the lens's inside between two different vertices.
TEST(ZjOperationSelfLoop, LensEdgesStillSplitJoinAndCut) {
    Lens l(true);
    l.s.op.SetHistoryRecording(true);
    zj_Vertex* m = l.s.op.separateEdge(l.e2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(solid_soundness::check(l.s.db), "");
    EXPECT_TRUE(l.s.op.uniteEdge(m));
    EXPECT_EQ(solid_soundness::check(l.s.db), "");
    // Inside: from where w -> v ends (v) to where a -> v starts (a), beside the edge v, a.
    ASSERT_NE(l.s.op.separateLoop(l.wvIn, l.avIn), nullptr);
    EXPECT_EQ(solid_soundness::check(l.s.db), "");
    EXPECT_EQ(opCodes(l.s.op.getHistory()), (std::vector<int>{14, 15, 12}));
}

}  // namespace
