/*
 * Tests zj_BVHMotion, which reads BVH files. HIERARCHY becomes a joint list (root, joints, end
 * sites) with offsets, channels and one zj_Model per joint, each parented by nesting. MOTION
 * becomes position and angle tables indexed [joint][frame]. nextFrame and setFrame place the joint
 * models from those tables. Malformed, truncated or oversized files must fail and leave the empty
 * state that expectEmpty checks.
 */
#include "format/zj_BVHMotion.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/zj_MatrixAdmin.h"
#include "core/zj_Model.h"
#include "tests/format/zj_FormatTestFiles.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A root with six channels, one joint with three rotations, an End Site, three frames.
const char* const kWalk =
    "HIERARCHY\n"
    "ROOT Hips\n"
    "{\n"
    "\tOFFSET 0.0 5.0 0.0\n"
    "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
    "\tJOINT Chest\n"
    "\t{\n"
    "\t\tOFFSET 1.0 2.0 3.0\n"
    "\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n"
    "\t\tEnd Site\n"
    "\t\t{\n"
    "\t\t\tOFFSET 5e-9 0 5\n"
    "\t\t}\n"
    "\t}\n"
    "}\n"
    "MOTION\n"
    "Frames: 3\n"
    "Frame Time: 0.04\n"
    "1 2 3 0 0 0 0 0 0\n"
    "4 5 6 0 0 0 0 0 90\n"
    "7 8 9 0 0 0 90 0 0\n";

// Rotates v by the head/pitch/bank angle a, so an angle can be checked by where it sends a known
// vector.
zj_Vector turned(const zj_Angle& a, const zj_Vector& v) { return zj_MatrixAdmin::rotateByAngle(v, a); }

void expectNear(const zj_Vector& a, const zj_Vector& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expectEmpty(const zj_BVHMotion& m) {
    EXPECT_EQ(m.getJointCount(), 0);
    EXPECT_EQ(m.getFrameCount(), 0);
    EXPECT_EQ(m.getCurrentFrame(), 0);
    // 0.033 is the frame time an empty or cleared motion reports.
    EXPECT_DOUBLE_EQ(m.getFrameTime(), 0.033);
    EXPECT_TRUE(m.getChannels().empty());
    EXPECT_TRUE(m.getPositions().empty());
}

}  // namespace

TEST(ZjBVHMotion, ReadsJointsOffsetsChannelsAndTiming) {
    zj_TestFolder dir;
    zj_BVHMotion m;
    ASSERT_TRUE(m.readFile(dir.write("walk.bvh", kWalk)));

    // The End Site counts as joint 2; indices outside 0..2 give an empty name and a null model.
    ASSERT_EQ(m.getJointCount(), 3);
    EXPECT_EQ(m.getJointName(0), "Hips");
    EXPECT_EQ(m.getJointName(1), "Chest");
    EXPECT_EQ(m.getJointName(2), "End Site");
    EXPECT_EQ(m.getJointName(-1), "");
    EXPECT_EQ(m.getJointName(3), "");
    EXPECT_EQ(m.getJointModel(-1), nullptr);
    EXPECT_EQ(m.getJointKind(0), zj_BVHMotion::Root);
    EXPECT_EQ(m.getJointKind(1), zj_BVHMotion::Joint);
    EXPECT_EQ(m.getJointKind(2), zj_BVHMotion::EndSite);

    EXPECT_EQ(m.getJointOffset(1), zj_Vector(1, 2, 3));
    // 5e-9 snaps to exactly zero.
    EXPECT_EQ(m.getJointOffset(2).x, 0.0);
    // The tolerant vector == would accept 5e-9 anyway, so the exact x check above is what shows
    // the snap.
    EXPECT_EQ(m.getJointOffset(2), zj_Vector(0, 0, 5));
    EXPECT_EQ(m.getJointModel(1)->getPosition(), zj_Vector(1, 2, 3));

    // Parents follow the nesting; the models have no shape.
    EXPECT_EQ(m.getJointModel(0)->getParent(), nullptr);
    EXPECT_EQ(m.getJointModel(1)->getParent(), m.getJointModel(0));
    EXPECT_EQ(m.getJointModel(2)->getParent(), m.getJointModel(1));
    EXPECT_EQ(m.getJointModel(0)->getShape(), nullptr);
    EXPECT_EQ(m.findJoint("Chest"), m.getJointModel(1));
    EXPECT_EQ(m.findJoint("Nobody"), nullptr);

    // Each pair is a joint index and a channel kind, in file order, one per value on a frame line;
    // the 9 pairs match the 9 values per line.
    const std::vector<std::pair<int, int>> expected = {
        {0, zj_BVHMotion::XPosition}, {0, zj_BVHMotion::YPosition}, {0, zj_BVHMotion::ZPosition},
        {0, zj_BVHMotion::ZRotation}, {0, zj_BVHMotion::XRotation}, {0, zj_BVHMotion::YRotation},
        {1, zj_BVHMotion::ZRotation}, {1, zj_BVHMotion::XRotation}, {1, zj_BVHMotion::YRotation}};
    EXPECT_EQ(m.getChannels(), expected);

    EXPECT_EQ(m.getFrameCount(), 3);
    EXPECT_DOUBLE_EQ(m.getFrameTime(), 0.04);
    ASSERT_EQ(m.getPositions().size(), 3u);
    ASSERT_EQ(m.getPositions()[0].size(), 3u);
    // Position channels replace the offset; a joint without them keeps its offset.
    EXPECT_EQ(m.getPositions()[0][0], zj_Vector(1, 2, 3));
    // The chest has no position channels, so in frame 2 it sits at its offset (1, 2, 3).
    EXPECT_EQ(m.getPositions()[1][2], zj_Vector(1, 2, 3));
    EXPECT_EQ(m.getPositions()[2][1], zj_Vector(0, 0, 5));
}

TEST(ZjBVHMotion, RotationChannelsBecomeHeadPitchBankAngles) {
    zj_TestFolder dir;
    zj_BVHMotion m;
    ASSERT_TRUE(m.readFile(dir.write("walk.bvh", kWalk)));
    const auto& angles = m.getAngles();

    // Frame 1: Yrotation 90 on the chest turns -z into -x.
    expectNear(turned(angles[1][1], zj_Vector(0, 0, -1)), zj_Vector(-1, 0, 0));
    // A 90 degree Yrotation is a head of -π/2.
    EXPECT_NEAR(angles[1][1].head, -kPi / 2, 1e-12);
    // Frame 2: Zrotation 90 turns +y up into -x.
    expectNear(turned(angles[1][2], zj_Vector(0, 1, 0)), zj_Vector(-1, 0, 0));
    // No rotation channels: the zero angle.
    EXPECT_EQ(angles[2][1].head, 0.0);
    EXPECT_EQ(angles[2][1].bank, 0.0);
}

TEST(ZjBVHMotion, ChannelOrderZXYComposesAsRzRxRy) {
    zj_TestFolder dir;
    const std::string file =
        "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n"
        "End Site\n{\nOFFSET 0 1 0\n}\n}\nMOTION\nFrames: 1\nFrame Time: 0.1\n30 40 50\n";
    zj_BVHMotion m;
    ASSERT_TRUE(m.readFile(dir.write("zxy.bvh", file)));
    zj_OrthoMatrix rz, rx, ry;
    // setRotation's second argument picks the axis (0 x, 1 y, 2 z). The angle read from Z 30, X
    // 40, Y 50 must rebuild Rz·Rx·Ry element by element.
    rz.setRotation(30 * kPi / 180, 2);
    rx.setRotation(40 * kPi / 180, 0);
    ry.setRotation(50 * kPi / 180, 1);
    zj_OrthoMatrix expected = rz * rx * ry;
    zj_OrthoMatrix got;
    got.setAngle(m.getAngles()[0][0]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[r][c], expected[r][c], 1e-9);
}

TEST(ZjBVHMotion, NextFrameAndSetFramePlaceTheJoints) {
    zj_TestFolder dir;
    zj_BVHMotion m;
    ASSERT_TRUE(m.readFile(dir.write("walk.bvh", kWalk)));
    zj_Model* hips = m.getJointModel(0);
    zj_Model* chest = m.getJointModel(1);

    // nextFrame applies the current frame and returns the next index. It returns 1 with the hips
    // at frame 0's (1, 2, 3), and after frame 2 it wraps to 0.
    EXPECT_EQ(m.nextFrame(), 1);
    EXPECT_EQ(hips->getPosition(), zj_Vector(1, 2, 3));
    EXPECT_EQ(m.nextFrame(), 2);
    EXPECT_EQ(hips->getPosition(), zj_Vector(4, 5, 6));
    // Frame 1 gives the chest Yrotation 90, turning its direction to -x.
    expectNear(chest->getVec(), zj_Vector(-1, 0, 0));
    EXPECT_EQ(m.nextFrame(), 0);
    EXPECT_EQ(hips->getPosition(), zj_Vector(7, 8, 9));
    EXPECT_EQ(m.nextFrame(), 1);
    EXPECT_EQ(hips->getPosition(), zj_Vector(1, 2, 3));

    // setFrame clamps to 0..frameCount-1 (7 to 2, -4 to 0) and places the joints.
    m.setFrame(7);
    EXPECT_EQ(m.getCurrentFrame(), 2);
    EXPECT_EQ(hips->getPosition(), zj_Vector(7, 8, 9));
    m.setFrame(-4);
    EXPECT_EQ(m.getCurrentFrame(), 0);
    EXPECT_EQ(hips->getPosition(), zj_Vector(1, 2, 3));
    // The world position goes through the parent chain.
    m.setFrame(0);
    // Frame 0 has no hips rotation, so the hips at (1, 2, 3) plus the chest offset (1, 2, 3) give
    // (2, 4, 6).
    expectNear(chest->getWorldPosition(), zj_Vector(2, 4, 6));
}

TEST(ZjBVHMotion, MotionWithoutFramesOrSectionsIsEmptyButReadable) {
    zj_TestFolder dir;
    zj_BVHMotion m;
    // A file with neither section reads as an empty motion. With no frames, nextFrame returns 0
    // and setFrame stays at frame 0.
    ASSERT_TRUE(m.readFile(dir.write("none.bvh", "just some text\nno sections\n")));
    expectEmpty(m);
    EXPECT_EQ(m.nextFrame(), 0);
    m.setFrame(3);
    EXPECT_EQ(m.getCurrentFrame(), 0);

    // Joints but zero frames: playing applies nothing and keeps the offsets.
    ASSERT_TRUE(m.readFile(
        dir.write("zero.bvh",
                  "HIERARCHY\nROOT A\n{\nOFFSET 1 2 3\nCHANNELS 1 Xposition\n}\nMOTION\nFrames: 0\n"
                  "Frame Time: 0.01\n")));
    EXPECT_EQ(m.getJointCount(), 1);
    EXPECT_EQ(m.nextFrame(), 0);
    m.setFrame(0);
    EXPECT_EQ(m.getJointModel(0)->getPosition(), zj_Vector(1, 2, 3));

    // A hierarchy alone is a motion without frames.
    ASSERT_TRUE(
        m.readFile(dir.write("only.bvh", "HIERARCHY\nROOT A\n{\nOFFSET 1 2 3\nCHANNELS 1 Xposition\n}\n")));
    EXPECT_EQ(m.getJointCount(), 1);
    EXPECT_EQ(m.getFrameCount(), 0);
}

TEST(ZjBVHMotion, MalformedFilesFailAndLeaveTheMotionEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string root = "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 2 Xposition Yposition\n}\n";
    // Every case must fail and leave the motion matching expectEmpty. The huge count declares two
    // billion frames but gives one line.
    const Case kCases[] = {
        {"MOTION straight after HIERARCHY", "HIERARCHY\nMOTION\nFrames: 0\nFrame Time: 1\n"},
        {"joint without OFFSET", "HIERARCHY\nROOT A\n{\n"},
        {"OFFSET with two numbers", "HIERARCHY\nROOT A\n{\nOFFSET 1 2\nCHANNELS 0\n}\n"},
        {"OFFSET not finite", "HIERARCHY\nROOT A\n{\nOFFSET 1 2 inf\nCHANNELS 0\n}\n"},
        {"joint without CHANNELS", "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\n}\n"},
        {"MOTION without Frames", root + "MOTION\n"},
        {"Frames without Frame Time", root + "MOTION\nFrames: 1\n1 2\n"},
        {"negative frame count", root + "MOTION\nFrames: -2\nFrame Time: 0.1\n"},
        {"fewer frame lines than frames", root + "MOTION\nFrames: 3\nFrame Time: 0.1\n1 2\n3 4\n"},
        {"huge frame count", root + "MOTION\nFrames: 2000000000\nFrame Time: 0.1\n1 2\n"},
        {"frame line short of values", root + "MOTION\nFrames: 1\nFrame Time: 0.1\n1\n"},
        {"value not finite", root + "MOTION\nFrames: 1\nFrame Time: 0.1\n1 nan\n"},
        {"frame time not finite", root + "MOTION\nFrames: 1\nFrame Time: 1e999\n1 2\n"},
        {"JOINT before any ROOT", "HIERARCHY\nJOINT B\n{\nOFFSET 0 0 0\nCHANNELS 0\n}\n"},
        {"End Site before any ROOT", "HIERARCHY\nEnd Site\n{\nOFFSET 0 0 0\n}\n"},
        {"JOINT after the root's branch closed",
         "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 0\nEnd Site\n{\nOFFSET 0 1 0\n}\n}\n"
         "JOINT B\n{\nOFFSET 0 0 0\nCHANNELS 0\n}\n"},
        {"End Site after the root's branch closed",
         "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 0\nEnd Site\n{\nOFFSET 0 1 0\n}\n}\n"
         "End Site\n{\nOFFSET 0 2 0\n}\n"},
    };
    zj_TestFolder dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_BVHMotion m;
        EXPECT_FALSE(m.readFile(dir.write("bad.bvh", c.text)));
        expectEmpty(m);
    }
    zj_BVHMotion m;
    // A path with no file behind it fails as well.
    EXPECT_FALSE(m.readFile(dir.path("missing.bvh")));
}

TEST(ZjBVHMotion, ManyEndSitesTimesManyBlankFramesAreRefusedBeforeAllocating) {
    // 3000 channel-less joints by 400,000 blank frame lines would need 1.2e9 samples from a
    // file of a few hundred kilobytes.
    std::string text = "HIERARCHY\n";
    for (int i = 0; i < 3000; ++i) text += "End\nOFFSET 0 0 0\n";
    text += "MOTION\nFrames: 400000\nFrame Time: 0.1\n";
    // End sites have no channels, so an empty line is a complete frame and the declared count is
    // met by blank lines alone.
    text += std::string(400000, '\n');
    zj_TestFolder dir;
    zj_BVHMotion m;
    EXPECT_FALSE(m.readFile(dir.write("wide.bvh", text)));
    expectEmpty(m);
}

TEST(ZjBVHMotion, EveryTruncationReadsSafely) {
    const std::string full = kWalk;
    zj_TestFolder dir;
    // A failed read must leave the empty state. A successful one must survive four nextFrame calls
    // and setFrame(frameCount), and hold one sample per frame for every joint.
    const auto readsSafely = [&](const std::string& cut) {
        zj_BVHMotion m;
        if (!m.readFile(dir.write("cut.bvh", cut))) {
            expectEmpty(m);
            return;
        }
        // Whatever was read can be played.
        for (int i = 0; i < 4; ++i) m.nextFrame();
        m.setFrame(m.getFrameCount());
        for (const auto& list : m.getPositions()) EXPECT_EQ(int(list.size()), m.getFrameCount());
    };
    zjtest::forEachTruncation(full, readsSafely);
    // forEachTruncation covers the cut copies. The whole text is checked as well and must give all
    // 3 frames.
    readsSafely(full);
    zj_BVHMotion m;
    EXPECT_TRUE(m.readFile(dir.write("cut.bvh", full)));
    EXPECT_EQ(m.getFrameCount(), 3);
}

TEST(ZjBVHMotion, ClearDeletesTheJointModels) {
    zj_TestFolder dir;
    zj_BVHMotion m;
    ASSERT_TRUE(m.readFile(dir.write("walk.bvh", kWalk)));
    // The joint models are nodes in globalModelTree, so clear lowers its node count and findJoint
    // no longer finds them.
    int nodes = globalModelTree.getNodeCount();
    m.clear();
    EXPECT_LT(globalModelTree.getNodeCount(), nodes);
    expectEmpty(m);
    EXPECT_EQ(m.findJoint("Hips"), nullptr);
}
