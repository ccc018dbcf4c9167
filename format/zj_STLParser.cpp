#include "format/zj_STLParser.h"

#include <vector>

#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

bool zj_STLParser::readSTLFile(const std::string& fileName, bool merge, double /*tolerance*/)
{
    if (!target) return false;
    target->prepareBuild();
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;

    std::string line;
    if (!zj_detail::readFixedLine(in.get(), 511, line)) return false;
    toLower(&line);
    if (line.find("solid") == std::string::npos) return false;

    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
    std::vector<int> facet;
    bool facetOpen = false;
    zj_VertexSet merged;
    while (zj_detail::readFixedLine(in.get(), 511, line)) {
        toLower(&line);
        if (line.find("outer") != std::string::npos) {
            if (facetOpen) return false;
            facetOpen = true;
            facet.clear();
        } else if (line.find("endloop") != std::string::npos) {
            if (!facetOpen) return false;
            faces.push_back(facet);
            facetOpen = false;
        } else if (facetOpen) {
            const size_t at = line.find("vertex");
            if (at == std::string::npos) continue;
            const zj_Vector p = zj_detail::positionFromTokens(zj_detail::textFrom(line, at + 7));
            if (!merge) {
                positions.push_back(p);
                facet.push_back(int(positions.size()));
                continue;
            }
            const int id = merged.insertVertex(p);
            if (size_t(id) == positions.size() + 1) positions.push_back(p);
            facet.push_back(id);
        }
    }
    if (facetOpen) return false;
    in.reset();
    return target->buildFromLists(&positions, &faces, nullptr, merge);
}
