#pragma once

// A seeded random driver of a solid's public Euler operations, shared by the random-sequence
// test and the solid operations benchmark. Each step picks an operation from a fixed mix and
// random arguments: mostly live elements of the solid, sometimes null or deleted ones, and
// corners and half pairs drawn from one chain often enough that loops get made, split and
// joined. Many steps are refused; that is part of what is exercised. No test framework here.

#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "ElementSettings.h"
#include "core/zj_Vector.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Operation.h"
#include "tests/solid/LensSolid.h"

class RandomEdits {
public:
    enum Kind {
        kMakeVertex,
        kDeleteVertex,
        kMoveVertex,
        kMakeLoneEdge,
        kMakeEdgeFromCorner,
        kMakeEdgeBetweenCorners,
        kDeleteEdge,
        kMakeLoop,
        kDeleteLoop,
        kSeparateLoop,
        kUniteLoop,
        kSeparateEdge,
        kUniteEdge,
        kReverseAllLoops,
        kSetLoop,     // only when mixed in, see mixInSetLoop
        kEdgeToSelf,  // only when mixed in, see mixInEdgesToSelf
        kKindCount
    };

    static const char* name(Kind k) {
        static const char* const kNames[kKindCount] = {
            "makeVertex",        "deleteVertex",           "moveVertex", "makeEdge (lone)",
            "makeEdge (corner)", "makeEdge (two corners)", "deleteEdge", "makeLoop",
            "deleteLoop",        "separateLoop",           "uniteLoop",  "separateEdge",
            "uniteEdge",         "ReverseAllLoops",        "SetLoop",    "edge to itself"};
        return kNames[k];
    }

    // Whether a successful step of this kind is recorded. SetLoop and the edge-to-itself
    // steps are not: the driver only asks them for what must be refused or leaves the store
    // as it was.
    static bool recorded(Kind k) { return k != kSetLoop && k != kEdgeToSelf; }

    // The routes by which an edge-to-itself step tries to join a vertex to itself.
    enum Route {
        kSelfEdgeOfIsolatedVertex,
        kCornersAtOneVertex,
        kCutAtOneVertex,
        kJoinOfTwoEdgeCycle,
        kRouteCount
    };
    static const char* name(Route r) {
        static const char* const kNames[kRouteCount] = {
            "makeEdge (v, v) of an isolated vertex", "makeEdge between two corners at one vertex",
            "separateLoop between two corners at one vertex", "uniteEdge at the middle of a two-edge cycle"};
        return kNames[r];
    }

    RandomEdits(zj_Operation& op, unsigned seed) : op(op), rng(seed) {}

    // From now on one element in sixteen is taken from `other`, a solid with a store of its
    // own, whose IDs mostly name live elements here too: every such step must be refused.
    void mixInForeign(const zj_Operation* other) { foreign = other; }
    // From now on one step in twelve is a SetLoop without `free`: onto a live loop from a
    // half of some other chain, or from the loop's own one half; or onto a new loop from a
    // half that has a loop. Only the own one half may succeed, and changes nothing then.
    void mixInSetLoop() { setLoops = true; }
    // From now on each successful recorded step gives about half of the elements it made
    // settings of their own (element_settings::give), drawn from a generator seeded here, so
    // that the steps stay those of the seed. Only new elements: settings are not recorded,
    // so one given to an older element would stay through an undo of the steps before.
    void mixInSettings(unsigned seed) { settingsRng = std::make_unique<std::mt19937>(seed); }
    // From now on one step in twelve tries to make an edge from a vertex to itself by one of
    // the routes, with arguments found in the solid; when it holds no two-edge cycle for the
    // join, a lens (LensSolid.h) is planned, whose steps end with tries of the other routes
    // on it. Every such step must be refused.
    void mixInEdgesToSelf() { edgesToSelf = true; }

    // Runs one random operation, or the next planned one; true when it succeeded. `kind`
    // tells which one it was.
    bool step(Kind& kind) {
        const element_settings::Live before =
            settingsRng ? element_settings::live(*op.getDataBase()) : element_settings::Live{};
        bool ok;
        if (!plan.empty()) {
            kind = plan.front().first;
            ok = plan.front().second();
            plan.pop_front();
        } else {
            if (edgesToSelf && uniform(12) == 0)
                kind = kEdgeToSelf;
            else
                kind = setLoops && uniform(12) == 0 ? kSetLoop : pickKind();
            ok = run(kind);
        }
        ++tried[kind];
        if (ok) ++done[kind];
        if (ok && settingsRng && recorded(kind))
            element_settings::giveNew(*op.getDataBase(), before, [this] {
                return (*settingsRng)() % 2 ? int((*settingsRng)() % 1000) + 1 : 0;
            });
        return ok;
    }

    // Plans the steps that build a closed polygon of n corners (3 to 8) with loops on both
    // sides, one public operation per step: the vertices, a lone edge, the chain, the closing
    // edge and the two loops. The steps run first, without anything else in between.
    void planPolygon(int n) {
        auto v = std::make_shared<std::vector<zj_Vertex*>>();
        auto e = std::make_shared<std::vector<zj_Edge*>>();
        const zj_Vector centre = position();
        const double kTurn = 2 * std::acos(-1.0) / n;
        for (int k = 0; k < n; ++k) {
            const zj_Vector p = centre + zj_Vector(2 * std::cos(k * kTurn), 2 * std::sin(k * kTurn), 0);
            plan.emplace_back(kMakeVertex, [this, v, p] {
                v->push_back(op.makeVertex(p));
                return v->back() != nullptr;
            });
        }
        plan.emplace_back(kMakeLoneEdge, [this, v, e] {
            e->push_back(op.makeEdge((*v)[0], (*v)[1]));
            return e->back() != nullptr;
        });
        for (int k = 1; k + 1 < n; ++k)
            plan.emplace_back(kMakeEdgeFromCorner, [this, v, e, k] {
                zj_Half* ha = (*e)[std::size_t(k - 1)]->getLeftHalf();
                e->push_back(
                    op.makeEdge((*v)[std::size_t(k)], (*v)[std::size_t(k + 1)], ha, ha->getNextHalf()));
                return e->back() != nullptr;
            });
        plan.emplace_back(kMakeEdgeBetweenCorners, [this, v, e, n] {
            zj_Half* ha1 = (*e)[std::size_t(n - 2)]->getLeftHalf();
            zj_Half* ha2 = (*e)[0]->getRightHalf();
            e->push_back(op.makeEdge((*v)[std::size_t(n - 1)], (*v)[0], ha1, ha1->getNextHalf(), ha2,
                                     ha2->getNextHalf()));
            return e->back() != nullptr;
        });
        plan.emplace_back(kMakeLoop, [this, e] { return op.makeLoop((*e)[0]->getLeftHalf()) != nullptr; });
        plan.emplace_back(kMakeLoop, [this, e] { return op.makeLoop((*e)[0]->getRightHalf()) != nullptr; });
    }
    bool planned() const { return !plan.empty(); }

    // Per kind: how often it was run, and how often it succeeded.
    std::array<long, kKindCount> tried{};
    std::array<long, kKindCount> done{};
    // Per route: how often an edge-to-itself step reached the operation with arguments that
    // would make such an edge (live elements of this solid, one vertex at both ends).
    std::array<long, kRouteCount> routesTried{};

private:
    Kind pickKind() {
        // Weights: building steps are more frequent, so the solids grow loops to work on.
        // SetLoop and the edges to itself are drawn apart, so that the mix without them stays
        // as it was.
        static const int kWeights[kKindCount] = {12, 2, 3, 6, 18, 16, 3, 12, 2, 12, 8, 8, 8, 1, 0, 0};
        int total = 0;
        for (int w : kWeights) total += w;
        int r = uniform(total);
        for (int k = 0; k < kKindCount; ++k) {
            if (r < kWeights[k]) return Kind(k);
            r -= kWeights[k];
        }
        return kMakeVertex;
    }

    int uniform(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
    zj_Vector position() {
        // A coarse grid, so that positions coincide and loops degenerate now and then.
        return zj_Vector(uniform(5), uniform(5), uniform(3) == 0 ? uniform(2) : 0);
    }

    // A random live element by slot, preferring one that `wanted` accepts; null when a few
    // tries find no live one.
    template <class T, class Get, class Want>
    T* pick(std::size_t slots, Get get, Want wanted) {
        if (slots == 0) return nullptr;
        T* found = nullptr;
        for (int attempt = 0; attempt < 6; ++attempt) {
            T* e = get(1 + uniform(int(slots)));
            if (!e) continue;
            found = e;
            if (wanted(e)) break;
        }
        return found;
    }
    template <class T, class Get>
    T* pick(std::size_t slots, Get get) {
        return pick<T>(slots, get, [](T*) { return true; });
    }
    // The solid the next element comes from.
    const zj_Operation& source() { return foreign && uniform(16) == 0 ? *foreign : op; }
    zj_Vertex* vertex() {
        const zj_Operation& s = source();
        return pick<zj_Vertex>(s.getDataBase()->getVertexSlotCount(),
                               [&s](int id) { return s.getVertex(id); });
    }
    zj_Vertex* isolatedVertex() {
        const zj_Operation& s = source();
        return pick<zj_Vertex>(
            s.getDataBase()->getVertexSlotCount(), [&s](int id) { return s.getVertex(id); },
            [](zj_Vertex* v) { return !v->getOneHalf(); });
    }
    zj_Half* half() {
        const zj_Operation& s = source();
        return pick<zj_Half>(s.getDataBase()->getHalfSlotCount(), [&s](int id) { return s.getHalf(id); });
    }
    zj_Half* looplessHalf() {
        const zj_Operation& s = source();
        return pick<zj_Half>(
            s.getDataBase()->getHalfSlotCount(), [&s](int id) { return s.getHalf(id); },
            [](zj_Half* h) { return !h->getParentLoop(); });
    }
    zj_Edge* edge() {
        const zj_Operation& s = source();
        return pick<zj_Edge>(s.getDataBase()->getEdgeSlotCount(), [&s](int id) { return s.getEdge(id); });
    }
    zj_Edge* edgeBetweenLoops() {
        const zj_Operation& s = source();
        return pick<zj_Edge>(
            s.getDataBase()->getEdgeSlotCount(), [&s](int id) { return s.getEdge(id); },
            [&s](zj_Edge* e) { return s.getEdgeStatus(e) == 3; });
    }
    zj_Loop* loop() {
        const zj_Operation& s = source();
        return pick<zj_Loop>(s.getDataBase()->getLoopSlotCount(), [&s](int id) { return s.getLoop(id); });
    }
    // A half a few steps along next from h (h itself for 0).
    zj_Half* along(zj_Half* h, int steps) {
        for (int i = 0; h && i < steps; ++i) h = h->getNextHalf();
        return h;
    }

    bool run(Kind kind) {
        switch (kind) {
        case kMakeVertex: return op.makeVertex(position()) != nullptr;
        case kDeleteVertex: return op.deleteVertex(vertex());
        case kMoveVertex: return op.moveVertex(vertex(), position());
        case kMakeLoneEdge: {
            zj_Vertex* a = isolatedVertex();
            zj_Vertex* b = isolatedVertex();
            return a != b && op.makeEdge(a, b) != nullptr;
        }
        case kMakeEdgeFromCorner: {
            zj_Half* hb = looplessHalf();
            zj_Vertex* to = isolatedVertex();
            if (!hb || !to) return false;
            return op.makeEdge(hb->getVertex(), to, hb->getPrevHalf(), hb) != nullptr;
        }
        case kMakeEdgeBetweenCorners: {
            zj_Half* hb1 = looplessHalf();
            if (!hb1) return false;
            // Two corners of one chain split it (closing a cycle); of two chains join them.
            zj_Half* hb2 = uniform(4) ? along(hb1, 2 + uniform(6)) : looplessHalf();
            if (!hb2) return false;
            return op.makeEdge(hb1->getVertex(), hb2->getVertex(), hb1->getPrevHalf(), hb1,
                               hb2->getPrevHalf(), hb2) != nullptr;
        }
        case kDeleteEdge: return op.deleteEdge(edge());
        case kMakeLoop: return op.makeLoop(looplessHalf()) != nullptr;
        case kDeleteLoop: return op.deleteLoop(loop());
        case kSeparateLoop: {
            zj_Loop* l = loop();
            zj_Half* ha = l ? along(l->getOneHalf(), uniform(8)) : half();
            zj_Half* hb = along(ha, 2 + uniform(6));
            return op.separateLoop(ha, hb) != nullptr;
        }
        case kUniteLoop:
            // Often the edge made last: a fresh cut of a loop can be joined again.
            return op.uniteLoop(uniform(2) ? op.getLastEdge() : edge());
        case kSeparateEdge: return op.separateEdge(uniform(2) ? edgeBetweenLoops() : edge()) != nullptr;
        case kUniteEdge:
            // Often the vertex made last: a fresh split of an edge can be joined again.
            return op.uniteEdge(uniform(2) ? op.getLastVertex() : vertex());
        case kReverseAllLoops: op.ReverseAllLoops(); return true;
        case kSetLoop: {
            if (uniform(4) == 0) {
                const zj_Operation& s = source();
                zj_Half* h0 = pick<zj_Half>(
                    s.getDataBase()->getHalfSlotCount(), [&s](int id) { return s.getHalf(id); },
                    [](zj_Half* h) { return h->getParentLoop() != nullptr; });
                return h0 && h0->getParentLoop() && op.SetLoop(h0, false, nullptr) != nullptr;
            }
            zj_Loop* l = loop();
            if (!l) return false;
            if (uniform(3) == 0) return op.SetLoop(l->getOneHalf(), false, l) != nullptr;
            const zj_Operation& s = source();
            zj_Half* h0 = pick<zj_Half>(
                s.getDataBase()->getHalfSlotCount(), [&s](int id) { return s.getHalf(id); },
                [l](zj_Half* h) { return h->getParentLoop() != l; });
            return h0 && h0->getParentLoop() != l && op.SetLoop(h0, false, l) != nullptr;
        }
        case kEdgeToSelf: return edgeToSelf();
        case kKindCount: break;
        }
        return false;
    }

    // One edge-to-itself try by a random route.
    bool edgeToSelf() {
        switch (uniform(4)) {
        case 0: return selfEdgeOf(isolatedVertex());
        case 1: {
            zj_Half* hb1 = looplessHalf();
            if (!hb1) return false;
            // Another loopless half around the same vertex, else the same corner twice.
            zj_Half* hb2 = hb1;
            long limit = op.getHalfNum();
            for (zj_Half* q = next(hb1); q && q != hb1 && --limit > 0; q = next(q))
                if (!q->getParentLoop()) {
                    hb2 = q;
                    if (uniform(2)) break;
                }
            return cornersAtOneVertex(hb1, hb2);
        }
        case 2: {
            zj_Loop* l = loop();
            if (!l || !l->getOneHalf()) return false;
            // Two halves of the loop, the first ending where the second starts, not in a row.
            std::vector<zj_Half*> hs;
            long limit = op.getHalfNum();
            zj_Half* h = l->getOneHalf();
            do {
                hs.push_back(h);
                h = h->getNextHalf();
            } while (h && h != l->getOneHalf() && --limit > 0);
            const std::size_t from = std::size_t(uniform(int(hs.size())));
            for (std::size_t i = 0; i < hs.size(); ++i) {
                zj_Half* ha = hs[(from + i) % hs.size()];
                for (zj_Half* hb : hs)
                    if (ha->getNextHalf() && ha->getNextHalf() != hb &&
                        ha->getNextHalf()->getVertex() == hb->getVertex())
                        return cutAtOneVertex(ha, hb);
            }
            return false;
        }
        default: {
            for (zj_Vertex* v = op.getNextVertex(nullptr); v; v = op.getNextVertex(v))
                if (meetsItselfAgain(v)) return joinOfTwoEdgeCycle(v);
            if (!planned()) planLens();
            return false;
        }
        }
    }

    // The next half around the vertex where h starts; null on a broken rotation.
    static zj_Half* next(zj_Half* h) { return h->getMate() ? h->getMate()->getNextHalf() : nullptr; }
    // Whether v has two edges, both to one vertex.
    bool meetsItselfAgain(zj_Vertex* v) const {
        const std::vector<zj_Vertex*> ends = op.getAllNeighborVertices(v);
        return ends.size() == 2 && ends[0] == ends[1];
    }
    bool selfEdgeOf(zj_Vertex* v) {
        if (v && op.existVertex(v) && !v->getOneHalf()) ++routesTried[kSelfEdgeOfIsolatedVertex];
        return op.makeEdge(v, v) != nullptr;
    }
    bool cornersAtOneVertex(zj_Half* hb1, zj_Half* hb2) {
        if (op.existHalf(hb1) && op.existHalf(hb2) && hb1 != hb2 && hb1->getVertex() == hb2->getVertex() &&
            !hb1->getParentLoop() && !hb2->getParentLoop())
            ++routesTried[kCornersAtOneVertex];
        zj_Vertex* v = hb1->getVertex();
        return op.makeEdge(v, v, hb1->getPrevHalf(), hb1, hb2->getPrevHalf(), hb2) != nullptr;
    }
    bool cutAtOneVertex(zj_Half* ha, zj_Half* hb) {
        if (op.existHalf(ha) && op.existHalf(hb) && ha->getParentLoop() &&
            ha->getParentLoop() == hb->getParentLoop())
            ++routesTried[kCutAtOneVertex];
        return op.separateLoop(ha, hb) != nullptr;
    }
    bool joinOfTwoEdgeCycle(zj_Vertex* v) {
        ++routesTried[kJoinOfTwoEdgeCycle];
        return op.uniteEdge(v);
    }

    // Plans the lens, with a try of two corners at v before its loops are made and a cut at
    // v and the join at w after.
    void planLens() {
        auto lens = std::make_shared<LensSolid>();
        static const Kind kAs[] = {kMakeVertex, kMakeLoneEdge, kMakeEdgeFromCorner, kMakeEdgeBetweenCorners,
                                   kMakeLoop};
        for (const LensSolid::Step& s : LensSolid::edgeSteps(op, lens, position()))
            plan.emplace_back(kAs[s.first], s.second);
        plan.emplace_back(kEdgeToSelf, [this, lens] {
            return lens->built() && cornersAtOneVertex(lens->vbIn(), lens->vwIn());
        });
        for (const LensSolid::Step& s : LensSolid::loopSteps(op, lens))
            plan.emplace_back(kAs[s.first], s.second);
        plan.emplace_back(kEdgeToSelf, [this, lens] {
            return lens->built() && cutAtOneVertex(lens->wvIn(), lens->vwIn());
        });
        plan.emplace_back(kEdgeToSelf, [this, lens] { return lens->built() && joinOfTwoEdgeCycle(lens->w); });
    }

    zj_Operation& op;
    const zj_Operation* foreign = nullptr;
    bool setLoops = false;
    bool edgesToSelf = false;
    std::mt19937 rng;
    std::unique_ptr<std::mt19937> settingsRng;
    std::deque<std::pair<Kind, std::function<bool()>>> plan;
};
