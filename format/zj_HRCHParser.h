#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of Softimage HRCH text files: one "vertices" block of "position" lines and one
// "polygons" block of "nodes" groups whose "vertex" lines hold 0-based indices. Nothing is
// reported to the error log.
class zj_HRCHParser : public zj_ParserBase {
public:
    // prepareBuild runs only after a successful parse, so a failed read leaves the target as
    // it was. False for:
    // - no target, or a file that cannot be opened;
    // - a first line other than "HRCH: Softimage 4D Creative Environment";
    // - no "vertices" or no "polygons" block;
    // - a vertex or polygon count that does not match the lines of its block;
    // - a polygon whose index count differs from its "nodes" value, or the end of the file
    //   inside a polygon;
    // - an index naming no vertex;
    // - a refused build (zj_IndexFaceSet::buildFromLists: a face set refuses triangles mixed
    //   with quads, other corner counts and fewer than three vertices).
    bool readHRCHFile(const std::string& fileName);
};
