/*
 * Adapters that turn vertex indices of any base into the 1-based face lists buildFromLists takes,
 * adding 1 - base to each index and then handing the lists to the receiver's own build with no
 * material IDs and build flag true.
 */
#include "shape/zj_ParserData.h"

#include <cstdint>

zj_ParserData::~zj_ParserData() = default;

void zj_ParserData::buildFromRebasedLists(const std::vector<zj_Vector>* positions,
                                          std::vector<std::vector<int>>* faces, int base) {
    if (!positions || !faces) return;
    // Computed in 64 bits so that an extreme base cannot overflow; an index that leaves the
    // int range is pinned to a value no face set accepts.
    const int64_t shift = int64_t(1) - base;
    for (std::vector<int>& face : *faces) {
        for (int& index : face) {
            const int64_t rebased = index + shift;
            index = (rebased < INT32_MIN || rebased > INT32_MAX) ? -1 : int(rebased);
        }
    }
    buildFromLists(positions, faces, nullptr, true);
}

void zj_ParserData::buildFromArrays(int faceCount, int cornersPerFace, const int indices[], int vertexCount,
                                    const zj_Vector positions[], int base) {
    // The arrays may be null only when nothing would be read from them: no faces or zero corners
    // per face, or no vertices.
    if (faceCount < 0 || cornersPerFace < 0 || vertexCount < 0) return;
    if ((faceCount > 0 && cornersPerFace > 0 && !indices) || (vertexCount > 0 && !positions)) return;

    std::vector<zj_Vector> positionList(positions, positions + vertexCount);
    std::vector<std::vector<int>> faceList(faceCount);
    const int64_t shift = int64_t(1) - base;
    const int* next = indices;
    for (std::vector<int>& face : faceList) {
        face.reserve(cornersPerFace);
        // indices is read as faceCount x cornersPerFace consecutive entries; with base 0 the index
        // 0 becomes 1, and with base 1 every index stays as it is.
        for (int k = 0; k < cornersPerFace; ++k, ++next) {
            const int64_t rebased = *next + shift;
            face.push_back((rebased < INT32_MIN || rebased > INT32_MAX) ? -1 : int(rebased));
        }
    }
    buildFromLists(&positionList, &faceList, nullptr, true);
}
