#pragma once

// Test helper: a full soundness check of one element store, stricter than the elements' own
// Check. It returns a description of the first fault found, or "" for a sound store:
// - every live half has a vertex, next, prev and parent edge, all live in this store, and a
//   parent loop that is live here or none;
// - h.next.prev = h and h.prev.next = h; h.next starts where h ends (at its mate's vertex);
// - the halves of one chain share one loop (or none), and no loop holds both halves of an
//   edge;
// - every edge has two distinct live halves that name it as parent edge, and its two ends
//   are two vertices (no edge runs from a vertex to itself);
// - a vertex's one half starts at it, a vertex with halves has a one half, and the rotation
//   from it visits every half that starts at the vertex;
// - a loop's one half names it, and its chain closes within the store's half count and
//   holds every half that names the loop (a loop has one chain, not two);
// - the iterated counts agree with the store's counts, and there are twice as many halves
//   as edges.
// The walks are bounded by the store's counts, so a damaged store cannot hang the check.

#include <string>
#include <vector>

#include "solid/zj_DataBase.h"

namespace solid_soundness {

inline std::string id(const zj_TopologyElement* e) { return e ? std::to_string(e->getID()) : "null"; }

inline std::string check(const zj_DataBase& db) {
    const long halfCount = db.GetHalfNum();
    long seen = 0;
    // Halves starting at each vertex, by vertex ID; halves naming each loop, by loop ID.
    std::vector<long> startsAt(db.getVertexSlotCount() + 1, 0);
    std::vector<long> inLoop(db.getLoopSlotCount() + 1, 0);
    for (const zj_Half* h = db.GetNextHalf(nullptr); h; h = db.GetNextHalf(h)) {
        ++seen;
        auto name = [h] { return "half " + id(h); };
        const zj_Half* n = h->getNextHalf();
        const zj_Half* p = h->getPrevHalf();
        const zj_Edge* e = h->getParentEdge();
        const zj_Vertex* v = h->getVertex();
        if (!n || !p || !e || !v) return name() + " misses a link";
        if (!db.ExistHalf(n) || !db.ExistHalf(p)) return name() + ": next or prev not live here";
        if (!db.ExistEdge(e)) return name() + ": edge " + id(e) + " not live here";
        if (!db.ExistVertex(v)) return name() + ": vertex " + id(v) + " not live here";
        if (h->getParentLoop() && !db.ExistLoop(h->getParentLoop()))
            return name() + ": loop " + id(h->getParentLoop()) + " not live here";
        if (n->getPrevHalf() != h) return name() + ": next's prev is " + id(n->getPrevHalf());
        if (p->getNextHalf() != h) return name() + ": prev's next is " + id(p->getNextHalf());
        if (e->getLeftHalf() != h && e->getRightHalf() != h)
            return name() + ": edge " + id(e) + " does not hold it";
        const zj_Half* m = h->getMate();
        if (!m || m == h || m->getParentEdge() != e) return name() + ": no proper mate";
        if (n->getVertex() != m->getVertex())
            return name() + ": next starts at " + id(n->getVertex()) + ", not where it ends";
        if (n->getParentLoop() != h->getParentLoop())
            return name() + ": next bounds loop " + id(n->getParentLoop()) + ", it bounds " +
                   id(h->getParentLoop());
        if (h->getParentLoop() && m->getParentLoop() == h->getParentLoop())
            return name() + ": loop " + id(h->getParentLoop()) + " holds both halves of its edge";
        ++startsAt[std::size_t(v->getID())];
        if (h->getParentLoop()) ++inLoop[std::size_t(h->getParentLoop()->getID())];
    }
    if (seen != halfCount) return "iterated halves disagree with the half count";

    long edges = 0;
    for (const zj_Edge* e = db.GetNextEdge(nullptr); e; e = db.GetNextEdge(e)) {
        ++edges;
        const zj_Half* l = e->getLeftHalf();
        const zj_Half* r = e->getRightHalf();
        if (!l || !r || l == r) return "edge " + id(e) + " lacks two distinct halves";
        if (!db.ExistHalf(l) || !db.ExistHalf(r)) return "edge " + id(e) + ": half not live here";
        if (l->getParentEdge() != e || r->getParentEdge() != e)
            return "edge " + id(e) + ": a half names another edge";
        if (l->getVertex() == r->getVertex())
            return "edge " + id(e) + " runs from vertex " + id(l->getVertex()) + " to itself";
    }
    if (edges != db.GetEdgeNum()) return "iterated edges disagree with the edge count";
    if (halfCount != 2 * edges) return "half count is not twice the edge count";

    long vertices = 0;
    for (const zj_Vertex* v = db.GetNextVertex(nullptr); v; v = db.GetNextVertex(v)) {
        ++vertices;
        auto name = [v] { return "vertex " + id(v); };
        const zj_Half* one = v->getOneHalf();
        const long starts = startsAt[std::size_t(v->getID())];
        if (!one) {
            if (starts) return name() + " has halves but no one half";
            continue;
        }
        if (!db.ExistHalf(one)) return name() + ": one half not live here";
        if (one->getVertex() != v) return name() + ": one half starts at " + id(one->getVertex());
        // A walk that comes back to its start visits no half twice on the way, so counting
        // its steps is enough.
        long rotation = 0;
        const zj_Half* q = one;
        do {
            if (++rotation > halfCount) return name() + ": rotation does not come back to the one half";
            if (q->getVertex() != v) return name() + ": rotation reaches half " + id(q);
            q = q->getMate()->getNextHalf();
        } while (q != one);
        if (rotation != starts)
            return name() + ": rotation visits " + std::to_string(rotation) + " of " +
                   std::to_string(starts) + " halves";
    }
    if (vertices != db.GetVertexNum()) return "iterated vertices disagree with the vertex count";

    long loops = 0;
    for (const zj_Loop* l = db.GetNextLoop(nullptr); l; l = db.GetNextLoop(l)) {
        ++loops;
        auto name = [l] { return "loop " + id(l); };
        const zj_Half* one = l->getOneHalf();
        if (!one || !db.ExistHalf(one)) return name() + ": one half missing or not live here";
        if (one->getParentLoop() != l) return name() + ": one half bounds " + id(one->getParentLoop());
        long steps = 0;
        const zj_Half* h = one;
        do {
            if (++steps > halfCount) return name() + ": chain does not close";
            if (h->getParentLoop() != l) return name() + ": chain reaches half " + id(h);
            h = h->getNextHalf();
        } while (h != one);
        if (steps != inLoop[std::size_t(l->getID())])
            return name() + ": its chain holds " + std::to_string(steps) + " of the " +
                   std::to_string(inLoop[std::size_t(l->getID())]) + " halves that name it";
    }
    if (loops != db.GetLoopNum()) return "iterated loops disagree with the loop count";
    return "";
}

}  // namespace solid_soundness
