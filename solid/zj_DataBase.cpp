/*
 * Keeps the four element tables of one solid and forwards each per-kind call to the matching
 * table. The revive functions given to the table constructors decide what a reused slot keeps.
 * Shared templates print and check one element or every live one. CloneFrom first shapes all four
 * tables like the source's and then copies each kind slot by slot, turning every link into this
 * store's element with the same ID through sameIn. AllCheck runs the four per-kind checks and then
 * a check across kinds that no single element's check can make.
 */
#include "solid/zj_DataBase.h"

#include <vector>

#include "core/zj_ErrorLog.h"

namespace {

// Passed to the vertex table's constructor and called with the ID when a deleted slot is handed
// out again; Init starts the vertex afresh under that ID, as reviveHalf does for a half.
void reviveVertex(zj_Vertex& v, int id) { v.Init(id); }
void reviveHalf(zj_Half& h, int id) { h.Init(id); }
// Edges keep their state (curve, width); the operation that takes them overwrites the
// links. A loop starts as a new one: a normal error or a tessellation switched off by the
// previous occupant of the slot must not stick to a loop on another chain.
void reviveEdge(zj_Edge& e, int id) { e.SetID(id); }
void reviveLoop(zj_Loop& l, int id) { l.Init(id); }

template <class T>
void printTable(const zj_detail::ElementTable<T>& table, int id, const char* method, const char* message) {
    // -1 means every element: a slot whose ID is -1 is a deleted one and is skipped, so only live
    // elements print.
    if (id == -1) {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table.slot(i)->getID() != -1) table.slot(i)->Print();
        return;
    }
    if (T* e = table.get(id)) {
        e->Print();
        return;
    }
    // Reached for any other ID not in use, including 0 and other negative values; it prints
    // nothing and reports code 1.
    zj_reportError("zj_DataBase", method, 1, message);
}

template <class T>
bool checkTable(const zj_detail::ElementTable<T>& table, int id, const char* method, const char* message) {
    // The loop does not stop at the first failure, so every live element gets its Check call.
    if (id == -1) {
        bool ok = true;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table.slot(i)->getID() != -1 && !table.slot(i)->Check()) ok = false;
        return ok;
    }
    if (T* e = table.get(id)) return e->Check();
    zj_reportError("zj_DataBase", method, 1, message);
    return false;
}

// Every live half starts at a live vertex of this store, and that vertex has a one half.
// The element checks cannot see this: a vertex without one half looks isolated to its own
// check, and could be deleted while halves still start at it. Each vertex is reported once.
bool checkHalfStarts(const zj_detail::ElementTable<zj_Half>& halves,
                     const zj_detail::ElementTable<zj_Vertex>& vertices) {
    bool ok = true;
    // Indexed by vertex ID - 1 and sized by the slot count. A vertex that passes exist has an ID
    // between 1 and that count, so the index stays inside the array.
    std::vector<bool> reported(vertices.size(), false);
    for (const zj_Half* h = halves.next(nullptr); h; h = halves.next(h)) {
        const zj_Vertex* v = h->getVertex();
        // A half with no vertex is not counted as a failure here.
        if (!v) continue;
        // A vertex that is not live in this store is reported with code 1 once per half that
        // starts at it, with no deduplication.
        if (!vertices.exist(v)) {
            zj_reportError("zj_DataBase", "AllCheck", 1,
                           zj_formatString("Half[%d] ... Vertex[%d] ERROR", h->getID(), v->getID()));
            ok = false;
        } else if (!v->getOneHalf()) {
            // Every such half makes the result false, but the message goes out once per vertex.
            // Example: three halves start at vertex 5, which has no one half; one code-2 message
            // names vertex 5 and the first of those halves met in ascending ID order.
            ok = false;
            if (reported[std::size_t(v->getID() - 1)]) continue;
            reported[std::size_t(v->getID() - 1)] = true;
            zj_reportError("zj_DataBase", "AllCheck", 2,
                           zj_formatString("Vertex[%d] ... Half[%d] ERROR", v->getID(), h->getID()));
        }
    }
    return ok;
}

template <class T>
T* sameIn(const zj_detail::ElementTable<T>& table, const zj_TopologyElement* e) {
    // Maps an element of another store onto this table's element with the same ID; a null link
    // stays null.
    return e ? table.get(e->getID()) : nullptr;
}

}  // namespace

// The revive functions go into the tables here, so every later reuse of a slot runs them.
zj_DataBase::zj_DataBase()
    : vertices(reviveVertex), halves(reviveHalf), edges(reviveEdge), loops(reviveLoop) {
    AllClear();
}

zj_DataBase::~zj_DataBase() { AllClear(); }

// Loops first: their tessellation arrays point at vertices.
void zj_DataBase::AllClear() {
    loops.clear();
    edges.clear();
    halves.clear();
    vertices.clear();
}

zj_Vertex* zj_DataBase::GetNewVertex() { return vertices.getNew(); }
zj_Vertex* zj_DataBase::GetNewVertex(int id) { return vertices.getNew(id); }
bool zj_DataBase::RemoveVertex(int id) { return vertices.remove(id); }
bool zj_DataBase::ExistVertex(int id) const { return vertices.exist(id); }
bool zj_DataBase::ExistVertex(const zj_Vertex* v) const { return vertices.exist(v); }
zj_Vertex* zj_DataBase::GetVertex(int id) const { return vertices.get(id); }
zj_Vertex* zj_DataBase::GetNextVertex(const zj_Vertex* v) const { return vertices.next(v); }
zj_Vertex* zj_DataBase::GetLastVertex() const { return vertices.last(); }
int zj_DataBase::GetVertexNum() const { return vertices.count(); }
// A null other store compares as different.
bool zj_DataBase::CompareVertex(const zj_DataBase* other) const {
    return other && vertices.compare(other->vertices);
}
void zj_DataBase::VPrint(int id) const { printTable(vertices, id, "VPrint", "Vertex Admin Error."); }
bool zj_DataBase::VCheck(int id) const { return checkTable(vertices, id, "VCheck", "Vertex Admin Error."); }

zj_Half* zj_DataBase::GetNewHalf() { return halves.getNew(); }
zj_Half* zj_DataBase::GetNewHalf(int id) { return halves.getNew(id); }
bool zj_DataBase::RemoveHalf(int id) { return halves.remove(id); }
bool zj_DataBase::ExistHalf(int id) const { return halves.exist(id); }
bool zj_DataBase::ExistHalf(const zj_Half* h) const { return halves.exist(h); }
zj_Half* zj_DataBase::GetHalf(int id) const { return halves.get(id); }
zj_Half* zj_DataBase::GetNextHalf(const zj_Half* h) const { return halves.next(h); }
zj_Half* zj_DataBase::GetLastHalf() const { return halves.last(); }
int zj_DataBase::GetHalfNum() const { return halves.count(); }
bool zj_DataBase::CompareHalf(const zj_DataBase* other) const {
    return other && halves.compare(other->halves);
}
void zj_DataBase::HPrint(int id) const { printTable(halves, id, "HPrint", "Half Edge Admin Error."); }
bool zj_DataBase::HCheck(int id) const { return checkTable(halves, id, "HCheck", "Half Edge Admin Error."); }

zj_Edge* zj_DataBase::GetNewEdge() { return edges.getNew(); }
zj_Edge* zj_DataBase::GetNewEdge(int id) { return edges.getNew(id); }
bool zj_DataBase::RemoveEdge(int id) { return edges.remove(id); }
bool zj_DataBase::ExistEdge(int id) const { return edges.exist(id); }
bool zj_DataBase::ExistEdge(const zj_Edge* e) const { return edges.exist(e); }
zj_Edge* zj_DataBase::GetEdge(int id) const { return edges.get(id); }
zj_Edge* zj_DataBase::GetNextEdge(const zj_Edge* e) const { return edges.next(e); }
zj_Edge* zj_DataBase::GetLastEdge() const { return edges.last(); }
int zj_DataBase::GetEdgeNum() const { return edges.count(); }
bool zj_DataBase::CompareEdge(const zj_DataBase* other) const { return other && edges.compare(other->edges); }
void zj_DataBase::EPrint(int id) const { printTable(edges, id, "EPrint", "Edge Admin Error."); }
bool zj_DataBase::ECheck(int id) const { return checkTable(edges, id, "ECheck", "Edge Admin Error."); }

zj_Loop* zj_DataBase::GetNewLoop() { return loops.getNew(); }
zj_Loop* zj_DataBase::GetNewLoop(int id) { return loops.getNew(id); }
bool zj_DataBase::RemoveLoop(int id) { return loops.remove(id); }
bool zj_DataBase::ExistLoop(int id) const { return loops.exist(id); }
bool zj_DataBase::ExistLoop(const zj_Loop* l) const { return loops.exist(l); }
zj_Loop* zj_DataBase::GetLoop(int id) const { return loops.get(id); }
zj_Loop* zj_DataBase::GetNextLoop(const zj_Loop* l) const { return loops.next(l); }
zj_Loop* zj_DataBase::GetLastLoop() const { return loops.last(); }
int zj_DataBase::GetLoopNum() const { return loops.count(); }
bool zj_DataBase::CompareLoop(const zj_DataBase* other) const { return other && loops.compare(other->loops); }
void zj_DataBase::LPrint(int id) const { printTable(loops, id, "LPrint", "Loop Admin Error."); }
// The loop form's message has no period.
bool zj_DataBase::LCheck(int id) const { return checkTable(loops, id, "LCheck", "Loop Admin Error"); }

void zj_DataBase::CloneFrom(const zj_DataBase* source) {
    // Copying a store onto itself is skipped, because the shaping below would change the very
    // tables being read.
    if (!source || source == this) return;
    // All four tables take the source's shape before any link is copied. Slot i here then matches
    // slot i there, and sameIn can resolve a link to a kind whose own elements have not been
    // copied yet, such as a vertex's one half.
    vertices.shapeLike(source->vertices);
    halves.shapeLike(source->halves);
    edges.shapeLike(source->edges);
    loops.shapeLike(source->loops);

    for (std::size_t i = 0; i < vertices.size(); ++i) {
        zj_Vertex& v = *vertices.slot(i);
        const zj_Vertex& s = *source->vertices.slot(i);
        // When CopyFrom returns false, the slot gets no material, position, normal or links.
        if (!v.CopyFrom(s)) continue;
        v.material().CopyFrom(s.material());
        v.setPosition(s.getPosition());
        v.copyNormalFrom(s);
        v.setOneHalf(sameIn(halves, s.getOneHalf()));
    }
    for (std::size_t i = 0; i < halves.size(); ++i) {
        zj_Half& h = *halves.slot(i);
        const zj_Half& s = *source->halves.slot(i);
        if (!h.CopyFrom(s)) continue;
        h.setVertex(sameIn(vertices, s.getVertex()));
        h.setNextHalf(sameIn(halves, s.getNextHalf()));
        h.setPrevHalf(sameIn(halves, s.getPrevHalf()));
        h.setParentEdge(sameIn(edges, s.getParentEdge()));
        h.setParentLoop(sameIn(loops, s.getParentLoop()));
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        zj_Edge& e = *edges.slot(i);
        const zj_Edge& s = *source->edges.slot(i);
        if (!e.CopyFrom(s)) continue;
        e.material().CopyFrom(s.material());
        e.setRightHalf(sameIn(halves, s.getRightHalf()));
        e.setLeftHalf(sameIn(halves, s.getLeftHalf()));
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
        zj_Loop& l = *loops.slot(i);
        const zj_Loop& s = *source->loops.slot(i);
        // A kept loop object may still list vertices of this store's former shape, some of
        // them destroyed just now: its triangles are dropped, live or deleted.
        l.ClearTesselateData();
        if (!l.CopyFrom(s)) continue;
        l.material().CopyFrom(s.material());
        l.setOneHalf(sameIn(halves, s.getOneHalf()));
        l.copyNormalFrom(s);
    }
}

bool zj_DataBase::Compare(const zj_DataBase* other) const {
    // The && stops at the first kind that differs, so the later kinds are not compared.
    return CompareVertex(other) && CompareHalf(other) && CompareEdge(other) && CompareLoop(other);
}

void zj_DataBase::AllPrint() const {
    VPrint(-1);
    HPrint(-1);
    EPrint(-1);
    LPrint(-1);
}

bool zj_DataBase::AllCheck() const {
    // Each check runs in its own statement, so all of them run and report even after one fails;
    // chaining them with && would stop at the first failure.
    bool v = VCheck(-1);
    bool h = HCheck(-1);
    bool e = ECheck(-1);
    bool l = LCheck(-1);
    // Runs after the per-kind checks and fails on its own even when each element passes, as for a
    // vertex with no one half that halves still start at.
    bool starts = checkHalfStarts(halves, vertices);
    return v && h && e && l && starts;
}
