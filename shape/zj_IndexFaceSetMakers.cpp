// Primitive meshes generated into a face set (box, sphere, disc, prism, cone) and their
// editors. The editors read the present measures back from the vertex layout that the
// build made, and move vertices through moveVertex so that normals follow on the next
// update.

#include <climits>
#include <cmath>
#include <cstdint>

#include "shape/zj_IndexFaceSet.h"
#include "shape/detail/zj_PrimitiveLayouts.h"

namespace {

using zj_detail::kBlockCorners;
using zj_detail::kBlockFaces;

// Shared with the layouts, so the rim angles that the prism and cone editors recompute come from
// the same constant the build used.
const double kPi = zj_detail::kLayoutPi;

// Below this a radius read back from the vertices is degenerate and cannot divide.
const double kDegenerateRadius = 1e-8;

// A generated mesh must stay indexable by int: faces * 3 corners within INT_MAX.
bool fitsTriangleTable(int64_t faces) { return faces >= 1 && faces * 3 <= INT_MAX; }

// Triangles as one flat table of 1-based corners, three per face.
using TriangleTable = std::vector<int>;

// Appends the corners in the order given, so the caller's winding decides which way the face
// normal points.
void addTriangle(TriangleTable& table, int a, int b, int c) {
    table.push_back(a);
    table.push_back(b);
    table.push_back(c);
}

// A sink for the layouts' faces that adds each triangle to `table`.
struct AddTo {
    // Held by reference, so the table must outlive the sink; here a sink lives only for a single
    // layout call.
    TriangleTable& table;
    void operator()(int a, int b, int c) const { addTriangle(table, a, b, c); }
};

}  // namespace

// --- Box ----------------------------------------------------------------------------

void zj_IndexFaceSet::buildBlock(double x, double y, double z) {
    const std::vector<zj_Vector> corners = zj_detail::blockPositions(x, y, z);
    // Six four-corner faces over eight positions, with the indices in kBlockFaces read 1-based
    // because of the last argument.
    makeFromIndexTable(6, 4, kBlockFaces, 8, corners.data(), 1);
}

// Refuses any mesh that is not the block's 8 vertices and 6 faces. Corner k goes to row k of
// kBlockCorners, scaled componentwise by x, y and z. The return value is the result of the last
// move.
bool zj_IndexFaceSet::resizeBlock(double x, double y, double z) {
    if (vertexCount != 8 || faceCount != 6) return false;
    bool moved = false;
    for (int k = 0; k < 8; ++k)
        moved = moveVertex(k, kBlockCorners[k][0] * x, kBlockCorners[k][1] * y, kBlockCorners[k][2] * z, 0);
    return moved;
}

// The present sizes are read back as twice vertex 0, so only the chosen axis changes. An axis
// other than 0, 1 or 2 keeps all three sizes and rewrites the corners where they already are.
bool zj_IndexFaceSet::resizeBlock(double length, int axis) {
    if (vertexCount != 8 || faceCount != 6) return false;
    zj_Vector size = getVertex(0) * 2.0;
    if (axis == 0)
        size.x = length;
    else if (axis == 1)
        size.y = length;
    else if (axis == 2)
        size.z = length;
    return resizeBlock(size.x, size.y, size.z);
}

// Each factor multiplies the size read back from vertex 0. For example, vertex 0 at (0.5, 1, 2)
// gives sizes (1, 2, 4), and factors (2, 1, 0.5) then give (2, 2, 2).
bool zj_IndexFaceSet::scaleBlock(double fx, double fy, double fz) {
    if (vertexCount != 8 || faceCount != 6) return false;
    const zj_Vector size = getVertex(0) * 2.0;
    return resizeBlock(size.x * fx, size.y * fy, size.z * fz);
}

bool zj_IndexFaceSet::scaleBlock(double factor, int axis) {
    if (vertexCount != 8 || faceCount != 6) return false;
    zj_Vector size = getVertex(0) * 2.0;
    if (axis == 0)
        size.x *= factor;
    else if (axis == 1)
        size.y *= factor;
    else if (axis == 2)
        size.z *= factor;
    return resizeBlock(size.x, size.y, size.z);
}

bool zj_IndexFaceSet::scaleBlock(double factor) { return scaleBlock(factor, factor, factor); }

// --- Sphere -------------------------------------------------------------------------

bool zj_IndexFaceSet::buildSphere(int d, double r) {
    // A sphere of d divisions has 16d² − 8d triangles, for example 8 for d = 1 and 48 for d = 2.
    // The count is checked in 64 bits before anything is reserved.
    if (d < 1) return false;
    if (!fitsTriangleTable(16 * int64_t(d) * d - 8 * int64_t(d))) return false;

    const std::vector<zj_Vector> points = zj_detail::spherePositions(d, r);
    TriangleTable faces;
    faces.reserve(3 * (size_t(16 * int64_t(d) * d - 8 * int64_t(d))));
    // Each band quad (c, n, n', c') becomes the triangles (c, n, n') and (c, n', c').
    zj_detail::sphereFaces(d, AddTo{faces}, [&faces](int c, int n, int nBelow, int cBelow) {
        addTriangle(faces, c, n, nBelow);
        addTriangle(faces, c, nBelow, cBelow);
    });
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redivideSphere(int d) {
    if (vertexCount < 1) return false;
    // The radius is read back as vertex 0's y. For d < 1, buildSphere fails before building, so
    // the present mesh stays as it is.
    return buildSphere(d, getVertex(0).y);
}

// Scales about the origin by the ratio of the wanted radius to the present one: a present radius
// of 0.5 and r = 2 give a factor of 4. A present radius near zero cannot be divided by, so the
// mesh is left unchanged.
bool zj_IndexFaceSet::resizeSphere(double r) {
    if (vertexCount < 1) return false;
    const double current = getVertex(0).y;
    if (std::fabs(current) < kDegenerateRadius) return false;
    return scaleSphere(r / current);
}

// Every vertex is multiplied, so the scaling is about the origin. With no vertices the loop does
// not run and false is returned.
bool zj_IndexFaceSet::scaleSphere(double factor) {
    bool moved = false;
    for (int v = 0; v < vertexCount; ++v) moved = moveVertex(v, getVertex(v) * factor, 0);
    return moved;
}

// --- Disc ---------------------------------------------------------------------------

bool zj_IndexFaceSet::buildCircle(int d, double r) {
    if (d < 1) return false;
    // A disc of d divisions has 4d triangles and 4d + 1 points, so d = 2 gives 8 faces and 9
    // points. Both counts must fit in an int.
    const int64_t rim = int64_t(4) * d;
    if (!fitsTriangleTable(rim) || rim + 1 > INT_MAX) return false;

    const std::vector<zj_Vector> points = zj_detail::circlePositions(d, r);
    TriangleTable faces;
    faces.reserve(3 * (size_t(rim)));
    zj_detail::circleFaces(d, AddTo{faces});
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redivideCircle(int d) {
    if (vertexCount < 2) return false;
    // The radius is read back as vertex 1's x.
    return buildCircle(d, getVertex(1).x);
}

bool zj_IndexFaceSet::resizeCircle(double r) {
    if (vertexCount < 2) return false;
    const double current = getVertex(1).x;
    if (std::fabs(current) < kDegenerateRadius) return false;
    return scaleCircle(r / current);
}

// Vertex 0 is skipped and stays where it is. Every other vertex is scaled in x and y and flattened
// onto z = 0.
bool zj_IndexFaceSet::scaleCircle(double factor) {
    bool moved = false;
    for (int v = 1; v < vertexCount; ++v) {
        const zj_Vector p = getVertex(v);
        moved = moveVertex(v, p.x * factor, p.y * factor, 0, 0);
    }
    return moved;
}

// --- Prism --------------------------------------------------------------------------

bool zj_IndexFaceSet::buildPrism(int d, double rt, double rb, double h) {
    if (d < 1) return false;
    // A prism of d divisions is built as 4d triangles.
    if (!fitsTriangleTable(int64_t(4) * d)) return false;

    const std::vector<zj_Vector> points = zj_detail::prismPositions(d, rt, rb, h);
    TriangleTable faces;
    faces.reserve(3 * (size_t(4) * d));
    zj_detail::prismFaces(d, AddTo{faces});
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redividePrism(int d) {
    const int n = getVertexCount() / 2;
    // At least three rim vertices per cap to read the measures from.
    if (n < 4) return false;
    // The vertices split into two halves of n each. The base radius is read from vertex 1, the top
    // radius from vertex n + 1, and the height as minus the z of vertex n.
    return buildPrism(d, getVertex(n + 1).x, getVertex(1).x, -getVertex(n).z);
}

// Vertices 1 to n − 1 are placed evenly on a circle of radius r at z = 0, with angles derived from
// the count rather than read back. With n = 5 (10 vertices), the four of them land at 0, 90, 180
// and 270 degrees.
bool zj_IndexFaceSet::setPrismBaseRadius(double r) {
    const int n = getVertexCount() / 2;
    if (n <= 1) return false;
    bool moved = false;
    for (int i = 0; i <= n - 2; ++i) {
        const double theta = 2.0 * kPi * i / (n - 1);
        moved = moveVertex(i + 1, r * std::cos(theta), r * std::sin(theta), 0, 0);
    }
    return moved;
}

// Works like the base, but on vertices n + 1 to 2n − 1, and keeps the z that vertex n + 1 already
// has.
bool zj_IndexFaceSet::setPrismTopRadius(double r) {
    const int n = getVertexCount() / 2;
    if (n <= 1) return false;
    const double z = getVertex(n + 1).z;
    bool moved = false;
    for (int i = 0; i <= n - 2; ++i) {
        const double theta = 2.0 * kPi * i / (n - 1);
        moved = moveVertex(n + 1 + i, r * std::cos(theta), r * std::sin(theta), z, 0);
    }
    return moved;
}

// The whole second half, vertices n to 2n − 1, moves to z = −h while keeping its x and y.
bool zj_IndexFaceSet::setPrismHeight(double h) {
    const int n = getVertexCount() / 2;
    if (n < 1) return false;
    bool moved = false;
    for (int v = n; v <= 2 * n - 1; ++v) {
        const zj_Vector p = getVertex(v);
        moved = moveVertex(v, p.x, p.y, -h, 0);
    }
    return moved;
}

// --- Cone ---------------------------------------------------------------------------

bool zj_IndexFaceSet::buildCone(int d, double r, double h) {
    if (d < 1) return false;
    // A cone of d divisions is built as 2d triangles.
    if (!fitsTriangleTable(int64_t(2) * d)) return false;

    const std::vector<zj_Vector> points = zj_detail::conePositions(d, r, h);
    TriangleTable faces;
    faces.reserve(3 * (size_t(2) * d));
    zj_detail::coneFaces(d, AddTo{faces});
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redivideCone(int d) {
    if (vertexCount < 3) return false;
    // The radius is read back as vertex 2's x and the height as minus vertex 1's z.
    return buildCone(d, getVertex(2).x, -getVertex(1).z);
}

// Vertices 2 to n − 1 go evenly around a circle of radius r at z = 0, and vertices 0 and 1 are
// left alone. With 6 vertices, the four rim points sit a quarter turn apart.
bool zj_IndexFaceSet::setConeRadius(double r) {
    const int n = getVertexCount();
    if (n < 3) return false;
    bool moved = false;
    for (int i = 0; i <= n - 3; ++i) {
        const double theta = 2.0 * kPi * i / (n - 2);
        moved = moveVertex(i + 2, r * std::cos(theta), r * std::sin(theta), 0, 0);
    }
    return moved;
}

// Moves only vertex 1, to (0, 0, −h). With fewer than two vertices, moveVertex refuses the index
// and false is returned.
bool zj_IndexFaceSet::setConeHeight(double h) { return moveVertex(1, 0, 0, -h, 0); }
