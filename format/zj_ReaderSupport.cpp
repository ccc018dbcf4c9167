#include "format/zj_ReaderSupport.h"

#include "format/zj_ParserBase.h"

namespace zj_detail {

bool shiftAndCheckFaces(std::vector<std::vector<int>>& faces, int64_t shift,
                        std::size_t vertexCount)
{
    for (std::vector<int>& face : faces) {
        for (int& index : face) {
            const int64_t moved = int64_t(index) + shift;
            if (moved < 1 || uint64_t(moved) > uint64_t(vertexCount)) return false;
            index = int(moved);
        }
    }
    return true;
}

zj_Vector positionFromTokens(const std::string& text)
{
    const std::vector<std::string> t = firstTokens(text, 3);
    return zj_Vector(zj_ParserBase::parseDouble(t[0]), zj_ParserBase::parseDouble(t[1]),
                     zj_ParserBase::parseDouble(t[2]));
}

}  // namespace zj_detail
