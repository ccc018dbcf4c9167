// Vertex removal and edge contraction: local mesh edits composed of recorded public Euler
// operations, so with recording on each step is a command and undo restores the solid.
#include "solid/zj_Modify.h"

#include <algorithm>

#include "core/zj_ErrorLog.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

namespace {

template <class T>
std::vector<T*> withoutRepeats(const std::vector<T*>& list) {
    std::vector<T*> out;
    for (T* x : list)
        if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
    return out;
}

}  // namespace

bool zj_Modify::canRemoveVertexInLoop(zj_Vertex* v, const zj_Vertex* lessOne) const {
    if (!v || !v->getOneHalf()) return false;
    bool skipped = false;
    for (zj_Vertex* w : getAllNeighborVertices(v)) {
        int count = getEdgeCountOnVertex(w);
        if (w == lessOne && !skipped) {
            // The edge to this neighbour goes before the removal.
            skipped = true;
            continue;
        }
        if (w == lessOne) --count;
        if (count < 3) return false;
    }
    // The half where the new loop starts must survive the removal: it must not be one of
    // v's own edges (as it is when a loop around v has only two halves).
    zj_Half* s = v->getOneHalf()->getNextHalf();
    return s && s->getVertex() != v && s->getNextHalf() && s->getNextHalf()->getVertex() != v;
}

zj_Loop* zj_Modify::removeVertexInLoop(zj_Vertex* v) {
    if (!hasDataBase() || !existVertex(v)) return nullptr;
    // An isolated vertex has no hole to close.
    if (!canRemoveVertexInLoop(v, nullptr)) return nullptr;
    const std::vector<zj_Edge*> edges = withoutRepeats(getVertexEdges(v));
    // A loop that passes the vertex twice is listed twice; it is deleted once.
    const std::vector<zj_Loop*> loops = withoutRepeats(getVertexLoops(v));
    zj_Half* s = v->getOneHalf()->getNextHalf();
    for (zj_Loop* loop : loops)
        if (!deleteLoop(loop)) return nullptr;
    for (zj_Edge* e : edges)
        if (!deleteEdge(e)) return nullptr;
    if (!deleteVertex(v)) return nullptr;
    return makeLoop(s);
}

bool zj_Modify::isContractableHalf(zj_Half* h) const {
    if (!h) return false;
    zj_Half* n = h->getNextHalf();
    zj_Half* p = h->getPrevHalf();
    if (!n || !p || n == p) return false;
    zj_Half* mn = n->getMate();
    zj_Half* mp = p->getMate();
    if (!mn || !mp || !mn->getPrevHalf() || !mp->getNextHalf()) return false;
    return mn->getPrevHalf()->getParentEdge() != mp->getNextHalf()->getParentEdge();
}

bool zj_Modify::isContractableEdge(zj_Edge* e) const {
    if (!e) return false;
    zj_Half* r = e->getRightHalf();
    zj_Half* l = e->getLeftHalf();
    if (!r || !l) return false;
    if (r->getParentLoop() && !isContractableHalf(r)) return false;
    if (l->getParentLoop() && !isContractableHalf(l)) return false;
    return getEdgeCountOnVertex(r->getVertex()) > 2 && getEdgeCountOnVertex(l->getVertex()) > 2;
}

bool zj_Modify::ContractEdge(zj_Edge* e, const zj_Vector& position, bool keepRight) {
    if (!hasDataBase() || !existEdge(e)) return false;
    zj_Half* r = e->getRightHalf();
    zj_Half* l = e->getLeftHalf();
    if (!r || !l || !r->getParentLoop() || !l->getParentLoop()) return false;
    if (r->getParentLoop() == l->getParentLoop() || !isContractableEdge(e)) return false;

    zj_Half* keptSide = keepRight ? r : l;
    zj_Half* goneSide = keepRight ? l : r;
    zj_Vertex* k = keptSide->getVertex();
    zj_Vertex* d = goneSide->getVertex();
    zj_Half* s = goneSide->getNextHalf();
    zj_Vertex* x1 = s->getNextHalf()->getVertex();
    zj_Vertex* x2 = keptSide->getPrevHalf()->getVertex();

    // Everything the removal of d will need is tested before the first change, so that a
    // refused contraction leaves the solid as it was: every half at d bounds a loop (d is
    // not on a border), every loop at d other than e's two has three halves or more, d's
    // other neighbours keep three edges, and e is the only edge between k and d.
    for (zj_Half* h : getVertexHalves(d)) {
        zj_Half* m = h->getMate();
        if (!h->getParentLoop() || !m || !m->getParentLoop()) return false;
        zj_Loop* loop = h->getParentLoop();
        if (loop != r->getParentLoop() && loop != l->getParentLoop() && getHalfCountOnLoop(loop) < 3)
            return false;
    }
    if (!canRemoveVertexInLoop(d, k)) return false;
    // A second edge between k and d would be re-made from k to k by the fan below.
    if (getEdgesBetween(k, d).size() != 1) return false;

    if (!uniteLoop(e)) return false;
    const std::vector<zj_Vertex*> around = getAllNeighborVertices(d);
    zj_Loop* hole = removeVertexInLoop(d);
    if (!hole || hole != s->getParentLoop()) {
        zj_reportError("zj_Modify", "ContractEdge", 1, "Illegal Loop Error.");
        return false;
    }

    std::vector<zj_Half*> cuts;
    long limit = walkLimit();
    for (zj_Half* h = s->getNextHalf(); h && h != s && limit-- > 0; h = h->getNextHalf()) {
        zj_Vertex* w = h->getVertex();
        if (w == x1 || w == x2) continue;
        if (std::find(around.begin(), around.end(), w) != around.end()) cuts.push_back(h->getPrevHalf());
    }
    zj_Half* hb = s;
    for (zj_Half* c : cuts) {
        zj_Edge* made = separateLoop(c, hb);
        if (!made) return false;
        hb = made->getRightHalf()->getVertex() == k ? made->getRightHalf() : made->getLeftHalf();
    }
    return moveVertex(k, position);
}

bool zj_Modify::ContractEdge(zj_Edge* e, bool keepRight) {
    if (!hasDataBase() || !existEdge(e)) return false;
    const zj_Vector mid =
        (e->getRightHalf()->getVertex()->getPosition() + e->getLeftHalf()->getVertex()->getPosition()) / 2.0;
    return ContractEdge(e, mid, keepRight);
}
