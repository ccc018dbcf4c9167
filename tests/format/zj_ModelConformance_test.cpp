// Real model and motion files written by other tools (../shared/testdata/models, described in
// its README), each read with its reader and checked against what the README says an
// independent reader makes of it: counts, a bounding box, a few positions, and the refusals
// it documents. Skips when the folder is absent.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/zj_Model.h"
#include "format/zj_BVHMotion.h"
#include "format/zj_DXFParser.h"
#include "format/zj_MQOParser.h"
#include "format/zj_STLParser.h"
#include "format/zj_VRMLParser.h"
#include "shape/zj_IndexFaceSet.h"
#include "tests/format/zj_RecordingTarget.h"

namespace {

const std::string kModels = std::string(ZJ_TESTDATA_DIR) + "/models/";

bool haveModels() {
    std::ifstream readme(kModels + "README.md");
    return bool(readme);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Reader { STL, DXF, VRML, MQOData };

struct Box {
    zj_Vector low, high;
};

struct Case {
    const char* file;
    Reader reader;
    bool merge;          // STL, DXF, VRML: merge equal positions; MQO: separate mode
    const char* object;  // MQO only
    bool reads;          // false: the documented refusal
    size_t positions;    // after merge, compaction or separation
    size_t faces;
    size_t corners;  // summed over the faces
    bool checkBox;
    Box box;
    std::vector<zj_Vector> samples;  // positions that must be among the read ones
};

bool readInto(const Case& c, zj_RecordingTarget& t) {
    const std::string path = kModels + c.file;
    switch (c.reader) {
    case Reader::STL: {
        zj_STLParser r;
        r.setTarget(&t);
        return r.readSTLFile(path, c.merge, 0);
    }
    case Reader::DXF: {
        zj_DXFParser r;
        r.setTarget(&t);
        return r.readDXFFile(path, c.merge);
    }
    case Reader::VRML: {
        zj_VRMLParser r;
        r.setTarget(&t);
        return r.readVRMLFile(path, true, c.merge);
    }
    case Reader::MQOData: {
        const std::string text = slurp(path);
        zj_MQOParser r;
        r.setTarget(&t);
        r.setSeparateMode(c.merge);
        return r.readMQOData(text.c_str(), c.object, -1, 1);
    }
    }
    return false;
}

// The README gives its figures to five or six decimals.
void expectNear(const zj_Vector& got, const zj_Vector& want, double tol = 1e-5) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

const Box kNoBox = {zj_Vector(), zj_Vector()};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // stl/: merge off and on
        {"stl/triangle.stl",
         Reader::STL,
         false,
         "",
         true,
         3,
         1,
         3,
         true,
         {zj_Vector(-1, -1, 0), zj_Vector(1, 1, 0)},
         {zj_Vector(1, 1, 0), zj_Vector(0, -1, 0)}},
        {"stl/triangle.stl",
         Reader::STL,
         true,
         "",
         true,
         3,
         1,
         3,
         true,
         {zj_Vector(-1, -1, 0), zj_Vector(1, 1, 0)},
         {zj_Vector(-1, 1, 0)}},
        {"stl/triangle_with_two_solids.stl", Reader::STL, false, "", true, 6, 2, 6, false, kNoBox, {}},
        {"stl/triangle_with_two_solids.stl", Reader::STL, true, "", true, 6, 2, 6, false, kNoBox, {}},
        {"stl/triangle_with_empty_solid.stl", Reader::STL, false, "", true, 3, 1, 3, false, kNoBox, {}},
        {"stl/sphereWithHole.stl", Reader::STL, false, "", true, 855, 285, 855, false, kNoBox, {}},
        {"stl/sphereWithHole.stl", Reader::STL, true, "", true, 146, 285, 855, false, kNoBox, {}},
        {"stl/Spider_ascii.stl",
         Reader::STL,
         false,
         "",
         true,
         4104,
         1368,
         4104,
         true,
         {zj_Vector(-3.1149, -4, -1.64933), zj_Vector(3.1149, 4, 1.64933)},
         {zj_Vector(0.907128, 0.646165, 0.795193), zj_Vector(1.856645, 0.887426, 1.218116)}},
        {"stl/Spider_ascii.stl",
         Reader::STL,
         true,
         "",
         true,
         722,
         1368,
         4104,
         true,
         {zj_Vector(-3.1149, -4, -1.64933), zj_Vector(3.1149, 4, 1.64933)},
         {zj_Vector(1.655401, 1.111567, 0.520398)}},
        // A binary file: this reader reads ASCII STL only.
        {"stl/Spider_binary.stl", Reader::STL, false, "", false, 0, 0, 0, false, kNoBox, {}},

        // dxf/
        {"dxf/PinkEggFromLW.dxf",
         Reader::DXF,
         false,
         "",
         true,
         1152,
         288,
         1152,
         true,
         {zj_Vector(-2.15, -2.1, -2.5), zj_Vector(2.15, 2.1, 2.6)},
         {}},
        {"dxf/PinkEggFromLW.dxf",
         Reader::DXF,
         true,
         "",
         true,
         266,
         288,
         1152,
         true,
         {zj_Vector(-2.15, -2.1, -2.5), zj_Vector(2.15, 2.1, 2.6)},
         {}},
        // One quad and one triangle: read, though a face set refuses the mixed sizes (below).
        {"dxf/lineTest.dxf", Reader::DXF, false, "", true, 7, 2, 7, false, kNoBox, {}},
        // POINT entities only: no 3DFACE passes the header test.
        {"dxf/points.dxf", Reader::DXF, false, "", false, 0, 0, 0, false, kNoBox, {}},

        // wrl/
        {"wrl/Wuson.wrl",
         Reader::VRML,
         false,
         "",
         true,
         3205,
         3732,
         3 * 3732,
         true,
         {zj_Vector(-0.459976, -1.62224, -1.51525), zj_Vector(0.459976, 1.62224, 0.000566)},
         {zj_Vector(0.0, -0.278299987316, -0.498178005219),
          zj_Vector(0.163313001394, -0.268687993288, -0.540615022182)}},
        {"wrl/Wuson.wrl",
         Reader::VRML,
         true,
         "",
         true,
         2117,
         3732,
         3 * 3732,
         true,
         {zj_Vector(-0.459976, -1.62224, -1.51525), zj_Vector(0.459976, 1.62224, 0.000566)},
         {}},
        // 4 quads and 20 triangles: read, though a face set refuses the mixed sizes (below).
        {"wrl/creaseAngle.wrl", Reader::VRML, false, "", true, 21, 24, 4 * 4 + 20 * 3, false, kNoBox, {}},
        // Shapes 2 to 6 reach the first one's points through "coord USE": they have none of
        // their own, so their indices name no point and the read is refused.
        {"wrl/meshWithLines.wrl", Reader::VRML, false, "", false, 0, 0, 0, false, kNoBox, {}},

        // mqo/, read from memory (the files' "Ver 1.1" headers keep the file reader out)
        {"mqo/normal.mqo", Reader::MQOData, false, "obj1", true, 8, 12, 36, false, kNoBox, {}},
        {"mqo/normal.mqo", Reader::MQOData, true, "obj1", true, 20, 12, 36, false, kNoBox, {}},
        {"mqo/texture.mqo", Reader::MQOData, true, "obj1", true, 8, 12, 36, false, kNoBox, {}},
        {"mqo/multiple_objects.mqo", Reader::MQOData, false, "obj1", true, 8, 12, 36, false, kNoBox, {}},
        {"mqo/multiple_objects.mqo", Reader::MQOData, false, "obj2", true, 42, 80, 240, false, kNoBox, {}},
        {"mqo/single_material_with_materialex2.mqo",
         Reader::MQOData,
         false,
         "obj1",
         true,
         8,
         12,
         36,
         false,
         kNoBox,
         {}},
        {"mqo/mirrored_multiple_axes.mqo", Reader::MQOData, false, "obj1", true, 4, 2, 6, false, kNoBox, {}},
        // Binary BVertex data: the document in memory ends at its first NUL byte, inside that
        // chunk and its object, so it reads as a cut document and is refused.
        {"mqo/single_object_with_bvertex.mqo",
         Reader::MQOData,
         false,
         "obj1",
         false,
         0,
         0,
         0,
         false,
         kNoBox,
         {}},
        // "2 V(8 9)" edge lines: a corner count of 2 fails the read.
        {"mqo/single_object_with_edge.mqo",
         Reader::MQOData,
         false,
         "obj1",
         false,
         0,
         0,
         0,
         false,
         kNoBox,
         {}},
    };
    return all;
}

const char* name(Reader r) {
    switch (r) {
    case Reader::STL: return "STL";
    case Reader::DXF: return "DXF";
    case Reader::VRML: return "VRML";
    case Reader::MQOData: return "MQO";
    }
    return "";
}

}  // namespace

TEST(ZjModelConformance, EveryFileReadsAsItsReadmeSays) {
    if (!haveModels()) GTEST_SKIP() << "no test data at " << kModels;
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.file) + " " + name(c.reader) + (c.merge ? " merge" : "") + " " + c.object);
        zj_RecordingTarget t;
        const bool read = readInto(c, t);
        ASSERT_EQ(read, c.reads);
        if (!c.reads) {
            EXPECT_EQ(t.builds, 0);
            continue;
        }
        EXPECT_TRUE(zj_facesInRange(t));
        EXPECT_EQ(t.positions.size(), c.positions);
        EXPECT_EQ(t.faces.size(), c.faces);
        size_t corners = 0;
        for (const std::vector<int>& f : t.faces) corners += f.size();
        EXPECT_EQ(corners, c.corners);
        if (c.checkBox && !t.positions.empty()) {
            zj_Vector low = t.positions[0], high = t.positions[0];
            for (const zj_Vector& p : t.positions) {
                low = zj_Vector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high = zj_Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
            expectNear(low, c.box.low);
            expectNear(high, c.box.high);
        }
        for (const zj_Vector& s : c.samples) {
            const bool found = std::any_of(t.positions.begin(), t.positions.end(), [&](const zj_Vector& p) {
                return zj_Vector(p.x - s.x, p.y - s.y, p.z - s.z).length() < 1e-9;
            });
            EXPECT_TRUE(found) << "(" << s.x << ", " << s.y << ", " << s.z << ")";
        }
    }
}

TEST(ZjModelConformance, FaceSetsRefuseMixedFaceSizes) {
    if (!haveModels()) GTEST_SKIP() << "no test data at " << kModels;
    zj_IndexFaceSet dxf;
    EXPECT_FALSE(dxf.loadDXF(kModels + "dxf/lineTest.dxf", false));
    zj_IndexFaceSet wrl;
    EXPECT_FALSE(wrl.loadVRML(kModels + "wrl/creaseAngle.wrl", false, false));
    // Each shape of creaseAngle.wrl alone is of one size: 9 points and 4 quads, then 12
    // points and 20 triangles.
    zj_RecordingTarget t;
    zj_VRMLParser r;
    r.setTarget(&t);
    ASSERT_TRUE(r.readVRMLFile(kModels + "wrl/creaseAngle.wrl", true, false));
    ASSERT_EQ(t.faces.size(), 24u);
    for (size_t f = 0; f < t.faces.size(); ++f) {
        SCOPED_TRACE(f);
        const bool first = f < 4;
        EXPECT_EQ(t.faces[f].size(), first ? 4u : 3u);
        for (int i : t.faces[f]) EXPECT_TRUE(first ? (i >= 1 && i <= 9) : (i >= 10 && i <= 21));
    }
}

TEST(ZjModelConformance, MetasequoiaFilesOfVersion11AreRefusedByTheFileReader) {
    if (!haveModels()) GTEST_SKIP() << "no test data at " << kModels;
    for (const char* file : {"normal.mqo", "texture.mqo", "multiple_objects.mqo",
                             "single_material_with_materialex2.mqo", "mirrored_multiple_axes.mqo"}) {
        SCOPED_TRACE(file);
        zj_RecordingTarget t;
        zj_MQOParser r;
        r.setTarget(&t);
        EXPECT_FALSE(r.readMQOFile(kModels + "mqo/" + file, "obj1", -1, 1));
        EXPECT_EQ(t.prepares, 0);
    }
}

TEST(ZjModelConformance, MotionFilesReadAsTheReadmeSays) {
    if (!haveModels()) GTEST_SKIP() << "no test data at " << kModels;
    struct Motion {
        const char* file;
        int joints;
        int frames;
        double frameTime;
        int channels;
    };
    const Motion kMotions[] = {
        {"bvh/01_01_first120.bvh", 38, 120, 0.0083333, 96},
        {"bvh/Boxing_Toes_first100.bvh", 26, 100, 0.01, 66},
    };
    for (const Motion& m : kMotions) {
        SCOPED_TRACE(m.file);
        zj_BVHMotion motion;
        ASSERT_TRUE(motion.readFile(kModels + m.file));
        EXPECT_EQ(motion.getJointCount(), m.joints);
        EXPECT_EQ(motion.getFrameCount(), m.frames);
        EXPECT_NEAR(motion.getFrameTime(), m.frameTime, 1e-7);
        EXPECT_EQ(int(motion.getChannels().size()), m.channels);
    }
    // The root's position at frame 0 of the CMU take.
    zj_BVHMotion cmu;
    ASSERT_TRUE(cmu.readFile(kModels + "bvh/01_01_first120.bvh"));
    // The frame line gives exactly these four-decimal values.
    expectNear(cmu.getPositions()[0][0], zj_Vector(9.3722, 17.8693, -17.3198), 1e-12);
    cmu.setFrame(0);
    expectNear(cmu.getJointModel(0)->getPosition(), zj_Vector(9.3722, 17.8693, -17.3198), 1e-12);
}
