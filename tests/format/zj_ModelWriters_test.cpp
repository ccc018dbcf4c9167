/*
 * Saves index face sets and test solids through the VRML, STL, DXF and MQO writers into a
 * temporary folder, then checks the text against exact strings or fragments and often loads it
 * back through the matching reader. The helpers in the first anonymous namespace build face sets
 * from 1-based index lists. The VRML, STL and DXF cases also cover null sources and missing
 * folders. A large grid and /dev/full make sure a full disk is reported both while writing and at
 * close. The solid tests share one square pyramid, whose vertex IDs 1 to 5 and loop IDs 1 to 5
 * follow the order of the build lists.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/zj_Material.h"
#include "format/zj_DXFWriter.h"
#include "format/zj_MQOWriter.h"
#include "format/zj_STLWriter.h"
#include "format/zj_VRMLWriter.h"
#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_Loop.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"
#include "tests/format/zj_FormatTestFiles.h"
#include "tests/solid/TestSolid.h"

namespace {

using FaceList = std::vector<std::vector<int>>;

// Builds a face set from 1-based faces.
void build(zj_IndexFaceSet& fs, const std::vector<zj_Vector>& points, const FaceList& faces) {
    // ASSERT_TRUE inside a helper returns only from the helper, so a failed build does not stop
    // the calling test.
    ASSERT_TRUE(fs.buildFromLists(&points, &faces, nullptr, true));
}

// The corners run counter-clockwise when seen from +z, so the face normal points along +z.
void unitTriangle(zj_IndexFaceSet& fs) { build(fs, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}}); }

// Two unit squares that share the edge between 1-based vertices 2 and 3. Their 0-based faces are
// {0, 1, 2, 3} and {1, 4, 5, 2}.
void twoQuads(zj_IndexFaceSet& fs) {
    build(fs, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
          {{1, 2, 3, 4}, {2, 5, 6, 3}});
}

// True when part occurs anywhere in text. Most VRML checks match fragments because the whole
// document is long.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The STL text of the triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) under one facet normal.
std::string triangleSTL(const std::string& normal) {
    // The expected file names the solid "design" and prints every coordinate in %e form with six
    // decimals. Only the normal differs between the face set case and the solid case.
    return "solid design\n"
           " facet normal " +
           normal +
           "\n"
           "  outer loop\n"
           "   vertex 0.000000e+00 0.000000e+00 0.000000e+00\n"
           "   vertex 1.000000e+00 0.000000e+00 0.000000e+00\n"
           "   vertex 0.000000e+00 1.000000e+00 0.000000e+00\n"
           "  endloop\n"
           " endfacet\n"
           "endsolid design\n";
}

}  // namespace

// No material and no split. The point and coordIndex blocks are still written but stay empty, and
// the appearance and TimeSensor nodes are left out.
TEST(ZjVRMLWriter, EmptyFaceSetGivesEmptyBlocks) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    ASSERT_TRUE(fs.saveVRML(dir.path("e.wrl"), nullptr, false));
    const std::string text = zj_TestFolder::read(dir.path("e.wrl"));
    // 28 is the length of the header: 15 characters for the version line, two newlines and 11 for
    // "Transform {".
    EXPECT_EQ(text.compare(0, 28, "#VRML V2.0 utf8\n\nTransform {"), 0);
    EXPECT_TRUE(contains(text, "\t\t\t\t\tpoint [\n\t\t\t\t\t]\n"));
    EXPECT_TRUE(contains(text, "\t\t\t\tcoordIndex [\n\t\t\t\t]\n"));
    EXPECT_FALSE(contains(text, "appearance"));
    EXPECT_FALSE(contains(text, "TimeSensor"));
    EXPECT_TRUE(contains(text, "\t\tNavigationInfo {\n\t\t\tspeed 5.0\n\t\t\ttype \"EXAMINE\"\n"));
}

// The material is written with its shininess scaled. A shininess of 64 comes out as 0.500000.
TEST(ZjVRMLWriter, MaterialAndQuadSplit) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    twoQuads(fs);
    zj_Material m;
    m.setShininess(64.0);
    m.setDiffuse(1.0, 0.5, 0.0);
    ASSERT_TRUE(fs.saveVRML(dir.path("q.wrl"), &m, true));
    std::string text = zj_TestFolder::read(dir.path("q.wrl"));
    EXPECT_TRUE(contains(text, "\t\t\t\t\tshininess\t0.500000\n"));
    EXPECT_TRUE(contains(text, "\t\t\t\t\tdiffuseColor\t1.000000 0.500000 0.000000\n"));
    // With splitting on, each quad (c0, c1, c2, c3) becomes (c0, c1, c3) and (c3, c1, c2). For the
    // second quad {1, 4, 5, 2} that gives (1, 4, 2) and (2, 4, 5). The last entry has no trailing
    // comma.
    EXPECT_TRUE(contains(text,
                         "\t\t\t\t\t\t0, 1, 3, -1,\n\t\t\t\t\t\t3, 1, 2, -1,\n"
                         "\t\t\t\t\t\t1, 4, 2, -1,\n\t\t\t\t\t\t2, 4, 5, -1\n\t\t\t\t]"));
    // The last point, vertex 5 at (2, 1, 0), closes the point list without a comma.
    EXPECT_TRUE(contains(text, "\t\t\t\t\t\t2.000000 1.000000 0.000000\n\t\t\t\t\t]"));

    // Without splitting, each quad is written whole, with its four indices before the -1
    // terminator.
    ASSERT_TRUE(fs.saveVRML(dir.path("w.wrl"), nullptr, false));
    text = zj_TestFolder::read(dir.path("w.wrl"));
    EXPECT_TRUE(contains(text, "\t\t\t\t\t\t0, 1, 2, 3, -1,\n\t\t\t\t\t\t1, 4, 5, 2, -1\n"));
}

// The overload that takes key times and key positions adds a CoordinateInterpolator before the
// Shape, plus a TimeSensor and two ROUTEs at the end of the document.
TEST(ZjVRMLWriter, AnimatedDocument) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    unitTriangle(fs);
    const std::vector<double> times = {0.0, 0.5};
    const std::vector<zj_Vector> keys = {{1, 2, 3}, {4, 5, 6}};
    ASSERT_TRUE(fs.saveVRML(dir.path("a.wrl"), &times, &keys, nullptr, false));
    std::string text = zj_TestFolder::read(dir.path("a.wrl"));
    EXPECT_TRUE(contains(text,
                         "\t\tDEF CI CoordinateInterpolator {\n\t\t\tkey [\n"
                         "\t\t\t\t0.000000,\n\t\t\t\t0.500000\n\t\t\t]\n"
                         "\t\t\tkeyValue [\n\t\t\t\t1.000000 2.000000 3.000000,\n"
                         "\t\t\t\t4.000000 5.000000 6.000000\n\t\t\t]\n\t\t}\n\t\tShape {"));
    // The animated tail: a looping 5-second TimeSensor drives the interpolator, and the
    // interpolator drives the coordinate node C.
    const std::string tail =
        "\t\tDEF TS TimeSensor {\n\t\t\tcycleInterval 5.0\n\t\t\tloop TRUE\n"
        "\t\t}\n\t]\n}\nROUTE CI.value_changed TO C.point\n"
        "ROUTE TS.fraction_changed TO CI.set_fraction\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // With null times, the interpolator is left out, but the TimeSensor and the ROUTEs are still
    // written.
    ASSERT_TRUE(fs.saveVRML(dir.path("b.wrl"), nullptr, &keys, nullptr, false));
    text = zj_TestFolder::read(dir.path("b.wrl"));
    EXPECT_FALSE(contains(text, "CoordinateInterpolator"));
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    const std::vector<double> noTimes;
    const std::vector<zj_Vector> noKeys;
    // Empty time and key lists still produce the interpolator, with empty key and keyValue blocks.
    ASSERT_TRUE(fs.saveVRML(dir.path("c.wrl"), &noTimes, &noKeys, nullptr, false));
    text = zj_TestFolder::read(dir.path("c.wrl"));
    EXPECT_TRUE(contains(text, "\t\t\tkey [\n\t\t\t]\n\t\t\tkeyValue [\n\t\t\t]\n"));
}

TEST(ZjVRMLWriter, RoundTripThroughTheReader) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    twoQuads(fs);
    zj_Material m;
    m.setShininess(64.0);
    ASSERT_TRUE(fs.saveVRML(dir.path("r.wrl"), &m, false));
    zj_IndexFaceSet back;
    // The reload gives the same six vertices and two faces in the same order, so positions and
    // indices can be compared one by one.
    ASSERT_TRUE(back.loadVRML(dir.path("r.wrl"), true, false));
    ASSERT_EQ(back.getVertexCount(), 6);
    ASSERT_EQ(back.getFaceCount(), 2);
    for (int v = 0; v < 6; ++v) EXPECT_EQ(back.getVertex(v), fs.getVertex(v));
    EXPECT_EQ(back.getFaceIndices(1), fs.getFaceIndices(1));
    EXPECT_EQ(back.getFaceMaterialID(0), 0);
    // The writer scales shininess into VRML's 0 ... 1; the reader stores it unscaled.
    EXPECT_FLOAT_EQ(back.getPaletteMaterial(0)->getShininess(), 0.5f);
    EXPECT_EQ(back.getPaletteMode(), 2);

    // Split quads come back as triangles.
    ASSERT_TRUE(fs.saveVRML(dir.path("s.wrl"), nullptr, true));
    zj_IndexFaceSet split;
    ASSERT_TRUE(split.loadVRML(dir.path("s.wrl"), false, true));
    EXPECT_EQ(split.getFaceCount(), 4);
    EXPECT_EQ(split.getFaceType(), 1);
}

TEST(ZjSTLWriter, FacetsNormalsAndRoundTrip) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    unitTriangle(fs);
    ASSERT_TRUE(fs.saveSTL(dir.path("t.stl")));
    // (1, 0, 0) x (-1, 1, 0) has y = 0 * -1 - 1 * 0, a negative zero.
    EXPECT_EQ(zj_TestFolder::read(dir.path("t.stl")), triangleSTL("0.000000e+00 -0.000000e+00 1.000000e+00"));

    zj_IndexFaceSet flat;
    // All three corners are the same point, so the cross product is zero. For a face set, the zero
    // normal is written and the save still succeeds.
    build(flat, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{1, 2, 3}});
    ASSERT_TRUE(flat.saveSTL(dir.path("d.stl")));
    EXPECT_TRUE(contains(zj_TestFolder::read(dir.path("d.stl")),
                         " facet normal 0.000000e+00 0.000000e+00 0.000000e+00\n"));

    zj_IndexFaceSet empty;
    ASSERT_TRUE(empty.saveSTL(dir.path("e.stl")));
    // An empty face set writes only the opening and closing solid lines.
    EXPECT_EQ(zj_TestFolder::read(dir.path("e.stl")), "solid design\nendsolid design\n");

    zj_IndexFaceSet quads;
    twoQuads(quads);
    ASSERT_TRUE(quads.saveSTL(dir.path("q.stl")));
    zj_IndexFaceSet back;
    // STL stores corners per facet. Getting six vertices back shows that the shared corners were
    // merged again. Comparing corners one by one shows that the quads kept their corner order.
    ASSERT_TRUE(back.loadSTL(dir.path("q.stl"), true, 0.0));
    EXPECT_EQ(back.getVertexCount(), 6);
    EXPECT_EQ(back.getFaceType(), 2);
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(back.getVertex(back.getFaceVertex(f, k)), quads.getVertex(quads.getFaceVertex(f, k)));
}

TEST(ZjDXFWriter, TriangleFlagAndRoundTrip) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    unitTriangle(fs);
    // Every DXF file starts with the ENTITIES section header and a 999 comment line, and ends with
    // ENDSEC and EOF.
    const std::string head = " 0\nSECTION\n 2\nENTITIES\n 999\nCreated By Zeljora ToolKit\n";
    const std::string face =
        " 0\n3DFACE\n 8\nlayer1\n"
        " 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n"
        " 11\n1.000000\n 21\n0.000000\n 31\n0.000000\n"
        " 12\n0.000000\n 22\n1.000000\n 32\n0.000000\n";
    // The fourth corner of a 3DFACE (codes 13/23/33). With the flag false, a triangle repeats its
    // third corner here. With the flag true, the fourth corner is left out.
    const std::string repeat = " 13\n0.000000\n 23\n1.000000\n 33\n0.000000\n";
    const std::string tail = " 0\nENDSEC\n 0\nEOF\n";
    ASSERT_TRUE(fs.saveDXF(dir.path("f.dxf"), false));
    EXPECT_EQ(zj_TestFolder::read(dir.path("f.dxf")), head + face + repeat + tail);
    ASSERT_TRUE(fs.saveDXF(dir.path("t.dxf"), true));
    EXPECT_EQ(zj_TestFolder::read(dir.path("t.dxf")), head + face + tail);

    zj_IndexFaceSet empty;
    ASSERT_TRUE(empty.saveDXF(dir.path("e.dxf"), false));
    EXPECT_EQ(zj_TestFolder::read(dir.path("e.dxf")), head + tail);

    // Written with the repeated corner, read back as a triangle; quads stay quads.
    zj_IndexFaceSet back;
    // The file with the repeated corner loads back as a triangle, and the corner keeps its
    // position (0, 1, 0).
    ASSERT_TRUE(back.loadDXF(dir.path("f.dxf"), true));
    EXPECT_EQ(back.getFaceType(), 1);
    EXPECT_EQ(back.getVertex(2), zj_Vector(0, 1, 0));
    zj_IndexFaceSet quads;
    twoQuads(quads);
    ASSERT_TRUE(quads.saveDXF(dir.path("q.dxf"), false));
    zj_IndexFaceSet backQuads;
    ASSERT_TRUE(backQuads.loadDXF(dir.path("q.dxf"), true));
    EXPECT_EQ(backQuads.getFaceType(), 2);
    EXPECT_EQ(backQuads.getVertexCount(), 6);
}

TEST(ZjMQOWriter, LinesAndDocument) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    // Vertices are printed with four decimals. Each face lists its corner count, then its 0-based
    // indices in reverse order. Face {1, 2, 3} becomes V(2 1 0), and M(-1) marks the face as
    // having no material.
    build(fs, {{1, 2.5, -3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 2, 3}, {2, 3, 4}});
    ASSERT_TRUE(fs.saveMQO(dir.path("m.mqo")));
    EXPECT_EQ(zj_TestFolder::read(dir.path("m.mqo")),
              "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"obj1\" {\n"
              "\tvertex 4 {\n\t\t1.0000 2.5000 -3.0000\n\t\t1.0000 0.0000 0.0000\n"
              "\t\t0.0000 1.0000 0.0000\n\t\t0.0000 0.0000 1.0000\n\t}\n"
              "\tface 2 {\n\t\t3 V(2 1 0) M(-1)\n\t\t3 V(3 2 1) M(-1)\n\t}\n}\nEof\n");

    zj_IndexFaceSet quads;
    twoQuads(quads);
    // makeLines builds the vertex and face lines without writing a file, so the text can be
    // checked directly. Quad {0, 1, 2, 3} reverses to V(3 2 1 0).
    zj_MQOWriter w(&quads);
    ASSERT_TRUE(w.makeLines());
    EXPECT_EQ(w.getFaceLines()[0], "\t\t4 V(3 2 1 0) M(-1)");
    EXPECT_EQ(w.getVertexLines().size(), 6u);
}

TEST(ZjModelWriters, FailuresMakeNoFileOrAnEmptyOne) {
    zj_TestFolder dir;
    zj_IndexFaceSet* noFaceSet = nullptr;
    zj_SolidBase* noSolid = nullptr;
    // A writer built from a null face set or a null solid returns false. The loop below checks
    // that none of these calls created its file.
    EXPECT_FALSE(zj_VRMLWriter(noFaceSet).writeVRMLFile(dir.path("a.wrl"), nullptr, false));
    EXPECT_FALSE(zj_STLWriter(noFaceSet).writeSTLFile(dir.path("a.stl")));
    EXPECT_FALSE(zj_DXFWriter(noFaceSet).writeDXFFile(dir.path("a.dxf"), false));
    EXPECT_FALSE(zj_VRMLWriter(noSolid).writeVRMLFile(dir.path("a.wrl"), nullptr, false));
    EXPECT_FALSE(zj_STLWriter(noSolid).writeSTLFile(dir.path("a.stl")));
    EXPECT_FALSE(zj_DXFWriter(noSolid).writeDXFFile(dir.path("a.dxf"), true));
    for (const char* name : {"a.wrl", "a.stl", "a.dxf"}) {
        std::FILE* f = std::fopen(dir.path(name).c_str(), "r");
        EXPECT_EQ(f, nullptr) << name;
        if (f) std::fclose(f);
    }
    // A default-built MQO writer has no source. The check only requires the read text to be empty.
    zj_MQOWriter noSource;
    EXPECT_FALSE(noSource.makeLines());
    EXPECT_FALSE(noSource.writeMQOFile(dir.path("a.mqo")));
    EXPECT_EQ(zj_TestFolder::read(dir.path("a.mqo")), "");

    zj_IndexFaceSet fs;
    unitTriangle(fs);
    // The folder does not exist, so opening the file fails and every save reports false.
    const std::string bad = dir.path("no/such/folder/x");
    EXPECT_FALSE(fs.saveVRML(bad, nullptr, false));
    EXPECT_FALSE(fs.saveSTL(bad));
    EXPECT_FALSE(fs.saveDXF(bad, true));
    EXPECT_FALSE(fs.saveMQO(bad));
}

namespace {

// A face set whose every format is far larger than a C stream buffer, so a full disk shows
// while writing and not only at the close.
void largeGrid(zj_IndexFaceSet& fs) {
    std::vector<zj_Vector> points;
    FaceList faces;
    // 61 x 61 points and 3600 quads. Every format then writes far more bytes than one stream
    // buffer holds.
    const int n = 60;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) points.emplace_back(x, y, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // a is the 1-based index of the lower-left corner of cell (x, y). For x = y = 0 the
            // quad is {1, 2, 63, 62}, that is (0,0), (1,0), (1,1), (0,1), counter-clockwise from
            // +z.
            const int a = y * (n + 1) + x + 1;
            faces.push_back({a, a + 1, a + n + 2, a + n + 1});
        }
    build(fs, points, faces);
}

bool haveDevFull() {
    // /dev/full accepts an open for writing, but every write to it fails with a no-space error.
    std::FILE* f = std::fopen("/dev/full", "w");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Every writer of a face set or a solid reports the full disk as a failure.
template <class Source>
void expectEveryWriterFailsOnAFullDisk(Source& source, const std::vector<double>& times,
                                       const std::vector<zj_Vector>& keys) {
    EXPECT_FALSE(source.saveVRML("/dev/full", nullptr, false));
    // The animated overload writes extra interpolator and routing text, so its failure path is
    // checked separately.
    EXPECT_FALSE(source.saveVRML("/dev/full", &times, &keys, nullptr, true));
    EXPECT_FALSE(source.saveSTL("/dev/full"));
    EXPECT_FALSE(source.saveDXF("/dev/full", false));
    EXPECT_FALSE(source.saveMQO("/dev/full"));
}

// The same writes to a real file succeed, so the false results on /dev/full come from the disk.
template <class Source>
void expectEveryWriterWritesAFile(Source& source, const zj_TestFolder& dir) {
    // Run on the same source as the /dev/full checks. If these writes succeed, the earlier false
    // results come from the device and not from the data.
    EXPECT_TRUE(source.saveVRML(dir.path("w.wrl"), nullptr, false));
    EXPECT_TRUE(source.saveSTL(dir.path("w.stl")));
    EXPECT_TRUE(source.saveDXF(dir.path("w.dxf"), false));
    EXPECT_TRUE(source.saveMQO(dir.path("w.mqo")));
}

}  // namespace

TEST(ZjModelWriters, FullDiskIsReportedForFaceSets) {
    if (!haveDevFull()) GTEST_SKIP() << "/dev/full is not available";
    zj_IndexFaceSet small;
    unitTriangle(small);
    zj_IndexFaceSet large;
    largeGrid(large);
    const std::vector<double> times = {0.0, 1.0};
    const std::vector<zj_Vector> keys = {{0, 0, 0}, {1, 1, 1}};
    // The small set fails only when its buffer is flushed at close. The large one fails during the
    // writes themselves.
    for (zj_IndexFaceSet* fs : {&small, &large}) {
        SCOPED_TRACE(fs == &small ? "fits in the stream buffer" : "overflows the stream buffer");
        expectEveryWriterFailsOnAFullDisk(*fs, times, keys);
    }
    // The temporary folder lives until the end of this full expression, which covers the whole
    // call.
    expectEveryWriterWritesAFile(large, zj_TestFolder());
}

// Solid sources. Loops and vertices are written in ascending ID order; the builder gives
// vertex k + 1 to position k and loop i + 1 to face i.
namespace {

// A 2 x 2 square base at z = 0 with the apex at (1, 1, 1).
const std::vector<zj_Vector> kPyramid = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 1}};
// Base seen from below, then the four sides, all counter-clockwise from outside.
const FaceList kPyramidFaces = {{1, 4, 3, 2}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}};

void buildSolid(TestSolid& s, const std::vector<zj_Vector>& points, const FaceList& faces) {
    // The same ASSERT-in-helper rule as build: a failure returns only from this function.
    ASSERT_TRUE(s.buildFromLists(&points, &faces, nullptr, 1));
}

// Loop corners as 0-based output indices (vertex ID - 1 in a store without gaps).
std::vector<std::vector<int>> loopCorners(TestSolid& s) {
    std::vector<std::vector<int>> out;
    // getNextLoop(nullptr) yields the first loop and returns null after the last one.
    for (zj_Loop* l = s.getNextLoop(nullptr); l; l = s.getNextLoop(l)) {
        out.emplace_back();
        for (zj_Vertex* v : s.getLoopVertices(l)) out.back().push_back(v->getID() - 1);
    }
    return out;
}

}  // namespace

// The solid writer emits vertices by rank and loops by ID. The base loop {1, 4, 3, 2} becomes
// 0-based (0, 3, 2, 1) and splits into (0, 3, 1) and (1, 3, 2).
TEST(ZjVRMLWriter, SolidIsWrittenByVertexRankAndLoopOrder) {
    zj_TestFolder dir;
    TestSolid solid;
    buildSolid(solid, kPyramid, kPyramidFaces);
    ASSERT_TRUE(solid.saveVRML(dir.path("p.wrl"), nullptr, true));
    const std::string text = zj_TestFolder::read(dir.path("p.wrl"));
    EXPECT_TRUE(contains(text,
                         "\t\t\t\t\tpoint [\n"
                         "\t\t\t\t\t\t0.000000 0.000000 0.000000,\n"
                         "\t\t\t\t\t\t2.000000 0.000000 0.000000,\n"
                         "\t\t\t\t\t\t2.000000 2.000000 0.000000,\n"
                         "\t\t\t\t\t\t0.000000 2.000000 0.000000,\n"
                         "\t\t\t\t\t\t1.000000 1.000000 1.000000\n"
                         "\t\t\t\t\t]\n\t\t\t\t}\n"));
    // The base quad is split into (c0, c1, c3) and (c3, c1, c2).
    EXPECT_TRUE(contains(text,
                         "\t\t\t\tcoordIndex [\n"
                         "\t\t\t\t\t\t0, 3, 1, -1,\n\t\t\t\t\t\t1, 3, 2, -1,\n"
                         "\t\t\t\t\t\t0, 1, 4, -1,\n\t\t\t\t\t\t1, 2, 4, -1,\n"
                         "\t\t\t\t\t\t2, 3, 4, -1,\n\t\t\t\t\t\t3, 0, 4, -1\n"
                         "\t\t\t\t]\n\t\t\t\tcolorPerVertex TRUE\n"));

    // Animated, from the solid, and read back through the reader into another solid.
    const std::vector<double> times = {0.0};
    const std::vector<zj_Vector> keys = {{1, 1, 1}};
    // Without splitting, the base quad keeps its four corners, and the animated tail is still
    // appended.
    ASSERT_TRUE(solid.saveVRML(dir.path("a.wrl"), &times, &keys, nullptr, false));
    const std::string animated = zj_TestFolder::read(dir.path("a.wrl"));
    EXPECT_TRUE(contains(animated, "\t\t\t\t\t\t0, 3, 2, 1, -1,\n"));
    EXPECT_TRUE(contains(animated, "ROUTE TS.fraction_changed TO CI.set_fraction\n"));
    TestSolid back;
    ASSERT_TRUE(back.loadVRML(dir.path("a.wrl"), false, false));
    EXPECT_EQ(back.getVertexNum(), 5);
    EXPECT_EQ(back.getLoopNum(), 5);
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(back.getVertex(id)->getPosition(), kPyramid[std::size_t(id - 1)]) << id;
    // After reloading, IDs 1 to 5 hold the pyramid's positions again, and every loop lists the
    // same corners in the same order as the original.
    EXPECT_EQ(loopCorners(back), loopCorners(solid));
}

TEST(ZjVRMLWriter, SolidVertexGapsAndEmptySolids) {
    zj_TestFolder dir;
    // Vertices 3 and 4 take no part in the face; the operation that deletes an isolated
    // vertex leaves the IDs 1, 2, 5.
    TestSolid solid;
    // The face uses only IDs 1, 2 and 5. After the deletes, the writer numbers the remaining
    // vertices by rank, so the face is written as 0, 1, 2 rather than 0, 1, 4.
    buildSolid(solid, {{0, 0, 0}, {9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {0, 1, 0}}, {{1, 2, 5}});
    ASSERT_TRUE(solid.deleteVertex(solid.getVertex(3)));
    ASSERT_TRUE(solid.deleteVertex(solid.getVertex(4)));
    ASSERT_TRUE(solid.saveVRML(dir.path("g.wrl"), nullptr, false));
    const std::string text = zj_TestFolder::read(dir.path("g.wrl"));
    EXPECT_TRUE(contains(text,
                         "\t\t\t\t\tpoint [\n\t\t\t\t\t\t0.000000 0.000000 0.000000,\n"
                         "\t\t\t\t\t\t9.000000 9.000000 9.000000,\n"
                         "\t\t\t\t\t\t0.000000 1.000000 0.000000\n\t\t\t\t\t]\n"));
    EXPECT_TRUE(contains(text, "\t\t\t\tcoordIndex [\n\t\t\t\t\t\t0, 1, 2, -1\n\t\t\t\t]\n"));

    // Without any vertex there is no index list at all.
    TestSolid empty;
    ASSERT_TRUE(empty.saveVRML(dir.path("e.wrl"), nullptr, false));
    const std::string none = zj_TestFolder::read(dir.path("e.wrl"));
    EXPECT_TRUE(contains(none,
                         "\t\t\t\t\tpoint [\n\t\t\t\t\t]\n\t\t\t\t}\n"
                         "\t\t\t\tcolorPerVertex TRUE\n"));
    EXPECT_FALSE(contains(none, "coordIndex"));
}

TEST(ZjSTLWriter, SolidFacetsCarryTheLoopNormals) {
    zj_TestFolder dir;
    TestSolid solid;
    buildSolid(solid, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
    ASSERT_TRUE(solid.saveSTL(dir.path("t.stl")));
    // The normal is taken from the loop, so its y is a positive zero. The face set writer prints
    // -0 for the same triangle.
    EXPECT_EQ(zj_TestFolder::read(dir.path("t.stl")), triangleSTL("0.000000e+00 0.000000e+00 1.000000e+00"));

    // Quads are not split; read back, the pyramid keeps its vertices and faces.
    TestSolid pyramid;
    buildSolid(pyramid, kPyramid, kPyramidFaces);
    ASSERT_TRUE(pyramid.saveSTL(dir.path("p.stl")));
    TestSolid back;
    ASSERT_TRUE(back.loadSTL(dir.path("p.stl"), true, 0.0));
    EXPECT_EQ(back.getVertexNum(), 5);
    EXPECT_EQ(back.getLoopNum(), 5);
    for (zj_Loop* l = back.getNextLoop(nullptr); l; l = back.getNextLoop(l)) {
        // Loops are paired by ID, so the reloaded loop i must match original loop i corner by
        // corner.
        const zj_Loop* original = pyramid.getLoop(l->getID());
        ASSERT_NE(original, nullptr);
        std::vector<zj_Vector> a, b;
        for (zj_Vertex* v : back.getLoopVertices(l)) a.push_back(v->getPosition());
        for (zj_Vertex* v : pyramid.getLoopVertices(original)) b.push_back(v->getPosition());
        EXPECT_EQ(a, b) << "loop " << l->getID();
    }
}

TEST(ZjSTLWriter, SolidLoopWithoutNormalStopsTheWrite) {
    zj_TestFolder dir;
    // Loop 2 lies on a line: it has no normal.
    TestSolid solid;
    // Vertices 4, 5 and 6 are collinear, so loop 2 has no normal.
    buildSolid(solid, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
               {{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(solid.saveSTL(dir.path("n.stl")));
    const std::string text = zj_TestFolder::read(dir.path("n.stl"));
    // The file is left partly written: the header and the first facet are complete, and nothing
    // from loop 2 or the closing line follows.
    EXPECT_EQ(text.compare(0, 13, "solid design\n"), 0);
    EXPECT_TRUE(contains(text,
                         "   vertex 0.000000e+00 1.000000e+00 0.000000e+00\n"
                         "  endloop\n endfacet\n"));
    EXPECT_FALSE(contains(text, "2.000000e+00"));
    EXPECT_FALSE(contains(text, "endsolid"));
}

TEST(ZjDXFWriter, SolidLoopsAsFacesAndTheirLimit) {
    zj_TestFolder dir;
    TestSolid solid;
    buildSolid(solid, kPyramid, kPyramidFaces);
    ASSERT_TRUE(solid.saveDXF(dir.path("p.dxf"), false));
    const std::string text = zj_TestFolder::read(dir.path("p.dxf"));
    const std::string head = " 0\nSECTION\n 2\nENTITIES\n 999\nCreated By Zeljora ToolKit\n";
    // The base loop {1, 4, 3, 2} keeps its order: (0,0,0), (0,2,0), (2,2,0), (2,0,0). The first
    // side triangle repeats its apex as the fourth corner.
    const std::string base =
        " 0\n3DFACE\n 8\nlayer1\n"
        " 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n"
        " 11\n0.000000\n 21\n2.000000\n 31\n0.000000\n"
        " 12\n2.000000\n 22\n2.000000\n 32\n0.000000\n"
        " 13\n2.000000\n 23\n0.000000\n 33\n0.000000\n";
    const std::string side =
        " 0\n3DFACE\n 8\nlayer1\n"
        " 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n"
        " 11\n2.000000\n 21\n0.000000\n 31\n0.000000\n"
        " 12\n1.000000\n 22\n1.000000\n 32\n1.000000\n"
        " 13\n1.000000\n 23\n1.000000\n 33\n1.000000\n";
    // Only the header, the base and the first side are compared exactly. The other three sides are
    // covered by the tail check and the reload.
    EXPECT_EQ(text.compare(0, head.size() + base.size() + side.size(), head + base + side), 0);
    const std::string tail = " 0\nENDSEC\n 0\nEOF\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    TestSolid back;
    ASSERT_TRUE(back.loadDXF(dir.path("p.dxf"), true));
    EXPECT_EQ(back.getVertexNum(), 5);
    EXPECT_EQ(back.getLoopNum(), 5);
    EXPECT_EQ(loopCorners(back).size(), 5u);

    // A pentagon has five corners: the write stops before it, without ENDSEC.
    TestSolid pentagon;
    // A 3DFACE holds at most four corners. The five-corner loop therefore stops the write after
    // the header, and the save returns false.
    buildSolid(pentagon, {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, {{1, 2, 3, 4, 5}});
    EXPECT_FALSE(pentagon.saveDXF(dir.path("f.dxf"), true));
    EXPECT_EQ(zj_TestFolder::read(dir.path("f.dxf")), head);
}

TEST(ZjMQOWriter, SolidLinesFromLoopsAndTessellations) {
    zj_TestFolder dir;
    TestSolid solid;
    buildSolid(solid, kPyramid, kPyramidFaces);
    ASSERT_TRUE(solid.saveMQO(dir.path("p.mqo")));
    // The base (0, 3, 2, 1) is written reversed as V(1 2 3 0), and side (0, 1, 4) as V(4 1 0).
    EXPECT_EQ(zj_TestFolder::read(dir.path("p.mqo")),
              "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"obj1\" {\n"
              "\tvertex 5 {\n\t\t0.0000 0.0000 0.0000\n\t\t2.0000 0.0000 0.0000\n"
              "\t\t2.0000 2.0000 0.0000\n\t\t0.0000 2.0000 0.0000\n\t\t1.0000 1.0000 1.0000\n\t}\n"
              "\tface 5 {\n\t\t4 V(1 2 3 0) M(-1)\n\t\t3 V(4 1 0) M(-1)\n\t\t3 V(4 2 1) M(-1)\n"
              "\t\t3 V(4 3 2) M(-1)\n\t\t3 V(4 0 3) M(-1)\n\t}\n}\nEof\n");
    // Read back: the quad comes as two triangles of the same orientation.
    zj_IndexFaceSet back;
    // The face count 6 comes from the four side triangles plus the base quad split into two.
    ASSERT_TRUE(back.loadMQO(dir.path("p.mqo"), "obj1", 1, true, false));
    EXPECT_EQ(back.getVertexCount(), 5);
    EXPECT_EQ(back.getFaceCount(), 6);

    // A pentagon is written as the three triangles of its tessellation, whose mode comes
    // back as it was.
    TestSolid pentagon;
    buildSolid(pentagon, {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, {{1, 2, 3, 4, 5}});
    zj_Loop* loop = pentagon.getLoop(1);
    ASSERT_NE(loop, nullptr);
    // makeLines writes a five-corner loop as its tessellation even when the mode is off. It then
    // restores the mode, as the next check shows.
    loop->setTesselateMode(false);
    zj_MQOWriter writer;
    writer.setSolid(&pentagon);
    ASSERT_TRUE(writer.makeLines());
    EXPECT_FALSE(loop->getTesselateMode());
    ASSERT_EQ(writer.getFaceLines().size(), 3u);
    loop->setTesselateMode(true);
    ASSERT_TRUE(loop->isTesselated());
    const std::vector<int>& t = loop->getTesselateIndex();
    const std::vector<zj_Vertex*>& tv = loop->getTesselateVertex();
    // Nine indices make three triangles. Each expected line reverses a triangle's corners and
    // turns vertex IDs into 0-based indices.
    ASSERT_EQ(t.size(), 9u);
    for (int k = 0; k < 3; ++k) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "\t\t3 V(%d %d %d) M(-1)",
                      tv[std::size_t(t[3 * k + 2])]->getID() - 1, tv[std::size_t(t[3 * k + 1])]->getID() - 1,
                      tv[std::size_t(t[3 * k])]->getID() - 1);
        EXPECT_EQ(writer.getFaceLines()[std::size_t(k)], expected) << k;
    }
    EXPECT_EQ(writer.getVertexLines().size(), 5u);

    // Without an element store nothing is built and the file stays empty.
    TestSolid detached;
    // Once the solid is detached from its element store, makeLines has nothing to read and fails.
    // The save leaves the text empty.
    detached.setDataBase(nullptr);
    zj_MQOWriter none;
    none.setSolid(&detached);
    EXPECT_FALSE(none.makeLines());
    EXPECT_FALSE(detached.saveMQO(dir.path("n.mqo")));
    EXPECT_EQ(zj_TestFolder::read(dir.path("n.mqo")), "");

    // setIndexFaceSet makes the face set the only source again.
    zj_IndexFaceSet fs;
    unitTriangle(fs);
    // The same writer, switched to a face set, now produces only the face set's triangle.
    writer.setIndexFaceSet(&fs);
    ASSERT_TRUE(writer.makeLines());
    EXPECT_EQ(writer.getFaceLines(), std::vector<std::string>{"\t\t3 V(2 1 0) M(-1)"});
}

TEST(ZjModelWriters, FullDiskIsReportedForSolids) {
    if (!haveDevFull()) GTEST_SKIP() << "/dev/full is not available";
    TestSolid solid;
    buildSolid(solid, kPyramid, kPyramidFaces);
    const std::vector<double> times = {0.0};
    const std::vector<zj_Vector> keys = {{0, 0, 0}};
    // The same failure and success checks as for face sets, here run on the pyramid solid.
    expectEveryWriterFailsOnAFullDisk(solid, times, keys);
    expectEveryWriterWritesAFile(solid, zj_TestFolder());
}
