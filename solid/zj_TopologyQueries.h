#pragma once

#include <vector>

#include "solid/zj_DataAccess.h"

// Read-only questions about how a solid's elements meet, built on the neighbour walks:
// nothing is changed and nothing is recorded. Null arguments give null or an empty list.
class zj_TopologyQueries : public zj_DataAccess {
public:
    // The loop across E from L; null when L is on neither side.
    zj_Loop* getOtherLoopOnEdge(zj_Loop* loop, zj_Edge* e) const;
    zj_Loop* getOneLoopOnVertex(zj_Vertex* v) const;
    // Edges joining v1 and v2, in the rotation order around v1.
    std::vector<zj_Edge*> getEdgesBetween(zj_Vertex* v1, zj_Vertex* v2) const;
    // Loops across the loop's halves, first occurrence order, without duplicates.
    std::vector<zj_Loop*> getAllNeighborLoops(zj_Loop* loop) const;
    // The far end of every edge at v, in rotation order (twice for a double edge).
    std::vector<zj_Vertex*> getAllNeighborVertices(zj_Vertex* v) const;
};
