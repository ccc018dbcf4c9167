// Building solids and editing them: a solid built from a face set of a million faces side by
// side with the face set's own build of the same mesh, a sphere of division 512 made as a
// solid, and ten thousand edge contractions undone again. Each is meant to grow linearly
// with the work; the sizes are reported as N so Google Benchmark fits the complexity.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Modify.h"
#include "solid/zj_SolidBase.h"
#include "tests/zj_NoFileSlots.h"

namespace {

// The smallest concrete solid: its own store, no file slots.
class BenchSolid : public zj_NoFileSlots<zj_SolidBase> {
public:
    BenchSolid() { setDataBase(&store); }
    ~BenchSolid() override { setDataBase(nullptr); }

private:
    zj_DataBase store;
};

// A closed torus of n × n quads (1-based lists), so the solid has no border to close.
struct Torus {
    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
};

Torus torus(int n) {
    Torus t;
    const double kPi = std::acos(-1.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double u = 2 * kPi * i / n, v = 2 * kPi * j / n;
            const double r = 3 + std::cos(v);
            t.positions.emplace_back(r * std::cos(u), r * std::sin(u), std::sin(v));
        }
    }
    auto id = [n](int i, int j) { return (i % n) * n + (j % n) + 1; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t.faces.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
    return t;
}

void meshSides(benchmark::internal::Benchmark* b) {
    for (int n : {250, 500, 1000}) b->Arg(n);  // 62 500 to 10^6 faces
}

// The face set's own build: positions, index table, edge list and all normals.
void BM_FaceSetBuildFromLists(benchmark::State& state) {
    const Torus t = torus(int(state.range(0)));
    zj_IndexFaceSet mesh;
    mesh.buildFromLists(&t.positions, &t.faces, nullptr, 1);
    for (auto _ : state) {
        bool ok = mesh.buildFromLists(&t.positions, &t.faces, nullptr, 1);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(int64_t(t.faces.size()));
    state.counters["faces"] = double(t.faces.size());
}
BENCHMARK(BM_FaceSetBuildFromLists)->Apply(meshSides)->Unit(benchmark::kMillisecond)->Complexity();

// The same mesh turned into a solid by the face set's conversion: vertices, shared edges,
// halves and loops, checked, with the draw lists made.
void BM_SolidFromFaceSet(benchmark::State& state) {
    const Torus t = torus(int(state.range(0)));
    zj_IndexFaceSet mesh;
    mesh.buildFromLists(&t.positions, &t.faces, nullptr, 1);
    BenchSolid solid;
    mesh.convertToSolid(&solid);
    if (solid.getLoopNum() != int(t.faces.size())) {
        state.SkipWithError("solid not built");
        return;
    }
    for (auto _ : state) {
        mesh.convertToSolid(&solid);
        benchmark::DoNotOptimize(solid.getLoopNum());
    }
    state.SetComplexityN(int64_t(t.faces.size()));
    state.counters["faces"] = double(t.faces.size());
}
BENCHMARK(BM_SolidFromFaceSet)->Apply(meshSides)->Unit(benchmark::kMillisecond)->Complexity();

void BM_MakeSolidSphere(benchmark::State& state) {
    const int d = int(state.range(0));
    zj_DataBase db;
    zj_Modify solid(&db);
    solid.makeSphere(d, 1.0);
    for (auto _ : state) {
        solid.makeSphere(d, 1.0);
        benchmark::DoNotOptimize(solid.getLoopNum());
    }
    state.SetComplexityN(int64_t(solid.getLoopNum()));
    state.counters["faces"] = solid.getLoopNum();
}
BENCHMARK(BM_MakeSolidSphere)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->Complexity();

// A triangulated sphere of division 64 (65 536 triangles); state.range(0) contractions with
// recording on, each edge the next contractable one in ID order, then one undo of them all.
void BM_ContractEdgesThenUndo(benchmark::State& state) {
    const int wanted = int(state.range(0));
    zj_DataBase db;
    zj_Modify solid(&db);
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        solid.SetHistoryRecording(false);
        solid.makeSphere(64, 1.0);
        std::vector<zj_Loop*> quads;
        for (zj_Loop* l = solid.getNextLoop(nullptr); l; l = solid.getNextLoop(l))
            if (solid.getHalfCountOnLoop(l) == 4) quads.push_back(l);
        for (zj_Loop* l : quads) {
            zj_Half* h = l->getOneHalf();
            solid.separateLoop(h, h->getNextHalf()->getNextHalf()->getNextHalf());
        }
        solid.SetHistoryRecording(true);
        const int lastID = solid.getLastEdge()->getID();
        state.ResumeTiming();

        done = 0;
        for (int id = 1; id <= lastID && done < wanted; id += 3) {
            zj_Edge* e = solid.getEdge(id);
            if (e && solid.isContractableEdge(e) && solid.ContractEdge(e, true)) ++done;
        }
        solid.MarkHistory();
        bool undone = solid.UndoToMark();
        benchmark::DoNotOptimize(undone);
    }
    if (done < wanted) state.SkipWithError("too few contractable edges");
    state.SetComplexityN(wanted);
    state.counters["contractions"] = done;
}
BENCHMARK(BM_ContractEdgesThenUndo)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
