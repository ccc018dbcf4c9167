#pragma once

// Vertex positions and face corners of the primitive shapes (box, disc, sphere, prism,
// cone), shared by the face-set makers and the solid makers so that both build the same
// layout. Corners are 1-based vertex numbers, each face wound counter-clockwise seen from
// outside. Faces are handed to callbacks in their fixed order; what a maker does with them
// (a flat triangle table, one index list per face) is its own. The one difference between
// the two kinds of maker is the sphere's bands: a band face is passed as a quad, which the
// face set splits into two triangles and the solid keeps.
// The callers check the division (at least 1) and that every count fits an int.

#include <cmath>
#include <vector>

#include "core/zj_Vector.h"

namespace zj_detail {

constexpr double kLayoutPi = 3.141592653589793;

// Unit corners of the box, as multiples of its size.
constexpr double kBlockCorners[8][3] = {
    {+0.5, +0.5, +0.5}, {-0.5, +0.5, +0.5}, {+0.5, -0.5, +0.5}, {-0.5, -0.5, +0.5},
    {+0.5, +0.5, -0.5}, {-0.5, +0.5, -0.5}, {+0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5},
};

// The +z, -z, +x, -x, +y and -y faces, four corners each.
constexpr int kBlockFaces[24] = {
    1, 2, 4, 3, 5, 7, 8, 6, 3, 7, 5, 1, 2, 6, 8, 4, 1, 5, 6, 2, 3, 4, 8, 7,
};

inline std::vector<zj_Vector> blockPositions(double x, double y, double z) {
    std::vector<zj_Vector> points;
    points.reserve(8);
    for (const auto& c : kBlockCorners) points.emplace_back(c[0] * x, c[1] * y, c[2] * z);
    return points;
}

// Disc of division d in the XY plane: the centre, then 4d rim points from +x on.
inline std::vector<zj_Vector> circlePositions(int d, double r) {
    const int rim = 4 * d;
    std::vector<zj_Vector> points;
    points.reserve(std::size_t(rim) + 1);
    points.emplace_back(0, 0, 0);
    for (int t = 0; t < rim; ++t) {
        const double theta = t * kLayoutPi / (2 * d);
        points.emplace_back(r * std::cos(theta), r * std::sin(theta), 0);
    }
    return points;
}

// 4d triangles of the centre with two neighbouring rim points.
template <class Triangle>
void circleFaces(int d, Triangle&& triangle) {
    const int last = 4 * d + 2;
    for (int s = 3; s <= last; ++s) triangle(1, s - 1, s == last ? 2 : s);
}

// Sphere of division d about the origin, poles on the y axis: the north pole, 2d - 1 rings of
// 4d points from north to south, the south pole.
inline std::vector<zj_Vector> spherePositions(int d, double r) {
    const int ringSize = 4 * d;
    const int rings = 2 * d - 1;
    std::vector<zj_Vector> points;
    points.reserve(std::size_t(ringSize) * std::size_t(rings) + 2);
    points.emplace_back(0, r, 0);
    for (int k = 0; k < rings; ++k) {
        const double phi = (k + 1) * kLayoutPi / (2 * d);
        const double rho = r * std::sin(phi);
        const double y = r * std::cos(phi);
        for (int j = 0; j < ringSize; ++j) {
            const double theta = j * kLayoutPi / (2 * d);
            points.emplace_back(rho * std::cos(theta), y, rho * std::sin(theta));
        }
    }
    points.emplace_back(0, -r, 0);
    return points;
}

// The north cap's triangles, the south cap's, then the bands between consecutive rings
// from north to south, one quad (c, n, n + 4d, c + 4d) per ring point c, n the next on
// its ring.
template <class Triangle, class Quad>
void sphereFaces(int d, Triangle&& triangle, Quad&& quad) {
    const int ringSize = 4 * d;
    const int rings = 2 * d - 1;
    for (int b = 2; b <= ringSize + 1; ++b) triangle(1, b == ringSize + 1 ? 2 : b + 1, b);
    const int south = ringSize * rings + 2;
    const int lastRing = ringSize * (rings - 1) + 2;
    for (int c = 0; c < ringSize; ++c)
        triangle(south, lastRing + c, c == ringSize - 1 ? lastRing : lastRing + c + 1);
    for (int k = 0; k + 1 < rings; ++k) {
        const int s = 2 + k * ringSize;
        for (int j = 0; j < ringSize; ++j) {
            const int c = s + j;
            const int n = j == ringSize - 1 ? s : c + 1;
            quad(c, n, n + ringSize, c + ringSize);
        }
    }
}

// Prism or frustum of division d along -z: the base centre, d base rim points at z = 0,
// the top centre, d top rim points at z = -h.
inline std::vector<zj_Vector> prismPositions(int d, double topRadius, double baseRadius, double h) {
    std::vector<zj_Vector> points;
    points.reserve(2 * std::size_t(d) + 2);
    points.emplace_back(0, 0, 0);
    for (int k = 0; k < d; ++k) {
        const double theta = 2 * kLayoutPi * k / d;
        points.emplace_back(baseRadius * std::cos(theta), baseRadius * std::sin(theta), 0);
    }
    points.emplace_back(0, 0, -h);
    for (int k = 0; k < d; ++k) {
        const double theta = 2 * kLayoutPi * k / d;
        points.emplace_back(topRadius * std::cos(theta), topRadius * std::sin(theta), -h);
    }
    return points;
}

// Per rim step k: the base cap's triangle, the top cap's, and the two of the side.
template <class Triangle>
void prismFaces(int d, Triangle&& triangle) {
    for (int k = 0; k < d; ++k) {
        const bool lastK = k == d - 1;
        const int b = k + 2, bNext = lastK ? 2 : k + 3;
        const int t = d + 3 + k, tNext = lastK ? d + 3 : d + 4 + k;
        triangle(1, b, bNext);
        triangle(d + 2, tNext, t);
        triangle(b, t, bNext);
        triangle(t, tNext, bNext);
    }
}

// Cone of division d: the base centre, the apex at (0, 0, -h), d rim points at z = 0.
inline std::vector<zj_Vector> conePositions(int d, double r, double h) {
    std::vector<zj_Vector> points;
    points.reserve(std::size_t(d) + 2);
    points.emplace_back(0, 0, 0);
    points.emplace_back(0, 0, -h);
    for (int i = 0; i < d; ++i) {
        const double theta = 2 * kLayoutPi * i / d;
        points.emplace_back(r * std::cos(theta), r * std::sin(theta), 0);
    }
    return points;
}

// Per rim step: the base's triangle and the side's.
template <class Triangle>
void coneFaces(int d, Triangle&& triangle) {
    for (int i = 0; i < d; ++i) {
        const int c = i + 3, cNext = i == d - 1 ? 3 : i + 4;
        triangle(1, c, cNext);
        triangle(2, cNext, c);
    }
}

}  // namespace zj_detail
