/*
 * Checked storage for one skin weight record. setCount sizes the parallel index and weight lists,
 * and every accessor tests its index against count, so calls made before setCount store nothing
 * and read -1.
 */
#include "format/zj_D3DXSkinWeight.h"

void zj_D3DXSkinWeight::setCount(int n) {
    if (n <= 0) return;
    count = n;
    indices.resize(size_t(n), 0);
    weights.resize(size_t(n), 0.0);
}

void zj_D3DXSkinWeight::setIndex(int i, int vertex) {
    if (i >= 0 && i < count) indices[size_t(i)] = vertex;
}

void zj_D3DXSkinWeight::setWeight(int i, double w) {
    if (i >= 0 && i < count) weights[size_t(i)] = w;
}

int zj_D3DXSkinWeight::getIndex(int i) const { return i >= 0 && i < count ? indices[size_t(i)] : -1; }

double zj_D3DXSkinWeight::getWeight(int i) const { return i >= 0 && i < count ? weights[size_t(i)] : -1.0; }

void zj_D3DXSkinWeight::setOffsetElement(unsigned row, unsigned column, double value) {
    if (row > 3 || column > 3) return;
    offset[int(row)][int(column)] = value;
}
