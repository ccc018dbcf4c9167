#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of 3DC text meshes: a "Vrts" section of "Posn" lines (nested "VerS" blocks allowed,
// "vmda" lines starting vertex groups) and a "Pgns" section of "PgSz" size lines and "Pgon"
// lines of comma-separated 0-based position numbers.
class zj_3DCParser : public zj_ParserBase {
public:
    // With `merge` equal positions within one vertex group become one vertex. prepareBuild
    // runs only after a successful parse. False for no target, a missing file, a first line
    // not led by "3DC", a polygon number naming no "Posn" line, a polygon whose size differs
    // from the size line in force (or comes before any), or a refused build.
    bool read3DCFile(const std::string& fileName, bool merge);
};
