/*
 * Writes an ASCII STL file from either a solid or a face set. writeSTLFile opens the file and
 * writes the opening line, then hands the open stream to one of two facet writers: loops with
 * their stored normals for a solid, faces with a computed normal for a face set. Both writers call
 * writeFacet once per face. The end line follows, and finishWrite reports whether the output
 * reached the file.
 */
#include "format/zj_STLWriter.h"

#include <cstdio>
#include <vector>

#include "format/detail/zj_WrittenFile.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_Loop.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"

namespace {

void writeFacet(std::FILE* f, const zj_Vector& n, const std::vector<zj_Vector>& corners) {
    std::fprintf(f, " facet normal %e %e %e\n", n.x, n.y, n.z);
    std::fputs("  outer loop\n", f);
    for (const zj_Vector& v : corners) std::fprintf(f, "   vertex %e %e %e\n", v.x, v.y, v.z);
    std::fputs("  endloop\n endfacet\n", f);
}

void writeFaceSetFacets(std::FILE* f, const zj_IndexFaceSet& faceSet) {
    std::vector<zj_Vector> p;
    const int faces = faceSet.getFaceCount();
    for (int i = 0; i < faces; ++i) {
        p.clear();
        // Corners are looked up through the face's index list, so each facet lists as many
        // vertices as its face has.
        for (int index : faceSet.getFaceIndices(i)) p.push_back(faceSet.getVertex(index));
        zj_Vector n;
        // With fewer than three corners no normal is computed, and n keeps the value it was
        // constructed with.
        if (p.size() >= 3) {
            // Worked example: for p0 (0,0,0), p1 (1,0,0) and p2 (1,1,0) this gives (1,0,0) x
            // (0,1,0) = (0,0,1).
            n = zj_crossProduct(p[1] - p[0], p[2] - p[1]);
            n.normalize();
        }
        writeFacet(f, n, p);
    }
}

// False at the first loop without a normal, after the facets before it.
bool writeSolidFacets(std::FILE* f, zj_SolidBase& solid) {
    std::vector<zj_Vector> p;
    for (zj_Loop* loop = solid.getNextLoop(nullptr); loop; loop = solid.getNextLoop(loop)) {
        const zj_Vector* n = loop->getNormal();
        if (!n) return false;
        p.clear();
        // Null vertices are skipped, so such a facet lists fewer corners than its loop has.
        for (const zj_Vertex* v : solid.getLoopVertices(loop))
            if (v) p.push_back(v->getPosition());
        writeFacet(f, *n, p);
    }
    return true;
}

}  // namespace

bool zj_STLWriter::writeSTLFile(const std::string& fileName) {
    if (!solid && !faceSet) return false;
    zj_FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    std::FILE* f = file.get();

    std::fputs("solid design\n", f);
    if (solid) {
        if (!writeSolidFacets(f, *solid)) return false;  // the file closes with what it holds
    } else {
        writeFaceSetFacets(f, *faceSet);
    }
    std::fputs("endsolid design\n", f);
    return zj_detail::finishWrite(file);
}
