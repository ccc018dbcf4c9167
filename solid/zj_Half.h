#pragma once

#include "solid/zj_TopologyElement.h"

class zj_Vertex;
class zj_Edge;
class zj_Loop;

// A half edge: it starts at its vertex, runs along its parent edge and bounds its parent
// loop (none for a loopless chain). Halves of one chain are linked through next and prev.
class zj_Half : public zj_TopologyElement {
public:
    explicit zj_Half(int id = -1);
    // Copies the five links; the common part is fresh (ID -1, no attributes).
    zj_Half(const zj_Half& other);
    zj_Half& operator=(const zj_Half&) = delete;

    // Common part with type 2 and `id`; all links null.
    void Init(int id);

    zj_Vertex* getVertex() const { return vertex; }
    zj_Half* getNextHalf() const { return next; }
    zj_Half* getPrevHalf() const { return prev; }
    zj_Edge* getParentEdge() const { return parentEdge; }
    zj_Loop* getParentLoop() const { return parentLoop; }

    // Each setter stores the new link and returns the old one.
    zj_Vertex* setVertex(zj_Vertex* v);
    zj_Half* setNextHalf(zj_Half* h);
    zj_Half* setPrevHalf(zj_Half* h);
    zj_Edge* setParentEdge(zj_Edge* e);
    zj_Loop* setParentLoop(zj_Loop* l);

    // Whether the half is its parent edge's left (right) half; false without a parent edge.
    bool isLeft() const;
    bool isRight() const;
    // The other half of the parent edge (right for the left half, else left); null without
    // a parent edge.
    zj_Half* getMate() const;

    // Same ID (both -1 counts as equal), then vertex, next, prev and parent edge with equal
    // IDs, parent loops with equal IDs or both null.
    bool Compare(const zj_Half* other) const;
    void Print() const;
    // Reports a next whose prev (code 1) or a prev whose next (code 2) is not this half.
    bool Check() const;

private:
    zj_Vertex* vertex = nullptr;
    zj_Half* next = nullptr;
    zj_Half* prev = nullptr;
    zj_Edge* parentEdge = nullptr;
    zj_Loop* parentLoop = nullptr;
};
