/*
 * Keeps three draw lists in step with the element store. The new forms create through the store
 * and then list the result; the delete forms remove from the store first and unlist only on
 * success. Each list is changed only through its ListIndex, which finds an element's place without
 * a search. The make forms rebuild a list from scratch in ascending ID order. Listing a vertex
 * also records its position under its ID.
 */
#include "solid/zj_DrawCache.h"

#include "core/zj_ErrorLog.h"
#include "solid/zj_Edge.h"

bool zj_DrawCache::isVertexDrawListValid() const {
    // A non-empty list counts as valid without its contents being checked. An empty list is valid
    // only when the store has no element of that kind; for example, a store holding vertex 1 with
    // an empty vertex list gives false.
    return !vertexDrawList.empty() || getNextVertex(nullptr) == nullptr;
}
bool zj_DrawCache::isEdgeDrawListValid() const {
    return !edgeDrawList.empty() || getNextEdge(nullptr) == nullptr;
}
bool zj_DrawCache::isLoopDrawListValid() const {
    return !loopDrawList.empty() || getNextLoop(nullptr) == nullptr;
}

void zj_DrawCache::cachePosition(const zj_Vertex* v) {
    int id = v->getID();
    // A deleted vertex carries ID -1 and is not cached. The cache grows to the highest ID seen and
    // never shrinks here: vertex 7 grows it to 7 entries and writes entry 6.
    if (id < 1) return;
    if (positionCache.size() < std::size_t(id)) positionCache.resize(std::size_t(id));
    positionCache[std::size_t(id - 1)] = v->getPosition();
}

void zj_DrawCache::makeVertexDrawList() {
    // Clearing through the index empties the list and the index together. append does not resync,
    // so both must start empty for the index to stay in step with the list.
    vertexIndex.clear(vertexDrawList);
    for (zj_Vertex* v = getNextVertex(nullptr); v; v = getNextVertex(v)) {
        vertexIndex.append(vertexDrawList, v);
        cachePosition(v);
    }
}

void zj_DrawCache::makeEdgeDrawList() {
    edgeIndex.clear(edgeDrawList);
    for (zj_Edge* e = getNextEdge(nullptr); e; e = getNextEdge(e)) edgeIndex.append(edgeDrawList, e);
}

void zj_DrawCache::makeLoopDrawList() {
    loopIndex.clear(loopDrawList);
    for (zj_Loop* l = getNextLoop(nullptr); l; l = getNextLoop(l)) loopIndex.append(loopDrawList, l);
}

void zj_DrawCache::makeDrawLists() {
    makeVertexDrawList();
    makeEdgeDrawList();
    makeLoopDrawList();
}

zj_Vertex* zj_DrawCache::newVertex() {
    zj_Vertex* v = makeNewVertex();
    // A failed creation, such as a requested ID the store refuses, returns null and lists nothing.
    if (v) addVertexDraw(v);
    return v;
}
zj_Vertex* zj_DrawCache::newVertex(int id) {
    zj_Vertex* v = makeNewVertex(id);
    if (v) addVertexDraw(v);
    return v;
}
// Halves are never drawn, so these forward to the store with no list step.
zj_Half* zj_DrawCache::newHalf() { return makeNewHalf(); }
zj_Half* zj_DrawCache::newHalf(int id) { return makeNewHalf(id); }
zj_Edge* zj_DrawCache::newEdge() {
    zj_Edge* e = makeNewEdge();
    if (e) addEdgeDraw(e);
    return e;
}
zj_Edge* zj_DrawCache::newEdge(int id) {
    zj_Edge* e = makeNewEdge(id);
    if (e) addEdgeDraw(e);
    return e;
}
zj_Loop* zj_DrawCache::newLoop() {
    zj_Loop* l = makeNewLoop();
    if (l) addLoopDraw(l);
    return l;
}
zj_Loop* zj_DrawCache::newLoop(int id) {
    zj_Loop* l = makeNewLoop(id);
    if (l) addLoopDraw(l);
    return l;
}

bool zj_DrawCache::deleteVertex(zj_Vertex* v) {
    // If the store refuses the removal, the list is left as it was.
    if (!removeVertex(v)) return false;
    eraseVertexDraw(v);
    return true;
}
bool zj_DrawCache::deleteVertex(int id) {
    // An ID not in use gives a null lookup and false, without calling removeVertex.
    zj_Vertex* v = getVertex(id);
    return v && deleteVertex(v);
}
bool zj_DrawCache::deleteHalf(zj_Half* h) { return removeHalf(h); }
bool zj_DrawCache::deleteHalf(int id) {
    zj_Half* h = getHalf(id);
    return h && deleteHalf(h);
}
bool zj_DrawCache::deleteEdge(zj_Edge* e) {
    if (!removeEdge(e)) return false;
    eraseEdgeDraw(e);
    return true;
}
bool zj_DrawCache::deleteEdge(int id) {
    zj_Edge* e = getEdge(id);
    return e && deleteEdge(e);
}
bool zj_DrawCache::deleteLoop(zj_Loop* l) {
    if (!removeLoop(l)) return false;
    eraseLoopDraw(l);
    return true;
}
bool zj_DrawCache::deleteLoop(int id) {
    zj_Loop* l = getLoop(id);
    return l && deleteLoop(l);
}

void zj_DrawCache::addVertexDraw(zj_Vertex* v) {
    if (!v) return;
    // moveToEnd moves a vertex already listed to the end instead of adding it a second time, and
    // its cached position is refreshed.
    vertexIndex.moveToEnd(vertexDrawList, v);
    cachePosition(v);
}
void zj_DrawCache::addEdgeDraw(zj_Edge* e) {
    if (e) edgeIndex.moveToEnd(edgeDrawList, e);
}
void zj_DrawCache::addLoopDraw(zj_Loop* l) {
    if (l) loopIndex.moveToEnd(loopDrawList, l);
}
bool zj_DrawCache::eraseVertexDraw(zj_Vertex* v) { return vertexIndex.erase(vertexDrawList, v); }
bool zj_DrawCache::eraseEdgeDraw(zj_Edge* e) { return edgeIndex.erase(edgeDrawList, e); }
bool zj_DrawCache::eraseLoopDraw(zj_Loop* l) { return loopIndex.erase(loopDrawList, l); }

// The store is left untouched, so makeDrawLists can rebuild the lists from it afterwards.
void zj_DrawCache::clearDrawCache() {
    clearVertexDrawList();
    clearEdgeDrawList();
    clearLoopDrawList();
    positionCache.clear();
    loopCache.clear();
}

void zj_DrawCache::clearAll() {
    // The store is emptied before the lists, which hold only pointers into it.
    clearDataBase();
    clearDrawCache();
}

void zj_DrawCache::printSize() const {
    zj_printf("(vSize, lSize) = %d, %d", int(positionCache.size()), int(loopCache.size()));
}
