/*
 * Answers one-step navigation questions by reading the links stored on vertices, halves, edges and
 * loops. Only the argument is tested, plus the intermediate half for two-step answers. An edge
 * side's vertex is the start vertex of that side's half, and a side's loop is the parent loop of
 * that half.
 */
#include "solid/zj_ReferenceL2.h"

#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

zj_Half* zj_ReferenceL2::getOneHalfOnVertex(const zj_Vertex* v) const {
    return v ? v->getOneHalf() : nullptr;
}
// Goes through the vertex's one half, so a vertex with no one half gives null here even though its
// argument is valid.
zj_Edge* zj_ReferenceL2::getOneEdgeOnVertex(const zj_Vertex* v) const {
    return v && v->getOneHalf() ? v->getOneHalf()->getParentEdge() : nullptr;
}
zj_Vertex* zj_ReferenceL2::getVertexOfHalf(const zj_Half* h) const { return h ? h->getVertex() : nullptr; }
zj_Half* zj_ReferenceL2::getMateHalf(const zj_Half* h) const { return h ? h->getMate() : nullptr; }
zj_Edge* zj_ReferenceL2::getParentEdge(const zj_Half* h) const { return h ? h->getParentEdge() : nullptr; }
zj_Loop* zj_ReferenceL2::getParentLoop(const zj_Half* h) const { return h ? h->getParentLoop() : nullptr; }
zj_Half* zj_ReferenceL2::getRightHalf(const zj_Edge* e) const { return e ? e->getRightHalf() : nullptr; }
zj_Half* zj_ReferenceL2::getLeftHalf(const zj_Edge* e) const { return e ? e->getLeftHalf() : nullptr; }
zj_Vertex* zj_ReferenceL2::getRightVertex(const zj_Edge* e) const {
    return e && e->getRightHalf() ? e->getRightHalf()->getVertex() : nullptr;
}
zj_Vertex* zj_ReferenceL2::getLeftVertex(const zj_Edge* e) const {
    return e && e->getLeftHalf() ? e->getLeftHalf()->getVertex() : nullptr;
}
zj_Loop* zj_ReferenceL2::getRightLoop(const zj_Edge* e) const {
    return e && e->getRightHalf() ? e->getRightHalf()->getParentLoop() : nullptr;
}
zj_Loop* zj_ReferenceL2::getLeftLoop(const zj_Edge* e) const {
    return e && e->getLeftHalf() ? e->getLeftHalf()->getParentLoop() : nullptr;
}
// Counts 1 for the edge plus 1 per side with a loop. Loops on both sides give 1 + 1 + 1 = 3; only
// a left loop gives 2. A missing half counts like a loopless one.
int zj_ReferenceL2::getEdgeStatus(const zj_Edge* e) const {
    if (!e) return 0;
    return 1 + (getLeftLoop(e) ? 1 : 0) + (getRightLoop(e) ? 1 : 0);
}
zj_Half* zj_ReferenceL2::getOneHalfOnLoop(const zj_Loop* l) const { return l ? l->getOneHalf() : nullptr; }
// Both of these use the loop's one half, so the vertex and the edge they return belong to the same
// half.
zj_Vertex* zj_ReferenceL2::getOneVertexOnLoop(const zj_Loop* l) const {
    return l && l->getOneHalf() ? l->getOneHalf()->getVertex() : nullptr;
}
zj_Edge* zj_ReferenceL2::getOneEdgeOnLoop(const zj_Loop* l) const {
    return l && l->getOneHalf() ? l->getOneHalf()->getParentEdge() : nullptr;
}
