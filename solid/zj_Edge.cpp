/*
 * Keeps an edge's two half pointers and checks them: the setters swap a new half in and return the
 * old one, Compare decides by ID and then by the halves' IDs, and Check asks each present half
 * whether this is its parent edge.
 */
#include "solid/zj_Edge.h"

#include <utility>

#include "core/zj_ErrorLog.h"
#include "solid/detail/zj_ElementId.h"
#include "solid/zj_Half.h"

using zj_detail::elementId;

zj_Edge::zj_Edge(int id) { Init(id); }

void zj_Edge::Init(int id) {
    zj_TopologyElement::Init(id, ZJ_ELEMENT_EDGE);
    drawWidth = -1.0;
    leftHalf = nullptr;
    rightHalf = nullptr;
    curve = nullptr;
}

zj_Half* zj_Edge::setLeftHalf(zj_Half* h) { return std::exchange(leftHalf, h); }

zj_Half* zj_Edge::setRightHalf(zj_Half* h) { return std::exchange(rightHalf, h); }

void zj_Edge::SwapHalf() { std::swap(leftHalf, rightHalf); }

bool zj_Edge::Compare(const zj_Edge* other) const {
    int head = zj_detail::compareHead(this, other);
    // A non-negative head result settles the comparison by itself, 1 meaning equal; only a
    // negative one goes on to compare the halves.
    if (head >= 0) return head == 1;
    return elementId(leftHalf) == elementId(other->leftHalf) &&
           elementId(rightHalf) == elementId(other->rightHalf);
}

void zj_Edge::Print() const {
    zj_printf("Edge[%d] = {", getID());
    zj_printf("\tlH = %d", elementId(leftHalf));
    zj_printf("\trH = %d", elementId(rightHalf));
    zj_putMessage("}");
}

bool zj_Edge::Check() const {
    bool ok = true;
    // A null half passes; both sides are tested, so one call can report codes 1 and 2 together.
    if (leftHalf && leftHalf->getParentEdge() != this) {
        zj_reportError("zj_Edge", "Check", 1,
                       zj_formatString("Edge[%d] ... leftH[%d] ERROR!!", getID(), leftHalf->getID()));
        ok = false;
    }
    if (rightHalf && rightHalf->getParentEdge() != this) {
        zj_reportError("zj_Edge", "Check", 2,
                       zj_formatString("Edge[%d] ... rightH[%d] ERROR!!", getID(), rightHalf->getID()));
        ok = false;
    }
    return ok;
}
