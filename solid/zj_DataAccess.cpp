/*
 * Builds each neighbour array by handing a collecting lambda to an inherited walk: forRotation for
 * the vertex forms and forLoop for the loop forms. Each array gets one entry per half the walk
 * visits, in walk order, so the three arrays of one vertex or one loop line up index by index,
 * except getVertexLoops, which skips halves without a loop.
 */
#include "solid/zj_DataAccess.h"

std::vector<zj_Half*> zj_DataAccess::getVertexHalves(const zj_Vertex* v) const {
    std::vector<zj_Half*> out;
    forRotation(v, [&out](zj_Half* h) { out.push_back(h); });
    return out;
}

std::vector<zj_Edge*> zj_DataAccess::getVertexEdges(const zj_Vertex* v) const {
    std::vector<zj_Edge*> out;
    // An edge whose two halves both start at this vertex is listed once for each half.
    forRotation(v, [&out](zj_Half* h) { out.push_back(h->getParentEdge()); });
    return out;
}

std::vector<zj_Loop*> zj_DataAccess::getVertexLoops(const zj_Vertex* v) const {
    std::vector<zj_Loop*> out;
    forRotation(v, [&out](zj_Half* h) {
        // A half with no parent loop adds nothing, so this array can be shorter than
        // getVertexHalves and its indices no longer match it.
        if (h->getParentLoop()) out.push_back(h->getParentLoop());
    });
    return out;
}

std::vector<zj_Half*> zj_DataAccess::getLoopHalves(const zj_Loop* l) const {
    std::vector<zj_Half*> out;
    forLoop(l, [&out](zj_Half* h) { out.push_back(h); });
    return out;
}

std::vector<zj_Vertex*> zj_DataAccess::getLoopVertices(const zj_Loop* l) const {
    std::vector<zj_Vertex*> out;
    // getVertex is the vertex each half starts at, so the vertices come in the same order as the
    // halves.
    forLoop(l, [&out](zj_Half* h) { out.push_back(h->getVertex()); });
    return out;
}

std::vector<zj_Edge*> zj_DataAccess::getLoopEdges(const zj_Loop* l) const {
    std::vector<zj_Edge*> out;
    forLoop(l, [&out](zj_Half* h) { out.push_back(h->getParentEdge()); });
    return out;
}
