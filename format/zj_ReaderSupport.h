#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/zj_Vector.h"

namespace zj_detail {

// Adds `shift` to every index and checks that each then names one of `vertexCount`
// 1-based vertices: an index read from a file is never handed on unchecked. False, with
// the faces partly shifted, when one does not.
bool shiftAndCheckFaces(std::vector<std::vector<int>>& faces, int64_t shift,
                        std::size_t vertexCount);

// Position read from the first three tokens of `text`.
zj_Vector positionFromTokens(const std::string& text);

}  // namespace zj_detail
