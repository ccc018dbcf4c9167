// Real .x files written by other tools, read through loadD3DX and checked against what their
// origins state about them (bones, influences, keys, triangles). Skipped when the shared test
// data is absent.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/zj_D3DXAnimTrack.h"
#include "format/zj_D3DXAnimation.h"
#include "format/zj_D3DXFrame.h"
#include "format/zj_D3DXParser.h"
#include "format/zj_D3DXSkinWeight.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_Image.h"
#include "shape/zj_IndexFaceSet.h"
#include "tests/format/zj_FormatTestFiles.h"
#include "tests/format/zj_RecordingTarget.h"

namespace fs = std::filesystem;

namespace {

const fs::path kModels = fs::path(ZJ_TESTDATA_DIR) / "models" / "x";

struct Case {
    const char* file;
    int vertices;
    int triangles;  // after quads are split
    std::vector<const char*> frames;
    int skinRecords;     // SkinWeights blocks, or the one made for a mesh without any
    int fileInfluences;  // entries of all records together
    int weightPairs;     // influences that reach a vertex of the mesh
    int tracks;
    int keysPerKind;  // rotation, scale and position keys over all tracks
};

const Case kCases[] = {
    // One bone over all 24 vertices; the quads of the cube arrive as 12 triangles.
    {"test_cube_text.x", 24, 12, {"Root", "Cube"}, 1, 24, 24, 0, 0},
    // Vertex index 1000000 on a 24-vertex mesh: that influence is dropped, the rest stay.
    {"malformed_skinweights_oob.x", 24, 12, {"Root", "Cube"}, 1, 24, 23, 0, 0},
    // Four SkinWeights records, of which only joint1 and joint2 name a frame of the file.
    {"anim_test.x", 1720, 840, {"pCylinder1", "joint1", "joint2", "ikHandle1"}, 4, 6780, 3380, 4, 96},
    // No skin: the whole mesh follows its frame through one record made for it.
    {"kwxport_test_cubewithvcolors.x", 24, 12, {"Box01"}, 1, 24, 24, 0, 0},
};

#define SKIP_WITHOUT_MODELS()                                                  \
    if (!fs::is_directory(kModels)) GTEST_SKIP() << "no " << kModels.string(); \
    static_assert(true, "")

std::string pathOf(const char* file) { return (kModels / file).string(); }

// The file's own vertex positions, as the reader takes them without posing.
std::vector<zj_Vector> filePositions(const char* file) {
    zj_RecordingTarget target;
    zj_D3DXParser reader;
    reader.setTarget(&target);
    EXPECT_TRUE(reader.readD3DXFile(pathOf(file), "", -1, 1));
    return target.positions;
}

int pairCount(const zj_D3DXAnimation& anim) {
    int n = 0;
    for (int i = 0; i < anim.getWeightedVertexCount(); ++i) n += int(anim.getVertexWeights(i).size());
    return n;
}

double distance(const zj_Vector& a, const zj_Vector& b) { return std::sqrt((a - b).squaredLength()); }

// --- An independent pose: matrices from the keys by the textbook formulas ------------------

using Mat = std::vector<std::vector<double>>;

Mat identity() {
    Mat m(4, std::vector<double>(4, 0.0));
    for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
    return m;
}

Mat multiply(const Mat& a, const Mat& b) {
    Mat c(4, std::vector<double>(4, 0.0));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

Mat fromMatrix(const zj_Matrix& z) {
    Mat m = identity();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = z[i][j];
    return m;
}

// Key k of a track as translation . rotation . scale for column vectors. The controller keeps
// the file's quaternion with its scalar negated, which is the rotation for column vectors.
Mat keyMatrix(const zj_D3DXAnimTrack& track, int k) {
    zj_Quaternion q = track.getRotationKey(k);
    const double n = std::sqrt(q.s * q.s + q.v.squaredLength());
    const double w = q.s / n, x = q.v.x / n, y = q.v.y / n, z = q.v.z / n;
    Mat r = identity();
    r[0][0] = 1 - 2 * (y * y + z * z);
    r[0][1] = 2 * (x * y - w * z);
    r[0][2] = 2 * (x * z + w * y);
    r[1][0] = 2 * (x * y + w * z);
    r[1][1] = 1 - 2 * (x * x + z * z);
    r[1][2] = 2 * (y * z - w * x);
    r[2][0] = 2 * (x * z - w * y);
    r[2][1] = 2 * (y * z + w * x);
    r[2][2] = 1 - 2 * (x * x + y * y);
    Mat s = identity();
    const zj_Vector sc = track.getScaleKey(k);
    s[0][0] = sc.x;
    s[1][1] = sc.y;
    s[2][2] = sc.z;
    Mat t = identity();
    const zj_Vector p = track.getPositionKey(k);
    t[0][3] = p.x;
    t[1][3] = p.y;
    t[2][3] = p.z;
    return multiply(multiply(t, r), s);
}

zj_Vector apply(const Mat& m, const zj_Vector& p) {
    return zj_Vector(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                     m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                     m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
}

}  // namespace

TEST(ZjD3DXConformance, CountsFramesAndInfluencesMatchTheFiles) {
    SKIP_WITHOUT_MODELS();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        zj_IndexFaceSet mesh;
        ASSERT_TRUE(mesh.loadD3DX(pathOf(c.file), "", 1));
        EXPECT_EQ(mesh.getVertexCount(), c.vertices);
        EXPECT_EQ(mesh.getFaceCount(), c.triangles);
        EXPECT_EQ(mesh.getFaceType(), 1);

        const zj_D3DXAnimation& anim = *mesh.getAnimation();
        ASSERT_EQ(anim.getFrameCount(), int(c.frames.size()));
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(anim.getFrame(int(i))->getName(), c.frames[i]);
        ASSERT_EQ(anim.getSkinWeightCount(), c.skinRecords);
        int influences = 0;
        for (int i = 0; i < anim.getSkinWeightCount(); ++i) influences += anim.getSkinWeight(i)->getCount();
        EXPECT_EQ(influences, c.fileInfluences);
        EXPECT_EQ(anim.getWeightedVertexCount(), c.vertices);
        EXPECT_EQ(pairCount(anim), c.weightPairs);

        EXPECT_EQ(anim.getTrackCount(), c.tracks);
        int rotations = 0, scales = 0, positions = 0;
        for (int i = 0; i < anim.getTrackCount(); ++i) {
            rotations += anim.getTrack(i)->getRotationKeyCount();
            scales += anim.getTrack(i)->getScaleKeyCount();
            positions += anim.getTrack(i)->getPositionKeyCount();
        }
        EXPECT_EQ(rotations, c.keysPerKind);
        EXPECT_EQ(scales, c.keysPerKind);
        EXPECT_EQ(positions, c.keysPerKind);
    }
}

TEST(ZjD3DXConformance, StaticPosesPlaceTheMeshesWhereTheirFramesSay) {
    SKIP_WITHOUT_MODELS();
    // The cube's frame and its bone's offset undo each other: the static pose is the file's.
    for (const char* file : {"test_cube_text.x", "malformed_skinweights_oob.x"}) {
        SCOPED_TRACE(file);
        const std::vector<zj_Vector> rest = filePositions(file);
        zj_IndexFaceSet mesh;
        ASSERT_TRUE(mesh.loadD3DX(pathOf(file), "", 1));
        ASSERT_EQ(rest.size(), 24u);
        for (int i = 0; i < 24; ++i) EXPECT_LT(distance(mesh.getVertex(i), rest[i]), 1e-5) << i;
        EXPECT_EQ(rest[0], zj_Vector(-1, -1, 1));
    }
    // The malformed file's vertex 23 lost its only influence and keeps its rest position.
    zj_IndexFaceSet broken;
    ASSERT_TRUE(broken.loadD3DX(pathOf("malformed_skinweights_oob.x"), "", 1));
    EXPECT_TRUE(broken.getAnimation()->getVertexWeights(23).empty());
    EXPECT_EQ(broken.getAnimation()->getVertexWeights(22).size(), 1u);

    // The kwxport box follows its frame's translation (0, -0.492126, 0).
    const std::vector<zj_Vector> box = filePositions("kwxport_test_cubewithvcolors.x");
    zj_IndexFaceSet boxMesh;
    ASSERT_TRUE(boxMesh.loadD3DX(pathOf("kwxport_test_cubewithvcolors.x"), "", 1));
    ASSERT_EQ(box.size(), 24u);
    for (int i = 0; i < 24; ++i)
        EXPECT_LT(distance(boxMesh.getVertex(i), box[i] + zj_Vector(0, -0.492126, 0)), 1e-5) << i;
    EXPECT_EQ(box[6], zj_Vector(0.492126, 0.984252, 0.492126));
}

TEST(ZjD3DXConformance, AnimatedCylinderRestsInItsBindPoseAndFollowsItsKeys) {
    SKIP_WITHOUT_MODELS();
    const std::vector<zj_Vector> rest = filePositions("anim_test.x");
    ASSERT_EQ(rest.size(), 1720u);
    EXPECT_EQ(rest[0], zj_Vector(0.951057, -5, 0.309017));

    zj_IndexFaceSet mesh;
    ASSERT_TRUE(mesh.loadD3DX(pathOf("anim_test.x"), "", 1));
    const zj_D3DXAnimation& anim = *mesh.getAnimation();
    // Keys at ticks 1 to 24 (24 per second): the first one is the bind pose, so the static
    // pose and tick 1 both put a vertex close to where the file has it, wherever its weights
    // add up to one. They fall short where a vertex leans on joint3 or joint4, which the
    // file names but does not contain; such vertices are drawn toward the origin, as
    // unnormalised weights are.
    ASSERT_EQ(anim.getTrackCount(), 4);
    EXPECT_DOUBLE_EQ(anim.getTrack(0)->getRotationTime(0), 1.0);
    EXPECT_DOUBLE_EQ(anim.getTrack(0)->getPositionTime(23), 24.0);
    std::vector<int> whole;
    for (int i = 0; i < 1720; ++i) {
        double sum = 0;
        for (const zj_D3DXBoneWeight& pair : anim.getVertexWeights(i)) sum += pair.getWeight();
        if (std::fabs(sum - 1) < 1e-3) whole.push_back(i);
    }
    EXPECT_GT(whole.size(), 200u);  // the lower part of the cylinder
    for (double t : {-1.0, 1.0}) {
        SCOPED_TRACE(t);
        mesh.setAnimationTime(t);
        double worst = 0;
        for (int i : whole) worst = std::max(worst, distance(mesh.getVertex(i), rest[i]));
        EXPECT_LT(worst, 0.01);
    }

    // At ticks 12 and 24 every vertex sits where the keys put it by the textbook formulas:
    // joint1 is a root frame, joint2 its child, and each influence applies combined x offset.
    const zj_D3DXFrame* joint1 = anim.findFrame("joint1");
    const zj_D3DXFrame* joint2 = anim.findFrame("joint2");
    ASSERT_TRUE(joint1 && joint2 && joint1->getTrack() && joint2->getTrack());
    for (int tick : {12, 24}) {
        SCOPED_TRACE(tick);
        mesh.setAnimationTime(tick);
        const Mat combined1 = keyMatrix(*joint1->getTrack(), tick - 1);
        const Mat combined2 = multiply(combined1, keyMatrix(*joint2->getTrack(), tick - 1));
        const Mat skin1 = multiply(combined1, fromMatrix(joint1->getSkinWeight()->offsetMatrix()));
        const Mat skin2 = multiply(combined2, fromMatrix(joint2->getSkinWeight()->offsetMatrix()));
        double worst = 0, moved = 0;
        for (int i = 0; i < 1720; ++i) {
            zj_Vector expected(0, 0, 0);
            const std::vector<zj_D3DXBoneWeight>& pairs = anim.getVertexWeights(i);
            for (const zj_D3DXBoneWeight& pair : pairs) {
                const Mat& skin = pair.getFrame() == joint1 ? skin1 : skin2;
                expected += apply(skin, rest[i]) * pair.getWeight();
            }
            if (pairs.empty()) expected = rest[i];
            worst = std::max(worst, distance(mesh.getVertex(i), expected));
            moved = std::max(moved, distance(mesh.getVertex(i), rest[i]));
        }
        EXPECT_LT(worst, 1e-4);
        EXPECT_GT(moved, 0.5);  // the cylinder really bends
    }
}

TEST(ZjD3DXConformance, TexturedBoxSelectsMaterialsAndTakesItsCoordinates) {
    SKIP_WITHOUT_MODELS();
    zj_Image image(64, 64);
    struct Material {
        int index;
        int triangles;
    };
    for (const Material m : {Material{0, 2}, Material{1, 2}, Material{2, 8}, Material{-1, 12}}) {
        SCOPED_TRACE(m.index);
        zj_IFSTexture box(&image);
        ASSERT_TRUE(box.loadD3DX(pathOf("kwxport_test_cubewithvcolors.x"), "", m.index));
        EXPECT_EQ(box.getIndexFaceSet()->getFaceCount(), m.triangles);
    }
    zj_IFSTexture box(&image);
    ASSERT_TRUE(box.loadD3DX(pathOf("kwxport_test_cubewithvcolors.x"), "mesh_Box01", -1));
    // Face 0 is 3;0,2,1; over the coordinates (0, 0), (1, 1) and (0, 1), v read as 1 - v.
    EXPECT_EQ(box.getTextureCoord(0, 0), zj_TextureCoord(0, 1));
    EXPECT_EQ(box.getTextureCoord(0, 1), zj_TextureCoord(1, 0));
    EXPECT_EQ(box.getTextureCoord(0, 2), zj_TextureCoord(0, 0));
    zj_IFSTexture none(&image);
    EXPECT_FALSE(none.loadD3DX(pathOf("kwxport_test_cubewithvcolors.x"), "Box02", -1));
}

TEST(ZjD3DXConformance, EveryLineTruncationOfARealFileReadsSafely) {
    SKIP_WITHOUT_MODELS();
    std::ifstream in(pathOf("test_cube_text.x"), std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    zj_TestFolder dir;
    int successes = 0;
    zjtest::forEachLineTruncation(text, [&](const std::string& cut) {
        zj_IndexFaceSet mesh;
        if (!mesh.loadD3DX(dir.write("cut.x", cut), "", 1)) return;
        ++successes;
        for (int v : mesh.getFaceIndexArray()) ASSERT_TRUE(v >= 0 && v < mesh.getVertexCount());
    });
    // Once the face list is complete, the open blocks at the end do not matter.
    EXPECT_GT(successes, 0);
}

TEST(ZjD3DXConformance, SecondFileReadIntoOneMeshPosesLikeThatFileAlone) {
    SKIP_WITHOUT_MODELS();
    struct Pair {
        const char* first;
        const char* second;
    };
    // Two cubes of 24 vertices, one skinned and one following its frame; then the animated
    // cylinder after a cube and a cube after it.
    const Pair kPairs[] = {
        {"test_cube_text.x", "kwxport_test_cubewithvcolors.x"},
        {"kwxport_test_cubewithvcolors.x", "test_cube_text.x"},
        {"test_cube_text.x", "anim_test.x"},
        {"anim_test.x", "test_cube_text.x"},
    };
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(std::string(p.first) + " then " + p.second);
        zj_IndexFaceSet reused, alone;
        ASSERT_TRUE(reused.loadD3DX(pathOf(p.first), "", 1));
        ASSERT_TRUE(reused.loadD3DX(pathOf(p.second), "", 1));
        ASSERT_TRUE(alone.loadD3DX(pathOf(p.second), "", 1));
        ASSERT_EQ(reused.getVertexCount(), alone.getVertexCount());
        EXPECT_EQ(reused.getAnimation()->getFrameCount(), alone.getAnimation()->getFrameCount());
        EXPECT_EQ(reused.getAnimation()->getSkinWeightCount(), alone.getAnimation()->getSkinWeightCount());
        EXPECT_EQ(reused.getAnimation()->getTrackCount(), alone.getAnimation()->getTrackCount());
        EXPECT_EQ(pairCount(*reused.getAnimation()), pairCount(*alone.getAnimation()));
        for (double t : {-1.0, 1.0, 12.0}) {
            SCOPED_TRACE(t);
            reused.setAnimationTime(t);
            alone.setAnimationTime(t);
            double worst = 0;
            for (int i = 0; i < alone.getVertexCount(); ++i)
                worst = std::max(worst, distance(reused.getVertex(i), alone.getVertex(i)));
            EXPECT_LT(worst, 1e-6);
        }
    }
}
