// Hot operations of the math core, for comparing later changes.
#include <benchmark/benchmark.h>

#include "core/zj_HVector.h"
#include "core/zj_Matrix.h"
#include "core/zj_MatrixAdmin.h"
#include "core/zj_Plane.h"
#include "core/zj_Quaternion.h"
#include "core/zj_Vector.h"

namespace {

// Fills a zj_Matrix from a fixed 4x4 table, row by row through operator[], so BM_LUInverse inverts
// a full matrix rather than a rotation with a translation.
zj_Matrix generalMatrix() {
    zj_Matrix m;
    const double v[4][4] = {{2, -1, 0, 3}, {1, 3, -2, 0}, {0, 5, 1, -1}, {4, 0, 2, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = v[i][j];
    return m;
}

void BM_VectorArithmetic(benchmark::State& state) {
    zj_Vector a(1, 2, 3), b(-0.5, 0.25, 4);
    for (auto _ : state) {
        // Passing both inputs through DoNotOptimize on every round keeps the compiler from
        // computing the constant expression once and lifting it out of the loop.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        zj_Vector c = zj_crossProduct(a, b) * 0.5 + (a - b) / 3.0;
        double d = zj_dotProduct(c, a);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_VectorArithmetic);

void BM_VectorNormalize(benchmark::State& state) {
    zj_Vector a(1, 2, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        // normalize is called on a fresh copy, so every round starts from (1, 2, 3) and not from a
        // vector that an earlier round already scaled.
        zj_Vector c = a;
        bool ok = c.normalize();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_VectorNormalize);

void BM_VectorOrdering(benchmark::State& state) {
    // b differs from a by only 5e-13 in x, besides 0.5 in z, so the comparison is timed on a
    // near-equal pair.
    zj_Vector a(1, 2, 3), b(1 + 5e-13, 2, 3.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        bool lt = a < b;
        benchmark::DoNotOptimize(lt);
    }
}
BENCHMARK(BM_VectorOrdering);

void BM_MatrixProduct(benchmark::State& state) {
    // a holds only a rotation and b only a translation, so their product has both parts filled.
    zj_OrthoMatrix a, b;
    a.setAngle(0.3, 0.4, 0.5);
    b.setTranslation(1, 2, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        zj_OrthoMatrix c = a * b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_MatrixProduct);

void BM_MatrixTimesHVector(benchmark::State& state) {
    zj_OrthoMatrix a;
    a.setAngle(0.3, 0.4, 0.5);
    zj_HVector h(zj_Vector(1, 2, 3), 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(h);
        zj_HVector r = a * h;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixTimesHVector);

void BM_SetAngle(benchmark::State& state) {
    zj_OrthoMatrix a;
    double h = 0.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(h);
        a.setAngle(h, 0.4, 0.5);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_SetAngle);

void BM_RigidInverse(benchmark::State& state) {
    zj_OrthoMatrix a;
    a.setAngle(0.3, 0.4, 0.5);
    // Puts a nonzero entry in a[0][3], so a is more than the pure rotation that setAngle built
    // when getInverse works on it.
    a[0][3] = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        zj_OrthoMatrix inv = a.getInverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_RigidInverse);

void BM_LUInverse(benchmark::State& state) {
    zj_Matrix m = generalMatrix();
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        zj_Matrix inv = m.getInverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_LUInverse);

void BM_QuaternionSlerp(benchmark::State& state) {
    zj_Quaternion a, b;
    a.setAngle(0.1, 0.2, 0.3);
    b.setAngle(1.5, -0.4, 2.0);
    // t goes through DoNotOptimize each round so slerp cannot be folded into a constant result.
    double t = 0.37;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        zj_Quaternion r = zj_slerp(a, b, t);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_QuaternionGetAngle(benchmark::State& state) {
    zj_Quaternion a;
    a.setAngle(0.3, 0.4, 0.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        zj_Angle r = a.getAngle();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_QuaternionGetAngle);

void BM_SegmentCrossing(benchmark::State& state) {
    // The p segment runs along x from 0 to 2 and the q segment along y from -1 to 1 at x = 1, so
    // the two meet at (1, 0, 0).
    zj_Vector p1(0, 0, 0), p2(2, 0, 0), q1(1, -1, 0), q2(1, 1, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p1);
        bool c = zj_isSegmentCrossing(p1, p2, q1, q2, false);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SegmentCrossing);

void BM_PlacementLoRotateWithVec(benchmark::State& state) {
    zj_MatrixAdmin m;
    m.glSetPosition(1, 2, 3);
    for (auto _ : state) {
        // m is rotated again by 0.01 on every round and never reset, so each call starts from the
        // pose the last one left.
        m.loRotateWithVec(zj_Vector(0, 0, 0), 1, 0.01);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_PlacementLoRotateWithVec);

}  // namespace
