// Euler operations of the solid modeller: the random operation mix of the random-sequence
// test with history recording on and off, and undo and redo of long recorded histories,
// which should cost time linear in the number of commands.
#include <benchmark/benchmark.h>

#include <random>

#include "core/zj_Vector.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Operation.h"
#include "tests/solid/RandomEdits.h"

namespace {

// Sequences of 60 steps on a fresh solid, a polygon with both loops planned now and then as
// in the test; refused steps count as operations too (their checks are part of the cost).
void BM_RandomEditMix(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    constexpr int kSteps = 60;
    unsigned seed = 1;
    long steps = 0, done = 0;
    for (auto _ : state) {
        zj_DataBase db;
        zj_Operation op(&db);
        op.SetHistoryRecording(recording);
        RandomEdits edits(op, seed);
        std::mt19937 side(seed ^ 0x5eedu);
        ++seed;
        for (int i = 0; i < kSteps; ++i) {
            if (!edits.planned() && side() % 14 == 2) edits.planPolygon(3 + int(side() % 6));
            RandomEdits::Kind kind;
            if (edits.step(kind)) {
                ++done;
                if (recording) op.MarkHistory();
            }
        }
        steps += kSteps;
        benchmark::DoNotOptimize(db.GetHalfNum());
    }
    state.SetItemsProcessed(steps);
    state.counters["succeeded"] = benchmark::Counter(double(done) / double(steps));
}
BENCHMARK(BM_RandomEditMix)->ArgName("recording")->Arg(0)->Arg(1);

// A history of at least n commands: quads built from loose vertices, each split at one edge,
// cut by a diagonal and moved at one corner (ops 1, 4, 5, 6, 10, 12, 14, 3).
void recordQuads(zj_Operation& op, long n) {
    op.SetHistoryRecording(true);
    for (int q = 0; op.getHistory().GetComIndex() + 1 < n; ++q) {
        const double x = 3.0 * (q % 1000), y = 3.0 * (q / 1000);
        zj_Vertex* v[4] = {op.makeVertex(zj_Vector(x, y, 0)), op.makeVertex(zj_Vector(x + 1, y, 0)),
                           op.makeVertex(zj_Vector(x + 1, y + 1, 0)), op.makeVertex(zj_Vector(x, y + 1, 0))};
        zj_Edge* e[4];
        e[0] = op.makeEdge(v[0], v[1]);
        for (int k = 1; k < 3; ++k) {
            zj_Half* ha = e[k - 1]->getLeftHalf();
            e[k] = op.makeEdge(v[k], v[k + 1], ha, ha->getNextHalf());
        }
        zj_Half* ha1 = e[2]->getLeftHalf();
        zj_Half* ha2 = e[0]->getRightHalf();
        e[3] = op.makeEdge(v[3], v[0], ha1, ha1->getNextHalf(), ha2, ha2->getNextHalf());
        op.makeLoop(e[0]->getLeftHalf());
        op.makeLoop(e[0]->getRightHalf());
        op.separateEdge(e[1]);
        op.separateLoop(e[0]->getLeftHalf(), e[3]->getLeftHalf());
        op.moveVertex(v[2], zj_Vector(x + 1.5, y + 1.5, 0));
    }
    // One mark at the end: one UndoToMark goes back to the start, one RedoToMark to the end.
    op.MarkHistory();
}

void BM_UndoRedoAll(benchmark::State& state) {
    zj_DataBase db;
    zj_Operation op(&db);
    recordQuads(op, state.range(0));
    const long commands = op.getHistory().GetComIndex() + 1;
    for (auto _ : state) {
        if (!op.UndoToMark() || !op.RedoToMark()) {
            state.SkipWithError("replay refused");
            return;
        }
    }
    state.SetComplexityN(commands);
    state.SetItemsProcessed(2 * commands * long(state.iterations()));
}
BENCHMARK(BM_UndoRedoAll)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
