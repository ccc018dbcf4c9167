// Loop tessellation and polygon building of the solid modeller, for comparing later changes.
// Ear clipping tests every side of the remaining polygon for each candidate ear, so a convex
// n-gon costs O(n^2) and a comb with many reflex corners more.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/zj_Vector.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Modify.h"

namespace {

std::vector<zj_Vector> regularPolygon(int n) {
    std::vector<zj_Vector> p;
    const double kPi = std::acos(-1.0);
    for (int i = 0; i < n; ++i) p.emplace_back(std::cos(2 * kPi * i / n), std::sin(2 * kPi * i / n), 0);
    return p;
}

// A comb: teeth along the top edge, each tooth one reflex and two convex corners.
std::vector<zj_Vector> comb(int teeth) {
    std::vector<zj_Vector> p;
    p.emplace_back(0, 0, 0);
    p.emplace_back(2.0 * teeth, 0, 0);
    for (int t = teeth - 1; t >= 0; --t) {
        p.emplace_back(2.0 * t + 2, 3, 0);
        p.emplace_back(2.0 * t + 1, 3, 0);
        p.emplace_back(2.0 * t + 1, 1, 0);
    }
    p.back() = zj_Vector(0, 3, 0);
    return p;
}

void tessellate(benchmark::State& state, const std::vector<zj_Vector>& pos) {
    zj_DataBase db;
    zj_Modify solid(&db);
    zj_Loop* loop = solid.makePolygon(&pos, false, true);
    if (!loop) {
        state.SkipWithError("polygon not built");
        return;
    }
    for (auto _ : state) {
        loop->InvalidateData();
        bool ok = loop->isTesselated();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["triangles"] = double(loop->getTesselateIndex().size() / 3);
}

void BM_TessellateRegularPolygon(benchmark::State& state) {
    tessellate(state, regularPolygon(int(state.range(0))));
}
BENCHMARK(BM_TessellateRegularPolygon)->RangeMultiplier(4)->Range(4, 1024);

void BM_TessellateComb(benchmark::State& state) { tessellate(state, comb(int(state.range(0)))); }
// Larger combs (64 teeth) are refused with "Tesselate Error": the fan cut from the far base
// corner leaves a sliver whose diagonals lie within the point-on-segment tolerance of its sides.
BENCHMARK(BM_TessellateComb)->RangeMultiplier(2)->Range(2, 32);

void BM_BuildPolygon(benchmark::State& state) {
    const std::vector<zj_Vector> pos = regularPolygon(int(state.range(0)));
    zj_DataBase db;
    zj_Modify solid(&db);
    for (auto _ : state) {
        zj_Loop* loop = solid.makePolygon(&pos, false, true);
        benchmark::DoNotOptimize(loop);
    }
}
BENCHMARK(BM_BuildPolygon)->Range(8, 512);

}  // namespace
