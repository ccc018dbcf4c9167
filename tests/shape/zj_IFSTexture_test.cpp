/*
 * Checks zj_IFSTexture, which holds its own face set, one texture coordinate per vertex, and
 * duplicate lists that tie a vertex to its copies along a seam. Coordinates are stored scaled from
 * the image size to the buffer size, so none can be set until there is an image with a buffer.
 * moveVertex moves a listed vertex and its copies together, and smoothSeamNormals gives them one
 * shared normal. SplitStrip builds the seam case that the later tests reuse.
 */
#include "shape/zj_IFSTexture.h"

#include <climits>

#include <gtest/gtest.h>

#include "shape/zj_IndexFaceSet.h"
#include "tests/core/LogCapture.h"

namespace {

// A bent strip split along a seam: vertices 0 to 3 as a file gives them, then 4 and 5, two
// copies of vertex 1 at its very position. Faces (0-based): (0, 1, 2) in the xy plane, and
// the tilted (4, 3, 2) and (5, 3, 1), so vertex 1 and its copies start with three different
// normals.
struct SplitStrip {
    // Made without an image, so tests that store coordinates must call setImage first.
    zj_IFSTexture texture{nullptr};
    SplitStrip() {
        const std::vector<zj_Vector> positions = {
            zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0),
            zj_Vector(1, 1, 1), zj_Vector(1, 0, 0), zj_Vector(1, 0, 0),
        };
        const std::vector<std::vector<int>> faces = {{1, 2, 3}, {5, 4, 3}, {6, 4, 2}};
        EXPECT_TRUE(texture.getIndexFaceSet()->buildFromLists(&positions, &faces, nullptr, 1));
        std::vector<std::vector<int>>& lists = texture.getDuplicateLists();
        // One list for each original vertex, 0 to 3; only vertex 1 has copies, at 4 and 5. Copies
        // get no list of their own, which is why moveVertex refuses id 4 later.
        lists.assign(4, std::vector<int>());
        lists[1] = {4, 5};
    }
};

}  // namespace

TEST(ZjIFSTexture, StartsWithAnEmptyFaceSetOfItsOwn) {
    zj_Image image(16, 16);
    zj_IFSTexture texture(&image);
    EXPECT_EQ(texture.getObjectType(), ZJ_IFS_TEXTURE);
    EXPECT_EQ(texture.getImage(), &image);
    ASSERT_NE(texture.getIndexFaceSet(), nullptr);
    EXPECT_EQ(texture.getIndexFaceSet()->getFaceCount(), 0);
    EXPECT_TRUE(texture.getTextureCoordArray().empty());
    EXPECT_TRUE(texture.getDuplicateLists().empty());
    EXPECT_TRUE(texture.getSmoothSeams());
    texture.setSmoothSeams(false);
    EXPECT_FALSE(texture.getSmoothSeams());
}

TEST(ZjIFSTexture, CoordinatesAreScaledToTheBufferWhenSet) {
    zj_Image image(100, 50);  // buffer 128 x 64
    SplitStrip strip;
    strip.texture.setImage(&image);
    // (1, 1) is stored as (100/128, 50/64): the coordinate is scaled from the 100 x 50 image to
    // its 128 x 64 buffer.
    ASSERT_TRUE(strip.texture.setTextureCoord(0, 0, zj_TextureCoord(1, 1)));
    const zj_TextureCoord stored = strip.texture.getTextureCoord(0, 0);
    EXPECT_EQ(stored.u, 1.0f * float(100.0 / 128.0));
    EXPECT_EQ(stored.v, 1.0f * float(50.0 / 64.0));
    // The array grows to the highest vertex given so far plus one: vertex 0 makes it 1 long, and
    // vertex 2 later makes it 3.
    EXPECT_EQ(strip.texture.getTextureCoordArray().size(), 1u);

    // Vertex 2 is corner 2 of face 0 and of face 1: the later setting wins.
    ASSERT_TRUE(strip.texture.setTextureCoord(0, 2, zj_TextureCoord(0.5, 0.5)));
    ASSERT_TRUE(strip.texture.setTextureCoord(1, 2, zj_TextureCoord(0.25, 0)));
    EXPECT_EQ(strip.texture.getTextureCoordArray().size(), 3u);
    EXPECT_EQ(strip.texture.getTextureCoord(0, 2).u, 0.25f * float(100.0 / 128.0));
    // A vertex never given a coordinate answers (0, 0).
    EXPECT_TRUE(strip.texture.getTextureCoord(1, 0) == zj_TextureCoord(0, 0));
}

TEST(ZjIFSTexture, NoCoordinateIsStoredWithoutAUsableImage) {
    SplitStrip strip;
    EXPECT_FALSE(strip.texture.setTextureCoord(0, 0, zj_TextureCoord(1, 1)));  // no image
    zj_Image empty;
    strip.texture.setImage(&empty);
    EXPECT_FALSE(strip.texture.setTextureCoord(0, 0, zj_TextureCoord(1, 1)));  // no buffer
    zj_Image image(10, 10);
    strip.texture.setImage(&image);
    EXPECT_FALSE(strip.texture.setTextureCoord(3, 0, zj_TextureCoord(1, 1)));  // no face 3
    EXPECT_FALSE(strip.texture.setTextureCoord(0, 3, zj_TextureCoord(1, 1)));
    // None of the refused calls grew the coordinate array, so a refusal stores nothing.
    EXPECT_TRUE(strip.texture.getTextureCoordArray().empty());
}

TEST(ZjIFSTexture, GetTextureCoordReportsOnlyAMissingCorner) {
    zj_IFSTexture bare(nullptr);
    {
        LogCapture log;
        // For a texture with an empty face set the call answers (0, 0) and writes nothing to the
        // log.
        EXPECT_TRUE(bare.getTextureCoord(0, 0) == zj_TextureCoord(0, 0));
        EXPECT_EQ(log.take(), "");
    }
    SplitStrip strip;
    LogCapture log;
    EXPECT_TRUE(strip.texture.getTextureCoord(3, 0) == zj_TextureCoord(0, 0));
    EXPECT_TRUE(strip.texture.getTextureCoord(0, -1) == zj_TextureCoord(0, 0));
    // Face 3 and corner -1 each give one report, and both use the same "Face ID Error." message,
    // so a bad corner is reported like a bad face.
    EXPECT_EQ(log.take(), LogCapture::report("zj_IFSTexture", "getTextureCoord", 1, "Face ID Error.") +
                              LogCapture::report("zj_IFSTexture", "getTextureCoord", 1, "Face ID Error."));
}

TEST(ZjIFSTexture, MoveVertexMovesTheCopiesAlong) {
    SplitStrip strip;
    zj_IndexFaceSet* faceSet = strip.texture.getIndexFaceSet();
    ASSERT_TRUE(strip.texture.moveVertex(2, zj_Vector(2, 0, 0), 1));  // id 2, base 1: vertex 1
    // Vertex 1 and both copies on its list end at the same point, so the seam stays closed.
    for (int v : {1, 4, 5}) EXPECT_TRUE(faceSet->getVertex(v) == zj_Vector(2, 0, 0)) << v;
    // The overloads that take three coordinates or a double array move the same set of vertices;
    // only the last position, (4, 0, 0), is checked.
    ASSERT_TRUE(strip.texture.moveVertex(1, 3, 0, 0, 0));
    const double p[3] = {4, 0, 0};
    ASSERT_TRUE(strip.texture.moveVertex(1, p, 0));
    for (int v : {1, 4, 5}) EXPECT_TRUE(faceSet->getVertex(v) == zj_Vector(4, 0, 0)) << v;
    EXPECT_TRUE(faceSet->getVertex(0) == zj_Vector(0, 0, 0));

    // A copy has no list of its own, and ids outside the lists are refused, also when the
    // subtraction leaves the int range.
    EXPECT_FALSE(strip.texture.moveVertex(4, zj_Vector(9, 9, 9), 0));
    EXPECT_FALSE(strip.texture.moveVertex(-1, zj_Vector(9, 9, 9), 0));
    // Id minus base is INT_MIN - 1 here and INT_MAX + 1 on the next line; both overflow int, and
    // both must still be refused.
    EXPECT_FALSE(strip.texture.moveVertex(INT_MIN, zj_Vector(9, 9, 9), 1));
    EXPECT_FALSE(strip.texture.moveVertex(INT_MAX, zj_Vector(9, 9, 9), -1));
    EXPECT_TRUE(faceSet->getVertex(4) == zj_Vector(4, 0, 0));

    // A list naming a vertex the face set lacks stops the move at that entry.
    strip.texture.getDuplicateLists()[0] = {99};
    EXPECT_FALSE(strip.texture.moveVertex(0, zj_Vector(5, 5, 5), 0));

    zj_IFSTexture unloaded(nullptr);  // no lists: nothing moves
    const std::vector<zj_Vector> positions = {zj_Vector(), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0)};
    const std::vector<std::vector<int>> faces = {{1, 2, 3}};
    ASSERT_TRUE(unloaded.getIndexFaceSet()->buildFromLists(&positions, &faces, nullptr, 1));
    // With no duplicate lists every id is refused, in range or not, even though the face set has
    // vertices 0 to 2.
    for (int id = -1; id < 4; ++id) EXPECT_FALSE(unloaded.moveVertex(id, zj_Vector(1, 1, 1), 0));
}

TEST(ZjIFSTexture, SmoothSeamNormalsSharesOneNormalAcrossTheSplit) {
    SplitStrip strip;
    zj_IndexFaceSet* faceSet = strip.texture.getIndexFaceSet();
    // The expected shared normal is the normalized sum of the three normals held before smoothing
    // by the vertex and its copies.
    zj_Vector expected =
        faceSet->getVertexNormal(1, 0) + faceSet->getVertexNormal(4, 0) + faceSet->getVertexNormal(5, 0);
    ASSERT_FALSE(faceSet->getVertexNormal(1, 0) == faceSet->getVertexNormal(4, 0));  // a crease before
    ASSERT_TRUE(expected.normalize());
    const zj_Vector untouched = faceSet->getVertexNormal(3, 0);

    strip.texture.smoothSeamNormals();
    for (int v : {1, 4, 5}) EXPECT_TRUE(faceSet->getVertexNormal(v, 0) == expected) << v;
    // Vertex 3 has no copies, so smoothing leaves its normal alone; vertex 0 lies only in the flat
    // face and keeps +z.
    EXPECT_TRUE(faceSet->getVertexNormal(3, 0) == untouched);
    EXPECT_TRUE(faceSet->getVertexNormal(0, 0) == zj_Vector(0, 0, 1));

    strip.texture.smoothSeamNormals();  // once smoothed, smoothing again changes nothing
    EXPECT_TRUE(faceSet->getVertexNormal(4, 0) == expected);
}

TEST(ZjIFSTexture, SmoothingMakesMissingNormalsFirst) {
    zj_IFSTexture texture(nullptr);
    const int table[] = {0, 1, 2, 3, 2, 1};
    const zj_Vector positions[] = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0),
                                   zj_Vector(1, 0, 0)};
    // Two triangles, (0, 1, 2) and (3, 2, 1), over four positions, with vertex 3 a copy of vertex
    // 1 and no normals yet. Smoothing computes the missing vertex normals first, so the shared
    // normal comes out non-zero.
    texture.getIndexFaceSet()->makeFromIndexTable(2, 3, table, 4, positions, 0);  // no normals yet
    texture.getDuplicateLists() = {{}, {3}, {}, {}};
    texture.smoothSeamNormals();
    EXPECT_TRUE(texture.getIndexFaceSet()->getVertexNormal(1, 0) ==
                texture.getIndexFaceSet()->getVertexNormal(3, 0));
    EXPECT_FALSE(texture.getIndexFaceSet()->getVertexNormal(1, 0) == zj_Vector());
}

TEST(ZjIFSTexture, InitKeepsTheMeshAndTheLists) {
    zj_Image image(10, 10);
    SplitStrip strip;
    strip.texture.setImage(&image);
    ASSERT_TRUE(strip.texture.setTextureCoord(0, 0, zj_TextureCoord(1, 1)));
    // init drops the stored coordinates and the image pointer; the mesh and the seam lists survive
    // it.
    strip.texture.init();
    EXPECT_TRUE(strip.texture.getTextureCoordArray().empty());
    EXPECT_EQ(strip.texture.getImage(), nullptr);
    EXPECT_EQ(strip.texture.getIndexFaceSet()->getFaceCount(), 3);
    EXPECT_EQ(strip.texture.getDuplicateLists().size(), 4u);
}
