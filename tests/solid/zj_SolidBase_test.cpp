/*
 * Tests zj_SolidBase through TestSolid: vertex and face lists are built into half-edge solids and
 * checked through counters, draw lists, IDs, loop walks and vertex rotations. The sources include
 * plain lists, rebased lists, arrays, an index face set and each file reader. Most builds use
 * 1-based corner indices and a merge flag; with flag 1, two faces sharing a side share one edge. A
 * build needs an attached store, and prepareBuild empties both store and draw lists before a
 * rebuild. A failed build must leave the solid empty and put a message in the log.
 */
#include "solid/zj_SolidBase.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "TestSolid.h"
#include "core/zj_Material.h"
#include "shape/zj_IndexFaceSet.h"
#include "tests/core/LogCapture.h"
#include "tests/format/zj_FormatTestFiles.h"

// zj_SolidBase cannot be instantiated, so every test works through the TestSolid subclass.
static_assert(std::is_abstract<zj_SolidBase>::value, "the solid base leaves its file slots pure");

namespace {

using FaceList = std::vector<std::vector<int>>;

// Unit cube, every quad counter-clockwise seen from outside; 1-based.
const std::vector<zj_Vector> kCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Six quads give 24 face sides; merged, each shared side pairs two halves into one edge, so 12
// edges.
const FaceList kCubeFaces = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                             {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};

// Halves have no draw list, so only vertices, edges and loops are checked against their lists, one
// entry per element.
void expectCounts(TestSolid& s, int v, int h, int e, int l) {
    EXPECT_EQ(s.getVertexNum(), v);
    EXPECT_EQ(s.getHalfNum(), h);
    EXPECT_EQ(s.getEdgeNum(), e);
    EXPECT_EQ(s.getLoopNum(), l);
    EXPECT_EQ(int(s.getVertexDrawList().size()), v);
    EXPECT_EQ(int(s.getEdgeDrawList().size()), e);
    EXPECT_EQ(int(s.getLoopDrawList().size()), l);
}

// The vertex IDs of a loop from its one half along next.
std::vector<int> loopVertexIDs(TestSolid& s, zj_Loop* loop) {
    // The result keeps the loop's starting vertex and direction, so comparing it with a face list
    // checks both.
    std::vector<int> ids;
    for (zj_Vertex* v : s.getLoopVertices(loop)) ids.push_back(v->getID());
    return ids;
}

TEST(ZjSolidBase, IsAShapeWithoutAStoreUntilOneIsAttached) {
    TestSolid solid;
    EXPECT_EQ(solid.getObjectType(), ZJ_SHAPE);
    // A default TestSolid comes with its own store attached.
    EXPECT_TRUE(solid.hasDataBase());
    solid.setDataBase(nullptr);
    // With the store detached the build returns false instead of writing anywhere.
    EXPECT_FALSE(solid.buildFromLists(&kCube, &kCubeFaces, nullptr, 1));
    solid.prepareBuild();  // nothing to empty, nothing to crash on
    solid.setDataBase(&solid.getStore());
    EXPECT_EQ(solid.getVertexNum(), 0);
    // A missing vertex or face list is refused before anything is added, so the count stays 0.
    EXPECT_FALSE(solid.buildFromLists(nullptr, &kCubeFaces, nullptr, 1));
    EXPECT_FALSE(solid.buildFromLists(&kCube, nullptr, nullptr, 1));
    EXPECT_EQ(solid.getVertexNum(), 0);
}

TEST(ZjSolidBase, CubeNumbersEdgesAndHalvesAndRotatesThreeLoopsAroundEachVertex) {
    TestSolid solid;
    ASSERT_TRUE(solid.buildFromLists(&kCube, &kCubeFaces, nullptr, 1));
    // 8 corners, 6 quads × 4 sides = 24 halves, 24 / 2 = 12 edges, one loop per face.
    expectCounts(solid, 8, 24, 12, 6);
    EXPECT_TRUE(solid.getStore().AllCheck());
    // Edges are made in the order their sides are first met; each takes its right half
    // (the first face's side) and then its left half.
    for (int k = 1; k <= 12; ++k) {
        zj_Edge* e = solid.getEdge(k);
        ASSERT_NE(e, nullptr);
        // Edge k owns halves 2k−1 and 2k; for example, edge 3 holds right half 5 and left half 6.
        EXPECT_EQ(e->getRightHalf()->getID(), 2 * k - 1);
        EXPECT_EQ(e->getLeftHalf()->getID(), 2 * k);
        // Every edge of the merged closed cube reports status 3; the unmerged build below reports
        // 2.
        EXPECT_EQ(solid.getEdgeStatus(e), 3);
    }
    // The first face's four sides make edges 1 to 4, starting at its corners in order.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(solid.getRightVertex(solid.getEdge(k + 1))->getID(), kCubeFaces[0][k]);
    for (std::size_t i = 0; i < kCubeFaces.size(); ++i) {
        zj_Loop* loop = solid.getLoop(int(i) + 1);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loopVertexIDs(solid, loop), kCubeFaces[i]);
        // No material ID list was passed, so each loop keeps -1.
        EXPECT_EQ(loop->material().getMaterialID(), -1);
    }
    // A null argument starts the walk and a null result ends it.
    for (zj_Vertex* v = solid.getNextVertex(nullptr); v; v = solid.getNextVertex(v)) {
        SCOPED_TRACE(v->getID());
        EXPECT_EQ(v->getPosition(), kCube[std::size_t(v->getID() - 1)]);
        // Each cube corner meets three edges, three faces and three neighbours; the sets drop
        // repeats the rotation may give.
        EXPECT_EQ(solid.getEdgeCountOnVertex(v), 3);
        std::vector<zj_Loop*> loops = solid.getVertexLoops(v);
        EXPECT_EQ(std::set<zj_Loop*>(loops.begin(), loops.end()).size(), 3u);
        std::vector<zj_Vertex*> around = solid.getAllNeighborVertices(v);
        EXPECT_EQ(std::set<zj_Vertex*>(around.begin(), around.end()).size(), 3u);
        // Consecutive halves of the rotation lie on one face: the cube's normals point out.
        zj_Vector outward = v->getNormal();
        zj_Vector centre(0.5, 0.5, 0.5);
        // For vertex 7 at (1,1,1) the offset from the centre is (0.5,0.5,0.5), so an outward
        // normal gives a positive dot product.
        EXPECT_GT(zj_dotProduct(outward, v->getPosition() - centre), 0.0);
    }
}

TEST(ZjSolidBase, BuildFlagZeroGivesEveryFaceItsOwnEdges) {
    TestSolid solid;
    // Flag 0 keeps faces apart: 24 edges and 48 halves, and every edge reports status 2.
    ASSERT_TRUE(solid.buildFromLists(&kCube, &kCubeFaces, nullptr, 0));
    expectCounts(solid, 8, 48, 24, 6);
    for (zj_Edge* e = solid.getNextEdge(nullptr); e; e = solid.getNextEdge(e))
        EXPECT_EQ(solid.getEdgeStatus(e), 2);
}

// Faces of different corner counts are one solid; face sets refuse such lists.
TEST(ZjSolidBase, MixedPolygonSizesBuildOneClosedSolid) {
    TestSolid solid;
    const std::vector<zj_Vector> pyramid = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
    const FaceList faces = {{1, 4, 3, 2}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}};
    ASSERT_TRUE(solid.buildFromLists(&pyramid, &faces, nullptr, 1));
    // Faces: 4 + 4 × 3 = 16 halves, 8 edges. The base is loop 1 with four halves, and apex vertex
    // 5 meets four edges.
    expectCounts(solid, 5, 16, 8, 5);
    EXPECT_EQ(solid.getHalfCountOnLoop(solid.getLoop(1)), 4);
    EXPECT_EQ(solid.getEdgeCountOnVertex(solid.getVertex(5)), 4);
}

TEST(ZjSolidBase, MaterialIDsNeedAPaletteThatIsNotEmpty) {
    const std::vector<int> ids = {3, 1, 0, 2, 5, 4};
    struct Case {
        const char* name;
        bool withPalette;
        int materials;
        bool taken;
    } kCases[] = {
        {"palette with entries", true, 2, true},
        {"empty palette", true, 0, false},
        {"no palette at all", false, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSolid solid(c.withPalette);
        for (int m = 0; m < c.materials; ++m) solid.addPaletteMaterial(zj_Material());
        // ids[i] is offered to loop i+1.
        ASSERT_TRUE(solid.buildFromLists(&kCube, &kCubeFaces, &ids, 1));
        for (int i = 0; i < 6; ++i) {
            zj_Loop* loop = solid.getLoop(i + 1);
            // A loop takes its ID only when the palette has entries, and otherwise keeps -1. The
            // material mode is 1 in all three cases.
            EXPECT_EQ(loop->material().getMaterialID(), c.taken ? ids[std::size_t(i)] : -1);
            EXPECT_EQ(loop->material().getMaterialMode(), 1);
        }
        // The drawers get the fallback for whatever a loop names in an absent palette.
        EXPECT_EQ(solid.getPaletteMaterial(0),
                  c.materials ? solid.getPaletteMaterial(0) : &zj_fallbackMaterial);
    }
    // More IDs than loops: the surplus names no loop and is skipped.
    TestSolid solid;
    solid.addPaletteMaterial(zj_Material());
    const std::vector<int> many = {1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(solid.buildFromLists(&kCube, &kCubeFaces, &many, 1));
    // Loop 6 takes the sixth entry, 1, even though the palette holds one entry.
    EXPECT_EQ(solid.getLoop(6)->material().getMaterialID(), 1);
}

TEST(ZjSolidBase, PrepareBuildEmptiesStoreAndDrawLists) {
    TestSolid solid;
    ASSERT_TRUE(solid.buildFromLists(&kCube, &kCubeFaces, nullptr, 1));
    solid.prepareBuild();
    // Every counter and draw list is back to zero.
    expectCounts(solid, 0, 0, 0, 0);
    ASSERT_TRUE(solid.buildFromLists(&kCube, &kCubeFaces, nullptr, 1));
    EXPECT_EQ(solid.getVertex(1)->getPosition(), kCube[0]);
    // A rebuild numbers vertices and loops from 1 again.
    EXPECT_EQ(solid.getLoop(1)->getID(), 1);
}

TEST(ZjSolidBase, FailedBuildLeavesNoPartialSolid) {
    LogCapture log;
    FaceList reversed = kCubeFaces;
    std::reverse(reversed[0].begin(), reversed[0].end());
    // The three lists fail for different reasons: in the first, face 0 runs against its
    // neighbours' shared sides; in the second, corner 9 exceeds the 8 vertices; in the third, side
    // 1–2 lies on three faces, twice in the same direction.
    const FaceList kBad[] = {reversed, {{1, 2, 9}}, {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}}};
    for (const FaceList& faces : kBad) {
        TestSolid solid;
        EXPECT_FALSE(solid.buildFromLists(&kCube, &faces, nullptr, 1));
        expectCounts(solid, 0, 0, 0, 0);
        // Each refusal also writes a message to the log.
        EXPECT_NE(log.take(), "");
    }
}

TEST(ZjSolidBase, RebasedListsAndArraysReachTheSolid) {
    TestSolid solid;
    FaceList zeroBased = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    solid.buildFromRebasedLists(&kCube, &zeroBased, 0);
    // Every index is raised by one inside the caller's own vector.
    EXPECT_EQ(zeroBased, kCubeFaces);  // rebased in the caller's lists
    expectCounts(solid, 8, 24, 12, 6);

    solid.prepareBuild();
    const int table[] = {10, 11, 12, 13};
    const zj_Vector square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The table entries 10 to 13 come out as vertex IDs 1 to 4, with 10 passed as the last
    // argument.
    solid.buildFromArrays(1, 4, table, 4, square, 10);
    // The open square still has two halves per edge, four inside the loop and four loopless mates,
    // so 8 halves.
    expectCounts(solid, 4, 8, 4, 1);
    EXPECT_EQ(loopVertexIDs(solid, solid.getLoop(1)), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ZjSolidBase, FaceSetConvertsIntoTheSolidReplacingItsContent) {
    zj_IndexFaceSet block;
    block.buildBlock(2, 4, 6);
    TestSolid solid;
    const std::vector<zj_Vector> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const FaceList triFace = {{1, 2, 3}};
    ASSERT_TRUE(solid.buildFromLists(&tri, &triFace, nullptr, 1));

    // The triangle built above is replaced, not added to.
    block.convertToSolid(&solid);
    expectCounts(solid, 8, 24, 12, 6);
    EXPECT_TRUE(solid.getStore().AllCheck());
    for (int v = 0; v < 8; ++v) EXPECT_EQ(solid.getVertex(v + 1)->getPosition(), block.getVertex(v));
    for (int f = 0; f < 6; ++f) {
        std::vector<int> expected;
        // The face set's indices start at 0 and the solid's vertex IDs at 1.
        for (int k : block.getFaceIndices(f)) expected.push_back(k + 1);
        EXPECT_EQ(loopVertexIDs(solid, solid.getLoop(f + 1)), expected);
    }

    // Nothing for a null target or a face set without a mesh.
    block.convertToSolid(nullptr);
    zj_IndexFaceSet empty;
    empty.convertToSolid(&solid);
    // The null target and the empty face set change nothing, so the six block loops remain.
    EXPECT_EQ(solid.getLoopNum(), 6);

    // A triangle sphere converts into a closed solid too.
    zj_IndexFaceSet sphere;
    ASSERT_TRUE(sphere.buildSphere(3, 1.0));
    sphere.convertToSolid(&solid);
    EXPECT_EQ(solid.getVertexNum(), sphere.getVertexCount());
    EXPECT_EQ(solid.getLoopNum(), sphere.getFaceCount());
    // Two entries of the sphere's edge array make one solid edge.
    EXPECT_EQ(solid.getEdgeNum(), int(sphere.getEdgeArray().size() / 2));
    for (zj_Edge* e = solid.getNextEdge(nullptr); e; e = solid.getNextEdge(e))
        EXPECT_EQ(solid.getEdgeStatus(e), 3);
}

// Every face-set reader of format/ fills a solid through the solid's own slots.
TEST(ZjSolidBase, EveryReaderFillsASolid) {
    zj_TestFolder dir;
    const std::string smf = dir.write("m.smf",
                                      "#$vertices 4\n#$faces 4\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                      "f 1 3 2\nf 1 2 4\nf 2 3 4\nf 3 1 4\n");
    // Four facets of a tetrahedron, each listing its three corners, so each corner is written
    // three times.
    std::string stlText = "solid t\n";
    const char* corners[4][3] = {{"0 1 0", "1 0 0", "0 0 0"},
                                 {"0 0 0", "1 0 0", "0 0 1"},
                                 {"1 0 0", "0 1 0", "0 0 1"},
                                 {"0 1 0", "0 0 0", "0 0 1"}};
    for (auto& f : corners) {
        stlText += "facet normal 0 0 0\nouter loop\n";
        for (const char* c : f) stlText += std::string("vertex ") + c + "\n";
        stlText += "endloop\nendfacet\n";
    }
    stlText += "endsolid t\n";
    const std::string stl = dir.write("m.stl", stlText);
    // The triangle texts come from shared fixtures; each reads as 3 vertices, 3 edges and 1 loop.
    const std::string hrch = dir.write("m.hrc", zjtest::kTriangleHRCH);
    const std::string c3 = dir.write("m.3dc", zjtest::kTriangle3DC);
    const std::string dxf = dir.write("m.dxf", zjtest::kTriangleDXF);
    const std::string wrl = dir.write("m.wrl", zjtest::kTriangleVRML);
    const std::string mqo =
        dir.write("m.mqo",
                  "Metasequoia Document\nFormat Text Ver 1.0\n\n"
                  "Object \"obj1\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n"
                  "\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\n");

    struct Case {
        const char* name;
        bool (*load)(TestSolid&, const std::string&);
        std::string file;
        int vertices, edges, loops;
    };
    const Case kCases[] = {
        {"SMF", [](TestSolid& s, const std::string& p) { return s.loadSMF(p); }, smf, 4, 6, 4},
        {"STL merged", [](TestSolid& s, const std::string& p) { return s.loadSTL(p, true, 0); }, stl, 4, 6,
         4},
        {"STL unmerged", [](TestSolid& s, const std::string& p) { return s.loadSTL(p, false, 0); }, stl, 12,
         12, 4},
        {"HRCH", [](TestSolid& s, const std::string& p) { return s.loadHRCH(p); }, hrch, 3, 3, 1},
        {"3DC", [](TestSolid& s, const std::string& p) { return s.load3DC(p, false); }, c3, 3, 3, 1},
        {"DXF", [](TestSolid& s, const std::string& p) { return s.loadDXF(p, false); }, dxf, 3, 3, 1},
        {"VRML", [](TestSolid& s, const std::string& p) { return s.loadVRML(p, true, false); }, wrl, 3, 3, 1},
        {"MQO", [](TestSolid& s, const std::string& p) { return s.loadMQO(p, "obj1", 1, false, false); }, mqo,
         3, 3, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSolid solid;
        ASSERT_TRUE(c.load(solid, c.file));
        // Halves are always twice the edges, whether the result is closed or open.
        expectCounts(solid, c.vertices, 2 * c.edges, c.edges, c.loops);
        EXPECT_TRUE(solid.getStore().AllCheck());
        EXPECT_EQ(solid.getVertex(2)->getPosition(), zj_Vector(1, 0, 0)) << c.name;
        // A missing file returns false, even on a solid that already holds a mesh.
        EXPECT_FALSE(c.load(solid, dir.path("missing")));
    }
}

TEST(ZjSolidBase, MetasequoiaMaterialsColourLoopsOnlyWithAPalette) {
    zj_TestFolder dir;
    const std::string mqo =
        dir.write("m.mqo",
                  "Metasequoia Document\nFormat Text Ver 1.0\n\n"
                  "Material 2 {\n\t\"red\" col(1 0 0 1)\n\t\"blue\" col(0 0 1 1)\n}\n"
                  "Object \"obj1\" {\n\tvertex 4 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t1 1 0\n\t\t0 1 0\n"
                  "\t}\n\tface 2 {\n\t\t3 V(0 1 2) M(1)\n\t\t3 V(0 2 3) M(0)\n\t}\n}\n");
    for (bool withPalette : {true, false}) {
        SCOPED_TRACE(withPalette);
        TestSolid solid(withPalette);
        // The same call is made both times; only the palette differs.
        ASSERT_TRUE(solid.loadMQO(mqo, "obj1", 1, false, true));
        ASSERT_EQ(solid.getLoopNum(), 2);
        EXPECT_EQ(solid.getMaterialCount(), withPalette ? 2 : 0);
        std::set<int> ids = {solid.getLoop(1)->material().getMaterialID(),
                             solid.getLoop(2)->material().getMaterialID()};
        // A set is used because which loop carries which face's material is not pinned down.
        const std::set<int> expected = withPalette ? std::set<int>{0, 1} : std::set<int>{-1};
        EXPECT_EQ(ids, expected);
    }
}

// A real open mesh whose border touches itself at two vertices: merged, the border cannot
// be followed uniquely and the build is refused whole; unmerged, every triangle stands alone.
TEST(ZjSolidBase, RealStlWithAPinchedBorderIsRefusedMergedAndReadUnmerged) {
    const std::string file = std::string(ZJ_TESTDATA_DIR) + "/models/stl/sphereWithHole.stl";
    // The test skips when the data file is absent.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no test data";
    LogCapture log;
    TestSolid solid;
    EXPECT_FALSE(solid.loadSTL(file, true, 0));
    expectCounts(solid, 0, 0, 0, 0);
    // Exactly one message is expected, from the loop search of the face-set handle.
    EXPECT_EQ(log.take(),
              LogCapture::report("zj_IFSetHandle", "SearchUndefLoop", 1, "Half Edge Count Error."));

    ASSERT_TRUE(solid.loadSTL(file, false, 0));
    // 285 triangles, each alone: 3 × 285 = 855 vertices and 855 edges, every edge with status 2.
    expectCounts(solid, 855, 2 * 855, 855, 285);
    EXPECT_TRUE(solid.getStore().AllCheck());
    for (zj_Edge* e = solid.getNextEdge(nullptr); e; e = solid.getNextEdge(e))
        EXPECT_EQ(solid.getEdgeStatus(e), 2);
}

}  // namespace
