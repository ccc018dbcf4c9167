#pragma once

#include <vector>

#include "core/zj_Vector.h"

// Duplicate filter of the model readers: keeps the positions inserted so far sorted by the
// tolerant zj_Vector ordering and answers, for each new position, the ID of an equal one
// already stored or a fresh ID. IDs run from 1 in order of first insertion, so a reader that
// appends every new position to its own list finds the position's 1-based index there equal
// to its ID.
class zj_VertexSet {
public:
    zj_VertexSet() = default;
    ~zj_VertexSet() = default;

    // Forgets every position; the next one inserted gets ID 1 again.
    void clear();
    int size() const { return int(positions.size()); }

    // -1, 0 or 1 by the zj_Vector ordering (components within 1e-12 count as equal).
    static int compareVertex(const zj_Vector& a, const zj_Vector& b);

    // The ID of `position`: found by a binary search over indices low ... high (callers pass
    // 0 and size() - 1), whose probing order decides which stored position counts as equal
    // under the tolerance; a position found equal to none is stored and gets ID size().
    // Bounds outside the stored range are pulled back into it.
    int insertVertex(const zj_Vector& position, int low, int high);
    // insertVertex over the whole set.
    int insertVertex(const zj_Vector& position) { return insertVertex(position, 0, size() - 1); }

private:
    int insertAt(int index, const zj_Vector& position);

    std::vector<zj_Vector> positions;  // ascending
    std::vector<int> ids;              // ids[i] belongs to positions[i]
};
