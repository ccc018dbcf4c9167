#pragma once

#include "solid/zj_ReferenceL1.h"

// Null-safe one-step navigation: each query gives null (0 for the status) for a null
// argument; the elements reached on the way are not tested again.
class zj_ReferenceL2 : public zj_ReferenceL1 {
public:
    zj_Half* getOneHalfOnVertex(const zj_Vertex* v) const;
    zj_Edge* getOneEdgeOnVertex(const zj_Vertex* v) const;
    zj_Vertex* getVertexOfHalf(const zj_Half* h) const;
    // The other half of the half's edge.
    zj_Half* getMateHalf(const zj_Half* h) const;
    zj_Edge* getParentEdge(const zj_Half* h) const;
    zj_Loop* getParentLoop(const zj_Half* h) const;
    zj_Half* getRightHalf(const zj_Edge* e) const;
    zj_Half* getLeftHalf(const zj_Edge* e) const;
    zj_Vertex* getRightVertex(const zj_Edge* e) const;
    zj_Vertex* getLeftVertex(const zj_Edge* e) const;
    zj_Loop* getRightLoop(const zj_Edge* e) const;
    zj_Loop* getLeftLoop(const zj_Edge* e) const;
    // 0 null edge, 1 no half has a loop (a wire edge), 2 exactly one has, 3 both have.
    int getEdgeStatus(const zj_Edge* e) const;
    zj_Half* getOneHalfOnLoop(const zj_Loop* l) const;
    zj_Vertex* getOneVertexOnLoop(const zj_Loop* l) const;
    zj_Edge* getOneEdgeOnLoop(const zj_Loop* l) const;
};
