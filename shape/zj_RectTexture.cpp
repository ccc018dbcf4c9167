/*
 * Setters and getter for a textured rectangle's size and shown image part; each setter checks
 * every argument before storing any, so a refused call leaves all values unchanged.
 */
#include "shape/zj_RectTexture.h"

#include "core/zj_ErrorLog.h"

zj_RectTexture::zj_RectTexture(zj_Image* image) : zj_Texture(image) { setObjectType(ZJ_RECT_TEXTURE); }

void zj_RectTexture::init() { zj_Texture::init(); }

bool zj_RectTexture::setQuadSize(double width, double height) {
    // Written as "not below" so that NaN is refused too.
    if (!(width >= -1e-8) || !(height >= -1e-8)) return false;
    // Values are narrowed to float here; a side between -1e-8 and 0 is stored as given.
    quadWidth = float(width);
    quadHeight = float(height);
    return true;
}

bool zj_RectTexture::setTextureCoord(double u0, double v0, double u1, double v1) {
    if (!isCoordInRange(u0) || !isCoordInRange(v0) || !isCoordInRange(u1) || !isCoordInRange(v1)) {
        zj_reportError("zj_RectTexture", "setTextureCoord", 1, "Texture Coord Error.");
        return false;
    }
    texU0 = float(u0);
    texV0 = float(v0);
    texU1 = float(u1);
    texV1 = float(v1);
    return true;
}

bool zj_RectTexture::setTextureCoord(const zj_TextureCoord& corner0, const zj_TextureCoord& corner1) {
    if (!isCoordInRange(corner0) || !isCoordInRange(corner1)) {
        zj_reportError("zj_RectTexture", "setTextureCoord", 2, "Texture Coord Error.");
        return false;
    }
    // The coordinate form copies floats directly, having checked them in float precision rather
    // than double.
    texU0 = corner0.u;
    texV0 = corner0.v;
    texU1 = corner1.u;
    texV1 = corner1.v;
    return true;
}

zj_TextureCoord zj_RectTexture::getTextureCoord(int k) const {
    if (k == 0) return zj_TextureCoord(texU0, texV0);
    if (k == 1) return zj_TextureCoord(texU1, texV1);
    // Only k 0 and 1 name a corner; k 2, a negative k or a larger one all land here.
    zj_reportError("zj_RectTexture", "getTextureCoord", 1, "ID Error");
    return zj_TextureCoord(0.0, 0.0);
}
