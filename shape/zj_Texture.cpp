/*
 * Base texture state: one image pointer that refers either to an outside image or to ownImage,
 * which every loader switches to before reading.
 */
#include "shape/zj_Texture.h"

#include "core/zj_Color.h"

zj_Texture::zj_Texture(zj_Image* image) : zj_Shape(ZJ_TEXTURE), ownImage(0, 0) {
    setMatAdmin(&palette);
    // The qualified call runs the base reset, since init is pure virtual here; it nulls the image,
    // so the given one is stored after it.
    zj_Texture::init();
    this->image = image;
}

zj_Texture::~zj_Texture() { zj_Texture::init(); }

void zj_Texture::init() {
    image = nullptr;
    clearPalette();
    clearAttr();
    envMode = ZJ_TEXENV_MODULATE;
    setPaletteMode(ZJ_PALETTE_MATERIALS);
    filterMode = ZJ_TEXFILTER_NEAREST;
}

void zj_Texture::fillImage(const zj_Color& color) {
    if (image) image->fill(color);
}

void zj_Texture::fillImage(int r, int g, int b, int a) {
    if (image) image->fill(r, g, b, a);
}

bool zj_Texture::loadBMP(const std::string& fileName) {
    // The pointer switches before the read, so a failed load still leaves ownImage as the image
    // drawn.
    image = &ownImage;
    return ownImage.loadBMP(fileName);
}

bool zj_Texture::loadPNG(const std::string& fileName) {
    image = &ownImage;
    return ownImage.loadPNG(fileName);
}

bool zj_Texture::loadJPG(const std::string& fileName) {
    image = &ownImage;
    return ownImage.loadJPG(fileName);
}

bool zj_Texture::loadBMPData(const unsigned char* bytes) {
    image = &ownImage;
    // readBMPBuffer and readPNGBuffer report success as 0, which is turned here into true.
    return ownImage.readBMPBuffer(bytes) == 0;
}

bool zj_Texture::loadBMPData(const unsigned char* bytes, std::size_t size) {
    image = &ownImage;
    return ownImage.readBMPBuffer(bytes, size) == 0;
}

bool zj_Texture::loadPNGData(const unsigned char* bytes) {
    image = &ownImage;
    return ownImage.readPNGBuffer(bytes) == 0;
}

bool zj_Texture::loadPNGData(const unsigned char* bytes, std::size_t size) {
    image = &ownImage;
    return ownImage.readPNGBuffer(bytes, size) == 0;
}
