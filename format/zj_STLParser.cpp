#include "format/zj_STLParser.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

namespace {

bool sameLowered(std::string_view token, std::string_view lowerWord) {
    if (token.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        char c = token[i];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// The keywords of one line. They are whole tokens in any case, so a solid named
// "router_2" or "vertex_solid" is no "outer" or "vertex" line. The numbers of the three
// tokens after the first "vertex" are kept: they are the first three tokens of the text 7
// characters after its start, since a separator or the line's end follows the keyword.
struct Keywords {
    bool outer = false, endloop = false, endsolid = false, vertex = false;
    double numbers[3] = {0, 0, 0};

    explicit Keywords(std::string_view line) {
        zj_detail::TokenCursor tokens(line);
        for (std::string_view t = tokens.next(); !t.empty(); t = tokens.next()) see(t, tokens);
    }

    void see(std::string_view t, zj_detail::TokenCursor& tokens) {
        const char c = t[0];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return;
        switch (t.size()) {
        case 5: outer = outer || sameLowered(t, "outer"); break;
        case 6:
            if (!vertex && sameLowered(t, "vertex")) {
                vertex = true;
                // The numbers' tokens count as keywords too, in a malformed line.
                std::string_view taken[3];
                for (int k = 0; k < 3; ++k) numbers[k] = tokens.nextNumber(taken[k]);
                for (const std::string_view& n : taken)
                    if (!n.empty()) see(n, tokens);
            }
            break;
        case 7: endloop = endloop || sameLowered(t, "endloop"); break;
        case 8: endsolid = endsolid || sameLowered(t, "endsolid"); break;
        default: break;
        }
    }
};

bool holdsSolid(std::string_view line) {
    zj_detail::TokenCursor tokens(line);
    for (std::string_view t = tokens.next(); !t.empty(); t = tokens.next())
        if (sameLowered(t, "solid")) return true;
    return false;
}

}  // namespace

bool zj_STLParser::readSTLFile(const std::string& fileName, bool merge, double /*tolerance*/) {
    if (!target) return false;
    target->prepareBuild();
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    zj_detail::LineReader lines(in.get());

    std::string_view line;
    if (!lines.next(511, line) || !holdsSolid(line)) return false;

    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
    // A corner takes some 60 bytes of a usual file ("vertex" line and a third of the facet
    // lines around it); room for that many spares the copying of growing lists. What is
    // reserved stays in proportion to the file, and untouched room costs no memory.
    const uint64_t corners = lines.streamSize() / 60;
    if (!merge) positions.reserve(size_t(corners));
    faces.reserve(size_t(corners / 3));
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
        } else if (facetOpen && k.vertex) {
            const zj_Vector p(k.numbers[0], k.numbers[1], k.numbers[2]);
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
