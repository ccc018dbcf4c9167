/*
 * Tests zj_D3DXAnimation from block-body parsing through skinning. First it reads SkinWeights and
 * AnimationKey bodies from small files and names tracks from frame references. Then it builds
 * frames over a zj_Tree of zj_D3DXBlock records and binds records and tracks to them by name.
 * Finally it builds the per-vertex weight table from a mesh, blends skinned positions and attaches
 * BVH motion as tracks. Each body is written to a file in a test folder and read by the matching
 * reader, and every prefix of a valid body must read without overflowing the declared counts.
 */
#include "format/zj_D3DXAnimation.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/zj_Tree.h"
#include "format/zj_BVHMotion.h"
#include "format/zj_D3DXAnimTrack.h"
#include "format/zj_D3DXBlock.h"
#include "format/zj_D3DXFrame.h"
#include "format/zj_D3DXMesh.h"
#include "format/zj_D3DXSkinWeight.h"
#include "tests/format/zj_FormatTestFiles.h"

namespace {

// Sixteen row-major values ended by ";;", the layout the readers expect after a matrix.
const char* const kIdentity = "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n";

// Runs one body reader on `text` as the lines after a block header.
template <class Read>
bool readBody(const zj_TestFolder& dir, const std::string& text, Read read) {
    // Each call rewrites body.x in the folder. If the file cannot be opened, read is not called
    // and the result is false.
    zj_FilePtr in(std::fopen(dir.write("body.x", text).c_str(), "r"));
    EXPECT_TRUE(in);
    return in && read(in.get());
}

std::string skinBody(const std::string& name, const std::string& count, const std::string& indices,
                     const std::string& weights) {
    // Body layout: quoted name, influence count, index list and weight list, each ended by ';',
    // then the offset matrix and the closing brace.
    return "\"" + name + "\";\n" + count + ";\n" + indices + ";\n" + weights + ";\n" + kIdentity + "}\n";
}

zj_Matrix translation(double x, double y, double z) {
    zj_Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

// A block tree as the .x reader builds it: the root without a record, every other node owning
// a zj_D3DXBlock.
class BlockTree {
public:
    zj_Tree tree{"_D3DXParser_root"};

    zj_TreeNode* add(zj_TreeNode* parent, const std::string& type, const std::string& name,
                     const zj_Matrix& m = zj_Matrix()) {
        // A null parent puts the node under the root. The node label is the type and name joined
        // by a space, and the block carries the same type, name and matrix.
        zj_TreeNode* node = tree.addNode(parent ? parent : tree.getRoot(), type + " " + name);
        zj_D3DXBlock* block = new zj_D3DXBlock();
        block->setType(type);
        block->setName(name);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) block->setMatrixElement(r, c, m[r][c]);
        node->setData(block, 1);
        return node;
    }
};

// Four vertices on the x axis, one triangle over the first three; vertex 3 is unused.
void fillMesh(zj_D3DXMesh& mesh) {
    // The later tests expect three weighted vertices from this mesh: the unused fourth position
    // gets no entry in the table.
    mesh.inputPositions() = {zj_Vector(1, 0, 0), zj_Vector(2, 0, 0), zj_Vector(3, 0, 0), zj_Vector(4, 0, 0)};
    mesh.inputFaces() = {{1, 2, 3}};
    mesh.buildOutput(-1);
}

// A float vector is compared with a double one to within 1e-5.
void expectNear(const zj_FloatVector& a, const zj_Vector& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

}  // namespace

TEST(ZjD3DXAnimation, SkinWeightsBodyGivesNameIndicesWeightsAndOffset) {
    zj_TestFolder dir;
    zj_D3DXAnimation anim;
    ASSERT_TRUE(readBody(dir, skinBody("Bone01", "2", "0, 3", "0.25, 0.75"),
                         [&](std::FILE* f) { return anim.readSkinWeights(f); }));
    ASSERT_EQ(anim.getSkinWeightCount(), 1);
    const zj_D3DXSkinWeight* w = anim.getSkinWeight(0);
    EXPECT_EQ(w->getName(), "Bone01");
    EXPECT_EQ(w->getCount(), 2);
    EXPECT_EQ(w->getIndex(0), 0);
    EXPECT_EQ(w->getIndex(1), 3);
    EXPECT_DOUBLE_EQ(w->getWeight(0), 0.25);
    EXPECT_DOUBLE_EQ(w->getWeight(1), 0.75);
    // The identity text reads back as the identity offset.
    EXPECT_EQ(w->getOffsetMatrix(), zj_Matrix());

    // The file's row-vector matrix becomes the column-vector one: its translation row lands
    // in the fourth column.
    std::string moved = "\"B\";\n1;\n0;\n1.0;\n1,0,0,0, 0,1,0,0, 0,0,1,0, 7,8,9,1;;\n";
    // A second read appends a second record, at index 1.
    ASSERT_TRUE(readBody(dir, moved, [&](std::FILE* f) { return anim.readSkinWeights(f); }));
    EXPECT_EQ(anim.getSkinWeight(1)->getOffsetMatrix(), translation(7, 8, 9));
}

TEST(ZjD3DXAnimation, MalformedSkinWeightsFailButKeepTheRecord) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each body must fail. The record is still added, and its count never exceeds 2, so a huge
    // declared count backed by little data is not taken as the size.
    const Case kCases[] = {
        {"empty body", ""},
        {"count not integer", skinBody("B", "2.5", "0, 1", "0.5, 0.5")},
        {"index not integer", skinBody("B", "2", "0, 1.5", "0.5, 0.5")},
        {"weight not real", skinBody("B", "2", "0, 1", "0.5, x")},
        {"weight not finite", skinBody("B", "2", "0, 1", "0.5, 1e999")},
        {"matrix short", "\"B\";\n1;\n0;\n1.0;\n1,0,0,0;\n"},
        {"hostile count with little data", "\"B\";\n2000000000;\n0,1,2;\n"},
    };
    zj_TestFolder dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_D3DXAnimation anim;
        EXPECT_FALSE(readBody(dir, c.text, [&](std::FILE* f) { return anim.readSkinWeights(f); }));
        EXPECT_EQ(anim.getSkinWeightCount(), 1);
        EXPECT_LE(anim.getSkinWeight(0)->getCount(), 2);
    }
}

TEST(ZjD3DXAnimation, AnimationKeysFillTheNewestTrack) {
    zj_TestFolder dir;
    zj_D3DXAnimation anim;
    auto key = [&](const std::string& text) {
        return readBody(dir, text, [&](std::FILE* f) { return anim.readAnimationKey(f); });
    };
    // With no track to fill, reading keys fails.
    EXPECT_FALSE(key("0;\n1;\n0;4;1.0,0.0,0.0,0.0;;;\n"));  // no track yet
    anim.addTrack();
    anim.addTrack();
    // Key type 0 is rotation. Each key is time;count;values;; with keys joined by ',' and the list
    // closed by ';'. The keys go to the newest track, index 1, and the scalar is stored negated,
    // so (1,0,0,0) comes back as (-1,0,0,0).
    ASSERT_TRUE(key("0;\n2;\n0;4;1.0,0.0,0.0,0.0;;,\n100;4;0.0,1.0,0.0,0.0;;;\n}\n"));
    zj_D3DXAnimTrack* track = anim.getTrack(1);
    ASSERT_EQ(track->getRotationKeyCount(), 2);
    EXPECT_EQ(anim.getTrack(0)->getRotationKeyCount(), 0);
    EXPECT_EQ(track->getRotationKey(0), zj_Quaternion(-1, 0, 0, 0));
    EXPECT_EQ(track->getRotationKey(1), zj_Quaternion(0, 1, 0, 0));
    EXPECT_DOUBLE_EQ(track->getRotationTime(1), 100);

    // Type 1 is scale and type 2 is position; each replaces that kind's keys in the same track.
    ASSERT_TRUE(key("1;\n1;\n0;3;1,2,3;;;\n"));
    EXPECT_EQ(track->getScaleKey(0), zj_Vector(1, 2, 3));
    ASSERT_TRUE(key("2;\n1;\n0;3;4,5,6;;;\n"));
    EXPECT_EQ(track->getPositionKey(0), zj_Vector(4, 5, 6));

    struct Case {
        const char* name;
        std::string text;
    };
    // Rejected: matrix keys (type 4), a value count that does not fit the type, a non-integer
    // time, a negative count, a cut-off list and a huge count.
    const Case kBad[] = {
        {"matrix keys", "4;\n1;\n0;16;1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;;\n"},
        {"rotation with three values", "0;\n1;\n0;3;1,0,0;;;\n"},
        {"time with a decimal point", "2;\n1;\n0.5;3;1,0,0;;;\n"},
        {"negative count", "2;\n-1;\n"},
        {"truncated keys", "2;\n3;\n0;3;1,0,0;;,\n10;3;2,0\n"},
        {"hostile count", "2;\n2000000000;\n0;3;1,0,0;;,\n"},
    };
    for (const Case& c : kBad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(key(c.text));
    }
    // A failed read keeps the keys read before the failure.
    EXPECT_EQ(track->getPositionKeyCount(), 1);
    EXPECT_EQ(track->getPositionKey(0), zj_Vector(1, 0, 0));
}

TEST(ZjD3DXAnimation, FrameReferenceNamesTheNewestTrack) {
    zj_D3DXAnimation anim;
    // With no track, or with empty braces, naming fails and the name stays empty. Whitespace
    // around the braces and the name is ignored.
    EXPECT_FALSE(anim.setTrackName("{ Bone01 }"));
    anim.addTrack();
    EXPECT_FALSE(anim.setTrackName("{}"));
    EXPECT_EQ(anim.getTrack(0)->getName(), "");
    EXPECT_TRUE(anim.setTrackName("  { Bone01 }\n"));
    EXPECT_EQ(anim.getTrack(0)->getName(), "Bone01");
}

TEST(ZjD3DXAnimation, MakeFramesLinksFramesWeightsAndTracksByName) {
    BlockTree blocks;
    zj_TreeNode* root = blocks.add(nullptr, "Frame", "Root", translation(5, 0, 0));
    zj_TreeNode* arm = blocks.add(root, "Frame", "Arm", translation(0, 1, 0));
    zj_TreeNode* mesh = blocks.add(root, "Mesh", "");
    zj_TreeNode* lost = blocks.add(mesh, "Frame", "Lost");
    // The type test is case-sensitive, so "frame" makes no frame.
    blocks.add(nullptr, "frame", "LowerCase");

    zj_TestFolder dir;
    zj_D3DXAnimation anim;
    std::string offset = "\"Arm\";\n1;\n0;\n1.0;\n1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;;\n";
    ASSERT_TRUE(readBody(dir, offset, [&](std::FILE* f) { return anim.readSkinWeights(f); }));
    anim.addTrack();
    anim.setTrackName("{ Root }");
    anim.setTree(&blocks.tree);
    anim.makeFrames();

    // Frames come in tree order: Root, Arm, then Lost under the mesh.
    ASSERT_EQ(anim.getFrameCount(), 3);  // "frame" is not "Frame"
    zj_D3DXFrame* rootFrame = anim.getFrame(0);
    zj_D3DXFrame* armFrame = anim.getFrame(1);
    EXPECT_EQ(armFrame->getName(), "Arm");
    // A frame block points to its frame; a non-frame block gets null.
    EXPECT_EQ(static_cast<zj_D3DXBlock*>(arm->getData())->getFrame(), armFrame);
    EXPECT_EQ(static_cast<zj_D3DXBlock*>(mesh->getData())->getFrame(), nullptr);
    // The record named "Arm" and the track named "Root" are matched to frames of the same name.
    EXPECT_EQ(armFrame->getSkinWeight(), anim.getSkinWeight(0));
    EXPECT_EQ(rootFrame->getTrack(), anim.getTrack(0));
    // Root (5,0,0) then Arm (0,1,0) gives (5,1,0). The file's offset row (0,-1,0) acts as a column
    // translation, so the skin matrix is (5,0,0).
    EXPECT_EQ(armFrame->getCombinedMatrix(), translation(5, 1, 0));
    EXPECT_EQ(armFrame->getSkinMatrix(), translation(5, 0, 0));
    // A frame below a block that is not a frame has no parent link.
    EXPECT_FALSE(static_cast<zj_D3DXBlock*>(lost->getData())->getFrame()->hasParent());
    EXPECT_EQ(anim.findFrame("Lost"), anim.getFrame(2));

    zj_D3DXAnimation noTree;
    noTree.makeFrames();
    EXPECT_EQ(noTree.getFrameCount(), 0);
}

TEST(ZjD3DXAnimation, WholeMeshBindingPosesByTheEnclosingFrame) {
    BlockTree blocks;
    zj_TreeNode* body = blocks.add(nullptr, "Frame", "Body", translation(0, 0, 2));
    zj_TreeNode* plain = blocks.add(nullptr, "Header", "");
    zj_D3DXAnimation anim;
    anim.setTree(&blocks.tree);
    anim.makeFrames();

    // Binding a non-frame node adds no record. Binding a frame adds one record named after that
    // frame.
    anim.bindWholeMesh(plain, 4);  // not a frame: nothing
    EXPECT_EQ(anim.getSkinWeightCount(), 0);
    anim.bindWholeMesh(body, 4);
    ASSERT_EQ(anim.getSkinWeightCount(), 1);
    EXPECT_EQ(anim.getSkinWeight(0)->getName(), "Body");

    zj_D3DXMesh mesh;
    fillMesh(mesh);
    anim.buildWeightTable(&mesh);
    // Each kept vertex has a single pair on Body with weight 1.0.
    ASSERT_EQ(anim.getWeightedVertexCount(), 3);  // the unused fourth vertex is dropped
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(anim.getVertexWeights(i).size(), 1u);
        EXPECT_EQ(anim.getVertexWeights(i)[0].getFrame(), anim.getFrame(0));
        EXPECT_DOUBLE_EQ(anim.getVertexWeights(i)[0].getWeight(), 1.0);
    }
    anim.setAnimationTime(-1);
    // Time -1 is before any key, so Body's static translation (0,0,2) moves (2,0,0) to (2,0,2).
    expectNear(anim.getSkinnedPosition(1, zj_FloatVector(2, 0, 0)), zj_Vector(2, 0, 2));
    // Outside the table the rest position stays.
    expectNear(anim.getSkinnedPosition(9, zj_FloatVector(2, 0, 0)), zj_Vector(2, 0, 0));
    expectNear(anim.getSkinnedPosition(-1, zj_FloatVector(2, 0, 0)), zj_Vector(2, 0, 0));
}

TEST(ZjD3DXAnimation, WeightTableDropsTinyWeightsAndUnknownVertices) {
    BlockTree blocks;
    blocks.add(nullptr, "Frame", "A");
    blocks.add(nullptr, "Frame", "B", translation(10, 0, 0));
    zj_TestFolder dir;
    zj_D3DXAnimation anim;
    // A: vertex 0 half, vertex 1 by 1e-9, vertex 3 (unused) and vertex 99 (none) fully.
    ASSERT_TRUE(readBody(dir, skinBody("A", "4", "0, 1, 3, 99", "0.5, 1e-9, 1, 1"),
                         [&](std::FILE* f) { return anim.readSkinWeights(f); }));
    // B: vertex 0 half. C names no frame.
    ASSERT_TRUE(
        readBody(dir, skinBody("B", "1", "0", "0.5"), [&](std::FILE* f) { return anim.readSkinWeights(f); }));
    ASSERT_TRUE(
        readBody(dir, skinBody("C", "1", "2", "1"), [&](std::FILE* f) { return anim.readSkinWeights(f); }));
    anim.setTree(&blocks.tree);
    anim.makeFrames();
    zj_D3DXMesh mesh;
    fillMesh(mesh);
    anim.buildWeightTable(&mesh);

    // Vertex 0 has two pairs. The 1e-9 weight on vertex 1 is dropped as tiny, and C's pair on
    // vertex 2 is dropped because C names no frame. Vertex 3 and vertex 99 fall outside the
    // three-entry table.
    ASSERT_EQ(anim.getWeightedVertexCount(), 3);
    EXPECT_EQ(anim.getVertexWeights(0).size(), 2u);
    EXPECT_TRUE(anim.getVertexWeights(1).empty());
    EXPECT_TRUE(anim.getVertexWeights(2).empty());
    // Half on A (identity) and half on B (moved by 10): the weights are not normalised.
    expectNear(anim.getSkinnedPosition(0, zj_FloatVector(1, 0, 0)), zj_Vector(6, 0, 0));
    // No pairs: the rest position.
    expectNear(anim.getSkinnedPosition(1, zj_FloatVector(2, 0, 0)), zj_Vector(2, 0, 0));
}

TEST(ZjD3DXAnimation, TwoHalfWeightsOnIdentityKeepTheRestPosition) {
    BlockTree blocks;
    blocks.add(nullptr, "Frame", "A");
    blocks.add(nullptr, "Frame", "B");
    zj_TestFolder dir;
    zj_D3DXAnimation anim;
    for (const char* name : {"A", "B"})
        ASSERT_TRUE(readBody(dir, skinBody(name, "1", "2", "0.5"),
                             [&](std::FILE* f) { return anim.readSkinWeights(f); }));
    anim.setTree(&blocks.tree);
    anim.makeFrames();
    zj_D3DXMesh mesh;
    fillMesh(mesh);
    anim.buildWeightTable(&mesh);
    // Two weights of 0.5 on identity frames add back to the rest position.
    expectNear(anim.getSkinnedPosition(2, zj_FloatVector(3, 1, -2)), zj_Vector(3, 1, -2));
}

TEST(ZjD3DXAnimation, AttachMotionKeysEveryJointInMilliseconds) {
    // Hips has three position channels and Arm one Y rotation; there are three motion frames, 0.04
    // seconds apart.
    const std::string bvh =
        "HIERARCHY\nROOT Hips\n{\nOFFSET 0 0 0\nCHANNELS 3 Xposition Yposition Zposition\n"
        "JOINT Arm\n{\nOFFSET 0 1 0\nCHANNELS 1 Yrotation\nEnd Site\n{\nOFFSET 0 1 0\n}\n}\n}\n"
        "MOTION\nFrames: 3\nFrame Time: 0.04\n1 0 0 0\n2 0 0 90\n3 0 0 0\n";
    zj_TestFolder dir;
    zj_BVHMotion motion;
    ASSERT_TRUE(motion.readFile(dir.write("m.bvh", bvh)));

    BlockTree blocks;
    zj_TreeNode* hips = blocks.add(nullptr, "Frame", "Hips");
    blocks.add(hips, "Frame", "Arm", translation(0, 1, 0));
    zj_D3DXAnimation anim;
    // This track is discarded once motion is attached.
    anim.addTrack();  // replaced
    anim.setTree(&blocks.tree);
    anim.makeFrames();
    // A null motion changes nothing.
    anim.attachMotion(nullptr);
    EXPECT_EQ(anim.getTrackCount(), 1);
    anim.attachMotion(&motion);

    // Each joint with channels gets one track, and the End Site gets none.
    ASSERT_EQ(anim.getTrackCount(), 2);  // the End Site gets none
    zj_D3DXAnimTrack* track = anim.getTrack(0);
    EXPECT_EQ(track->getName(), "Hips");
    ASSERT_EQ(track->getPositionKeyCount(), 3);
    EXPECT_EQ(track->getScaleKeyCount(), 3);
    for (int k = 0; k < 3; ++k) {
        // A frame time of 0.04 s is 40 ms, and keys start one frame in: 40, 80 and 120.
        EXPECT_DOUBLE_EQ(track->getPositionTime(k), 40.0 * (k + 1));
        EXPECT_DOUBLE_EQ(track->getRotationTime(k), 40.0 * (k + 1));
        // Scale keys are filled with (1,1,1), since the motion has no scale channels.
        EXPECT_EQ(track->getScaleKey(k), zj_Vector(1, 1, 1));
    }
    EXPECT_EQ(anim.getFrame(0)->getTrack(), track);
    EXPECT_EQ(anim.getFrame(1)->getTrack(), anim.getTrack(1));

    // Time 10 is before the first key at 40, so Arm keeps its static (0,1,0) and Hips adds
    // nothing.
    anim.setAnimationTime(10);  // before the first key: the static pose
    EXPECT_EQ(anim.getFrame(1)->getCombinedMatrix(), translation(0, 1, 0));
    // At 80 the motion row "2 0 0 90" applies: Hips at (2,0,0), and Arm at its (0,1,0) offset,
    // turned 90 degrees by the rotation about axis 1.
    anim.setAnimationTime(80);  // motion frame 1: hips at x = 2, arm turned by 90 about y
    EXPECT_EQ(anim.getFrame(0)->getCombinedMatrix(), translation(2, 0, 0));
    zj_Matrix expected = translation(2, 1, 0);
    zj_Matrix turn;
    turn.setRotation(3.141592653589793 / 2, 1);
    expected *= turn;
    EXPECT_EQ(anim.getFrame(1)->getCombinedMatrix(), expected);
    // Time 60 is halfway between 40 and 80, so Hips x is (1 + 2) / 2 = 1.5.
    anim.setAnimationTime(60);  // halfway between frames 0 and 1
    EXPECT_EQ(anim.getFrame(0)->getCombinedMatrix(), translation(1.5, 0, 0));
}

TEST(ZjD3DXAnimation, EveryTruncationOfTheBodiesReadsSafely) {
    const std::string skin = skinBody("Bone01", "2", "0, 3", "0.25, 0.75");
    const std::string keys = "0;\n2;\n0;4;1.0,0.0,0.0,0.0;;,\n100;4;0.0,1.0,0.0,0.0;;;\n}\n";
    zj_TestFolder dir;
    const auto readsSkin = [&](const std::string& cut) {
        zj_D3DXAnimation anim;
        readBody(dir, cut, [&](std::FILE* f) { return anim.readSkinWeights(f); });
        // No prefix may leave a count above the two influences written.
        EXPECT_LE(anim.getSkinWeight(0)->getCount(), 2);
    };
    zjtest::forEachTruncation(skin, readsSkin);
    readsSkin(skin);
    const auto readsKeys = [&](const std::string& cut) {
        zj_D3DXAnimation anim;
        anim.addTrack();
        readBody(dir, cut, [&](std::FILE* f) { return anim.readAnimationKey(f); });
        EXPECT_LE(anim.getTrack(0)->getRotationKeyCount(), 2);
        // Evaluating a partly read track must not fail.
        anim.getTrack(0)->evaluate(50);
    };
    zjtest::forEachTruncation(keys, readsKeys);
    readsKeys(keys);
}
