/*
 * Writes a face set or a solid as DXF text. writeDXFFile writes the section header, then either
 * writeSolidFaces walks the solid's loops or writeFaceSetFaces walks the face set's faces. Each
 * fills a cleared corner list and passes it to writeFace, which writes one 3DFACE and, through
 * writeCorner, its corners. ENDSEC and EOF follow, and finishWrite gives the result.
 */
#include "format/zj_DXFWriter.h"

#include <cstdio>
#include <vector>

#include "format/detail/zj_WrittenFile.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"

namespace {

void writeCorner(std::FILE* f, int k, const zj_Vector& p) {
    // The group codes are 10+k, 20+k and 30+k, with each value printed with %f's six decimals. For
    // example, k = 0 gives 10, 20, 30 and k = 3 gives 13, 23, 33.
    std::fprintf(f, " 1%d\n%f\n 2%d\n%f\n 3%d\n%f\n", k, p.x, k, p.y, k, p.z);
}

void writeFace(std::FILE* f, const std::vector<zj_Vector>& corners, bool triangleFlag) {
    std::fputs(" 0\n3DFACE\n 8\nlayer1\n", f);
    for (std::size_t k = 0; k < corners.size(); ++k) writeCorner(f, int(k), corners[k]);
    // The repeated third corner goes out with k = 3, as the 13/23/33 codes.
    if (corners.size() == 3 && !triangleFlag) writeCorner(f, 3, corners[2]);
}

void writeFaceSetFaces(std::FILE* f, const zj_IndexFaceSet& faceSet, bool triangleFlag) {
    std::vector<zj_Vector> p;
    const int faces = faceSet.getFaceCount();
    for (int i = 0; i < faces; ++i) {
        p.clear();
        // Corners go out in getFaceIndices order.
        for (int index : faceSet.getFaceIndices(i)) p.push_back(faceSet.getVertex(index));
        writeFace(f, p, triangleFlag);
    }
}

// False at the first loop of other than three or four corners, after the faces before it.
bool writeSolidFaces(std::FILE* f, const zj_SolidBase& solid, bool triangleFlag) {
    std::vector<zj_Vector> p;
    for (zj_Loop* loop = solid.getNextLoop(nullptr); loop; loop = solid.getNextLoop(loop)) {
        const std::vector<zj_Vertex*> corners = solid.getLoopVertices(loop);
        if (corners.size() != 3 && corners.size() != 4) return false;
        p.clear();
        for (const zj_Vertex* v : corners) {
            if (!v) return false;
            p.push_back(v->getPosition());
        }
        writeFace(f, p, triangleFlag);
    }
    return true;
}

}  // namespace

bool zj_DXFWriter::writeDXFFile(const std::string& fileName, bool triangleFlag) {
    if (!solid && !faceSet) return false;
    zj_FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    std::FILE* f = file.get();

    std::fputs(" 0\nSECTION\n 2\nENTITIES\n 999\nCreated By Zeljora ToolKit\n", f);
    if (solid) {
        // A false here returns before the trailer and before finishWrite.
        if (!writeSolidFaces(f, *solid, triangleFlag)) return false;
    } else {
        writeFaceSetFaces(f, *faceSet, triangleFlag);
    }
    std::fputs(" 0\nENDSEC\n 0\nEOF\n", f);
    return zj_detail::finishWrite(file);
}
