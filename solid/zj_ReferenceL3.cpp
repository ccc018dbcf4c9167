/*
 * Answers neighbour questions by walking the rotation around a vertex or the halves of a loop, and
 * counting or inspecting each half reached.
 */
#include "solid/zj_ReferenceL3.h"

zj_Vertex* zj_ReferenceL3::getOneNeighborVertex(const zj_Vertex* v) const {
    if (!v || !v->getOneHalf()) return nullptr;
    return getVertexOfHalf(getMateHalf(v->getOneHalf()));
}

// A rotation cut off at a missing mate or next counts only the halves reached before the break.
int zj_ReferenceL3::getEdgeCountOnVertex(const zj_Vertex* v) const {
    int n = 0;
    forRotation(v, [&n](zj_Half*) { ++n; });
    return n;
}

int zj_ReferenceL3::getHalfCountOnLoop(const zj_Loop* l) const {
    int n = 0;
    forLoop(l, [&n](zj_Half*) { ++n; });
    return n;
}

// Keeps the first qualifying loop but lets the walk finish, because forLoop has no early exit. If
// every mate is loopless or in l itself, the result is null.
zj_Loop* zj_ReferenceL3::getNeighborLoop(const zj_Loop* l) const {
    zj_Loop* found = nullptr;
    forLoop(l, [&](zj_Half* h) {
        zj_Loop* across = getParentLoop(h->getMate());
        if (!found && across && across != l) found = across;
    });
    return found;
}

zj_Loop* zj_ReferenceL3::getOtherLoop(const zj_Loop* l, const zj_Half* h) const {
    if (!l || !h || h->getParentLoop() != l) return nullptr;
    zj_Loop* across = getParentLoop(h->getMate());
    return across && across != l ? across : nullptr;
}
