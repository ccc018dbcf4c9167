/*
 * Forwards every element operation of the solid's lowest layer to the attached element store, with
 * each call guarded by a null test of the store pointer. Without a store, the creation, lookup,
 * iteration and last-element calls give null. Existence, removal and the check give false. The
 * counts give -1, so callers can tell a missing store from an empty one whose counts are 0.
 * Clearing and printing then do nothing.
 */
#include "solid/zj_ReferenceL1.h"

#include "solid/zj_DataBase.h"

// The int overloads pass the wanted ID to the store unchanged, so the store alone decides whether
// an ID that is in use, or one that is <= 0, can be given out.
zj_Vertex* zj_ReferenceL1::makeNewVertex() { return dataBase ? dataBase->GetNewVertex() : nullptr; }
zj_Vertex* zj_ReferenceL1::makeNewVertex(int id) { return dataBase ? dataBase->GetNewVertex(id) : nullptr; }
zj_Half* zj_ReferenceL1::makeNewHalf() { return dataBase ? dataBase->GetNewHalf() : nullptr; }
zj_Half* zj_ReferenceL1::makeNewHalf(int id) { return dataBase ? dataBase->GetNewHalf(id) : nullptr; }
zj_Edge* zj_ReferenceL1::makeNewEdge() { return dataBase ? dataBase->GetNewEdge() : nullptr; }
zj_Edge* zj_ReferenceL1::makeNewEdge(int id) { return dataBase ? dataBase->GetNewEdge(id) : nullptr; }
zj_Loop* zj_ReferenceL1::makeNewLoop() { return dataBase ? dataBase->GetNewLoop() : nullptr; }
zj_Loop* zj_ReferenceL1::makeNewLoop(int id) { return dataBase ? dataBase->GetNewLoop(id) : nullptr; }

// The && chain short-circuits: with no store, or an element that is not live in it, neither getID
// nor RemoveVertex is called. So a deleted element, whose ID is -1, never reaches the ID-based
// removal.
bool zj_ReferenceL1::removeVertex(zj_Vertex* v) {
    return dataBase && dataBase->ExistVertex(v) && dataBase->RemoveVertex(v->getID());
}
bool zj_ReferenceL1::removeHalf(zj_Half* h) {
    return dataBase && dataBase->ExistHalf(h) && dataBase->RemoveHalf(h->getID());
}
bool zj_ReferenceL1::removeEdge(zj_Edge* e) {
    return dataBase && dataBase->ExistEdge(e) && dataBase->RemoveEdge(e->getID());
}
bool zj_ReferenceL1::removeLoop(zj_Loop* l) {
    return dataBase && dataBase->ExistLoop(l) && dataBase->RemoveLoop(l->getID());
}

// The removals use the pointer form, because an ID alone cannot tell whether the object itself
// belongs to this store.
bool zj_ReferenceL1::existVertex(int id) const { return dataBase && dataBase->ExistVertex(id); }
bool zj_ReferenceL1::existVertex(const zj_Vertex* v) const { return dataBase && dataBase->ExistVertex(v); }
bool zj_ReferenceL1::existHalf(int id) const { return dataBase && dataBase->ExistHalf(id); }
bool zj_ReferenceL1::existHalf(const zj_Half* h) const { return dataBase && dataBase->ExistHalf(h); }
bool zj_ReferenceL1::existEdge(int id) const { return dataBase && dataBase->ExistEdge(id); }
bool zj_ReferenceL1::existEdge(const zj_Edge* e) const { return dataBase && dataBase->ExistEdge(e); }
bool zj_ReferenceL1::existLoop(int id) const { return dataBase && dataBase->ExistLoop(id); }
bool zj_ReferenceL1::existLoop(const zj_Loop* l) const { return dataBase && dataBase->ExistLoop(l); }

zj_Vertex* zj_ReferenceL1::getVertex(int id) const { return dataBase ? dataBase->GetVertex(id) : nullptr; }
zj_Half* zj_ReferenceL1::getHalf(int id) const { return dataBase ? dataBase->GetHalf(id) : nullptr; }
zj_Edge* zj_ReferenceL1::getEdge(int id) const { return dataBase ? dataBase->GetEdge(id) : nullptr; }
zj_Loop* zj_ReferenceL1::getLoop(int id) const { return dataBase ? dataBase->GetLoop(id) : nullptr; }

// Passing null starts at the lowest ID, so a full walk is v = getNextVertex(nullptr); v; v =
// getNextVertex(v). Without a store the walk ends at once.
zj_Vertex* zj_ReferenceL1::getNextVertex(const zj_Vertex* v) const {
    return dataBase ? dataBase->GetNextVertex(v) : nullptr;
}
zj_Half* zj_ReferenceL1::getNextHalf(const zj_Half* h) const {
    return dataBase ? dataBase->GetNextHalf(h) : nullptr;
}
zj_Edge* zj_ReferenceL1::getNextEdge(const zj_Edge* e) const {
    return dataBase ? dataBase->GetNextEdge(e) : nullptr;
}
zj_Loop* zj_ReferenceL1::getNextLoop(const zj_Loop* l) const {
    return dataBase ? dataBase->GetNextLoop(l) : nullptr;
}

zj_Vertex* zj_ReferenceL1::getLastVertex() const { return dataBase ? dataBase->GetLastVertex() : nullptr; }
zj_Half* zj_ReferenceL1::getLastHalf() const { return dataBase ? dataBase->GetLastHalf() : nullptr; }
zj_Edge* zj_ReferenceL1::getLastEdge() const { return dataBase ? dataBase->GetLastEdge() : nullptr; }
zj_Loop* zj_ReferenceL1::getLastLoop() const { return dataBase ? dataBase->GetLastLoop() : nullptr; }

// Returning -1 rather than 0 marks the missing store; zj_ReferenceL3::walkLimit takes a negative
// count as no step limit.
int zj_ReferenceL1::getVertexNum() const { return dataBase ? dataBase->GetVertexNum() : -1; }
int zj_ReferenceL1::getHalfNum() const { return dataBase ? dataBase->GetHalfNum() : -1; }
int zj_ReferenceL1::getEdgeNum() const { return dataBase ? dataBase->GetEdgeNum() : -1; }
int zj_ReferenceL1::getLoopNum() const { return dataBase ? dataBase->GetLoopNum() : -1; }

void zj_ReferenceL1::clearDataBase() {
    if (dataBase) dataBase->AllClear();
}
// Without a store the check fails, so a solid with nothing attached never passes it.
bool zj_ReferenceL1::checkAll() const { return dataBase && dataBase->AllCheck(); }
void zj_ReferenceL1::printAll() const {
    if (dataBase) dataBase->AllPrint();
}
