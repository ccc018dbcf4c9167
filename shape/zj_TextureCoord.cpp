/*
 * Tolerant coordinate equality; (0, 0) against (2e-6, 0) gives 4e-12, so unequal.
 */
#include "shape/zj_TextureCoord.h"

bool operator==(const zj_TextureCoord& a, const zj_TextureCoord& b) {
    const float du = a.u - b.u;
    const float dv = a.v - b.v;
    return double(du) * du + double(dv) * dv < 1e-12;
}
