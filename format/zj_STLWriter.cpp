#include "format/zj_STLWriter.h"

#include <cstdio>
#include <vector>

#include "format/detail/zj_WrittenFile.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_IndexFaceSet.h"

bool zj_STLWriter::writeSTLFile(const std::string& fileName)
{
    if (!faceSet) return false;
    zj_FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    std::FILE* f = file.get();

    std::fputs("solid design\n", f);
    const int faces = faceSet->getFaceCount();
    for (int i = 0; i < faces; ++i) {
        const std::vector<int> c = faceSet->getFaceIndices(i);
        std::vector<zj_Vector> p;
        for (int index : c) p.push_back(faceSet->getVertex(index));
        zj_Vector n;
        if (p.size() >= 3) {
            n = zj_crossProduct(p[1] - p[0], p[2] - p[1]);
            n.normalize();
        }
        std::fprintf(f, " facet normal %e %e %e\n", n.x, n.y, n.z);
        std::fputs("  outer loop\n", f);
        for (const zj_Vector& v : p) std::fprintf(f, "   vertex %e %e %e\n", v.x, v.y, v.z);
        std::fputs("  endloop\n endfacet\n", f);
    }
    std::fputs("endsolid design\n", f);
    return zj_detail::finishWrite(file);
}
