#pragma once

#include "core/zj_Matrix.h"
#include "core/zj_Vector.h"

namespace zj_detail {

// The matrix with a, b and c as its first three columns and the identity's last row and
// column: it takes coordinates in the basis (a, b, c) to the vector they stand for, and its
// inverse takes a vector to those coordinates.
inline zj_Matrix columnMatrix(const zj_Vector& a, const zj_Vector& b, const zj_Vector& c) {
    zj_Matrix m;
    m[0][0] = a.x;
    m[0][1] = b.x;
    m[0][2] = c.x;
    m[1][0] = a.y;
    m[1][1] = b.y;
    m[1][2] = c.y;
    m[2][0] = a.z;
    m[2][1] = b.z;
    m[2][2] = c.z;
    return m;
}

}  // namespace zj_detail
