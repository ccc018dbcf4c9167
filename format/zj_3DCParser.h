#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of 3DC text meshes: a "Vrts" section of "Posn" lines (nested "VerS" blocks allowed,
// "vmda" lines starting vertex groups) and a "Pgns" section of "PgSz" size lines and "Pgon"
// lines of comma-separated 0-based position numbers. Nothing is reported to the error log.
class zj_3DCParser : public zj_ParserBase {
public:
    // With `merge` equal positions within one vertex group become one vertex. prepareBuild
    // runs only after a successful parse, so a failed read leaves the target as it was.
    // False for:
    // - no target, or a file that cannot be opened;
    // - a first line not led by "3DC";
    // - a polygon number naming no "Posn" line;
    // - a polygon whose size differs from the "PgSz" line in force, or one before any;
    // - a refused build (zj_IndexFaceSet::buildFromLists: a face set refuses triangles mixed
    //   with quads, other corner counts and fewer than three vertices).
    bool read3DCFile(const std::string& fileName, bool merge);
};
