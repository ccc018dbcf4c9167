#pragma once

// Test helper (no test framework): a lens, two edges e1 and e2 between the vertices v and
// w, with a triangle hanging at v inside the lens (v, a, b) and one outside it (v, c, d).
// w has only the two lens edges, and each side of the lens is a chain of five halves that
// passes v twice: inside, w -> v on e1, the inner triangle's outer side v -> b -> a -> v,
// then v -> w on e2; outside, v -> w on e1, w -> v on e2 and the other triangle's outer
// side. The lens is built one public operation per step, so that the random driver can
// plan the steps among its others and a test can run them all at once.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/zj_Vector.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Operation.h"

struct LensSolid {
    enum Kind { kVertex, kLoneEdge, kEdgeFromCorner, kEdgeBetweenCorners, kLoop };
    using Step = std::pair<Kind, std::function<bool()>>;

    zj_Vertex* v = nullptr;
    zj_Vertex* w = nullptr;
    zj_Vertex* a = nullptr;
    zj_Vertex* b = nullptr;
    zj_Vertex* c = nullptr;
    zj_Vertex* d = nullptr;
    zj_Edge* e1 = nullptr;
    zj_Edge* e2 = nullptr;
    zj_Edge* va = nullptr;
    zj_Edge* ab = nullptr;
    zj_Edge* bv = nullptr;
    zj_Edge* vc = nullptr;
    zj_Edge* cd = nullptr;
    zj_Edge* dv = nullptr;

    bool built() const { return e2 != nullptr; }
    // Halves of the inside chain, once built: w -> v, v -> b, a -> v, v -> w.
    zj_Half* wvIn() const { return e1->getRightHalf(); }
    zj_Half* vbIn() const { return bv->getRightHalf(); }
    zj_Half* avIn() const { return va->getRightHalf(); }
    zj_Half* vwIn() const { return e2->getLeftHalf(); }
    // The outside chain's v -> w.
    zj_Half* vwOut() const { return e1->getLeftHalf(); }

    // The loopless lens around `at`; a step whose elements an earlier step failed to make
    // does nothing and fails too.
    static std::vector<Step> edgeSteps(zj_Operation& op, const std::shared_ptr<LensSolid>& lens,
                                       const zj_Vector& at) {
        std::vector<Step> steps;
        const zj_Vector offsets[6] = {{0, 0, 0},    {4, 0, 0},    {1, 0.5, 0},
                                      {1, -0.5, 0}, {-1, 0.5, 0}, {-1, -0.5, 0}};
        zj_Vertex* LensSolid::*const corners[6] = {&LensSolid::v, &LensSolid::w, &LensSolid::a,
                                                   &LensSolid::b, &LensSolid::c, &LensSolid::d};
        for (int k = 0; k < 6; ++k) {
            const zj_Vector p = at + offsets[k];
            zj_Vertex* LensSolid::*corner = corners[k];
            steps.emplace_back(
                kVertex, [&op, lens, p, corner] { return ((*lens).*corner = op.makeVertex(p)) != nullptr; });
        }
        // Each edge step: the edge `make` gives (null when an earlier step failed) goes to `slot`.
        auto edge = [&](Kind kind, zj_Edge* LensSolid::*slot,
                        zj_Edge* (*make)(zj_Operation&, const LensSolid&)) {
            steps.emplace_back(
                kind, [&op, lens, slot, make] { return ((*lens).*slot = make(op, *lens)) != nullptr; });
        };
        edge(kLoneEdge, &LensSolid::e1, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            return l.v && l.w ? op.makeEdge(l.v, l.w) : nullptr;
        });
        // The inner triangle from the corner (w -> v, v -> w) at v.
        edge(kEdgeFromCorner, &LensSolid::va, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            return l.e1 && l.a ? op.makeEdge(l.v, l.a, l.wvIn(), l.vwOut()) : nullptr;
        });
        edge(kEdgeFromCorner, &LensSolid::ab, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            return l.va && l.b ? op.makeEdge(l.a, l.b, l.va->getLeftHalf(), l.va->getRightHalf()) : nullptr;
        });
        edge(kEdgeBetweenCorners, &LensSolid::bv, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            if (!l.ab) return nullptr;
            return op.makeEdge(l.b, l.v, l.ab->getLeftHalf(), l.ab->getRightHalf(), l.wvIn(),
                               l.va->getLeftHalf());
        });
        // The outer triangle from the corner (a -> v, v -> w) at v.
        edge(kEdgeFromCorner, &LensSolid::vc, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            return l.bv && l.c ? op.makeEdge(l.v, l.c, l.avIn(), l.vwOut()) : nullptr;
        });
        edge(kEdgeFromCorner, &LensSolid::cd, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            return l.vc && l.d ? op.makeEdge(l.c, l.d, l.vc->getLeftHalf(), l.vc->getRightHalf()) : nullptr;
        });
        edge(kEdgeBetweenCorners, &LensSolid::dv, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            if (!l.cd) return nullptr;
            return op.makeEdge(l.d, l.v, l.cd->getLeftHalf(), l.cd->getRightHalf(), l.avIn(),
                               l.vc->getLeftHalf());
        });
        // The second lens edge, from the corner (a -> v, v -> d) at v to the one at w.
        edge(kEdgeBetweenCorners, &LensSolid::e2, [](zj_Operation& op, const LensSolid& l) -> zj_Edge* {
            if (!l.dv) return nullptr;
            return op.makeEdge(l.v, l.w, l.avIn(), l.avIn()->getNextHalf(), l.vwOut(), l.wvIn());
        });
        return steps;
    }

    // Loops on the two triangles and on both sides of the lens.
    static std::vector<Step> loopSteps(zj_Operation& op, const std::shared_ptr<LensSolid>& lens) {
        std::vector<Step> steps;
        for (int k = 0; k < 4; ++k)
            steps.emplace_back(kLoop, [&op, lens, k] {
                const LensSolid& l = *lens;
                if (!l.built()) return false;
                zj_Half* const from[4] = {l.va->getLeftHalf(), l.vc->getLeftHalf(), l.wvIn(), l.vwOut()};
                return op.makeLoop(from[k]) != nullptr;
            });
        return steps;
    }
};
