// Primitive meshes generated into a face set (box, sphere, disc, prism, cone) and their
// editors. The editors read the present measures back from the vertex layout that the
// build made, and move vertices through moveVertex so that normals follow on the next
// update.

#include <climits>
#include <cmath>
#include <cstdint>

#include "shape/zj_IndexFaceSet.h"

namespace {

const double kPi = 3.14159265358979323846;

// Below this a radius read back from the vertices is degenerate and cannot divide.
const double kDegenerateRadius = 1e-8;

// Unit corners of the box, as multiples of its size.
const double kBlockCorners[8][3] = {
    {+0.5, +0.5, +0.5}, {-0.5, +0.5, +0.5}, {+0.5, -0.5, +0.5}, {-0.5, -0.5, +0.5},
    {+0.5, +0.5, -0.5}, {-0.5, +0.5, -0.5}, {+0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5},
};

// The +z, -z, +x, -x, +y and -y faces, 1-based, each wound outward.
const int kBlockFaces[24] = {
    1, 2, 4, 3, 5, 7, 8, 6, 3, 7, 5, 1, 2, 6, 8, 4, 1, 5, 6, 2, 3, 4, 8, 7,
};

// A generated mesh must stay indexable by int: faces * 3 corners within INT_MAX.
bool fitsTriangleTable(int64_t faces) { return faces >= 1 && faces * 3 <= INT_MAX; }

// Triangles as one flat table of 1-based corners, three per face.
using TriangleTable = std::vector<int>;

void addTriangle(TriangleTable& table, int a, int b, int c) {
    table.push_back(a);
    table.push_back(b);
    table.push_back(c);
}

}  // namespace

// --- Box ----------------------------------------------------------------------------

void zj_IndexFaceSet::buildBlock(double x, double y, double z) {
    zj_Vector corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = zj_Vector(kBlockCorners[k][0] * x, kBlockCorners[k][1] * y, kBlockCorners[k][2] * z);
    makeFromIndexTable(6, 4, kBlockFaces, 8, corners, 1);
}

bool zj_IndexFaceSet::resizeBlock(double x, double y, double z) {
    if (vertexCount != 8 || faceCount != 6) return false;
    bool moved = false;
    for (int k = 0; k < 8; ++k)
        moved = moveVertex(k, kBlockCorners[k][0] * x, kBlockCorners[k][1] * y, kBlockCorners[k][2] * z, 0);
    return moved;
}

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
    if (d < 1) return false;
    const int64_t ringSize = int64_t(4) * d;
    const int64_t rings = int64_t(2) * d - 1;
    if (!fitsTriangleTable(16 * int64_t(d) * d - 8 * int64_t(d))) return false;

    std::vector<zj_Vector> points;
    points.reserve(size_t(ringSize * rings + 2));
    points.emplace_back(0, r, 0);
    for (int64_t k = 0; k < rings; ++k) {
        const double phi = double(k + 1) * kPi / (2.0 * d);
        const double rho = r * std::sin(phi);
        const double y = r * std::cos(phi);
        for (int64_t j = 0; j < ringSize; ++j) {
            const double theta = double(j) * kPi / (2.0 * d);
            points.emplace_back(rho * std::cos(theta), y, rho * std::sin(theta));
        }
    }
    points.emplace_back(0, -r, 0);

    // 1-based, as buildFromLists takes them.
    const int R = int(ringSize);
    TriangleTable faces;
    faces.reserve(3 * (size_t(16 * int64_t(d) * d - 8 * int64_t(d))));
    for (int b = 2; b <= R + 1; ++b) addTriangle(faces, 1, b == R + 1 ? 2 : b + 1, b);
    const int south = int(ringSize * rings + 2);
    const int lastRing = int((2 * int64_t(d) - 2) * ringSize + 2);
    for (int c = 0; c < R; ++c)
        addTriangle(faces, south, lastRing + c, c == R - 1 ? lastRing : lastRing + c + 1);
    for (int k = 0; k + 1 < int(rings); ++k) {
        const int s = 2 + k * R;
        for (int j = 0; j < R; ++j) {
            const int c = s + j;
            const int n = j == R - 1 ? s : c + 1;
            addTriangle(faces, c, n, n + R);
            addTriangle(faces, c, n + R, c + R);
        }
    }
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redivideSphere(int d) {
    if (vertexCount < 1) return false;
    return buildSphere(d, getVertex(0).y);
}

bool zj_IndexFaceSet::resizeSphere(double r) {
    if (vertexCount < 1) return false;
    const double current = getVertex(0).y;
    if (std::fabs(current) < kDegenerateRadius) return false;
    return scaleSphere(r / current);
}

bool zj_IndexFaceSet::scaleSphere(double factor) {
    bool moved = false;
    for (int v = 0; v < vertexCount; ++v) moved = moveVertex(v, getVertex(v) * factor, 0);
    return moved;
}

// --- Disc ---------------------------------------------------------------------------

bool zj_IndexFaceSet::buildCircle(int d, double r) {
    if (d < 1) return false;
    const int64_t rim = int64_t(4) * d;
    if (!fitsTriangleTable(rim) || rim + 1 > INT_MAX) return false;

    std::vector<zj_Vector> points;
    points.reserve(size_t(rim + 1));
    points.emplace_back(0, 0, 0);
    for (int64_t t = 0; t < rim; ++t) {
        const double theta = double(t) * kPi / (2.0 * d);
        points.emplace_back(r * std::cos(theta), r * std::sin(theta), 0);
    }
    TriangleTable faces;
    faces.reserve(3 * (size_t(rim)));
    const int last = int(rim + 2);
    for (int s = 3; s <= last; ++s) addTriangle(faces, 1, s - 1, s == last ? 2 : s);
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redivideCircle(int d) {
    if (vertexCount < 2) return false;
    return buildCircle(d, getVertex(1).x);
}

bool zj_IndexFaceSet::resizeCircle(double r) {
    if (vertexCount < 2) return false;
    const double current = getVertex(1).x;
    if (std::fabs(current) < kDegenerateRadius) return false;
    return scaleCircle(r / current);
}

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
    if (!fitsTriangleTable(int64_t(4) * d)) return false;

    std::vector<zj_Vector> points;
    points.reserve(size_t(2) * d + 2);
    points.emplace_back(0, 0, 0);
    for (int k = 0; k < d; ++k) {
        const double theta = 2.0 * kPi * k / d;
        points.emplace_back(rb * std::cos(theta), rb * std::sin(theta), 0);
    }
    points.emplace_back(0, 0, -h);
    for (int k = 0; k < d; ++k) {
        const double theta = 2.0 * kPi * k / d;
        points.emplace_back(rt * std::cos(theta), rt * std::sin(theta), -h);
    }

    TriangleTable faces;
    faces.reserve(3 * (size_t(4) * d));
    for (int k = 0; k < d; ++k) {
        const bool lastK = k == d - 1;
        const int b = k + 2, bNext = lastK ? 2 : k + 3;
        const int t = d + 3 + k, tNext = lastK ? d + 3 : d + 4 + k;
        addTriangle(faces, 1, b, bNext);
        addTriangle(faces, d + 2, tNext, t);
        addTriangle(faces, b, t, bNext);
        addTriangle(faces, t, tNext, bNext);
    }
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redividePrism(int d) {
    const int n = getVertexCount() / 2;
    // At least three rim vertices per cap to read the measures from.
    if (n < 4) return false;
    return buildPrism(d, getVertex(n + 1).x, getVertex(1).x, -getVertex(n).z);
}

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
    if (!fitsTriangleTable(int64_t(2) * d)) return false;

    std::vector<zj_Vector> points;
    points.reserve(size_t(d) + 2);
    points.emplace_back(0, 0, 0);
    points.emplace_back(0, 0, -h);
    for (int i = 0; i < d; ++i) {
        const double theta = 2.0 * kPi * i / d;
        points.emplace_back(r * std::cos(theta), r * std::sin(theta), 0);
    }
    TriangleTable faces;
    faces.reserve(3 * (size_t(2) * d));
    for (int i = 0; i < d; ++i) {
        const int c = i + 3, cNext = i == d - 1 ? 3 : i + 4;
        addTriangle(faces, 1, c, cNext);
        addTriangle(faces, 2, cNext, c);
    }
    return buildFromTable(points, faces, 3);
}

bool zj_IndexFaceSet::redivideCone(int d) {
    if (vertexCount < 3) return false;
    return buildCone(d, getVertex(2).x, -getVertex(1).z);
}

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

bool zj_IndexFaceSet::setConeHeight(double h) { return moveVertex(1, 0, 0, -h, 0); }
