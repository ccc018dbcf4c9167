// Costs of building face-set spheres and of renewing normals after vertex moves. Both are
// meant to grow linearly with the mesh: the counts are reported as N so that Google
// Benchmark fits the complexity.

#include <benchmark/benchmark.h>

#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_Sphere.h"

namespace {

// Divide counts 64 ... 512: 16k to 4.2M triangles.
void sphereDivides(benchmark::internal::Benchmark* b) {
    for (int d : {64, 128, 256, 512}) b->Arg(d);
}

void BM_BuildSphere(benchmark::State& state) {
    const int d = int(state.range(0));
    zj_IndexFaceSet mesh;
    // One build first, so the loop measures rebuilding rather than the first touch of
    // fresh pages, which on a loaded machine varies more than the work itself.
    mesh.buildSphere(d, 50);
    for (auto _ : state) {
        mesh.buildSphere(d, 50);
        benchmark::DoNotOptimize(mesh.getFaceNormalArray().data());
    }
    state.SetComplexityN(mesh.getFaceCount());
    state.counters["faces"] = mesh.getFaceCount();
}
BENCHMARK(BM_BuildSphere)->Apply(sphereDivides)->Unit(benchmark::kMillisecond)->Complexity();

// Every vertex moved (a skinned pose), then the vertex normals renewed.
void BM_MoveAllThenUpdateNormals(benchmark::State& state) {
    const int d = int(state.range(0));
    zj_Sphere sphere(d, 50);
    const int n = sphere.getVertexCount();
    // The first incremental update makes the vertex-to-face lists once; keep that out.
    sphere.moveVertex(0, sphere.getVertex(0), 0);
    sphere.updateVertexNormals();
    double scale = 1.0;
    for (auto _ : state) {
        scale = scale > 1.5 ? 1.0 : scale * 1.01;
        for (int v = 0; v < n; ++v) {
            zj_Vector p = sphere.getVertex(v);
            p.y *= scale;
            sphere.moveVertex(v, p, 0);
        }
        sphere.updateVertexNormals();
        benchmark::DoNotOptimize(sphere.getVertexNormalArray().data());
    }
    state.SetComplexityN(sphere.getFaceCount());
    state.counters["vertices"] = n;
}
BENCHMARK(BM_MoveAllThenUpdateNormals)->Apply(sphereDivides)->Unit(benchmark::kMillisecond)->Complexity();

// One vertex in 64 moved: the update touches only the faces around them.
void BM_MoveSomeThenUpdateNormals(benchmark::State& state) {
    const int d = int(state.range(0));
    zj_Sphere sphere(d, 50);
    const int n = sphere.getVertexCount();
    sphere.moveVertex(0, sphere.getVertex(0), 0);
    sphere.updateVertexNormals();
    double lift = 0;
    for (auto _ : state) {
        lift = lift > 1 ? 0 : lift + 0.01;
        for (int v = 0; v < n; v += 64) {
            zj_Vector p = sphere.getVertex(v);
            p.x += lift;
            sphere.moveVertex(v, p, 0);
        }
        sphere.updateVertexNormals();
        benchmark::DoNotOptimize(sphere.getVertexNormalArray().data());
    }
    state.SetComplexityN(sphere.getFaceCount());
}
BENCHMARK(BM_MoveSomeThenUpdateNormals)->Apply(sphereDivides)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
