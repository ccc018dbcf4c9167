#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of Softimage HRCH text files: one "vertices" block of "position" lines and one
// "polygons" block of "nodes" groups whose "vertex" lines hold 0-based indices.
class zj_HRCHParser : public zj_ParserBase {
public:
    // prepareBuild runs only after a successful parse, so a failed read leaves the target as
    // it was. False for no target, a missing file, a wrong first line, a vertex or polygon
    // count that does not match, a polygon whose index count differs from its "nodes" value,
    // the end of the file inside a polygon, an index naming no vertex, or a refused build.
    bool readHRCHFile(const std::string& fileName);
};
