/*
 * Tests that each of zj_IndexFaceSet's file loaders (SMF, STL, HRCH, 3DC, DXF and VRML) builds the
 * one-triangle mesh from a minimal file of its format, and that a refused or missing file leaves
 * that mesh in place. The fixture files are written into a temporary folder, and a table of
 * function pointers sends every format through the same checks. A second test loads an STL holding
 * a triangle and a quad without merging, and expects the load to fail with no faces built.
 */
#include "shape/zj_IndexFaceSet.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/format/zj_FormatTestFiles.h"

// Each load goes through the face set's own slot and lands as a mesh; a failed load keeps
// the mesh that was there.
TEST(ZjIndexFaceSetFiles, EveryLoaderBuildsAMeshAndAFailedOneKeepsIt) {
    zj_TestFolder dir;
    const std::string smf = dir.write("m.smf",
                                      "#$vertices 3\n#$faces 1\nv 0 0 0\nv 1 0 0\n"
                                      "v 0 1 0\nf 1 2 3\n");
    const std::string stl = dir.write("m.stl",
                                      "solid x\nouter loop\nvertex 0 0 0\n"
                                      "vertex 1 0 0\nvertex 0 1 0\nendloop\nendsolid x\n");
    const std::string hrch = dir.write("m.hrc", zjtest::kTriangleHRCH);
    const std::string c3 = dir.write("m.3dc", zjtest::kTriangle3DC);
    const std::string dxf = dir.write("m.dxf", zjtest::kTriangleDXF);
    const std::string wrl = dir.write("m.wrl", zjtest::kTriangleVRML);
    const std::string bad = dir.write("bad.txt", "nothing here\n");

    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain function pointer, so each case can fix its
        // loader's extra flag and tolerance arguments in place.
        bool (*load)(zj_IndexFaceSet&, const std::string&);
        std::string good;
    };
    const Case kCases[] = {
        {"SMF", [](zj_IndexFaceSet& f, const std::string& p) { return f.loadSMF(p); }, smf},
        {"STL", [](zj_IndexFaceSet& f, const std::string& p) { return f.loadSTL(p, true, 0); }, stl},
        {"HRCH", [](zj_IndexFaceSet& f, const std::string& p) { return f.loadHRCH(p); }, hrch},
        {"3DC", [](zj_IndexFaceSet& f, const std::string& p) { return f.load3DC(p, false); }, c3},
        {"DXF", [](zj_IndexFaceSet& f, const std::string& p) { return f.loadDXF(p, false); }, dxf},
        {"VRML", [](zj_IndexFaceSet& f, const std::string& p) { return f.loadVRML(p, true, false); }, wrl},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_IndexFaceSet fs;
        // ASSERT stops this iteration's later checks, which all rely on a mesh having been built.
        ASSERT_TRUE(c.load(fs, c.good));
        EXPECT_EQ(fs.getVertexCount(), 3);
        EXPECT_EQ(fs.getFaceCount(), 1);
        // Vertex indices are zero-based here, so index 1 is the file's second corner, (1, 0, 0).
        EXPECT_EQ(fs.getVertex(1), zj_Vector(1, 0, 0));
        // Both the contentless file and the nonexistent path go through the same face set; the two
        // checks after them prove the first triangle survived both failures.
        EXPECT_FALSE(c.load(fs, bad));
        EXPECT_FALSE(c.load(fs, dir.path("missing")));
        EXPECT_EQ(fs.getFaceCount(), 1);
        EXPECT_EQ(fs.getVertex(2), zj_Vector(0, 1, 0));
    }
}

TEST(ZjIndexFaceSetFiles, MixedFaceSizesAreRefusedByTheBuild) {
    zj_TestFolder dir;
    // One facet has three corners and the next has four, so the faces differ in size.
    const std::string stl = dir.write("mixed.stl",
                                      "solid\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                                      "outer loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\n"
                                      "endloop\nendsolid\n");
    zj_IndexFaceSet fs;
    // Merging is off with tolerance 0, and the face set starts empty, so a refused build must
    // leave zero faces.
    EXPECT_FALSE(fs.loadSTL(stl, false, 0));
    EXPECT_EQ(fs.getFaceCount(), 0);
}
