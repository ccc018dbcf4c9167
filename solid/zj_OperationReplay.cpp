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

void zj_Operation::UndoCommand(const zj_HistoryCommand& command) {
    Args a{history, command};
    auto half = [this](int id) { return getHalf(id); };
    auto orNull = [this](int id) { return id == -1 ? nullptr : getHalf(id); };
    switch (command.getOpCode()) {
    case 1:
        DeleteVertex(getVertex(a.I(0)));
        break;
    case 2:
        MakeVertex(a.P(0), a.I(0));
        break;
    case 3:
        MoveVertex(getVertex(a.I(0)), a.P(0));
        break;
    case 4:
        DeleteEdge1(getEdge(a.I(2)));
        break;
    case 5:
        DeleteEdge2(half(a.I(3)));
        break;
    case 6:
        DeleteEdge3(getEdge(a.I(2)));
        break;
    case 7:
        MakeEdge1(getVertex(a.I(0)), getVertex(a.I(1)), a.I(2), a.I(3), a.I(4));
        break;
    case 8: {
        zj_Half* x = half(a.I(1));
        zj_Half* y = x ? x->getNextHalf() : nullptr;
        if (y) MakeEdge2(y->getVertex(), getVertex(a.I(0)), x, y, a.B(0), a.B(1), a.I(2), a.I(3), a.I(4));
        break;
    }
    case 9: {
        zj_Half* x1 = half(a.I(0));
        zj_Half* x2 = half(a.I(1));
        zj_Half* y1 = x1 ? x1->getNextHalf() : nullptr;
        zj_Half* y2 = x2 ? x2->getNextHalf() : nullptr;
        if (y1 && y2)
            MakeEdge3(y1->getVertex(), y2->getVertex(), x1, y1, x2, y2, a.B(0), a.B(1), a.I(2),
                      a.I(3), a.I(4));
        break;
    }
    case 10:
        deleteLoop(getLoop(a.I(0)));
        break;
    case 11:
        MakeLoop(half(a.I(1)), a.I(0));
        break;
    case 12:
        uniteLoop(getEdge(a.I(2)), half(a.I(8)));
        break;
    case 13:
        separateLoop(half(a.I(0)), half(a.I(1)), orNull(a.I(6)), orNull(a.I(7)), a.B(0), a.B(1),
                     a.I(2), a.I(3), a.I(4), a.I(5));
        break;
    case 14:
        uniteEdge(getVertex(a.I(1)));
        break;
    case 15: {
        zj_Vector p = a.P(0);
        separateEdge(getEdge(a.I(0)), a.B(0), a.B(1), a.B(2), a.B(3), &p, a.I(1), a.I(2), a.I(3),
                     a.I(4));
        break;
    }
    case 16:
        ReverseAllLoops();
        break;
    default:
        break;
    }
}

void zj_Operation::RedoCommand(const zj_HistoryCommand& command) {
    Args a{history, command};
    auto half = [this](int id) { return getHalf(id); };
    auto orNull = [this](int id) { return id == -1 ? nullptr : getHalf(id); };
    switch (command.getOpCode()) {
    case 1:
        MakeVertex(a.P(0), a.I(0));
        break;
    case 2:
        DeleteVertex(getVertex(a.I(0)));
        break;
    case 3:
        MoveVertex(getVertex(a.I(0)), a.P(1));
        break;
    case 4:
        MakeEdge1(getVertex(a.I(0)), getVertex(a.I(1)), a.I(2), a.I(3), a.I(4));
        break;
    case 5: {
        zj_Half* x = half(a.I(1));
        zj_Half* y = x ? x->getNextHalf() : nullptr;
        if (y) MakeEdge2(y->getVertex(), getVertex(a.I(0)), x, y, a.B(0), a.B(1), a.I(2), a.I(3), a.I(4));
        break;
    }
    case 6: {
        zj_Half* x1 = half(a.I(0));
        zj_Half* x2 = half(a.I(1));
        zj_Half* y1 = x1 ? x1->getNextHalf() : nullptr;
        zj_Half* y2 = x2 ? x2->getNextHalf() : nullptr;
        if (y1 && y2)
            MakeEdge3(y1->getVertex(), y2->getVertex(), x1, y1, x2, y2, a.B(0), a.B(1), a.I(2),
                      a.I(3), a.I(4));
        break;
    }
    case 7:
        DeleteEdge1(getEdge(a.I(2)));
        break;
    case 8:
        DeleteEdge2(half(a.I(3)));
        break;
    case 9:
        DeleteEdge3(getEdge(a.I(2)));
        break;
    case 10:
        MakeLoop(half(a.I(1)), a.I(0));
        break;
    case 11:
        deleteLoop(getLoop(a.I(0)));
        break;
    case 12:
        separateLoop(half(a.I(0)), half(a.I(1)), orNull(a.I(6)), orNull(a.I(7)), a.B(0), a.B(1),
                     a.I(2), a.I(3), a.I(4), a.I(5));
        break;
    case 13:
        uniteLoop(getEdge(a.I(2)), half(a.I(8)));
        break;
    case 14: {
        zj_Vector p = a.P(0);
        separateEdge(getEdge(a.I(0)), a.B(0), a.B(1), a.B(2), a.B(3), &p, a.I(1), a.I(2), a.I(3),
                     a.I(4));
        break;
    }
    case 15:
        uniteEdge(getVertex(a.I(1)));
        break;
    case 16:
        ReverseAllLoops();
        break;
    default:
        break;
    }
}

bool zj_Operation::UndoToMark() {
    if (history.GetComIndex() == -1) return false;
    const bool recording = historyRecording;
    historyRecording = false;
    zj_HistoryCommand cmd = history.GetCom();
    for (;;) {
        UndoCommand(cmd);
        history.Undo();
        if (history.GetComIndex() == -1) break;
        cmd = history.GetCom();
        if (cmd.getMark()) break;
    }
    historyRecording = recording;
    return true;
}

bool zj_Operation::RedoToMark() {
    if (!history.Redo()) return false;
    const bool recording = historyRecording;
    historyRecording = false;
    for (;;) {
        zj_HistoryCommand cmd = history.GetCom();
        RedoCommand(cmd);
        if (cmd.getMark()) break;
        if (!history.Redo()) break;
    }
    historyRecording = recording;
    return true;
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
