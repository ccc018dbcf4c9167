/*
 * Accessors for a single textured triangle's three corners; every method checks k first and, for a
 * bad one, reports this class name, the method name and a code distinct per overload, then fails
 * or returns a zero value.
 */
#include "shape/zj_TriTexture.h"

#include "core/zj_ErrorLog.h"

namespace {
const char* const kClass = "zj_TriTexture";
}

zj_TriTexture::zj_TriTexture(zj_Image* image) : zj_Texture(image) { setObjectType(ZJ_TRI_TEXTURE); }

// Only the base reset runs, so corner positions and coordinates survive init.
void zj_TriTexture::init() { zj_Texture::init(); }

bool zj_TriTexture::setVertexPos(int k, double x, double y, double z) {
    if (!isCorner(k)) {
        zj_reportError(kClass, "setVertexPos", 1, "ID Error.");
        return false;
    }
    positions[k] = zj_Vector(x, y, z);
    return true;
}

bool zj_TriTexture::setVertexPos(int k, const zj_Vector& position) {
    if (!isCorner(k)) {
        zj_reportError(kClass, "setVertexPos", 2, "ID Error.");
        return false;
    }
    positions[k] = position;
    return true;
}

zj_Vector zj_TriTexture::getVertexPos(int k) const {
    if (!isCorner(k)) {
        zj_reportError(kClass, "getVertexPos", 1, "ID Error.");
        return zj_Vector();
    }
    return positions[k];
}

bool zj_TriTexture::setTextureCoord(int k, double u, double v) {
    if (!isCorner(k)) {
        zj_reportError(kClass, "setTextureCoord", 1, "ID Error.");
        return false;
    }
    // The index test comes first so a bad k never reaches the array, and each failure reports
    // exactly one code.
    if (!isCoordInRange(u) || !isCoordInRange(v)) {
        zj_reportError(kClass, "setTextureCoord", 2, "Texture Coord Error.");
        return false;
    }
    // set narrows both doubles to float; the range test above ran on the doubles.
    coords[k].set(u, v);
    return true;
}

bool zj_TriTexture::setTextureCoord(int k, const zj_TextureCoord& coord) {
    if (!isCorner(k)) {
        zj_reportError(kClass, "setTextureCoord", 3, "ID Error.");
        return false;
    }
    if (!isCoordInRange(coord)) {
        zj_reportError(kClass, "setTextureCoord", 4, "Texture Coord Error.");
        return false;
    }
    coords[k] = coord;
    return true;
}

zj_TextureCoord zj_TriTexture::getTextureCoord(int k) const {
    if (!isCorner(k)) {
        zj_reportError(kClass, "getTextureCoord", 1, "ID Error.");
        return zj_TextureCoord();
    }
    return coords[k];
}
