// The primitive makers of the construction layer: each replaces the solid's content by a
// box, disc, sphere, prism or cone built from index faces with shared edges.
#include "solid/zj_Modify.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "solid/zj_IndexFaceBuilder.h"
#include "solid/zj_Vertex.h"

namespace {

constexpr double kPi = 3.141592653589793;

using FaceList = std::vector<std::vector<int>>;

// Divisions below 1 make no shape, and a division whose solid would have more halves than
// an ID can count is refused too; both leave the solid as it was. `halves` is an upper
// bound of the shape's half count, computed in 64 bits.
bool usableDivision(int d, int64_t halves) { return d >= 1 && halves <= INT_MAX; }

}  // namespace

void zj_Modify::buildPrimitive(const std::vector<zj_Vector>& positions,
                               const std::vector<std::vector<int>>& faces) {
    clearAll();
    zj_IFSetHandle handle;
    handle.Init(getDataBase());
    // A failed build has emptied the store; the draw lists are then made empty.
    handle.Build(positions, faces, true);
    makeDrawLists();
}

void zj_Modify::makeBlock(double x, double y, double z) {
    if (!hasDataBase()) return;
    static const double kCorners[8][3] = {{0.5, 0.5, 0.5},   {-0.5, 0.5, 0.5},  {0.5, -0.5, 0.5},
                                          {-0.5, -0.5, 0.5}, {0.5, 0.5, -0.5},  {-0.5, 0.5, -0.5},
                                          {0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5}};
    std::vector<zj_Vector> positions;
    for (const auto& c : kCorners) positions.emplace_back(c[0] * x, c[1] * y, c[2] * z);
    const FaceList faces = {{1, 2, 4, 3}, {5, 7, 8, 6}, {3, 7, 5, 1},
                            {2, 6, 8, 4}, {1, 5, 6, 2}, {3, 4, 8, 7}};
    buildPrimitive(positions, faces);
}

void zj_Modify::makeCircle(int d, double radius) {
    if (!hasDataBase() || !usableDivision(d, int64_t(d) * 24)) return;
    const int rim = 4 * d;
    std::vector<zj_Vector> positions;
    positions.reserve(std::size_t(rim) + 1);
    positions.emplace_back(0, 0, 0);
    for (int t = 0; t < rim; ++t) {
        const double a = t * kPi / (2 * d);
        positions.emplace_back(radius * std::cos(a), radius * std::sin(a), 0);
    }
    FaceList faces;
    faces.reserve(std::size_t(rim));
    for (int s = 3; s <= rim + 1; ++s) faces.push_back({1, s - 1, s});
    faces.push_back({1, rim + 1, 2});
    buildPrimitive(positions, faces);
}

void zj_Modify::makeSphere(int d, double radius) {
    // 8d² faces of at most 4 sides, each edge counted from both of its halves.
    if (!hasDataBase() || d < 1 || d > 0x7fff || !usableDivision(d, int64_t(d) * d * 32)) return;
    const int perRing = 4 * d;
    const int rings = 2 * d - 1;
    const int south = perRing * rings + 2;
    std::vector<zj_Vector> positions;
    positions.reserve(std::size_t(south));
    positions.emplace_back(0, radius, 0);
    for (int k = 0; k < rings; ++k) {
        const double phi = (k + 1) * kPi / (2 * d);
        const double rho = radius * std::sin(phi);
        const double y = radius * std::cos(phi);
        for (int j = 0; j < perRing; ++j) {
            const double a = j * kPi / (2 * d);
            positions.emplace_back(rho * std::cos(a), y, rho * std::sin(a));
        }
    }
    positions.emplace_back(0, -radius, 0);

    FaceList faces;
    faces.reserve(std::size_t(8) * std::size_t(d) * std::size_t(d));
    for (int b = 2; b <= perRing + 1; ++b) faces.push_back({1, b == perRing + 1 ? 2 : b + 1, b});
    const int last = perRing * (rings - 1) + 2;
    for (int c = 0; c < perRing; ++c)
        faces.push_back({south, last + c, c == perRing - 1 ? last : last + c + 1});
    for (int k = 0; k + 1 < rings; ++k) {
        const int s = 2 + perRing * k;
        for (int j = 0; j < perRing; ++j) {
            const int c = s + j;
            const int n = j == perRing - 1 ? s : c + 1;
            faces.push_back({c, n, n + perRing, c + perRing});
        }
    }
    buildPrimitive(positions, faces);
}

void zj_Modify::makePrism(int d, double topRadius, double baseRadius, double height) {
    if (!hasDataBase() || !usableDivision(d, int64_t(d) * 24)) return;
    std::vector<zj_Vector> positions;
    positions.reserve(2 * std::size_t(d) + 2);
    positions.emplace_back(0, 0, 0);
    for (int k = 0; k < d; ++k) {
        const double a = 2 * kPi * k / d;
        positions.emplace_back(baseRadius * std::cos(a), baseRadius * std::sin(a), 0);
    }
    positions.emplace_back(0, 0, -height);
    for (int k = 0; k < d; ++k) {
        const double a = 2 * kPi * k / d;
        positions.emplace_back(topRadius * std::cos(a), topRadius * std::sin(a), -height);
    }
    FaceList faces;
    faces.reserve(4 * std::size_t(d));
    for (int k = 0; k < d; ++k) {
        const bool lastK = k == d - 1;
        const int b = k + 2, b1 = lastK ? 2 : k + 3;
        const int t = d + 3 + k, t1 = lastK ? d + 3 : k + d + 4;
        faces.push_back({1, b, b1});
        faces.push_back({d + 2, t1, t});
        faces.push_back({b, t, b1});
        faces.push_back({t, t1, b1});
    }
    buildPrimitive(positions, faces);
}

void zj_Modify::makeCone(int d, double radius, double height) {
    if (!hasDataBase() || !usableDivision(d, int64_t(d) * 12)) return;
    std::vector<zj_Vector> positions;
    positions.reserve(std::size_t(d) + 2);
    positions.emplace_back(0, 0, 0);
    positions.emplace_back(0, 0, -height);
    for (int i = 0; i < d; ++i) {
        const double a = 2 * kPi * i / d;
        positions.emplace_back(radius * std::cos(a), radius * std::sin(a), 0);
    }
    FaceList faces;
    faces.reserve(2 * std::size_t(d));
    for (int i = 0; i < d; ++i) {
        const int c = i + 3, c1 = i == d - 1 ? 3 : i + 4;
        faces.push_back({1, c, c1});
        faces.push_back({2, c1, c});
    }
    buildPrimitive(positions, faces);
}

void zj_Modify::redivideCircle(int d) {
    if (!hasDataBase()) return;
    if (int64_t(getLoopNum()) == int64_t(d) * 4) return;
    const zj_Vertex* second = getNextVertex(getNextVertex(nullptr));
    if (!second) return;
    makeCircle(d, second->getPosition().x);
}

void zj_Modify::redivideSphere(int d) {
    if (!hasDataBase()) return;
    const zj_Vertex* first = getNextVertex(nullptr);
    if (!first) return;
    makeSphere(d, first->getPosition().y);
}

void zj_Modify::redividePrism(int d) {
    if (!hasDataBase()) return;
    const int n = getVertexNum() / 2 - 1;
    if (n < 3) return;
    const zj_Vertex* top = getVertex(n + 3);
    const zj_Vertex* base = getVertex(2);
    const zj_Vertex* topCentre = getVertex(n + 2);
    if (!top || !base || !topCentre) return;
    makePrism(d, top->getPosition().x, base->getPosition().x, -topCentre->getPosition().z);
}

void zj_Modify::redivideCone(int d) {
    if (!hasDataBase()) return;
    if (getVertexNum() - 2 < 3) return;
    const zj_Vertex* rim = getVertex(3);
    const zj_Vertex* apex = getVertex(2);
    if (!rim || !apex) return;
    makeCone(d, rim->getPosition().x, -apex->getPosition().z);
}
