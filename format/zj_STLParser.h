#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of ASCII STL files. Keywords are whole words matched in any case; stored facet
// normals are not used. Each facet becomes one face with as many corners as it lists.
// Nothing is reported to the error log: the result is the only answer.
class zj_STLParser : public zj_ParserBase {
public:
    // With `merge` equal positions (zj_VertexSet) become one vertex. `tolerance` is accepted
    // and not used. Calls prepareBuild before the file is opened, so a solid target is
    // emptied even when the read fails (a face set keeps its mesh). False for:
    // - no target, or a file that cannot be opened;
    // - a first line without the word "solid" (an empty file included);
    // - a binary STL: a NUL byte anywhere, or no "endsolid" line (binary headers may begin
    //   with "solid" too);
    // - "outer" inside an open facet, "endloop" without one, or a facet still open at the end;
    // - a refused build (zj_IndexFaceSet::buildFromLists: a face set refuses triangles mixed
    //   with quads, other corner counts and fewer than three vertices).
    // A file of "solid" and "endsolid" alone holds no facet: true, and a face set keeps its
    // old mesh.
    bool readSTLFile(const std::string& fileName, bool merge, double tolerance);
};
