/*
 * Holds a textured triangle mesh as two parallel flat arrays, with a position and a texture
 * coordinate for each of the three corners of every triangle; corner k of triangle t sits at index
 * t * 3 + k. The setters validate their arguments first and then grow both arrays through reach
 * just far enough to cover the triangle named, so a mesh can be filled in any order. The getters
 * never grow the arrays and report ids that are out of range. copyToIndexFaceSet turns the
 * positions into a face set, and loadMQO lets an MQO parser fill this mesh from a file.
 */
#include "shape/zj_MeshTexture.h"

#include <climits>
#include <memory>
#include <new>

#include "core/zj_ErrorLog.h"
#include "format/zj_MQOParser.h"
#include "shape/zj_IndexFaceSet.h"

namespace {
// The class name passed with every error report.
const char* const kClass = "zj_MeshTexture";
}

zj_MeshTexture::zj_MeshTexture(zj_Image* image) : zj_Texture(nullptr) {
    // The base is built without an image, and the image is attached only after the object type is
    // set.
    setObjectType(ZJ_MESH_TEXTURE);
    setImage(image);
}

void zj_MeshTexture::init() {
    zj_Texture::init();
    triangleCount = 0;
    // Swapping with empty vectors releases their memory, which clear alone would keep.
    std::vector<zj_Vector>().swap(cornerPositions);
    std::vector<zj_TextureCoord>().swap(cornerCoords);
}

// Sets the count to exactly n, either adding default-valued triangles or cutting off those past n;
// n = 0 empties both arrays.
bool zj_MeshTexture::setTriNum(int n) {
    // Counts come from model files: 3n must be an int index, and the memory must be there.
    if (n < 0 || n > INT_MAX / 3) {
        zj_reportError(kClass, "setTriNum", 1, "Triangle Number Error.");
        return false;
    }
    try {
        cornerPositions.resize(std::size_t(n) * 3);
        cornerCoords.resize(std::size_t(n) * 3);
    } catch (const std::bad_alloc&) {
        // Either resize may have thrown, so both arrays are put back to the old count. This keeps
        // both lengths at triangleCount * 3 and leaves the count unchanged.
        cornerPositions.resize(std::size_t(triangleCount) * 3);
        cornerCoords.resize(std::size_t(triangleCount) * 3);
        zj_reportError(kClass, "setTriNum", 1, "Triangle Number Error.");
        return false;
    }
    triangleCount = n;
    return true;
}

// Grows only when t is past the end, and then to exactly t + 1 triangles. With 2 triangles, t = 4
// makes 5, and triangles 2 and 3 hold default values until they are set.
bool zj_MeshTexture::reach(int t) {
    if (t < triangleCount) return true;
    // t + 1 would overflow for INT_MAX; that many triangles are refused anyway.
    if (t == INT_MAX) {
        zj_reportError(kClass, "setTriNum", 1, "Triangle Number Error.");
        return false;
    }
    return setTriNum(t + 1);
}

// The corner test covers negative corners too, which would otherwise be written before the
// triangle's entries.
bool zj_MeshTexture::setVertexPos(int t, int k, double x, double y, double z) {
    if (t < 0 || !isCorner(k)) {
        zj_reportError(kClass, "setVertexPos", 1, "ID Error.");
        return false;
    }
    if (!reach(t)) return false;
    cornerPositions[std::size_t(t) * 3 + k] = zj_Vector(x, y, z);
    return true;
}

bool zj_MeshTexture::setVertexPos(int t, int k, const zj_Vector& position) {
    if (t < 0 || !isCorner(k)) {
        zj_reportError(kClass, "setVertexPos", 2, "ID Error.");
        return false;
    }
    if (!reach(t)) return false;
    cornerPositions[std::size_t(t) * 3 + k] = position;
    return true;
}

bool zj_MeshTexture::setTriPos(int t, const std::vector<zj_Vector>& corners) {
    if (t < 0) {
        zj_reportError(kClass, "setTriPos", 1, "ID Error.");
        return false;
    }
    if (corners.size() != 3) {
        zj_reportError(kClass, "setTriPos", 2, "Vertex Number Error.");
        return false;
    }
    return setTriPos(t, corners.data());
}

bool zj_MeshTexture::setTriPos(int t, const zj_Vector corners[3]) {
    if (t < 0) {
        zj_reportError(kClass, "setTriPos", 3, "Triangle ID Error.");
        return false;
    }
    // A null array fails without an error report.
    if (corners == nullptr || !reach(t)) return false;
    for (int k = 0; k < 3; ++k) cornerPositions[std::size_t(t) * 3 + k] = corners[k];
    return true;
}

bool zj_MeshTexture::setTextureCoord(int t, int k, double u, double v) {
    if (t < 0 || !isCorner(k)) {
        zj_reportError(kClass, "setTextureCoord", 1, "Triangle ID Error.");
        return false;
    }
    // The coordinates are checked before reach, so a rejected call leaves the triangle count
    // unchanged.
    if (!isCoordInRange(u) || !isCoordInRange(v)) {
        zj_reportError(kClass, "setTextureCoord", 2, "Texture Coord Error.");
        return false;
    }
    if (!reach(t)) return false;
    cornerCoords[std::size_t(t) * 3 + k].set(u, v);
    return true;
}

bool zj_MeshTexture::setTextureCoord(int t, int k, const zj_TextureCoord& coord) {
    if (t < 0 || !isCorner(k)) {
        zj_reportError(kClass, "setTextureCoord", 3, "Triangle ID Error.");
        return false;
    }
    if (!isCoordInRange(coord)) {
        zj_reportError(kClass, "setTextureCoord", 4, "Texture Coord Error.");
        return false;
    }
    if (!reach(t)) return false;
    cornerCoords[std::size_t(t) * 3 + k] = coord;
    return true;
}

bool zj_MeshTexture::setTriTextureCoord(int t, const std::vector<zj_TextureCoord>& coords) {
    if (t < 0) {
        zj_reportError(kClass, "setTriTextureCoord", 1, "Triangle ID Error.");
        return false;
    }
    if (coords.size() != 3) {
        zj_reportError(kClass, "setTriTextureCoord", 2, "Vertex Number Error.");
        return false;
    }
    return setTriTextureCoord(t, coords.data());
}

bool zj_MeshTexture::setTriTextureCoord(int t, const zj_TextureCoord coords[3]) {
    if (t < 0) {
        zj_reportError(kClass, "setTriTextureCoord", 3, "Triangle ID Error.");
        return false;
    }
    if (coords == nullptr || !reach(t)) return false;
    for (int k = 0; k < 3; ++k) cornerCoords[std::size_t(t) * 3 + k] = coords[k];
    return true;
}

zj_Vector zj_MeshTexture::getVertexPos(int t, int k) const {
    // Out-of-range reads are reported and return a default-constructed vector; the mesh never
    // grows here.
    if (t < 0 || t >= triangleCount || !isCorner(k)) {
        zj_reportError(kClass, "getVertexPos", 1, "Triangle ID Error.");
        return zj_Vector();
    }
    return cornerPositions[std::size_t(t) * 3 + k];
}

zj_TextureCoord zj_MeshTexture::getTextureCoord(int t, int k) const {
    if (t < 0 || t >= triangleCount || !isCorner(k)) {
        zj_reportError(kClass, "getTextureCoord", 1, "Triangle ID Error.");
        return zj_TextureCoord();
    }
    return cornerCoords[std::size_t(t) * 3 + k];
}

void zj_MeshTexture::copyToIndexFaceSet(zj_IndexFaceSet* faceSet) const {
    // The face set refuses a build of no faces, so an empty mesh leaves it as it is.
    if (faceSet == nullptr || triangleCount == 0) return;
    // This cannot overflow, because setTriNum keeps the count at most INT_MAX / 3.
    const int corners = triangleCount * 3;
    std::vector<int> table(std::size_t(corners), 0);
    // An identity table makes every corner its own vertex, so no vertex is shared. Two triangles
    // give vertices 0 to 5 and faces (0, 1, 2) and (3, 4, 5), read 0-based because of the last
    // argument.
    for (int i = 0; i < corners; ++i) table[std::size_t(i)] = i;
    faceSet->makeFromIndexTable(triangleCount, 3, table.data(), corners, cornerPositions.data(), 0);
}

bool zj_MeshTexture::loadMQO(const std::string& fileName, const std::string& objectName, bool separateMode) {
    // The parser lives only for this call and is given this mesh as its target, together with the
    // separate mode.
    auto reader = std::make_unique<zj_MQOParser>();
    reader->setMeshTexture(this);
    reader->setSeparateMode(separateMode);
    return reader->readMQOFile(fileName, objectName, -1, 1);
}
