/*
 * Builds half-edge topology from index faces. Build makes one vertex per position, DefineNewEH
 * turns each face side into a half, and DefineLoop links a face's halves into a loop. Without
 * sharing, every side gets a fresh edge and its mates form a reversed loopless cycle. With
 * sharing, a later face on the same vertex pair takes the existing edge's left half, and
 * CloseUndefLoops then chains the halves still unlinked into border cycles. Per-edge use counts
 * reject a third use of a pair, and any failure clears the store.
 */
#include "solid/zj_IndexFaceBuilder.h"

#include <algorithm>
#include <string>

#include "core/zj_ErrorLog.h"
#include "solid/zj_DataBase.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

// Prepends, so find visits a vertex's edges newest first; a negative ID is ignored.
void zj_IFSetHandle::EdgeMap::insert(int vertexId, zj_Edge* e) {
    if (vertexId < 0) return;
    if (std::size_t(vertexId) >= heads.size()) heads.resize(std::size_t(vertexId) + 1, -1);
    nodes.push_back({e, heads[std::size_t(vertexId)]});
    heads[std::size_t(vertexId)] = int(nodes.size() - 1);
}

// Each edge is entered under both of its ends, hence twice the edge count in nodes.
void zj_IFSetHandle::EdgeMap::reserve(std::size_t vertices, std::size_t edges) {
    heads.reserve(vertices + 1);
    nodes.reserve(2 * edges);
}

void zj_IFSetHandle::setUseCount(zj_Edge* e, int count) {
    const std::size_t id = std::size_t(e->getID());
    // Grows to at least double the size, so rising edge IDs do not resize on every call; new slots
    // start as null with count 0.
    if (id >= useCounts.size()) useCounts.resize(std::max(id + 1, useCounts.size() * 2), {nullptr, 0});
    useCounts[id] = {e, count};
}

bool zj_IFSetHandle::Build(const std::vector<zj_Vector>& positions,
                           const std::vector<std::vector<int>>& faces, bool shareEdges) {
    if (!dataBase) return false;
    for (const zj_Vector& p : positions) dataBase->GetNewVertex()->setPosition(p);
    EdgeMap edges;
    std::size_t sides = 0;
    for (const std::vector<int>& face : faces) sides += face.size();
    // Each shared edge serves two sides; without sharing every side has its own.
    edges.reserve(positions.size(), shareEdges ? sides / 2 + 1 : sides);
    for (const std::vector<int>& face : faces) {
        if (!DefineFace(face, edges, shareEdges)) {
            // AllClear also removes the vertices made just above, so a refused build leaves
            // nothing behind.
            dataBase->AllClear();
            useCounts.clear();
            return false;
        }
    }
    // Only shared builds have unlinked halves; an unshared build has already closed every mate
    // cycle in DefineFace.
    if (shareEdges && !(CloseUndefLoops() && CheckHalfDirections() && dataBase->AllCheck())) {
        dataBase->AllClear();
        useCounts.clear();
        return false;
    }
    return true;
}

bool zj_IFSetHandle::CheckHalfDirections() const {
    for (zj_Half* h = dataBase->GetNextHalf(nullptr); h; h = dataBase->GetNextHalf(h)) {
        zj_Half* next = h->getNextHalf();
        zj_Half* mate = h->getMate();
        // h's mate starts where h ends, so the next half must start there; e.g. with h from A to
        // B, next must start at B.
        if (next && mate && next->getVertex() == mate->getVertex()) continue;
        zj_reportError("zj_IFSetHandle", "Build", 1,
                       zj_formatString("Half Direction Error. Half ID ... %d", h->getID()));
        return false;
    }
    return true;
}

int zj_IFSetHandle::getEdgeUseCount(zj_Edge* e) const {
    if (!e || e->getID() < 0 || std::size_t(e->getID()) >= useCounts.size()) return 0;
    const std::pair<zj_Edge*, int>& entry = useCounts[std::size_t(e->getID())];
    // Checking the pointer makes a slot left by a different edge with the same ID read as 0.
    return entry.first == e ? entry.second : 0;
}

bool zj_IFSetHandle::DefineFace(const std::vector<int>& face, EdgeMap& edges, bool shareEdges) {
    // An empty face has no sides and would leave a loop without halves.
    if (face.empty()) return false;
    std::vector<zj_Half*> faceHalves, mates;
    // Side i runs from face[i] to the next corner, wrapping around: {1, 2, 3} gives (1, 2), (2, 3)
    // and (3, 1).
    for (std::size_t i = 0; i < face.size(); ++i) {
        if (!DefineNewEH(face[i], face[(i + 1) % face.size()], edges, faceHalves, mates, shareEdges))
            return false;
    }
    DefineLoop(faceHalves, true);
    if (!shareEdges) {
        // The mate of side (c0, c1) is followed by the mate of side (cn, c0).
        std::vector<zj_Half*> reversed(mates.rbegin(), mates.rend());
        DefineLoop(reversed, false);
    }
    return true;
}

bool zj_IFSetHandle::DefineNewEH(int a, int b, EdgeMap& edges, std::vector<zj_Half*>& faceHalves,
                                 std::vector<zj_Half*>& mates, bool shareEdges) {
    if (!dataBase->ExistVertex(a) || !dataBase->ExistVertex(b)) {
        zj_reportError("zj_IFSetHandle", "DefineNewEH", 1, "No Exist Vertex Error.");
        return false;
    }
    // A face that names one corner twice in a row would give an edge from that vertex to
    // itself, which the Euler operations cannot take apart again.
    if (a == b) {
        zj_reportError("zj_IFSetHandle", "DefineNewEH", 3,
                       zj_formatString("Same Vertex Error. VID ... %d", a));
        return false;
    }
    if (shareEdges) {
        // The left half is taken whichever way the pair is walked; a consistently wound neighbour
        // walks it in reverse, so the left half then starts at the right vertex, and otherwise
        // CheckHalfDirections refuses.
        if (zj_Edge* e = FindEdge(a, b, edges)) {
            faceHalves.push_back(e->getLeftHalf());
            // The count is the number of face sides on the edge: 1 when it is made, 2 for the
            // sharing face, and a third use is refused.
            const int uses = getEdgeUseCount(e) + 1;
            setUseCount(e, uses);
            if (uses > 2) {
                zj_Vertex* rv = e->getRightHalf()->getVertex();
                zj_Vertex* lv = e->getLeftHalf()->getVertex();
                zj_Vector rp = rv->getPosition(), lp = lv->getPosition();
                std::string message = zj_formatString("Edge ID ... %d\n", e->getID());
                message += zj_formatString("VID ... %d, %d\n", rv->getID(), lv->getID());
                message += zj_formatString("RPosition ... (%g, %g, %g), ", rp.x, rp.y, rp.z);
                message += zj_formatString("LPosition ... (%g, %g, %g), ", lp.x, lp.y, lp.z);
                zj_reportError("zj_IFSetHandle", "DefineNewEH", 2, message);
                return false;
            }
            return true;
        }
    }
    zj_Edge* e = CreateEdge(a, b, edges);
    // The right half starts at a and serves this face; the left half starts at b and waits for a
    // sharing face, the border pass, or the reversed mate loop.
    faceHalves.push_back(e->getRightHalf());
    if (!shareEdges) mates.push_back(e->getLeftHalf());
    setUseCount(e, 1);
    return true;
}

zj_Edge* zj_IFSetHandle::FindEdge(int a, int b, const EdgeMap& edges) const {
    return edges.find(a, [a, b](zj_Edge* e) {
        zj_Half* r = e->getRightHalf();
        zj_Half* l = e->getLeftHalf();
        // Takes whichever end is not a, so the edge is found in either orientation.
        zj_Vertex* other = r->getVertex()->getID() == a ? l->getVertex() : r->getVertex();
        return other->getID() == b;
    });
}

zj_Edge* zj_IFSetHandle::CreateEdge(int a, int b, EdgeMap& edges) {
    zj_Edge* e = dataBase->GetNewEdge();
    zj_Half* r = dataBase->GetNewHalf();
    zj_Half* l = dataBase->GetNewHalf();
    zj_Vertex* va = dataBase->GetVertex(a);
    zj_Vertex* vb = dataBase->GetVertex(b);
    r->setVertex(va);
    l->setVertex(vb);
    r->setParentEdge(e);
    l->setParentEdge(e);
    e->setRightHalf(r);
    e->setLeftHalf(l);
    // Each new edge overwrites the vertex's half, so a vertex keeps the last half made that starts
    // at it.
    va->setOneHalf(r);
    vb->setOneHalf(l);
    edges.insert(a, e);
    edges.insert(b, e);
    return e;
}

void zj_IFSetHandle::DefineLoop(const std::vector<zj_Half*>& halves, bool withLoop) {
    if (halves.empty()) return;
    // Without a loop, the halves get a null parent loop and form a loopless cycle.
    zj_Loop* loop = withLoop ? dataBase->GetNewLoop() : nullptr;
    for (std::size_t j = 0; j < halves.size(); ++j) {
        zj_Half* h = halves[j];
        zj_Half* n = halves[(j + 1) % halves.size()];
        h->setNextHalf(n);
        n->setPrevHalf(h);
        h->setParentLoop(loop);
    }
    if (loop) loop->setOneHalf(halves[0]);
}

bool zj_IFSetHandle::CloseUndefLoops() {
    // The halves that still lack a prev, per start vertex in ID order: SearchUndefLoop
    // looks its candidates up here instead of scanning the whole store at every step.
    OpenStarts starts;
    for (zj_Half* h = dataBase->GetNextHalf(nullptr); h; h = dataBase->GetNextHalf(h)) {
        // Collected before any linking; a half that gains a prev later is skipped by findOpenStart
        // and erased by SearchUndefLoop.
        if (!h->getPrevHalf()) starts[h->getVertex()].push_back(h);
    }
    openStarts = &starts;
    bool ok = true;
    for (zj_Half* h = dataBase->GetNextHalf(nullptr); h && ok; h = dataBase->GetNextHalf(h)) {
        if (!h->getNextHalf() && !SearchUndefLoop(h)) ok = false;
    }
    openStarts = nullptr;
    return ok;
}

zj_Half* zj_IFSetHandle::findOpenStart(zj_Vertex* v, int& count) const {
    count = 0;
    zj_Half* found = nullptr;
    if (!v) return nullptr;
    if (openStarts) {
        auto it = openStarts->find(v);
        if (it == openStarts->end()) return nullptr;
        for (zj_Half* q : it->second) {
            if (q->getPrevHalf()) continue;
            if (!found) found = q;
            ++count;
        }
        return found;
    }
    // Outside CloseUndefLoops no index is set, so the whole store is scanned.
    for (zj_Half* q = dataBase->GetNextHalf(nullptr); q; q = dataBase->GetNextHalf(q)) {
        if (q->getVertex() == v && !q->getPrevHalf()) {
            if (!found) found = q;
            ++count;
        }
    }
    return found;
}

bool zj_IFSetHandle::SearchUndefLoop(zj_Half* h) {
    if (!h) return true;
    zj_Half* cur = h;
    // Each step links one half; more steps than halves means the walk never returns to h.
    int budget = dataBase->GetHalfNum();
    do {
        zj_Half* mate = cur->getMate();
        int count = 0;
        // The next half must start at the mate's vertex, where cur ends; exactly one candidate is
        // needed, since none leaves the border open and two, as at holes touching in one vertex,
        // make the choice ambiguous.
        zj_Half* found = findOpenStart(mate ? mate->getVertex() : nullptr, count);
        // The budget is only spent when exactly one candidate was found, because the test
        // short-circuits.
        if (count != 1 || budget-- <= 0) {
            zj_reportError("zj_IFSetHandle", "SearchUndefLoop", 1, "Half Edge Count Error.");
            return false;
        }
        cur->setNextHalf(found);
        found->setPrevHalf(cur);
        if (openStarts) {
            std::vector<zj_Half*>& list = (*openStarts)[found->getVertex()];
            // Dropping the linked half keeps later lookups at this vertex short.
            list.erase(std::find(list.begin(), list.end(), found));
        }
        cur = found;
    } while (cur != h);
    return true;
}
