#pragma once

#include <list>
#include <vector>

#include "core/zj_Vector.h"
#include "solid/detail/zj_ListIndex.h"
#include "solid/zj_TopologyQueries.h"

// Draw lists of a solid, kept current by creating and deleting elements through this
// layer. Lists hold elements in insertion order and do not own them; they are never
// checked for stale entries. The position cache holds, at entry ID - 1, where a vertex was
// when it was last listed; nothing reads the values.
class zj_DrawCache : public zj_TopologyQueries {
public:
    zj_DrawCache() = default;

    std::list<zj_Vertex*>& getVertexDrawList() { return vertexDrawList; }
    std::list<zj_Edge*>& getEdgeDrawList() { return edgeDrawList; }
    std::list<zj_Loop*>& getLoopDrawList() { return loopDrawList; }
    const std::vector<zj_Vector>& getPositionCache() const { return positionCache; }

    // True when the list is not empty or the store holds no element of that kind.
    bool isVertexDrawListValid() const;
    bool isEdgeDrawListValid() const;
    bool isLoopDrawListValid() const;

    // Rebuild a list from the store in ascending ID order.
    void makeVertexDrawList();
    void makeEdgeDrawList();
    void makeLoopDrawList();
    void makeDrawLists();

    // Create through the store and list the result (halves have no list); null results
    // are not listed. A reused edge or loop is listed once, at the end.
    zj_Vertex* newVertex();
    zj_Vertex* newVertex(int id);
    zj_Half* newHalf();
    zj_Half* newHalf(int id);
    zj_Edge* newEdge();
    zj_Edge* newEdge(int id);
    zj_Loop* newLoop();
    zj_Loop* newLoop(int id);

    // Delete through the store; on success the element leaves its list. The ID forms give
    // false when the ID is not in use.
    bool deleteVertex(zj_Vertex* v);
    bool deleteVertex(int id);
    bool deleteHalf(zj_Half* h);
    bool deleteHalf(int id);
    bool deleteEdge(zj_Edge* e);
    bool deleteEdge(int id);
    bool deleteLoop(zj_Loop* l);
    bool deleteLoop(int id);

    // Move to (or put at) the end of the list.
    void addVertexDraw(zj_Vertex* v);
    void addEdgeDraw(zj_Edge* e);
    void addLoopDraw(zj_Loop* l);
    // Remove the first occurrence; false when absent.
    bool eraseVertexDraw(zj_Vertex* v);
    bool eraseEdgeDraw(zj_Edge* e);
    bool eraseLoopDraw(zj_Loop* l);

    void clearVertexDrawList() { vertexIndex.clear(vertexDrawList); }
    void clearEdgeDrawList() { edgeIndex.clear(edgeDrawList); }
    void clearLoopDrawList() { loopIndex.clear(loopDrawList); }
    // The three lists and both caches.
    void clearDrawCache();
    // Empties the store, then the draw cache.
    void clearAll();
    // "(vSize, lSize) = %d, %d": position cache and loop cache sizes.
    void printSize() const;

private:
    void cachePosition(const zj_Vertex* v);

    std::list<zj_Vertex*> vertexDrawList;
    std::list<zj_Edge*> edgeDrawList;
    std::list<zj_Loop*> loopDrawList;
    zj_detail::ListIndex<zj_Vertex> vertexIndex;
    zj_detail::ListIndex<zj_Edge> edgeIndex;
    zj_detail::ListIndex<zj_Loop> loopIndex;
    std::vector<zj_Vector> positionCache;
    std::vector<int> loopCache;  // kept empty; only its size is shown
};
