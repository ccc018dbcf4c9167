/*
 * Tests for zj_MeshTexture check a triangle list held as two parallel arrays, one of positions and
 * one of texture coordinates, where triangle t corner k is entry 3t + k. Any setter that names a
 * triangle past the end grows both arrays with zero entries, and setTriNum resizes them directly.
 * Every refused call writes one report (class, method, code and message) to LogCapture and leaves
 * both arrays as they were. copyToIndexFaceSet turns the list into a triangle face set with no
 * shared corners, and init empties the mesh, drops its image and resets the env mode.
 */
#include "shape/zj_MeshTexture.h"

#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "shape/zj_IndexFaceSet.h"
#include "tests/core/LogCapture.h"

namespace {

// Two triangles with distinct corners and coordinates.
zj_MeshTexture* makeTwoTriangles(zj_MeshTexture& mesh) {
    // Triangle 0 is set from an array and triangle 1 from a vector, so both overloads run; only
    // triangle 0 gets coordinates, and triangle 1 keeps the zero coordinates it got when the list
    // grew.
    const zj_Vector a[3] = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0)};
    const std::vector<zj_Vector> b = {zj_Vector(2, 0, 0), zj_Vector(3, 0, 0), zj_Vector(2, 1, 1)};
    const zj_TextureCoord ca[3] = {zj_TextureCoord(0, 0), zj_TextureCoord(1, 0), zj_TextureCoord(0, 1)};
    EXPECT_TRUE(mesh.setTriPos(0, a));
    EXPECT_TRUE(mesh.setTriPos(1, b));
    EXPECT_TRUE(mesh.setTriTextureCoord(0, ca));
    return &mesh;
}

}  // namespace

TEST(ZjMeshTexture, SettersGrowTheMeshToTheTriangleNamed) {
    zj_MeshTexture mesh(nullptr);
    EXPECT_EQ(mesh.getObjectType(), ZJ_MESH_TEXTURE);
    EXPECT_EQ(mesh.getTriNum(), 0);
    // Setting triangle 4 corner 0 grows the list to five triangles, 15 entries per array, and
    // every other entry stays zero.
    ASSERT_TRUE(mesh.setVertexPos(4, 0, 1, 2, 3));
    EXPECT_EQ(mesh.getTriNum(), 5);
    EXPECT_EQ(mesh.getVertexPosArray().size(), 15u);
    EXPECT_EQ(mesh.getTextureCoordArray().size(), 15u);
    for (int t = 0; t < 5; ++t)
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(mesh.getVertexPos(t, k) == (t == 4 && k == 0 ? zj_Vector(1, 2, 3) : zj_Vector()));
            EXPECT_TRUE(mesh.getTextureCoord(t, k) == zj_TextureCoord(0, 0));
        }
    // 1.00000001 is accepted and reads back equal to 1, while 1.1 is refused in the refusal test.
    ASSERT_TRUE(mesh.setTextureCoord(6, 2, 0.5, 1.00000001));
    EXPECT_EQ(mesh.getTriNum(), 7);
    EXPECT_TRUE(mesh.getTextureCoord(6, 2) == zj_TextureCoord(0.5, 1));
    ASSERT_TRUE(mesh.setTextureCoord(2, 1, zj_TextureCoord(0.25, 0.75)));
    // Triangle 2 corner 1 is entry 3·2 + 1 = 7, and triangle 1 corner 2 below is entry 5.
    EXPECT_TRUE(mesh.getTextureCoordArray()[7] == zj_TextureCoord(0.25, 0.75));
    ASSERT_TRUE(mesh.setVertexPos(1, 2, zj_Vector(7, 8, 9)));
    EXPECT_TRUE(mesh.getVertexPosArray()[5] == zj_Vector(7, 8, 9));
    // Whole-triangle coordinates are taken as given, also beyond [0, 1].
    ASSERT_TRUE(mesh.setTriTextureCoord(8, std::vector<zj_TextureCoord>{{2, 0}, {0, -1}, {1, 1}}));
    EXPECT_EQ(mesh.getTriNum(), 9);
    EXPECT_TRUE(mesh.getTextureCoord(8, 0) == zj_TextureCoord(2, 0));
}

TEST(ZjMeshTexture, SetTriNumResizesAndKeepsWhatStays) {
    zj_MeshTexture mesh(nullptr);
    makeTwoTriangles(mesh);
    // Shrinking to one triangle keeps triangle 0, and growing again to three adds zero entries.
    ASSERT_TRUE(mesh.setTriNum(1));
    EXPECT_EQ(mesh.getTriNum(), 1);
    EXPECT_TRUE(mesh.getVertexPos(0, 1) == zj_Vector(1, 0, 0));
    ASSERT_TRUE(mesh.setTriNum(3));
    EXPECT_TRUE(mesh.getVertexPos(0, 1) == zj_Vector(1, 0, 0));
    EXPECT_TRUE(mesh.getVertexPos(1, 0) == zj_Vector());  // the dropped triangle does not come back
    ASSERT_TRUE(mesh.setTriNum(0));
    EXPECT_TRUE(mesh.getVertexPosArray().empty());

    makeTwoTriangles(mesh);
    // -1 is refused, and INT_MAX / 3 + 1 is the smallest count whose 3n entries pass INT_MAX
    // (715827883 × 3 = 2147483649); the count stays at 2 each time.
    for (int n : {-1, INT_MAX / 3 + 1, INT_MAX}) {
        SCOPED_TRACE(n);
        LogCapture log;
        EXPECT_FALSE(mesh.setTriNum(n));
        EXPECT_EQ(log.take(), LogCapture::report("zj_MeshTexture", "setTriNum", 1, "Triangle Number Error."));
        EXPECT_EQ(mesh.getTriNum(), 2);
    }
    LogCapture log;
    EXPECT_FALSE(mesh.setVertexPos(INT_MAX, 0, 1, 1, 1));  // growing that far is refused too
    EXPECT_EQ(mesh.getTriNum(), 2);
    // Only the presence of a report is checked here, not its text.
    EXPECT_NE(log.take(), "");
}

TEST(ZjMeshTexture, RefusalsAreReportedAndChangeNothing) {
    const std::vector<zj_Vector> two = {zj_Vector(), zj_Vector()};
    const zj_Vector three[3];
    const std::vector<zj_TextureCoord> twoCoords = {zj_TextureCoord(), zj_TextureCoord()};
    const zj_TextureCoord threeCoords[3];
    using Case = zj_RefusedCall<zj_MeshTexture>;
    // Each case gives the call, and the method, code and message its report must carry. The code
    // tells apart checks within one method: setTextureCoord logs 1 and 3 for a bad corner and 2
    // and 4 for a bad range. The case with corner 3 and a range error reports the corner, so the
    // ID is checked first.
    const Case kCases[] = {
        {"position, negative triangle", [](zj_MeshTexture& m) { return m.setVertexPos(-1, 0, 1, 1, 1); },
         "setVertexPos", 1, "ID Error."},
        {"position, corner 3", [](zj_MeshTexture& m) { return m.setVertexPos(0, 3, 1, 1, 1); },
         "setVertexPos", 1, "ID Error."},
        {"position, negative corner", [](zj_MeshTexture& m) { return m.setVertexPos(1, -1, 1, 1, 1); },
         "setVertexPos", 1, "ID Error."},
        {"position vector, negative corner",
         [](zj_MeshTexture& m) { return m.setVertexPos(1, -3, zj_Vector(1, 1, 1)); }, "setVertexPos", 2,
         "ID Error."},
        {"triangle list, negative triangle", [&](zj_MeshTexture& m) { return m.setTriPos(-1, two); },
         "setTriPos", 1, "ID Error."},
        {"triangle list of two", [&](zj_MeshTexture& m) { return m.setTriPos(0, two); }, "setTriPos", 2,
         "Vertex Number Error."},
        {"triangle array, negative triangle", [&](zj_MeshTexture& m) { return m.setTriPos(-1, three); },
         "setTriPos", 3, "Triangle ID Error."},
        {"coordinate, negative corner", [](zj_MeshTexture& m) { return m.setTextureCoord(0, -1, 0.5, 0.5); },
         "setTextureCoord", 1, "Triangle ID Error."},
        {"coordinate out of range", [](zj_MeshTexture& m) { return m.setTextureCoord(0, 0, 1.1, 0.5); },
         "setTextureCoord", 2, "Texture Coord Error."},
        {"coordinate form, corner 3 and out of range",
         [](zj_MeshTexture& m) { return m.setTextureCoord(0, 3, zj_TextureCoord(2, 2)); }, "setTextureCoord",
         3, "Triangle ID Error."},
        {"coordinate form out of range",
         [](zj_MeshTexture& m) { return m.setTextureCoord(5, 0, zj_TextureCoord(0, -0.5)); },
         "setTextureCoord", 4, "Texture Coord Error."},
        {"triangle coordinates, negative triangle",
         [&](zj_MeshTexture& m) { return m.setTriTextureCoord(-2, twoCoords); }, "setTriTextureCoord", 1,
         "Triangle ID Error."},
        {"triangle coordinates, list of two",
         [&](zj_MeshTexture& m) { return m.setTriTextureCoord(0, twoCoords); }, "setTriTextureCoord", 2,
         "Vertex Number Error."},
        {"triangle coordinates array, negative",
         [&](zj_MeshTexture& m) { return m.setTriTextureCoord(-1, threeCoords); }, "setTriTextureCoord", 3,
         "Triangle ID Error."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_MeshTexture mesh(nullptr);
        makeTwoTriangles(mesh);
        const std::vector<zj_Vector> positions = mesh.getVertexPosArray();
        const std::vector<zj_TextureCoord> coords = mesh.getTextureCoordArray();
        LogCapture log;
        // Triangle 5 in the range-error case lies past the end, yet the list must stay at two
        // triangles, so no growth happens before that refusal.
        EXPECT_FALSE(c.call(mesh));
        EXPECT_EQ(log.take(), LogCapture::report("zj_MeshTexture", c.method, c.code, c.message));
        ASSERT_EQ(mesh.getTriNum(), 2);
        // Both arrays are compared entry by entry with copies taken before the call.
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_TRUE(mesh.getVertexPosArray()[i] == positions[i]);
            EXPECT_TRUE(mesh.getTextureCoordArray()[i] == coords[i]);
        }
    }
}

TEST(ZjMeshTexture, GettersOutsideTheMeshReport) {
    zj_MeshTexture mesh(nullptr);
    makeTwoTriangles(mesh);
    // Triangle 2 past the end, a negative triangle, corner 3 and a negative corner each give the
    // zero value and one report from each getter, both with code 1.
    const int kBad[][2] = {{2, 0}, {-1, 0}, {0, 3}, {0, -1}};
    for (const auto& tk : kBad) {
        SCOPED_TRACE(testing::Message() << tk[0] << ", " << tk[1]);
        LogCapture log;
        EXPECT_TRUE(mesh.getVertexPos(tk[0], tk[1]) == zj_Vector());
        EXPECT_TRUE(mesh.getTextureCoord(tk[0], tk[1]) == zj_TextureCoord(0, 0));
        EXPECT_EQ(log.take(),
                  LogCapture::report("zj_MeshTexture", "getVertexPos", 1, "Triangle ID Error.") +
                      LogCapture::report("zj_MeshTexture", "getTextureCoord", 1, "Triangle ID Error."));
    }
}

TEST(ZjMeshTexture, CopyToIndexFaceSetGivesEveryTriangleItsOwnVertices) {
    zj_MeshTexture mesh(nullptr);
    makeTwoTriangles(mesh);
    zj_IndexFaceSet faceSet;
    mesh.copyToIndexFaceSet(&faceSet);
    // Two triangles give six vertices: no corner is shared, so face f corner k is vertex 3f + k.
    ASSERT_EQ(faceSet.getVertexCount(), 6);
    ASSERT_EQ(faceSet.getFaceCount(), 2);
    EXPECT_EQ(faceSet.getFaceType(), 1);
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(faceSet.getFaceVertex(f, k), 3 * f + k);
            EXPECT_TRUE(faceSet.getVertex(3 * f + k) == mesh.getVertexPos(f, k));
        }

    zj_MeshTexture empty(nullptr);
    empty.copyToIndexFaceSet(&faceSet);  // refused by the face set: the old mesh stays
    EXPECT_EQ(faceSet.getFaceCount(), 2);
    // A null face set only has to be handled without failing.
    mesh.copyToIndexFaceSet(nullptr);
}

TEST(ZjMeshTexture, InitEmptiesTheMeshAndForgetsTheImage) {
    zj_Image image(8, 8);
    zj_MeshTexture mesh(&image);
    EXPECT_EQ(mesh.getImage(), &image);
    makeTwoTriangles(mesh);
    mesh.setEnvMode(ZJ_TEXENV_REPLACE);
    // After init the list is empty, the image pointer is null and the env mode is back to
    // ZJ_TEXENV_MODULATE.
    mesh.init();
    EXPECT_EQ(mesh.getTriNum(), 0);
    EXPECT_TRUE(mesh.getVertexPosArray().empty());
    EXPECT_TRUE(mesh.getTextureCoordArray().empty());
    EXPECT_EQ(mesh.getImage(), nullptr);
    EXPECT_EQ(mesh.getEnvMode(), ZJ_TEXENV_MODULATE);
}
