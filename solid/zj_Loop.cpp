#include "solid/zj_Loop.h"

#include <utility>

#include "core/zj_ErrorLog.h"
#include "core/zj_Plane.h"
#include "solid/detail/zj_ElementId.h"
#include "solid/detail/zj_WalkGuard.h"
#include "solid/zj_Half.h"
#include "solid/zj_Vertex.h"

namespace {

// An ear must turn along the loop normal by more than this.
constexpr double kEarTurn = 1e-8;
// Each candidate diagonal is shortened by this share of its length at both ends, so that
// it does not touch the sides at its own end points.
constexpr double kDiagonalTrim = 0.0001;

double turn(const zj_Vector& n, const zj_Vector& a, const zj_Vector& b) {
    return zj_dotProduct(n, zj_crossProduct(a, b));
}

}  // namespace

bool zj_isSegmentTouching(const zj_Vector& p1, const zj_Vector& p2, const zj_Vector& q1,
                          const zj_Vector& q2) {
    return zj_isSegmentCrossing(p1, p2, q1, q2, false) || zj_isPointOnSegment(p1, p2, q1, false) ||
           zj_isPointOnSegment(p1, p2, q2, false) || zj_isPointOnSegment(q1, q2, p1, false) ||
           zj_isPointOnSegment(q1, q2, p2, false);
}

zj_Loop::zj_Loop(int id) { Init(id); }

void zj_Loop::Init(int id) {
    zj_TopologyElement::Init(id, ZJ_ELEMENT_LOOP);
    oneHalf = nullptr;
    normal.set(0, 0, 0);
    normalValid = false;
    normalError = false;
    tesselateValid = false;
    tesselateOn = true;
    hideMode = 0;
    tesselateVertices.clear();
    tesselateIndices.clear();
    tag = -1;
}

zj_Half* zj_Loop::setOneHalf(zj_Half* h) { return std::exchange(oneHalf, h); }

void zj_Loop::ClearTesselateData() {
    tesselateValid = false;
    tesselateVertices.clear();
    tesselateIndices.clear();
}

zj_Loop::Walk zj_Loop::collectVertices(std::vector<zj_Vertex*>& out) const {
    out.clear();
    zj_detail::WalkGuard guard(oneHalf);
    const zj_Half* h = oneHalf;
    for (;;) {
        // A half without vertex or next leaves the chain open.
        if (!h->getVertex() || !h->getNextHalf()) return Walk::open;
        out.push_back(h->getVertex());
        h = h->getNextHalf();
        if (h == oneHalf) return Walk::closed;
        if (guard.repeats(h)) return Walk::runaway;
    }
}

bool zj_Loop::SetNormal() {
    if (!oneHalf) return false;
    std::vector<zj_Vertex*> vertices;
    switch (collectVertices(vertices)) {
    case Walk::closed: break;
    case Walk::open: return false;
    case Walk::runaway:
        zj_reportError("zj_Loop", "SetNormal", 2, zj_formatString("Loop[%d] Broken Chain Error.", getID()));
        return false;
    }
    // Newell's method: twice the vector area of the polygon. Unlike a sum of corner cross
    // products it points along the loop's orientation for every simple loop, convex or
    // not, and is zero only for loops without area. Taking the positions relative to the
    // first one keeps the products small for loops far from the origin.
    const zj_Vector origin = vertices[0]->getPosition();
    zj_Vector sum;
    const std::size_t n = vertices.size();
    for (std::size_t i = 1; i + 1 < n; ++i)
        sum += zj_crossProduct(vertices[i]->getPosition() - origin, vertices[i + 1]->getPosition() - origin);
    if (!sum.normalize()) {
        zj_reportError("zj_Loop", "SetNormal", 1, "Normal Undefined Error");
        return false;
    }
    normal = sum;
    return true;
}

zj_Vector* zj_Loop::getNormal() {
    if (normalError) return nullptr;
    if (normalValid) return &normal;
    if (!SetNormal()) {
        zj_reportError("zj_Loop", "getNormal", 1, "Normal Vector Error.");
        normalError = true;
        return nullptr;
    }
    normalValid = true;
    return &normal;
}

void zj_Loop::MakeTesselateData() {
    if (!tesselateOn) return;
    const zj_Vector* np = getNormal();
    if (!np) {
        // Without a normal there is no plane to clip in; triangles of an earlier shape of
        // the loop must not be handed out as its tessellation.
        ClearTesselateData();
        return;
    }
    const zj_Vector N = *np;
    ClearTesselateData();
    if (!oneHalf) return;
    // The normal may be a valid one from before the chain was damaged.
    const Walk walk = collectVertices(tesselateVertices);
    if (walk != Walk::closed) {
        ClearTesselateData();
        if (walk == Walk::runaway)
            zj_reportError("zj_Loop", "MakeTesselateData", 2,
                           zj_formatString("Loop[%d] Broken Chain Error.", getID()));
        return;
    }

    const std::size_t n = tesselateVertices.size();
    if (n <= 2) {
        ClearTesselateData();
        return;
    }
    std::vector<zj_Vector> pos;
    pos.reserve(n);
    for (const zj_Vertex* v : tesselateVertices) pos.push_back(v->getPosition());

    // The working polygon as a circular doubly linked list over the vertex indices.
    std::vector<std::size_t> nxt(n), prv(n);
    for (std::size_t i = 0; i < n; ++i) {
        nxt[i] = (i + 1) % n;
        prv[i] = (i + n - 1) % n;
    }
    std::size_t count = n;
    std::size_t cur = 0;
    std::size_t failures = 0;
    while (count > 3) {
        ++failures;
        const std::size_t p = prv[cur];
        const std::size_t q = nxt[cur];
        const std::size_t pp = prv[p];
        const zj_Vector& P = pos[p];
        const zj_Vector& C = pos[cur];
        const zj_Vector& Q = pos[q];
        const zj_Vector& R = pos[pp];

        bool ear = turn(N, C - P, Q - C) > kEarTurn;
        if (ear) {
            const zj_Vector d = Q - P;
            const zj_Vector A = P + kDiagonalTrim * d;
            const zj_Vector B = Q - kDiagonalTrim * d;
            std::size_t s = cur;
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t t = nxt[s];
                if (zj_isSegmentTouching(pos[s], pos[t], A, B)) {
                    ear = false;
                    break;
                }
                s = t;
            }
        }
        if (ear) {
            const zj_Vector u = P - R;
            const zj_Vector w = C - P;
            const zj_Vector d = Q - P;
            if (turn(N, u, w) > 0)
                ear = turn(N, u, d) > 0 && turn(N, w, d) > 0;
            else
                ear = turn(N, u, d) > 0 || turn(N, w, d) > 0;
        }
        if (ear) {
            tesselateIndices.push_back(int(p));
            tesselateIndices.push_back(int(cur));
            tesselateIndices.push_back(int(q));
            nxt[p] = q;
            prv[q] = p;
            --count;
            failures = 0;
        }
        if (failures >= count) {
            zj_reportError("zj_Loop", "MakeTesselateData", 1, "Tesselate Error");
            tesselateOn = false;
            ClearTesselateData();
            return;
        }
        cur = q;
    }
    tesselateIndices.push_back(int(prv[cur]));
    tesselateIndices.push_back(int(cur));
    tesselateIndices.push_back(int(nxt[cur]));
    tesselateValid = true;
}

bool zj_Loop::isTesselated() {
    if (!tesselateOn) return false;
    if (!tesselateValid) MakeTesselateData();
    return !tesselateVertices.empty();
}

bool zj_Loop::Compare(const zj_Loop* other) const {
    int head = zj_detail::compareHead(this, other);
    if (head >= 0) return head == 1;
    return zj_detail::sameLink(oneHalf, other->oneHalf);
}

void zj_Loop::Print() const {
    zj_printf("Loop[%d] = {", getID());
    if (oneHalf)
        zj_printf("\t1H = %d", oneHalf->getID());
    else
        zj_printf("\t1H = NULL");
    zj_putMessage("}");
}

bool zj_Loop::Check() const {
    auto fail = [this](int code, const zj_Half* h) {
        zj_reportError("zj_Loop", "Check", code,
                       zj_formatString("Loop[%d] ... Half[%d] ERROR", getID(), zj_detail::elementId(h)));
        return false;
    };
    // A loop without one half or with an open chain is reported rather than walked.
    if (!oneHalf || oneHalf->getParentLoop() != this) return fail(1, oneHalf);
    const zj_Half* h = oneHalf->getNextHalf();
    if (!h || h->getPrevHalf() != oneHalf) return fail(2, h);
    while (h != oneHalf) {
        if (h->getParentLoop() != this) return fail(3, h);
        const zj_Half* nx = h->getNextHalf();
        if (!nx || nx->getPrevHalf() != h) return fail(4, nx);
        h = nx;
    }
    return true;
}
