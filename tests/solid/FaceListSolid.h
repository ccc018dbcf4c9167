#pragma once

// Test helper: links a closed polyhedron from face index lists straight into a store, the
// way the Euler operations would leave it (every half paired, every vertex and loop with a
// one half). Edge IDs follow the first appearance of each undirected side; the left half of
// an edge is the one met first.

#include <map>
#include <utility>
#include <vector>

#include "core/zj_Vector.h"
#include "solid/zj_DrawCache.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

inline void linkFaceListSolid(zj_ReferenceL1& solid, const std::vector<zj_Vector>& pos,
                              const std::vector<std::vector<int>>& faces) {
    std::vector<zj_Vertex*> v;
    for (const zj_Vector& p : pos) {
        v.push_back(solid.makeNewVertex());
        v.back()->setPosition(p);
    }
    std::map<std::pair<int, int>, zj_Half*> byEnds;
    for (const std::vector<int>& f : faces) {
        zj_Loop* loop = solid.makeNewLoop();
        std::vector<zj_Half*> hs;
        for (std::size_t i = 0; i < f.size(); ++i) {
            zj_Half* h = solid.makeNewHalf();
            h->setVertex(v[std::size_t(f[i])]);
            h->setParentLoop(loop);
            if (!v[std::size_t(f[i])]->getOneHalf()) v[std::size_t(f[i])]->setOneHalf(h);
            byEnds[{f[i], f[(i + 1) % f.size()]}] = h;
            hs.push_back(h);
        }
        for (std::size_t i = 0; i < hs.size(); ++i) {
            hs[i]->setNextHalf(hs[(i + 1) % hs.size()]);
            hs[i]->setPrevHalf(hs[(i + hs.size() - 1) % hs.size()]);
        }
        loop->setOneHalf(hs[0]);
    }
    for (const std::vector<int>& f : faces) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            zj_Half* h = byEnds[{f[i], f[(i + 1) % f.size()]}];
            zj_Half* m = byEnds[{f[(i + 1) % f.size()], f[i]}];
            if (h->getParentEdge()) continue;
            zj_Edge* e = solid.makeNewEdge();
            e->setLeftHalf(h);
            e->setRightHalf(m);
            h->setParentEdge(e);
            if (m) m->setParentEdge(e);
        }
    }
}

// Unit cube, faces seen from outside counter-clockwise; vertex 0 is (0,0,0).
inline const std::vector<zj_Vector>& cubePositions() {
    static const std::vector<zj_Vector> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    return p;
}
inline const std::vector<std::vector<int>>& cubeFaces() {
    static const std::vector<std::vector<int>> f = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    return f;
}
