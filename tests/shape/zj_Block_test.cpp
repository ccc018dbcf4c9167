/*
 * Checks the box mesh that zj_Block builds: eight corners at plus or minus half of each side, six
 * faces given as four corner indices each, twelve edges, outward normals made on request, and the
 * size and scale editors that zj_IndexFaceSet offers for any face set laid out as a box. Corner k
 * is compared with row k of kCornerSigns.
 */
#include "shape/zj_Block.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/zj_BaseObject.h"
#include "tests/zj_ExpectNear.h"

namespace {

// Compares with a tolerance of 1e-6, because normals and halved sides come from floating-point
// arithmetic.
void expectVector(const zj_Vector& v, double x, double y, double z) { zjtest::expectVec(v, x, y, z, 1e-6); }

// The unit corners, as signs of half the size.
const int kCornerSigns[8][3] = {
    {+1, +1, +1}, {-1, +1, +1}, {+1, -1, +1}, {-1, -1, +1},
    {+1, +1, -1}, {-1, +1, -1}, {+1, -1, -1}, {-1, -1, -1},
};

// For a 1000 x 10 x 1000 box this expects corner 0 at (500, 5, 500) and corner 7 at (-500, -5,
// -500).
void expectBox(const zj_IndexFaceSet& box, double x, double y, double z) {
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        expectVector(box.getVertex(k), kCornerSigns[k][0] * x / 2, kCornerSigns[k][1] * y / 2,
                     kCornerSigns[k][2] * z / 2);
    }
}

}  // namespace

TEST(ZjBlock, FloorBlockHasTheCornerAndFaceLayout) {
    zj_Block floor(1000, 10, 1000);
    EXPECT_EQ(floor.getObjectType(), ZJ_BLOCK);
    EXPECT_EQ(floor.getVertexCount(), 8);
    EXPECT_EQ(floor.getFaceCount(), 6);
    EXPECT_EQ(floor.getFaceType(), 2);
    expectBox(floor, 1000, 10, 1000);
    expectVector(floor.getVertex(0), 500, 5, 500);
    expectVector(floor.getVertex(7), -500, -5, -500);
    EXPECT_EQ(floor.getFaceIndexArray(),
              (std::vector<int>{0, 1, 3, 2, 4, 6, 7, 5, 2, 6, 4, 0, 1, 5, 7, 3, 0, 4, 5, 1, 2, 3, 7, 6}));
    // Twelve edges, grouped by the smaller corner, first-seen order within a group.
    EXPECT_EQ(floor.getEdgeArray(),
              (std::vector<int>{0, 1, 0, 2, 0, 4, 1, 3, 1, 5, 2, 3, 2, 6, 3, 7, 4, 6, 4, 5, 5, 7, 6, 7}));
}

TEST(ZjBlock, NormalsPointOutOfEveryFaceOnFirstUse) {
    zj_Block box(1000, 10, 1000);
    // Construction makes no normals: the face normal array stays empty until an update is
    // requested.
    EXPECT_TRUE(box.getFaceNormalArray().empty());
    box.updateVertexNormals();
    const double kFaceNormals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        expectVector(box.getFaceNormal(f, 0), kFaceNormals[f][0], kFaceNormals[f][1], kFaceNormals[f][2]);
    }
    // Each corner joins three perpendicular unit face normals, so its normal is (±1, ±1, ±1)/√3
    // whatever the box's proportions.
    const double s = 1 / std::sqrt(3.0);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        expectVector(box.getVertexNormal(k, 0), kCornerSigns[k][0] * s, kCornerSigns[k][1] * s,
                     kCornerSigns[k][2] * s);
    }
}

// Axis 1 is y and axis 2 is z: setSize(20, 1) makes the y side 20, and setScale(0.5, 2) halves z
// from 2000 to 1000.
TEST(ZjBlock, SizeAndScaleEditorsWorkFromTheCurrentSize) {
    zj_Block box(1000, 10, 1000);
    EXPECT_TRUE(box.setSize(20, 1));
    expectBox(box, 1000, 20, 1000);
    EXPECT_TRUE(box.setScale(2));
    expectBox(box, 2000, 40, 2000);
    EXPECT_TRUE(box.setScale(0.5, 2));
    expectBox(box, 2000, 40, 1000);
    EXPECT_TRUE(box.setScale(1, 0.5, 3));
    expectBox(box, 2000, 20, 3000);
    EXPECT_TRUE(box.setSize(4, 5, 6));
    expectBox(box, 4, 5, 6);
    // Any other axis keeps the size.
    EXPECT_TRUE(box.setSize(99, 3));
    EXPECT_TRUE(box.setScale(99, -1));
    expectBox(box, 4, 5, 6);

    // The editors move vertices, so the normals follow on the next update: a negative
    // size mirrors the box and turns every face inward, the +x face included.
    box.updateFaceNormals();
    expectVector(box.getFaceNormal(2, 0), 1, 0, 0);
    ASSERT_TRUE(box.setSize(4, 5, -6));
    box.updateFaceNormals();
    expectVector(box.getFaceNormal(2, 0), -1, 0, 0);
}

TEST(ZjBlock, EditorsIgnoreAMeshThatIsNotABox) {
    zj_IndexFaceSet mesh;
    const std::vector<zj_Vector> points = {zj_Vector(1, 1, 1), zj_Vector(2, 0, 0), zj_Vector(0, 2, 0)};
    const std::vector<std::vector<int>> faces = {{1, 2, 3}};
    ASSERT_TRUE(mesh.buildFromLists(&points, &faces, nullptr, 0));
    // A three-vertex mesh has neither eight corners nor six faces, so each editor returns false
    // and leaves the vertices where they were.
    EXPECT_FALSE(mesh.resizeBlock(4, 4, 4));
    EXPECT_FALSE(mesh.resizeBlock(4, 0));
    EXPECT_FALSE(mesh.scaleBlock(2, 2, 2));
    EXPECT_FALSE(mesh.scaleBlock(2, 1));
    EXPECT_FALSE(mesh.scaleBlock(2));
    expectVector(mesh.getVertex(0), 1, 1, 1);
    expectVector(mesh.getVertex(1), 2, 0, 0);

    zj_IndexFaceSet empty;
    // An empty face set is refused as well, and the refused resize does not build a box in it.
    EXPECT_FALSE(empty.resizeBlock(1, 1, 1));
    EXPECT_EQ(empty.getVertexCount(), 0);
}

TEST(ZjBlock, PlainFaceSetHoldingABoxIsEditedTheSameWay) {
    zj_IndexFaceSet mesh;
    // buildBlock gives a plain face set the same box layout; the object type stays
    // ZJ_INDEX_FACE_SET, and the editors still work because they act on the layout.
    mesh.buildBlock(2, 4, 6);
    EXPECT_EQ(mesh.getObjectType(), ZJ_INDEX_FACE_SET);
    expectBox(mesh, 2, 4, 6);
    EXPECT_TRUE(mesh.scaleBlock(3, 1));
    expectBox(mesh, 2, 12, 6);
}
