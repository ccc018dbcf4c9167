#include "format/zj_HRCHParser.h"

#include <cstdint>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "shape/zj_ParserData.h"

namespace {

bool holds(const std::string& line, const char* word)
{
    return line.find(word) != std::string::npos;
}

// The number in the first token of the text `offset` characters after the start of `word`.
int numberAfter(const std::string& line, const char* word, size_t offset)
{
    const size_t at = line.find(word);
    return zj_ParserBase::parseInt(
        zj_detail::firstTokens(zj_detail::textFrom(line, at + offset), 1)[0]);
}

}  // namespace

bool zj_HRCHParser::readHRCHFile(const std::string& fileName)
{
    if (!target) return false;
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    std::FILE* f = in.get();

    std::string line;
    if (!zj_detail::readFixedLine(f, 511, line)) return false;
    if (line.compare(0, 39, "HRCH: Softimage 4D Creative Environment") != 0) return false;

    // Vertex block. Counts only decide whether the block matches; nothing is sized by them.
    std::vector<zj_Vector> positions;
    bool found = false;
    while (!found && zj_detail::readFixedLine(f, 511, line)) found = holds(line, "vertices");
    if (!found) return false;
    const int vertexCount = numberAfter(line, "vertices", 8);
    zj_detail::readFixedLine(f, 511, line);  // the opening brace
    while (zj_detail::readFixedLine(f, 511, line)) {
        if (holds(line, "}")) {
            zj_detail::readFixedLine(f, 511, line);
            break;
        }
        // Only position lines belong here; anything else is passed over.
        const size_t at = line.find("position");
        if (at == std::string::npos) continue;
        positions.push_back(zj_detail::positionFromTokens(zj_detail::textFrom(line, at + 9)));
    }
    if (int64_t(positions.size()) != vertexCount) return false;

    // Polygon block.
    found = false;
    while (!found && zj_detail::readFixedLine(f, 511, line)) found = holds(line, "polygons");
    if (!found) return false;
    const int polygonCount = numberAfter(line, "polygons", 9);
    zj_detail::readFixedLine(f, 511, line);
    std::vector<std::vector<int>> faces;
    while (zj_detail::readFixedLine(f, 511, line)) {
        if (holds(line, "}")) break;
        if (!holds(line, "nodes")) continue;
        const int size = numberAfter(line, "nodes", 6);
        std::vector<int> polygon;
        if (!zj_detail::readFixedLine(f, 511, line)) return false;
        bool closed = false;
        while (!closed && zj_detail::readFixedLine(f, 511, line)) {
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
