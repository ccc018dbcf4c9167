#include "format/zj_VRMLParser.h"

#include <string>

#include <gtest/gtest.h>

#include "core/zj_Material.h"
#include "tests/format/zj_FormatTestFiles.h"
#include "tests/format/zj_RecordingTarget.h"

namespace {

// Two shapes in the layout this toolkit's writer uses; the second has no material.
const char kTwoShapes[] =
    "#VRML V2.0 utf8\n"
    "\n"
    "Transform {\n"
    "\tchildren [\n"
    "\t\tDirectionalLight {\n"
    "\t\t\tdirection -1.0 -1.0 1.0\n"
    "\t\t}\n"
    "\t\tShape {  # first\n"
    "\t\t\tappearance Appearance {\n"
    "\t\t\t\tmaterial Material {\n"
    "\t\t\t\t\tdiffuseColor\t1.000000 0.000000 0.000000\n"
    "\t\t\t\t\tshininess\t.5\n"
    "\t\t\t\t}\n"
    "\t\t\t}\n"
    "\t\t\tgeometry IndexedFaceSet {\n"
    "\t\t\t\tcoord DEF C Coordinate {\n"
    "\t\t\t\t\tpoint [\n"
    "\t\t\t\t\t\t0.000000 0.000000 0.000000,\n"
    "\t\t\t\t\t\t1.000000 0.000000 0.000000,\n"
    "\t\t\t\t\t\t0.000000 1.000000 0.000000\n"
    "\t\t\t\t\t]\n"
    "\t\t\t\t}\n"
    "\t\t\t\tcoordIndex [\n"
    "\t\t\t\t\t\t0, 1, 2, -1\n"
    "\t\t\t\t]\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t\tShape {\n"
    "\t\t\tgeometry IndexedFaceSet {\n"
    "\t\t\t\tcoord Coordinate { point [\n"
    "\t\t\t\t\t\t1 0 0,\n"
    "\t\t\t\t\t\t0 1 0,\n"
    "\t\t\t\t\t\t5 5 5\n"
    "\t\t\t\t\t]\n"
    "\t\t\t\t}\n"
    "\t\t\t\tcoordIndex [0, 1, 2, -1, 2, 1, 0, -1]\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t]\n"
    "}\n";

bool readVRML(const std::string& text, zj_RecordingTarget& t, bool materialMode, bool merge) {
    zj_TestFolder dir;
    zj_VRMLParser r;
    r.setTarget(&t);
    return r.readVRMLFile(dir.write("m.wrl", text), materialMode, merge);
}

}  // namespace

TEST(ZjVRMLParser, ReadsShapesPointsFacesAndMaterials) {
    zj_RecordingTarget t;
    ASSERT_TRUE(readVRML(kTwoShapes, t, true, false));
    EXPECT_EQ(t.positions.size(), 6u);
    EXPECT_EQ(t.faces, (zj_FaceList{{1, 2, 3}, {4, 5, 6}, {6, 5, 4}}));
    ASSERT_TRUE(t.hasMaterialIDs);
    EXPECT_EQ(t.materialIDs, (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(t.prepares, 1);
    EXPECT_TRUE(t.buildAfterPrepare);

    ASSERT_EQ(t.getMaterialCount(), 1);
    const zj_Material* m = t.getPaletteMaterial(0);
    EXPECT_FLOAT_EQ(m->getDiffuse()->getR(), 1.0f);
    EXPECT_FLOAT_EQ(m->getDiffuse()->getG(), 0.0f);
    EXPECT_FLOAT_EQ(m->getAmbient()->getR(), 0.2f);
    EXPECT_FLOAT_EQ(m->getSpecular()->getB(), 0.2f);
    EXPECT_FLOAT_EQ(m->getEmission()->getR(), 0.0f);
    EXPECT_FLOAT_EQ(m->getShininess(), 0.5f);
    EXPECT_EQ(t.getPaletteMode(), 2);
}

TEST(ZjVRMLParser, MergeSharesPointsAcrossShapes) {
    zj_RecordingTarget t;
    ASSERT_TRUE(readVRML(kTwoShapes, t, false, true));
    EXPECT_EQ(t.positions.size(), 4u);
    EXPECT_EQ(t.faces, (zj_FaceList{{1, 2, 3}, {2, 3, 4}, {4, 3, 2}}));
    // Materials were read, but material mode is off.
    EXPECT_EQ(t.getPaletteMode(), 1);
    EXPECT_EQ(t.buildFlag, 1);
}

TEST(ZjVRMLParser, WordsAreWholeAndCaseSensitive) {
    const std::string text =
        "#VRML V2.0 utf8\n"
        "ShapeHints { }\n"
        "Shape {\n"
        " geometry IndexedFaceSet {\n"
        "  coord CoordinateInterpolator { point [ 9 9 9\n 8 8 8\n 7 7 7\n ] }\n"
        "  coord Coordinate { point [\n 0 0 0\n 1 0 0\n 0 1 0\n ] }\n"
        "  coordIndex [ 0, 1, 2, -1, 2, 1 ]\n"
        " }\n"
        "}\n";
    zj_RecordingTarget t;
    ASSERT_TRUE(readVRML(text, t, true, false));
    // Line mode: one point per line. The face after the last -1 is dropped.
    ASSERT_EQ(t.positions.size(), 3u);
    EXPECT_EQ(t.positions[1], zj_Vector(1, 0, 0));
    EXPECT_EQ(t.faces, (zj_FaceList{{1, 2, 3}}));
    EXPECT_EQ(t.materialIDs, (std::vector<int>{-1}));
    EXPECT_EQ(t.getPaletteMode(), 1);
}

TEST(ZjVRMLParser, MalformedFilesFail) {
    const std::string good = kTwoShapes;
    auto replaced = [&](const std::string& from, const std::string& to) {
        return zjtest::replaced(good, from, to);
    };
    struct Case {
        const char* name;
        std::string text;
        bool prepared;
    };
    const Case kCases[] = {
        {"empty file", "", false},
        {"VRML 1.0 header", replaced("V2.0", "V1.0"), false},
        {"index beyond the shape's points", replaced("0, 1, 2, -1\n", "0, 1, 3, -1\n"), false},
        {"index below -1", replaced("0, 1, 2, -1\n", "0, -2, 1, -1\n"), false},
        {"faces of mixed sizes are refused by the build", replaced("0, 1, 2, -1\n", "0, 1, 2, 0, -1\n"),
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_RecordingTarget t;
        t.result = !c.prepared;  // a recording target refuses in place of a face set
        EXPECT_FALSE(readVRML(c.text, t, true, false));
        EXPECT_EQ(t.prepares, c.prepared ? 1 : 0);
    }
}

TEST(ZjVRMLParser, ListsAreBoundedByTheirOwnNode) {
    const std::string good = kTwoShapes;
    auto replaced = [&](const std::string& from, const std::string& to) {
        return zjtest::replaced(good, from, to);
    };

    // The first shape's point list lost its "[": the shape has no points and must not take
    // the second shape's list, so its face names no point and the read is refused.
    zj_RecordingTarget noOpen;
    EXPECT_FALSE(readVRML(replaced("point [\n", "point \n"), noOpen, false, false));
    EXPECT_EQ(noOpen.builds, 0);

    // Without faces there is nothing to refuse: the shape simply has no points.
    std::string pointsOnly = replaced("point [\n", "point \n");
    pointsOnly.replace(pointsOnly.find("0, 1, 2, -1\n"), 12, "\n");
    zj_RecordingTarget empty;
    ASSERT_TRUE(readVRML(pointsOnly, empty, false, false));
    EXPECT_EQ(empty.positions.size(), 3u);  // the second shape's own three points
    EXPECT_EQ(empty.positions[0], zj_Vector(1, 0, 0));

    // A point list without "]" ends at its node's "}" and fails the read instead of taking
    // the coordIndex numbers as points.
    zj_RecordingTarget noClose;
    EXPECT_FALSE(readVRML(
        replaced("\t\t\t\t\t]\n\t\t\t\t}\n\t\t\t\tcoordIndex [\n", "\t\t\t\t}\n\t\t\t\tcoordIndex [\n"),
        noClose, false, false));
    EXPECT_EQ(noClose.builds, 0);

    // A coordIndex without "[" gives no faces, not the numbers of a later list.
    zj_RecordingTarget noIndexOpen;
    ASSERT_TRUE(readVRML(
        replaced("coordIndex [\n\t\t\t\t\t\t0, 1, 2, -1\n\t\t\t\t]", "coordIndex\n\t\t\t\t\t\t0, 1, 2, -1\n"),
        noIndexOpen, false, false));
    EXPECT_EQ(noIndexOpen.faces, (zj_FaceList{{4, 5, 6}, {6, 5, 4}}));
    EXPECT_EQ(noIndexOpen.materialIDs, (std::vector<int>{-1, -1}));

    // Lists never nest: a "[" inside a point list fails the read.
    zj_RecordingTarget nested;
    EXPECT_FALSE(
        readVRML(replaced("1.000000 0.000000 0.000000,\n", "1.0 0.0 0.0, [ 2 2 2,\n"), nested, false, false));
    EXPECT_EQ(nested.builds, 0);

    // A coordIndex without "]" fails at its node's end.
    zj_RecordingTarget noIndexClose;
    EXPECT_FALSE(readVRML(replaced("0, 1, 2, -1, 2, 1, 0, -1]", "0, 1, 2, -1, 2, 1, 0, -1"), noIndexClose,
                          false, false));
    EXPECT_EQ(noIndexClose.builds, 0);
}

TEST(ZjVRMLParser, NestedShapeWordsCannotMultiplyTheFile) {
    // Every "Shape" word rereads the same point list; the result would grow with the square
    // of the file.
    std::string text = "#VRML V2.0 utf8\n";
    for (int i = 0; i < 2000; ++i) text += "Shape Shape Shape Shape Shape Shape Shape Shape\n";
    text += "{ Coordinate { point [\n";
    for (int i = 0; i < 2000; ++i) text += "1 2 3\n";
    text += "] } coordIndex [ 0, 0, 0, -1 ] }\n";
    zj_RecordingTarget t;
    EXPECT_FALSE(readVRML(text, t, false, false));
    EXPECT_EQ(t.builds, 0);
}

TEST(ZjVRMLParser, EveryTruncationIsSafe) {
    zj_TestFolder dir;
    zjtest::forEachTruncation(std::string(kTwoShapes), [&](const std::string& cut) {
        for (bool merge : {false, true}) {
            zj_RecordingTarget t;
            zj_VRMLParser r;
            r.setTarget(&t);
            if (r.readVRMLFile(dir.write("cut.wrl", cut), true, merge)) {
                EXPECT_TRUE(zj_facesInRange(t));
                EXPECT_EQ(t.materialIDs.size(), t.faces.size());
            }
        }
    });
}
