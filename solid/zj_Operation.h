#pragma once

#include <vector>

#include "core/zj_Vector.h"
#include "solid/detail/zj_KeptSettings.h"
#include "solid/zj_DrawCache.h"
#include "solid/zj_History.h"

// The op codes under which the Euler operations are recorded in the history. The numbers
// are what zj_HistoryCommand::getOpCode answers, so they stay as they are.
enum zj_OperationCode : int {
    ZJ_OP_MAKE_VERTEX = 1,
    ZJ_OP_DELETE_VERTEX = 2,
    ZJ_OP_MOVE_VERTEX = 3,
    ZJ_OP_MAKE_EDGE1 = 4,
    ZJ_OP_MAKE_EDGE2 = 5,
    ZJ_OP_MAKE_EDGE3 = 6,
    ZJ_OP_DELETE_EDGE1 = 7,
    ZJ_OP_DELETE_EDGE2 = 8,
    ZJ_OP_DELETE_EDGE3 = 9,
    ZJ_OP_MAKE_LOOP = 10,
    ZJ_OP_DELETE_LOOP = 11,
    ZJ_OP_SEPARATE_LOOP = 12,
    ZJ_OP_UNITE_LOOP = 13,
    ZJ_OP_SEPARATE_EDGE = 14,
    ZJ_OP_UNITE_EDGE = 15,
    ZJ_OP_REVERSE_ALL_LOOPS = 16,
};

// The layer of a solid that changes its topology. Every change of links goes through one
// of sixteen Euler operations; each creates and deletes elements through the draw-cache
// layer, keeps every vertex's and loop's one half valid, marks normals and tessellations
// stale and, while recording is on and it succeeds, records itself in the history as one
// command whose arguments are element IDs, flags and positions, under the op code of the
// same name.
// ID arguments of -1 take a fresh ID; any other ID is revived, which is how undo and redo
// bring elements back under their old IDs. Beside the history the layer keeps the own
// settings (attributes, materials, sizes, curves, hide values, tags, tessellation switches)
// of the elements that replay may bring back, so that they come back with them; a new
// element that takes a freed ID starts as the store makes it. Failures are reported under
// "zj_Operation".
// Every operation refuses, without a report and before changing anything, an element that
// is not a live element of this solid's own store (one of another store, or a deleted one),
// whatever its ID.
//
// Terms: mate(h) is the other half of h's edge; a corner (Ha, Hb) is a pair of halves of
// one chain with Ha.next = Hb, its vertex Hb.vertex.
class zj_Operation : public zj_DrawCache {
public:
    // Attaches the store (not owned) and switches tessellation off for all its loops.
    explicit zj_Operation(zj_DataBase* store);
    ~zj_Operation();
    zj_Operation(const zj_Operation&) = delete;
    zj_Operation& operator=(const zj_Operation&) = delete;

    // Switching off forgets the whole history (and the settings kept for it).
    void SetHistoryRecording(bool on);
    bool GetHistoryRecording() const { return historyRecording; }
    // Marks the current command as the end of a user step.
    void MarkHistory() { history.SetMark(true); }
    void PrintHistorySize() const { history.PrintSize(); }
    const zj_History& getHistory() const { return history; }

    // On: every loop is switched on and tessellated at once; off: AllTesselateOff.
    void setTesselateMode(bool on);
    bool getTesselateMode() const { return tesselateAll; }
    void AllTesselateOff();
    // Every vertex of every loop around v gets a stale normal.
    void InvalidateNeighborNormals(zj_Vertex* v);

    // --- vertex and edge operations ---
    zj_Vertex* MakeVertex(const zj_Vector& position, int vertexId = -1);
    // Only isolated vertices ("Vertex Connection Error." otherwise).
    bool DeleteVertex(zj_Vertex* v);
    bool MoveVertex(zj_Vertex* v, const zj_Vector& position);
    // An edge between two isolated vertices; one vertex given twice is refused ("Vertex
    // Topology Error."), as no operation makes an edge from a vertex to itself.
    zj_Edge* MakeEdge1(zj_Vertex* v1, zj_Vertex* v2, int edgeId = -1, int halfIdA = -1, int halfIdB = -1);
    // A new edge from the corner (ha, hb) at v1 of a loopless chain to the isolated v2.
    zj_Edge* MakeEdge2(zj_Vertex* v1, zj_Vertex* v2, zj_Half* ha, zj_Half* hb, bool aLeft, bool setOne,
                       int edgeId = -1, int halfIdA = -1, int halfIdB = -1);
    // A new edge between corners (ha1, hb1) at v1 and (ha2, hb2) at v2 of loopless chains;
    // two corners at one vertex are refused ("Half Edge Topology Error.").
    zj_Edge* MakeEdge3(zj_Vertex* v1, zj_Vertex* v2, zj_Half* ha1, zj_Half* hb1, zj_Half* ha2, zj_Half* hb2,
                       bool setOne1, bool setOne2, int edgeId = -1, int halfIdA = -1, int halfIdB = -1);
    // MakeEdge2 and MakeEdge3 record, after the five IDs, the ID of the one half that each
    // vertex they give a new one half had before (-1 where its flag is false), and the
    // deletions the one half each vertex takes in place of a deleted one (-1 where the
    // vertex kept its own), so that replay gives every vertex back its exact one half.
    // The deletions refuse (false, no report) an edge with a loop or of another kind.
    bool DeleteEdge1(zj_Edge* e);  // an edge that stands alone
    // a is the half at the end that stays connected. A vertex whose one half goes with the
    // edge takes `oneInstead` when given (a live half that starts there, not of this edge;
    // any other is refused), else the half that followed the edge.
    bool DeleteEdge2(zj_Half* a, zj_Half* oneInstead = nullptr);
    // A loopless edge whose ends stay connected; the `oneInstead` halves as for DeleteEdge2,
    // for the left half's vertex and the right half's.
    bool DeleteEdge3(zj_Edge* e, zj_Half* oneInstead1 = nullptr, zj_Half* oneInstead2 = nullptr);

    zj_Vertex* makeVertex(const zj_Vector& position) { return MakeVertex(position, -1); }
    bool deleteVertex(zj_Vertex* v) { return DeleteVertex(v); }
    bool moveVertex(zj_Vertex* v, const zj_Vector& position) { return MoveVertex(v, position); }
    // Chooses MakeEdge1, MakeEdge2 or MakeEdge3 from the corners given.
    zj_Edge* makeEdge(zj_Vertex* v1, zj_Vertex* v2, zj_Half* ha1 = nullptr, zj_Half* hb1 = nullptr,
                      zj_Half* ha2 = nullptr, zj_Half* hb2 = nullptr);
    // Loopless edges only ("No UndefEdge Error."); picks the matching deletion.
    bool deleteEdge(zj_Edge* e);

    // --- loop, edge-split and reversal operations ---
    // Gives the closed chain through h0 one loop: a new one with `loopId` when `free` or no
    // loop is given, else `loop`. On failure every half gets its former loop back. Not
    // recorded. Refused ("Loop Definition Error."): a half that bounds a loop other than the
    // given one (any loop when `free`: code 1 for h0, 2 for the others), and a given loop
    // whose one half is not on the chain (code 4): its own chain would still name it. So a
    // given loop can only be set again on its own chain, with h0 as its one half.
    // A chain that holds both halves of an edge (a lone edge, a dangling edge) is refused.
    zj_Loop* SetLoop(zj_Half* h0, bool free, zj_Loop* loop, int loopId = -1);
    zj_Loop* MakeLoop(zj_Half* h0, int loopId = -1);
    zj_Loop* makeLoop(zj_Half* h0) { return MakeLoop(h0, -1); }
    bool deleteLoop(zj_Loop* loop);
    // Splits the loop of ha and hb by a new edge from where ha ends to where hb starts, which
    // must be two vertices ("Illegal Connection Error." otherwise); the old loop keeps the
    // chain of the new right half, a new loop takes the other.
    zj_Edge* separateLoop(zj_Half* ha, zj_Half* hb, zj_Half* newOne, zj_Half* oldOne, bool setA, bool setB,
                          int edgeId = -1, int halfIdA = -1, int halfIdB = -1, int loopId = -1);
    zj_Edge* separateLoop(zj_Half* ha, zj_Half* hb) {
        return separateLoop(ha, hb, nullptr, nullptr, false, false);
    }
    // Joins the two loops of e by removing e; the right half's loop is kept. A vertex whose
    // one half goes with e takes `oneInsteadA` (left half's vertex) or `oneInsteadB` (right
    // half's) when given, as the edge deletions do. separateLoop records, after its nine
    // IDs, the one halves the flagged vertices had before, uniteLoop those they took.
    bool uniteLoop(zj_Edge* e, zj_Half* keepOne, zj_Half* oneInsteadA = nullptr,
                   zj_Half* oneInsteadB = nullptr);
    bool uniteLoop(zj_Edge* e) { return uniteLoop(e, nullptr); }
    // Splits e by a new vertex at `position` (the midpoint when null). It records, after its
    // five IDs, the one halves the flagged loops had before, uniteEdge those they took.
    zj_Vertex* separateEdge(zj_Edge* e, bool leftFirst, bool newLeft, bool setOne1, bool setOne2,
                            const zj_Vector* position, int vertexId = -1, int edgeId = -1, int halfIdA = -1,
                            int halfIdB = -1);
    zj_Vertex* separateEdge(zj_Edge* e) { return separateEdge(e, false, false, false, false, nullptr); }
    // Removes a vertex with exactly two edges, to two different vertices ("Connect Edge
    // Number Error." otherwise), between loops of more than three halves ("Polygon Size
    // Error." at a wire, a border or a triangle).
    bool uniteEdge(zj_Vertex* v);
    // Reverses every loop by moving it onto the opposite halves; its own inverse.
    void ReverseAllLoops();

    // --- undo and redo ---
    // Runs the inverse of a recorded command (undo) or the command again (redo), finding
    // elements by their recorded IDs. Elements it brings back get the own settings they had
    // when they went; those it removes leave theirs with the command. False when the
    // replayed operation was refused (the solid was changed outside the history, or the op
    // code is unknown); it then changed nothing.
    bool UndoCommand(const zj_HistoryCommand& command);
    bool RedoCommand(const zj_HistoryCommand& command);
    // Undoes back to the previous mark (the current command always); false when nothing
    // is in effect, or when a command cannot be undone: the walk then stops with that
    // command still in effect. Recording is off while it replays.
    bool UndoToMark();
    // Redoes up to and including the next mark, or to the end; false when nothing to redo,
    // or when a command cannot be redone: the walk then stops with the command before it
    // as the current one.
    bool RedoToMark();

    // The topology queries are those of zj_TopologyQueries, a base of this class.

private:
    // The table of replay steps behind UndoCommand and RedoCommand.
    struct Replay;

    // SetLoop that may also move the halves of `absorbed` onto the target, and then does
    // not ask for the given loop's one half on the chain: a split hands part of its loop's
    // chain to the new loop, a join the whole chain of the loop it deletes to the kept one.
    zj_Loop* setLoopTaking(zj_Half* h0, bool free, zj_Loop* loop, int loopId, const zj_Loop* absorbed);
    // True for null or a half that lives in this solid's store.
    bool liveOrNull(const zj_Half* h) const { return !h || existHalf(h); }
    // uniteEdge without its policy: any vertex with exactly two distinct edges, also on a
    // wire or at a border, as the inverse of a split must be. Replay uses it.
    // A loop whose one half goes with the removed edge takes `oneInstead1` (the kept half's
    // loop) or `oneInstead2` (its mate's) when given: a live half of that loop not removed.
    // It refuses, as uniteEdge does, two edges that lead to one vertex.
    bool uniteEdgeCore(zj_Vertex* v, zj_Half* oneInstead1 = nullptr, zj_Half* oneInstead2 = nullptr);
    // Whether v has two edges and both lead to one vertex (a two-edge cycle through v).
    bool edgesMeetAgain(zj_Vertex* v) const;
    // Whether `instead` may become v's one half in place of a half of the edge e that goes:
    // none (the operation picks one), or a live half that starts at v and is not of e.
    bool validOneInstead(const zj_Half* instead, const zj_Vertex* v, const zj_Edge* e) const {
        return !instead || (existHalf(instead) && instead->getVertex() == v && instead->getParentEdge() != e);
    }
    // Whether newOne (when given) lies on the new loop's side of a split of ha's loop
    // between ha and hb, and oldOne (when given) on the old loop's side.
    bool onSidesOfSplit(const zj_Half* ha, const zj_Half* hb, const zj_Half* newOne,
                        const zj_Half* oldOne) const;
    zj_Vertex* createVertex(int id) { return id == -1 ? newVertex() : newVertex(id); }
    zj_Half* createHalf(int id) { return id == -1 ? newHalf() : newHalf(id); }
    zj_Edge* createEdge(int id) { return id == -1 ? newEdge() : newEdge(id); }
    zj_Loop* createLoop(int id) { return id == -1 ? newLoop() : newLoop(id); }
    // An edge and its two halves, all or nothing: all null when the store cannot give one
    // of them, with the ones already made deleted again.
    struct NewEdge {
        zj_Edge* edge;
        zj_Half* a;
        zj_Half* b;
    };
    NewEdge createEdgeAndHalves(int edgeId, int halfIdA, int halfIdB);
    // Gives the new edge e its left half a, from va, and its right half b, from vb, and puts
    // each into its chain between the halves given, linking those back to it. The
    // neighbours may be a and b themselves (a lone edge, a free end).
    static void linkNewEdge(zj_Edge* e, zj_Half* a, zj_Vertex* va, zj_Half* aPrev, zj_Half* aNext, zj_Half* b,
                            zj_Vertex* vb, zj_Half* bPrev, zj_Half* bNext);
    void record(zj_OperationCode opCode, std::initializer_list<int> ints,
                std::initializer_list<bool> bools = {}, std::initializer_list<zj_Vector> vecs = {});

    // What an op code's operation does to elements: makes them (its inverse removes them),
    // removes them (its inverse makes them again), or neither.
    enum class ElementEffect { none, makes, removes };
    static ElementEffect elementEffect(int opCode);
    // Called by each operation that removes elements, just before it deletes them (the
    // store drops their attributes): their own settings, for the command that records or
    // replays the removal.
    template <class... Element>
    void keepRemoved(const Element*... elements) {
        removedSettings.clear();  // keeps its storage: replay removes elements at every step
        (removedSettings.push_back(zj_detail::ownSettingsOf(*elements)), ...);
    }
    // Gives each element of `kept` that is live here its own settings back.
    void giveBackSettings(const std::vector<zj_detail::OwnSettings>& kept);
    // After a replay step of `command` succeeded: the elements it removed leave their
    // settings in the command's entry, or those it brought back take them from there.
    void settleSettings(const zj_HistoryCommand& command, bool inverse);

    zj_History history;
    zj_detail::KeptSettings keptSettings;
    std::vector<zj_detail::OwnSettings> removedSettings;
    bool historyRecording = false;
    bool tesselateAll = false;
};
