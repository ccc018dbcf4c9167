// The primitive makers of the construction layer: each replaces the solid's content by a
// box, disc, sphere, prism or cone built from index faces with shared edges, in the layout
// the face-set makers use too.
#include "solid/zj_Modify.h"

#include <climits>
#include <cstdint>

#include "shape/detail/zj_PrimitiveLayouts.h"
#include "solid/zj_IndexFaceBuilder.h"
#include "solid/zj_Vertex.h"

namespace {

using FaceList = std::vector<std::vector<int>>;

// Divisions below 1 make no shape, and a division whose solid would have more halves than
// an ID can count is refused too; both leave the solid as it was. `halves` is an upper
// bound of the shape's half count, computed in 64 bits.
bool usableDivision(int d, int64_t halves) { return d >= 1 && halves <= INT_MAX; }

// Sinks for the layouts' faces: each face becomes one index list of the solid.
struct AddTriangle {
    FaceList& faces;
    void operator()(int a, int b, int c) const { faces.push_back({a, b, c}); }
};
struct AddQuad {
    FaceList& faces;
    void operator()(int a, int b, int c, int d) const { faces.push_back({a, b, c, d}); }
};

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
    FaceList faces;
    for (int f = 0; f < 6; ++f)
        faces.emplace_back(zj_detail::kBlockFaces + 4 * f, zj_detail::kBlockFaces + 4 * f + 4);
    buildPrimitive(zj_detail::blockPositions(x, y, z), faces);
}

void zj_Modify::makeCircle(int d, double radius) {
    if (!hasDataBase() || !usableDivision(d, int64_t(d) * 24)) return;
    FaceList faces;
    faces.reserve(4 * std::size_t(d));
    zj_detail::circleFaces(d, AddTriangle{faces});
    buildPrimitive(zj_detail::circlePositions(d, radius), faces);
}

void zj_Modify::makeSphere(int d, double radius) {
    // 8d² faces of at most 4 sides, each edge counted from both of its halves.
    if (!hasDataBase() || d < 1 || d > 0x7fff || !usableDivision(d, int64_t(d) * d * 32)) return;
    FaceList faces;
    faces.reserve(std::size_t(8) * std::size_t(d) * std::size_t(d));
    // Unlike the face set's, the solid's bands stay quads.
    zj_detail::sphereFaces(d, AddTriangle{faces}, AddQuad{faces});
    buildPrimitive(zj_detail::spherePositions(d, radius), faces);
}

void zj_Modify::makePrism(int d, double topRadius, double baseRadius, double height) {
    if (!hasDataBase() || !usableDivision(d, int64_t(d) * 24)) return;
    FaceList faces;
    faces.reserve(4 * std::size_t(d));
    zj_detail::prismFaces(d, AddTriangle{faces});
    buildPrimitive(zj_detail::prismPositions(d, topRadius, baseRadius, height), faces);
}

void zj_Modify::makeCone(int d, double radius, double height) {
    if (!hasDataBase() || !usableDivision(d, int64_t(d) * 12)) return;
    FaceList faces;
    faces.reserve(2 * std::size_t(d));
    zj_detail::coneFaces(d, AddTriangle{faces});
    buildPrimitive(zj_detail::conePositions(d, radius, height), faces);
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
