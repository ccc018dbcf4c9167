#include "format/zj_HRCHParser.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "shape/zj_ParserData.h"

namespace {

bool holds(std::string_view line, const char* word) { return line.find(word) != std::string_view::npos; }

// The number in the first token of the text `offset` characters after the start of `word`.
int numberAfter(std::string_view line, const char* word, size_t offset) {
    const size_t at = line.find(word);
    return zj_detail::toInt(zj_detail::firstToken(zj_detail::viewFrom(line, at + offset)));
}

}  // namespace

bool zj_HRCHParser::readHRCHFile(const std::string& fileName) {
    if (!target) return false;
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    std::FILE* f = in.get();

    zj_detail::LineReader lines(f);
    std::string_view line;
    if (!lines.next(511, line)) return false;
    if (line.compare(0, 39, "HRCH: Softimage 4D Creative Environment") != 0) return false;

    // Vertex block. Counts only decide whether the block matches; nothing is sized by them.
    std::vector<zj_Vector> positions;
    bool found = false;
    while (!found && lines.next(511, line)) found = holds(line, "vertices");
    if (!found) return false;
    const int vertexCount = numberAfter(line, "vertices", 8);
    lines.next(511, line);  // the opening brace
    while (lines.next(511, line)) {
        if (holds(line, "}")) {
            lines.next(511, line);
            break;
        }
        // Only position lines belong here; anything else is passed over.
        const size_t at = line.find("position");
        if (at == std::string_view::npos) continue;
        positions.push_back(zj_detail::positionFromTokens(zj_detail::viewFrom(line, at + 9)));
    }
    if (int64_t(positions.size()) != vertexCount) return false;

    // Polygon block.
    found = false;
    while (!found && lines.next(511, line)) found = holds(line, "polygons");
    if (!found) return false;
    const int polygonCount = numberAfter(line, "polygons", 9);
    lines.next(511, line);
    std::vector<std::vector<int>> faces;
    while (lines.next(511, line)) {
        if (holds(line, "}")) break;
        if (!holds(line, "nodes")) continue;
        const int size = numberAfter(line, "nodes", 6);
        std::vector<int> polygon;
        if (!lines.next(511, line)) return false;
        bool closed = false;
        while (!closed && lines.next(511, line)) {
            if (holds(line, "vertex")) {
                // 0-based in the file; kept in 64 bits until it has been checked.
                const int64_t index = int64_t(numberAfter(line, "vertex", 7)) + 1;
                if (index < 1 || uint64_t(index) > positions.size()) return false;
                polygon.push_back(int(index));
                if (int64_t(polygon.size()) > int64_t(size)) return false;
            }
            closed = holds(line, "}");
        }
        if (!closed || int64_t(polygon.size()) != size) return false;
        faces.push_back(std::move(polygon));
    }
    if (int64_t(faces.size()) != polygonCount) return false;
    in.reset();

    target->prepareBuild();
    return target->buildFromLists(&positions, &faces, nullptr, true);
}
