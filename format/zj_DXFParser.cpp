#include "format/zj_DXFParser.h"

#include <vector>

#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

namespace {

bool hasWord(const std::string& line, const char* word)
{
    return zj_ParserBase::findWord(line, word, 0) >= 0;
}

bool readLowered(std::FILE* f, std::string& line)
{
    if (!zj_detail::readFixedLine(f, 511, line)) return false;
    zj_ParserBase::toLower(&line);
    return true;
}

// The header test: some 3DFACE whose first 10 code is followed, two lines on, by a 20 code
// and, two lines further, by a 30 code.
bool hasFaceHeader(std::FILE* f)
{
    std::string line;
    bool face = false;
    while (!face && readLowered(f, line)) face = hasWord(line, "3dface");
    if (!face) return false;
    bool x = false;
    while (!x && readLowered(f, line)) x = hasWord(line, "10");
    if (!x) return false;
    for (const char* code : {"20", "30"}) {
        if (!readLowered(f, line) || !readLowered(f, line) || !hasWord(line, code)) return false;
    }
    return true;
}

}  // namespace

int zj_DXFParser::getCornerCount(const zj_Vector corners[4], bool fourthCorner)
{
    if (!fourthCorner || corners[2] == corners[3]) return 3;
    return 4;
}

bool zj_DXFParser::readDXFFile(const std::string& fileName, bool merge)
{
    if (!target) return false;
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    std::FILE* f = in.get();
    if (!hasFaceHeader(f)) return false;
    std::rewind(f);

    static const char* const kCodes[12] = {"10", "20", "30", "11", "21", "31",
                                           "12", "22", "32", "13", "23", "33"};
    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
    zj_VertexSet merged;
    zj_Vector corners[4];
    bool inEntity = false, fourth = false;
    std::string line, value;
    while (readLowered(f, line)) {
        if (!inEntity) {
            if (hasWord(line, "3dface")) {
                inEntity = true;
                fourth = false;
            }
            continue;
        }
        if (hasWord(line, "0")) {
            std::vector<int> face;
            const int count = getCornerCount(corners, fourth);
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
        if (!zj_detail::readFixedLine(f, 511, value)) break;
        for (int c = 0; c < 12; ++c) {
            if (!hasWord(line, kCodes[c])) continue;
            const double v = parseDouble(zj_detail::firstTokens(value, 1)[0]);
            zj_Vector& corner = corners[c / 3];
            if (c % 3 == 0) corner.x = v;
            if (c % 3 == 1) corner.y = v;
            if (c % 3 == 2) corner.z = v;
            if (c >= 9) fourth = true;
            break;
        }
    }
    in.reset();

    target->prepareBuild();
    return target->buildFromLists(&positions, &faces, nullptr, merge);
}
