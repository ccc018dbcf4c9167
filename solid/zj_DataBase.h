#pragma once

#include "solid/detail/zj_ElementTable.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

// The element store of one solid: it owns every vertex, half, edge and loop and numbers
// them per kind from 1. A deleted element is not freed: it stays in its slot with ID -1 and
// is handed out again when its ID is reused, so undo and redo can bring an element back
// under its old ID, and pointers to live elements stay valid until AllClear, a shrinking
// CloneFrom or the destructor. A reused vertex, half or loop is re-initialised (a loop keeps
// its material); a reused edge only gets its ID back and keeps its former links, curve and
// width until the caller overwrites them.
class zj_DataBase {
public:
    zj_DataBase();
    ~zj_DataBase();
    zj_DataBase(const zj_DataBase&) = delete;
    zj_DataBase& operator=(const zj_DataBase&) = delete;

    // Fresh ID: the most recently released one, else one above the highest handed out.
    zj_Vertex* GetNewVertex();
    // Requested ID: only a released ID up to the highest handed out; null otherwise.
    zj_Vertex* GetNewVertex(int id);
    // False when the ID is not in use. The object is cleared, not unlinked.
    bool RemoveVertex(int id);
    bool ExistVertex(int id) const;
    // Live here: non-null, its ID in use and its slot holding this very object.
    bool ExistVertex(const zj_Vertex* v) const;
    zj_Vertex* GetVertex(int id) const;
    // Ascending ID order from null; a deleted element restarts at the first one.
    zj_Vertex* GetNextVertex(const zj_Vertex* v) const;
    zj_Vertex* GetLastVertex() const;
    int GetVertexNum() const;
    bool CompareVertex(const zj_DataBase* other) const;
    // -1: every live element; an ID in use: that one; else "Vertex Admin Error." (code 1).
    void VPrint(int id) const;
    bool VCheck(int id) const;

    zj_Half* GetNewHalf();
    zj_Half* GetNewHalf(int id);
    bool RemoveHalf(int id);
    bool ExistHalf(int id) const;
    bool ExistHalf(const zj_Half* h) const;
    zj_Half* GetHalf(int id) const;
    zj_Half* GetNextHalf(const zj_Half* h) const;
    zj_Half* GetLastHalf() const;
    int GetHalfNum() const;
    bool CompareHalf(const zj_DataBase* other) const;
    void HPrint(int id) const;
    bool HCheck(int id) const;

    zj_Edge* GetNewEdge();
    zj_Edge* GetNewEdge(int id);
    bool RemoveEdge(int id);
    bool ExistEdge(int id) const;
    bool ExistEdge(const zj_Edge* e) const;
    zj_Edge* GetEdge(int id) const;
    zj_Edge* GetNextEdge(const zj_Edge* e) const;
    zj_Edge* GetLastEdge() const;
    int GetEdgeNum() const;
    bool CompareEdge(const zj_DataBase* other) const;
    void EPrint(int id) const;
    bool ECheck(int id) const;

    zj_Loop* GetNewLoop();
    zj_Loop* GetNewLoop(int id);
    bool RemoveLoop(int id);
    bool ExistLoop(int id) const;
    bool ExistLoop(const zj_Loop* l) const;
    zj_Loop* GetLoop(int id) const;
    zj_Loop* GetNextLoop(const zj_Loop* l) const;
    zj_Loop* GetLastLoop() const;
    int GetLoopNum() const;
    bool CompareLoop(const zj_DataBase* other) const;
    void LPrint(int id) const;
    bool LCheck(int id) const;

    // Back to empty; every element destroyed, all IDs start again at 1.
    void AllClear();
    // Makes this store a copy of `source`, links mapped through IDs onto this store's own
    // elements. Not copied: vertex draw size, edge curve and width, the loops' normal error,
    // tessellation switch, hide value and tag. Nothing happens for a null source or itself.
    void CloneFrom(const zj_DataBase* source);
    // Vertices, halves, edges, loops, stopping at the first difference.
    bool Compare(const zj_DataBase* other) const;
    void AllPrint() const;
    // All four checks run, then a check across kinds: every live half starts at a live
    // vertex of this store that has a one half ("zj_DataBase", "AllCheck", code 1 for a
    // vertex not live here, code 2 for one without one half). True only when all pass.
    bool AllCheck() const;

    // Table length of a kind (live and deleted slots).
    std::size_t getVertexSlotCount() const { return vertices.size(); }
    std::size_t getHalfSlotCount() const { return halves.size(); }
    std::size_t getEdgeSlotCount() const { return edges.size(); }
    std::size_t getLoopSlotCount() const { return loops.size(); }

private:
    zj_detail::ElementTable<zj_Vertex> vertices;
    zj_detail::ElementTable<zj_Half> halves;
    zj_detail::ElementTable<zj_Edge> edges;
    zj_detail::ElementTable<zj_Loop> loops;
};
