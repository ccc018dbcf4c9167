/*
 * Exercises the .x text reader from the header check to posed vertices. Tests write files into a
 * zj_TestFolder and read them in one of two ways. One is straight through zj_D3DXParser into a
 * zj_RecordingTarget, which records the prepare and build calls, faces and positions. The other is
 * loadD3DX on zj_IndexFaceSet or zj_IFSTexture, which also fills a zj_D3DXAnimation with frames,
 * skin weights and tracks and poses the vertices. Files are built from shared text fragments and
 * builder functions, so changing a fragment shifts expectations in many tests. The last tests
 * check that a second read replaces the first read's mesh and skin data, or leaves them as they
 * were when it fails.
 */
#include "format/zj_D3DXParser.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/zj_Tree.h"
#include "format/zj_D3DXAnimTrack.h"
#include "format/zj_D3DXAnimation.h"
#include "format/zj_D3DXBlock.h"
#include "format/zj_D3DXFrame.h"
#include "format/zj_D3DXMesh.h"
#include "format/zj_D3DXSkinWeight.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_Image.h"
#include "shape/zj_IndexFaceSet.h"
#include "tests/core/LogCapture.h"
#include "tests/format/zj_FormatTestFiles.h"
#include "tests/format/zj_RecordingTarget.h"

namespace {

// Magic "xof", version 0302, format "txt" and float size 0032; the header test shows which
// variants pass.
const std::string kHeader = "xof 0302txt 0032\n";
// Sixteen comma-separated values ending in ";;" form the identity, reused for frame matrices, the
// skin offset matrix and the refused matrix key.
const char* const kIdentity = "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n";

// Five vertices, the last used by no face; a quad of material 0 and a triangle of material 1.
const std::string kVertices =
    "    5;\n"
    "    0.0;0.0;0.0;,\n"
    "    1.0;0.0;0.0;,\n"
    "    1.0;1.0;0.0;,\n"
    "    0.0;1.0;0.0;,\n"
    "    9.0;9.0;9.0;;\n";
// Face indices in the file are 0-based; the quad 0..3 and the triangle 0, 1, 2 leave vertex 4
// unused.
const std::string kFaces =
    "    2;\n"
    "    4;0,1,2,3;,\n"
    "    3;0,1,2;;\n";
// One coordinate per vertex; the last one, (0.25, 0.75), sits on the unused vertex and never
// reaches the output.
const std::string kTexCoords =
    "    MeshTextureCoords {\n"
    "      5;\n"
    "      0.0;0.0;,\n"
    "      1.0;0.0;,\n"
    "      1.0;1.0;,\n"
    "      0.0;1.0;,\n"
    "      0.25;0.75;;\n"
    "    }\n";
// Two materials and two face entries: face 0 takes material 0 and face 1 material 1; only Red
// names a texture file.
const std::string kMaterials =
    "    MeshMaterialList {\n"
    "      2;\n"
    "      2;\n"
    "      0,\n"
    "      1;;\n"
    "      Material Red {\n"
    "        1.0;0.0;0.0;1.0;;\n"
    "        TextureFilename { \"red.png\"; }\n"
    "      }\n"
    "      Material Blue {\n"
    "        0.0;0.0;1.0;1.0;;\n"
    "      }\n"
    "    }\n";

// Returns the Mesh block alone, closed by its own brace; callers wrap it in a frame or put it at
// the top level.
std::string meshBlock(const std::string& name, const std::string& inner = "") {
    return "  Mesh " + name + " {\n" + kVertices + kFaces + inner + "  }\n";
}

// A frame "Root" holding a frame "Bone" (translated by (0, 2, 0)) and the mesh "Body",
// whose vertex 1 follows Bone fully and vertex 2 by half; an animation set slides Bone from
// (0, 0, 0) at tick 0 to (10, 0, 0) at tick 100.
std::string skinnedFile() {
    // The SkinWeights list names the bone, the count 2, the vertex indices 1 and 2, their weights
    // 1.0 and 0.5, and then the offset matrix. The keys follow the .x key types: 0 is a rotation
    // quaternion (identity), 1 is a scale (1, 1, 1) and 2 holds the two position keys.
    return kHeader +
           "Frame Root {\n"
           "  FrameTransformMatrix {\n    " +
           kIdentity +
           "  }\n"
           "  Frame Bone {\n"
           "    FrameTransformMatrix {\n"
           "      1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,2.0,0.0,1.0;;\n"
           "    }\n"
           "  }\n" +
           meshBlock("Body", kTexCoords + kMaterials +
                                 "    SkinWeights {\n"
                                 "      \"Bone\";\n"
                                 "      2;\n"
                                 "      1,\n"
                                 "      2;\n"
                                 "      1.0,\n"
                                 "      0.5;\n      " +
                                 kIdentity + "    }\n") +
           "}\n"
           "AnimationSet Walk {\n"
           "  Animation {\n"
           "    { Bone }\n"
           "    AnimationKey {\n"
           "      0;\n"
           "      1;\n"
           "      0;4;1.0,0.0,0.0,0.0;;;\n"
           "    }\n"
           "    AnimationKey {\n"
           "      1;\n"
           "      1;\n"
           "      0;3;1.0,1.0,1.0;;;\n"
           "    }\n"
           "    AnimationKey {\n"
           "      2;\n"
           "      2;\n"
           "      0;3;0.0,0.0,0.0;;,\n"
           "      100;3;10.0,0.0,0.0;;;\n"
           "    }\n"
           "  }\n"
           "}\n";
}

// A plain mesh inside a frame translated by (0, 0, 3), without skin weights.
std::string framedFile(const std::string& inner = "") {
    // The translation sits in the last row of the file's matrix: 0, 0, 3.
    return kHeader +
           "Frame Body {\n"
           "  FrameTransformMatrix {\n"
           "    1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,3.0,1.0;;\n"
           "  }\n" +
           meshBlock("Cube", inner) + "}\n";
}

// Compares each component within 1e-5, so posed positions need not match bit for bit.
void expectNear(const zj_Vector& a, const zj_Vector& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

// An empty wanted name takes the first mesh and material -1 keeps every face; the trailing 1
// reaches the target as its build flag.
bool readInto(zj_ParserData& target, const std::string& path, const std::string& wanted = "",
              int material = -1) {
    zj_D3DXParser reader;
    reader.setTarget(&target);
    return reader.readD3DXFile(path, wanted, material, 1);
}

}  // namespace

TEST(ZjD3DXParser, HeaderNeedsXofATextVersionAndAFloatSize) {
    struct Case {
        const char* line;
        bool ok;
    };
    // Accepted are "xof" and "txt" in either case, a four-digit version, a float size of 0032 or
    // 0064 and a line ended by a newline. A binary format, size 0016, a non-digit or three-digit
    // version, a longer magic, a missing size or a missing newline all fail.
    const Case kCases[] = {
        {"xof 0302txt 0032\n", true},
        {"XOF 0303TXT 0064\n", true},
        {"xof 0302bin 0032\n", false},
        {"xof 0302txt 0016\n", false},
        {"xof 03a2txt 0032\n", false},
        {"xof 302txt 0032\n", false},
        {"xofx 0302txt 0032\n", false},
        {"xof 0302txt\n", false},
        {"xof 0302txt 0032", false},  // the file ends within its first line
        {"", false},
    };
    zj_TestFolder dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        zj_D3DXParser reader;
        // dir.write stores the text and returns the path that checkHeader opens.
        EXPECT_EQ(reader.checkHeader(dir.write("h.x", c.line)), c.ok);
    }
    zj_D3DXParser reader;
    EXPECT_FALSE(reader.checkHeader(dir.path("missing.x")));
}

TEST(ZjD3DXParser, BlockTreeKeepsHeadersTypesNamesAndMatrices) {
    zj_TestFolder dir;
    zj_RecordingTarget target;
    zj_D3DXParser reader;
    reader.setTarget(&target);
    ASSERT_TRUE(reader.readD3DXFile(dir.write("f.x", framedFile()), "", -1, 1));

    zj_Tree* tree = reader.getBlockTree();
    EXPECT_EQ(tree->getRoot()->getName(), "_D3DXParser_root");
    // Nodes are found by the block's type and name joined by one space.
    zj_TreeNode* frame = tree->findNode("Frame Body");
    ASSERT_NE(frame, nullptr);
    auto* block = static_cast<zj_D3DXBlock*>(frame->getData());
    EXPECT_EQ(block->getType(), "Frame");
    EXPECT_EQ(block->getName(), "Body");
    // The file's last row (0, 0, 3, 1) is the translation: the fourth column here.
    EXPECT_DOUBLE_EQ(block->getMatrix()[2][3], 3.0);
    // Its mirror [3][2] is 0, which shows a transpose rather than a copy of the row.
    EXPECT_DOUBLE_EQ(block->getMatrix()[3][2], 0.0);
    ASSERT_NE(tree->findNode("Mesh Cube"), nullptr);
    // The type compare ignores case ("MESH" matches Mesh), and the root node is no Mesh block.
    EXPECT_TRUE(reader.isBlockType(tree->findNode("Mesh Cube"), "MESH"));
    EXPECT_FALSE(reader.isBlockType(tree->getRoot(), "Mesh"));
    // A line with both braces is a reference such as "{ Bone }", not a block opener.
    EXPECT_TRUE(zj_D3DXParser::hasBothBraces("{ Bone }"));
    EXPECT_FALSE(zj_D3DXParser::hasBothBraces("Frame Bone {"));
}

TEST(ZjD3DXParser, DeliversTrianglesOfTheUsedVerticesOnly) {
    zj_TestFolder dir;
    zj_RecordingTarget target;
    ASSERT_TRUE(readInto(target, dir.write("f.x", framedFile())));
    // The target is prepared once and built after that; without a material list it gets no
    // material IDs.
    EXPECT_EQ(target.prepares, 1);
    EXPECT_TRUE(target.buildAfterPrepare);
    EXPECT_FALSE(target.hasMaterialIDs);
    EXPECT_EQ(target.buildFlag, 1);
    // The quad 4;0,1,2,3; becomes (1, 2, 3) and (1, 3, 4); (9, 9, 9) is used by no face.
    EXPECT_EQ(target.faces, (zj_FaceList{{1, 2, 3}, {1, 3, 4}, {1, 2, 3}}));
    // Four positions: the unused fifth vertex is dropped and the rest keep their order.
    ASSERT_EQ(target.positions.size(), 4u);
    EXPECT_EQ(target.positions[2], zj_Vector(1, 1, 0));
}

TEST(ZjD3DXParser, MeshIsChosenByItsOwnOrAnEnclosingBlockName) {
    zj_TestFolder dir;
    const std::string path = dir.write("f.x", framedFile());
    struct Case {
        const char* wanted;
        bool ok;
    };
    // The wanted name matches the mesh's own name or an enclosing frame's name, case-sensitively;
    // with no match the read fails and the target is never built.
    const Case kCases[] = {{"", true}, {"Body", true}, {"Cube", true}, {"Other", false}, {"body", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.wanted);
        zj_RecordingTarget target;
        EXPECT_EQ(readInto(target, path, c.wanted), c.ok);
        EXPECT_EQ(target.builds, c.ok ? 1 : 0);
    }
}

TEST(ZjD3DXParser, OnlyTheFirstSelectedMeshIsRead) {
    zj_TestFolder dir;
    // The second mesh has a single triangle and texture coordinates; none of it is read.
    const std::string second =
        "  Mesh Other {\n    3;\n    5.0;5.0;5.0;,\n    6.0;5.0;5.0;,\n    5.0;6.0;5.0;;\n"
        "    1;\n    3;0,1,2;;\n" +
        kTexCoords + "  }\n";
    const std::string text = kHeader + "Frame Body {\n" + meshBlock("Cube") + second + "}\n";
    zj_D3DXParser reader;
    zj_RecordingTarget target;
    reader.setTarget(&target);
    ASSERT_TRUE(reader.readD3DXFile(dir.write("two.x", text), "", -1, 1));
    // The three triangles are Cube's; the texture coordinates belong to Other and were never read.
    EXPECT_EQ(target.faces.size(), 3u);
    EXPECT_TRUE(reader.getMesh()->inputTexCoords().empty());

    zj_RecordingTarget other;
    // Naming Other selects the second mesh, whose first position is (5, 5, 5).
    ASSERT_TRUE(readInto(other, dir.path("two.x"), "Other"));
    ASSERT_EQ(other.faces.size(), 1u);
    EXPECT_EQ(other.positions[0], zj_Vector(5, 5, 5));
}

TEST(ZjD3DXParser, TextureCoordinatesAreStoredWithVFlipped) {
    zj_TestFolder dir;
    zj_D3DXParser reader;
    zj_RecordingTarget target;
    reader.setTarget(&target);
    ASSERT_TRUE(reader.readD3DXFile(dir.write("t.x", framedFile(kTexCoords)), "", -1, 1));
    const std::vector<zj_TextureCoord>& coords = reader.getMesh()->inputTexCoords();
    ASSERT_EQ(coords.size(), 5u);
    // v is stored as 1 - v: (0.25, 0.75) becomes (0.25, 0.25) and (0, 0) becomes (0, 1).
    EXPECT_EQ(coords[4], zj_TextureCoord(0.25, 0.25));
    EXPECT_EQ(coords[0], zj_TextureCoord(0, 1));
    // Five stored coordinates but four output ones: the unused vertex's coordinate is dropped with
    // it.
    ASSERT_EQ(reader.getMesh()->outputTexCoords().size(), 4u);
}

TEST(ZjD3DXParser, MaterialIndexSelectsFacesOnlyWithOneEntryPerFace) {
    zj_TestFolder dir;
    const std::string path = dir.write("m.x", framedFile(kMaterials));
    zj_RecordingTarget quadOnly, triangleOnly, all;
    // Material 0 is the quad, split into two triangles.
    ASSERT_TRUE(readInto(quadOnly, path, "", 0));
    EXPECT_EQ(quadOnly.faces, (zj_FaceList{{1, 2, 3}, {1, 3, 4}}));
    ASSERT_TRUE(readInto(triangleOnly, path, "", 1));
    EXPECT_EQ(triangleOnly.faces, (zj_FaceList{{1, 2, 3}}));
    // Only the triangle's three vertices survive the filter.
    EXPECT_EQ(triangleOnly.positions.size(), 3u);
    ASSERT_TRUE(readInto(all, path, "", -1));
    EXPECT_EQ(all.faces.size(), 3u);

    // A material list of one entry for two faces does not filter.
    const std::string shortList = "    MeshMaterialList {\n      2;\n      1;\n      1;;\n    }\n";
    zj_RecordingTarget unfiltered;
    // Material 1 is asked for, yet all three triangles arrive.
    ASSERT_TRUE(readInto(unfiltered, dir.write("s.x", framedFile(shortList)), "", 1));
    EXPECT_EQ(unfiltered.faces.size(), 3u);
}

TEST(ZjD3DXParser, MeshWithoutSkinWeightsFollowsItsFrame) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    ASSERT_TRUE(fs.loadD3DX(dir.write("f.x", framedFile()), "", 1));
    ASSERT_EQ(fs.getVertexCount(), 4);
    ASSERT_EQ(fs.getFaceCount(), 3);
    // Faces are 0-based in the face set: the second triangle (1, 3, 4) reads (0, 2, 3).
    EXPECT_EQ(fs.getFaceIndices(1), (std::vector<int>{0, 2, 3}));
    // Posed at time -1: every vertex moved by the frame's translation (0, 0, 3).
    expectNear(fs.getVertex(2), zj_Vector(1, 1, 3));
    zj_D3DXAnimation* anim = fs.getAnimation();
    ASSERT_EQ(anim->getFrameCount(), 1);
    EXPECT_EQ(anim->getFrame(0)->getName(), "Body");
    ASSERT_EQ(anim->getSkinWeightCount(), 1);
    // Without SkinWeights in the file, the controller still holds one skin weight of five entries,
    // one per input vertex, which moves the mesh with its frame; the weighted vertex count matches
    // the four output vertices.
    EXPECT_EQ(anim->getSkinWeight(0)->getCount(), 5);
    EXPECT_EQ(anim->getWeightedVertexCount(), 4);
}

TEST(ZjD3DXParser, SkinnedMeshPosesByWeightsAndKeys) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    ASSERT_TRUE(fs.loadD3DX(dir.write("s.x", skinnedFile()), "Body", 1));
    zj_D3DXAnimation* anim = fs.getAnimation();
    // Frames Root and Bone; one track, named by the set's "{ Bone }" reference and linked to that
    // frame, with two position keys.
    ASSERT_EQ(anim->getFrameCount(), 2);
    ASSERT_EQ(anim->getTrackCount(), 1);
    EXPECT_EQ(anim->getTrack(0)->getName(), "Bone");
    EXPECT_EQ(anim->findFrame("Bone")->getTrack(), anim->getTrack(0));
    EXPECT_EQ(anim->getTrack(0)->getPositionKeyCount(), 2);

    // The static pose: Bone sits at (0, 2, 0); vertex 1 fully on it, vertex 2 by half, and
    // vertices 0 and 3 without weights at rest.
    expectNear(fs.getVertex(0), zj_Vector(0, 0, 0));
    // Vertex 1, (1, 0, 0) at full weight, moves by Bone's (0, 2, 0).
    expectNear(fs.getVertex(1), zj_Vector(1, 2, 0));
    // Vertex 2 takes only half of its transformed position: 0.5 × ((1, 1, 0) + (0, 2, 0)) = (0.5,
    // 1.5, 0); the missing half adds nothing.
    expectNear(fs.getVertex(2), zj_Vector(0.5, 1.5, 0));
    expectNear(fs.getVertex(3), zj_Vector(0, 1, 0));

    // Tick 50: the track replaces Bone's transform by the translation (5, 0, 0).
    fs.setAnimationTime(50);
    // (1, 0, 0) + (5, 0, 0) = (6, 0, 0); vertex 2 gives 0.5 × ((1, 1, 0) + (5, 0, 0)) = (3, 0.5,
    // 0); the unweighted vertex 3 stays.
    expectNear(fs.getVertex(1), zj_Vector(6, 0, 0));
    expectNear(fs.getVertex(2), zj_Vector(3, 0.5, 0));
    expectNear(fs.getVertex(3), zj_Vector(0, 1, 0));
    fs.setAnimationTime(100);
    // At the last key the slide is (10, 0, 0), so (1, 0, 0) ends at (11, 0, 0).
    expectNear(fs.getVertex(1), zj_Vector(11, 0, 0));
}

TEST(ZjD3DXParser, TexturedFaceSetGetsACoordinatePerCorner) {
    zj_TestFolder dir;
    const std::string path = dir.write("s.x", skinnedFile());
    zj_Image image(64, 64);
    zj_IFSTexture texture(&image);
    // For a textured face set the last argument is the material index, 1 here.
    ASSERT_TRUE(texture.loadD3DX(path, "", 1));
    zj_IndexFaceSet* fs = texture.getIndexFaceSet();
    // Material 1 is the triangle (0, 1, 2).
    ASSERT_EQ(fs->getFaceCount(), 1);
    ASSERT_EQ(fs->getVertexCount(), 3);
    // Coordinates are looked up by face and corner; the corners' input coordinates (0, 0), (1, 0)
    // and (1, 1) come back with v flipped.
    EXPECT_EQ(texture.getTextureCoord(0, 0), zj_TextureCoord(0, 1));
    EXPECT_EQ(texture.getTextureCoord(0, 1), zj_TextureCoord(1, 1));
    EXPECT_EQ(texture.getTextureCoord(0, 2), zj_TextureCoord(1, 0));
    // The controller is the face set's own, posed once after the read.
    EXPECT_EQ(fs->getAnimation()->getFrameCount(), 2);
    expectNear(fs->getVertex(1), zj_Vector(1, 2, 0));

    // Without an image the mesh is read and no coordinate is stored.
    zj_IFSTexture bare(nullptr);
    // With material -1 all three triangles arrive.
    ASSERT_TRUE(bare.loadD3DX(path, "", -1));
    EXPECT_EQ(bare.getIndexFaceSet()->getFaceCount(), 3);
    EXPECT_TRUE(bare.getTextureCoordArray().empty());
}

TEST(ZjD3DXParser, MissingTextureCoordinatesReadAsZero) {
    zj_TestFolder dir;
    // Two coordinates for five vertices.
    const std::string shortCoords =
        "    MeshTextureCoords {\n      2;\n      0.5;0.0;,\n      1.0;0.5;;\n    }\n";
    zj_Image image(64, 64);
    zj_IFSTexture texture(&image);
    ASSERT_TRUE(texture.loadD3DX(dir.write("c.x", framedFile(shortCoords)), "", -1));
    // Corners 0 and 1 use the two given coordinates, flipped; vertices 2 and 3 have none and read
    // (0, 0), not the flipped (0, 1).
    EXPECT_EQ(texture.getTextureCoord(0, 0), zj_TextureCoord(0.5, 1));
    EXPECT_EQ(texture.getTextureCoord(0, 1), zj_TextureCoord(1, 0.5));
    EXPECT_EQ(texture.getTextureCoord(0, 2), zj_TextureCoord(0, 0));
    EXPECT_EQ(texture.getTextureCoord(1, 2), zj_TextureCoord(0, 0));
}

TEST(ZjD3DXParser, FrameReferencesNameTracksOnlyInsideAnAnimationSet) {
    zj_TestFolder dir;
    // "{ Bone }" outside the set, then an Animation whose reference comes after it.
    const std::string text = framedFile() +
                             "{ Stray }\n"
                             "AnimationSet Walk {\n  Animation {\n    { Body }\n  }\n"
                             "  Animation {\n  }\n}\n"
                             "Animation Outside {\n  { Late }\n}\n";
    // Only the two Animations inside the set make tracks: the first is named by "{ Body }" and the
    // second has no reference, so its name is empty. "{ Stray }" and the Animation Outside with "{
    // Late }" add no track.
    zj_IndexFaceSet fs;
    ASSERT_TRUE(fs.loadD3DX(dir.write("r.x", text), "", 1));
    zj_D3DXAnimation* anim = fs.getAnimation();
    ASSERT_EQ(anim->getTrackCount(), 2);
    EXPECT_EQ(anim->getTrack(0)->getName(), "Body");
    EXPECT_EQ(anim->getTrack(1)->getName(), "");
    EXPECT_EQ(anim->findFrame("Body")->getTrack(), anim->getTrack(0));
}

TEST(ZjD3DXParser, OpenBlocksAtTheEndAreFineButAnExtraBraceFails) {
    zj_TestFolder dir;
    std::string open = framedFile();
    // Cutting at the last brace drops the frame's closing line.
    open.erase(open.rfind('}'));  // Frame Body never closes
    zj_RecordingTarget target;
    EXPECT_TRUE(readInto(target, dir.write("open.x", open)));
    zj_RecordingTarget extra;
    // One closing brace more than there are open blocks makes the read fail.
    EXPECT_FALSE(readInto(extra, dir.write("extra.x", framedFile() + "}\n")));
    // Two braces on one closing line close two blocks.
    std::string joined = framedFile();
    // The mesh's "  }" line and the frame's "}" line become one line with two braces; six is the
    // length of the replaced text.
    joined.replace(joined.rfind("  }\n}\n"), 6, "} }\n");
    zj_RecordingTarget both;
    EXPECT_TRUE(readInto(both, dir.write("joined.x", joined)));
    // With the joined line counted as two closings, one extra brace again fails.
    EXPECT_FALSE(readInto(both, dir.write("joined2.x", joined + "}\n")));
}

TEST(ZjD3DXParser, MalformedFilesFail) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Wraps a mesh body in Mesh Cube inside Frame Body, so each case differs only in the body.
    auto framed = [](const std::string& body) {
        return kHeader + "Frame Body {\n  Mesh Cube {\n" + body + "  }\n}\n";
    };
    const std::string tri = "    1;\n    3;0,1,2;;\n";
    const std::string three = "    3;\n    0.0;0.0;0.0;,\n    1.0;0.0;0.0;,\n    0.0;1.0;0.0;;\n";
    // The cases cover a file with no mesh or with a mesh outside any frame, and an opening brace
    // not on its header line. They also cover counts and values that are not numbers, are negative
    // or are not finite, and counts larger than the data given. Then come faces of other than
    // three or four corners, indices outside the vertices or materials, a frame matrix outside a
    // frame or not of sixteen reals, matrix keys, fractional key times and a key outside an
    // Animation.
    const Case kCases[] = {
        {"no mesh", kHeader + "Frame Body {\n}\n"},
        {"mesh at the top level", kHeader + meshBlock("Cube")},
        {"brace of the header on the next line",
         kHeader + "Frame Body {\n  Mesh Cube\n  {\n" + kVertices + kFaces + "  }\n}\n"},
        {"vertex count not an integer", framed("    x3;\n" + tri)},
        {"negative vertex count", framed("    -3;\n" + tri)},
        {"vertex value not real", framed("    3;\n    0.0;a;0.0;,\n    1;0;0;,\n    0;1;0;;\n" + tri)},
        {"vertex value not finite", framed("    3;\n    0.0;1e999;0.0;,\n    1;0;0;,\n    0;1;0;;\n" + tri)},
        {"more vertices counted than given", framed("    2000000000;\n    0.0;0.0;0.0;;\n" + tri)},
        {"face of five corners", framed(three + "    1;\n    5;0,1,2,0,1;;\n")},
        {"face of two corners", framed(three + "    1;\n    2;0,1;;\n")},
        {"face index not an integer", framed(three + "    1;\n    3;0,1.5,2;;\n")},
        {"face index outside the vertices", framed(three + "    1;\n    3;0,1,3;;\n")},
        {"negative face index", framed(three + "    1;\n    3;0,-1,2;;\n")},
        {"huge face index", framed(three + "    1;\n    3;0,1,99999999999;;\n")},
        {"more faces counted than given", framed(three + "    2000000000;\n    3;0,1,2;;\n")},
        {"negative face count", framed(three + "    -1;\n    3;0,1,2;;\n")},
        {"texture coordinate not real",
         framed(three + tri + "    MeshTextureCoords {\n      1;\n      0.0;x;;\n    }\n")},
        {"texture coordinates cut short",
         framed(three + tri + "    MeshTextureCoords {\n      3;\n      0.0;0.0;;\n    }\n")},
        {"material index outside the count",
         framed(three + tri + "    MeshMaterialList {\n      1;\n      1;\n      1;;\n    }\n")},
        {"negative material index",
         framed(three + tri + "    MeshMaterialList {\n      2;\n      1;\n      -1;;\n    }\n")},
        {"material count not real",
         framed(three + tri + "    MeshMaterialList {\n      two;\n      1;\n      0;;\n    }\n")},
        {"negative material face count",
         framed(three + tri + "    MeshMaterialList {\n      1;\n      -1;\n      0;;\n    }\n")},
        {"frame matrix at the top level", kHeader + "FrameTransformMatrix {\n  " + kIdentity + "}\n" +
                                              "Frame B {\n" + meshBlock("Cube") + "}\n"},
        {"frame matrix of fifteen values",
         kHeader +
             "Frame B {\n  FrameTransformMatrix {\n    1,0,0,0,0,1,0,0,0,0,1,0,0,0,0;;\n"
             "  }\n" +
             meshBlock("Cube") + "}\n"},
        {"frame matrix value not real",
         kHeader +
             "Frame B {\n  FrameTransformMatrix {\n    1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,z;;\n"
             "  }\n" +
             meshBlock("Cube") + "}\n"},
        {"skin weights cut short",
         framed(three + tri + "    SkinWeights {\n      \"Body\";\n      3;\n      0,1;\n    }\n")},
        {"negative skin weight count", framed(three + tri +
                                              "    SkinWeights {\n      \"Body\";\n      -2;\n      0,1;\n"
                                              "      1.0,1.0;\n      " +
                                              kIdentity + "    }\n")},
        {"negative animation key count", framed(three + tri) +
                                             "AnimationSet A {\n  Animation {\n    AnimationKey {\n"
                                             "      2;\n      -1;\n      0;3;0,0,0;;;\n    }\n  }\n}\n"},
        {"matrix animation keys", framed(three + tri) +
                                      "AnimationSet A {\n  Animation {\n    { Body }\n"
                                      "    AnimationKey {\n      4;\n      1;\n      0;16;" +
                                      kIdentity + "    }\n  }\n}\n"},
        {"animation key with a fractional time",
         framed(three + tri) + "AnimationSet A {\n  Animation {\n    AnimationKey {\n"
                               "      2;\n      1;\n      0.5;3;0,0,0;;;\n    }\n  }\n}\n"},
        {"animation key before any animation", framed(three + tri) +
                                                   "AnimationSet A {\n  AnimationKey {\n      2;\n      1;\n"
                                                   "      0;3;0,0,0;;;\n  }\n}\n"},
    };
    zj_TestFolder dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_IndexFaceSet fs;
        EXPECT_FALSE(fs.loadD3DX(dir.write("bad.x", c.text), "", 1));
        // A refused build leaves the face set empty; nothing points outside it.
        EXPECT_EQ(fs.getFaceCount(), 0);
    }
    zj_IndexFaceSet fs;
    // A file that does not exist fails the same way.
    EXPECT_FALSE(fs.loadD3DX(dir.path("missing.x"), "", 1));
}

TEST(ZjD3DXParser, FailedReadKeepsTheFaceSetsMesh) {
    zj_TestFolder dir;
    zj_IndexFaceSet fs;
    ASSERT_TRUE(fs.loadD3DX(dir.write("good.x", framedFile()), "", 1));
    const zj_Vector before = fs.getVertex(2);
    const std::string bad = kHeader +
                            "Frame Body {\n  Mesh Cube {\n    3;\n    0.0;0.0;0.0;,\n    1.0;0.0;0.0;,\n"
                            "    0.0;1.0;0.0;;\n    1;\n    3;0,1,7;;\n  }\n}\n";
    // The new file names vertex 7 of three, so its build is refused.
    EXPECT_FALSE(fs.loadD3DX(dir.write("bad.x", bad), "", 1));
    // The previous four vertices and three faces stay, posed as before.
    EXPECT_EQ(fs.getFaceCount(), 3);
    EXPECT_EQ(fs.getVertexCount(), 4);
    expectNear(fs.getVertex(2), before);
}

TEST(ZjD3DXParser, NestingBeyondAThousandBlocksIsRefused) {
    zj_TestFolder dir;
    std::string deep = kHeader;
    // 999 frames, and the mesh as the thousandth level.
    for (int i = 0; i < 999; ++i) deep += "Frame F" + std::to_string(i) + " {\n";
    zj_RecordingTarget within;
    EXPECT_TRUE(readInto(within, dir.write("deep.x", deep + meshBlock("Cube"))));
    // One more frame puts the mesh at level 1001, past the limit.
    deep += "Frame Last {\n";
    zj_RecordingTarget beyond;
    EXPECT_FALSE(readInto(beyond, dir.write("deeper.x", deep + meshBlock("Cube"))));
}

namespace {

// Writes with three decimals, enough for the small whole and tenth values used below.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// A frame "Root" holding the frame `bone` (translated by (0, 2, 0)) and the mesh "Body": a
// fan of triangles (0, i, i + 1) over `vertices`, a texture coordinate per vertex, and every
// vertex weighted 1.0 on the bone. An animation set slides the bone from the origin at
// tick 0 to `slide` at tick 100.
std::string riggedFile(const std::vector<zj_Vector>& vertices, const std::string& bone,
                       const zj_Vector& slide) {
    const size_t n = vertices.size();
    // Each vertex, coordinate, index and weight list ends its items with ",\n" and its last one
    // with ";\n", as listEnd does.
    auto listEnd = [&](size_t i) { return i + 1 < n ? ",\n" : ";\n"; };
    std::string text = kHeader + "Frame Root {\n  FrameTransformMatrix {\n    " + kIdentity + "  }\n" +
                       "  Frame " + bone +
                       " {\n    FrameTransformMatrix {\n"
                       "      1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,2.0,0.0,1.0;;\n"
                       "    }\n  }\n"
                       "  Mesh Body {\n    " +
                       std::to_string(n) + ";\n";
    for (size_t i = 0; i < n; ++i)
        text += "    " + number(vertices[i].x) + ";" + number(vertices[i].y) + ";" + number(vertices[i].z) +
                ";" + (i + 1 < n ? ",\n" : ";\n");
    // A fan over n vertices holds n - 2 triangles (0, i, i + 1).
    text += "    " + std::to_string(n - 2) + ";\n";
    for (size_t i = 1; i + 1 < n; ++i)
        text +=
            "    3;0," + std::to_string(i) + "," + std::to_string(i + 1) + ";" + (i + 2 < n ? ",\n" : ";\n");
    text += "    MeshTextureCoords {\n      " + std::to_string(n) + ";\n";
    // Coordinate i is (0.1 × i, 0.5): (0.000, 0.500), (0.100, 0.500) and so on.
    for (size_t i = 0; i < n; ++i) text += "      " + number(0.1 * double(i)) + ";0.500;" + listEnd(i);
    text += "    }\n    SkinWeights {\n      \"" + bone + "\";\n      " + std::to_string(n) + ";\n";
    // The weight list first names every vertex index 0 .. n - 1, then gives each the weight 1.0,
    // then the offset matrix.
    for (size_t i = 0; i < n; ++i) text += "      " + std::to_string(i) + listEnd(i);
    for (size_t i = 0; i < n; ++i) text += std::string("      1.0") + listEnd(i);
    text += std::string("      ") + kIdentity + "    }\n  }\n}\n";
    // The same three keys as skinnedFile, with the second position key at tick 100 set to slide.
    text += "AnimationSet Slide {\n  Animation {\n    { " + bone +
            " }\n"
            "    AnimationKey {\n      0;\n      1;\n      0;4;1.0,0.0,0.0,0.0;;;\n    }\n"
            "    AnimationKey {\n      1;\n      1;\n      0;3;1.0,1.0,1.0;;;\n    }\n"
            "    AnimationKey {\n      2;\n      2;\n      0;3;0.0,0.0,0.0;;,\n      100;3;" +
            number(slide.x) + "," + number(slide.y) + "," + number(slide.z) + ";;;\n    }\n  }\n}\n";
    return text;
}

// The first file read in the tests below, and two files read after it: one of the same
// vertex count at other positions with another bone, and one of another vertex count whose
// bone bears the first file's bone name.
std::string firstRig() {
    return riggedFile({zj_Vector(0, 0, 0), zj_Vector(1, 0, 0), zj_Vector(1, 1, 0), zj_Vector(0, 1, 0)},
                      "Bone", zj_Vector(10, 0, 0));
}
std::string sameCountRig() {
    return riggedFile({zj_Vector(0, 0, 1), zj_Vector(2, 0, 1), zj_Vector(2, 2, 1), zj_Vector(0, 2, 1)}, "Arm",
                      zj_Vector(0, 0, 5));
}
std::string otherCountRig() {
    return riggedFile(
        {zj_Vector(0, 0, 0), zj_Vector(3, 0, 0), zj_Vector(3, 3, 0), zj_Vector(1, 4, 0), zj_Vector(0, 3, 0)},
        "Bone", zj_Vector(0, 4, 0));
}

// A plain or a textured face set, loaded and posed through its own entries.
class XShape {
public:
    // Lets the replacement tests run one body over both loaders; each subclass owns the object it
    // loads into.
    virtual ~XShape() = default;
    virtual bool load(const std::string& path) = 0;
    virtual void pose(double t) = 0;
    virtual zj_IndexFaceSet& mesh() = 0;
};

class PlainXShape : public XShape {
public:
    bool load(const std::string& path) override { return faceSet.loadD3DX(path, "", 1); }
    void pose(double t) override { faceSet.setAnimationTime(t); }
    zj_IndexFaceSet& mesh() override { return faceSet; }

private:
    zj_IndexFaceSet faceSet;
};

class TexturedXShape : public XShape {
public:
    // For the textured face set -1 keeps every material; the rigged files have no material list,
    // so both kinds read every face.
    bool load(const std::string& path) override { return texture.loadD3DX(path, "", -1); }
    void pose(double t) override { texture.setAnimationTime(t); }
    zj_IndexFaceSet& mesh() override { return *texture.getIndexFaceSet(); }

private:
    // image is declared before texture, so it is built first and &image points at a live object
    // when texture is constructed.
    zj_Image image{64, 64};
    zj_IFSTexture texture{&image};
};

struct ShapeKind {
    const char* name;
    std::unique_ptr<XShape> (*make)();
};
// Each test below loops over these factories, so both loaders face the same cases with a fresh
// object per case.
const ShapeKind kShapeKinds[] = {
    {"face set", [] { return std::unique_ptr<XShape>(new PlainXShape); }},
    {"textured face set", [] { return std::unique_ptr<XShape>(new TexturedXShape); }},
};

// The same mesh, the same skin data and the same poses: straight after the read (the static
// pose) and at ticks before, inside and after the slide.
void expectSameShape(XShape& shape, XShape& expected) {
    // Structure comes first: counts, frame and track names in order, and each weighted vertex's
    // list size; positions are compared only after all of these agree.
    zj_IndexFaceSet& a = shape.mesh();
    zj_IndexFaceSet& b = expected.mesh();
    ASSERT_EQ(a.getVertexCount(), b.getVertexCount());
    ASSERT_EQ(a.getFaceCount(), b.getFaceCount());
    const zj_D3DXAnimation& animA = *a.getAnimation();
    const zj_D3DXAnimation& animB = *b.getAnimation();
    ASSERT_EQ(animA.getFrameCount(), animB.getFrameCount());
    for (int i = 0; i < animA.getFrameCount(); ++i)
        EXPECT_EQ(animA.getFrame(i)->getName(), animB.getFrame(i)->getName());
    EXPECT_EQ(animA.getSkinWeightCount(), animB.getSkinWeightCount());
    ASSERT_EQ(animA.getTrackCount(), animB.getTrackCount());
    for (int i = 0; i < animA.getTrackCount(); ++i)
        EXPECT_EQ(animA.getTrack(i)->getName(), animB.getTrack(i)->getName());
    ASSERT_EQ(animA.getWeightedVertexCount(), animB.getWeightedVertexCount());
    for (int v = 0; v < animA.getWeightedVertexCount(); ++v)
        EXPECT_EQ(animA.getVertexWeights(v).size(), animB.getVertexWeights(v).size()) << v;

    auto expectSamePositions = [&] {
        for (int v = 0; v < a.getVertexCount(); ++v) {
            SCOPED_TRACE(v);
            expectNear(a.getVertex(v), b.getVertex(v));
        }
    };
    expectSamePositions();
    for (double t : {-1.0, 0.0, 50.0, 100.0}) {
        SCOPED_TRACE(t);
        // Both objects are posed to the same tick before their positions are compared.
        shape.pose(t);
        expected.pose(t);
        expectSamePositions();
    }
}

}  // namespace

TEST(ZjD3DXParser, SecondReadReplacesTheFirstFilesRestPoseAndSkinData) {
    struct Case {
        const char* name;
        std::string second;
    };
    const Case kCases[] = {
        {"same vertex count, other positions and bone", sameCountRig()},
        {"other vertex count, same bone name", otherCountRig()},
        {"the same file again", firstRig()},
    };
    zj_TestFolder dir;
    const std::string first = dir.write("first.x", firstRig());
    for (const ShapeKind& kind : kShapeKinds) {
        SCOPED_TRACE(kind.name);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            const std::string second = dir.write("second.x", c.second);
            const std::unique_ptr<XShape> shape = kind.make();
            ASSERT_TRUE(shape->load(first));
            shape->pose(50);  // poses of the first mesh leave nothing behind either
            // Reading the first file, posing it and then reading the second into the same object
            // must match a fresh object that read only the second file.
            ASSERT_TRUE(shape->load(second));
            const std::unique_ptr<XShape> only = kind.make();
            ASSERT_TRUE(only->load(second));
            expectSameShape(*shape, *only);
        }
    }
}

TEST(ZjD3DXParser, FailedSecondReadKeepsTheFirstFilesMeshAndSkinData) {
    struct Case {
        const char* name;
        std::string second;  // empty: no such file
    };
    // Key type 4 with sixteen values is a matrix key, which the reader refuses; appended after the
    // rig, it fails only after the skin weights and tracks were read.
    const std::string badKey =
        "AnimationSet Broken {\n  Animation {\n    { Arm }\n    AnimationKey {\n      4;\n      1;\n"
        "      0;16;" +
        std::string(kIdentity) + "    }\n  }\n}\n";
    const Case kCases[] = {
        {"missing file", ""},
        {"binary header", zjtest::replaced(sameCountRig(), "0302txt", "0302bin")},
        {"matrix keys after the skin weights and tracks were read", sameCountRig() + badKey},
        {"build refused after the frames were made",
         zjtest::replaced(sameCountRig(), "3;0,1,2;", "3;0,1,9;")},
    };
    zj_TestFolder dir;
    const std::string first = dir.write("first.x", firstRig());
    for (const ShapeKind& kind : kShapeKinds) {
        SCOPED_TRACE(kind.name);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            const std::string second =
                c.second.empty() ? dir.path("missing.x") : dir.write("second.x", c.second);
            const std::unique_ptr<XShape> shape = kind.make();
            ASSERT_TRUE(shape->load(first));
            // The failed read must leave the object equal to one that read only the first file.
            EXPECT_FALSE(shape->load(second));
            const std::unique_ptr<XShape> only = kind.make();
            ASSERT_TRUE(only->load(first));
            expectSameShape(*shape, *only);
        }
    }
}

TEST(ZjD3DXParser, EveryTruncationReadsSafely) {
    zj_TestFolder dir;
    // When a cut file is accepted, every face index must lie within the vertex count.
    zjtest::forEachTruncation(skinnedFile(), [&](const std::string& cut) {
        zj_Image image(64, 64);
        zj_IFSTexture texture(&image);
        if (texture.loadD3DX(dir.write("cut.x", cut), "", -1)) {
            const zj_IndexFaceSet* fs = texture.getIndexFaceSet();
            for (int v : fs->getFaceIndexArray()) {
                EXPECT_GE(v, 0);
                EXPECT_LT(v, fs->getVertexCount());
            }
        }
    });
}

TEST(ZjD3DXParser, PrintDumpsTheTreeAndTheMesh) {
    zj_TestFolder dir;
    zj_D3DXParser reader;
    zj_RecordingTarget target;
    reader.setTarget(&target);
    ASSERT_TRUE(reader.readD3DXFile(dir.write("f.x", framedFile(kMaterials)), "", -1, 1));
    // zj_captureLog returns the text that print writes to the log.
    const std::string text = zj_captureLog([&] { reader.print(); });
    EXPECT_NE(text.find("Mesh Cube"), std::string::npos);
    // vsize counts the four output vertices, f[1] is the second triangle, 1-based, and mSize and
    // m[1] show the two material IDs.
    EXPECT_NE(text.find("vsize = 4\n"), std::string::npos);
    EXPECT_NE(text.find("f[1]\t= (1, 3, 4)\n"), std::string::npos);
    EXPECT_NE(text.find("mSize = 2\n"), std::string::npos);
    EXPECT_NE(text.find("m[1]\t = 1\n"), std::string::npos);
}
