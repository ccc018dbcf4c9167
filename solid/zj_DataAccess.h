#pragma once

#include <vector>

#include "solid/zj_ReferenceL3.h"

// Neighbour lists, each a new array: empty for a null argument or a vertex without one half.
class zj_DataAccess : public zj_ReferenceL3 {
public:
    // The rotation around the vertex from its one half.
    std::vector<zj_Half*> getVertexHalves(const zj_Vertex* v) const;
    // The parent edge of each of those halves.
    std::vector<zj_Edge*> getVertexEdges(const zj_Vertex* v) const;
    // Their parent loops, halves without a loop skipped (a loop met twice is listed twice).
    std::vector<zj_Loop*> getVertexLoops(const zj_Vertex* v) const;
    // The loop's halves from its one half along next.
    std::vector<zj_Half*> getLoopHalves(const zj_Loop* l) const;
    std::vector<zj_Vertex*> getLoopVertices(const zj_Loop* l) const;
    std::vector<zj_Edge*> getLoopEdges(const zj_Loop* l) const;
};
