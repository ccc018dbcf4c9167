#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of SMF files: "v x y z" and "f i j k ..." lines announced by "#$vertices N" and
// "#$faces M" count lines. Faces are stored with their corner order reversed; files whose
// indices start at 0 are moved to 1-based indices. Nothing is reported to the error log.
class zj_SMFParser : public zj_ParserBase {
public:
    // Calls the target's prepareBuild before the file is opened, so a solid target is
    // emptied even when the read fails (a face set keeps its mesh). False for:
    // - no target, or a file that cannot be opened;
    // - no "#$vertices" or no "#$faces" anywhere in the file;
    // - never exactly N "v" lines read by the end of the file (fewer than N);
    // - fewer than M face lines by the end of the file (an M of 0 included);
    // - an index naming no vertex;
    // - a refused build (zj_IndexFaceSet::buildFromLists: a face set refuses triangles mixed
    //   with quads, other corner counts and fewer than three vertices).
    bool readSMFFile(const std::string& fileName);
};
