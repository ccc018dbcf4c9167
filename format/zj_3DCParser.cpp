#include "format/zj_3DCParser.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

namespace {

bool holds(std::string_view line, const char* word) { return line.find(word) != std::string_view::npos; }

// One "Pgon" line: numbers separated by commas from `at` on, each mapped through the
// position map to a 1-based index. False for a number naming no "Posn" line.
bool readPolygon(std::string_view line, size_t at, const std::vector<int>& map, std::vector<int>& polygon) {
    size_t pos = at;
    for (;;) {
        if (pos > line.size()) pos = line.size();
        // strtol's reach: white space, a sign, digits; nothing converted reads as 0.
        size_t end = pos;
        while (end < line.size() && (line[end] == ' ' || (line[end] >= '\t' && line[end] <= '\r'))) ++end;
        size_t digits = end;
        if (digits < line.size() && (line[digits] == '+' || line[digits] == '-')) ++digits;
        size_t stop = digits;
        while (stop < line.size() && line[stop] >= '0' && line[stop] <= '9') ++stop;
        const int value = zj_detail::toInt(line.substr(pos, stop - pos));
        if (value < 0 || uint64_t(value) >= map.size()) return false;
        polygon.push_back(map[size_t(value)] + 1);
        pos = stop > digits ? stop : pos;
        if (pos >= line.size() || line[pos] != ',') return true;
        ++pos;
    }
}

}  // namespace

bool zj_3DCParser::read3DCFile(const std::string& fileName, bool merge) {
    if (!target) return false;
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    std::FILE* f = in.get();

    zj_detail::LineReader lines(f);
    std::string_view line;
    if (!lines.next(255, line) || line.substr(0, 3) != "3DC") return false;

    // Vertex pass. map[k] is the 0-based position the k-th "Posn" line ended up at.
    std::vector<zj_Vector> positions;
    std::vector<int> map;
    zj_VertexSet merged;
    int depth = 0;
    size_t groupBase = 0;
    while (lines.next(511, line)) {
        if (depth == 0) {
            if (holds(line, "Vrts")) {
                depth = 1;
            } else if (holds(line, "vmda")) {
                groupBase = positions.size();
                merged.clear();
            }
            continue;
        }
        if (holds(line, "VerS")) {
            ++depth;
        } else if (holds(line, "Posn")) {
            const size_t first = line.find_first_of("0123456789-.");
            const zj_Vector p = zj_detail::positionFromTokens(zj_detail::viewFrom(line, first));
            if (!merge) {
                map.push_back(int(positions.size()));
                positions.push_back(p);
                continue;
            }
            // IDs of the set count from the group's first position, so an ID that is not
            // new always names a position already stored.
            const size_t m = size_t(merged.insertVertex(p)) + groupBase - 1;
            if (m == positions.size()) positions.push_back(p);
            map.push_back(int(m));
        } else if (holds(line, "}")) {
            --depth;
        }
    }

    lines.rewind();
    std::vector<std::vector<int>> faces;
    int size = -1;
    bool open = false;
    while (lines.next(511, line)) {
        if (holds(line, "Pgns")) {
            open = true;
            continue;
        }
        if (!open) continue;
        size_t at;
        if ((at = line.find("PgSz")) != std::string_view::npos) {
            size = zj_detail::toInt(zj_detail::firstToken(zj_detail::viewFrom(line, at + 5)));
        } else if ((at = line.find("Pgon")) != std::string_view::npos) {
            std::vector<int> polygon;
            if (!readPolygon(line, at + 5, map, polygon)) return false;
            if (int64_t(polygon.size()) != size) return false;
            faces.push_back(std::move(polygon));
        } else if (holds(line, "}")) {
            open = false;
        }
    }
    in.reset();

    target->prepareBuild();
    return target->buildFromLists(&positions, &faces, nullptr, merge);
}
