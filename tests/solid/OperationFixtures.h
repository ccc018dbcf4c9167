#pragma once

// Test helpers: a solid's operation layer over its own store, and polygons built with the
// public edge and loop operations.

#include <vector>

#include <gtest/gtest.h>

#include "core/zj_Vector.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Operation.h"

struct OpSolid {
    zj_DataBase db;
    zj_Operation op{&db};
};

// Builds the closed chain v0 -> v1 -> ... -> v(n-1) -> v0 of loopless edges. Edge k runs
// from v(k) to v(k+1) with its left half starting at v(k); the left halves form the inner
// chain (counter-clockwise as the positions are given), the right halves the outer one.
struct OpPolygon {
    std::vector<zj_Vertex*> v;
    std::vector<zj_Edge*> e;

    OpPolygon(zj_Operation& op, const std::vector<zj_Vector>& pos) {
        for (const zj_Vector& p : pos) v.push_back(op.makeVertex(p));
        const std::size_t n = pos.size();
        e.push_back(op.makeEdge(v[0], v[1]));
        for (std::size_t k = 1; k + 1 < n; ++k) {
            zj_Half* ha = e[k - 1]->getLeftHalf();
            e.push_back(op.makeEdge(v[k], v[k + 1], ha, ha->getNextHalf()));
        }
        zj_Half* ha1 = e[n - 2]->getLeftHalf();
        zj_Half* ha2 = e[0]->getRightHalf();
        e.push_back(
            op.MakeEdge3(v[n - 1], v[0], ha1, ha1->getNextHalf(), ha2, ha2->getNextHalf(), false, false));
    }
    zj_Half* inner(std::size_t k) const { return e[k]->getLeftHalf(); }
    zj_Half* outer(std::size_t k) const { return e[k]->getRightHalf(); }
};

inline const std::vector<zj_Vector>& unitSquare() {
    static const std::vector<zj_Vector> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    return p;
}

// IDs of the loop's vertices from its one half along next.
inline std::vector<int> loopVertexIds(const zj_Operation& op, const zj_Loop* l) {
    std::vector<int> ids;
    for (zj_Vertex* v : op.getLoopVertices(l)) ids.push_back(v ? v->getID() : -1);
    return ids;
}

inline std::vector<int> opCodes(const zj_History& h) {
    std::vector<int> codes;
    for (int i = 0; i <= h.GetComIndex(); ++i) codes.push_back(h.GetCom(i).getOpCode());
    return codes;
}
