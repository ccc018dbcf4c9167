#include "shape/zj_IndexFaceSet.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/zj_Tree.h"
#include "format/zj_BVHMotion.h"
#include "format/zj_D3DXAnimTrack.h"
#include "format/zj_D3DXAnimation.h"
#include "format/zj_D3DXBlock.h"
#include "format/zj_D3DXFrame.h"
#include "format/zj_D3DXMesh.h"
#include "shape/zj_IFSTexture.h"
#include "tests/format/zj_FormatTestFiles.h"

namespace {

// One triangle (0, 1, 2) and a fourth vertex no face uses in the mesh data, so the face set
// has vertices 0 to 2 and the weight table three entries.
const std::vector<zj_Vector> kTriangle = {zj_Vector(1, 0, 0), zj_Vector(0, 1, 0), zj_Vector(0, 0, 1)};

// Fills `anim` as a .x read would: a frame "Bone" carrying a track that slides it from
// (0, 0, 0) at time 0 to (10, 0, 0) at time 100. Vertices 0 and 1 follow the bone fully;
// vertex 2 is given no weight (the weight table is built from `weighted` only).
void rigSlidingBone(zj_D3DXAnimation& anim, int weighted) {
    anim.addTrack();
    zj_D3DXAnimTrack* track = anim.getTrack(anim.getTrackCount() - 1);
    track->setName("Bone");
    track->resizeRotationKeys(1);
    track->setRotationTime(0, 0);
    track->setRotationKey(0, zj_Quaternion(1, 0, 0, 0));
    track->resizeScaleKeys(1);
    track->setScaleTime(0, 0);
    track->setScaleKey(0, zj_Vector(1, 1, 1));
    track->resizePositionKeys(2);
    track->setPositionTime(0, 0);
    track->setPositionKey(0, zj_Vector(0, 0, 0));
    track->setPositionTime(1, 100);
    track->setPositionKey(1, zj_Vector(10, 0, 0));

    zj_Tree tree("_D3DXParser_root");
    zj_TreeNode* node = tree.addNode(tree.getRoot(), "Frame Bone");
    auto* block = new zj_D3DXBlock();
    block->setType("Frame");
    block->setName("Bone");
    node->setData(block, 1);
    anim.setTree(&tree);
    anim.makeFrames();
    anim.setTree(nullptr);

    zj_D3DXMesh mesh;
    mesh.inputPositions() = kTriangle;
    mesh.inputFaces() = {{1, 2, 3}};
    mesh.buildOutput(-1);
    anim.bindWholeMesh(node, weighted);
    anim.buildWeightTable(&mesh);
}

void buildTriangle(zj_IndexFaceSet& fs) {
    const std::vector<std::vector<int>> faces = {{1, 2, 3}};
    ASSERT_TRUE(fs.buildFromLists(&kTriangle, &faces, nullptr, 1));
}

void expectAt(const zj_IndexFaceSet& fs, int v, const zj_Vector& p) {
    SCOPED_TRACE(v);
    EXPECT_NEAR(fs.getVertex(v).x, p.x, 1e-5);
    EXPECT_NEAR(fs.getVertex(v).y, p.y, 1e-5);
    EXPECT_NEAR(fs.getVertex(v).z, p.z, 1e-5);
}

}  // namespace

TEST(ZjIndexFaceSetSkinning, EveryFaceSetOwnsAnEmptyController) {
    zj_IndexFaceSet a, b;
    ASSERT_NE(a.getAnimation(), nullptr);
    EXPECT_NE(a.getAnimation(), b.getAnimation());
    EXPECT_EQ(a.getAnimation()->getFrameCount(), 0);
    EXPECT_EQ(a.getAnimation()->getTrackCount(), 0);
}

TEST(ZjIndexFaceSetSkinning, PosesWeightedVerticesAndKeepsUnweightedOnesAtRest) {
    zj_IndexFaceSet fs;
    buildTriangle(fs);
    rigSlidingBone(*fs.getAnimation(), 2);  // vertices 0 and 1 weighted, 2 not

    fs.setAnimationTime(50);
    expectAt(fs, 0, zj_Vector(6, 0, 0));
    expectAt(fs, 1, zj_Vector(5, 1, 0));
    expectAt(fs, 2, zj_Vector(0, 0, 1));

    // Before the track starts the frame shows its static pose (identity here).
    fs.setAnimationTime(-1);
    expectAt(fs, 0, zj_Vector(1, 0, 0));
    expectAt(fs, 1, zj_Vector(0, 1, 0));
}

TEST(ZjIndexFaceSetSkinning, PosingMovesTheVerticesSoTheNormalsFollow) {
    zj_IndexFaceSet fs;
    buildTriangle(fs);
    rigSlidingBone(*fs.getAnimation(), 3);
    fs.setAnimationTime(0);  // takes the rest pose
    fs.updateNormals();
    const zj_Vector before = fs.getFaceNormal(0, 0);
    // A pure translation keeps the normal; a manual move of one vertex changes it, and the
    // next pose (from the rest pose) restores it through the ordinary normal update.
    fs.moveVertex(2, zj_Vector(0, 0, 5), 0);
    fs.updateNormals();
    ASSERT_FALSE(fs.getFaceNormal(0, 0) == before);
    fs.setAnimationTime(100);
    fs.updateNormals();
    EXPECT_TRUE(fs.getFaceNormal(0, 0) == before);
}

TEST(ZjIndexFaceSetSkinning, SecondPoseStartsFromTheFirstRestPoseNotFromHandMoves) {
    zj_IndexFaceSet fs;
    buildTriangle(fs);
    rigSlidingBone(*fs.getAnimation(), 3);
    fs.setAnimationTime(0);  // takes the rest pose
    fs.moveVertex(0, zj_Vector(100, 100, 100), 0);
    fs.setAnimationTime(100);
    expectAt(fs, 0, zj_Vector(11, 0, 0));
    expectAt(fs, 2, zj_Vector(10, 0, 1));
}

TEST(ZjIndexFaceSetSkinning, RestPoseIsRetakenAfterEveryBuildAndKeptAcrossPosesOfOneMesh) {
    zj_IndexFaceSet fs;
    buildTriangle(fs);
    fs.setAnimationTime(0);  // no weights: the rest pose, taken now, is shown
    expectAt(fs, 0, zj_Vector(1, 0, 0));
    // Repeated poses of one mesh keep that rest pose; a hand move does not become it.
    fs.moveVertex(0, zj_Vector(4, 4, 4), 0);
    fs.setAnimationTime(0);
    expectAt(fs, 0, zj_Vector(1, 0, 0));

    // A refused build keeps the mesh and with it the rest pose.
    const std::vector<zj_Vector> moved = {zj_Vector(7, 0, 0), zj_Vector(0, 7, 0), zj_Vector(0, 0, 7)};
    const std::vector<std::vector<int>> mixed = {{1, 2, 3}, {1, 2, 3, 1}};
    ASSERT_FALSE(fs.buildFromLists(&moved, &mixed, nullptr, 1));
    fs.moveVertex(0, zj_Vector(4, 4, 4), 0);
    fs.setAnimationTime(0);
    expectAt(fs, 0, zj_Vector(1, 0, 0));

    // A new mesh of the same size: its own positions become the rest pose.
    const std::vector<std::vector<int>> tri = {{1, 2, 3}};
    ASSERT_TRUE(fs.buildFromLists(&moved, &tri, nullptr, 1));
    fs.setAnimationTime(0);
    expectAt(fs, 0, zj_Vector(7, 0, 0));

    // A mesh of another size: its own positions become the rest pose.
    const std::vector<zj_Vector> four = {zj_Vector(2, 0, 0), zj_Vector(0, 2, 0), zj_Vector(0, 0, 2),
                                         zj_Vector(2, 2, 2)};
    const std::vector<std::vector<int>> quad = {{1, 2, 3, 4}};
    ASSERT_TRUE(fs.buildFromLists(&four, &quad, nullptr, 1));
    fs.setAnimationTime(0);
    expectAt(fs, 0, zj_Vector(2, 0, 0));
    expectAt(fs, 3, zj_Vector(2, 2, 2));
}

TEST(ZjIndexFaceSetSkinning, WithoutVerticesOnlyTheControllerTimeIsSet) {
    zj_IndexFaceSet fs;
    rigSlidingBone(*fs.getAnimation(), 3);
    fs.setAnimationTime(50);
    EXPECT_EQ(fs.getVertexCount(), 0);
    const zj_Matrix& skin = fs.getAnimation()->getFrame(0)->getSkinMatrix();
    EXPECT_NEAR(skin[0][3], 5.0, 1e-9);
}

TEST(ZjIndexFaceSetSkinning, TexturedFaceSetForwardsPosesAndMotions) {
    zj_IFSTexture texture(nullptr);
    zj_IndexFaceSet* fs = texture.getIndexFaceSet();
    buildTriangle(*fs);
    rigSlidingBone(*fs->getAnimation(), 3);
    texture.setAnimationTime(100);
    expectAt(*fs, 1, zj_Vector(10, 1, 0));

    // A motion replaces the tracks: its joint "Bone" slides along y, keyed at 40 and 80 ms.
    zj_TestFolder dir;
    zj_BVHMotion motion;
    ASSERT_TRUE(motion.readFile(
        dir.write("m.bvh",
                  "HIERARCHY\nROOT Bone\n{\nOFFSET 0 0 0\nCHANNELS 3 Xposition Yposition Zposition\n"
                  "End Site\n{\nOFFSET 0 1 0\n}\n}\nMOTION\nFrames: 2\nFrame Time: 0.04\n"
                  "0 2 0\n0 4 0\n")));
    texture.attachMotion(&motion);
    ASSERT_EQ(fs->getAnimation()->getTrackCount(), 1);
    texture.setAnimationTime(80);
    expectAt(*fs, 1, zj_Vector(0, 5, 0));
    texture.attachMotion(nullptr);  // changes nothing
    EXPECT_EQ(fs->getAnimation()->getTrackCount(), 1);
}
