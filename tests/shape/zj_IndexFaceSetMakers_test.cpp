/*
 * Checks the disc, prism and cone builders of zj_IndexFaceSet and the editors that rescale or
 * redivide them afterwards. Each test compares vertex positions, vertex and face counts and face
 * index order with the layouts. Refused calls must return false and leave the mesh unchanged.
 * expectOutward first refreshes the face normals, then compares each normal with the direction
 * from a point inside the body to the face.
 */
#include "shape/zj_IndexFaceSet.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/zj_ExpectNear.h"

namespace {

const double kPi = 3.14159265358979323846;

// Positions come from sine and cosine, so they are compared within 1e-5 rather than exactly.
void expectVector(const zj_Vector& v, double x, double y, double z) { zjtest::expectVec(v, x, y, z, 1e-5); }

// 1-based face lists, as the layouts are written.
std::vector<std::vector<int>> facesOneBased(const zj_IndexFaceSet& mesh) {
    std::vector<std::vector<int>> faces;
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        std::vector<int> face = mesh.getFaceIndices(f);
        // The incremented indices belong to a local copy of the face, so the mesh keeps its
        // 0-based indices.
        for (int& v : face) ++v;
        faces.push_back(face);
    }
    return faces;
}

// Each face's normal agrees with the direction from the body's centre to the face.
void expectOutward(zj_IndexFaceSet& mesh, const zj_Vector& centre) {
    // The normals are refreshed first so that they match the current positions, including any
    // editor moves made before this call.
    mesh.updateFaceNormals();
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        zj_Vector mid(0, 0, 0);
        // Averaging with weight 1/3 gives the centroid only for triangles, so this helper suits
        // meshes whose faces are all triangles.
        for (int v : mesh.getFaceIndices(f)) mid += mesh.getVertex(v) * (1.0 / 3.0);
        EXPECT_GT(zj_dotProduct(mesh.getFaceNormal(f, 0), mid - centre), 0) << "face " << f;
    }
}

}  // namespace

TEST(ZjFaceSetMakers, CircleOfDivideOneIsASquareFan) {
    zj_IndexFaceSet disc;
    // Divide 1 and radius 2 give 4 rim points at 90-degree steps around the centre vertex, so 5
    // vertices; the rim count is 4 times the divide.
    ASSERT_TRUE(disc.buildCircle(1, 2));
    EXPECT_EQ(disc.getVertexCount(), 5);
    expectVector(disc.getVertex(0), 0, 0, 0);
    expectVector(disc.getVertex(1), 2, 0, 0);
    expectVector(disc.getVertex(2), 0, 2, 0);
    expectVector(disc.getVertex(3), -2, 0, 0);
    expectVector(disc.getVertex(4), 0, -2, 0);
    EXPECT_EQ(facesOneBased(disc),
              (std::vector<std::vector<int>>{{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}}));
    // The fan runs counter-clockwise seen from +z, so every face normal is +z.
    for (int f = 0; f < 4; ++f) expectVector(disc.getFaceNormal(f, 0), 0, 0, 1);
}

TEST(ZjFaceSetMakers, CircleEditorsRescaleTheRimAndKeepTheCentre) {
    zj_IndexFaceSet disc;
    ASSERT_TRUE(disc.buildCircle(3, 2));
    ASSERT_EQ(disc.getVertexCount(), 13);
    // resizeCircle sets the radius outright: the 12 rim points (divide 3) sit at 30-degree steps,
    // t·π/6, on radius 4.
    EXPECT_TRUE(disc.resizeCircle(4));
    expectVector(disc.getVertex(0), 0, 0, 0);
    for (int t = 0; t < 12; ++t)
        expectVector(disc.getVertex(t + 1), 4 * std::cos(t * kPi / 6), 4 * std::sin(t * kPi / 6), 0);
    // scaleCircle multiplies the radius: 4 × 0.25 = 1, and vertex 4 (t = 3, 90 degrees) lands at
    // (0, 1, 0).
    EXPECT_TRUE(disc.scaleCircle(0.25));
    expectVector(disc.getVertex(4), 0, 1, 0);
    EXPECT_TRUE(disc.redivideCircle(2));
    EXPECT_EQ(disc.getVertexCount(), 9);
    EXPECT_EQ(disc.getFaceCount(), 8);
    // Divide 2 gives 8 rim points at 45-degree steps with radius 1 kept, so vertex 3 (the second
    // step) is at 90 degrees.
    expectVector(disc.getVertex(3), 0, 1, 0);
}

TEST(ZjFaceSetMakers, CircleRefusesDegenerateDivisorsAndCounts) {
    zj_IndexFaceSet disc;
    ASSERT_TRUE(disc.buildCircle(1, 2));
    EXPECT_FALSE(disc.buildCircle(0, 5));
    EXPECT_FALSE(disc.redivideCircle(-1));
    EXPECT_EQ(disc.getVertexCount(), 5);

    zj_IndexFaceSet flat;
    // A zero radius builds, but resizeCircle then refuses and the rim stays at the origin.
    ASSERT_TRUE(flat.buildCircle(1, 0));
    EXPECT_FALSE(flat.resizeCircle(3));
    expectVector(flat.getVertex(1), 0, 0, 0);

    zj_IndexFaceSet empty;
    EXPECT_FALSE(empty.redivideCircle(2));
    EXPECT_FALSE(empty.resizeCircle(2));
    EXPECT_EQ(empty.getVertexCount(), 0);
}

TEST(ZjFaceSetMakers, PrismLayoutAndRedivideKeepTheMeasures) {
    zj_IndexFaceSet prism;
    // Here the base ring has radius 2 at z = 0 and the top ring radius 1 at z = -3. Each ring has
    // a centre plus 6 points, giving 14 vertices, and each step adds 4 faces, giving 24.
    ASSERT_TRUE(prism.buildPrism(6, 1, 2, 3));
    EXPECT_EQ(prism.getVertexCount(), 14);
    EXPECT_EQ(prism.getFaceCount(), 24);
    expectVector(prism.getVertex(1), 2, 0, 0);
    expectVector(prism.getVertex(7), 0, 0, -3);
    expectVector(prism.getVertex(8), 1, 0, -3);
    expectVector(prism.getVertex(9), std::cos(kPi / 3), std::sin(kPi / 3), -3);
    const auto faces = facesOneBased(prism);
    EXPECT_EQ(faces[0], (std::vector<int>{1, 2, 3}));
    // The top face is wound opposite to the base face {1, 2, 3}, so both caps face outward.
    EXPECT_EQ(faces[1], (std::vector<int>{8, 10, 9}));
    EXPECT_EQ(faces[2], (std::vector<int>{2, 9, 3}));
    EXPECT_EQ(faces[3], (std::vector<int>{9, 10, 3}));
    // The last step closes both rims.
    EXPECT_EQ(faces[20], (std::vector<int>{1, 7, 2}));
    EXPECT_EQ(faces[21], (std::vector<int>{8, 9, 14}));
    EXPECT_EQ(faces[22], (std::vector<int>{7, 14, 2}));
    EXPECT_EQ(faces[23], (std::vector<int>{14, 9, 2}));
    expectOutward(prism, zj_Vector(0, 0, -1.5));

    // Redividing keeps both radii and the height: 2 × (1 + 8) = 18 vertices and 4 × 8 = 32 faces,
    // with the top centre now at index 9.
    EXPECT_TRUE(prism.redividePrism(8));
    EXPECT_EQ(prism.getVertexCount(), 18);
    EXPECT_EQ(prism.getFaceCount(), 32);
    expectVector(prism.getVertex(1), 2, 0, 0);
    expectVector(prism.getVertex(9), 0, 0, -3);
    expectVector(prism.getVertex(10), 1, 0, -3);

    zj_IndexFaceSet thin;
    ASSERT_TRUE(thin.buildPrism(2, 1, 1, 1));
    EXPECT_FALSE(thin.redividePrism(8));
    EXPECT_EQ(thin.getVertexCount(), 6);
    EXPECT_FALSE(thin.buildPrism(0, 1, 1, 1));
    EXPECT_EQ(thin.getVertexCount(), 6);
}

TEST(ZjFaceSetMakers, PrismEditorsRebuildRimsAndHeight) {
    zj_IndexFaceSet prism;
    ASSERT_TRUE(prism.buildPrism(4, 1, 2, 3));
    // 10 = 2 × 5, so each ring holds its centre and 4 rim points.
    ASSERT_EQ(prism.getVertexCount(), 10);
    // n = 5: the editors spread n - 1 = 4 rim points.
    EXPECT_TRUE(prism.setPrismBaseRadius(5));
    expectVector(prism.getVertex(1), 5, 0, 0);
    expectVector(prism.getVertex(2), 0, 5, 0);
    expectVector(prism.getVertex(4), 0, -5, 0);
    expectVector(prism.getVertex(5), 0, 0, -3);
    EXPECT_TRUE(prism.setPrismTopRadius(0.5));
    expectVector(prism.getVertex(6), 0.5, 0, -3);
    expectVector(prism.getVertex(7), 0, 0.5, -3);
    // Only the top ring moves to z = -7; the base ring is untouched.
    EXPECT_TRUE(prism.setPrismHeight(7));
    expectVector(prism.getVertex(5), 0, 0, -7);
    expectVector(prism.getVertex(9), 0, -0.5, -7);
    expectVector(prism.getVertex(1), 5, 0, 0);
    expectOutward(prism, zj_Vector(0, 0, -3.5));

    zj_IndexFaceSet empty;
    EXPECT_FALSE(empty.setPrismBaseRadius(1));
    EXPECT_FALSE(empty.setPrismTopRadius(1));
    EXPECT_FALSE(empty.setPrismHeight(1));
}

TEST(ZjFaceSetMakers, ConeLayoutEditorsAndRedivide) {
    zj_IndexFaceSet cone;
    // Vertex 0 is the base centre and vertex 1 the apex at z = -2; the rim of radius 1 starts at
    // vertex 2.
    ASSERT_TRUE(cone.buildCone(4, 1, 2));
    EXPECT_EQ(cone.getVertexCount(), 6);
    expectVector(cone.getVertex(1), 0, 0, -2);
    expectVector(cone.getVertex(3), 0, 1, 0);
    // Faces alternate between the base-centre fan and the apex fan, each pair wound in opposite
    // directions.
    EXPECT_EQ(facesOneBased(cone),
              (std::vector<std::vector<int>>{
                  {1, 3, 4}, {2, 4, 3}, {1, 4, 5}, {2, 5, 4}, {1, 5, 6}, {2, 6, 5}, {1, 6, 3}, {2, 3, 6}}));
    expectOutward(cone, zj_Vector(0, 0, -0.5));

    EXPECT_TRUE(cone.setConeHeight(5));
    // The new height survives redividing: 2 + 8 = 10 vertices, 2 × 8 = 16 faces, and vertex 4 (the
    // third rim point) sits at 90 degrees.
    EXPECT_TRUE(cone.redivideCone(8));
    EXPECT_EQ(cone.getVertexCount(), 10);
    EXPECT_EQ(cone.getFaceCount(), 16);
    expectVector(cone.getVertex(1), 0, 0, -5);
    expectVector(cone.getVertex(2), 1, 0, 0);
    expectVector(cone.getVertex(4), 0, 1, 0);

    EXPECT_TRUE(cone.setConeRadius(3));
    // With divide 8, vertex 3 (the second rim point) sits at 45 degrees on the new radius 3.
    expectVector(cone.getVertex(3), 3 * std::cos(kPi / 4), 3 * std::sin(kPi / 4), 0);
    expectVector(cone.getVertex(0), 0, 0, 0);
    expectVector(cone.getVertex(1), 0, 0, -5);

    EXPECT_FALSE(cone.buildCone(0, 1, 1));
    EXPECT_FALSE(cone.redivideCone(0));
    EXPECT_EQ(cone.getVertexCount(), 10);
    zj_IndexFaceSet empty;
    EXPECT_FALSE(empty.redivideCone(3));
    EXPECT_FALSE(empty.setConeRadius(1));
    EXPECT_FALSE(empty.setConeHeight(1));
}
