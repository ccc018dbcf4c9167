#include "format/zj_3DCParser.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

namespace {

bool holds(const std::string& line, const char* word)
{
    return line.find(word) != std::string::npos;
}

// One "Pgon" line: numbers separated by commas from `at` on, each mapped through the
// position map to a 1-based index. False for a number naming no "Posn" line.
bool readPolygon(const std::string& line, size_t at, const std::vector<int>& map,
                 std::vector<int>& polygon)
{
    const char* text = line.c_str();
    size_t pos = at;
    for (;;) {
        if (pos > line.size()) pos = line.size();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(text + pos, &end, 10);
        if (value < 0 || uint64_t(value) >= map.size()) return false;
        polygon.push_back(map[size_t(value)] + 1);
        pos = size_t(end - text);
        if (pos >= line.size() || line[pos] != ',') return true;
        ++pos;
    }
}

}  // namespace

bool zj_3DCParser::read3DCFile(const std::string& fileName, bool merge)
{
    if (!target) return false;
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    std::FILE* f = in.get();

    std::string line;
    if (!zj_detail::readFixedLine(f, 255, line) || line.compare(0, 3, "3DC") != 0) return false;

    // Vertex pass. map[k] is the 0-based position the k-th "Posn" line ended up at.
    std::vector<zj_Vector> positions;
    std::vector<int> map;
    zj_VertexSet merged;
    int depth = 0;
    size_t groupBase = 0;
    while (zj_detail::readFixedLine(f, 511, line)) {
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
            const zj_Vector p = zj_detail::positionFromTokens(zj_detail::textFrom(line, first));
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

    std::rewind(f);
    std::vector<std::vector<int>> faces;
    int size = -1;
    bool open = false;
    while (zj_detail::readFixedLine(f, 511, line)) {
        if (holds(line, "Pgns")) {
            open = true;
            continue;
        }
        if (!open) continue;
        size_t at;
        if ((at = line.find("PgSz")) != std::string::npos) {
            size = parseInt(zj_detail::firstTokens(zj_detail::textFrom(line, at + 5), 1)[0]);
        } else if ((at = line.find("Pgon")) != std::string::npos) {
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
