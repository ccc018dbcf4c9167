// Undo and redo of recorded operations.

#include <utility>
#include <vector>

#include "solid/zj_DataBase.h"
#include "solid/zj_Operation.h"

// Each recorded command is replayed by a step that runs an operation with the arguments
// the command recorded. An operation and its inverse record their arguments in the same
// layout (a deletion records what the making took, and the other way round), so the step
// that redoes one is the step that undoes the other; only a move records both positions
// and needs a step for each direction. The recorded state guarantees that the checked
// operations pass their tests; the split of an edge is undone by the unchecked core of
// uniteEdge, because a split of a wire or border edge, or of an edge next to a triangle,
// is one that uniteEdge itself would refuse to join.
struct zj_Operation::Replay {
    // Reads a command's arguments by rank among those of its type.
    struct Args {
        const zj_History& h;
        const zj_HistoryCommand& c;
        int I(int k) const { return h.GetInt(unsigned(c.getIntStart() + k)); }
        bool B(int k) const { return h.GetBool(unsigned(c.getBoolStart() + k)); }
        zj_Vector P(int k) const { return h.GetVec(unsigned(c.getVecStart() + k)); }
    };
    using Step = bool (*)(zj_Operation&, const Args&);

    // The corner whose first half is x, found again after a deletion linked x to the half
    // that followed the deleted edge.
    static zj_Half* after(zj_Half* x) { return x ? x->getNextHalf() : nullptr; }
    static zj_Half* halfOrNull(zj_Operation& op, int id) { return id == -1 ? nullptr : op.getHalf(id); }

    static bool makeVertex(zj_Operation& op, const Args& a) {
        return op.MakeVertex(a.P(0), a.I(0)) != nullptr;
    }
    static bool deleteVertex(zj_Operation& op, const Args& a) {
        return op.DeleteVertex(op.getVertex(a.I(0)));
    }
    // A move records the position before it and the one after.
    static bool moveBack(zj_Operation& op, const Args& a) {
        return op.MoveVertex(op.getVertex(a.I(0)), a.P(0));
    }
    static bool moveAgain(zj_Operation& op, const Args& a) {
        return op.MoveVertex(op.getVertex(a.I(0)), a.P(1));
    }
    static bool makeEdge1(zj_Operation& op, const Args& a) {
        return op.MakeEdge1(op.getVertex(a.I(0)), op.getVertex(a.I(1)), a.I(2), a.I(3), a.I(4)) != nullptr;
    }
    static bool makeEdge2(zj_Operation& op, const Args& a) {
        zj_Half* x = op.getHalf(a.I(1));
        zj_Half* y = after(x);
        return y && op.MakeEdge2(y->getVertex(), op.getVertex(a.I(0)), x, y, a.B(0), a.B(1), a.I(2), a.I(3),
                                 a.I(4)) != nullptr;
    }
    static bool makeEdge3(zj_Operation& op, const Args& a) {
        zj_Half* x1 = op.getHalf(a.I(0));
        zj_Half* x2 = op.getHalf(a.I(1));
        zj_Half* y1 = after(x1);
        zj_Half* y2 = after(x2);
        return y1 && y2 &&
               op.MakeEdge3(y1->getVertex(), y2->getVertex(), x1, y1, x2, y2, a.B(0), a.B(1), a.I(2), a.I(3),
                            a.I(4)) != nullptr;
    }
    static bool deleteEdge1(zj_Operation& op, const Args& a) { return op.DeleteEdge1(op.getEdge(a.I(2))); }
    // The sixth and seventh ints name the one halves the vertices take in place of the
    // edge's: the former ones when a making is undone, the same as before when a deletion
    // is redone.
    static bool deleteEdge2(zj_Operation& op, const Args& a) {
        return op.DeleteEdge2(op.getHalf(a.I(3)), halfOrNull(op, a.I(5)));
    }
    static bool deleteEdge3(zj_Operation& op, const Args& a) {
        return op.DeleteEdge3(op.getEdge(a.I(2)), halfOrNull(op, a.I(5)), halfOrNull(op, a.I(6)));
    }
    static bool makeLoop(zj_Operation& op, const Args& a) {
        return op.MakeLoop(op.getHalf(a.I(1)), a.I(0)) != nullptr;
    }
    static bool deleteLoop(zj_Operation& op, const Args& a) { return op.deleteLoop(op.getLoop(a.I(0))); }
    static bool separateLoop(zj_Operation& op, const Args& a) {
        return op.separateLoop(op.getHalf(a.I(0)), op.getHalf(a.I(1)), halfOrNull(op, a.I(6)),
                               halfOrNull(op, a.I(7)), a.B(0), a.B(1), a.I(2), a.I(3), a.I(4),
                               a.I(5)) != nullptr;
    }
    // The tenth and eleventh ints name the one halves the vertices take in place of the
    // edge's, as for the edge deletions.
    static bool uniteLoop(zj_Operation& op, const Args& a) {
        return op.uniteLoop(op.getEdge(a.I(2)), op.getHalf(a.I(8)), halfOrNull(op, a.I(9)),
                            halfOrNull(op, a.I(10)));
    }
    static bool separateEdge(zj_Operation& op, const Args& a) {
        zj_Vector p = a.P(0);
        return op.separateEdge(op.getEdge(a.I(0)), a.B(0), a.B(1), a.B(2), a.B(3), &p, a.I(1), a.I(2), a.I(3),
                               a.I(4)) != nullptr;
    }
    // The sixth and seventh ints name the one halves the loops take in place of the
    // removed halves.
    static bool uniteEdge(zj_Operation& op, const Args& a) {
        return op.uniteEdgeCore(op.getVertex(a.I(1)), halfOrNull(op, a.I(5)), halfOrNull(op, a.I(6)));
    }
    static bool reverseAllLoops(zj_Operation& op, const Args&) {
        op.ReverseAllLoops();
        return true;
    }

    // One row per op code: the step that runs the operation again and the one that runs
    // its inverse.
    struct Row {
        zj_OperationCode code;
        Step redo;
        Step undo;
    };
    static constexpr Row kRows[] = {
        {ZJ_OP_MAKE_VERTEX, makeVertex, deleteVertex},
        {ZJ_OP_DELETE_VERTEX, deleteVertex, makeVertex},
        {ZJ_OP_MOVE_VERTEX, moveAgain, moveBack},
        {ZJ_OP_MAKE_EDGE1, makeEdge1, deleteEdge1},
        {ZJ_OP_MAKE_EDGE2, makeEdge2, deleteEdge2},
        {ZJ_OP_MAKE_EDGE3, makeEdge3, deleteEdge3},
        {ZJ_OP_DELETE_EDGE1, deleteEdge1, makeEdge1},
        {ZJ_OP_DELETE_EDGE2, deleteEdge2, makeEdge2},
        {ZJ_OP_DELETE_EDGE3, deleteEdge3, makeEdge3},
        {ZJ_OP_MAKE_LOOP, makeLoop, deleteLoop},
        {ZJ_OP_DELETE_LOOP, deleteLoop, makeLoop},
        {ZJ_OP_SEPARATE_LOOP, separateLoop, uniteLoop},
        {ZJ_OP_UNITE_LOOP, uniteLoop, separateLoop},
        {ZJ_OP_SEPARATE_EDGE, separateEdge, uniteEdge},
        {ZJ_OP_UNITE_EDGE, uniteEdge, separateEdge},
        {ZJ_OP_REVERSE_ALL_LOOPS, reverseAllLoops, reverseAllLoops},
    };

    // False for an op code without a row, as for a step that was refused.
    static bool apply(zj_Operation& op, const zj_HistoryCommand& command, bool inverse) {
        for (const Row& row : kRows) {
            if (row.code != command.getOpCode()) continue;
            const Args args{op.history, command};
            op.removedSettings.clear();
            if (!(inverse ? row.undo : row.redo)(op, args)) return false;
            op.settleSettings(command, inverse);
            return true;
        }
        return false;
    }
};

zj_Operation::ElementEffect zj_Operation::elementEffect(int opCode) {
    switch (opCode) {
    case ZJ_OP_MAKE_VERTEX:
    case ZJ_OP_MAKE_EDGE1:
    case ZJ_OP_MAKE_EDGE2:
    case ZJ_OP_MAKE_EDGE3:
    case ZJ_OP_MAKE_LOOP:
    case ZJ_OP_SEPARATE_LOOP:
    case ZJ_OP_SEPARATE_EDGE: return ElementEffect::makes;
    case ZJ_OP_DELETE_VERTEX:
    case ZJ_OP_DELETE_EDGE1:
    case ZJ_OP_DELETE_EDGE2:
    case ZJ_OP_DELETE_EDGE3:
    case ZJ_OP_DELETE_LOOP:
    case ZJ_OP_UNITE_LOOP:
    case ZJ_OP_UNITE_EDGE: return ElementEffect::removes;
    default: return ElementEffect::none;
    }
}

void zj_Operation::giveBackSettings(const std::vector<zj_detail::OwnSettings>& kept) {
    for (const zj_detail::OwnSettings& s : kept) {
        switch (s.kind) {
        case ZJ_ELEMENT_VERTEX:
            if (zj_Vertex* v = getVertex(s.id)) zj_detail::giveBack(*v, s);
            break;
        case ZJ_ELEMENT_HALF:
            if (zj_Half* h = getHalf(s.id)) zj_detail::giveBack(*h, s);
            break;
        case ZJ_ELEMENT_EDGE:
            if (zj_Edge* e = getEdge(s.id)) zj_detail::giveBack(*e, s);
            break;
        case ZJ_ELEMENT_LOOP:
            if (zj_Loop* l = getLoop(s.id)) zj_detail::giveBack(*l, s);
            break;
        default: break;
        }
    }
}

// The removals fill removedSettings as they delete; a making leaves it empty.
void zj_Operation::settleSettings(const zj_HistoryCommand& command, bool inverse) {
    const ElementEffect effect = elementEffect(command.getOpCode());
    if (effect == ElementEffect::none) return;
    std::vector<zj_detail::OwnSettings>* kept = keptSettings.find(command.getIntStart(), command.getOpCode());
    if (!kept) return;  // a command that is not one of this history's
    if ((effect == ElementEffect::removes) != inverse) {
        kept->swap(removedSettings);
        removedSettings.clear();
    } else {
        giveBackSettings(*kept);
    }
}

bool zj_Operation::UndoCommand(const zj_HistoryCommand& command) {
    return Replay::apply(*this, command, true);
}

bool zj_Operation::RedoCommand(const zj_HistoryCommand& command) {
    return Replay::apply(*this, command, false);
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
