/*
 * Turns a face set or a solid into the vertex and face lines of a Metasequoia text document, then
 * writes them under a fixed header as one object. makeLines picks the source, the solid first, and
 * refills vertexLines and faceLines. writeMQOFile wraps those lines in the vertex and face chunks
 * and takes each chunk's count from its lines. For a solid, the vertex walk fills vertexIndex
 * before the loop walk, which turns each corner's vertex back into its output index.
 */
#include "format/zj_MQOWriter.h"

#include <cstdio>

#include "format/detail/zj_WrittenFile.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"

namespace {

constexpr std::size_t kLineSize = 256;  // three floats at "%.4f" need at most 150

// Fixed-point with four decimals: the point (1, -0.5, 2) gives "\t\t1.0000 -0.5000 2.0000".
std::string vertexLine(const zj_Vector& p) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "\t\t%.4f %.4f %.4f", p.x, p.y, p.z);
    return line;
}

// Corners in the order of the face; written reversed.
std::string triangleLine(int c0, int c1, int c2) {
    char line[kLineSize];
    // The face (4, 7, 9) becomes "\t\t3 V(9 7 4) M(-1)".
    std::snprintf(line, sizeof line, "\t\t3 V(%d %d %d) M(-1)", c2, c1, c0);
    return line;
}

std::string quadLine(int c0, int c1, int c2, int c3) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "\t\t4 V(%d %d %d %d) M(-1)", c3, c2, c1, c0);
    return line;
}

}  // namespace

bool zj_MQOWriter::makeLines() {
    if (solid) return makeSolidLines();
    if (faceSet) return makeFaceSetLines();
    return false;
}

bool zj_MQOWriter::makeFaceSetLines() {
    vertexLines.clear();
    for (int i = 0; i < faceSet->getVertexCount(); ++i)
        vertexLines.push_back(vertexLine(faceSet->getVertex(i)));
    faceLines.clear();
    for (int i = 0; i < faceSet->getFaceCount(); ++i) {
        // Indices go out as the face set holds them, so the face count written is that of the
        // lines made, not of the face set.
        const std::vector<int> c = faceSet->getFaceIndices(i);
        if (c.size() == 3)
            faceLines.push_back(triangleLine(c[0], c[1], c[2]));
        else if (c.size() == 4)
            faceLines.push_back(quadLine(c[0], c[1], c[2], c[3]));
    }
    return true;
}

bool zj_MQOWriter::makeSolidLines() {
    if (!solid->hasDataBase()) return false;
    vertexLines.clear();
    vertexIndex.clear();
    for (zj_Vertex* v = solid->getNextVertex(nullptr); v; v = solid->getNextVertex(v)) {
        // The output index is the position in the solid's vertex walk: the third vertex visited is
        // index 2, and its line is the third vertex line.
        vertexIndex[v] = int(vertexLines.size());
        vertexLines.push_back(vertexLine(v->getPosition()));
    }
    // A vertex outside the map (a half without a vertex in a damaged solid) is index -1.
    auto indexOf = [this](const zj_Vertex* v) {
        auto it = vertexIndex.find(v);
        return it == vertexIndex.end() ? -1 : it->second;
    };

    faceLines.clear();
    std::vector<int> c;
    for (zj_Loop* loop = solid->getNextLoop(nullptr); loop; loop = solid->getNextLoop(loop)) {
        // The walk is bounded by the store's half count, so a broken chain ends.
        c.clear();
        zj_Half* first = loop->getOneHalf();
        // Each step spends one unit, so at most getHalfNum corners are collected even when the
        // chain never leads back to first.
        int budget = solid->getHalfNum();
        for (zj_Half* h = first; h && budget-- > 0;) {
            c.push_back(indexOf(h->getVertex()));
            h = h->getNextHalf();
            if (h == first) break;
        }
        // Loops of fewer than three corners give no line; this includes a loop whose first half is
        // null.
        if (c.size() < 3) continue;
        if (c.size() == 3) {
            faceLines.push_back(triangleLine(c[0], c[1], c[2]));
            continue;
        }
        if (c.size() == 4) {
            faceLines.push_back(quadLine(c[0], c[1], c[2], c[3]));
            continue;
        }
        // The loop's current mode is kept so it can be put back once its triangles have been read.
        const bool mode = loop->getTesselateMode();
        loop->setTesselateMode(true);
        if (!loop->isTesselated()) continue;  // no tessellation: no line, the mode as it is now
        const std::vector<zj_Vertex*>& corners = loop->getTesselateVertex();
        const std::vector<int>& triangles = loop->getTesselateIndex();
        auto corner = [&](int k) {
            // A triangle index outside the corner list becomes -1 instead of reading past the
            // list.
            return k >= 0 && k < int(corners.size()) ? indexOf(corners[std::size_t(k)]) : -1;
        };
        // Triangles come in threes, and one or two trailing indices give no line. Each triangle
        // goes through triangleLine, so its corners are reversed like those of every other face.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
            faceLines.push_back(
                triangleLine(corner(triangles[t]), corner(triangles[t + 1]), corner(triangles[t + 2])));
        loop->setTesselateMode(mode);
    }
    return true;
}

bool zj_MQOWriter::writeMQOFile(const std::string& fileName) {
    zj_FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    if (!makeLines()) return false;
    std::FILE* f = file.get();
    // The object is always named obj1, and the Eof line follows the object's closing brace.
    std::fputs("Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"obj1\" {\n", f);
    // For a solid this count can exceed the loop count, because a tessellated loop gives one line
    // per triangle.
    std::fprintf(f, "\tvertex %d {\n", int(vertexLines.size()));
    for (const std::string& l : vertexLines) std::fprintf(f, "%s\n", l.c_str());
    std::fputs("\t}\n", f);
    std::fprintf(f, "\tface %d {\n", int(faceLines.size()));
    for (const std::string& l : faceLines) std::fprintf(f, "%s\n", l.c_str());
    std::fputs("\t}\n}\nEof\n", f);
    return zj_detail::finishWrite(file);
}
