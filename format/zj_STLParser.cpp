#include "format/zj_STLParser.h"

#include <string_view>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

namespace {

bool sameLowered(std::string_view token, std::string_view lowerWord)
{
    if (token.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        char c = token[i];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// The keywords of one line. They are whole tokens in any case, so a solid named
// "router_2" or "vertex_solid" is no "outer" or "vertex" line.
struct Keywords {
    bool outer = false, endloop = false, endsolid = false;
    std::size_t vertex = std::string_view::npos;  // where the first "vertex" starts

    explicit Keywords(std::string_view line)
    {
        zj_detail::TokenCursor tokens(line);
        for (std::string_view t = tokens.next(); !t.empty(); t = tokens.next()) {
            switch (t.size()) {
            case 5: outer = outer || sameLowered(t, "outer"); break;
            case 6:
                if (vertex == std::string_view::npos && sameLowered(t, "vertex"))
                    vertex = std::size_t(t.data() - line.data());
                break;
            case 7: endloop = endloop || sameLowered(t, "endloop"); break;
            case 8: endsolid = endsolid || sameLowered(t, "endsolid"); break;
            default: break;
            }
        }
    }
};

bool holdsSolid(std::string_view line)
{
    zj_detail::TokenCursor tokens(line);
    for (std::string_view t = tokens.next(); !t.empty(); t = tokens.next())
        if (sameLowered(t, "solid")) return true;
    return false;
}

}  // namespace

bool zj_STLParser::readSTLFile(const std::string& fileName, bool merge, double /*tolerance*/)
{
    if (!target) return false;
    target->prepareBuild();
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    zj_detail::LineReader lines(in.get());

    std::string_view line;
    if (!lines.next(511, line) || !holdsSolid(line)) return false;

    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
    std::vector<int> facet;
    bool facetOpen = false, ended = false;
    zj_VertexSet merged;
    while (lines.next(511, line)) {
        const Keywords k(line);
        ended = ended || k.endsolid;
        if (k.outer) {
            if (facetOpen) return false;
            facetOpen = true;
            facet.clear();
        } else if (k.endloop) {
            if (!facetOpen) return false;
            faces.push_back(facet);
            facetOpen = false;
        } else if (facetOpen && k.vertex != std::string_view::npos) {
            const std::size_t from = k.vertex + 7;
            const zj_Vector p = zj_detail::positionFromTokens(
                from < line.size() ? line.substr(from) : std::string_view());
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
    // A binary file whose header happens to start with "solid" holds NUL bytes or at least
    // no "endsolid" (which may stand on the unterminated last line): it is not ASCII STL.
    if (lines.sawNulByte()) return false;
    if (!ended && !Keywords(lines.droppedTail()).endsolid) return false;
    in.reset();
    return target->buildFromLists(&positions, &faces, nullptr, merge);
}
