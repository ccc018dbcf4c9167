/*
 * Tests for zj_Sphere check a sphere built as a triangle face set from a divide count d and a
 * radius. Vertex 0 is the pole on +y, then come 2d - 1 rings of 4d vertices each, and the pole on
 * -y is last. Faces list the north cap, then the south cap, then two triangles per band quad. The
 * build also makes face and vertex normals. setRadius and setScale rescale the positions, and
 * setDivide builds again with the kept radius. A divide below one, or a radius of zero, leaves the
 * mesh as it was.
 */
#include "shape/zj_Sphere.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/zj_BaseObject.h"
#include "tests/zj_ExpectNear.h"

namespace {

const double kPi = 3.14159265358979323846;

void expectVector(const zj_Vector& v, double x, double y, double z, double tol = 1e-4) {
    zjtest::expectVec(v, x, y, z, tol);
}

std::vector<int> face(const zj_IndexFaceSet& mesh, int f) { return mesh.getFaceIndices(f); }

}  // namespace

TEST(ZjSphere, BallOfTheGameHasTheRingLayout) {
    // Divide 4 with radius 50 gives 7 rings of 16 vertices plus two poles, 114 in all, and 16·16 -
    // 8·4 = 224 triangles.
    zj_Sphere ball(4, 50);
    EXPECT_EQ(ball.getObjectType(), ZJ_SPHERE);
    EXPECT_EQ(ball.getVertexCount(), 114);
    EXPECT_EQ(ball.getFaceCount(), 224);
    EXPECT_EQ(ball.getFaceType(), 1);
    expectVector(ball.getVertex(0), 0, 50, 0);
    // Ring 0 sits π/8 from +y, and its first vertex lies in the x-y plane.
    expectVector(ball.getVertex(1), 50 * std::sin(kPi / 8), 50 * std::cos(kPi / 8), 0);
    expectVector(ball.getVertex(113), 0, -50, 0);
    // Ring k, position j: vertex 1 + 16k + j at angle j·π/8 around y.
    const int k = 3, j = 5;
    // Ring k lies at polar angle (k + 1)·π/8, so its radius is 50·sin and its height 50·cos of
    // that angle.
    const double rho = 50 * std::sin((k + 1) * kPi / 8), y = 50 * std::cos((k + 1) * kPi / 8);
    expectVector(ball.getVertex(1 + 16 * k + j), rho * std::cos(j * kPi / 8), y, rho * std::sin(j * kPi / 8));

    // North cap first (face (1, 3, 2) 1-based), then the south cap, then the bands.
    EXPECT_EQ(face(ball, 0), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(face(ball, 15), (std::vector<int>{0, 1, 16}));
    // South cap faces start at 16 and join pole 113 to ring 6, vertices 97..112.
    EXPECT_EQ(face(ball, 16), (std::vector<int>{113, 97, 98}));
    EXPECT_EQ(face(ball, 31), (std::vector<int>{113, 112, 97}));
    // Band faces from 32 on join ring k to ring k+1, two triangles per quad: (1,2,18) and
    // (1,18,17).
    EXPECT_EQ(face(ball, 32), (std::vector<int>{1, 2, 18}));
    EXPECT_EQ(face(ball, 33), (std::vector<int>{1, 18, 17}));
    // Last band quad: ring 5's last vertex closes to its first.
    EXPECT_EQ(face(ball, 222), (std::vector<int>{96, 81, 97}));
    EXPECT_EQ(face(ball, 223), (std::vector<int>{96, 97, 112}));

    // A closed surface: V - E + F = 2.
    EXPECT_EQ(ball.getEdgeArray().size() / 2, 114u + 224u - 2u);
}

TEST(ZjSphere, OctahedronOfDivideOneHasCapsOnly) {
    // Divide 1 gives a single ring of four vertices on the equator, so the mesh is an octahedron
    // with 4 north faces, 4 south faces and 12 edges.
    zj_Sphere octahedron(1, 2);
    EXPECT_EQ(octahedron.getVertexCount(), 6);
    EXPECT_EQ(octahedron.getFaceCount(), 8);
    expectVector(octahedron.getVertex(1), 2, 0, 0);
    expectVector(octahedron.getVertex(2), 0, 0, 2);
    const std::vector<int> expected = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4,
                                       5, 1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1};
    EXPECT_EQ(octahedron.getFaceIndexArray(), expected);
    EXPECT_EQ(octahedron.getEdgeArray().size(), 24u);
}

TEST(ZjSphere, EveryFaceAndVertexNormalPointsOutward) {
    for (int d = 1; d <= 6; ++d) {
        SCOPED_TRACE(d);
        zj_Sphere sphere(d, 3);
        // Counts follow 4d(2d - 1) + 2 vertices and 16d² - 8d faces; d = 1 gives 6 and 8.
        ASSERT_EQ(sphere.getVertexCount(), 4 * d * (2 * d - 1) + 2);
        ASSERT_EQ(sphere.getFaceCount(), 16 * d * d - 8 * d);
        // Normals are made by the build itself.
        ASSERT_EQ(sphere.getFaceNormalArray().size(), size_t(sphere.getFaceCount()));
        for (int f = 0; f < sphere.getFaceCount(); ++f) {
            zj_Vector centre(0, 0, 0);
            for (int v : sphere.getFaceIndices(f)) centre += sphere.getVertex(v);
            const zj_Vector n = sphere.getFaceNormal(f, 0);
            // A face normal must point away from the origin, which here means along the sum of its
            // corners.
            ASSERT_GT(zj_dotProduct(n, centre), 0) << "face " << f;
        }
        for (int v = 0; v < sphere.getVertexCount(); ++v) {
            zj_Vector radial = sphere.getVertex(v);
            radial.normalize();
            // Each vertex normal must be within about 18 degrees of the radial direction (cosine
            // above 0.95).
            ASSERT_GT(zj_dotProduct(sphere.getVertexNormal(v, 0), radial), 0.95) << "vertex " << v;
        }
    }
}

TEST(ZjSphere, RadiusAndDivideEditorsReadTheRadiusBack) {
    zj_Sphere sphere(4, 50);
    std::vector<zj_Vector> before;
    for (int v = 0; v < sphere.getVertexCount(); ++v) before.push_back(sphere.getVertex(v));
    // Doubling the radius must double every coordinate, to within 1e-4.
    EXPECT_TRUE(sphere.setRadius(100));
    for (int v = 0; v < sphere.getVertexCount(); ++v) {
        const zj_Vector p = sphere.getVertex(v);
        ASSERT_NEAR(p.x, 2 * before[v].x, 1e-4);
        ASSERT_NEAR(p.y, 2 * before[v].y, 1e-4);
        ASSERT_NEAR(p.z, 2 * before[v].z, 1e-4);
    }
    EXPECT_TRUE(sphere.setDivide(8));
    // Divide 8 gives 4·8·15 + 2 = 482 vertices and 16·64 - 64 = 960 faces, and radius 100 is kept.
    EXPECT_EQ(sphere.getVertexCount(), 4 * 8 * 15 + 2);
    EXPECT_EQ(sphere.getFaceCount(), 16 * 64 - 64);
    expectVector(sphere.getVertex(0), 0, 100, 0);
    expectVector(sphere.getVertex(sphere.getVertexCount() - 1), 0, -100, 0);
    // setScale(0.5) halves the positions and brings the pole back to 50.
    EXPECT_TRUE(sphere.setScale(0.5));
    expectVector(sphere.getVertex(0), 0, 50, 0);
    EXPECT_EQ(sphere.getObjectType(), ZJ_SPHERE);
}

TEST(ZjSphere, DivideBelowOneAndZeroRadiusAreRefusedKeepingTheMesh) {
    // Divide 0 builds nothing and leaves face type 0; both editors then return false.
    zj_Sphere none(0, 50);
    EXPECT_EQ(none.getVertexCount(), 0);
    EXPECT_EQ(none.getFaceType(), 0);
    EXPECT_FALSE(none.setDivide(4));
    EXPECT_FALSE(none.setRadius(4));
    EXPECT_EQ(none.getVertexCount(), 0);

    zj_Sphere sphere(2, 10);
    EXPECT_FALSE(sphere.setDivide(0));
    EXPECT_FALSE(sphere.setDivide(-3));
    // buildSphere(100000, 1) is refused too, since its face count 16d² - 8d alone would pass
    // INT_MAX; the divide-2 mesh keeps its 26 vertices.
    EXPECT_FALSE(sphere.buildSphere(100000, 1));
    EXPECT_EQ(sphere.getVertexCount(), 26);
    expectVector(sphere.getVertex(0), 0, 10, 0);

    // Radius 0: resizing would divide by the zero pole height.
    zj_Sphere point(2, 0);
    EXPECT_FALSE(point.setRadius(5));
    // Every vertex of the zero-radius sphere stays at the origin after the refused resize.
    expectVector(point.getVertex(0), 0, 0, 0);
    expectVector(point.getVertex(5), 0, 0, 0);
}
