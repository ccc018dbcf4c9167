#include "format/zj_VertexSet.h"

void zj_VertexSet::clear()
{
    positions.clear();
    ids.clear();
}

int zj_VertexSet::compareVertex(const zj_Vector& a, const zj_Vector& b)
{
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

int zj_VertexSet::insertAt(int index, const zj_Vector& position)
{
    positions.insert(positions.begin() + index, position);
    const int id = int(positions.size());
    ids.insert(ids.begin() + index, id);
    return id;
}

int zj_VertexSet::insertVertex(const zj_Vector& v, int low, int high)
{
    const int last = size() - 1;
    if (last < 0) return insertAt(0, v);
    if (low < 0) low = 0;
    if (high > last) high = last;
    if (low > high) low = high;

    // The search as a loop: each step keeps low <= high and narrows the range.
    for (;;) {
        if (low == high) {
            const int c = compareVertex(v, positions[low]);
            if (c == 0) return ids[low];
            return insertAt(c < 0 ? low : low + 1, v);
        }
        if (high == low + 1) {
            const int c = compareVertex(v, positions[low]);
            if (c == 0) return ids[low];
            if (c < 0) return insertAt(low, v);
            low = high;
            continue;
        }
        const int mid = low + (high - low) / 2;
        const int c = compareVertex(v, positions[mid]);
        if (c == 0) return ids[mid];
        if (c < 0)
            high = mid;
        else
            low = mid;
    }
}
