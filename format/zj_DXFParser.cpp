#include "format/zj_DXFParser.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

namespace {

using zj_detail::holdsWord;

// Code lines and entity names are matched as if lowered; only "3dface" has letters.
bool holdsLowered(std::string_view line, std::string_view word) { return holdsWord(line, word, true); }

// The header test: some 3DFACE whose first 10 code is followed, two lines on, by a 20 code
// and, two lines further, by a 30 code.
bool hasFaceHeader(zj_detail::LineReader& lines) {
    std::string_view line;
    bool face = false;
    while (!face && lines.next(511, line)) face = holdsLowered(line, "3dface");
    if (!face) return false;
    bool x = false;
    while (!x && lines.next(511, line)) x = holdsWord(line, "10");
    if (!x) return false;
    for (const char* code : {"20", "30"}) {
        if (!lines.next(511, line) || !lines.next(511, line) || !holdsWord(line, code)) return false;
    }
    return true;
}

// The one word of a code line, the usual form; empty when the line holds none or more than
// one, or a brace or bracket (which also bound words): the word searches decide those.
std::string_view singleWord(std::string_view line) {
    zj_detail::TokenCursor words(line);
    const std::string_view first = words.next();
    if (!words.next().empty()) return {};
    for (char c : first)
        if (c == '{' || c == '}' || c == '[' || c == ']') return {};
    return first;
}

// The index (0 to 11, in the order 10 20 30 11 21 31 12 22 32 13 23 33) of the first
// coordinate code the line holds as a word; -1 for none.
int coordinateCode(std::string_view line, std::string_view word) {
    static const char* const kCodes[12] = {"10", "20", "30", "11", "21", "31",
                                           "12", "22", "32", "13", "23", "33"};
    if (!word.empty()) {
        if (word.size() != 2 || word[0] < '1' || word[0] > '3' || word[1] < '0' || word[1] > '3') return -1;
        return (word[1] - '0') * 3 + (word[0] - '1');
    }
    for (int c = 0; c < 12; ++c)
        if (holdsWord(line, kCodes[c])) return c;
    return -1;
}

}  // namespace

int zj_DXFParser::getCornerCount(const zj_Vector corners[4], bool fourthCorner) {
    if (!fourthCorner || corners[2] == corners[3]) return 3;
    return 4;
}

bool zj_DXFParser::readDXFFile(const std::string& fileName, bool merge) {
    if (!target) return false;
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    zj_detail::LineReader lines(in.get());
    if (!hasFaceHeader(lines)) return false;
    lines.rewind();

    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
    // A corner takes some 40 bytes of a 3DFACE (three code and value line pairs); the room
    // stays in proportion to the file.
    const uint64_t cornerRoom = lines.streamSize() / 40;
    if (!merge) positions.reserve(size_t(cornerRoom));
    faces.reserve(size_t(cornerRoom / 4));
    zj_VertexSet merged;
    zj_Vector corners[4];
    bool inEntity = false, fourth = false;
    std::string_view line, value;
    while (lines.next(511, line)) {
        if (!inEntity) {
            if (holdsLowered(line, "3dface")) {
                inEntity = true;
                fourth = false;
            }
            continue;
        }
        const std::string_view word = singleWord(line);
        if (word.empty() ? holdsWord(line, "0") : word == "0") {
            std::vector<int> face;
            const int count = getCornerCount(corners, fourth);
            face.reserve(size_t(count));
            for (int k = 0; k < count; ++k) {
                if (!merge) {
                    positions.push_back(corners[k]);
                    face.push_back(int(positions.size()));
                    continue;
                }
                const int id = merged.insertVertex(corners[k]);
                if (size_t(id) == positions.size() + 1) positions.push_back(corners[k]);
                face.push_back(id);
            }
            faces.push_back(std::move(face));
            inEntity = false;
            fourth = false;
            continue;
        }
        const int c = coordinateCode(line, word);
        if (!lines.next(511, value)) break;
        if (c < 0) continue;
        std::string_view token;
        const double v = zj_detail::TokenCursor(value).nextNumber(token);
        zj_Vector& corner = corners[c / 3];
        if (c % 3 == 0) corner.x = v;
        if (c % 3 == 1) corner.y = v;
        if (c % 3 == 2) corner.z = v;
        if (c >= 9) fourth = true;
    }
    in.reset();

    target->prepareBuild();
    return target->buildFromLists(&positions, &faces, nullptr, merge);
}
