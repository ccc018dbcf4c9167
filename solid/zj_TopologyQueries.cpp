/*
 * Derives multi-step topology answers from the lists of halves, edges and loops around vertices
 * and loops, plus one-step navigation. Each list answer is a fresh vector owned by the caller.
 */
#include "solid/zj_TopologyQueries.h"

#include <algorithm>

#include "solid/zj_Edge.h"

zj_Loop* zj_TopologyQueries::getOtherLoopOnEdge(zj_Loop* loop, zj_Edge* e) const {
    if (!loop || !e) return nullptr;
    // The right side is tried first. When the loop lies on both sides, getOtherLoop finds the
    // mate's loop equal to it and gives null.
    zj_Half* r = e->getRightHalf();
    if (r && r->getParentLoop() == loop) return getOtherLoop(loop, r);
    zj_Half* l = e->getLeftHalf();
    if (l && l->getParentLoop() == loop) return getOtherLoop(loop, l);
    return nullptr;
}

zj_Loop* zj_TopologyQueries::getOneLoopOnVertex(zj_Vertex* v) const {
    if (!v) return nullptr;
    std::vector<zj_Loop*> loops = getVertexLoops(v);
    return loops.empty() ? nullptr : loops.front();
}

std::vector<zj_Edge*> zj_TopologyQueries::getEdgesBetween(zj_Vertex* v1, zj_Vertex* v2) const {
    std::vector<zj_Edge*> out;
    if (!v1 || !v2) return out;
    // Only edges at v1 are scanned, and both end orders are accepted, so the edge's orientation
    // does not matter.
    for (zj_Edge* e : getVertexEdges(v1)) {
        zj_Vertex* r = getRightVertex(e);
        zj_Vertex* l = getLeftVertex(e);
        if ((r == v1 && l == v2) || (r == v2 && l == v1)) out.push_back(e);
    }
    return out;
}

std::vector<zj_Loop*> zj_TopologyQueries::getAllNeighborLoops(zj_Loop* loop) const {
    std::vector<zj_Loop*> out;
    if (!loop) return out;
    for (zj_Half* h : getLoopHalves(loop)) {
        zj_Loop* across = getParentLoop(h->getMate());
        // The linear find keeps first-occurrence order at quadratic cost in the number of
        // neighbours.
        if (across && across != loop && std::find(out.begin(), out.end(), across) == out.end())
            out.push_back(across);
    }
    return out;
}

std::vector<zj_Vertex*> zj_TopologyQueries::getAllNeighborVertices(zj_Vertex* v) const {
    std::vector<zj_Vertex*> out;
    // A half without a mate makes getVertexOfHalf return null, and that null is stored in the
    // list.
    for (zj_Half* h : getVertexHalves(v)) out.push_back(getVertexOfHalf(h->getMate()));
    return out;
}
