#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of SMF files: "v x y z" and "f i j k ..." lines announced by "#$vertices N" and
// "#$faces M" count lines. Faces are stored with their corner order reversed; files whose
// indices start at 0 are moved to 1-based indices.
class zj_SMFParser : public zj_ParserBase {
public:
    // Calls the target's prepareBuild before the file is opened, so a solid target is
    // cleared even when the read fails. False for no target, a missing file, a missing count
    // line, fewer "v" lines than N or face lines than M by the end of the file, an index
    // naming no vertex, or a refused build.
    bool readSMFFile(const std::string& fileName);
};
