/*
 * Tests the SMF, STL and HRCH line readers by writing sample text to a temporary file and reading
 * it into a zj_RecordingTarget, which records prepare and build calls, positions, faces and flags.
 * Each reader is given its target with setTarget before its read call. The tests cover face
 * winding and index rules, required counts and keywords, STL corner merging, HRCH index rebasing,
 * and how each malformed input fails. Each reader must also survive every prefix of its sample
 * file.
 */
#include <string>

#include <gtest/gtest.h>

#include "format/zj_HRCHParser.h"
#include "format/zj_SMFParser.h"
#include "format/zj_STLParser.h"
#include "tests/format/zj_FormatTestFiles.h"
#include "tests/format/zj_RecordingTarget.h"

namespace {

// The second face line carries ", 0.5 0.5"; a comma ends the index list, so only 3 4 2 is read,
// and reversed it becomes {2, 4, 3}.
const char kSMF[] =
    "#$SMF 1.0\n"
    "#$vertices 4\n"
    "#$faces 2\n"
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 0 1 0\n"
    "v 0 0 1\n"
    "f 1 2 3\n"
    "f 3 4 2, 0.5 0.5\n";

// The two facets share the corners (0 0 0) and (1 1 0), which is what separates six positions
// unmerged from four merged.
const char kSTL[] =
    "solid cube\n"
    " facet normal 0 0 1\n"
    "  outer loop\n"
    "   vertex 0 0 0\n"
    "   vertex 1 0 0\n"
    "   vertex 1 1 0\n"
    "  endloop\n"
    " endfacet\n"
    " facet normal 0 0 1\n"
    "  outer loop\n"
    "   vertex 0 0 0\n"
    "   vertex 1 1 0\n"
    "   vertex 0 1 0\n"
    "  endloop\n"
    " endfacet\n"
    "endsolid cube\n";

// Lines lead with bracketed "[n]" tags, "edges" has no count, and the last vertex line closes its
// block on the same line with " }".
const char kHRCH[] =
    "HRCH: Softimage 4D Creative Environment v3.00\n"
    "model {\n"
    "  mesh {\n"
    "    vertices 3\n"
    "    {\n"
    "      [0] position 0 0 0\n"
    "      [1] position 1 0 0\n"
    "      [2] position 0 1 0\n"
    "    }\n"
    "    edges\n"
    "    polygons 1\n"
    "    {\n"
    "      [0] nodes 3\n"
    "      {\n"
    "        [0] vertex 0\n"
    "        [1] vertex 1\n"
    "        [2] vertex 2 }\n"
    "    }\n"
    "  }\n"
    "}\n";

// Reader is named explicitly and Read is deduced; the folder, and so the file, exists only until
// the read returns.
template <class Reader, class Read>
bool readText(const std::string& text, zj_RecordingTarget& target, Read read) {
    zj_TestFolder dir;
    const std::string path = dir.write("model.txt", text);
    Reader reader;
    reader.setTarget(&target);
    return read(reader, path);
}

bool readSMF(const std::string& text, zj_RecordingTarget& t) {
    return readText<zj_SMFParser>(text, t,
                                  [](zj_SMFParser& r, const std::string& p) { return r.readSMFFile(p); });
}
bool readSTL(const std::string& text, zj_RecordingTarget& t, bool merge) {
    return readText<zj_STLParser>(
        text, t, [merge](zj_STLParser& r, const std::string& p) { return r.readSTLFile(p, merge, 0.001); });
}
bool readHRCH(const std::string& text, zj_RecordingTarget& t) {
    return readText<zj_HRCHParser>(text, t,
                                   [](zj_HRCHParser& r, const std::string& p) { return r.readHRCHFile(p); });
}

// Every prefix of a valid file: no crash, and a build that happens names only its vertices.
template <class Read>
void sweepTruncations(const std::string& text, Read read) {
    // One folder serves the whole sweep; each cut overwrites cut.txt before it is read.
    zj_TestFolder dir;
    zjtest::forEachTruncation(text, [&](const std::string& cut) {
        zj_RecordingTarget target;
        // Failing on a prefix is allowed; only a successful read must build exactly once with
        // every face index in range.
        if (read(dir.write("cut.txt", cut), target)) {
            EXPECT_EQ(target.builds, 1);
            EXPECT_TRUE(zj_facesInRange(target));
        }
    });
}

}  // namespace

TEST(ZjSMFParser, ReadsVerticesAndReversedFaces) {
    zj_RecordingTarget t;
    ASSERT_TRUE(readSMF(kSMF, t));
    EXPECT_EQ(t.positions.size(), 4u);
    EXPECT_EQ(t.positions[3], zj_Vector(0, 0, 1));
    // "f 1 2 3" is stored reversed as {3, 2, 1}, and "f 3 4 2" as {2, 4, 3}.
    EXPECT_EQ(t.faces, (zj_FaceList{{3, 2, 1}, {2, 4, 3}}));
    EXPECT_FALSE(t.hasMaterialIDs);
    EXPECT_EQ(t.buildFlag, 1);
    EXPECT_EQ(t.prepares, 1);
}

TEST(ZjSMFParser, FaceLineRules) {
    struct Case {
        const char* name;
        std::string faceLines;
        zj_FaceList faces;
    };
    // "f 1,2,3" stops at the comma and gives {1}; "f 0 1 2" raises each index by one to 1 2 3,
    // stored as {3, 2, 1}; "f -1 -2 -3" reads as 1 2 3.
    const Case kCases[] = {
        {"a comma ends the index list", "f 1,2,3\nf 1 2 3\n", {{1}, {3, 2, 1}}},
        {"any line led by f is a face line", "  face 1 2 3\nf 2 3 4\n", {{3, 2, 1}, {4, 3, 2}}},
        {"minus signs are skipped", "f -1 -2 -3\nf 1 2 3\n", {{3, 2, 1}, {3, 2, 1}}},
        {"index 0 raises every index", "f 0 1 2\nf 1 2 3\n", {{3, 2, 1}, {4, 3, 2}}},
        {"a line without digits is no face", "f\nf 1 2 3\nf 2 3 4\n", {{3, 2, 1}, {4, 3, 2}}},
        {"faces past the count are not read", "f 1 2 3\nf 2 3 4\nf 9 9 9\n", {{3, 2, 1}, {4, 3, 2}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_RecordingTarget t;
        // The header counts four vertices and two faces, so only the first two face lines of each
        // case are taken.
        const std::string text =
            "#$vertices 4\n#$faces 2\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
            "v 0 0 1\n" +
            c.faceLines;
        ASSERT_TRUE(readSMF(text, t));
        EXPECT_EQ(t.faces, c.faces);
    }
}

TEST(ZjSMFParser, ExtraVertexLinesAreKept) {
    zj_RecordingTarget t;
    ASSERT_TRUE(
        readSMF("#$vertices 4\n#$faces 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                "v 2 2 2\nf 1 2 3\n",
                t));
    // The fifth "v" line is kept beyond the declared count of 4.
    EXPECT_EQ(t.positions.size(), 5u);
}

TEST(ZjSMFParser, MalformedFilesFail) {
    struct Case {
        const char* name;
        std::string text;
    };
    // A missing final newline counts as malformed, as do a faces count of 0 and an index too large
    // for int.
    const Case kCases[] = {
        {"empty file", ""},
        {"no faces count line", "#$vertices 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
        {"faces count 0", "#$vertices 3\n#$faces 0\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
        {"fewer vertices than counted",
         "#$vertices 4\n#$faces 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
         "f 1 2 3\n"},
        {"fewer faces than counted",
         "#$vertices 3\n#$faces 2\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
         "f 1 2 3\n"},
        {"negative vertex count", "#$vertices -1\n#$faces 1\nf 1 2 3\n"},
        {"index beyond the vertices",
         "#$vertices 3\n#$faces 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
         "f 1 2 4\n"},
        {"index beyond int",
         "#$vertices 3\n#$faces 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
         "f 0 1 99999999999999\n"},
        {"last line unterminated",
         "#$vertices 3\n#$faces 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
         "f 1 2 3"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_RecordingTarget t;
        EXPECT_FALSE(readSMF(c.text, t));
        EXPECT_EQ(t.builds, 0);
        // The target is prepared before the file is even opened.
        EXPECT_EQ(t.prepares, 1);
    }
    // With no target set, the read fails instead of parsing.
    zj_SMFParser noTarget;
    EXPECT_FALSE(noTarget.readSMFFile("/nonexistent/file.smf"));
    zj_RecordingTarget t;
    zj_SMFParser missing;
    missing.setTarget(&t);
    EXPECT_FALSE(missing.readSMFFile("/nonexistent/file.smf"));
    EXPECT_EQ(t.prepares, 1);
}

TEST(ZjSMFParser, EveryTruncationIsSafe) {
    sweepTruncations(kSMF, [](const std::string& path, zj_RecordingTarget& t) {
        zj_SMFParser r;
        r.setTarget(&t);
        return r.readSMFFile(path);
    });
}

// Unmerged, every corner gets its own position, numbered 1 to 6 in file order. Merged, the second
// facet's (0,0,0), (1,1,0) and (0,1,0) map to 1, 3 and a new 4. buildFlag follows the merge flag.
TEST(ZjSTLParser, ReadsFacetsWithAndWithoutMerge) {
    zj_RecordingTarget plain;
    ASSERT_TRUE(readSTL(kSTL, plain, false));
    EXPECT_EQ(plain.positions.size(), 6u);
    EXPECT_EQ(plain.faces, (zj_FaceList{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(plain.buildFlag, 0);

    zj_RecordingTarget merged;
    ASSERT_TRUE(readSTL(kSTL, merged, true));
    EXPECT_EQ(merged.positions.size(), 4u);
    EXPECT_EQ(merged.faces, (zj_FaceList{{1, 2, 3}, {1, 3, 4}}));
    EXPECT_EQ(merged.positions[3], zj_Vector(0, 1, 0));
    EXPECT_EQ(merged.buildFlag, 1);
}

TEST(ZjSTLParser, UpperCaseAndFourCornerFacets) {
    zj_RecordingTarget t;
    // Keywords match in upper case and -2.5E0 parses as -2.5. The "vertex 9 9 9" outside any loop
    // joins no face.
    ASSERT_TRUE(
        readSTL("SOLID X\nFACET NORMAL 0 0 1\nOUTER LOOP\nVERTEX 0 0 0\n"
                "VERTEX 1 0 0\nVERTEX 1 1 0\nVERTEX 0 1 -2.5E0\nENDLOOP\nENDFACET\n"
                "vertex 9 9 9\nENDSOLID\n",
                t, false));
    EXPECT_EQ(t.faces, (zj_FaceList{{1, 2, 3, 4}}));
    EXPECT_EQ(t.positions[3], zj_Vector(0, 1, -2.5));
}

TEST(ZjSTLParser, MalformedFilesFail) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case kCases[] = {
        {"empty file", ""},
        {"no solid header", "facet\n outer loop\n vertex 0 0 0\n endloop\n"},
        {"outer inside a facet", "solid\nouter loop\nouter loop\nendloop\n"},
        {"endloop without facet", "solid\nendloop\n"},
        {"facet open at the end", "solid\nouter loop\nvertex 0 0 0\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_RecordingTarget t;
        EXPECT_FALSE(readSTL(c.text, t, true));
        EXPECT_EQ(t.builds, 0);
        EXPECT_EQ(t.prepares, 1);
    }
}

TEST(ZjSTLParser, KeywordsAreWholeWords) {
    // A solid named router_2 holds "outer" and one named vertex_set "vertex"; neither is a
    // keyword, so both files read.
    std::string text = kSTL;
    // 10 and 13 are the lengths of "solid cube" and "endsolid cube", so only the name is swapped.
    text.replace(text.find("solid cube"), 10, "solid router_2");
    text.replace(text.find("endsolid cube"), 13, "endsolid router_2");
    zj_RecordingTarget routed;
    ASSERT_TRUE(readSTL(text, routed, false));
    EXPECT_EQ(routed.faces.size(), 2u);

    zj_RecordingTarget named;
    ASSERT_TRUE(
        readSTL("solid vertex_set\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid vertex_set\n"
                "outervertex 5 5 5\n",
                named, false));
    // "outervertex" after endsolid is not the keyword "vertex", so it adds no position.
    EXPECT_EQ(named.positions.size(), 3u);
}

TEST(ZjSTLParser, BinaryFilesWithASolidHeaderAreRefused) {
    // An 80-byte header that starts with "solid", a facet count and one binary facet.
    std::string binary = "solid exported by a binary writer";
    // The header is padded to 80 bytes and followed by a little-endian facet count of 1. Then come
    // 48 zero bytes for the normal and three corners as twelve floats, and 2 attribute bytes, as
    // in a binary STL.
    binary.resize(80, ' ');
    binary += std::string("\x01\x00\x00\x00", 4);
    binary += std::string(48, '\0');
    binary += std::string(2, '\0');
    zj_RecordingTarget t;
    EXPECT_FALSE(readSTL(binary, t, false));
    EXPECT_EQ(t.builds, 0);

    // Text without NUL bytes but without "endsolid" is no complete ASCII file either.
    std::string unended = kSTL;
    // This erases everything from "endsolid" to the end, leaving the facets intact.
    unended.erase(unended.find("endsolid"));
    zj_RecordingTarget u;
    EXPECT_FALSE(readSTL(unended, u, false));

    // "endsolid" on a last line without a line break still counts.
    std::string lastLine = kSTL;
    // This drops only the final '\n' after "endsolid cube".
    lastLine.pop_back();
    zj_RecordingTarget l;
    EXPECT_TRUE(readSTL(lastLine, l, false));
    EXPECT_EQ(l.faces.size(), 2u);
}

TEST(ZjSTLParser, EveryTruncationIsSafe) {
    // Both merge modes are swept, here with tolerance 0.
    for (bool merge : {false, true}) {
        sweepTruncations(kSTL, [merge](const std::string& path, zj_RecordingTarget& t) {
            zj_STLParser r;
            r.setTarget(&t);
            return r.readSTLFile(path, merge, 0);
        });
    }
}

TEST(ZjHRCHParser, ReadsPositionsAndRebasedPolygons) {
    zj_RecordingTarget t;
    ASSERT_TRUE(readHRCH(kHRCH, t));
    EXPECT_EQ(t.positions.size(), 3u);
    EXPECT_EQ(t.positions[1], zj_Vector(1, 0, 0));
    // HRCH polygon indices are zero-based (0, 1, 2) and are rebased to 1-based {1, 2, 3}, in file
    // order rather than reversed.
    EXPECT_EQ(t.faces, (zj_FaceList{{1, 2, 3}}));
    EXPECT_EQ(t.prepares, 1);
    // The recorder marks whether build came after prepare; HRCH must prepare first and then build.
    EXPECT_TRUE(t.buildAfterPrepare);
}

TEST(ZjHRCHParser, MalformedFilesFailWithoutTouchingTheTarget) {
    const std::string good = kHRCH;
    auto replaced = [&](const std::string& from, const std::string& to) {
        return zjtest::replaced(good, from, to);
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // 2147483647 is INT_MAX, so rebasing it by one would overflow. The last two cases cut the file
    // inside a polygon or before the polygons block.
    const Case kCases[] = {
        {"wrong first line", replaced("HRCH: Softimage", "HRCH: Softimagf")},
        {"vertex count too high", replaced("vertices 3", "vertices 4")},
        {"polygon count too high", replaced("polygons 1", "polygons 2")},
        {"nodes count differs", replaced("nodes 3", "nodes 4")},
        {"index beyond the vertices", replaced("vertex 2 }", "vertex 3 }")},
        {"negative index", replaced("vertex 2 }", "vertex -1 }")},
        {"huge index", replaced("vertex 2 }", "vertex 2147483647 }")},
        {"file ends inside a polygon", good.substr(0, good.find("[2] vertex"))},
        {"no polygons block", good.substr(0, good.find("polygons"))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_RecordingTarget t;
        EXPECT_FALSE(readHRCH(c.text, t));
        // HRCH validates the whole file before touching the target, so a failure leaves even
        // prepares at 0.
        EXPECT_EQ(t.prepares, 0);
        EXPECT_EQ(t.builds, 0);
    }
}

TEST(ZjHRCHParser, EveryTruncationIsSafe) {
    sweepTruncations(kHRCH, [](const std::string& path, zj_RecordingTarget& t) {
        zj_HRCHParser r;
        r.setTarget(&t);
        return r.readHRCHFile(path);
    });
}
