#include "shape/zj_IndexFaceSet.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "shape/zj_IFSTexture.h"
#include "tests/zj_ExpectNear.h"

namespace {

using FaceList = std::vector<std::vector<int>>;

const zj_Vector kSentinel(9, 9, 9);

bool isSentinel(const zj_Vector& v) { return v.x == 9 && v.y == 9 && v.z == 9; }

void expectVector(const zj_Vector& v, double x, double y, double z) { zjtest::expectVec(v, x, y, z, 1e-6); }

// A 2 x 2 x 2 cube built from the box table, normals made.
class CubeNormals : public ::testing::Test {
protected:
    void SetUp() override {
        cube.buildBlock(2, 2, 2);
        cube.updateVertexNormals();
        ASSERT_EQ(cube.getFaceNormalArray().size(), 6u);
        ASSERT_EQ(cube.getVertexNormalArray().size(), 8u);
    }
    void markAllFaces() {
        for (int f = 0; f < 6; ++f) cube.setFaceNormal(f, kSentinel, 0);
    }
    void markAllVertices() {
        for (int v = 0; v < 8; ++v) cube.setVertexNormal(v, kSentinel, 0);
    }
    zj_IndexFaceSet cube;
};

}  // namespace

TEST_F(CubeNormals, FaceUpdateAfterAMoveRenewsExactlyTheFacesAroundIt) {
    markAllFaces();
    // Vertex 0 is the (+,+,+) corner: faces +z (0), +x (2) and +y (4).
    ASSERT_TRUE(cube.moveVertex(1, zj_Vector(2, 2, 2), 1));
    cube.updateFaceNormals();
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const bool around = f == 0 || f == 2 || f == 4;
        EXPECT_EQ(isSentinel(cube.getFaceNormal(f, 0)), !around);
    }
    // The corner was pulled out along the diagonal: the +z face rises towards it, so its
    // normal leans away from +x and +y, symmetrically.
    const zj_Vector n = cube.getFaceNormal(0, 0);
    EXPECT_LT(n.x, -0.1);
    EXPECT_NEAR(n.x, n.y, 1e-6);
    EXPECT_GT(n.z, 0.5);
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-6);

    // Nothing moved since: a second update renews nothing.
    markAllFaces();
    cube.updateFaceNormals();
    for (int f = 0; f < 6; ++f) EXPECT_TRUE(isSentinel(cube.getFaceNormal(f, 0)));
}

TEST_F(CubeNormals, VertexUpdateRenewsOnlyTheVerticesOfTheChangedFaces) {
    markAllVertices();
    ASSERT_TRUE(cube.moveVertex(0, 3.0, 3.0, 3.0, 0));
    cube.updateVertexNormals();
    // Faces 0, 2 and 4 hold every corner but 7.
    EXPECT_TRUE(isSentinel(cube.getVertexNormal(7, 0)));
    for (int v = 0; v < 7; ++v) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(isSentinel(cube.getVertexNormal(v, 0)));
    }
    // Vertex 6 (+,-,-) lies on the changed +x face and the unchanged -z and -y faces:
    // its normal is the normalised sum of the three face normals.
    zj_Vector sum = cube.getFaceNormal(2, 0);
    sum += cube.getFaceNormal(1, 0);
    sum += cube.getFaceNormal(5, 0);
    sum.normalize();
    const zj_Vector n = cube.getVertexNormal(6, 0);
    expectVector(n, sum.x, sum.y, sum.z);
}

TEST_F(CubeNormals, VertexNormalsRenewAfterASeparateFaceUpdate) {
    // A flat-shaded model updates the face normals of a shared shape first; the smooth
    // model sharing it must still get fresh vertex normals afterwards.
    ASSERT_TRUE(cube.moveVertex(0, 3.0, 3.0, 3.0, 0));
    cube.updateFaceNormals();
    markAllVertices();
    cube.updateVertexNormals();
    EXPECT_FALSE(isSentinel(cube.getVertexNormal(0, 0)));
    EXPECT_FALSE(isSentinel(cube.getVertexNormal(6, 0)));
    EXPECT_TRUE(isSentinel(cube.getVertexNormal(7, 0)));

    // Nothing pending any more: the next call stops at once.
    markAllVertices();
    cube.updateVertexNormals();
    EXPECT_TRUE(isSentinel(cube.getVertexNormal(0, 0)));
}

TEST_F(CubeNormals, RepeatedMovesOfOneVertexAreRecordedOnce) {
    ASSERT_TRUE(cube.moveVertex(0, 5.0, 5.0, 5.0, 0));
    const double back[3] = {1, 1, 1};
    ASSERT_TRUE(cube.moveVertex(0, back, 0));
    markAllFaces();
    cube.updateFaceNormals();
    // Back where it started: the three faces are recomputed to their axis normals.
    expectVector(cube.getFaceNormal(0, 0), 0, 0, 1);
    expectVector(cube.getFaceNormal(2, 0), 1, 0, 0);
    expectVector(cube.getFaceNormal(4, 0), 0, 1, 0);
    EXPECT_TRUE(isSentinel(cube.getFaceNormal(1, 0)));
}

TEST_F(CubeNormals, MovesAndNormalAccessorsRefuseBadIndices) {
    EXPECT_FALSE(cube.moveVertex(8, zj_Vector(0, 0, 0), 0));
    EXPECT_FALSE(cube.moveVertex(0, zj_Vector(0, 0, 0), 1));
    EXPECT_FALSE(cube.moveVertex(0, static_cast<const double*>(nullptr), 0));
    EXPECT_FALSE(cube.setFaceNormal(6, kSentinel, 0));
    EXPECT_FALSE(cube.setVertexNormal(-1, kSentinel, 0));
    expectVector(cube.getFaceNormal(7, 1), 0, 0, 0);
    expectVector(cube.getVertexNormal(0, 1), 0, 0, 0);
    // Id 8 with base 1 is vertex 7, the (-, -, -) corner.
    const double s = -1 / std::sqrt(3.0);
    expectVector(cube.getVertexNormal(8, 1), s, s, s);
}

TEST(ZjIndexFaceSetNormals, NonPlanarQuadTurnsDisagreeingCornersBeforeSumming) {
    // A dart whose reflex corner (1, 1, 1) is lifted: its corner cross product points
    // against the others; turned, the four sum to (0, 0, 32).
    const std::vector<zj_Vector> dart = {zj_Vector(0, 0, 0), zj_Vector(4, 0, 0), zj_Vector(1, 1, 1),
                                         zj_Vector(0, 4, 0)};
    const FaceList quad = {{1, 2, 3, 4}};
    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.buildFromLists(&dart, &quad, nullptr, 0));
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 1);
    const int corners[4] = {0, 1, 2, 3};
    expectVector(mesh.getPolygonNormal(4, corners), 0, 0, 1);

    // Coplanar-free but agreeing corners: plain normalised sum.
    const std::vector<zj_Vector> twisted = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(1, 1, 1),
                                            zj_Vector(0, 1, 0)};
    ASSERT_TRUE(mesh.buildFromLists(&twisted, &quad, nullptr, 0));
    const double s = 1 / std::sqrt(6.0);
    expectVector(mesh.getFaceNormal(0, 0), -s, -s, 2 * s);
}

TEST(ZjIndexFaceSetNormals, TriangleAndPolygonNormalsOfDegenerateOrBadInput) {
    const std::vector<zj_Vector> points = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(2, 0, 0),
                                           zj_Vector(0, 3, 0)};
    const FaceList faces = {{1, 2, 3}};
    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.buildFromLists(&points, &faces, nullptr, 0));
    // Collinear corners: the cross product is zero and stays so.
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 0);
    expectVector(mesh.getTriangleNormal(0, 1, 3), 0, 0, 1);
    expectVector(mesh.getTriangleNormal(0, 1, 4), 0, 0, 0);
    const int three[3] = {0, 1, 3};
    expectVector(mesh.getPolygonNormal(3, three), 0, 0, 0);
    const int bad[4] = {0, 1, 3, 9};
    expectVector(mesh.getPolygonNormal(4, bad), 0, 0, 0);
    expectVector(mesh.getPolygonNormal(4, nullptr), 0, 0, 0);
}

TEST(ZjIndexFaceSetNormals, UnusedVertexKeepsTheZeroNormal) {
    const std::vector<zj_Vector> points = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0),
                                           zj_Vector(5, 5, 5)};
    const FaceList faces = {{1, 2, 3}};
    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.buildFromLists(&points, &faces, nullptr, 0));
    expectVector(mesh.getVertexNormal(3, 0), 0, 0, 0);
    expectVector(mesh.getVertexNormal(0, 0), 0, 0, 1);
    // Moving the unused vertex changes no face and no normal.
    ASSERT_TRUE(mesh.moveVertex(3, zj_Vector(1, 2, 3), 0));
    mesh.updateVertexNormals();
    expectVector(mesh.getVertexNormal(3, 0), 0, 0, 0);
}

TEST(ZjIndexFaceSetNormals, VertexNormalsCountAFaceOncePerCorner) {
    // Vertex 0 is named twice by face 0 (normal +z) and once by face 1 (normal +x): the
    // unweighted sum is 2·(0,0,1) + (1,0,0).
    const std::vector<zj_Vector> points = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0),
                                           zj_Vector(0, 0, 1), zj_Vector(0, 1, 1)};
    const FaceList faces = {{1, 2, 3, 1}, {1, 3, 5, 4}};
    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.buildFromLists(&points, &faces, nullptr, 0));
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 1);
    expectVector(mesh.getFaceNormal(1, 0), 1, 0, 0);
    const double l = std::sqrt(5.0);
    expectVector(mesh.getVertexNormal(0, 0), 1 / l, 0, 2 / l);

    // The incremental route sums the same way.
    ASSERT_TRUE(mesh.moveVertex(4, zj_Vector(0, 1, 1), 0));
    mesh.setVertexNormal(0, kSentinel, 0);
    mesh.updateVertexNormals();
    expectVector(mesh.getVertexNormal(0, 0), 1 / l, 0, 2 / l);
}

namespace {

// Vertex 0 of the 2 x 2 x 2 block is the (+, +, +) corner; it is pulled out along x.
const zj_Vector kMovedCorner(3, 1, 1);

// A block whose corner was moved before any normal existed: every normal is computed from
// the moved positions.
void buildFreshMovedBlock(zj_IndexFaceSet& mesh) {
    mesh.buildBlock(2, 2, 2);
    ASSERT_TRUE(mesh.moveVertex(0, kMovedCorner, 0));
    mesh.updateVertexNormals();
    ASSERT_EQ(mesh.getVertexNormalArray().size(), 8u);
}

void expectSameNormals(const zj_IndexFaceSet& mesh, const zj_IndexFaceSet& fresh) {
    ASSERT_EQ(mesh.getFaceNormalArray().size(), 6u);
    ASSERT_EQ(mesh.getVertexNormalArray().size(), 8u);
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        const zj_Vector n = fresh.getFaceNormal(f, 0);
        expectVector(mesh.getFaceNormal(f, 0), n.x, n.y, n.z);
    }
    for (int v = 0; v < 8; ++v) {
        SCOPED_TRACE(testing::Message() << "vertex " << v);
        const zj_Vector n = fresh.getVertexNormal(v, 0);
        expectVector(mesh.getVertexNormal(v, 0), n.x, n.y, n.z);
    }
}

}  // namespace

TEST(ZjIndexFaceSetNormals, FirstVertexNormalsAfterAMoveUseFreshFaceNormals) {
    zj_IndexFaceSet fresh;
    buildFreshMovedBlock(fresh);
    // The corner's normal from the three faces around it, each bent towards +x; the stale
    // cube's faces would give (0.577, 0.577, 0.577).
    zjtest::expectVec(fresh.getVertexNormal(0, 0), 0.698, 0.506, 0.506, 1e-3);

    // Face normals made on their own, then the corner moved through each form of moveVertex
    // (the editors, the skinning hook and the textured face set all move through them), then
    // the first request for vertex normals.
    struct Case {
        const char* name;
        bool (*move)(zj_IndexFaceSet&);
        void (*request)(zj_IndexFaceSet&);
    };
    const Case kCases[] = {
        {"vector move, vertex update", [](zj_IndexFaceSet& m) { return m.moveVertex(0, kMovedCorner, 0); },
         [](zj_IndexFaceSet& m) { m.updateVertexNormals(); }},
        {"x, y, z move with base 1, vertex update",
         [](zj_IndexFaceSet& m) {
             return m.moveVertex(1, kMovedCorner.x, kMovedCorner.y, kMovedCorner.z, 1);
         },
         [](zj_IndexFaceSet& m) { m.updateVertexNormals(); }},
        {"array move, vertex update",
         [](zj_IndexFaceSet& m) {
             const double p[3] = {kMovedCorner.x, kMovedCorner.y, kMovedCorner.z};
             return m.moveVertex(0, p, 0);
         },
         [](zj_IndexFaceSet& m) { m.updateVertexNormals(); }},
        {"vector move, combined update", [](zj_IndexFaceSet& m) { return m.moveVertex(0, kMovedCorner, 0); },
         [](zj_IndexFaceSet& m) { m.updateNormals(); }},
        {"vector move, vertex normals made outright",
         [](zj_IndexFaceSet& m) { return m.moveVertex(0, kMovedCorner, 0); },
         [](zj_IndexFaceSet& m) { m.makeVertexNormals(); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_IndexFaceSet mesh;
        mesh.buildBlock(2, 2, 2);
        mesh.updateFaceNormals();
        ASSERT_TRUE(mesh.getVertexNormalArray().empty());
        ASSERT_TRUE(c.move(mesh));
        c.request(mesh);
        expectSameNormals(mesh, fresh);
    }
}

TEST(ZjIndexFaceSetNormals, FirstVertexNormalsOfATexturedFaceSetFollowItsMove) {
    zj_IndexFaceSet fresh;
    buildFreshMovedBlock(fresh);
    zj_IFSTexture texture(nullptr);
    zj_IndexFaceSet* mesh = texture.getIndexFaceSet();
    mesh->buildBlock(2, 2, 2);
    texture.getDuplicateLists().assign(8, {});  // every vertex movable, none with copies
    mesh->updateFaceNormals();
    ASSERT_TRUE(texture.moveVertex(0, kMovedCorner, 0));
    texture.smoothSeamNormals();  // brings the vertex normals up to date first
    expectSameNormals(*mesh, fresh);
}

TEST(ZjIndexFaceSetNormals, FirstVertexNormalsRecomputeOnlyTheFacesAroundTheMove) {
    zj_IndexFaceSet fresh;
    buildFreshMovedBlock(fresh);
    zj_IndexFaceSet mesh;
    mesh.buildBlock(2, 2, 2);
    mesh.updateFaceNormals();
    // The -z face (1) does not touch vertex 0: the mark shows whether it is computed again.
    ASSERT_TRUE(mesh.setFaceNormal(1, kSentinel, 0));
    ASSERT_TRUE(mesh.moveVertex(0, kMovedCorner, 0));
    mesh.updateVertexNormals();
    EXPECT_TRUE(isSentinel(mesh.getFaceNormal(1, 0)));
    for (int f : {0, 2, 4}) {
        SCOPED_TRACE(f);
        const zj_Vector n = fresh.getFaceNormal(f, 0);
        expectVector(mesh.getFaceNormal(f, 0), n.x, n.y, n.z);
    }
    const zj_Vector n = fresh.getVertexNormal(0, 0);
    expectVector(mesh.getVertexNormal(0, 0), n.x, n.y, n.z);
}
