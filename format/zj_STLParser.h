#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of ASCII STL files. Keywords are matched in any case; stored facet normals are
// not used. Each facet becomes one face with as many corners as it lists.
class zj_STLParser : public zj_ParserBase {
public:
    // With `merge` equal positions (zj_VertexSet) become one vertex. `tolerance` is accepted
    // and not used. Calls prepareBuild before the file is opened. False for no target, a
    // missing file, a first line without "solid", "outer" inside an open facet, "endloop"
    // without one, an open facet at the end of the file, or a refused build.
    bool readSTLFile(const std::string& fileName, bool merge, double tolerance);
};
