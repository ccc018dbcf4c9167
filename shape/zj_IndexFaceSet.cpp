#include "shape/zj_IndexFaceSet.h"

#include <climits>
#include <cstdint>

#include "core/zj_BaseObject.h"
#include "format/zj_D3DXAnimation.h"

zj_IndexFaceSet::zj_IndexFaceSet() : zj_ParserData(ZJ_SHAPE) {
    setObjectType(ZJ_INDEX_FACE_SET);
    setMatAdmin(&palette);
    animation = std::make_unique<zj_D3DXAnimation>();
}

zj_IndexFaceSet::~zj_IndexFaceSet() { animation.reset(); }

void zj_IndexFaceSet::setAnimationTime(double t) {
    // The rest pose is taken at the first pose after a build (which empties it), so hand
    // edits between two poses of one mesh do not become the new rest pose.
    if (restPositions.size() != positions.size()) restPositions = positions;
    animation->setAnimationTime(t);
    for (int i = 0; i < int(restPositions.size()); ++i)
        moveVertex(i, zj_Vector(animation->getSkinnedPosition(i, restPositions[size_t(i)])), 0);
}

void zj_IndexFaceSet::attachMotion(const zj_BVHMotion* motion) { animation->attachMotion(motion); }

zj_Vector zj_IndexFaceSet::getVertex(int index) const {
    if (index < 0 || index >= vertexCount) return zj_Vector(0, 0, 0);
    return zj_Vector(positions[index]);
}

int zj_IndexFaceSet::getFaceVertex(int face, int corner) const {
    if (faceType == 0 || face < 0 || face >= faceCount) return -1;
    const int c = cornersPerFace();
    if (corner < 0 || corner >= c) return -1;
    return faceIndices[size_t(face) * c + corner];
}

std::vector<int> zj_IndexFaceSet::getFaceIndices(int face) const {
    if (faceType == 0 || face < 0 || face >= faceCount) return {};
    const int c = cornersPerFace();
    const auto first = faceIndices.begin() + size_t(face) * c;
    return std::vector<int>(first, first + c);
}

bool zj_IndexFaceSet::setFaceMaterialID(int face, int id) {
    if (face < 0 || size_t(face) >= faceMaterialIDs.size()) return false;
    faceMaterialIDs[face] = id;
    materialIDsSet = true;
    return true;
}

int zj_IndexFaceSet::getFaceMaterialID(int face) const {
    if (face < 0 || size_t(face) >= faceMaterialIDs.size()) return -1;
    return faceMaterialIDs[face];
}

bool zj_IndexFaceSet::initData(int faces, int corners, int vertices) {
    if (faces < 1 || (corners != 3 && corners != 4) || vertices < 3) return false;
    // The corner table is indexed by int throughout the toolkit.
    if (int64_t(faces) * corners > INT_MAX) return false;

    positions.assign(vertices, zj_FloatVector(zj_Vector(0, 0, 0)));
    vertexNormals.clear();
    faceNormals.clear();
    faceIndices.assign(size_t(faces) * corners, 0);
    // A rest pose belongs to the mesh it was taken from; the next pose takes the new one's.
    restPositions.clear();
    edges.clear();
    vertexFaceStart.clear();
    vertexFaces.clear();
    vertexNormalStale.clear();
    faceNormalStale.clear();
    staleVertices.clear();
    // Recorded moves name vertices of the old mesh; they mean nothing for the new one.
    movedVertices.clear();
    movedMark.assign(vertices, 0);
    faceMaterialIDs.assign(faces, -1);
    materialIDsSet = false;
    faceType = corners == 3 ? 1 : 2;
    vertexCount = vertices;
    faceCount = faces;
    return true;
}

void zj_IndexFaceSet::makeFromIndexTable(int faces, int corners, const int table[], int vertices,
                                         const zj_Vector positionTable[], int base) {
    if (faces < 1 || (corners != 3 && corners != 4) || vertices < 3) return;
    if (int64_t(faces) * corners > INT_MAX) return;
    if (!table || !positionTable) return;

    // Every index is checked before initData empties the old mesh.
    const size_t entries = size_t(faces) * corners;
    for (size_t i = 0; i < entries; ++i) {
        const int64_t index = int64_t(table[i]) - base;
        if (index < 0 || index >= vertices) return;
    }

    if (!initData(faces, corners, vertices)) return;
    for (int v = 0; v < vertices; ++v) positions[v] = positionTable[v];
    for (size_t i = 0; i < entries; ++i) faceIndices[i] = int(int64_t(table[i]) - base);
    makeEdgeList();
}

void zj_IndexFaceSet::convertToSolid(zj_ParserData* target) const {
    if (!target || (faceType != 1 && faceType != 2)) return;
    std::vector<zj_Vector> points(positions.begin(), positions.end());
    // The face indices become vertex IDs 1 ... vertexCount only in an empty target, so it
    // is emptied first; a face set target ignores this.
    target->prepareBuild();
    target->buildFromArrays(faceCount, cornersPerFace(), faceIndices.data(), vertexCount, points.data(), 0);
}

bool zj_IndexFaceSet::buildFromLists(const std::vector<zj_Vector>* positionList,
                                     const std::vector<std::vector<int>>* faces,
                                     const std::vector<int>* materialIDs, int /*buildFlag*/) {
    if (!positionList || !faces) return false;
    if (faces->empty()) return true;

    const size_t c = faces->front().size();
    if (c != 3 && c != 4) return false;
    if (faces->size() > size_t(INT_MAX) / c) return false;
    std::vector<int> table;
    table.reserve(faces->size() * c);
    for (const std::vector<int>& face : *faces) {
        if (face.size() != c) return false;
        table.insert(table.end(), face.begin(), face.end());
    }
    if (!buildFromTable(*positionList, table, int(c))) return false;

    if (materialIDs && materialIDs->size() == size_t(faceCount)) {
        faceMaterialIDs = *materialIDs;
        materialIDsSet = true;
    }
    return true;
}

bool zj_IndexFaceSet::buildFromTable(const std::vector<zj_Vector>& points, const std::vector<int>& table,
                                     int corners) {
    if (table.empty()) return true;
    if ((corners != 3 && corners != 4) || table.size() % corners != 0) return false;
    if (table.size() > size_t(INT_MAX) || points.size() > size_t(INT_MAX)) return false;
    // Indices are 1-based; one that names no vertex refuses the build before anything is
    // replaced, so it never reaches memory.
    const int64_t vertices = int64_t(points.size());
    for (int index : table)
        if (index < 1 || index > vertices) return false;

    if (!initData(int(table.size() / corners), corners, int(vertices))) return false;
    for (int v = 0; v < vertexCount; ++v) positions[v] = points[v];
    for (size_t i = 0; i < table.size(); ++i) faceIndices[i] = table[i] - 1;
    makeEdgeList();
    updateVertexNormals();
    return true;
}

void zj_IndexFaceSet::makeEdgeList() {
    if (faceType != 1 && faceType != 2) return;
    edges.clear();
    const int c = cornersPerFace();

    // Bucket the sides by their smaller end, keeping first-seen order within a bucket
    // (a counting sort), then drop repeats with one mark per larger end. This keeps the
    // listed order while staying linear in the size of the mesh. forEachSide calls
    // visit(lo, hi) for every side in face order; a side naming no vertex is skipped (the
    // builds refuse such meshes, so this only guards the table).
    auto forEachSide = [&](auto visit) {
        for (int f = 0; f < faceCount; ++f) {
            const int* face = &faceIndices[size_t(f) * c];
            for (int k = 0; k < c; ++k) {
                const int a = face[k];
                const int b = face[k + 1 < c ? k + 1 : 0];
                const int lo = a < b ? a : b;
                const int hi = a < b ? b : a;
                if (lo >= 0 && hi < vertexCount) visit(lo, hi);
            }
        }
    };
    std::vector<int> bucketStart(size_t(vertexCount) + 1, 0);
    forEachSide([&](int lo, int) { ++bucketStart[lo + 1]; });
    for (int v = 0; v < vertexCount; ++v) bucketStart[v + 1] += bucketStart[v];
    std::vector<int> bucketed(bucketStart.back());
    std::vector<int> fill(bucketStart.begin(), bucketStart.end() - 1);
    forEachSide([&](int lo, int hi) { bucketed[fill[lo]++] = hi; });

    std::vector<int> seenBy(vertexCount, -1);
    edges.reserve(size_t(bucketStart.back()) * 2);
    for (int lo = 0; lo < vertexCount; ++lo) {
        for (int i = bucketStart[lo]; i < bucketStart[lo + 1]; ++i) {
            const int hi = bucketed[i];
            if (seenBy[hi] == lo) continue;
            seenBy[hi] = lo;
            edges.push_back(lo);
            edges.push_back(hi);
        }
    }
}
