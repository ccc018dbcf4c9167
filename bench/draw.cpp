// Cost of one drawn frame of N sphere models (the game's ball shape, shared, smooth and lit
// by one light) in array mode and in immediate mode, so the engine's cost per model can be
// followed. Needs a display: run under xvfb-run. Each iteration draws the frame and waits
// for GL to finish it (glFinish), so rasterisation on the software renderer is included.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>

#include "core/zj_Light.h"
#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "shape/zj_Block.h"
#include "shape/zj_Sphere.h"
#include "view/zj_DrawEngine.h"
#include "view/zj_Window.h"

namespace {

struct Stage {
    Fl_Window top{0, 0, 512, 512, "Host"};
    zj_Window* view;
    zj_Sphere sphere{4, 5};
    zj_Block block{4, 4, 4};
    zj_Light lightShape{0};
    zj_Model light{&lightShape};
    std::vector<std::unique_ptr<zj_Model>> models;
    zj_Scene scene;

    Stage() {
        view = new zj_Window(0, 0, 512, 512, "ZJ Window");
        top.end();
        top.show();
        while (!view->isDrawn()) Fl::wait(0.01);
        zj_Material white;
        white.setDiffuse(1.0f, 1.0f, 1.0f);
        light.setMaterial(white);
        light.glVec(-1, -1, -2);
        scene.addModel(&light);
        view->setScene(&scene);
    }

    void fill(int count, bool smoothSpheres) {
        for (auto& m : models) scene.removeModel(m.get());
        models.clear();
        int side = 1;
        while (side * side < count) ++side;
        for (int i = 0; i < count; ++i) {
            auto model = std::make_unique<zj_Model>(smoothSpheres ? static_cast<zj_Shape*>(&sphere)
                                                                  : static_cast<zj_Shape*>(&block));
            model->setSmoothShading(smoothSpheres);
            double x = (i % side - side / 2.0) * 12.0, y = (i / side - side / 2.0) * 12.0;
            model->glSetPosition(x, y, -side * 14.0);
            scene.addModel(model.get());
            models.push_back(std::move(model));
        }
    }
};

Stage* stage() {
    static Stage* s = std::getenv("DISPLAY") ? new Stage : nullptr;
    return s;
}

void drawFrames(benchmark::State& state, bool arrays, bool smooth) {
    Stage* s = stage();
    if (!s) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    int count = static_cast<int>(state.range(0));
    s->fill(count, smooth);
    s->view->setArrayMode(arrays);
    s->view->make_current();
    zj_DrawEngine& engine = s->view->getEngine();
    // Warm-up: normals, projection and the software renderer's compiled state variants,
    // which are built on first use and would otherwise be charged to the first benchmark.
    for (int i = 0; i < 10; ++i) {
        engine.drawFrame(false);
        glFinish();
    }
    for (auto _ : state) {
        engine.drawFrame(false);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);  // models per second
    // Seconds per model drawn (shown with SI prefixes, e.g. 1.5u = 1.5 microseconds).
    state.counters["per_model"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SmoothSpheresArrays(benchmark::State& state) { drawFrames(state, true, true); }
void BM_SmoothSpheresImmediate(benchmark::State& state) { drawFrames(state, false, true); }
void BM_FlatBlocks(benchmark::State& state) { drawFrames(state, false, false); }

// 100 to 10,000 models per frame.
void frameSizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_SmoothSpheresArrays)->Apply(frameSizes);
BENCHMARK(BM_SmoothSpheresImmediate)->Apply(frameSizes);
BENCHMARK(BM_FlatBlocks)->Apply(frameSizes);
