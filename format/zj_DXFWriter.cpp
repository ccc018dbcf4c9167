#include "format/zj_DXFWriter.h"

#include <cstdio>
#include <vector>

#include "format/detail/zj_WrittenFile.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_IndexFaceSet.h"

namespace {

void writeCorner(std::FILE* f, int k, const zj_Vector& p)
{
    std::fprintf(f, " 1%d\n%f\n 2%d\n%f\n 3%d\n%f\n", k, p.x, k, p.y, k, p.z);
}

}  // namespace

bool zj_DXFWriter::writeDXFFile(const std::string& fileName, bool triangleFlag)
{
    if (!faceSet) return false;
    zj_FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    std::FILE* f = file.get();

    std::fputs(" 0\nSECTION\n 2\nENTITIES\n 999\nCreated By Zeljora ToolKit\n", f);
    const int faces = faceSet->getFaceCount();
    for (int i = 0; i < faces; ++i) {
        const std::vector<int> c = faceSet->getFaceIndices(i);
        std::fputs(" 0\n3DFACE\n 8\nlayer1\n", f);
        for (size_t k = 0; k < c.size(); ++k) writeCorner(f, int(k), faceSet->getVertex(c[k]));
        if (c.size() == 3 && !triangleFlag) writeCorner(f, 3, faceSet->getVertex(c[2]));
    }
    std::fputs(" 0\nENDSEC\n 0\nEOF\n", f);
    return zj_detail::finishWrite(file);
}
