/*
 * Ties a face set to per-vertex texture coordinates and keeps split vertices together. Readers
 * fill the owned face set, the coordinates through setTextureCoord and, in separate mode, the
 * duplicate lists. moveVertex and smoothSeamNormals then treat each file vertex and its copies as
 * one. Coordinates are scaled to the image buffer as they are stored, so the image must be set
 * before a reader runs.
 */
#include "shape/zj_IFSTexture.h"

#include <cstdint>

#include "core/zj_ErrorLog.h"
#include "format/zj_D3DXAnimation.h"
#include "format/zj_D3DXParser.h"
#include "format/zj_MQOParser.h"
#include "shape/zj_IndexFaceSet.h"

// The face set is created empty here and released only by the destructor, so getIndexFaceSet never
// gives null while the object lives.
zj_IFSTexture::zj_IFSTexture(zj_Image* image) : zj_Texture(nullptr), faceSet(new zj_IndexFaceSet) {
    setObjectType(ZJ_IFS_TEXTURE);
    setImage(image);
}

zj_IFSTexture::~zj_IFSTexture() {
    faceSet.reset();
    std::vector<zj_TextureCoord>().swap(vertexCoords);
    std::vector<std::vector<int>>().swap(duplicates);
}

void zj_IFSTexture::init() {
    zj_Texture::init();
    std::vector<zj_TextureCoord>().swap(vertexCoords);
}

bool zj_IFSTexture::setTextureCoord(int face, int corner, const zj_TextureCoord& c) {
    const zj_ImageSize* size = getImageSize();
    const zj_ImageSize* buffer = getBufferSize();
    // Without both sizes the scale below cannot be formed; a buffer side under 64 cannot come from
    // the image's power-of-two layout.
    if (!size || !buffer || buffer->width < 64 || buffer->height < 64) return false;
    const int v = faceSet->getFaceVertex(face, corner);
    if (v < 0) return false;
    // Vertices skipped by this growth keep default coordinates until their own corners are set.
    if (vertexCoords.size() <= std::size_t(v)) vertexCoords.resize(std::size_t(v) + 1);
    // Each ratio in double, rounded to float, then multiplied in float.
    const float su = float(double(size->width) / double(buffer->width));
    // Example: a 100 x 50 picture in a 128 x 64 buffer gives su = sv = 0.78125, so u = 1 is stored
    // as 0.78125.
    const float sv = float(double(size->height) / double(buffer->height));
    vertexCoords[std::size_t(v)].u = c.u * su;
    vertexCoords[std::size_t(v)].v = c.v * sv;
    return true;
}

zj_TextureCoord zj_IFSTexture::getTextureCoord(int face, int corner) const {
    if (faceSet->getFaceCount() == 0) return zj_TextureCoord();
    const int v = faceSet->getFaceVertex(face, corner);
    if (v < 0) {
        zj_reportError("zj_IFSTexture", "getTextureCoord", 1, "Face ID Error.");
        return zj_TextureCoord();
    }
    if (std::size_t(v) >= vertexCoords.size()) return zj_TextureCoord();
    return vertexCoords[std::size_t(v)];
}

bool zj_IFSTexture::moveVertex(int id, const zj_Vector& position, int base) {
    // In 64 bits: id - base may leave the int range.
    const std::int64_t index = std::int64_t(id) - base;
    // Copies lie beyond the lists' range, so an id naming a copy is refused here.
    if (index < 0 || index >= std::int64_t(duplicates.size())) return false;
    // The file vertex moves first; when a later copy fails, the moves already made stay.
    if (!faceSet->moveVertex(int(index), position, 0)) return false;
    for (int copy : duplicates[std::size_t(index)])
        if (!faceSet->moveVertex(copy, position, 0)) return false;
    return true;
}

bool zj_IFSTexture::moveVertex(int id, double x, double y, double z, int base) {
    return moveVertex(id, zj_Vector(x, y, z), base);
}

bool zj_IFSTexture::moveVertex(int id, const double position[3], int base) {
    if (position == nullptr) return false;
    return moveVertex(id, zj_Vector(position[0], position[1], position[2]), base);
}

void zj_IFSTexture::smoothSeamNormals() {
    // Normals that are missing or stale after moves would make the sums meaningless.
    faceSet->updateVertexNormals();
    // Index i is a file vertex; its normal and its copies' normals are summed so each of them ends
    // with the same unit normal.
    for (std::size_t i = 0; i < duplicates.size(); ++i) {
        const std::vector<int>& copies = duplicates[i];
        if (copies.empty()) continue;
        zj_Vector sum = faceSet->getVertexNormal(int(i), 0);
        for (int copy : copies) sum += faceSet->getVertexNormal(copy, 0);
        sum.normalize();
        faceSet->setVertexNormal(int(i), sum, 0);
        for (int copy : copies) faceSet->setVertexNormal(copy, sum, 0);
    }
}

void zj_IFSTexture::setAnimationTime(double t) { faceSet->setAnimationTime(t); }

void zj_IFSTexture::attachMotion(const zj_BVHMotion* motion) { faceSet->attachMotion(motion); }

bool zj_IFSTexture::loadMQO(const std::string& fileName, const std::string& objectName, int materialFilter,
                            bool separateMode) {
    auto reader = std::make_unique<zj_MQOParser>();
    reader->setIFSTexture(this);
    reader->setSeparateMode(separateMode);
    const bool ok = reader->readMQOFile(fileName, objectName, materialFilter, 1);
    // Smoothing needs the duplicate lists the reader has just filled, so it runs only after a
    // successful read.
    if (ok && smoothSeams) smoothSeamNormals();
    return ok;
}

bool zj_IFSTexture::loadMQOData(const char* text, const std::string& objectName, int materialFilter,
                                bool separateMode) {
    auto reader = std::make_unique<zj_MQOParser>();
    reader->setIFSTexture(this);
    reader->setSeparateMode(separateMode);
    const bool ok = reader->readMQOData(text, objectName, materialFilter, 1);
    if (ok && smoothSeams) smoothSeamNormals();
    return ok;
}

bool zj_IFSTexture::loadD3DX(const std::string& fileName, const std::string& meshName, int materialIndex) {
    // As for a plain face set: the file's skin data goes to a controller of its own, which
    // replaces the face set's only when the whole read succeeds.
    zj_D3DXAnimation fileAnimation;
    auto reader = std::make_unique<zj_D3DXParser>();
    reader->setIFSTexture(this);
    reader->setAnimation(&fileAnimation);
    const bool ok = reader->readD3DXFile(fileName, meshName, materialIndex, 1);
    // The controllers may look at the reader's block tree only during the read.
    faceSet->getAnimation()->setTree(nullptr);
    fileAnimation.setTree(nullptr);
    // On failure the face set's previous skin data stays as it was.
    if (ok) faceSet->getAnimation()->swapContents(fileAnimation);
    // Time -1 is applied whatever the read's result, re-posing the face set with whichever skin
    // data it now holds.
    faceSet->setAnimationTime(-1.0);
    return ok;
}
