/*
 * Tests the 3DC and DXF readers against a recording target. Each helper writes the text into a
 * temporary folder, points a parser at the target, and reads with or without merging repeated
 * positions. The target records positions, one-based faces and how often it was prepared. From
 * these, the tests check index mapping and merging, that malformed files are refused before any
 * preparation, and that each truncated file either fails or yields faces in range.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/zj_3DCParser.h"
#include "format/zj_DXFParser.h"
#include "tests/format/zj_FormatTestFiles.h"
#include "tests/format/zj_RecordingTarget.h"

namespace {

// Posn lines count in file order, nested block included, giving four positions. Pgon numbers are
// zero-based indices into them, and PgSz sets how many each Pgon holds.
const char k3DC[] =
    "3DC 1.0\n"
    "vmda first\n"
    "Vrts {\n"
    "  VerS {\n"
    "    Posn 0 0 0\n"
    "    Posn 1 0 0\n"
    "  }\n"
    "  Posn 0 1 0\n"
    "  Posn 1 0 0\n"
    "}\n"
    "Pgns {\n"
    "  PgSz 3\n"
    "  Pgon 0,1,2\n"
    "  Pgon 2, 3, 0\n"
    "}\n";

// Each entity is a list of group code and value line pairs, where codes 10-13, 20-23 and 30-33
// give the x, y, z of up to four corners. The second entity is spelled in lower case and gives no
// 13, 23 or 33 codes.
const char kDXF[] =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\n3DFACE\n  8\nlayer1\n"
    " 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n1.0\n 21\n0.0\n 31\n0.0\n"
    " 12\n1.0\n 22\n1.0\n 32\n0.0\n"
    " 13\n1.0\n 23\n1.0\n 33\n0.0\n"
    "  0\n3dface\n  8\nlayer1\n"
    " 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n1.0\n 21\n1.0\n 31\n0.0\n"
    " 12\n0.0\n 22\n1.0\n 32\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

bool read3DC(const std::string& text, zj_RecordingTarget& t, bool merge) {
    zj_TestFolder dir;
    zj_3DCParser r;
    r.setTarget(&t);
    return r.read3DCFile(dir.write("m.3dc", text), merge);
}

bool readDXF(const std::string& text, zj_RecordingTarget& t, bool merge) {
    zj_TestFolder dir;
    zj_DXFParser r;
    r.setTarget(&t);
    return r.readDXFFile(dir.write("m.dxf", text), merge);
}

using zjtest::replaced;

struct BadFile {
    const char* name;
    std::string text;
};

// Each malformed file is refused before the reader prepares the target.
template <class Read>
void expectRefusedUnprepared(const std::vector<BadFile>& files, Read read) {
    for (const BadFile& file : files) {
        SCOPED_TRACE(file.name);
        zj_RecordingTarget t;
        EXPECT_FALSE(read(file.text, t));
        // prepares stays 0 only if the reader gave up before calling into the target.
        EXPECT_EQ(t.prepares, 0);
    }
}

}  // namespace

TEST(Zj3DCParser, NestedBlocksAndPolygonMapping) {
    zj_RecordingTarget plain;
    ASSERT_TRUE(read3DC(k3DC, plain, false));
    EXPECT_EQ(plain.positions.size(), 4u);
    // Pgon 0,1,2 and 2, 3, 0 become {1,2,3} and {3,4,1}; spaces after commas are accepted.
    EXPECT_EQ(plain.faces, (zj_FaceList{{1, 2, 3}, {3, 4, 1}}));
    EXPECT_EQ(plain.prepares, 1);
    EXPECT_TRUE(plain.buildAfterPrepare);

    // The repeated (1, 0, 0) maps to the position stored first.
    zj_RecordingTarget merged;
    ASSERT_TRUE(read3DC(k3DC, merged, true));
    EXPECT_EQ(merged.positions.size(), 3u);
    // Zero-based 3, the repeated point, maps to 1-based 2, so the second face becomes {3,2,1}.
    EXPECT_EQ(merged.faces, (zj_FaceList{{1, 2, 3}, {3, 2, 1}}));
}

TEST(Zj3DCParser, MergesOnlyWithinOneVertexGroup) {
    // Each group merges only its own repeats, so 3 + 3 = 6 positions. Points shared across groups
    // stay separate, and zero-based 7, a repeat of 6, maps to 1-based 6.
    const std::string text =
        "3DC\nvmda a\nVrts {\nPosn 0 0 0\nPosn 1 0 0\nPosn 0 1 0\nPosn 1 0 0\n}\n"
        "vmda b\nVrts {\nPosn 0 0 0\nPosn 1 0 0\nPosn 0 1 0\nPosn 0 1 0\n}\n"
        "Pgns {\nPgSz 3\nPgon 4,5,7\n}\n";
    zj_RecordingTarget t;
    ASSERT_TRUE(read3DC(text, t, true));
    EXPECT_EQ(t.positions.size(), 6u);
    EXPECT_EQ(t.faces, (zj_FaceList{{4, 5, 6}}));
}

TEST(Zj3DCParser, MalformedFilesFailWithoutTouchingTheTarget) {
    // The out-of-range case uses 4, one past the last zero-based index. Every case is read with
    // merging on.
    const std::vector<BadFile> files = {
        {"empty file", ""},
        {"no 3DC header", replaced(k3DC, "3DC", "3DX")},
        {"polygon size differs", replaced(k3DC, "PgSz 3", "PgSz 4")},
        {"polygon before any size", replaced(k3DC, "PgSz 3", "")},
        {"number beyond the Posn lines", replaced(k3DC, "0,1,2", "0,1,4")},
        {"negative number", replaced(k3DC, "0,1,2", "0,-1,2")},
        {"number beyond long", replaced(k3DC, "0,1,2", "0,1,99999999999999999999999")},
    };
    expectRefusedUnprepared(
        files, [](const std::string& text, zj_RecordingTarget& t) { return read3DC(text, t, true); });
}

TEST(Zj3DCParser, EveryTruncationIsSafe) {
    zj_TestFolder dir;
    // Tries each truncated copy in both merge modes. A read may fail, but one that succeeds must
    // give only in-range faces.
    zjtest::forEachTruncation(std::string(k3DC), [&](const std::string& cut) {
        for (bool merge : {false, true}) {
            zj_RecordingTarget t;
            zj_3DCParser r;
            r.setTarget(&t);
            if (r.read3DCFile(dir.write("cut.3dc", cut), merge)) {
                EXPECT_TRUE(zj_facesInRange(t));
            }
        }
    });
}

TEST(ZjDXFParser, QuadsTrianglesAndMerge) {
    zj_RecordingTarget plain;
    ASSERT_TRUE(readDXF(kDXF, plain, false));
    // The first entity's fourth corner equals its third: a triangle.
    EXPECT_EQ(plain.faces, (zj_FaceList{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(plain.positions.size(), 6u);

    zj_RecordingTarget merged;
    ASSERT_TRUE(readDXF(kDXF, merged, true));
    EXPECT_EQ(merged.positions.size(), 4u);
    // Merging folds the second entity's (0,0,0) and (1,1,0) into positions 1 and 3, so only
    // (0,1,0) is added, as 4.
    EXPECT_EQ(merged.faces, (zj_FaceList{{1, 2, 3}, {1, 3, 4}}));

    zj_RecordingTarget quad;
    // Raising the fourth corner's y to 2 makes it differ from the third, so the first entity stays
    // a quad.
    ASSERT_TRUE(readDXF(replaced(kDXF, " 23\n1.0", " 23\n2.0"), quad, false));
    EXPECT_EQ(quad.faces[0].size(), 4u);
    EXPECT_EQ(quad.positions[3], zj_Vector(1, 2, 0));
}

TEST(ZjDXFParser, MissingCodesKeepThePreviousEntitysValues) {
    zj_RecordingTarget t;
    // The second entity gives no 30 code: its first corner keeps z = 7 from the first one.
    std::string text = replaced(kDXF, " 30\n0.0", " 30\n7.0");
    // The replacement changes only the first entity's 30 value. The erase then removes the second
    // entity's 30 code line and value line, 8 characters with the newline.
    const size_t second = text.find("3dface");
    text.replace(text.find(" 30\n0.0", second), 8, "");
    ASSERT_TRUE(readDXF(text, t, false));
    EXPECT_EQ(t.positions[0], zj_Vector(0, 0, 7));
    EXPECT_EQ(t.positions[3], zj_Vector(0, 0, 7));
}

TEST(ZjDXFParser, CornerCountRule) {
    // The fourth corner differs from the third only by 1e-7 in z, so both flag values count 3
    // corners; a clearly distinct fourth corner gives 4.
    zj_Vector c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1e-7}};
    EXPECT_EQ(zj_DXFParser::getCornerCount(c, false), 3);
    EXPECT_EQ(zj_DXFParser::getCornerCount(c, true), 3);
    c[3] = zj_Vector(0, 1, 0);
    EXPECT_EQ(zj_DXFParser::getCornerCount(c, true), 4);
}

TEST(ZjDXFParser, HeaderTestFailures) {
    // Each text breaks the layout the header test expects: no 3DFACE in either case, a 21 where 20
    // must follow 10's value, or 210 where 10 is expected.
    const std::vector<BadFile> files = {
        {"empty file", ""},
        {"no 3dface", replaced(replaced(kDXF, "3DFACE", "LINE"), "3dface", "LINE")},
        {"20 not two lines after 10", replaced(kDXF, " 20\n0.0\n 30", " 21\n0.0\n 30")},
        {"210 is not 10", replaced(replaced(kDXF, " 10\n", " 210\n"), " 10\n", " 210\n")},
    };
    expectRefusedUnprepared(
        files, [](const std::string& text, zj_RecordingTarget& t) { return readDXF(text, t, true); });
}

TEST(ZjDXFParser, EveryTruncationIsSafe) {
    zj_TestFolder dir;
    zjtest::forEachTruncation(std::string(kDXF), [&](const std::string& cut) {
        zj_RecordingTarget t;
        zj_DXFParser r;
        r.setTarget(&t);
        if (r.readDXFFile(dir.write("cut.dxf", cut), true)) {
            EXPECT_TRUE(zj_facesInRange(t));
        }
    });
}
