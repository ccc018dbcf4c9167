#include "format/zj_MQOWriter.h"

#include <cstdio>

#include "format/detail/zj_WrittenFile.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_IndexFaceSet.h"

bool zj_MQOWriter::makeLines()
{
    if (!faceSet) return false;
    char line[256];  // three floats at "%.4f" need at most 150
    vertexLines.clear();
    for (int i = 0; i < faceSet->getVertexCount(); ++i) {
        const zj_Vector p = faceSet->getVertex(i);
        std::snprintf(line, sizeof line, "\t\t%.4f %.4f %.4f", p.x, p.y, p.z);
        vertexLines.emplace_back(line);
    }
    faceLines.clear();
    for (int i = 0; i < faceSet->getFaceCount(); ++i) {
        const std::vector<int> c = faceSet->getFaceIndices(i);
        if (c.size() == 3)
            std::snprintf(line, sizeof line, "\t\t3 V(%d %d %d) M(-1)", c[2], c[1], c[0]);
        else if (c.size() == 4)
            std::snprintf(line, sizeof line, "\t\t4 V(%d %d %d %d) M(-1)", c[3], c[2], c[1], c[0]);
        else
            continue;
        faceLines.emplace_back(line);
    }
    return true;
}

bool zj_MQOWriter::writeMQOFile(const std::string& fileName)
{
    zj_FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    if (!makeLines()) return false;
    std::FILE* f = file.get();
    std::fputs("Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"obj1\" {\n", f);
    std::fprintf(f, "\tvertex %d {\n", int(vertexLines.size()));
    for (const std::string& l : vertexLines) std::fprintf(f, "%s\n", l.c_str());
    std::fputs("\t}\n", f);
    std::fprintf(f, "\tface %d {\n", int(faceLines.size()));
    for (const std::string& l : faceLines) std::fprintf(f, "%s\n", l.c_str());
    std::fputs("\t}\n}\nEof\n", f);
    return zj_detail::finishWrite(file);
}
