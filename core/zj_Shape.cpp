/*
 * Forwards a shape's palette calls to the zj_MatAdmin it points at. With a null pointer the
 * getters answer as an empty palette: colour id -1, count 0, zj_fallbackMaterial for any index,
 * and an empty vector. The palette setters then store nothing.
 */
#include "core/zj_Shape.h"

namespace {
// What a shape without a palette answers; a function-local static so shapes built during
// static initialisation can use it too.
const std::vector<zj_Material>& noMaterials() {
    // Returned by reference, so it must live as long as any caller holds it; a static does, and is
    // built on first use.
    static const std::vector<zj_Material> none;
    return none;
}
}  // namespace

zj_Shape::zj_Shape(int objectType) : zj_BaseObject(objectType) {}

zj_Shape::~zj_Shape() = default;

void zj_Shape::clearPalette() {
    if (palette) palette->clearPalette();
}

void zj_Shape::setColorID(int id) {
    if (palette) palette->setColorID(id);
    // The mode is written after forwarding, whether or not a palette took the value.
    paletteMode = ZJ_PALETTE_COLOR_ID;
}

void zj_Shape::addPaletteMaterial(const zj_Material& material) {
    if (palette) palette->addPaletteMaterial(material);
    paletteMode = ZJ_PALETTE_MATERIALS;
}

void zj_Shape::setPaletteMaterial(const zj_Material& material, int index) {
    if (palette) palette->setPaletteMaterial(material, index);
    paletteMode = ZJ_PALETTE_MATERIALS;
}

int zj_Shape::getColorID() const { return palette ? palette->getColorID() : -1; }

int zj_Shape::getMaterialCount() const { return palette ? palette->getMaterialCount() : 0; }

const zj_Material* zj_Shape::getPaletteMaterial(int index) const {
    return palette ? palette->getPaletteMaterial(index) : &zj_fallbackMaterial;
}

const std::vector<zj_Material>& zj_Shape::getPaletteVector() const {
    return palette ? palette->getPaletteVector() : noMaterials();
}
