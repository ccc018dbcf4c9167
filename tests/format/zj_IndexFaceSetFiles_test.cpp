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
    const std::string hrch =
        dir.write("m.hrc",
                  "HRCH: Softimage 4D Creative Environment\nvertices 3\n{\nposition 0 0 0\n"
                  "position 1 0 0\nposition 0 1 0\n}\n\npolygons 1\n{\nnodes 3\n{\n"
                  "vertex 0\nvertex 1\nvertex 2\n}\n}\n");
    const std::string c3 = dir.write("m.3dc",
                                     "3DC\nVrts {\nPosn 0 0 0\nPosn 1 0 0\n"
                                     "Posn 0 1 0\n}\nPgns {\nPgSz 3\nPgon 0,1,2\n}\n");
    const std::string dxf = dir.write("m.dxf",
                                      "0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n"
                                      "31\n0\n12\n0\n22\n1\n32\n0\n0\nEOF\n");
    const std::string wrl = dir.write("m.wrl",
                                      "#VRML V2.0 utf8\nShape { geometry "
                                      "IndexedFaceSet {\ncoord Coordinate { point [\n"
                                      "0 0 0\n1 0 0\n0 1 0\n] }\n"
                                      "coordIndex [ 0, 1, 2, -1 ]\n} }\n");
    const std::string bad = dir.write("bad.txt", "nothing here\n");

    struct Case {
        const char* name;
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
        ASSERT_TRUE(c.load(fs, c.good));
        EXPECT_EQ(fs.getVertexCount(), 3);
        EXPECT_EQ(fs.getFaceCount(), 1);
        EXPECT_EQ(fs.getVertex(1), zj_Vector(1, 0, 0));
        EXPECT_FALSE(c.load(fs, bad));
        EXPECT_FALSE(c.load(fs, dir.path("missing")));
        EXPECT_EQ(fs.getFaceCount(), 1);
        EXPECT_EQ(fs.getVertex(2), zj_Vector(0, 1, 0));
    }
}

TEST(ZjIndexFaceSetFiles, MixedFaceSizesAreRefusedByTheBuild) {
    zj_TestFolder dir;
    const std::string stl = dir.write("mixed.stl",
                                      "solid\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                                      "outer loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\n"
                                      "endloop\nendsolid\n");
    zj_IndexFaceSet fs;
    EXPECT_FALSE(fs.loadSTL(stl, false, 0));
    EXPECT_EQ(fs.getFaceCount(), 0);
}
