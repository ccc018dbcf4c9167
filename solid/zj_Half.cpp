/*
 * Keeps a half edge's five links and answers questions through them. Each setter swaps its link
 * and returns the old one, and the side and mate queries read the parent edge's two half pointers.
 * Compare matches the links by ID, and Check tests that next and prev point back to this half.
 */
#include "solid/zj_Half.h"

#include <utility>

#include "core/zj_ErrorLog.h"
#include "solid/detail/zj_ElementId.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

using zj_detail::elementId;

zj_Half::zj_Half(int id) { Init(id); }

// The base part is built fresh rather than copied, so the type is set again here; the copy points
// at the same neighbours, but none of them points back at the copy.
zj_Half::zj_Half(const zj_Half& other)
    : zj_TopologyElement(), vertex(other.vertex), next(other.next), prev(other.prev),
      parentEdge(other.parentEdge), parentLoop(other.parentLoop) {
    setElementType(ZJ_ELEMENT_HALF);
}

void zj_Half::Init(int id) {
    zj_TopologyElement::Init(id, ZJ_ELEMENT_HALF);
    vertex = nullptr;
    next = nullptr;
    prev = nullptr;
    parentEdge = nullptr;
    parentLoop = nullptr;
}

zj_Vertex* zj_Half::setVertex(zj_Vertex* v) { return std::exchange(vertex, v); }

zj_Half* zj_Half::setNextHalf(zj_Half* h) { return std::exchange(next, h); }

zj_Half* zj_Half::setPrevHalf(zj_Half* h) { return std::exchange(prev, h); }

zj_Edge* zj_Half::setParentEdge(zj_Edge* e) { return std::exchange(parentEdge, e); }

zj_Loop* zj_Half::setParentLoop(zj_Loop* l) { return std::exchange(parentLoop, l); }

bool zj_Half::isLeft() const { return parentEdge && parentEdge->getLeftHalf() == this; }

bool zj_Half::isRight() const { return parentEdge && parentEdge->getRightHalf() == this; }

zj_Half* zj_Half::getMate() const {
    if (!parentEdge) return nullptr;
    // A half that is neither of its edge's halves gets the left half back, because only the left
    // comparison is made.
    return parentEdge->getLeftHalf() == this ? parentEdge->getRightHalf() : parentEdge->getLeftHalf();
}

bool zj_Half::Compare(const zj_Half* other) const {
    int head = zj_detail::compareHead(this, other);
    if (head >= 0) return head == 1;
    // Links are compared by ID rather than by address, so halves from two separate stores can
    // match.
    if (elementId(vertex) != elementId(other->vertex)) return false;
    if (elementId(next) != elementId(other->next)) return false;
    if (elementId(prev) != elementId(other->prev)) return false;
    if (elementId(parentEdge) != elementId(other->parentEdge)) return false;
    return zj_detail::sameLink(parentLoop, other->parentLoop);
}

void zj_Half::Print() const {
    zj_printf("Half[%d] = {", getID());
    zj_printf("\tv = %d", elementId(vertex));
    if (next)
        zj_printf("\tnH = %d", next->getID());
    else
        zj_printf("\tnH = NULL");
    if (prev)
        zj_printf("\tpH = %d", prev->getID());
    else
        zj_printf("\tpH = NULL");
    zj_printf("\tpE = %d", elementId(parentEdge));
    if (parentLoop)
        zj_printf("\tpL = %d", parentLoop->getID());
    else
        zj_printf("\tpL = NULL");
    zj_putMessage("}");
}

bool zj_Half::Check() const {
    bool ok = true;
    // Null links pass, and both directions are tested even after the first one fails.
    if (next && next->prev != this) {
        zj_reportError("zj_Half", "Check", 1,
                       zj_formatString("Half[%d] ... next[%d] ERROR!!", getID(), next->getID()));
        ok = false;
    }
    if (prev && prev->next != this) {
        zj_reportError("zj_Half", "Check", 2,
                       zj_formatString("Half[%d] ... prev[%d] ERROR!!", getID(), prev->getID()));
        ok = false;
    }
    return ok;
}
