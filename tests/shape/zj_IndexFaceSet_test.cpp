/*
 * Tests for zj_IndexFaceSet check how each builder turns positions and faces into a zero-based
 * index table, an edge list with no repeats, and face and vertex normals. buildFromLists takes
 * 1-based faces. buildFromRebasedLists first adds one to zero-based faces, buildFromArrays
 * subtracts a given base, and makeFromIndexTable subtracts a given base without making normals.
 * initData only sizes the tables. Every refused build must leave the earlier mesh untouched.
 * Queries out of range return fixed failure values (-1, an empty list or the zero vector) instead
 * of reading outside the tables.
 */
#include "shape/zj_IndexFaceSet.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/zj_BaseObject.h"
#include "tests/zj_ExpectNear.h"

namespace {

using FaceList = std::vector<std::vector<int>>;

// A unit square split into two triangles that share the side 1-3 (1-based).
const std::vector<zj_Vector> kSquare = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(1, 1, 0),
                                        zj_Vector(0, 1, 0)};
// Corners 1-2-3 and 1-3-4 both turn counter-clockwise seen from +z, so every face normal in these
// tests comes out as (0, 0, 1): for example (1,0,0) × (1,1,0) = (0,0,1).
const FaceList kTwoTriangles = {{1, 2, 3}, {1, 3, 4}};

// Every vector check here uses a tolerance of 1e-6.
void expectVector(const zj_Vector& v, double x, double y, double z) { zjtest::expectVec(v, x, y, z, 1e-6); }

}  // namespace

TEST(ZjIndexFaceSet, StartsEmptyAndAnswersEveryQueryWithItsFailureResult) {
    zj_IndexFaceSet mesh;
    EXPECT_EQ(mesh.getObjectType(), ZJ_INDEX_FACE_SET);
    // Each face set colours through its own embedded palette.
    zj_IndexFaceSet other;
    // Two default sets must hold different material admins, and a colour ID set on one must leave
    // the other at -1.
    ASSERT_NE(mesh.getMatAdmin(), nullptr);
    EXPECT_NE(mesh.getMatAdmin(), other.getMatAdmin());
    other.setColorID(3);
    EXPECT_EQ(mesh.getColorID(), -1);
    EXPECT_EQ(other.getColorID(), 3);
    // An empty set has face type 0, and its vertex, corner, face and material queries give zero,
    // -1, an empty list and -1.
    EXPECT_EQ(mesh.getVertexCount(), 0);
    EXPECT_EQ(mesh.getFaceCount(), 0);
    EXPECT_EQ(mesh.getFaceType(), 0);
    expectVector(mesh.getVertex(0), 0, 0, 0);
    EXPECT_EQ(mesh.getFaceVertex(0, 0), -1);
    EXPECT_TRUE(mesh.getFaceIndices(0).empty());
    EXPECT_EQ(mesh.getFaceMaterialID(0), -1);
    // On a missing face or vertex, setFaceMaterialID and moveVertex return false.
    EXPECT_FALSE(mesh.setFaceMaterialID(0, 1));
    EXPECT_FALSE(mesh.moveVertex(0, zj_Vector(1, 2, 3), 0));
    // Normal updates on an empty set must do nothing rather than touch missing arrays.
    mesh.updateNormals();
    mesh.updateVertexNormals();
    EXPECT_TRUE(mesh.getFaceNormalArray().empty());
}

TEST(ZjIndexFaceSet, BuildFromListsStoresZeroBasedCornersEdgesAndNormals) {
    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &kTwoTriangles, nullptr, 0));
    EXPECT_EQ(mesh.getVertexCount(), 4);
    EXPECT_EQ(mesh.getFaceCount(), 2);
    // Face type 1 marks a triangle set; the quad test sees 2 and an empty set 0.
    EXPECT_EQ(mesh.getFaceType(), 1);
    // The 1-based faces {1,2,3} and {1,3,4} are stored with one taken from each index, three
    // corners per face, in face order.
    EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.getFaceIndices(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(mesh.getFaceVertex(1, 2), 3);
    // A triangle has no corner 3 and there is no face 2, so both give -1; vertices 4 and -1 give
    // the zero vector the same way.
    EXPECT_EQ(mesh.getFaceVertex(0, 3), -1);
    EXPECT_EQ(mesh.getFaceVertex(2, 0), -1);
    expectVector(mesh.getVertex(2), 1, 1, 0);
    expectVector(mesh.getVertex(4), 0, 0, 0);
    expectVector(mesh.getVertex(-1), 0, 0, 0);

    // The shared side 0-2 is listed once: five edges, grouped by the smaller end.
    EXPECT_EQ(mesh.getEdgeArray(), (std::vector<int>{0, 1, 0, 2, 0, 3, 1, 2, 2, 3}));

    // A build makes every normal at once.
    ASSERT_EQ(mesh.getFaceNormalArray().size(), 2u);
    // Edge trace: face 0 gives sides 0-1, 1-2, 2-0 and face 1 gives 0-2, 2-3, 3-0; each side is
    // stored with its smaller end first and the repeat of 0-2 is dropped.
    ASSERT_EQ(mesh.getVertexNormalArray().size(), 4u);
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 1);
    // These checks fix that (2, 1) returns (0, 0, 1) while (2, 0) returns the zero vector.
    expectVector(mesh.getFaceNormal(2, 1), 0, 0, 1);
    expectVector(mesh.getVertexNormal(3, 0), 0, 0, 1);
    expectVector(mesh.getFaceNormal(2, 0), 0, 0, 0);
    // With no material list, every face holds -1 and hasFaceMaterialIDs stays false.
    EXPECT_EQ(mesh.getFaceMaterialIDArray(), (std::vector<int>{-1, -1}));
    EXPECT_FALSE(mesh.hasFaceMaterialIDs());
}

TEST(ZjIndexFaceSet, QuadSetReadsItsFourthCorner) {
    zj_IndexFaceSet mesh;
    const FaceList quad = {{1, 2, 3, 4}};
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &quad, nullptr, 0));
    EXPECT_EQ(mesh.getFaceType(), 2);
    EXPECT_EQ(mesh.getFaceVertex(0, 3), 3);
    EXPECT_EQ(mesh.getFaceIndices(0), (std::vector<int>{0, 1, 2, 3}));
    // The quad's four sides 0-1, 1-2, 2-3, 3-0 give four edges, and no diagonal is added; vertex 0
    // meets 1 before 3.
    EXPECT_EQ(mesh.getEdgeArray(), (std::vector<int>{0, 1, 0, 3, 1, 2, 2, 3}));
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 1);
}

TEST(ZjIndexFaceSet, EdgesKeepFirstSeenOrderWithinASmallerEnd) {
    zj_IndexFaceSet mesh;
    // Sides (2,0), (0,1), (1,2): vertex 0's partners appear as 2 then 1.
    const FaceList faces = {{3, 1, 2}};
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &faces, nullptr, 0));
    EXPECT_EQ(mesh.getEdgeArray(), (std::vector<int>{0, 2, 0, 1, 1, 2}));

    // A side whose ends are the same vertex is kept as (v, v).
    const FaceList degenerate = {{1, 1, 2}};
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &degenerate, nullptr, 0));
    // Face {1,1,2} becomes 0,0,1 with sides (0,0), (0,1) and (1,0); the last side is (0,1) again
    // and is dropped, which leaves four ints.
    EXPECT_EQ(mesh.getEdgeArray(), (std::vector<int>{0, 0, 0, 1}));
}

TEST(ZjIndexFaceSet, RefusedBuildsKeepTheOldMesh) {
    const std::vector<zj_Vector> twoPoints = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0)};
    struct Case {
        const char* name;
        const std::vector<zj_Vector>* positions;
        FaceList faces;
        bool nullFaces;
    };
    // Each case breaks one rule: a null input, a face size other than 3 or 4, mixed face sizes,
    // fewer than three positions, or an index outside 1 to the vertex count.
    const Case kCases[] = {
        {"null positions", nullptr, {{1, 2, 3}}, false},
        {"null faces", &kSquare, {}, true},
        {"two corners", &kSquare, {{1, 2}}, false},
        {"five corners", &kSquare, {{1, 2, 3, 4, 1}}, false},
        {"a triangle then a quad", &kSquare, {{1, 2, 3}, {1, 2, 3, 4}}, false},
        {"a quad then a triangle", &kSquare, {{1, 2, 3, 4}, {1, 2, 3}}, false},
        {"fewer than three vertices", &twoPoints, {{1, 2, 2}}, false},
        {"index 0 in a 1-based list", &kSquare, {{0, 1, 2}}, false},
        {"index one past the vertices", &kSquare, {{1, 2, 5}}, false},
        {"negative index", &kSquare, {{1, -2, 3}}, false},
        {"huge index in a later face", &kSquare, {{1, 2, 3}, {1, 2, 1 << 30}}, false},
    };
    // The old first vertex (5, 6, 7) is easy to spot, so any partial overwrite would show in
    // getVertex(0).
    const std::vector<zj_Vector> old = {zj_Vector(5, 6, 7), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0)};
    const FaceList oldFaces = {{1, 2, 3}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_IndexFaceSet mesh;
        ASSERT_TRUE(mesh.buildFromLists(&old, &oldFaces, nullptr, 0));
        EXPECT_FALSE(mesh.buildFromLists(c.positions, c.nullFaces ? nullptr : &c.faces, nullptr, 0));
        EXPECT_EQ(mesh.getVertexCount(), 3);
        EXPECT_EQ(mesh.getFaceCount(), 1);
        EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2}));
        expectVector(mesh.getVertex(0), 5, 6, 7);
        // One triangle has three edges, six ints; any other size means the edge list was rebuilt.
        EXPECT_EQ(mesh.getEdgeArray().size(), 6u);
    }
}

// An empty face list returns true but changes nothing, not even the positions, which differ here
// in both count and value.
TEST(ZjIndexFaceSet, EmptyFaceListSucceedsAndKeepsTheMesh) {
    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &kTwoTriangles, nullptr, 0));
    const FaceList none;
    const std::vector<zj_Vector> otherPositions = {zj_Vector(9, 9, 9)};
    EXPECT_TRUE(mesh.buildFromLists(&otherPositions, &none, nullptr, 0));
    EXPECT_EQ(mesh.getVertexCount(), 4);
    EXPECT_EQ(mesh.getFaceCount(), 2);
    expectVector(mesh.getVertex(2), 1, 1, 0);
}

// A material list is used only when its length equals the face count; one entry for two faces is
// ignored, so every face keeps -1.
TEST(ZjIndexFaceSet, MaterialIDsAreTakenOnlyWithOneEntryPerFace) {
    zj_IndexFaceSet mesh;
    const std::vector<int> one = {7};
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &kTwoTriangles, &one, 0));
    EXPECT_EQ(mesh.getFaceMaterialID(0), -1);
    EXPECT_EQ(mesh.getFaceMaterialID(1), -1);
    EXPECT_FALSE(mesh.hasFaceMaterialIDs());

    const std::vector<int> two = {7, 3};
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &kTwoTriangles, &two, 0));
    EXPECT_EQ(mesh.getFaceMaterialID(0), 7);
    EXPECT_EQ(mesh.getFaceMaterialID(1), 3);
    EXPECT_EQ(mesh.getFaceMaterialID(2), -1);
    // Face IDs out of range still read -1 while real IDs are stored.
    EXPECT_EQ(mesh.getFaceMaterialID(-1), -1);
    EXPECT_TRUE(mesh.hasFaceMaterialIDs());

    // A rebuild forgets them; setting one by hand marks the set again.
    ASSERT_TRUE(mesh.buildFromLists(&kSquare, &kTwoTriangles, nullptr, 0));
    EXPECT_FALSE(mesh.hasFaceMaterialIDs());
    // A failed set on a missing face must not raise the flag.
    EXPECT_FALSE(mesh.setFaceMaterialID(2, 1));
    EXPECT_FALSE(mesh.hasFaceMaterialIDs());
    EXPECT_TRUE(mesh.setFaceMaterialID(1, 4));
    EXPECT_EQ(mesh.getFaceMaterialID(1), 4);
    EXPECT_TRUE(mesh.hasFaceMaterialIDs());
}

TEST(ZjIndexFaceSet, InitDataRefusesBadCountsAndSizesTheTables) {
    zj_IndexFaceSet mesh;
    // Read as face count, corners per face and vertex count, these are refused: zero faces, 5 or 2
    // corners, 2 vertices, and 2^30 quads, whose 2^32 indices would overflow an int.
    EXPECT_FALSE(mesh.initData(0, 3, 3));
    EXPECT_FALSE(mesh.initData(1, 5, 3));
    EXPECT_FALSE(mesh.initData(1, 2, 3));
    EXPECT_FALSE(mesh.initData(1, 3, 2));
    EXPECT_FALSE(mesh.initData(1 << 30, 4, 3));
    EXPECT_EQ(mesh.getFaceType(), 0);

    ASSERT_TRUE(mesh.initData(2, 4, 5));
    EXPECT_EQ(mesh.getFaceType(), 2);
    EXPECT_EQ(mesh.getVertexCount(), 5);
    // The tables are filled with zeros: 2 faces × 4 corners give eight zero indices, and materials
    // start at -1.
    EXPECT_EQ(mesh.getFaceIndexArray(), std::vector<int>(8, 0));
    EXPECT_EQ(mesh.getFaceMaterialIDArray(), (std::vector<int>{-1, -1}));
    expectVector(mesh.getVertex(4), 0, 0, 0);
}

TEST(ZjIndexFaceSet, IndexTableBuildLeavesNormalsToTheFirstUpdate) {
    const zj_Vector corners[4] = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(1, 1, 0),
                                  zj_Vector(0, 1, 0)};
    const int table[6] = {10, 11, 12, 10, 12, 13};
    zj_IndexFaceSet mesh;
    // Arguments are face count, corners per face, table, vertex count, positions and base; base 10
    // turns entries 10..13 into 0..3.
    mesh.makeFromIndexTable(2, 3, table, 4, corners, 10);
    EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Ten ints are five edges, the same as the square built from lists.
    EXPECT_EQ(mesh.getEdgeArray().size(), 10u);
    EXPECT_TRUE(mesh.getFaceNormalArray().empty());
    EXPECT_TRUE(mesh.getVertexNormalArray().empty());
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 0);

    // updateFaceNormals fills only the face normals; vertex normals wait for updateVertexNormals.
    mesh.updateFaceNormals();
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 1);
    EXPECT_TRUE(mesh.getVertexNormalArray().empty());
    mesh.updateVertexNormals();
    expectVector(mesh.getVertexNormal(1, 0), 0, 0, 1);
}

TEST(ZjIndexFaceSet, IndexTableNamingAMissingVertexIsRefused) {
    const zj_Vector corners[4] = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(1, 1, 0),
                                  zj_Vector(0, 1, 0)};
    const int good[3] = {1, 2, 3};
    zj_IndexFaceSet mesh;
    mesh.makeFromIndexTable(1, 3, good, 4, corners, 1);
    ASSERT_EQ(mesh.getFaceCount(), 1);

    const int pastEnd[3] = {1, 2, 5};
    const int belowBase[3] = {0, 2, 3};
    const int extreme[3] = {1, 2, INT32_MIN};
    // With base 1 and four vertices, the valid entries are 1..4; 5, 0 and INT32_MIN each fall
    // outside, so the table from the good build stays.
    for (const int* table : {pastEnd, belowBase, extreme}) {
        mesh.makeFromIndexTable(1, 3, table, 4, corners, 1);
        EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2}));
    }
    // A null table, null positions, and a call that gives four corners but only two vertices are
    // refused as well.
    mesh.makeFromIndexTable(1, 3, nullptr, 4, corners, 1);
    mesh.makeFromIndexTable(1, 3, good, 4, nullptr, 1);
    mesh.makeFromIndexTable(1, 4, good, 2, corners, 1);
    EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh.getVertexCount(), 4);
}

TEST(ZjIndexFaceSet, RebuildForgetsMovesRecordedOnTheOldMesh) {
    // Moves recorded on a large mesh must not reach the smaller mesh that replaces it.
    std::vector<zj_Vector> many;
    for (int i = 0; i < 50; ++i) many.emplace_back(i, i * i, 0);
    const FaceList fan = {{1, 2, 3}, {1, 49, 50}};
    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.buildFromLists(&many, &fan, nullptr, 0));
    // Vertex 49 is the last of the fifty positions and lies well past the three-vertex mesh built
    // next.
    ASSERT_TRUE(mesh.moveVertex(49, zj_Vector(0, 0, 5), 0));

    const zj_Vector corners[3] = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(0, 1, 0)};
    const int table[3] = {0, 1, 2};
    mesh.makeFromIndexTable(1, 3, table, 3, corners, 0);
    mesh.updateVertexNormals();
    // Vertex normals are updated twice, and both face and vertex normals must still match the new
    // flat triangle.
    mesh.updateVertexNormals();
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 1);
    expectVector(mesh.getVertexNormal(2, 0), 0, 0, 1);
}

TEST(ZjParserData, RebasedListsAreRewrittenInPlaceAndBuilt) {
    zj_IndexFaceSet mesh;
    FaceList faces = {{0, 1, 2}, {0, 2, 3}};
    mesh.buildFromRebasedLists(&kSquare, &faces, 0);
    // The caller's lists are changed in place: one is added to each index before the build.
    EXPECT_EQ(faces, (FaceList{{1, 2, 3}, {1, 3, 4}}));
    EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2, 0, 2, 3}));

    // An index outside the vertices after rebasing still refuses the build.
    FaceList bad = {{0, 1, 4}};
    mesh.buildFromRebasedLists(&kSquare, &bad, 0);
    // {0,1,4} becomes {1,2,5}, which is past four vertices, so the two-face mesh stays; null
    // positions or faces are refused the same way.
    EXPECT_EQ(mesh.getFaceCount(), 2);
    mesh.buildFromRebasedLists(nullptr, &faces, 0);
    mesh.buildFromRebasedLists(&kSquare, nullptr, 0);
    EXPECT_EQ(mesh.getFaceCount(), 2);
}

TEST(ZjParserData, ArraysAreRebasedAndBuilt) {
    const zj_Vector corners[5] = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(1, 1, 0),
                                  zj_Vector(0, 1, 0), zj_Vector(7, 7, 7)};
    const int indices[4] = {5, 6, 7, 8};
    zj_IndexFaceSet mesh;
    // Only the first four positions are taken.
    mesh.buildFromArrays(1, 4, indices, 4, corners, 5);
    EXPECT_EQ(mesh.getVertexCount(), 4);
    EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2, 3}));
    expectVector(mesh.getFaceNormal(0, 0), 0, 0, 1);

    mesh.buildFromArrays(1, 3, nullptr, 4, corners, 0);
    mesh.buildFromArrays(1, 3, indices, 4, nullptr, 0);
    // A negative face count is refused.
    mesh.buildFromArrays(-1, 3, indices, 4, corners, 0);
    mesh.buildFromArrays(1, 4, indices, 4, corners, 4);  // names vertex 4 of 0..3
    // None of the four bad calls replaced the quad.
    EXPECT_EQ(mesh.getFaceIndexArray(), (std::vector<int>{0, 1, 2, 3}));
}
