#include "format/zj_SMFParser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "shape/zj_ParserData.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The indices of one face line whose first non-blank character is 'f' at `f`, in file
// order. False when the line holds no digit at all; such a line names no face.
bool readFaceIndices(std::string_view line, size_t f, std::vector<int>& face, int& lowest) {
    // The index area ends after the last digit at or before the first comma after the 'f'
    // (after the line's last digit when there is no comma): whatever follows a comma is not
    // part of the face.
    const size_t comma = line.find(',', f + 1);
    const size_t limit = comma == std::string_view::npos ? line.size() : comma + 1;
    size_t areaEnd = std::string_view::npos;
    for (size_t i = f + 1; i < limit; ++i)
        if (isDigit(line[i])) areaEnd = i + 1;
    if (areaEnd == std::string_view::npos) return false;

    size_t at = f + 1;
    for (;;) {
        while (at < line.size() && !isDigit(line[at])) ++at;
        if (at >= line.size()) break;
        size_t stop = line.find_first_of(" ,", at);
        if (stop == std::string_view::npos) stop = line.size();
        const int value = zj_detail::toInt(line.substr(at, stop - at));
        face.push_back(value);
        lowest = std::min(lowest, value);
        if (stop >= areaEnd) break;
        at = stop + 1;
    }
    return true;
}

}  // namespace

bool zj_SMFParser::readSMFFile(const std::string& fileName) {
    if (!target) return false;
    target->prepareBuild();
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;

    zj_detail::LineReader lines(in.get());
    std::string_view line;
    bool seenVertices = false, seenFaces = false;
    while (!(seenVertices && seenFaces) && lines.next(500, line)) {
        if (line.find("#$vertices") != std::string_view::npos) seenVertices = true;
        if (line.find("#$faces") != std::string_view::npos) seenFaces = true;
    }
    if (!(seenVertices && seenFaces)) return false;

    lines.rewind();
    int vertexCount = 0, faceCount = 0;
    while (lines.next(511, line)) {
        zj_detail::TokenCursor t(line);
        const std::string_view first = t.next();
        if (first == "#$vertices") vertexCount = zj_detail::toInt(t.next());
        if (first == "#$faces") faceCount = zj_detail::toInt(t.next());
    }

    // The counts only decide when a pass is satisfied; nothing is sized by them.
    lines.rewind();
    std::vector<zj_Vector> positions;
    bool enoughVertices = false;
    while (lines.next(511, line)) {
        zj_detail::TokenCursor t(line);
        if (t.next() == "v") positions.push_back(zj_detail::positionFromTokens(t.rest()));
        if (int64_t(positions.size()) == vertexCount) enoughVertices = true;
    }
    if (!enoughVertices) return false;

    lines.rewind();
    std::vector<std::vector<int>> faces;
    int lowest = 1;
    bool complete = false;
    while (!complete && lines.next(255, line)) {
        const size_t f = line.find_first_not_of(" \t");
        if (f == std::string_view::npos || line[f] != 'f') continue;
        std::vector<int> face;
        if (!readFaceIndices(line, f, face, lowest)) continue;
        std::reverse(face.begin(), face.end());
        faces.push_back(std::move(face));
        if (int64_t(faces.size()) == faceCount) complete = true;
    }
    if (!complete) return false;
    in.reset();

    // Files that count from 0 are moved to 1-based indices; values are never negative, so
    // only an index 0 triggers this.
    const int64_t shift = lowest < 1 ? int64_t(1) - lowest : 0;
    if (!zj_detail::shiftAndCheckFaces(faces, shift, positions.size())) return false;
    return target->buildFromLists(&positions, &faces, nullptr, true);
}
