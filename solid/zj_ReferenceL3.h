#pragma once

#include <climits>

#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_ReferenceL2.h"
#include "solid/zj_Vertex.h"

// Neighbour queries. The rotation around a vertex is q0 = its one half,
// q(k+1) = mate(qk).next, ending before the one half comes again; a loop's halves run from
// its one half along next. Both walks stop early at a missing link, and with a store
// attached after as many steps as the store has halves, so a damaged structure cannot
// make them run forever.
class zj_ReferenceL3 : public zj_ReferenceL2 {
public:
    // The other end of the vertex's one half's edge; null for null or no one half.
    zj_Vertex* getOneNeighborVertex(const zj_Vertex* v) const;
    // Length of the rotation; 0 for null or no one half.
    int getEdgeCountOnVertex(const zj_Vertex* v) const;
    // Number of halves of the loop; 0 for null.
    int getHalfCountOnLoop(const zj_Loop* l) const;
    // The first loop across one of the loop's halves that is neither absent nor the loop.
    zj_Loop* getNeighborLoop(const zj_Loop* l) const;
    // When h bounds L: the loop of h's mate if that is neither null nor L; else null.
    zj_Loop* getOtherLoop(const zj_Loop* l, const zj_Half* h) const;

protected:
    long walkLimit() const {
        int n = getHalfNum();
        return n >= 0 ? long(n) : LONG_MAX;
    }
    // Calls f(half) for each half of the rotation around v.
    template <class F>
    void forRotation(const zj_Vertex* v, F f) const {
        if (!v || !v->getOneHalf()) return;
        zj_Half* start = v->getOneHalf();
        zj_Half* q = start;
        long limit = walkLimit();
        do {
            f(q);
            zj_Half* m = q->getMate();
            if (!m || !m->getNextHalf()) return;
            q = m->getNextHalf();
        } while (q != start && --limit > 0);
    }
    // Calls f(half) for each half of the loop.
    template <class F>
    void forLoop(const zj_Loop* l, F f) const {
        if (!l || !l->getOneHalf()) return;
        zj_Half* start = l->getOneHalf();
        zj_Half* q = start;
        long limit = walkLimit();
        do {
            f(q);
            q = q->getNextHalf();
        } while (q && q != start && --limit > 0);
    }
};
