/*
 * Point set storage: zj_VertexBlock hands out IDs and keeps each position at slot ID, while
 * zj_Point keeps per-ID draw flags and colour IDs beside it, plus tallies of hidden and coloured
 * points that its setters keep in step with each change.
 */
#include "shape/zj_Point.h"

#include "core/zj_BaseObject.h"

int zj_VertexBlock::push(const zj_Vector& position) {
    const int id = ids.allocate();
    // Capacity 0 cannot double, so it starts at 1; pushes of IDs 0, 1, 2 and 4 then give
    // capacities 1, 2, 4 and 8.
    if (capacity == 0) {
        capacity = 1;
    }
    // A new ID lies at most one past the highest, so one doubling makes room; the loop only
    // guards the invariant.
    while (id >= capacity) capacity *= 2;
    if (positions.size() < size_t(capacity)) positions.resize(size_t(capacity));
    positions[id] = position;
    return id;
}

zj_Point::zj_Point(const std::vector<zj_Vector>* points) : zj_Shape(ZJ_SHAPE) {
    setObjectType(ZJ_POINT);
    setMatAdmin(&palette);
    setVertices(points);
}

zj_Point::~zj_Point() = default;

void zj_Point::resetPoints() {
    block.resetIDs();
    drawFlags.clear();
    colorIDs.clear();
    hiddenCount = 0;
    colorIDCount = 0;
}

bool zj_Point::setVertices(const std::vector<zj_Vector>* points) {
    resetPoints();
    if (points)
        for (const zj_Vector& p : *points) pushVertex(p);
    return true;
}

bool zj_Point::setVertices(int n, const zj_Vector points[]) {
    if (n < 0) return false;
    if (!points) return true;
    resetPoints();
    for (int i = 0; i < n; ++i) pushVertex(points[i]);
    return true;
}

int zj_Point::pushVertex(const zj_Vector& position) {
    const int id = block.push(position);
    // A fresh ID is one past the end of the flag arrays and appends to them; a reused ID
    // overwrites its old entries with drawn and no colour.
    if (size_t(id) == drawFlags.size()) {
        drawFlags.push_back(1);
        colorIDs.push_back(-1);
    } else {
        drawFlags[id] = 1;
        colorIDs[id] = -1;
    }
    return id;
}

bool zj_Point::setVertex(int id, const zj_Vector& position) {
    if (!block.getIDs().isUsed(id)) return false;
    block.getPositions()[id] = position;
    return true;
}

bool zj_Point::removeVertex(int id) { return block.getIDs().release(id); }

const float* zj_Point::getVertex(int id) const {
    if (!block.getIDs().isUsed(id)) return nullptr;
    return &block.getPositions()[id].x;
}

void zj_Point::setDrawFlag(int id, bool drawn) {
    if (!block.getIDs().isUsed(id)) return;
    const unsigned char value = drawn ? 1 : 0;
    // Returning on an unchanged flag keeps hiddenCount a count of real transitions, so repeated
    // calls with the same value do not skew it.
    if (drawFlags[id] == value) return;
    hiddenCount += drawn ? -1 : 1;
    drawFlags[id] = value;
}

bool zj_Point::getDrawFlag(int id) const { return block.getIDs().isUsed(id) && drawFlags[id] == 1; }

void zj_Point::setColorID(int id, int colorID) {
    if (!block.getIDs().isUsed(id)) return;
    const int old = colorIDs[id];
    // colorIDCount moves only when a point crosses between no colour and some colour, so
    // recolouring an already coloured point leaves it as is.
    if (colorID < 0) {
        if (old >= 0) --colorIDCount;
        colorIDs[id] = -1;
    } else {
        if (old < 0) ++colorIDCount;
        colorIDs[id] = colorID;
    }
}

int zj_Point::getColorID(int id) const {
    if (!block.getIDs().isUsed(id)) return -2;
    return colorIDs[id];
}

void zj_Point::clearVertices(bool clearPalette) {
    resetPoints();
    if (clearPalette) zj_Shape::clearPalette();
}
