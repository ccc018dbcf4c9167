// Loop, edge-split and reversal operations of zj_Operation.

#include <utility>
#include <vector>

#include "core/zj_ErrorLog.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Operation.h"

namespace {

void report(const char* method, int code, const char* message) {
    zj_reportError("zj_Operation", method, code, message);
}

int idOrMinus(const zj_TopologyElement* e) { return e ? e->getID() : -1; }

}  // namespace

zj_Loop* zj_Operation::SetLoop(zj_Half* h0, bool free, zj_Loop* loop, int loopId) {
    return setLoopTaking(h0, free, loop, loopId, nullptr);
}

zj_Loop* zj_Operation::setLoopTaking(zj_Half* h0, bool free, zj_Loop* loop, int loopId,
                                     const zj_Loop* absorbed) {
    if (!hasDataBase() || !h0) return nullptr;
    if (!existHalf(h0) || (loop && !existLoop(loop))) return nullptr;
    // A half may go to the target when it has no loop or, without `free`, when it already
    // bounds the given loop or the absorbed one. Moving the halves of any other loop would
    // leave that loop live with a one half in the target's chain.
    auto mayTake = [&](const zj_Loop* had) { return !had || (!free && (had == loop || had == absorbed)); };
    if (!mayTake(h0->getParentLoop())) {
        report("SetLoop", 1, "Loop Definition Error.");
        return nullptr;
    }
    const bool made = free || !loop;
    zj_Loop* target = made ? createLoop(loopId) : loop;
    if (!target) return nullptr;

    std::vector<std::pair<zj_Half*, zj_Loop*>> changed;
    // Puts the remembered loops back and, for a loop made here, deletes it again. A loop
    // made for a chain that is then refused is removed whether or not `free` was given, so
    // no empty loop is left in the store.
    auto fail = [&]() -> zj_Loop* {
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) it->first->setParentLoop(it->second);
        if (made) zj_DrawCache::deleteLoop(target);
        return nullptr;
    };
    // Whether the given loop's one half lies on the chain: else the loop's own chain is
    // elsewhere, and its halves there would still name it after the move.
    bool ownChain = made || target->getOneHalf() == h0;
    long limit = walkLimit();
    for (zj_Half* h = h0->getNextHalf(); h != h0; h = h->getNextHalf()) {
        if (!h || --limit < 0) {
            // An open chain, or one that never comes back to h0.
            fail();
            report("SetLoop", 3, "Half Edge Connection Error.");
            return nullptr;
        }
        if (!mayTake(h->getParentLoop())) {
            fail();
            report("SetLoop", 2, "Loop Definition Error.");
            return nullptr;
        }
        // The edge would have both halves in the loop. h0 gets its loop only at the end, so
        // its own mate is looked for by name (a lone edge's two halves, a dangling edge).
        zj_Half* m = h->getMate();
        if (m && (m->getParentLoop() == target || m == h0)) return fail();
        if (h == target->getOneHalf()) ownChain = true;
        changed.emplace_back(h, h->getParentLoop());
        h->setParentLoop(target);
        if (!h->getNextHalf() || h->getNextHalf()->getPrevHalf() != h) {
            fail();
            report("SetLoop", 3, "Half Edge Connection Error.");
            return nullptr;
        }
    }
    // A join names the loop it absorbs and hands its own chain over whole, whatever half
    // the kept loop named before.
    if (!ownChain && !absorbed) {
        fail();
        report("SetLoop", 4, "Loop Definition Error.");
        return nullptr;
    }
    h0->setParentLoop(target);
    target->setOneHalf(h0);
    target->InvalidateData();
    return target;
}

zj_Loop* zj_Operation::MakeLoop(zj_Half* h0, int loopId) {
    zj_Loop* loop = SetLoop(h0, true, nullptr, loopId);
    if (!loop) return nullptr;
    for (zj_Half* h : getLoopHalves(loop))
        if (h->getVertex()) h->getVertex()->InvalidateNormal();
    record(ZJ_OP_MAKE_LOOP, {loop->getID(), h0->getID()});
    return loop;
}

bool zj_Operation::deleteLoop(zj_Loop* loop) {
    if (!hasDataBase() || !loop || !existLoop(loop) || !loop->getOneHalf()) return false;
    zj_Half* h0 = loop->getOneHalf();
    // A refused loop is left as it was: the halves already cleared get it back.
    std::vector<zj_Half*> cleared;
    auto restore = [&]() {
        for (zj_Half* h : cleared) h->setParentLoop(loop);
    };
    long limit = walkLimit();
    for (zj_Half* h = h0->getNextHalf(); h != h0; h = h->getNextHalf()) {
        if (!h || h->getParentLoop() != loop || --limit < 0) {
            restore();
            report("deleteLoop", 1, "Parent Loop Error.");
            return false;
        }
        h->setParentLoop(nullptr);
        cleared.push_back(h);
    }
    if (h0->getParentLoop() != loop) {
        restore();
        report("deleteLoop", 2, "Parent Loop Error.");
        return false;
    }
    h0->setParentLoop(nullptr);
    cleared.push_back(h0);
    const int id = loop->getID();
    keepRemoved(loop);
    if (!zj_DrawCache::deleteLoop(loop)) {
        restore();
        report("deleteLoop", 3, "Delete Loop Error.");
        return false;
    }
    for (zj_Half* h : cleared)
        if (h->getVertex()) h->getVertex()->InvalidateNormal();
    record(ZJ_OP_DELETE_LOOP, {id, h0->getID()});
    return true;
}

bool zj_Operation::onSidesOfSplit(const zj_Half* ha, const zj_Half* hb, const zj_Half* newOne,
                                  const zj_Half* oldOne) const {
    // From hb along next up to ha is the new loop's side, from ha's next back to hb the old
    // loop's side.
    bool newFound = !newOne, oldFound = !oldOne, newSide = true;
    long limit = walkLimit();
    const zj_Half* h = hb;
    do {
        if (!h || --limit < 0) return false;
        if (newSide && h == newOne) newFound = true;
        if (!newSide && h == oldOne) oldFound = true;
        if (h == ha) newSide = false;
        h = h->getNextHalf();
    } while (h != hb);
    return newFound && oldFound;
}

zj_Edge* zj_Operation::separateLoop(zj_Half* ha, zj_Half* hb, zj_Half* newOne, zj_Half* oldOne, bool setA,
                                    bool setB, int edgeId, int halfIdA, int halfIdB, int loopId) {
    if (!hasDataBase()) return nullptr;
    if (!liveOrNull(ha) || !liveOrNull(hb) || !liveOrNull(newOne) || !liveOrNull(oldOne)) return nullptr;
    zj_Loop* loop = ha ? ha->getParentLoop() : nullptr;
    if (!loop || !hb || hb->getParentLoop() != loop) {
        report("separateLoop", 1, "Illegal Loop Error.");
        return nullptr;
    }
    if (ha->getNextHalf() == hb) {
        report("separateLoop", 2, "Illegal Connection Error.");
        return nullptr;
    }
    zj_Half* na = ha->getNextHalf();
    zj_Half* pb = hb->getPrevHalf();
    // Where ha ends must differ from where hb starts, as it does not when ha.next = hb: a
    // loop that passes one vertex twice would otherwise be cut by an edge from that vertex
    // to itself.
    if (!na || !pb || na->getVertex() == hb->getVertex()) {
        report("separateLoop", 2, "Illegal Connection Error.");
        return nullptr;
    }
    if ((newOne || oldOne) && !onSidesOfSplit(ha, hb, newOne, oldOne)) return nullptr;
    zj_Vertex* va = na->getVertex();
    zj_Vertex* vb = hb->getVertex();
    const auto [e, a, b] = createEdgeAndHalves(edgeId, halfIdA, halfIdB);
    if (!e) return nullptr;
    linkNewEdge(e, a, va, ha, hb, b, vb, pb, na);
    b->setParentLoop(loop);
    zj_Half* formerVaOne = va->getOneHalf();
    zj_Half* formerVbOne = vb->getOneHalf();
    if (setA) va->setOneHalf(a);
    if (setB) vb->setOneHalf(b);
    zj_Half* formerOne = loop->getOneHalf();
    const int formerOneId = idOrMinus(formerOne);
    loop->setOneHalf(oldOne ? oldOne : b);
    loop->InvalidateData();

    zj_Loop* newLoop = setLoopTaking(a, false, nullptr, loopId, loop);
    if (!newLoop) {
        // Take the split back so that the solid is as it was before the call.
        ha->setNextHalf(na);
        na->setPrevHalf(ha);
        pb->setNextHalf(hb);
        hb->setPrevHalf(pb);
        va->setOneHalf(formerVaOne);
        vb->setOneHalf(formerVbOne);
        loop->setOneHalf(formerOne);
        zj_DrawCache::deleteEdge(e);
        deleteHalf(a);
        deleteHalf(b);
        report("separateLoop", 3, "Set Loop Error.");
        return nullptr;
    }
    if (newOne) newLoop->setOneHalf(newOne);
    InvalidateNeighborNormals(va);
    InvalidateNeighborNormals(vb);
    record(ZJ_OP_SEPARATE_LOOP,
           {ha->getID(), hb->getID(), e->getID(), a->getID(), b->getID(), newLoop->getID(), idOrMinus(newOne),
            idOrMinus(oldOne), formerOneId, setA ? idOrMinus(formerVaOne) : -1,
            setB ? idOrMinus(formerVbOne) : -1},
           {setA, setB});
    return e;
}

bool zj_Operation::uniteLoop(zj_Edge* e, zj_Half* keepOne, zj_Half* oneInsteadA, zj_Half* oneInsteadB) {
    if (!hasDataBase() || !e || !e->getLeftHalf() || !e->getRightHalf()) return false;
    if (!existEdge(e) || !liveOrNull(keepOne)) return false;
    if (!validOneInstead(oneInsteadA, e->getLeftHalf()->getVertex(), e) ||
        !validOneInstead(oneInsteadB, e->getRightHalf()->getVertex(), e))
        return false;
    zj_Half* a = e->getLeftHalf();
    zj_Half* b = e->getRightHalf();
    zj_Loop* la = a->getParentLoop();
    zj_Loop* lb = b->getParentLoop();
    if (!la || !lb) {
        report("uniteLoop", 1, "No BothDefEdge Error.");
        return false;
    }
    if (la == lb) {
        report("uniteLoop", 2, "Half Edge Connection Error.");
        return false;
    }
    // The kept one half must be a half of the joined loop: one of either loop but E's own.
    if (keepOne &&
        (keepOne == a || keepOne == b || (keepOne->getParentLoop() != la && keepOne->getParentLoop() != lb)))
        return false;
    zj_Vertex* vA = a->getVertex();
    zj_Vertex* vB = b->getVertex();
    zj_Half* nb = b->getNextHalf();
    zj_Half* pa = a->getPrevHalf();
    zj_Half* na = a->getNextHalf();
    zj_Half* pb = b->getPrevHalf();
    zj_Half* oneA = la->getOneHalf();
    zj_Half* oneB = lb->getOneHalf();
    pa->setNextHalf(nb);
    nb->setPrevHalf(pa);
    pb->setNextHalf(na);
    na->setPrevHalf(pb);
    zj_Half* formerVaOne = vA->getOneHalf();
    zj_Half* formerVbOne = vB->getOneHalf();
    const bool fA = vA->getOneHalf() == a;
    if (fA) vA->setOneHalf(oneInsteadA ? oneInsteadA : nb);
    const bool fB = vB->getOneHalf() == b;
    if (fB) vB->setOneHalf(oneInsteadB ? oneInsteadB : na);
    if (!setLoopTaking(oneB == b ? nb : oneB, false, lb, -1, la)) {
        // The joined chain cannot take the kept loop (the loops share another edge, or the
        // kept loop has an edge with both halves in it). Deleting the other loop now would
        // leave halves naming a deleted loop, so the join is taken back.
        pa->setNextHalf(a);
        nb->setPrevHalf(b);
        pb->setNextHalf(b);
        na->setPrevHalf(a);
        vA->setOneHalf(formerVaOne);
        vB->setOneHalf(formerVbOne);
        report("uniteLoop", 2, "Half Edge Connection Error.");
        return false;
    }
    if (keepOne) lb->setOneHalf(keepOne);
    const int ids[4] = {e->getID(), a->getID(), b->getID(), la->getID()};
    const int oneAfterA = fA ? idOrMinus(vA->getOneHalf()) : -1;
    const int oneAfterB = fB ? idOrMinus(vB->getOneHalf()) : -1;
    keepRemoved(e, a, b, la);
    if (!zj_DrawCache::deleteEdge(e) || !deleteHalf(a) || !deleteHalf(b) || !zj_DrawCache::deleteLoop(la)) {
        report("uniteLoop", 3, "Delete Elements Error.");
        return false;
    }
    InvalidateNeighborNormals(vA);
    InvalidateNeighborNormals(vB);
    record(ZJ_OP_UNITE_LOOP,
           {pa->getID(), na->getID(), ids[0], ids[1], ids[2], ids[3], oneA == a ? -1 : idOrMinus(oneA),
            oneB == b ? -1 : idOrMinus(oneB), idOrMinus(lb->getOneHalf()), oneAfterA, oneAfterB},
           {fA, fB});
    return true;
}

zj_Vertex* zj_Operation::separateEdge(zj_Edge* e, bool leftFirst, bool newLeft, bool setOne1, bool setOne2,
                                      const zj_Vector* position, int vertexId, int edgeId, int halfIdA,
                                      int halfIdB) {
    if (!hasDataBase() || !e || !e->getLeftHalf() || !e->getRightHalf()) return nullptr;
    if (!existEdge(e)) return nullptr;
    zj_Half* h1 = leftFirst ? e->getLeftHalf() : e->getRightHalf();
    zj_Half* h2 = leftFirst ? e->getRightHalf() : e->getLeftHalf();
    zj_Vertex* v1 = h1->getVertex();
    zj_Vertex* v2 = h2->getVertex();
    zj_Half* p1 = h1->getPrevHalf();
    zj_Half* n2 = h2->getNextHalf();
    if (!v1 || !v2 || !p1 || !n2) return nullptr;
    zj_Loop* l1 = h1->getParentLoop();
    zj_Loop* l2 = h2->getParentLoop();

    zj_Vertex* nv = createVertex(vertexId);
    if (!nv) return nullptr;
    const auto [ne, a, b] = createEdgeAndHalves(edgeId, halfIdA, halfIdB);
    if (!ne) {
        zj_DrawCache::deleteVertex(nv);
        return nullptr;
    }
    // At a free end v1 the chain turns back from h2 into h1; the new halves then follow
    // each other there instead of pointing at the old neighbours.
    if (p1 == h2) p1 = b;
    if (n2 == h1) n2 = a;
    ne->setLeftHalf(newLeft ? a : b);
    ne->setRightHalf(newLeft ? b : a);
    a->setVertex(v1);
    a->setParentEdge(ne);
    a->setParentLoop(l1);
    a->setNextHalf(h1);
    a->setPrevHalf(p1);
    b->setVertex(nv);
    b->setParentEdge(ne);
    b->setParentLoop(l2);
    b->setNextHalf(n2);
    b->setPrevHalf(h2);
    h1->setPrevHalf(a);
    h2->setNextHalf(b);
    p1->setNextHalf(a);
    n2->setPrevHalf(b);
    h1->setVertex(nv);
    nv->setPosition(position ? *position : (v1->getPosition() + v2->getPosition()) / 2.0);
    addVertexDraw(nv);
    nv->setOneHalf(h1);
    if (v1->getOneHalf() == h1) v1->setOneHalf(a);
    v1->InvalidateNormal();
    v2->InvalidateNormal();
    // The one halves that a and b give way to again on undo.
    const int formerOne1 = setOne1 && l1 ? idOrMinus(l1->getOneHalf()) : -1;
    const int formerOne2 = setOne2 && l2 ? idOrMinus(l2->getOneHalf()) : -1;
    if (setOne1 && l1) l1->setOneHalf(a);
    if (setOne2 && l2) l2->setOneHalf(b);
    if (l1) l1->InvalidateData();
    if (l2) l2->InvalidateData();
    record(ZJ_OP_SEPARATE_EDGE,
           {e->getID(), nv->getID(), ne->getID(), a->getID(), b->getID(), formerOne1, formerOne2},
           {leftFirst, newLeft, setOne1, setOne2}, {nv->getPosition()});
    return nv;
}

bool zj_Operation::uniteEdge(zj_Vertex* v) {
    if (!hasDataBase() || !v || !existVertex(v)) return false;
    // The two edges must lead to two vertices: those of a two-edge cycle would be joined
    // into one edge from their common far end to itself.
    if (getEdgeCountOnVertex(v) != 2 || edgesMeetAgain(v)) {
        report("uniteEdge", 1, "Connect Edge Number Error.");
        return false;
    }
    zj_Half* h = v->getOneHalf();
    // Joining at a wire, at a border or next to a triangle would leave a loop of two halves
    // or none; the inverse of a split is done by uniteEdgeCore.
    if (getHalfCountOnLoop(h->getParentLoop()) <= 3 || getHalfCountOnLoop(getParentLoop(h->getMate())) <= 3) {
        report("uniteEdge", 2, "Polygon Size Error.");
        return false;
    }
    return uniteEdgeCore(v);
}

bool zj_Operation::edgesMeetAgain(zj_Vertex* v) const {
    const std::vector<zj_Vertex*> ends = getAllNeighborVertices(v);
    return ends.size() == 2 && ends[0] == ends[1];
}

bool zj_Operation::uniteEdgeCore(zj_Vertex* v, zj_Half* oneInstead1, zj_Half* oneInstead2) {
    if (!hasDataBase() || !v || !existVertex(v) || getEdgeCountOnVertex(v) != 2) return false;
    zj_Half* h = v->getOneHalf();
    zj_Edge* e1 = h->getParentEdge();
    zj_Half* m = h->getMate();
    zj_Half* p = h->getPrevHalf();
    zj_Edge* e2 = p ? p->getParentEdge() : nullptr;
    zj_Half* mn = m ? m->getNextHalf() : nullptr;
    zj_Half* mnn = mn ? mn->getNextHalf() : nullptr;
    zj_Half* pp = p ? p->getPrevHalf() : nullptr;
    zj_Vertex* w = p ? p->getVertex() : nullptr;
    if (!e1 || !e2 || e1 == e2 || !mnn || !pp || !w || mn->getMate() != p || m->getVertex() == w)
        return false;
    zj_Loop* l1 = h->getParentLoop();
    zj_Loop* l2 = m->getParentLoop();
    // A loop's one half in place of p or mn: a live half of that loop that stays.
    auto validFor = [&](const zj_Half* instead, const zj_Loop* l) {
        return !instead ||
               (existHalf(instead) && l && instead->getParentLoop() == l && instead != p && instead != mn);
    };
    if (!validFor(oneInstead1, l1) || !validFor(oneInstead2, l2)) return false;
    const zj_Vector pos = v->getPosition();
    const bool a = h == e1->getLeftHalf();
    const bool b = p == e2->getLeftHalf();
    const bool c = l1 && l1->getOneHalf() == p;
    if (c) l1->setOneHalf(oneInstead1 ? oneInstead1 : h);
    const bool d = l2 && l2->getOneHalf() == mn;
    if (d) l2->setOneHalf(oneInstead2 ? oneInstead2 : m);
    const int oneAfter1 = c ? idOrMinus(l1->getOneHalf()) : -1;
    const int oneAfter2 = d ? idOrMinus(l2->getOneHalf()) : -1;
    // At a free end w the chain turns from mn into p; without them it turns from m into h.
    const bool freeEnd = mnn == p;
    h->setPrevHalf(freeEnd ? m : pp);
    (freeEnd ? m : pp)->setNextHalf(h);
    m->setNextHalf(freeEnd ? h : mnn);
    (freeEnd ? h : mnn)->setPrevHalf(m);
    h->setVertex(w);
    if (w->getOneHalf() == p) w->setOneHalf(h);
    const int ids[4] = {v->getID(), e2->getID(), p->getID(), mn->getID()};
    keepRemoved(e2, p, mn, v);
    if (!zj_DrawCache::deleteEdge(e2) || !deleteHalf(p) || !deleteHalf(mn) ||
        !zj_DrawCache::deleteVertex(v)) {
        report("uniteEdge", 3, "Delete Elements Error.");
        return false;
    }
    // Both loops lost a corner: their normals and triangles must be made again.
    if (l1) l1->InvalidateData();
    if (l2) l2->InvalidateData();
    w->InvalidateNormal();
    m->getVertex()->InvalidateNormal();
    InvalidateNeighborNormals(h->getVertex());
    InvalidateNeighborNormals(m->getVertex());
    record(ZJ_OP_UNITE_EDGE, {e1->getID(), ids[0], ids[1], ids[2], ids[3], oneAfter1, oneAfter2},
           {a, b, c, d}, {pos});
    return true;
}

void zj_Operation::ReverseAllLoops() {
    if (!hasDataBase()) return;
    struct Links {
        zj_Half* l;
        zj_Half* r;
        zj_Half* rn;
        zj_Half* rp;
        zj_Half* ln;
        zj_Half* lp;
    };
    std::vector<Links> links;
    for (zj_Edge* e = getNextEdge(nullptr); e; e = getNextEdge(e)) {
        zj_Half* l = e->getLeftHalf();
        zj_Half* r = e->getRightHalf();
        if (!l || !r || !l->getPrevHalf() || !l->getNextHalf() || !r->getPrevHalf() || !r->getNextHalf())
            return;  // a half-built edge: reversing part of the solid would tear it
        Links k{l,
                r,
                l->getPrevHalf()->getMate(),
                l->getNextHalf()->getMate(),
                r->getPrevHalf()->getMate(),
                r->getNextHalf()->getMate()};
        if (!k.rn || !k.rp || !k.ln || !k.lp) return;
        links.push_back(k);
    }
    for (const Links& k : links) {
        k.r->setNextHalf(k.rn);
        k.r->setPrevHalf(k.rp);
        k.l->setNextHalf(k.ln);
        k.l->setPrevHalf(k.lp);
    }
    for (const Links& k : links) {
        zj_Loop* left = k.l->getParentLoop();
        k.l->setParentLoop(k.r->getParentLoop());
        k.r->setParentLoop(left);
    }
    for (zj_Loop* l = getNextLoop(nullptr); l; l = getNextLoop(l)) {
        if (l->getOneHalf() && l->getOneHalf()->getMate()) l->setOneHalf(l->getOneHalf()->getMate());
        l->InvalidateData();
    }
    for (zj_Vertex* v = getNextVertex(nullptr); v; v = getNextVertex(v)) v->InvalidateNormal();
    record(ZJ_OP_REVERSE_ALL_LOOPS, {});
}
