/*
 * Builds points, lines and polygons from coordinates, moves vertices found by ID arithmetic, and
 * resizes primitive layouts, all through the Euler operations inherited from zj_Operation
 * (makeVertex, makeEdge, makeLoop, moveVertex, clearAll). The builders that call clearAll first
 * restart vertex IDs at 1, and the line and index setters rely on that numbering: line i owns
 * vertices 2i + 1 and 2i + 2. The resizers read a reference coordinate from a vertex at a fixed ID
 * and divide the requested size by it, so they assume the layout the primitive makers produce.
 */
#include "solid/zj_Modify.h"

#include <cmath>

#include "core/zj_ErrorLog.h"
#include "solid/zj_Edge.h"

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

// False when no vertex has this ID; otherwise the result of moveVertex.
bool zj_Modify::moveId(int id, const zj_Vector& position) {
    zj_Vertex* v = getVertex(id);
    return v && moveVertex(v, position);
}

// Here the solid is emptied before the null check, so a null array still clears it; the vector
// form returns before clearing.
void zj_Modify::makePoints(int n, const zj_Vector* positions) {
    if (!hasDataBase()) return;
    clearAll();
    if (!positions) return;
    for (int i = 0; i < n; ++i) makeVertex(positions[i]);
}

void zj_Modify::makePoints(const std::vector<zj_Vector>* positions) {
    if (!hasDataBase() || !positions) return;
    clearAll();
    for (const zj_Vector& p : *positions) makeVertex(p);
}

zj_Vertex* zj_Modify::makePoint(const zj_Vector& position) { return makeVertex(position); }

void zj_Modify::makeLines(int n, const zj_Vector* positions) {
    if (!hasDataBase() || !positions) return;
    clearAll();
    // Reads 2n positions; the caller must supply that many.
    for (int i = 0; i < n; ++i) makeLine(positions[2 * i], positions[2 * i + 1]);
}

void zj_Modify::makeLines(const std::vector<zj_Vector>* positions) {
    if (!hasDataBase() || !positions) return;
    clearAll();
    for (std::size_t i = 0; i + 1 < positions->size(); i += 2) makeLine((*positions)[i], (*positions)[i + 1]);
}

zj_Edge* zj_Modify::makeLine(const zj_Vector& a, const zj_Vector& b) {
    if (!hasDataBase()) return nullptr;
    zj_Vertex* va = makeVertex(a);
    zj_Vertex* vb = makeVertex(b);
    return makeEdge(va, vb);
}

zj_Loop* zj_Modify::makePolygon(int n, const zj_Vector* positions, bool open, bool clear) {
    // Fewer than three positions pass this check but are refused by the vector form.
    if (!positions || n < 0) return nullptr;
    std::vector<zj_Vector> list(positions, positions + n);
    return makePolygon(&list, open, clear);
}

zj_Loop* zj_Modify::makePolygon(const std::vector<zj_Vector>* positions, bool open, bool clear) {
    if (!positions || positions->size() < 3 || !hasDataBase()) return nullptr;
    if (clear) clearAll();
    auto fail = [this](int code, const char* message) -> zj_Loop* {
        zj_reportError("zj_Modify", "makePolygon", code, message);
        clearAll();
        return nullptr;
    };
    std::vector<zj_Vertex*> w;
    for (const zj_Vector& p : *positions) w.push_back(makeVertex(p));
    const std::size_t n = w.size();
    zj_Edge* e = makeEdge(w[1], w[0]);
    if (!e) return fail(1, "Make Edge Error.");
    for (std::size_t k = 2; k < n; ++k) {
        // hb is the half of the previous edge whose vertex is w[k - 1]; passing it and its mate
        // makes the new edge join the chain at that vertex.
        zj_Half* hb = e->getLeftHalf()->getVertex() == w[k - 1] ? e->getLeftHalf() : e->getRightHalf();
        zj_Half* ha = hb->getMate();
        e = makeEdge(w[k - 1], w[k], ha, hb);
        if (!e) return fail(2, "Make Edge Error.");
    }
    // An open polyline keeps its vertices and edges but has no loop to return.
    if (open) return nullptr;
    zj_Half* hl = getOneHalfOnVertex(w[n - 1]);
    zj_Half* hf = getOneHalfOnVertex(w[0]);
    // The closing edge joins the last and first vertices, passing a half and its mate at each end;
    // for A, B, C the edges are B–A, B–C, then C–A, and the loop starts from the mate of the half
    // on C.
    if (!makeEdge(w[n - 1], w[0], getMateHalf(hl), hl, getMateHalf(hf), hf))
        return fail(3, "Make Edge Error.");
    zj_Loop* loop = makeLoop(getMateHalf(hl));
    if (!loop) return fail(4, "Make Loop Error.");
    return loop;
}

void zj_Modify::pushPolygonVertex(const zj_Vector& position, bool open) {
    if (!hasDataBase()) return;
    const int count = getVertexNum();
    // With no vertex or one vertex, the new vertex starts or completes the first segment.
    if (count == 0) {
        makeVertex(position);
        return;
    }
    if (count == 1) {
        zj_Vertex* v0 = getNextVertex(nullptr);
        zj_Vertex* nv = makeVertex(position);
        makeEdge(nv, v0);
        return;
    }
    if (open) {
        zj_Edge* e = getLastEdge();
        zj_Vertex* v = getLastVertex();
        // Extends only when the last vertex has exactly one edge, that is, when it ends the
        // polyline; otherwise nothing changes.
        if (!e || getEdgeCountOnVertex(v) != 1) return;
        zj_Half* h = getRightVertex(e) == v ? e->getRightHalf() : e->getLeftHalf();
        zj_Vertex* nv = makeVertex(position);
        makeEdge(v, nv, getMateHalf(h), h);
        return;
    }
    // Closing rebuilds the whole polygon from the positions in vertex order, with the new position
    // appended.
    std::vector<zj_Vector> list;
    for (zj_Vertex* v = getNextVertex(nullptr); v; v = getNextVertex(v)) list.push_back(v->getPosition());
    list.push_back(position);
    clearAll();
    makePolygon(&list, false, true);
}

bool zj_Modify::changeLine(int line, const zj_Vector& a, const zj_Vector& b) {
    zj_Vertex* va = getVertex(2 * line + 1);
    zj_Vertex* vb = getVertex(2 * line + 2);
    if (!va || !vb) return false;
    moveVertex(va, a);
    moveVertex(vb, b);
    return true;
}

bool zj_Modify::changeLinePoint(int line, int end, const zj_Vector& position) {
    // end 0 or 1 selects the first or second vertex of the line; end is not range-checked here.
    return moveId(end + 2 * line + 1, position);
}

bool zj_Modify::changeLinePoint(int end, const zj_Vector& position) {
    if (end != 0 && end != 1) return false;
    return changeLinePoint(0, end, position);
}

bool zj_Modify::moveVertexByIndex(int index, const zj_Vector& position, int base) {
    // With base 0, index 0 is ID 1; with base 1, index 1 is ID 1.
    return moveId(index - base + 1, position);
}

bool zj_Modify::moveVertexByIndex(int index, double x, double y, double z, int base) {
    return moveVertexByIndex(index, zj_Vector(x, y, z), base);
}

bool zj_Modify::moveVertexByIndex(int index, const double* xyz, int base) {
    if (!xyz) return false;
    return moveVertexByIndex(index, zj_Vector(xyz[0], xyz[1], xyz[2]), base);
}

// Eight vertices and six loops are taken as the block layout.
bool zj_Modify::isBlock() const { return hasDataBase() && getVertexNum() == 8 && getLoopNum() == 6; }

void zj_Modify::scaleBlock(double fx, double fy, double fz) {
    std::vector<zj_Vertex*> all;
    for (zj_Vertex* v = getNextVertex(nullptr); v; v = getNextVertex(v)) all.push_back(v);
    for (zj_Vertex* v : all) {
        zj_Vector q = v->getPosition();
        moveVertex(v, zj_Vector(q.x * fx, q.y * fy, q.z * fz));
    }
}

void zj_Modify::setBlockSize(double x, double y, double z) {
    if (!isBlock()) return;
    const zj_Vector p = getNextVertex(nullptr)->getPosition();
    // A first corner on an axis plane gives no half-size to scale by.
    if (p.x == 0 || p.y == 0 || p.z == 0) return;
    // The first vertex is taken as a corner of a box centred on the origin: for p = (1, 2, 3) and
    // x = 4, fx = 2 and the x edge becomes 4 long.
    scaleBlock(x / (2 * p.x), y / (2 * p.y), z / (2 * p.z));
}

void zj_Modify::setBlockSize(double length, int axis) {
    if (!isBlock()) return;
    const zj_Vector p = getNextVertex(nullptr)->getPosition();
    double f[3] = {1, 1, 1};
    const double c[3] = {p.x, p.y, p.z};
    // An axis outside 0 to 2 keeps every factor at 1, and each vertex is still moved to its own
    // position.
    if (axis >= 0 && axis <= 2) {
        if (c[axis] == 0) return;
        f[axis] = length / (2 * c[axis]);
    }
    scaleBlock(f[0], f[1], f[2]);
}

void zj_Modify::setBlockScale(double factor, int axis) {
    if (!isBlock()) return;
    double f[3] = {1, 1, 1};
    if (axis >= 0 && axis <= 2) f[axis] = factor;
    scaleBlock(f[0], f[1], f[2]);
}

void zj_Modify::setBlockScale(double x, double y, double z) {
    if (!isBlock()) return;
    scaleBlock(x, y, z);
}

void zj_Modify::setCircleRadius(double r) {
    zj_Vertex* first = getNextVertex(nullptr);
    zj_Vertex* second = first ? getNextVertex(first) : nullptr;
    // Vertex 2 is the first rim vertex, at angle 0, so its x is the current radius: for x = 2 and
    // r = 5, f = 2.5. The centre is not moved, and z is forced to 0.
    if (!second || second->getPosition().x == 0) return;
    const double f = r / second->getPosition().x;
    for (zj_Vertex* v = second; v; v = getNextVertex(v)) {
        zj_Vector q = v->getPosition();
        moveVertex(v, zj_Vector(q.x * f, q.y * f, 0));
    }
}

void zj_Modify::setCircleScale(double s) {
    zj_Vertex* first = getNextVertex(nullptr);
    if (!first) return;
    for (zj_Vertex* v = getNextVertex(first); v; v = getNextVertex(v)) {
        zj_Vector q = v->getPosition();
        moveVertex(v, zj_Vector(q.x * s, q.y * s, 0));
    }
}

void zj_Modify::setSphereRadius(double r) {
    zj_Vertex* first = getNextVertex(nullptr);
    // Vertex 1 is the north pole on the y axis, so its y is the radius.
    if (!first || first->getPosition().y == 0) return;
    setSphereScale(r / first->getPosition().y);
}

void zj_Modify::setSphereScale(double s) {
    for (zj_Vertex* v = getNextVertex(nullptr); v; v = getNextVertex(v)) moveVertex(v, v->getPosition() * s);
}

void zj_Modify::setPrismTopRadius(double r) {
    // With 2d + 2 vertices, the top rim is IDs d + 3 to 2d + 2 and keeps the z of its first
    // vertex; for d = 4 that is IDs 7 to 10.
    const int d = getVertexNum() / 2 - 1;
    if (d < 1) return;
    zj_Vertex* top = getVertex(d + 3);
    if (!top) return;
    const double z0 = top->getPosition().z;
    for (int i = 0; i < d; ++i) {
        const double a = 2 * kPi * i / d;
        moveId(d + 3 + i, zj_Vector(r * std::cos(a), r * std::sin(a), z0));
    }
}

void zj_Modify::setPrismBaseRadius(double r) {
    const int d = getVertexNum() / 2 - 1;
    if (d < 1) return;
    // The base rim is IDs 2 to d + 1, placed at equal angles 2πi/d at z = 0.
    for (int i = 0; i < d; ++i) {
        const double a = 2 * kPi * i / d;
        moveId(i + 2, zj_Vector(r * std::cos(a), r * std::sin(a), 0));
    }
}

void zj_Modify::setPrismHeight(double h) {
    const int d = getVertexNum() / 2 - 1;
    if (d < 0) return;
    // IDs d + 2 to 2d + 2 are moved to z = -h; with fewer than two vertices, d is -1 and nothing
    // moves.
    for (int id = d + 2; id <= 2 * d + 2; ++id) {
        zj_Vertex* v = getVertex(id);
        if (!v) continue;
        zj_Vector q = v->getPosition();
        moveVertex(v, zj_Vector(q.x, q.y, -h));
    }
}

void zj_Modify::setConeRadius(double r) {
    // Rim vertices start at ID 3, after vertices 1 and 2, and there are vertexNum - 2 of them.
    const int n = getVertexNum() - 2;
    if (n < 1) return;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        moveId(i + 3, zj_Vector(r * std::cos(a), r * std::sin(a), 0));
    }
}

// Vertex 2 is the apex.
void zj_Modify::setConeHeight(double h) { moveId(2, zj_Vector(0, 0, -h)); }
