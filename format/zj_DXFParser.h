#pragma once

#include <string>

#include "core/zj_Vector.h"
#include "format/zj_ParserBase.h"

// Reader of the 3DFACE entities of an ASCII DXF file. Group codes and entity names are
// matched as whole words in any case. Coordinates an entity does not give keep the values
// of the entity before it (zero at the start of a read). Other entities (LINE, POINT,
// POLYLINE...) are passed over. Nothing is reported to the error log.
class zj_DXFParser : public zj_ParserBase {
public:
    // With `merge` equal positions become one vertex. prepareBuild runs only after a
    // successful parse, so a failed read leaves the target as it was. False for:
    // - no target, or a file that cannot be opened;
    // - no 3DFACE whose first 10 code is followed by 20 and 30 codes (a file of other
    //   entities only fails here);
    // - a refused build (zj_IndexFaceSet::buildFromLists: a face set refuses triangles mixed
    //   with quads, as a file of 3- and 4-corner 3DFACEs gives, and fewer than three
    //   vertices).
    bool readDXFFile(const std::string& fileName, bool merge);

    // 3 unless the fourth corner was given and differs from the third (tolerant equality).
    static int getCornerCount(const zj_Vector corners[4], bool fourthCorner);
};
