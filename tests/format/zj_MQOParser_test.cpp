#include "format/zj_MQOParser.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/zj_MQOWriter.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_Image.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_MeshTexture.h"
#include "tests/format/zj_FormatTestFiles.h"
#include "tests/format/zj_RecordingTarget.h"

namespace {

const std::string kHeader = "Metasequoia Document\nFormat Text Ver 1.0\n\n";

const std::string kMaterials =
    "Material 2 {\n"
    "\t\"red\" col(1.000 0.500 0.000 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) "
    "power(5.00) tex(\"a.png\")\n"
    "\t\"blue\" col(0 0 1 0.5) dif(1)\n"
    "}\n";

// Four vertices, the last unused by any face after filtering; a quad and a triangle.
std::string object(const std::string& faceLines, const std::string& name = "obj1") {
    return "Object \"" + name +
           "\" {\n"
           "\tvertex 5 {\n"
           "\t\t0 0 0\n\t\t1 0 0\n\t\t1 1 0\n\t\t0 1 0\n\t\t9 9 9\n"
           "\t}\n"
           "\tface 2 {\n" +
           faceLines +
           "\t}\n"
           "}\n";
}

bool readData(const std::string& doc, zj_RecordingTarget& t, int filter = -1) {
    zj_MQOParser r;
    r.setTarget(&t);
    r.setMaterialMode(true);
    return r.readMQOData(doc.c_str(), "obj1", filter, 1);
}

}  // namespace

TEST(ZjMQOParser, FaceLinesBecomeReversedTriangles) {
    zj_RecordingTarget t;
    ASSERT_TRUE(readData(kMaterials + object("\t\t3 V(0 1 2) M(1)\n\t\t4 V(0 1 2 3)\n"), t));
    EXPECT_EQ(t.faces, (zj_FaceList{{3, 2, 1}, {3, 2, 1}, {3, 1, 4}}));
    EXPECT_EQ(t.materialIDs, (std::vector<int>{1, -1, -1}));
    // (9, 9, 9) is used by no face and dropped.
    EXPECT_EQ(t.positions.size(), 4u);
    EXPECT_EQ(t.buildFlag, 1);
    ASSERT_EQ(t.getMaterialCount(), 2);
    EXPECT_EQ(t.getPaletteMode(), 2);

    const zj_Material* red = t.getPaletteMaterial(0);
    EXPECT_FLOAT_EQ(red->getDiffuse()->getR(), 0.8f);
    EXPECT_FLOAT_EQ(red->getDiffuse()->getG(), 0.4f);
    EXPECT_FLOAT_EQ(red->getAmbient()->getR(), 0.6f);
    EXPECT_FLOAT_EQ(red->getAmbient()->getG(), 0.3f);
    EXPECT_FLOAT_EQ(red->getSpecular()->getR(), 0.0f);
    EXPECT_FLOAT_EQ(red->getShininess(), 5.0f);
    EXPECT_FLOAT_EQ(t.getPaletteMaterial(1)->getAlpha(), 0.5f);
}

TEST(ZjMQOParser, MaterialFilterAndCompaction) {
    zj_RecordingTarget t;
    ASSERT_TRUE(readData(kMaterials + object("\t\t3 V(1 2 3) M(1)\n\t\t3 V(0 1 2) M(0)\n"
                                             "\t\t3 V(0 1 3)\n"),
                         t, 1));
    // Only the M(1) face stays; its vertices 1, 2, 3 are renumbered from 1.
    EXPECT_EQ(t.faces, (zj_FaceList{{3, 2, 1}}));
    EXPECT_EQ(t.positions[0], zj_Vector(1, 0, 0));
    EXPECT_EQ(t.getMaterialCount(), 2);
}

TEST(ZjMQOParser, TextureCoordinatesAndSeparation) {
    const std::string faces =
        "\t\t3 V(0 1 2) UV(0 0 1 0 1 1)\n"
        "\t\t3 V(0 2 3) UV(0.5 0.5 1 1 0 1)\n";
    // A 64 x 64 image fills its buffer exactly, so the stored coordinates are the file's.
    zj_Image image(64, 64);
    zj_IFSTexture texture(&image);
    zj_MQOParser r;
    r.setIFSTexture(&texture);
    ASSERT_TRUE(r.readMQOData(object(faces).c_str(), "obj1", -1, 1));
    zj_IndexFaceSet* fs = texture.getIndexFaceSet();
    // Vertex 0 is used with (0, 1) and (0.5, 0.5): one copy is split off.
    EXPECT_EQ(fs->getVertexCount(), 5);
    ASSERT_EQ(texture.getDuplicateLists().size(), 4u);
    EXPECT_EQ(texture.getDuplicateLists()[0], (std::vector<int>{4}));
    EXPECT_TRUE(texture.getDuplicateLists()[1].empty());
    // Corners in their stored (reversed) order, v read as 1 - v: face 0 is vertices
    // (2, 1, 0), face 1 is (3, 2, 4) with 4 the copy of vertex 0.
    EXPECT_EQ(fs->getFaceIndices(1), (std::vector<int>{3, 2, 4}));
    struct Corner {
        int face, corner;
        zj_TextureCoord uv;
    };
    const Corner kCorners[] = {
        {0, 0, {1, 0}}, {0, 1, {1, 1}}, {0, 2, {0, 1}}, {1, 0, {0, 0}}, {1, 1, {1, 0}}, {1, 2, {0.5, 0.5}},
    };
    for (const Corner& c : kCorners) {
        SCOPED_TRACE(testing::Message() << c.face << "/" << c.corner);
        EXPECT_EQ(texture.getTextureCoord(c.face, c.corner), c.uv);
    }

    zj_IFSTexture joined(&image);
    zj_MQOParser keep;
    keep.setIFSTexture(&joined);
    keep.setSeparateMode(false);
    ASSERT_TRUE(keep.readMQOData(object(faces).c_str(), "obj1", -1, 1));
    EXPECT_EQ(joined.getIndexFaceSet()->getVertexCount(), 4);
    // Unsplit, vertex 0 keeps the coordinate its last corner gave it.
    EXPECT_EQ(joined.getTextureCoord(0, 2), zj_TextureCoord(0.5, 0.5));
    EXPECT_EQ(joined.getTextureCoord(1, 2), zj_TextureCoord(0.5, 0.5));

    // Coordinates are scaled to the buffer: 100 x 50 pixels sit in 128 x 64.
    zj_Image wide(100, 50);
    zj_IFSTexture scaled(&wide);
    zj_MQOParser toScaled;
    toScaled.setIFSTexture(&scaled);
    ASSERT_TRUE(toScaled.readMQOData(object(faces).c_str(), "obj1", -1, 1));
    EXPECT_EQ(scaled.getTextureCoord(0, 1).u, 1.0f * float(100.0 / 128.0));
    EXPECT_EQ(scaled.getTextureCoord(0, 1).v, 1.0f * float(50.0 / 64.0));

    // An image-less textured face set gets the mesh and stores no coordinates.
    zj_IFSTexture bare(nullptr);
    zj_MQOParser toBare;
    toBare.setIFSTexture(&bare);
    ASSERT_TRUE(toBare.readMQOData(object(faces).c_str(), "obj1", -1, 1));
    EXPECT_EQ(bare.getIndexFaceSet()->getFaceCount(), 2);
    EXPECT_TRUE(bare.getTextureCoordArray().empty());
}

namespace {

// Vertex 0 split across a bend: face 0 lies in z = 0, face 1 rises to (9, 9, 9), and vertex
// 0 is used with two coordinates, so its copy has another normal before smoothing.
const std::string kBentFaces =
    "\t\t3 V(0 1 2) UV(0 0 1 0 1 1) M(0)\n"
    "\t\t3 V(0 2 4) UV(0.5 0.5 1 1 0 1) M(1)\n";

}  // namespace

TEST(ZjMQOParser, TexturedFaceSetLoadersReadSplitAndSmooth) {
    zj_TestFolder dir;
    zj_Image image(64, 64);
    const std::string doc = kMaterials + object(kBentFaces);

    zj_IFSTexture smooth(&image);
    ASSERT_TRUE(smooth.loadMQOData(doc.c_str(), "obj1", -1, true));
    zj_IndexFaceSet* fs = smooth.getIndexFaceSet();
    ASSERT_EQ(fs->getVertexCount(), 5);
    ASSERT_EQ(smooth.getDuplicateLists().size(), 4u);
    ASSERT_EQ(smooth.getDuplicateLists()[0], (std::vector<int>{4}));
    EXPECT_EQ(fs->getVertexNormal(0, 0), fs->getVertexNormal(4, 0));
    EXPECT_EQ(smooth.getTextureCoord(0, 2), zj_TextureCoord(0, 1));
    EXPECT_EQ(smooth.getTextureCoord(1, 2), zj_TextureCoord(0.5, 0.5));
    // Every material of the document enters the face set's palette.
    EXPECT_EQ(fs->getMaterialCount(), 2);

    zj_IFSTexture creased(&image);
    creased.setSmoothSeams(false);
    ASSERT_TRUE(creased.loadMQO(dir.write("bent.mqo", kHeader + doc), "obj1", -1, true));
    zj_IndexFaceSet* raw = creased.getIndexFaceSet();
    ASSERT_EQ(raw->getVertexCount(), 5);
    EXPECT_FALSE(raw->getVertexNormal(0, 0) == raw->getVertexNormal(4, 0));
    EXPECT_EQ(creased.getTextureCoord(1, 0), zj_TextureCoord(0, 0));

    // The material filter keeps only the bent face; with separate mode off nothing splits.
    zj_IFSTexture filtered(&image);
    ASSERT_TRUE(filtered.loadMQOData(doc.c_str(), "obj1", 1, false));
    EXPECT_EQ(filtered.getIndexFaceSet()->getFaceCount(), 1);
    EXPECT_EQ(filtered.getIndexFaceSet()->getVertexCount(), 3);
    EXPECT_TRUE(filtered.getDuplicateLists().empty());

    // A file without the header lines is refused and leaves the texture as it was.
    zj_IFSTexture refused(&image);
    EXPECT_FALSE(refused.loadMQO(dir.write("nohead.mqo", doc), "obj1", -1, true));
    EXPECT_FALSE(refused.loadMQO(dir.path("missing.mqo"), "obj1", -1, true));
    EXPECT_FALSE(refused.loadMQOData(object("\t\t2 V(0 1)\n").c_str(), "obj1", -1, true));
    EXPECT_EQ(refused.getIndexFaceSet()->getFaceCount(), 0);
    EXPECT_TRUE(refused.getTextureCoordArray().empty());
}

TEST(ZjMQOParser, FileLoadersSplitAndSmoothAsAsked) {
    zj_TestFolder dir;
    zj_Image image(64, 64);
    const std::string doc = kMaterials + object(kBentFaces);
    const std::string file = dir.write("bent.mqo", kHeader + doc);

    // Split from a file with seam smoothing on (the default): vertex 0 and its copy 4 share
    // one normal, as after the memory loader.
    zj_IFSTexture smooth(&image);
    ASSERT_TRUE(smooth.loadMQO(file, "obj1", -1, true));
    zj_IndexFaceSet* fs = smooth.getIndexFaceSet();
    ASSERT_EQ(fs->getVertexCount(), 5);
    ASSERT_EQ(smooth.getDuplicateLists().size(), 4u);
    ASSERT_EQ(smooth.getDuplicateLists()[0], (std::vector<int>{4}));
    EXPECT_EQ(fs->getVertexNormal(0, 0), fs->getVertexNormal(4, 0));
    zj_IFSTexture fromMemory(&image);
    ASSERT_TRUE(fromMemory.loadMQOData(doc.c_str(), "obj1", -1, true));
    EXPECT_EQ(fs->getVertexNormal(4, 0), fromMemory.getIndexFaceSet()->getVertexNormal(4, 0));

    // Separate mode off, from a file: no split, the file's four used vertices, no lists.
    struct Case {
        const char* name;
        bool separate;
        int vertices;
    };
    const Case kCases[] = {{"separate", true, 5}, {"joined", false, 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_IFSTexture texture(&image);
        ASSERT_TRUE(texture.loadMQO(file, "obj1", -1, c.separate));
        EXPECT_EQ(texture.getIndexFaceSet()->getFaceCount(), 2);
        EXPECT_EQ(texture.getIndexFaceSet()->getVertexCount(), c.vertices);
        EXPECT_EQ(texture.getDuplicateLists().empty(), !c.separate);
        zj_IndexFaceSet plain;
        ASSERT_TRUE(plain.loadMQO(file, "obj1", 1, c.separate, false));
        EXPECT_EQ(plain.getFaceCount(), 2);
        EXPECT_EQ(plain.getVertexCount(), c.vertices);
    }

    // Read again without splitting, the texture keeps no lists of the earlier split: they
    // would name copies the mesh no longer has.
    ASSERT_TRUE(smooth.loadMQO(file, "obj1", -1, false));
    EXPECT_EQ(fs->getVertexCount(), 4);
    EXPECT_TRUE(smooth.getDuplicateLists().empty());
}

TEST(ZjMQOParser, MeshTextureLoaderGivesEveryTriangleItsCorners) {
    zj_TestFolder dir;
    const std::string path = dir.write(
        "m.mqo", kHeader + kMaterials + object("\t\t4 V(0 1 2 3) UV(0 0 1 0 1 1 0 1)\n\t\t3 V(0 1 2)\n"));
    for (bool separate : {true, false}) {
        SCOPED_TRACE(separate);
        zj_MeshTexture mesh;
        ASSERT_TRUE(mesh.loadMQO(path, "obj1", separate));
        ASSERT_EQ(mesh.getTriNum(), 3);
        // The quad, reversed to (2, 1, 0, 3), splits into (2, 1, 0) and (2, 0, 3).
        EXPECT_EQ(mesh.getVertexPos(0, 0), zj_Vector(1, 1, 0));
        EXPECT_EQ(mesh.getVertexPos(1, 2), zj_Vector(0, 1, 0));
        EXPECT_EQ(mesh.getTextureCoord(0, 0), zj_TextureCoord(1, 0));
        EXPECT_EQ(mesh.getTextureCoord(0, 2), zj_TextureCoord(0, 1));
        EXPECT_EQ(mesh.getTextureCoord(1, 2), zj_TextureCoord(0, 0));
        // The triangle has no coordinates: its corners read (0, 0).
        EXPECT_EQ(mesh.getTextureCoord(2, 1), zj_TextureCoord(0, 0));
    }
    zj_MeshTexture kept;
    ASSERT_TRUE(kept.setTriNum(2));
    EXPECT_FALSE(kept.loadMQO(dir.path("missing.mqo"), "obj1", true));
    EXPECT_FALSE(kept.loadMQO(dir.write("bad.mqo", kHeader + object("\t\t5 V(0 1 2 3 4)\n")), "obj1", true));
    EXPECT_EQ(kept.getTriNum(), 2);
}

TEST(ZjMQOParser, MeshTextureGetsOneTrianglePerFace) {
    zj_MeshTexture mesh;
    zj_MQOParser r;
    r.setMeshTexture(&mesh);
    ASSERT_TRUE(r.readMQOData(object("\t\t4 V(0 1 2 3) UV(0 0 1 0 1 1 0 1)\n"
                                     "\t\t3 V(0 1 2)\n")
                                  .c_str(),
                              "obj1", -1, 1));
    ASSERT_EQ(mesh.getTriNum(), 3);
    EXPECT_EQ(mesh.getVertexPos(0, 0), zj_Vector(1, 1, 0));
    EXPECT_EQ(mesh.getTextureCoord(0, 0), zj_TextureCoord(1, 0));
    // A face without coordinates is mapped to (0, 0).
    EXPECT_EQ(mesh.getTextureCoord(2, 1), zj_TextureCoord(0, 0));
}

TEST(ZjMQOParser, MalformedDocumentsFailWithoutTouchingTheTarget) {
    struct Case {
        const char* name;
        std::string doc;
    };
    const Case kCases[] = {
        {"two-corner face", object("\t\t2 V(0 1)\n")},
        {"five-corner face", object("\t\t5 V(0 1 2 3 4)\n")},
        {"index beyond the vertices", object("\t\t3 V(0 1 5)\n")},
        {"negative index", object("\t\t3 V(0 -2 1)\n")},
        {"huge index", object("\t\t3 V(0 1 2147483647)\n")},
        {"missing bracket", object("\t\t3 V 0 1 2)\n")},
        {"too few indices", object("\t\t3 V(0 1)\n")},
        {"not a number", object("\t\t3 V(0 x 2)\n")},
        {"bad UV", object("\t\t3 V(0 1 2) UV(0 0 1)\n")},
        {"bad vertex line", "Object \"obj1\" {\n\tvertex 1 {\n\t\t0 zero 0\n\t}\n}\n"},
        {"vertex count differs", "Object \"obj1\" {\n\tvertex 2 {\n\t\t0 0 0\n\t}\n}\n"},
        {"negative vertex count", "Object \"obj1\" {\n\tvertex -1 {\n\t}\n}\n"},
        {"negative face count", "Object \"obj1\" {\n\tface -1 {\n\t}\n}\n"},
        {"bad material", "Material 1 {\n\t\"m\" col(1 1 1)\n}\n" + object("\t\t3 V(0 1 2)\n")},
        {"cut inside the vertex chunk",
         "Object \"obj1\" {\n\tvertex 4 {\n\t\t0 0 0\n"
         "\tface 1 {\n\t\t3 V(0 1 2)\n"},
        {"vertex chunk open at the end",
         "Object \"obj1\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n"
         "\t\t0 1 0\n"},
        {"a closing brace with no chunk open", "}\n" + object("\t\t3 V(0 1 2)\n")},
        {"more closing braces than chunks", object("\t\t3 V(0 1 2)\n") + "}\n"},
        {"chunks nested too deep", std::string(2000, '{') + "\n" + std::string(3000, 'x')},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_RecordingTarget t;
        // The deep case needs one "{" per line.
        std::string doc = c.doc;
        if (doc[0] == '{') {
            doc.clear();
            for (int i = 0; i < 2000; ++i) doc += "{\n";
        }
        EXPECT_FALSE(readData(doc, t));
        EXPECT_EQ(t.prepares, 0);
        EXPECT_EQ(t.getMaterialCount(), 0);
    }
    zj_MQOParser none;
    EXPECT_FALSE(none.readMQOData(object("").c_str(), "obj1", -1, 1));
    zj_MeshTexture mesh;
    zj_IFSTexture ifs;
    zj_MQOParser both;
    both.setIFSTexture(&ifs);
    both.setMeshTexture(&mesh);  // clears the face-set texture: only the mesh is a target
    EXPECT_TRUE(both.readMQOData(object("\t\t3 V(0 1 2)\n").c_str(), "obj1", -1, 1));
}

TEST(ZjMQOParser, FilesNeedTheHeaderAndMemoryDoesNot) {
    zj_TestFolder dir;
    const std::string body = object("\t\t3 V(0 1 2)\n");
    zj_RecordingTarget t;
    zj_MQOParser r;
    r.setTarget(&t);
    EXPECT_FALSE(r.readMQOFile(dir.write("nohead.mqo", body), "obj1", -1, 1));
    EXPECT_FALSE(r.readMQOFile(dir.write("v2.mqo", "Metasequoia Document\nFormat Text Ver 2.0\n" + body),
                               "obj1", -1, 1));
    EXPECT_FALSE(r.readMQOFile(dir.path("missing.mqo"), "obj1", -1, 1));
    EXPECT_EQ(t.prepares, 0);

    zj_IndexFaceSet fs;
    ASSERT_TRUE(fs.loadMQO(dir.write("ok.mqo", kHeader + body), "obj1", 1, true, false));
    EXPECT_EQ(fs.getFaceCount(), 1);
    EXPECT_EQ(fs.getVertexCount(), 3);
    zj_IndexFaceSet mem;
    ASSERT_TRUE(mem.loadMQOData(body.c_str(), "obj1", 1, true, false));
    EXPECT_EQ(mem.getFaceIndices(0), fs.getFaceIndices(0));
    // Another object name finds no faces; the empty build changes nothing and succeeds.
    zj_IndexFaceSet other;
    EXPECT_TRUE(other.loadMQOData(body.c_str(), "obj2", 1, true, false));
    EXPECT_EQ(other.getFaceCount(), 0);
}

TEST(ZjMQOParser, WriterRoundTripKeepsOrientation) {
    zj_TestFolder dir;
    zj_IndexFaceSet quads;
    const std::vector<zj_Vector> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const zj_FaceList quad = {{1, 2, 3, 4}};
    ASSERT_TRUE(quads.buildFromLists(&points, &quad, nullptr, true));
    ASSERT_TRUE(quads.saveMQO(dir.path("q.mqo")));
    zj_IndexFaceSet back;
    ASSERT_TRUE(back.loadMQO(dir.path("q.mqo"), "obj1", 1, true, false));
    ASSERT_EQ(back.getFaceCount(), 2);
    // Written as V(3 2 1 0), read back from corner 1 on: the same cyclic order.
    EXPECT_EQ(back.getFaceIndices(0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(back.getFaceIndices(1), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(back.getVertex(2), zj_Vector(1, 1, 0));
    // Same facing: the normals agree with the quad's.
    EXPECT_EQ(back.getFaceNormal(0, 0), quads.getFaceNormal(0, 0));
}

TEST(ZjMQOParser, EveryTruncationIsSafe) {
    zj_TestFolder dir;
    const std::string doc =
        kHeader + kMaterials + object("\t\t3 V(0 1 2) M(1) UV(0 0 1 0 1 1)\n\t\t4 V(0 1 2 3)\n");
    zjtest::forEachTruncation(doc, [&](const std::string& cut) {
        zj_RecordingTarget fromFile, fromMemory;
        zj_MQOParser file, memory;
        file.setTarget(&fromFile);
        memory.setTarget(&fromMemory);
        if (file.readMQOFile(dir.write("cut.mqo", cut), "obj1", -1, 1)) {
            EXPECT_TRUE(zj_facesInRange(fromFile));
        }
        if (memory.readMQOData(cut.c_str(), "obj1", -1, 1)) {
            EXPECT_TRUE(zj_facesInRange(fromMemory));
            EXPECT_EQ(fromMemory.materialIDs.size(), fromMemory.faces.size());
        }
        zj_MeshTexture mesh;
        zj_MQOParser toMesh;
        toMesh.setMeshTexture(&mesh);
        toMesh.readMQOData(cut.c_str(), "obj1", -1, 1);
    });
}

namespace {

// What the reader sees of a document cut short: the chunk depth after its complete lines
// (a line is complete once one of `breaks` ends it; a line with "{" opens, else one with
// "}" closes) and whether the opening line of the object "obj1" was among them.
struct SeenLines {
    int openChunks = 0;
    bool objectOpened = false;
};

SeenLines seenLines(const std::string& text, const char* breaks) {
    SeenLines seen;
    for (std::size_t start = 0, end = text.find_first_of(breaks); end != std::string::npos;
         start = end + 1, end = text.find_first_of(breaks, start)) {
        const std::string line = text.substr(start, end - start);
        if (line.find('{') != std::string::npos) {
            ++seen.openChunks;
            if (line.find("Object \"obj1\"") != std::string::npos) seen.objectOpened = true;
        } else if (line.find('}') != std::string::npos) {
            --seen.openChunks;
        }
    }
    return seen;
}

// A face set's geometry and palette, to tell whether a failed read touched it.
struct MeshState {
    std::vector<zj_Vector> vertices;
    std::vector<std::vector<int>> faces;
    int materials = 0;
    int paletteMode = 0;
    bool operator==(const MeshState& o) const {
        return vertices == o.vertices && faces == o.faces && materials == o.materials &&
               paletteMode == o.paletteMode;
    }
};

MeshState stateOf(const zj_IndexFaceSet& fs) {
    MeshState s;
    for (int v = 0; v < fs.getVertexCount(); ++v) s.vertices.push_back(fs.getVertex(v));
    for (int f = 0; f < fs.getFaceCount(); ++f) s.faces.push_back(fs.getFaceIndices(f));
    s.materials = fs.getMaterialCount();
    s.paletteMode = fs.getPaletteMode();
    return s;
}

// A face set that already holds a triangle and one palette material.
void preload(zj_IndexFaceSet& fs) {
    const std::vector<zj_Vector> points = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
    const zj_FaceList triangle = {{1, 2, 3}};
    ASSERT_TRUE(fs.buildFromLists(&points, &triangle, nullptr, true));
    fs.addPaletteMaterial(zj_Material());
}

// Loads `cut` into a preloaded face set with `load` and checks the result against what the
// reader sees of it: a chunk left open fails and leaves the face set as it was; a document
// whose chunks are all closed reads, with the whole object when it opened the object and
// without touching the geometry when it never got that far.
template <class Load>
void expectCutRead(const std::string& cut, const char* breaks, int wholeFaces, Load load) {
    zj_IndexFaceSet fs;
    preload(fs);
    const MeshState before = stateOf(fs);
    const bool read = load(fs, cut);
    const SeenLines seen = seenLines(cut, breaks);
    if (seen.openChunks > 0) {
        EXPECT_FALSE(read) << seen.openChunks << " chunks open";
        EXPECT_TRUE(stateOf(fs) == before);
    } else if (seen.objectOpened) {
        EXPECT_TRUE(read);
        EXPECT_EQ(fs.getFaceCount(), wholeFaces);
    } else {
        EXPECT_TRUE(read);
        const MeshState after = stateOf(fs);
        EXPECT_EQ(after.vertices, before.vertices);
        EXPECT_EQ(after.faces, before.faces);
    }
}

}  // namespace

TEST(ZjMQOParser, CutDocumentsFailAndLeaveTheFaceSetUnchanged) {
    zj_TestFolder dir;
    const std::string doc = kHeader + kMaterials +
                            object("\t\t3 V(0 1 2) M(1) UV(0 0 1 0 1 1)\n\t\t4 V(0 1 2 3)\n") +
                            "Material 1 {\n\t\"late\" col(1 1 1 1)\n}\nEof\n";
    // The whole document reads: 1 + 2 triangles.
    zj_IndexFaceSet whole;
    ASSERT_TRUE(whole.loadMQOData(doc.c_str(), "obj1", 1, true, true));
    ASSERT_EQ(whole.getFaceCount(), 3);
    ASSERT_TRUE(whole.loadMQO(dir.write("whole.mqo", doc), "obj1", 1, false, true));
    ASSERT_EQ(whole.getFaceCount(), 3);
    ASSERT_EQ(whole.getMaterialCount(), 3);

    zjtest::forEachTruncation(doc, [&](const std::string& cut) {
        {
            SCOPED_TRACE("from memory");
            expectCutRead(cut, "\r\n", 3, [](zj_IndexFaceSet& fs, const std::string& text) {
                return fs.loadMQOData(text.c_str(), "obj1", 1, true, true);
            });
        }
        // The file form needs the header lines; cuts inside them fail as a header test.
        if (cut.size() < kHeader.size()) return;
        SCOPED_TRACE("from a file");
        expectCutRead(cut, "\n", 3, [&](zj_IndexFaceSet& fs, const std::string& text) {
            return fs.loadMQO(dir.write("cut.mqo", text), "obj1", 1, false, true);
        });
    });
}

TEST(ZjMQOParser, CutRealDocumentFailsInsideAnyOpenChunk) {
    const std::string path = std::string(ZJ_TESTDATA_DIR) + "/models/mqo/normal.mqo";
    const std::string text = zj_TestFolder::read(path);
    if (text.empty()) GTEST_SKIP() << "no " << path;
    auto load = [](zj_IndexFaceSet& fs, const std::string& cut) {
        return fs.loadMQOData(cut.c_str(), "obj1", 1, false, true);
    };
    zj_IndexFaceSet whole;
    ASSERT_TRUE(load(whole, text));
    ASSERT_EQ(whole.getFaceCount(), 12);
    ASSERT_EQ(whole.getVertexCount(), 8);

    // After every line, and at every byte from the face chunk's opening line to the end.
    zjtest::forEachLineTruncation(text,
                                  [&](const std::string& cut) { expectCutRead(cut, "\r\n", 12, load); });
    const std::size_t faceChunk = text.find("\tface 6 {");
    ASSERT_NE(faceChunk, std::string::npos);
    for (std::size_t length = faceChunk; length <= text.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " of " + std::to_string(text.size()));
        expectCutRead(text.substr(0, length), "\r\n", 12, load);
    }
}
