// Undo and redo of recorded operations, and the read-only topology queries of zj_Operation.

#include <algorithm>

#include "solid/zj_DataBase.h"
#include "solid/zj_Operation.h"

namespace {

// Reads a command's arguments by rank among those of its type.
struct Args {
    const zj_History& h;
    const zj_HistoryCommand& c;
    int I(int k) const { return h.GetInt(unsigned(c.getIntStart() + k)); }
    bool B(int k) const { return h.GetBool(unsigned(c.getBoolStart() + k)); }
    zj_Vector P(int k) const { return h.GetVec(unsigned(c.getVecStart() + k)); }
};

}  // namespace

namespace {

// The corner whose first half is x, found again after a deletion linked x to the half that
// followed the deleted edge.
zj_Half* after(zj_Half* x) { return x ? x->getNextHalf() : nullptr; }

}  // namespace

// Each case runs the operation with the arguments recorded by the original one. The
// recorded state guarantees that the checked operations pass their tests; the split of an
// edge is undone by the unchecked core of uniteEdge, because a split of a wire or border
// edge, or of an edge next to a triangle, is one that uniteEdge itself would refuse to join.
bool zj_Operation::UndoCommand(const zj_HistoryCommand& command) {
    Args a{history, command};
    auto half = [this](int id) { return getHalf(id); };
    auto orNull = [this](int id) { return id == -1 ? nullptr : getHalf(id); };
    switch (command.getOpCode()) {
    case 1:
        return DeleteVertex(getVertex(a.I(0)));
    case 2:
        return MakeVertex(a.P(0), a.I(0)) != nullptr;
    case 3:
        return MoveVertex(getVertex(a.I(0)), a.P(0));
    case 4:
        return DeleteEdge1(getEdge(a.I(2)));
    case 5:
        return DeleteEdge2(half(a.I(3)));
    case 6:
        return DeleteEdge3(getEdge(a.I(2)));
    case 7:
        return MakeEdge1(getVertex(a.I(0)), getVertex(a.I(1)), a.I(2), a.I(3), a.I(4)) != nullptr;
    case 8: {
        zj_Half* x = half(a.I(1));
        zj_Half* y = after(x);
        return y && MakeEdge2(y->getVertex(), getVertex(a.I(0)), x, y, a.B(0), a.B(1), a.I(2),
                              a.I(3), a.I(4)) != nullptr;
    }
    case 9: {
        zj_Half* x1 = half(a.I(0));
        zj_Half* x2 = half(a.I(1));
        zj_Half* y1 = after(x1);
        zj_Half* y2 = after(x2);
        return y1 && y2 &&
               MakeEdge3(y1->getVertex(), y2->getVertex(), x1, y1, x2, y2, a.B(0), a.B(1), a.I(2),
                         a.I(3), a.I(4)) != nullptr;
    }
    case 10:
        return deleteLoop(getLoop(a.I(0)));
    case 11:
        return MakeLoop(half(a.I(1)), a.I(0)) != nullptr;
    case 12:
        return uniteLoop(getEdge(a.I(2)), half(a.I(8)));
    case 13:
        return separateLoop(half(a.I(0)), half(a.I(1)), orNull(a.I(6)), orNull(a.I(7)), a.B(0),
                            a.B(1), a.I(2), a.I(3), a.I(4), a.I(5)) != nullptr;
    case 14:
        return uniteEdgeCore(getVertex(a.I(1)));
    case 15: {
        zj_Vector p = a.P(0);
        return separateEdge(getEdge(a.I(0)), a.B(0), a.B(1), a.B(2), a.B(3), &p, a.I(1), a.I(2),
                            a.I(3), a.I(4)) != nullptr;
    }
    case 16:
        ReverseAllLoops();
        return true;
    default:
        return false;
    }
}

bool zj_Operation::RedoCommand(const zj_HistoryCommand& command) {
    Args a{history, command};
    auto half = [this](int id) { return getHalf(id); };
    auto orNull = [this](int id) { return id == -1 ? nullptr : getHalf(id); };
    switch (command.getOpCode()) {
    case 1:
        return MakeVertex(a.P(0), a.I(0)) != nullptr;
    case 2:
        return DeleteVertex(getVertex(a.I(0)));
    case 3:
        return MoveVertex(getVertex(a.I(0)), a.P(1));
    case 4:
        return MakeEdge1(getVertex(a.I(0)), getVertex(a.I(1)), a.I(2), a.I(3), a.I(4)) != nullptr;
    case 5: {
        zj_Half* x = half(a.I(1));
        zj_Half* y = after(x);
        return y && MakeEdge2(y->getVertex(), getVertex(a.I(0)), x, y, a.B(0), a.B(1), a.I(2),
                              a.I(3), a.I(4)) != nullptr;
    }
    case 6: {
        zj_Half* x1 = half(a.I(0));
        zj_Half* x2 = half(a.I(1));
        zj_Half* y1 = after(x1);
        zj_Half* y2 = after(x2);
        return y1 && y2 &&
               MakeEdge3(y1->getVertex(), y2->getVertex(), x1, y1, x2, y2, a.B(0), a.B(1), a.I(2),
                         a.I(3), a.I(4)) != nullptr;
    }
    case 7:
        return DeleteEdge1(getEdge(a.I(2)));
    case 8:
        return DeleteEdge2(half(a.I(3)));
    case 9:
        return DeleteEdge3(getEdge(a.I(2)));
    case 10:
        return MakeLoop(half(a.I(1)), a.I(0)) != nullptr;
    case 11:
        return deleteLoop(getLoop(a.I(0)));
    case 12:
        return separateLoop(half(a.I(0)), half(a.I(1)), orNull(a.I(6)), orNull(a.I(7)), a.B(0),
                            a.B(1), a.I(2), a.I(3), a.I(4), a.I(5)) != nullptr;
    case 13:
        return uniteLoop(getEdge(a.I(2)), half(a.I(8)));
    case 14: {
        zj_Vector p = a.P(0);
        return separateEdge(getEdge(a.I(0)), a.B(0), a.B(1), a.B(2), a.B(3), &p, a.I(1), a.I(2),
                            a.I(3), a.I(4)) != nullptr;
    }
    case 15:
        return uniteEdgeCore(getVertex(a.I(1)));
    case 16:
        ReverseAllLoops();
        return true;
    default:
        return false;
    }
}

// A command that cannot be replayed changed nothing, so stopping at it leaves the solid in
// the state of the commands that are in effect.
bool zj_Operation::UndoToMark() {
    if (history.GetComIndex() == -1) return false;
    const bool recording = historyRecording;
    historyRecording = false;
    bool ok = true;
    zj_HistoryCommand cmd = history.GetCom();
    for (;;) {
        if (!UndoCommand(cmd)) {
            ok = false;
            break;
        }
        history.Undo();
        if (history.GetComIndex() == -1) break;
        cmd = history.GetCom();
        if (cmd.getMark()) break;
    }
    historyRecording = recording;
    return ok;
}

bool zj_Operation::RedoToMark() {
    if (!history.Redo()) return false;
    const bool recording = historyRecording;
    historyRecording = false;
    bool ok = true;
    for (;;) {
        zj_HistoryCommand cmd = history.GetCom();
        if (!RedoCommand(cmd)) {
            history.Undo();
            ok = false;
            break;
        }
        if (cmd.getMark()) break;
        if (!history.Redo()) break;
    }
    historyRecording = recording;
    return ok;
}

zj_Loop* zj_Operation::getOtherLoopOnEdge(zj_Loop* loop, zj_Edge* e) const {
    if (!loop || !e) return nullptr;
    zj_Half* r = e->getRightHalf();
    if (r && r->getParentLoop() == loop) return getOtherLoop(loop, r);
    zj_Half* l = e->getLeftHalf();
    if (l && l->getParentLoop() == loop) return getOtherLoop(loop, l);
    return nullptr;
}

zj_Loop* zj_Operation::getOneLoopOnVertex(zj_Vertex* v) const {
    if (!v) return nullptr;
    std::vector<zj_Loop*> loops = getVertexLoops(v);
    return loops.empty() ? nullptr : loops.front();
}

std::vector<zj_Edge*> zj_Operation::getEdgesBetween(zj_Vertex* v1, zj_Vertex* v2) const {
    std::vector<zj_Edge*> out;
    if (!v1 || !v2) return out;
    for (zj_Edge* e : getVertexEdges(v1)) {
        zj_Vertex* r = getRightVertex(e);
        zj_Vertex* l = getLeftVertex(e);
        if ((r == v1 && l == v2) || (r == v2 && l == v1)) out.push_back(e);
    }
    return out;
}

std::vector<zj_Loop*> zj_Operation::getAllNeighborLoops(zj_Loop* loop) const {
    std::vector<zj_Loop*> out;
    if (!loop) return out;
    for (zj_Half* h : getLoopHalves(loop)) {
        zj_Loop* across = getParentLoop(h->getMate());
        if (across && across != loop && std::find(out.begin(), out.end(), across) == out.end())
            out.push_back(across);
    }
    return out;
}

std::vector<zj_Vertex*> zj_Operation::getAllNeighborVertices(zj_Vertex* v) const {
    std::vector<zj_Vertex*> out;
    for (zj_Half* h : getVertexHalves(v)) out.push_back(getVertexOfHalf(h->getMate()));
    return out;
}
