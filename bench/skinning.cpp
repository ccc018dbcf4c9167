// Costs of the skinned face set: posing every vertex from four bones per frame, and reading
// a generated .x text file. Both are meant to grow linearly with the vertex count, which is
// reported as N so that Google Benchmark fits the complexity.
//
// The reads run side by side with Assimp's .x importer, the one a user would pick instead.
// Both stop at the parsed mesh there: our reader hands its lists to a target that keeps them,
// Assimp runs without post-processing. Only this benchmark links Assimp, never the toolkit.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "format/zj_D3DXParser.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_ParserData.h"
#include "tests/zj_NoFileSlots.h"

namespace {

constexpr int kBones = 4;
constexpr int kKeys = 24;

// A strip of n vertices (n a multiple of 3 is not needed: triangles (i, i+1, i+2) for every
// third i) inside Frame Root with four child bones. With `skin`, every vertex is weighted
// 0.25 on each bone, and an animation set turns each bone about its own axis over kKeys ticks.
std::string generateX(int n, bool skin) {
    std::string text = "xof 0303txt 0032\nFrame Root {\n";
    text +=
        "  FrameTransformMatrix {\n    1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n  "
        "}\n";
    for (int b = 0; b < kBones; ++b) {
        text += "  Frame Bone" + std::to_string(b) + " {\n";
        text += "    FrameTransformMatrix {\n      1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0," +
                std::to_string(b) + ".0,0.0,0.0,1.0;;\n    }\n  }\n";
    }
    text += "  Mesh Strip {\n    " + std::to_string(n) + ";\n";
    char line[96];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "    %.6f;%.6f;%.6f;%s\n", i * 0.001, std::sin(i * 0.01),
                      std::cos(i * 0.01), i + 1 < n ? "," : ";");
        text += line;
    }
    const int faces = n / 3;
    text += "    " + std::to_string(faces) + ";\n";
    for (int f = 0; f < faces; ++f) {
        std::snprintf(line, sizeof line, "    3;%d,%d,%d;%s\n", 3 * f, 3 * f + 1, 3 * f + 2,
                      f + 1 < faces ? "," : ";");
        text += line;
    }
    if (skin) {
        for (int b = 0; b < kBones; ++b) {
            text += "    SkinWeights {\n      \"Bone" + std::to_string(b) + "\";\n      " +
                    std::to_string(n) + ";\n";
            for (int i = 0; i < n; ++i) text += "      " + std::to_string(i) + (i + 1 < n ? ",\n" : ";\n");
            for (int i = 0; i < n; ++i) text += i + 1 < n ? "      0.25,\n" : "      0.25;\n";
            text += "      1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n    }\n";
        }
    }
    text += "  }\n}\n";
    if (skin) {
        text += "AnimationSet Turn {\n";
        for (int b = 0; b < kBones; ++b) {
            text += "  Animation {\n    { Bone" + std::to_string(b) + " }\n";
            text += "    AnimationKey {\n      0;\n      " + std::to_string(kKeys) + ";\n";
            for (int k = 0; k < kKeys; ++k) {
                const double half = 0.5 * 0.1 * k * (b + 1);
                std::snprintf(line, sizeof line, "      %d;4;%.6f,0.0,%.6f,0.0;;%s\n", k, -std::cos(half),
                              std::sin(half), k + 1 < kKeys ? "," : ";");
                text += line;
            }
            text += "    }\n    AnimationKey {\n      1;\n      1;\n      0;3;1.0,1.0,1.0;;;\n    }\n";
            text += "    AnimationKey {\n      2;\n      1;\n      0;3;" + std::to_string(b) +
                    ".0,0.0,0.0;;;\n    }\n  }\n";
        }
        text += "}\n";
    }
    return text;
}

// The generated files, removed with their folder when the program ends.
struct ScratchFolder {
    ScratchFolder() {
        char pattern[] = "/tmp/zj_bench_x_XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) dir = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

// Writes the file once per size and kind.
std::string fileFor(int n, bool skin) {
    static const ScratchFolder scratch;
    const std::string path =
        (scratch.dir / ((skin ? "skin_" : "plain_") + std::to_string(n) + ".x")).string();
    if (!std::filesystem::exists(path)) {
        const std::string text = generateX(n, skin);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return path;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    return path;
}

// One pose of every vertex from its four bones (the controller's frames first, then every
// vertex moved), at a time between two keys so the slerp runs too.
void BM_PoseSkinnedMesh(benchmark::State& state) {
    const int n = int(state.range(0));
    zj_IndexFaceSet mesh;
    if (!mesh.loadD3DX(fileFor(n, true), "", 1)) {
        state.SkipWithError("the generated file did not load");
        return;
    }
    double t = 0.5;
    for (auto _ : state) {
        mesh.setAnimationTime(t);
        t = t + 1.0 < kKeys - 1 ? t + 1.0 : 0.5;
        benchmark::DoNotOptimize(mesh.getPositionArray().data());
    }
    state.SetComplexityN(n);
    state.counters["vertices/s"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PoseSkinnedMesh)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Times `read(path)` on the generated file of state.range(0) vertices (with skin data when
// `skin`); a read that returns false stops the benchmark with `failure`. Reports the vertex
// count as N and, with `countBytes`, the file's bytes as the bytes processed.
template <class Read>
void timeReads(benchmark::State& state, bool skin, bool countBytes, const char* failure, Read read) {
    const int n = int(state.range(0));
    const std::string path = fileFor(n, skin);
    for (auto _ : state) {
        if (!read(path)) {
            state.SkipWithError(failure);
            return;
        }
    }
    state.SetComplexityN(n);
    if (countBytes)
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}

// The file sizes of the plain reads, in vertices.
void plainReadSizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// Reads into a face set (normals included); false when the file did not load.
bool loadFaceSet(const std::string& path) {
    zj_IndexFaceSet mesh;
    if (!mesh.loadD3DX(path, "", 1)) return false;
    benchmark::DoNotOptimize(mesh.getPositionArray().data());
    return true;
}

// Reading a .x text file of n vertices and n / 3 triangles into a face set, without skin data.
void BM_LoadXFile(benchmark::State& state) {
    timeReads(state, false, true, "the generated file did not load", loadFaceSet);
}
BENCHMARK(BM_LoadXFile)->Apply(plainReadSizes);

// The same read with four bones of weights and an animation set over every vertex.
void BM_LoadSkinnedXFile(benchmark::State& state) {
    timeReads(state, true, false, "the generated file did not load", loadFaceSet);
}
BENCHMARK(BM_LoadSkinnedXFile)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A reader target that only keeps the lists it is given, so a read stops at the parsed mesh.
class KeepLists : public zj_NoFileSlots<zj_ParserData> {
public:
    KeepLists() : zj_NoFileSlots(ZJ_SHAPE) {}
    bool buildFromLists(const std::vector<zj_Vector>* p, const std::vector<std::vector<int>>* f,
                        const std::vector<int>*, int) override {
        vertices = p ? p->size() : 0;
        faces = f ? f->size() : 0;
        return true;
    }
    void prepareBuild() override {}

    size_t vertices = 0;
    size_t faces = 0;
};

void BM_ParseXFile(benchmark::State& state) {
    timeReads(state, false, true, "the generated file did not parse", [](const std::string& path) {
        KeepLists target;
        zj_D3DXParser reader;
        reader.setTarget(&target);
        if (!reader.readD3DXFile(path, "", -1, 1) || target.vertices == 0) return false;
        benchmark::DoNotOptimize(target.faces);
        return true;
    });
}
BENCHMARK(BM_ParseXFile)->Apply(plainReadSizes);

void BM_ParseXFile_Assimp(benchmark::State& state) {
    timeReads(state, false, true, "Assimp did not read the generated file", [](const std::string& path) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        if (!scene || scene->mNumMeshes == 0 || scene->mMeshes[0]->mNumVertices == 0) return false;
        benchmark::DoNotOptimize(scene->mMeshes[0]->mVertices);
        return true;
    });
}
BENCHMARK(BM_ParseXFile_Assimp)->Apply(plainReadSizes);

}  // namespace
