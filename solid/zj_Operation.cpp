#include "solid/zj_Operation.h"

#include "core/zj_ErrorLog.h"
#include "solid/zj_DataBase.h"

namespace {

void report(const char* method, int code, const char* message) {
    zj_reportError("zj_Operation", method, code, message);
}

// Whether (ha, hb) is a corner at v: consecutive halves of one chain, hb starting at v.
bool isCornerAt(const zj_Half* ha, const zj_Half* hb, const zj_Vertex* v) {
    return ha->getNextHalf() == hb && hb->getPrevHalf() == ha && hb->getVertex() == v;
}

bool cornerHasLoop(const zj_Half* ha, const zj_Half* hb) {
    return ha->getParentLoop() || hb->getParentLoop();
}

}  // namespace

zj_Operation::zj_Operation(zj_DataBase* store) {
    setDataBase(store);
    history.Init();
    historyRecording = false;
    tesselateAll = false;
    AllTesselateOff();
}

zj_Operation::~zj_Operation() { history.Init(); }

void zj_Operation::SetHistoryRecording(bool on) {
    if (!on) {
        history.Init();
        keptSettings.clear();
    }
    historyRecording = on;
}

void zj_Operation::setTesselateMode(bool on) {
    tesselateAll = on;
    if (!on) {
        AllTesselateOff();
        return;
    }
    for (zj_Loop* l = getNextLoop(nullptr); l; l = getNextLoop(l)) {
        l->setTesselateMode(true);
        l->isTesselated();
    }
}

void zj_Operation::AllTesselateOff() {
    for (zj_Loop* l = getNextLoop(nullptr); l; l = getNextLoop(l)) l->setTesselateMode(false);
}

void zj_Operation::InvalidateNeighborNormals(zj_Vertex* v) {
    if (!v) return;
    for (zj_Loop* l : getVertexLoops(v))
        for (zj_Vertex* w : getLoopVertices(l))
            if (w) w->InvalidateNormal();
}

void zj_Operation::record(zj_OperationCode opCode, std::initializer_list<int> ints,
                          std::initializer_list<bool> bools, std::initializer_list<zj_Vector> vecs) {
    if (!historyRecording) return;
    if (!history.Open(opCode)) return;
    for (int i : ints) history.PushInt(i);
    for (bool b : bools) history.PushBool(b);
    for (const zj_Vector& v : vecs) history.PushVec(v);
    history.Close();
    // The new command dropped the redo tail and, with it, the settings kept for it.
    const int intStart = history.GetCom().getIntStart();
    switch (elementEffect(opCode)) {
    case ElementEffect::removes: keptSettings.recorded(intStart, opCode, removedSettings); break;
    case ElementEffect::makes: keptSettings.recorded(intStart, opCode, {}); break;
    case ElementEffect::none: keptSettings.dropFrom(intStart); break;
    }
}

void zj_Operation::linkNewEdge(zj_Edge* e, zj_Half* a, zj_Vertex* va, zj_Half* aPrev, zj_Half* aNext,
                               zj_Half* b, zj_Vertex* vb, zj_Half* bPrev, zj_Half* bNext) {
    e->setLeftHalf(a);
    e->setRightHalf(b);
    auto link = [e](zj_Half* h, zj_Vertex* v, zj_Half* prev, zj_Half* next) {
        h->setVertex(v);
        h->setParentEdge(e);
        h->setPrevHalf(prev);
        h->setNextHalf(next);
        prev->setNextHalf(h);
        next->setPrevHalf(h);
    };
    link(a, va, aPrev, aNext);
    link(b, vb, bPrev, bNext);
}

zj_Operation::NewEdge zj_Operation::createEdgeAndHalves(int edgeId, int halfIdA, int halfIdB) {
    zj_Edge* e = createEdge(edgeId);
    zj_Half* a = e ? createHalf(halfIdA) : nullptr;
    zj_Half* b = a ? createHalf(halfIdB) : nullptr;
    if (b) return {e, a, b};
    if (a) deleteHalf(a);
    if (e) zj_DrawCache::deleteEdge(e);
    return {nullptr, nullptr, nullptr};
}

zj_Vertex* zj_Operation::MakeVertex(const zj_Vector& position, int vertexId) {
    if (!hasDataBase()) return nullptr;
    zj_Vertex* v = createVertex(vertexId);
    if (!v) return nullptr;
    v->setPosition(position);
    // The draw cache listed the vertex before its position was set.
    addVertexDraw(v);
    record(ZJ_OP_MAKE_VERTEX, {v->getID()}, {}, {position});
    return v;
}

bool zj_Operation::DeleteVertex(zj_Vertex* v) {
    if (!hasDataBase() || !v) return false;
    if (!existVertex(v)) return false;
    if (v->getOneHalf()) {
        report("DeleteVertex", 1, "Vertex Connection Error.");
        return false;
    }
    const int id = v->getID();
    const zj_Vector position = v->getPosition();
    keepRemoved(v);
    if (!zj_DrawCache::deleteVertex(v)) return false;
    record(ZJ_OP_DELETE_VERTEX, {id}, {}, {position});
    return true;
}

bool zj_Operation::MoveVertex(zj_Vertex* v, const zj_Vector& position) {
    if (!v || !existVertex(v)) return false;
    const zj_Vector old = v->getPosition();
    v->setPosition(position);
    for (zj_Loop* l : getVertexLoops(v)) l->InvalidateData();
    InvalidateNeighborNormals(v);
    record(ZJ_OP_MOVE_VERTEX, {v->getID()}, {}, {old, position});
    return true;
}

zj_Edge* zj_Operation::MakeEdge1(zj_Vertex* v1, zj_Vertex* v2, int edgeId, int halfIdA, int halfIdB) {
    if (!hasDataBase() || !v1 || !v2) return nullptr;
    if (!existVertex(v1) || !existVertex(v2)) return nullptr;
    // An edge from a vertex to itself is refused here as by every other operation: its two
    // halves would both start at v1 while the rotation around v1 reaches only one of them.
    if (v1 == v2 || v1->getOneHalf() || v2->getOneHalf()) {
        report("MakeEdge1", 1, "Vertex Topology Error.");
        return nullptr;
    }
    const auto [e, a, b] = createEdgeAndHalves(edgeId, halfIdA, halfIdB);
    if (!e) return nullptr;
    // A lone edge: each half is the other's neighbour on both sides.
    linkNewEdge(e, a, v1, b, b, b, v2, a, a);
    v1->setOneHalf(a);
    v2->setOneHalf(b);
    record(ZJ_OP_MAKE_EDGE1, {v1->getID(), v2->getID(), e->getID(), a->getID(), b->getID()});
    return e;
}

zj_Edge* zj_Operation::MakeEdge2(zj_Vertex* v1, zj_Vertex* v2, zj_Half* ha, zj_Half* hb, bool aLeft,
                                 bool setOne, int edgeId, int halfIdA, int halfIdB) {
    if (!hasDataBase() || !v1 || !v2) return nullptr;
    if (!existVertex(v1) || !existVertex(v2) || !liveOrNull(ha) || !liveOrNull(hb)) return nullptr;
    if (!v1->getOneHalf() || v2->getOneHalf()) {
        report("MakeEdge2", 1, "Vertex Topology Error.");
        return nullptr;
    }
    if (!ha || !hb) {
        report("MakeEdge2", 2, "Half Edge Null Pointer Error.");
        return nullptr;
    }
    if (!isCornerAt(ha, hb, v1)) {
        report("MakeEdge2", 3, "Half Edge Topology Error.");
        return nullptr;
    }
    if (cornerHasLoop(ha, hb)) {
        report("MakeEdge2", 4, "Half Edge Has Loop Error.");
        return nullptr;
    }
    const auto [e, a, b] = createEdgeAndHalves(edgeId, halfIdA, halfIdB);
    if (!e) return nullptr;
    // The chain runs ha, a, b (turning at the free end v2), hb.
    linkNewEdge(e, a, v1, ha, b, b, v2, a, hb);
    v2->setOneHalf(b);
    if (!aLeft) e->SwapHalf();
    // The one half that a gives way to again on undo.
    const int formerOne = setOne ? v1->getOneHalf()->getID() : -1;
    if (setOne) v1->setOneHalf(a);
    record(ZJ_OP_MAKE_EDGE2, {v2->getID(), ha->getID(), e->getID(), a->getID(), b->getID(), formerOne},
           {aLeft, setOne});
    return e;
}

zj_Edge* zj_Operation::MakeEdge3(zj_Vertex* v1, zj_Vertex* v2, zj_Half* ha1, zj_Half* hb1, zj_Half* ha2,
                                 zj_Half* hb2, bool setOne1, bool setOne2, int edgeId, int halfIdA,
                                 int halfIdB) {
    if (!hasDataBase() || !v1 || !v2) return nullptr;
    if (!existVertex(v1) || !existVertex(v2) || !liveOrNull(ha1) || !liveOrNull(hb1) || !liveOrNull(ha2) ||
        !liveOrNull(hb2))
        return nullptr;
    if (!v1->getOneHalf() || !v2->getOneHalf()) {
        report("MakeEdge3", 1, "Vertex Topology Error.");
        return nullptr;
    }
    if (!ha1 || !hb1 || !ha2 || !hb2) {
        report("MakeEdge3", 2, "Half Edge Null Pointer Error.");
        return nullptr;
    }
    // Two corners at one vertex would make an edge from that vertex to itself, and the
    // same corner twice (which is at one vertex too) would link both new halves into one gap.
    if (!isCornerAt(ha1, hb1, v1) || !isCornerAt(ha2, hb2, v2) || v1 == v2) {
        report("MakeEdge3", 3, "Half Edge Topology Error.");
        return nullptr;
    }
    if (cornerHasLoop(ha1, hb1) || cornerHasLoop(ha2, hb2)) {
        report("MakeEdge3", 4, "Half Edge Has Loop Error.");
        return nullptr;
    }
    const auto [e, a, b] = createEdgeAndHalves(edgeId, halfIdA, halfIdB);
    if (!e) return nullptr;
    // a crosses from the corner at v1 to the one at v2, b back.
    linkNewEdge(e, a, v1, ha1, hb2, b, v2, ha2, hb1);
    // The one halves that a and b give way to again on undo.
    const int formerOne1 = setOne1 ? v1->getOneHalf()->getID() : -1;
    const int formerOne2 = setOne2 ? v2->getOneHalf()->getID() : -1;
    if (setOne1) v1->setOneHalf(a);
    if (setOne2) v2->setOneHalf(b);
    record(ZJ_OP_MAKE_EDGE3,
           {ha1->getID(), ha2->getID(), e->getID(), a->getID(), b->getID(), formerOne1, formerOne2},
           {setOne1, setOne2});
    return e;
}

namespace {

// The edge deletions take a loopless edge of this solid with both halves in place; anything
// else is refused before a link is touched (a loop whose half went with the edge would be
// left with a deleted one half).
bool wholeEdge(const zj_Operation& op, const zj_Edge* e) {
    if (!e || !op.existEdge(e)) return false;
    const zj_Half* l = e->getLeftHalf();
    const zj_Half* r = e->getRightHalf();
    return l && r && op.existHalf(l) && op.existHalf(r) && l->getVertex() && r->getVertex() &&
           l->getNextHalf() && l->getPrevHalf() && r->getNextHalf() && r->getPrevHalf() &&
           !l->getParentLoop() && !r->getParentLoop();
}

}  // namespace

bool zj_Operation::DeleteEdge1(zj_Edge* e) {
    if (!hasDataBase() || !wholeEdge(*this, e)) return false;
    zj_Half* l = e->getLeftHalf();
    zj_Half* r = e->getRightHalf();
    // Only an edge that stands alone; its vertices lose their only half.
    if (l->getNextHalf() != r || l->getPrevHalf() != r) return false;
    zj_Vertex* v1 = l->getVertex();
    zj_Vertex* v2 = r->getVertex();
    v1->setOneHalf(nullptr);
    v2->setOneHalf(nullptr);
    const int ids[3] = {e->getID(), l->getID(), r->getID()};
    keepRemoved(e, l, r);
    if (!zj_DrawCache::deleteEdge(e) || !deleteHalf(l) || !deleteHalf(r)) {
        report("DeleteEdge1", 1, "DataBase Error.");
        return false;
    }
    record(ZJ_OP_DELETE_EDGE1, {v1->getID(), v2->getID(), ids[0], ids[1], ids[2]});
    return true;
}

bool zj_Operation::DeleteEdge2(zj_Half* a, zj_Half* oneInstead) {
    if (!hasDataBase() || !a || !wholeEdge(*this, a->getParentEdge())) return false;
    if (!validOneInstead(oneInstead, a->getVertex(), a->getParentEdge())) return false;
    zj_Edge* e = a->getParentEdge();
    zj_Half* b = a->getMate();
    zj_Half* ha = a->getPrevHalf();
    zj_Half* hb = b->getNextHalf();
    // Only an edge whose far end is free (the chain turns there) and whose own end is not.
    if (a->getNextHalf() != b || hb == a) return false;
    zj_Vertex* v1 = a->getVertex();
    zj_Vertex* v2 = b->getVertex();
    const bool aLeft = e->getLeftHalf() == a;
    v2->setOneHalf(nullptr);
    ha->setNextHalf(hb);
    hb->setPrevHalf(ha);
    const bool setOne = v1->getOneHalf() == a;
    if (setOne) v1->setOneHalf(oneInstead ? oneInstead : hb);
    const int oneAfter = setOne ? v1->getOneHalf()->getID() : -1;
    const int ids[3] = {e->getID(), a->getID(), b->getID()};
    keepRemoved(e, a, b);
    if (!zj_DrawCache::deleteEdge(e) || !deleteHalf(a) || !deleteHalf(b)) {
        report("DeleteEdge2", 1, "DataBase Error.");
        return false;
    }
    record(ZJ_OP_DELETE_EDGE2, {v2->getID(), ha->getID(), ids[0], ids[1], ids[2], oneAfter}, {aLeft, setOne});
    return true;
}

bool zj_Operation::DeleteEdge3(zj_Edge* e, zj_Half* oneInstead1, zj_Half* oneInstead2) {
    if (!hasDataBase() || !wholeEdge(*this, e)) return false;
    if (!validOneInstead(oneInstead1, e->getLeftHalf()->getVertex(), e) ||
        !validOneInstead(oneInstead2, e->getRightHalf()->getVertex(), e))
        return false;
    zj_Half* a = e->getLeftHalf();
    zj_Half* b = e->getRightHalf();
    zj_Vertex* v1 = a->getVertex();
    zj_Vertex* v2 = b->getVertex();
    zj_Half* ha1 = a->getPrevHalf();
    zj_Half* hb1 = b->getNextHalf();
    zj_Half* ha2 = b->getPrevHalf();
    zj_Half* hb2 = a->getNextHalf();
    // Only an edge whose two ends stay connected.
    if (hb1 == a || hb2 == b) return false;
    ha1->setNextHalf(hb1);
    hb1->setPrevHalf(ha1);
    const bool s1 = v1->getOneHalf() == a;
    if (s1) v1->setOneHalf(oneInstead1 ? oneInstead1 : hb1);
    const int oneAfter1 = s1 ? v1->getOneHalf()->getID() : -1;
    ha2->setNextHalf(hb2);
    hb2->setPrevHalf(ha2);
    const bool s2 = v2->getOneHalf() == b;
    if (s2) v2->setOneHalf(oneInstead2 ? oneInstead2 : hb2);
    const int oneAfter2 = s2 ? v2->getOneHalf()->getID() : -1;
    const int ids[3] = {e->getID(), a->getID(), b->getID()};
    keepRemoved(e, a, b);
    if (!zj_DrawCache::deleteEdge(e) || !deleteHalf(a) || !deleteHalf(b)) {
        report("DeleteEdge3", 1, "DataBase Error.");
        return false;
    }
    record(ZJ_OP_DELETE_EDGE3, {ha1->getID(), ha2->getID(), ids[0], ids[1], ids[2], oneAfter1, oneAfter2},
           {s1, s2});
    return true;
}

zj_Edge* zj_Operation::makeEdge(zj_Vertex* v1, zj_Vertex* v2, zj_Half* ha1, zj_Half* hb1, zj_Half* ha2,
                                zj_Half* hb2) {
    if (!hasDataBase() || !v1 || !v2) return nullptr;
    if (!ha1 && !hb1) {
        if (!ha2 && !hb2) return MakeEdge1(v1, v2);
        return MakeEdge3(v1, v2, ha1, hb1, ha2, hb2, false, false);
    }
    if (!ha2 && !hb2) return MakeEdge2(v1, v2, ha1, hb1, true, false);
    return MakeEdge3(v1, v2, ha1, hb1, ha2, hb2, false, false);
}

bool zj_Operation::deleteEdge(zj_Edge* e) {
    if (!hasDataBase()) return false;
    if (e && !existEdge(e)) return false;
    if (!e || getEdgeStatus(e) != 1 || !e->getLeftHalf() || !e->getRightHalf()) {
        report("deleteEdge", 1, "No UndefEdge Error.");
        return false;
    }
    zj_Half* l = e->getLeftHalf();
    zj_Half* r = e->getRightHalf();
    if (r->getNextHalf() == l && r->getPrevHalf() == l) return DeleteEdge1(e);
    if (l->getNextHalf() == r) return DeleteEdge2(l);
    if (r->getNextHalf() == l) return DeleteEdge2(r);
    return DeleteEdge3(e);
}
