// Face and vertex normals of the face set, kept lazily: nothing is computed while a mesh is
// built from an index table, everything on the first request, and after vertex moves only
// the faces around the moved vertices and the vertices of those faces.

#include <algorithm>

#include "shape/zj_IndexFaceSet.h"

namespace {

zj_Vector zeroVector() { return zj_Vector(0, 0, 0); }

}  // namespace

zj_Vector zj_IndexFaceSet::getTriangleNormal(int a, int b, int c) const {
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount)
        return zeroVector();
    const zj_Vector pa(positions[a]), pb(positions[b]), pc(positions[c]);
    // A degenerate triangle keeps its (near) zero cross product: normalize refuses it.
    zj_Vector n = zj_crossProduct(pb - pa, pc - pb);
    n.normalize();
    return n;
}

zj_Vector zj_IndexFaceSet::getPolygonNormal(int cornerCount, const int indices[]) const {
    if (cornerCount < 4 || !indices) return zeroVector();
    for (int i = 0; i < cornerCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return zeroVector();

    // The corner cross products are summed twice: once to find the polygon's overall
    // turn, then again with every term that disagrees with it flipped, so that a reflex
    // corner of a non-convex or non-planar polygon does not cancel the others.
    auto cornerCross = [&](int e) {
        const zj_Vector p0(positions[indices[e]]);
        const zj_Vector p1(positions[indices[(e + 1) % cornerCount]]);
        const zj_Vector p2(positions[indices[(e + 2) % cornerCount]]);
        return zj_crossProduct(p1 - p0, p2 - p1);
    };
    zj_Vector first = zeroVector();
    for (int e = 0; e < cornerCount; ++e) first += cornerCross(e);
    zj_Vector sum = zeroVector();
    for (int e = 0; e < cornerCount; ++e) {
        zj_Vector term = cornerCross(e);
        if (zj_dotProduct(first, term) < 0) term *= -1.0;
        sum += term;
    }
    sum.normalize();
    return sum;
}

zj_Vector zj_IndexFaceSet::getFaceNormal(int id, int base) const {
    const long long index = (long long)id - base;
    if (index < 0 || index >= (long long)faceNormals.size()) return zeroVector();
    return zj_Vector(faceNormals[index]);
}

bool zj_IndexFaceSet::setFaceNormal(int id, const zj_Vector& normal, int base) {
    const long long index = (long long)id - base;
    if (index < 0 || index >= (long long)faceNormals.size()) return false;
    faceNormals[index] = normal;
    return true;
}

zj_Vector zj_IndexFaceSet::getVertexNormal(int id, int base) const {
    const long long index = (long long)id - base;
    if (index < 0 || index >= (long long)vertexNormals.size()) return zeroVector();
    return zj_Vector(vertexNormals[index]);
}

bool zj_IndexFaceSet::setVertexNormal(int id, const zj_Vector& normal, int base) {
    const long long index = (long long)id - base;
    if (index < 0 || index >= (long long)vertexNormals.size()) return false;
    vertexNormals[index] = normal;
    return true;
}

void zj_IndexFaceSet::invalidateFaceNormals() {
    if (faceCount <= 0) return;
    faceNormalStale.assign(faceCount, 1);
}

void zj_IndexFaceSet::clearVertexNormalMarks() {
    if (vertexCount <= 0) return;
    vertexNormalStale.assign(vertexCount, 0);
    staleVertices.clear();
}

void zj_IndexFaceSet::markVertexStale(int vertex) {
    if (vertex < 0 || size_t(vertex) >= vertexNormalStale.size()) return;
    if (vertexNormalStale[vertex]) return;
    vertexNormalStale[vertex] = 1;
    staleVertices.push_back(vertex);
}

void zj_IndexFaceSet::recalcFaceNormal(int face) {
    if (faceType == 0 || face < 0 || face >= faceCount) return;
    // Normals not made yet: the stale marks do not exist, and the next update makes all.
    if (size_t(face) >= faceNormalStale.size() || size_t(face) >= faceNormals.size()) return;
    if (!faceNormalStale[face]) return;

    const int c = cornersPerFace();
    const int* corners = &faceIndices[size_t(face) * c];
    faceNormals[face] =
        c == 3 ? getTriangleNormal(corners[0], corners[1], corners[2]) : getPolygonNormal(c, corners);
    faceNormalStale[face] = 0;

    if (!vertexNormals.empty())
        for (int k = 0; k < c; ++k) markVertexStale(corners[k]);
}

void zj_IndexFaceSet::makeFaceNormals() {
    if (faceCount < 0) return;
    faceNormals.assign(faceCount, zj_FloatVector(zeroVector()));
    faceNormalStale.assign(faceCount, 1);
    for (int f = 0; f < faceCount; ++f) recalcFaceNormal(f);
    geometryChanged = false;
}

void zj_IndexFaceSet::makeVertexNormals() {
    if (faceCount < 0 || faceType == 0) return;
    // Face normals made on their own may be older than the last moves; the face update makes
    // them when missing and otherwise renews only the faces around the moved vertices.
    updateFaceNormals();

    // Summed in doubles, unweighted: a face counts once for every corner naming the vertex.
    std::vector<double> sums(size_t(vertexCount) * 3, 0.0);
    const int c = cornersPerFace();
    for (int f = 0; f < faceCount; ++f) {
        const zj_FloatVector& n = faceNormals[f];
        for (int k = 0; k < c; ++k) {
            double* sum = &sums[size_t(faceIndices[size_t(f) * c + k]) * 3];
            sum[0] += n.x;
            sum[1] += n.y;
            sum[2] += n.z;
        }
    }
    vertexNormals.resize(vertexCount);
    for (int v = 0; v < vertexCount; ++v) {
        zj_Vector sum(sums[size_t(v) * 3], sums[size_t(v) * 3 + 1], sums[size_t(v) * 3 + 2]);
        sum.normalize();
        vertexNormals[v] = sum;
    }
    vertexNormalStale.assign(vertexCount, 0);
    staleVertices.clear();
}

void zj_IndexFaceSet::makeVertexFaceLists() {
    if (faceType == 0) return;
    // A counting pass and a filling pass: faces come out ascending within each vertex.
    const int c = cornersPerFace();
    vertexFaceStart.assign(size_t(vertexCount) + 1, 0);
    for (int index : faceIndices) ++vertexFaceStart[size_t(index) + 1];
    for (int v = 0; v < vertexCount; ++v) vertexFaceStart[v + 1] += vertexFaceStart[v];
    vertexFaces.resize(faceIndices.size());
    std::vector<int> fill(vertexFaceStart.begin(), vertexFaceStart.end() - 1);
    for (int f = 0; f < faceCount; ++f)
        for (int k = 0; k < c; ++k) vertexFaces[fill[faceIndices[size_t(f) * c + k]]++] = f;
}

void zj_IndexFaceSet::updateFaceNormals() {
    if (faceCount < 0) return;
    if (faceNormals.empty()) {
        makeFaceNormals();
        return;
    }
    if (!geometryChanged) return;
    if (vertexFaceStart.empty()) makeVertexFaceLists();

    // Every face is marked, and recomputing one clears its mark, so a face around several
    // moved vertices is computed once in this pass.
    invalidateFaceNormals();
    for (int v : movedVertices) {
        if (v < 0 || v >= vertexCount) continue;
        for (int i = vertexFaceStart[v]; i < vertexFaceStart[v + 1]; ++i) recalcFaceNormal(vertexFaces[i]);
    }
    for (int v : movedVertices)
        if (v >= 0 && size_t(v) < movedMark.size()) movedMark[v] = 0;
    movedVertices.clear();
    geometryChanged = false;
}

zj_Vector zj_IndexFaceSet::summedVertexNormal(int vertex) const {
    zj_Vector sum = zeroVector();
    for (int i = vertexFaceStart[vertex]; i < vertexFaceStart[vertex + 1]; ++i)
        sum += zj_Vector(faceNormals[vertexFaces[i]]);
    sum.normalize();
    return sum;
}

void zj_IndexFaceSet::updateVertexNormals() {
    if (faceCount < 0) return;
    if (vertexNormals.empty()) {
        makeVertexNormals();
        return;
    }
    // Marks may still be pending although the geometry is settled: a face update that ran
    // on its own (for a flat-shaded model sharing this shape) marked the vertices of the
    // faces it renewed. Stopping here then would leave those vertex normals stale.
    if (!geometryChanged && staleVertices.empty()) return;
    updateFaceNormals();
    if (faceType == 0) return;
    if (staleVertices.empty()) return;
    if (vertexFaceStart.empty()) makeVertexFaceLists();

    std::sort(staleVertices.begin(), staleVertices.end());
    for (int v : staleVertices) {
        vertexNormals[v] = summedVertexNormal(v);
        vertexNormalStale[v] = 0;
    }
    staleVertices.clear();
}

void zj_IndexFaceSet::updateNormals() {
    if (!faceNormals.empty())
        updateVertexNormals();
    else
        updateFaceNormals();
}

bool zj_IndexFaceSet::moveVertex(int id, const zj_Vector& position, int base) {
    const long long index = (long long)id - base;
    if (index < 0 || index >= vertexCount) return false;
    positions[index] = position;
    geometryChanged = true;
    markMoved(int(index));
    return true;
}

bool zj_IndexFaceSet::moveVertex(int id, double x, double y, double z, int base) {
    return moveVertex(id, zj_Vector(x, y, z), base);
}

bool zj_IndexFaceSet::moveVertex(int id, const double position[3], int base) {
    if (!position) return false;
    return moveVertex(id, zj_Vector(position[0], position[1], position[2]), base);
}

void zj_IndexFaceSet::markMoved(int vertex) {
    if (size_t(vertex) >= movedMark.size()) movedMark.resize(size_t(vertexCount), 0);
    if (movedMark[vertex]) return;
    movedMark[vertex] = 1;
    movedVertices.push_back(vertex);
}
