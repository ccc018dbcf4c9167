/*
 * Checks how zj_D3DXMesh turns input positions, 1-based faces, texture coordinates and per-face
 * material IDs into output lists. Each test fills the shared five-vertex mesh and overwrites the
 * inputs it needs. It then calls buildOutput with a material index, -1 for every face, and reads
 * the output faces, positions and coordinates and the old-to-new map getNewIndex.
 */
#include "format/zj_D3DXMesh.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Faces = std::vector<std::vector<int>>;

// Five vertices; a quad over 1..4 and a triangle over 1, 2, 5 (1-based).
void fill(zj_D3DXMesh& mesh) {
    mesh.inputPositions() = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(1, 1, 0), zj_Vector(0, 1, 0),
                             zj_Vector(5, 5, 5)};
    mesh.inputFaces() = {{1, 2, 3, 4}, {1, 2, 5}};
}

}  // namespace

TEST(ZjD3DXMesh, QuadsSplitIntoTwoTrianglesAndUnusedVerticesDrop) {
    zj_D3DXMesh mesh;
    fill(mesh);
    mesh.inputFaces() = {{1, 2, 3, 4}};
    mesh.inputTexCoords() = {{0, 0}, {0.25, 0.75}, {0, 0}, {0, 0}, {1, 1}};
    mesh.buildOutput(-1);
    // The quad fans out from its first corner: (1, 2, 3, 4) gives (1, 2, 3) and (1, 3, 4).
    EXPECT_EQ(mesh.outputFaces(), (Faces{{1, 2, 3}, {1, 3, 4}}));
    EXPECT_EQ(mesh.getOutputVertexCount(), 4);
    EXPECT_EQ(mesh.getVertexCount(), 5);
    // getNewIndex takes a 0-based input index: 4 is the fifth vertex, which no face uses, so it
    // maps to -1, and 5 and -1 lie outside the five vertices.
    EXPECT_EQ(mesh.getNewIndex(4), -1);
    EXPECT_EQ(mesh.getNewIndex(3), 3);
    EXPECT_EQ(mesh.getNewIndex(-1), -1);
    EXPECT_EQ(mesh.getNewIndex(5), -1);
    ASSERT_EQ(mesh.outputTexCoords().size(), 4u);
    EXPECT_FLOAT_EQ(mesh.outputTexCoords()[1].v, 0.75f);
}

TEST(ZjD3DXMesh, RenumbersFacesToTheUsedVertices) {
    zj_D3DXMesh mesh;
    fill(mesh);
    mesh.inputFaces() = {{2, 5, 3}};
    mesh.buildOutput(-1);
    // Output vertices keep input order, not the order of first use: 2, 3, 5 become 1, 2, 3, so the
    // face (2, 5, 3) reads (1, 3, 2).
    EXPECT_EQ(mesh.outputFaces(), (Faces{{1, 3, 2}}));
    ASSERT_EQ(mesh.getOutputVertexCount(), 3);
    EXPECT_EQ(mesh.outputPositions()[2], zj_Vector(5, 5, 5));
    // Without texture coordinates the output list still has one (0, 0) per vertex.
    EXPECT_EQ(mesh.outputTexCoords().size(), 3u);
}

TEST(ZjD3DXMesh, MaterialFilterAppliesOnlyWithOneEntryPerFace) {
    struct Case {
        const char* name;
        std::vector<int> materials;
        int m;
        size_t triangles;
    };
    // Face 0, the quad, has material 0 and gives two triangles; face 1 has material 1 and gives
    // one; a list shorter than the face count is ignored.
    const Case kCases[] = {
        {"material 1 only", {0, 1}, 1, 1},      {"material 0 only", {0, 1}, 0, 2},
        {"all materials", {0, 1}, -1, 3},       {"short list means every face", {1}, 1, 3},
        {"no list means every face", {}, 0, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_D3DXMesh mesh;
        fill(mesh);
        mesh.inputMaterialIDs() = c.materials;
        mesh.buildOutput(c.m);
        EXPECT_EQ(mesh.outputFaces().size(), c.triangles);
    }
}

TEST(ZjD3DXMesh, FaceIndexOutsideTheVerticesStopsTheBuild) {
    for (int bad : {0, 6, -3}) {
        SCOPED_TRACE(bad);
        zj_D3DXMesh mesh;
        fill(mesh);
        mesh.inputFaces().push_back({1, bad, 2});
        mesh.buildOutput(-1);
        EXPECT_EQ(mesh.getOutputVertexCount(), 0);
        EXPECT_EQ(mesh.getNewIndex(0), -1);
        EXPECT_TRUE(mesh.setTextureCoords(nullptr) == false);
    }
}

TEST(ZjD3DXMesh, ClearEmptiesEverything) {
    zj_D3DXMesh mesh;
    fill(mesh);
    mesh.buildOutput(-1);
    mesh.clear();
    EXPECT_EQ(mesh.getVertexCount(), 0);
    EXPECT_EQ(mesh.getOutputVertexCount(), 0);
    EXPECT_TRUE(mesh.outputFaces().empty());
    EXPECT_EQ(mesh.getNewIndex(0), -1);
}
