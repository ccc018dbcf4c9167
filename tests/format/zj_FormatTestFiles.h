#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/zj_TestFolder.h"
#include "tests/zj_Truncations.h"

// zjtest::forEachTruncation reads every truncation of a valid file, one prefix at a time.

// A temporary folder per test, removed with everything in it when the test ends.
using zj_TestFolder = zjtest::TestFolder;

namespace zjtest {

// A copy of `text` with the first `from` in it replaced by `to` (`from` must occur).
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) as a whole file of each text format that the
// face-set readers of format/ share; the face set's and the solid's loader tests read them.
inline const char* const kTriangleHRCH =
    "HRCH: Softimage 4D Creative Environment\nvertices 3\n{\nposition 0 0 0\n"
    "position 1 0 0\nposition 0 1 0\n}\n\npolygons 1\n{\nnodes 3\n{\n"
    "vertex 0\nvertex 1\nvertex 2\n}\n}\n";
inline const char* const kTriangle3DC =
    "3DC\nVrts {\nPosn 0 0 0\nPosn 1 0 0\n"
    "Posn 0 1 0\n}\nPgns {\nPgSz 3\nPgon 0,1,2\n}\n";
inline const char* const kTriangleDXF =
    "0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n"
    "31\n0\n12\n0\n22\n1\n32\n0\n0\nEOF\n";
inline const char* const kTriangleVRML =
    "#VRML V2.0 utf8\nShape { geometry "
    "IndexedFaceSet {\ncoord Coordinate { point [\n"
    "0 0 0\n1 0 0\n0 1 0\n] }\n"
    "coordIndex [ 0, 1, 2, -1 ]\n} }\n";

}  // namespace zjtest
