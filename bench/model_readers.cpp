// The model and motion readers side by side with Assimp, the importer a user would pick
// instead, on the same generated files: ASCII STL, DXF 3DFACE and BVH at two sizes each, with
// and without merging equal positions; SMF, VRML 2.0 and Metasequoia (which Assimp does not
// read in these forms) alone, at two sizes, to show their growth. Our readers deliver into a
// target that takes the lists as they are, so both sides stop at the parsed mesh: Assimp's
// scene without post-processing, our position and face lists. At the end the ratios are
// printed: ours / Assimp (below 1 means ours is faster) and our merge / our plain read.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "core/zj_BaseObject.h"
#include "core/zj_MatAdmin.h"
#include "format/zj_BVHMotion.h"
#include "format/zj_DXFParser.h"
#include "format/zj_MQOParser.h"
#include "format/zj_SMFParser.h"
#include "format/zj_STLParser.h"
#include "format/zj_VRMLParser.h"
#include "shape/zj_ParserData.h"
#include "tests/zj_NoFileSlots.h"

namespace {

// Takes the lists as a reader hands them over and keeps only their sizes.
class Sink : public zj_NoFileSlots<zj_ParserData> {
public:
    // setMatAdmin runs in the constructor body, after the palette member has been constructed, so
    // the pointer it receives is to a live object owned by this Sink.
    Sink() : zj_NoFileSlots(ZJ_SHAPE) { setMatAdmin(&palette); }
    // Records only how many positions and faces arrive and copies nothing, so the timing covers
    // parsing alone. A null list counts as 0, and the result is always true, so a read never fails
    // here.
    bool buildFromLists(const std::vector<zj_Vector>* p, const std::vector<std::vector<int>>* f,
                        const std::vector<int>*, int) override {
        positions = p ? p->size() : 0;
        faces = f ? f->size() : 0;
        return true;
    }
    void prepareBuild() override {}

    size_t positions = 0, faces = 0;

private:
    // Each Sink owns its own palette, which lives exactly as long as the Sink.
    zj_MatAdmin palette;
};

// A wavy n x n grid: neighbouring triangles share corners, as in a real mesh, so merging
// finds six triangles around most positions.
struct Grid {
    // Points are spaced 0.01 apart in x and y; z is a low sine-cosine wave, so no two grid points
    // share a position.
    explicit Grid(int side) : n(side) {}
    double x(int i) const { return i * 0.01; }
    double y(int j) const { return j * 0.01; }
    double z(int i, int j) const { return 0.1 * std::sin(i * 0.05) * std::cos(j * 0.07); }
    int n;
};

std::string folder() {
    // The lambda runs once; the folder gets the process id in its name and is created on the first
    // call.
    static const std::string dir = [] {
        const std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("zj_bench_models_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

struct RemoveFolder {
    // Reached when main's cleanup object goes out of scope, which removes every generated file.
    // The error_code overload of remove_all keeps the destructor from throwing.
    ~RemoveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder(), ec);
    }
};

struct File {
    // The file is closed when File goes out of scope, so each generator's output is complete
    // before any reader opens it. A failed open leaves f null.
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "w")) {}
    ~File() {
        if (f) std::fclose(f);
    }
    std::FILE* f;
};

// ASCII STL with about `facets` triangles, numbers as writers print them ("%e").
std::string makeSTL(int facets) {
    const std::string path = folder() + "/grid_" + std::to_string(facets) + ".stl";
    // A file already made for this size in this run is reused, so each size is written once,
    // however many benchmarks read it.
    if (std::filesystem::exists(path)) return path;
    // Side is int(sqrt(facets / 2)) + 1 and each of the (side - 1)^2 cells gives two triangles.
    // For 20000: side 101, so 100 * 100 * 2 = 20000 triangles. For 200000: side 317, so 199,712
    // triangles.
    const Grid g(int(std::sqrt(facets / 2.0)) + 1);
    File out(path);
    std::fprintf(out.f, "solid grid\n");
    auto corner = [&](int i, int j) {
        std::fprintf(out.f, "      vertex %e %e %e\n", g.x(i), g.y(j), g.z(i, j));
    };
    for (int i = 0; i + 1 < g.n; ++i)
        for (int j = 0; j + 1 < g.n; ++j)
            for (int t = 0; t < 2; ++t) {
                // Every facet gets the same (0, 0, 1) normal; the two triangles of cell (i, j) are
                // (i,j),(i+1,j),(i+1,j+1) and (i,j),(i+1,j+1),(i,j+1).
                std::fprintf(out.f,
                             "  facet normal 0.000000e+00 0.000000e+00 1.000000e+00\n    outer loop\n");
                corner(i, j);
                if (t == 0) {
                    corner(i + 1, j);
                    corner(i + 1, j + 1);
                } else {
                    corner(i + 1, j + 1);
                    corner(i, j + 1);
                }
                std::fprintf(out.f, "    endloop\n  endfacet\n");
            }
    std::fprintf(out.f, "endsolid grid\n");
    return path;
}

// DXF ENTITIES section of about `count` four-corner 3DFACEs.
std::string makeDXF(int count) {
    const std::string path = folder() + "/grid_" + std::to_string(count) + ".dxf";
    if (std::filesystem::exists(path)) return path;
    // One quad per cell. For 10000: side 101, so 10,000 faces. For 100000: side 317, so 316^2 =
    // 99,856 faces.
    const Grid g(int(std::sqrt(double(count))) + 1);
    File out(path);
    std::fprintf(out.f, "  0\nSECTION\n  2\nENTITIES\n");
    for (int i = 0; i + 1 < g.n; ++i)
        for (int j = 0; j + 1 < g.n; ++j) {
            std::fprintf(out.f, "  0\n3DFACE\n  8\n0\n");
            // The corners go around the cell in order: (i,j), (i+1,j), (i+1,j+1), (i,j+1).
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            for (int k = 0; k < 4; ++k)
                std::fprintf(out.f, " 1%d\n%.6f\n 2%d\n%.6f\n 3%d\n%.6f\n", k, g.x(ci[k]), k, g.y(cj[k]), k,
                             g.z(ci[k], cj[k]));
        }
    std::fprintf(out.f, "  0\nENDSEC\n  0\nEOF\n");
    return path;
}

// A 31-joint skeleton (root with six channels, joints with three) and `frames` frames.
std::string makeBVH(int frames) {
    const std::string path = folder() + "/walk_" + std::to_string(frames) + ".bvh";
    if (std::filesystem::exists(path)) return path;
    File out(path);
    // Five chains of six joints plus the root give 31 joints. The frame width is 6 + 3 * 5 * 6 =
    // 96 channel values.
    const int chains = 5, depth = 6;
    std::fprintf(out.f,
                 "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0.000000 0.000000 0.000000\n"
                 "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Yrotation Xrotation\n");
    for (int c = 0; c < chains; ++c) {
        // Joint d of a chain is nested inside joint d - 1 and indented by d + 1 spaces; its braces
        // stay open until the closing loop below.
        for (int d = 0; d < depth; ++d)
            std::fprintf(out.f,
                         "%*sJOINT j%d_%d\n%*s{\n%*sOFFSET %.6f %.6f %.6f\n"
                         "%*sCHANNELS 3 Zrotation Yrotation Xrotation\n",
                         d + 1, "", c, d, d + 1, "", d + 2, "", 1.5 * c, 2.0 + d, -0.5 * d, d + 2, "");
        std::fprintf(out.f, "%*sEnd Site\n%*s{\n%*sOFFSET 0.000000 1.000000 0.000000\n%*s}\n", depth + 1, "",
                     depth + 1, "", depth + 2, "", depth + 1, "");
        // Closes the chain's six open joints from the deepest (d = 5) back out to d = 0.
        for (int d = depth; d-- > 0;) std::fprintf(out.f, "%*s}\n", d + 1, "");
    }
    std::fprintf(out.f, "}\nMOTION\nFrames: %d\nFrame Time: 0.008333\n", frames);
    const int channels = 6 + 3 * chains * depth;
    for (int f = 0; f < frames; ++f) {
        for (int k = 0; k < channels; ++k)
            std::fprintf(out.f, "%s%.4f", k ? " " : "", 40.0 * std::sin(0.01 * f + 0.3 * k));
        std::fprintf(out.f, "\n");
    }
    return path;
}

std::string makeSMF(int faces) {
    const std::string path = folder() + "/grid_" + std::to_string(faces) + ".smf";
    if (std::filesystem::exists(path)) return path;
    const Grid g(int(std::sqrt(faces / 2.0)) + 1);
    File out(path);
    // The header states the vertex and face counts. For 20000: side 101 gives 10,201 vertices and
    // 20,000 faces.
    std::fprintf(out.f, "#$SMF 1.0\n#$vertices %d\n#$faces %d\n", g.n * g.n, 2 * (g.n - 1) * (g.n - 1));
    for (int i = 0; i < g.n; ++i)
        for (int j = 0; j < g.n; ++j) std::fprintf(out.f, "v %f %f %f\n", g.x(i), g.y(j), g.z(i, j));
    for (int i = 0; i + 1 < g.n; ++i)
        for (int j = 0; j + 1 < g.n; ++j) {
            // SMF indices start at 1, so 1 is added here; a is point (i, j), b is the point one
            // row further, (i+1, j).
            const int a = i * g.n + j + 1, b = a + g.n;
            std::fprintf(out.f, "f %d %d %d\nf %d %d %d\n", a, b, b + 1, a, b + 1, a + 1);
        }
    return path;
}

std::string makeVRML(int faces) {
    const std::string path = folder() + "/grid_" + std::to_string(faces) + ".wrl";
    if (std::filesystem::exists(path)) return path;
    const Grid g(int(std::sqrt(faces / 2.0)) + 1);
    File out(path);
    std::fprintf(out.f,
                 "#VRML V2.0 utf8\n\nShape {\n\tgeometry IndexedFaceSet {\n"
                 "\t\tcoord Coordinate {\n\t\t\tpoint [\n");
    for (int i = 0; i < g.n; ++i)
        for (int j = 0; j < g.n; ++j) std::fprintf(out.f, "\t\t\t\t%f %f %f,\n", g.x(i), g.y(j), g.z(i, j));
    std::fprintf(out.f, "\t\t\t]\n\t\t}\n\t\tcoordIndex [\n");
    for (int i = 0; i + 1 < g.n; ++i)
        for (int j = 0; j + 1 < g.n; ++j) {
            // Indices start at 0 here, and -1 ends each face in coordIndex.
            const int a = i * g.n + j, b = a + g.n;
            std::fprintf(out.f, "\t\t\t%d, %d, %d, -1, %d, %d, %d, -1,\n", a, b, b + 1, a, b + 1, a + 1);
        }
    std::fprintf(out.f, "\t\t]\n\t}\n}\n");
    return path;
}

std::string makeMQO(int faces) {
    const std::string path = folder() + "/grid_" + std::to_string(faces) + ".mqo";
    if (std::filesystem::exists(path)) return path;
    const Grid g(int(std::sqrt(faces / 2.0)) + 1);
    File out(path);
    // One material and one object named obj1, the name that BM_MQO_Ours asks the reader for.
    std::fprintf(out.f,
                 "Metasequoia Document\nFormat Text Ver 1.0\n\n"
                 "Material 1 {\n\t\"mat1\" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600) "
                 "emi(0.000) spc(0.000) power(5.00)\n}\nObject \"obj1\" {\n\tvertex %d {\n",
                 g.n * g.n);
    for (int i = 0; i < g.n; ++i)
        for (int j = 0; j < g.n; ++j) std::fprintf(out.f, "\t\t%.4f %.4f %.4f\n", g.x(i), g.y(j), g.z(i, j));
    std::fprintf(out.f, "\t}\n\tface %d {\n", 2 * (g.n - 1) * (g.n - 1));
    for (int i = 0; i + 1 < g.n; ++i)
        for (int j = 0; j + 1 < g.n; ++j) {
            const int a = i * g.n + j, b = a + g.n;
            std::fprintf(out.f, "\t\t3 V(%d %d %d) M(0)\n\t\t3 V(%d %d %d) M(0)\n", a, b, b + 1, a, b + 1,
                         a + 1);
        }
    std::fprintf(out.f, "\t}\n}\nEof\n");
    return path;
}

void assimpRead(benchmark::State& state, const std::string& path, unsigned flags) {
    size_t vertices = 0;
    for (auto _ : state) {
        // A new importer in every round, so nothing parsed in one round is kept for the next.
        // Flags of 0 leave Assimp's scene without post-processing.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, flags);
        if (!scene) {
            // On the first failed read the run is marked with Assimp's own message and the loop is
            // left.
            state.SkipWithError(importer.GetErrorString());
            return;
        }
        vertices = 0;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) vertices += scene->mMeshes[m]->mNumVertices;
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = double(vertices);
    // N is the requested size, not the count read back, so both sides fit complexity against the
    // same numbers.
    state.SetComplexityN(state.range(0));
}

template <class Read>
void oursRead(benchmark::State& state, Read read) {
    // One Sink serves all rounds; the lambda builds a fresh parser each round, so parser setup is
    // part of the timing.
    Sink sink;
    for (auto _ : state) {
        if (!read(sink)) {
            state.SkipWithError("the reader refused the file");
            return;
        }
        benchmark::DoNotOptimize(sink.positions);
    }
    state.counters["vertices"] = double(sink.positions);
    state.SetComplexityN(state.range(0));
}

// ---- ASCII STL ----
void BM_STL_Ours(benchmark::State& s) {
    const std::string path = makeSTL(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_STLParser r;
        r.setTarget(&t);
        return r.readSTLFile(path, false, 0);
    });
}
void BM_STL_Assimp(benchmark::State& s) { assimpRead(s, makeSTL(int(s.range(0))), 0); }
void BM_STL_OursMerge(benchmark::State& s) {
    const std::string path = makeSTL(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_STLParser r;
        r.setTarget(&t);
        // Differs from BM_STL_Ours only in passing true as the second argument.
        return r.readSTLFile(path, true, 0);
    });
}
void BM_STL_AssimpMerge(benchmark::State& s) {
    // Assimp's post-process step that joins identical vertices, as the counterpart of our merging
    // read.
    assimpRead(s, makeSTL(int(s.range(0))), aiProcess_JoinIdenticalVertices);
}

// ---- DXF 3DFACE ----
void BM_DXF_Ours(benchmark::State& s) {
    const std::string path = makeDXF(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_DXFParser r;
        r.setTarget(&t);
        return r.readDXFFile(path, false);
    });
}
void BM_DXF_Assimp(benchmark::State& s) { assimpRead(s, makeDXF(int(s.range(0))), 0); }
void BM_DXF_OursMerge(benchmark::State& s) {
    const std::string path = makeDXF(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_DXFParser r;
        r.setTarget(&t);
        return r.readDXFFile(path, true);
    });
}
void BM_DXF_AssimpMerge(benchmark::State& s) {
    assimpRead(s, makeDXF(int(s.range(0))), aiProcess_JoinIdenticalVertices);
}

// ---- BVH ----
void BM_BVH_Ours(benchmark::State& s) {
    const std::string path = makeBVH(int(s.range(0)));
    int frames = 0;
    // The motion reader is timed in its own loop because it does not deliver into a Sink; its
    // frame count is what gets kept.
    for (auto _ : s) {
        zj_BVHMotion motion;
        if (!motion.readFile(path)) {
            s.SkipWithError("the reader refused the file");
            return;
        }
        frames = motion.getFrameCount();
        benchmark::DoNotOptimize(frames);
    }
    s.counters["frames"] = frames;
    s.SetComplexityN(s.range(0));
}
void BM_BVH_Assimp(benchmark::State& s) { assimpRead(s, makeBVH(int(s.range(0))), 0); }

// ---- formats read by ours alone ----
void BM_SMF_Ours(benchmark::State& s) {
    const std::string path = makeSMF(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_SMFParser r;
        r.setTarget(&t);
        return r.readSMFFile(path);
    });
}
void BM_VRML_Ours(benchmark::State& s) {
    const std::string path = makeVRML(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_VRMLParser r;
        r.setTarget(&t);
        return r.readVRMLFile(path, false, false);
    });
}
void BM_VRML_OursMerge(benchmark::State& s) {
    const std::string path = makeVRML(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_VRMLParser r;
        r.setTarget(&t);
        return r.readVRMLFile(path, false, true);
    });
}
void BM_MQO_Ours(benchmark::State& s) {
    const std::string path = makeMQO(int(s.range(0)));
    oursRead(s, [&](Sink& t) {
        zj_MQOParser r;
        r.setTarget(&t);
        // obj1 matches the object name that makeMQO writes.
        return r.readMQOFile(path, "obj1", -1, 1);
    });
}

// Registers one benchmark at two sizes, in milliseconds, with a linear complexity fit across them.
#define ZJ_PAIR(name, small, large) \
    BENCHMARK(name)->Arg(small)->Arg(large)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)

// Each format's sizes are shared by its ours and Assimp entries, so RatioReporter finds matching
// names such as BM_STL_Ours/20000 and BM_STL_Assimp/20000.
ZJ_PAIR(BM_STL_Ours, 20000, 200000);
ZJ_PAIR(BM_STL_Assimp, 20000, 200000);
ZJ_PAIR(BM_STL_OursMerge, 20000, 200000);
ZJ_PAIR(BM_STL_AssimpMerge, 20000, 200000);
ZJ_PAIR(BM_DXF_Ours, 10000, 100000);
ZJ_PAIR(BM_DXF_Assimp, 10000, 100000);
ZJ_PAIR(BM_DXF_OursMerge, 10000, 100000);
ZJ_PAIR(BM_DXF_AssimpMerge, 10000, 100000);
ZJ_PAIR(BM_BVH_Ours, 1000, 10000);
ZJ_PAIR(BM_BVH_Assimp, 1000, 10000);
ZJ_PAIR(BM_SMF_Ours, 20000, 200000);
ZJ_PAIR(BM_VRML_Ours, 20000, 200000);
ZJ_PAIR(BM_VRML_OursMerge, 20000, 200000);
ZJ_PAIR(BM_MQO_Ours, 20000, 200000);

// A file of eight triangles: what a read costs beyond its text (opening, buffers, setting up).
void BM_TinySTL_Ours(benchmark::State& s) { BM_STL_Ours(s); }
void BM_TinySTL_Assimp(benchmark::State& s) { BM_STL_Assimp(s); }
// With size 8, makeSTL gets side int(sqrt(4)) + 1 = 3, giving 2 * 2 * 2 = 8 triangles. The names
// BM_TinySTL_Ours/8 and BM_TinySTL_Assimp/8 also get a ratio line.
BENCHMARK(BM_TinySTL_Ours)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TinySTL_Assimp)->Arg(8)->Unit(benchmark::kMicrosecond);

// Keeps every run's CPU time (the median when runs are repeated) and prints the ratios
// after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Runs that ended in error are left out, so they produce no ratio.
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            // A median replaces whatever single-run time was stored under that name and marks the
            // name, so iteration runs never overwrite it afterwards. Without repetitions, the last
            // iteration run stands.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                cpu[name] = r.GetAdjustedCPUTime();
                medians.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !medians.count(name)) {
                cpu[name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        // The base Finalize is called first so the ratios print after the table.
        ConsoleReporter::Finalize();
        std::printf("\nRatios of CPU time (below 1: the first is faster)\n");
        for (const auto& entry : cpu) {
            const std::string& name = entry.first;  // BM_<format>_<reader>/<size>
            const size_t slash = name.find('/');
            // The search starts at index 3, past "BM_". For BM_STL_OursMerge/20000: under = 6,
            // format STL, reader OursMerge, size /20000.
            const size_t under = name.find('_', 3);
            // Names without a slash or a second underscore cannot be split this way and are
            // skipped.
            if (slash == std::string::npos || under == std::string::npos) continue;
            const std::string format = name.substr(3, under - 3);
            const std::string reader = name.substr(under + 1, slash - under - 1);
            const std::string size = name.substr(slash);
            auto other = [&](const char* who) {
                auto it = cpu.find("BM_" + format + "_" + who + size);
                // A missing partner gives 0.0, which each test below treats as absent.
                return it == cpu.end() ? 0.0 : it->second;
            };
            if (reader == "Ours" && other("Assimp") > 0)
                std::printf("  %-5s %8s  ours / Assimp             %.2f\n", format.c_str(), size.c_str() + 1,
                            entry.second / other("Assimp"));
            if (reader == "OursMerge" && other("AssimpMerge") > 0)
                std::printf("  %-5s %8s  ours merge / Assimp merge %.2f\n", format.c_str(), size.c_str() + 1,
                            entry.second / other("AssimpMerge"));
            if (reader == "OursMerge" && other("Ours") > 0)
                std::printf("  %-5s %8s  ours merge / ours plain   %.2f\n", format.c_str(), size.c_str() + 1,
                            entry.second / other("Ours"));
        }
    }

private:
    // An ordered map, so the ratio lines print sorted by benchmark name.
    std::map<std::string, double> cpu;
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    // Declared first so that it is destroyed last, after the reporter, when main returns, and the
    // generated files are removed then.
    RemoveFolder cleanup;
    benchmark::Initialize(&argc, argv);
    // Any argument the library does not recognise ends the program with status 1 before anything
    // runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // The custom reporter prints the normal table and then the ratios.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
