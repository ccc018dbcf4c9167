#pragma once

// Test helper: a polygon linked by hand, without store or Euler operations. Inner halves
// run v[i] -> v[i+1] and bound `inner`; outer halves run the other way and bound `outer`
// when it is requested, else no loop. Edge i has the inner half on the left.

#include <memory>
#include <vector>

#include "core/zj_Vector.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

struct HandBuiltPolygon {
    std::vector<std::unique_ptr<zj_Vertex>> v;
    std::vector<std::unique_ptr<zj_Half>> in, out;
    std::vector<std::unique_ptr<zj_Edge>> e;
    zj_Loop inner{1};
    zj_Loop outer{2};

    HandBuiltPolygon(const std::vector<zj_Vector>& pos, bool innerLoop, bool outerLoop) {
        const int n = int(pos.size());
        for (int i = 0; i < n; ++i) {
            v.push_back(std::make_unique<zj_Vertex>(i + 1));
            v.back()->setPosition(pos[std::size_t(i)]);
            in.push_back(std::make_unique<zj_Half>(2 * i + 1));
            out.push_back(std::make_unique<zj_Half>(2 * i + 2));
            e.push_back(std::make_unique<zj_Edge>(i + 1));
        }
        for (int i = 0; i < n; ++i) {
            const int nx = (i + 1) % n, pv = (i + n - 1) % n;
            zj_Half* h = in[std::size_t(i)].get();
            zj_Half* g = out[std::size_t(i)].get();
            h->setVertex(v[std::size_t(i)].get());
            h->setNextHalf(in[std::size_t(nx)].get());
            h->setPrevHalf(in[std::size_t(pv)].get());
            h->setParentEdge(e[std::size_t(i)].get());
            if (innerLoop) h->setParentLoop(&inner);
            g->setVertex(v[std::size_t(nx)].get());
            g->setNextHalf(out[std::size_t(pv)].get());
            g->setPrevHalf(out[std::size_t(nx)].get());
            g->setParentEdge(e[std::size_t(i)].get());
            if (outerLoop) g->setParentLoop(&outer);
            e[std::size_t(i)]->setLeftHalf(h);
            e[std::size_t(i)]->setRightHalf(g);
            v[std::size_t(i)]->setOneHalf(h);
        }
        if (innerLoop) inner.setOneHalf(in[0].get());
        if (outerLoop) outer.setOneHalf(out[0].get());
    }
};
