#pragma once

#include "solid/zj_TopologyElement.h"

namespace zj_detail {

// ID of a possibly absent element: -1 for null, so comparisons and dumps of half-linked
// elements never dereference a missing link.
inline int elementId(const zj_TopologyElement* e) { return e ? e->getID() : -1; }

// Shared first steps of the element comparisons: false for null, true for the element
// itself, false for different IDs, true for two deleted elements. Returns -1 when the
// caller must go on comparing links.
inline int compareHead(const zj_TopologyElement* self, const zj_TopologyElement* other) {
    if (!other) return 0;
    if (other == self) return 1;
    if (self->getID() != other->getID()) return 0;
    if (self->getID() == -1) return 1;
    return -1;
}

// Links compared by ID: both absent equal, one absent unequal, else equal IDs.
inline bool sameLink(const zj_TopologyElement* a, const zj_TopologyElement* b) {
    if (!a || !b) return a == b;
    return a->getID() == b->getID();
}

}  // namespace zj_detail
