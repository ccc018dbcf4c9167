/*
 * Tests zj_Shape's palette handling and zj_Light's defaults and clamping setters. A shape reaches
 * its materials and colour ID through a zj_MatAdmin pointer set by setMatAdmin. The palette mode
 * records whether the shape was last given a colour ID or materials. Without a zj_MatAdmin every
 * getter reports an empty palette, and out-of-range reads return the shared zj_fallbackMaterial.
 */
#include "core/zj_Shape.h"

#include <gtest/gtest.h>

#include "core/zj_Light.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The smallest concrete shape: owns a palette and points the base at it, as every shape does.
class PaletteShape : public zj_Shape {
public:
    PaletteShape() : zj_Shape(ZJ_SHAPE) { setMatAdmin(&palette); }
    zj_MatAdmin palette;
};

// Builds a material whose diffuse red component is r, so palette entries can be told apart.
zj_Material tinted(float r) {
    zj_Material m;
    m.setDiffuse(r, 0.0f, 0.0f);
    return m;
}

}  // namespace

// A new shape has no mode, colour ID -1 and no materials, and index 0 already falls back to
// zj_fallbackMaterial.
TEST(ZjShape, NewShapeHasNoPaletteChoice) {
    PaletteShape shape;
    EXPECT_EQ(shape.getObjectType(), ZJ_SHAPE);
    EXPECT_EQ(shape.getPaletteMode(), ZJ_PALETTE_NONE);
    EXPECT_EQ(shape.getColorID(), -1);
    EXPECT_EQ(shape.getMaterialCount(), 0);
    EXPECT_EQ(shape.getPaletteMaterial(0), &zj_fallbackMaterial);
    EXPECT_EQ(shape.getMatAdmin(), &shape.palette);
    EXPECT_FALSE(shape.hasStorage());  // attributes cost nothing until used
}

TEST(ZjShape, PaletteSettersChooseTheMode) {
    PaletteShape shape;
    shape.setColorID(2);
    EXPECT_EQ(shape.getPaletteMode(), ZJ_PALETTE_COLOR_ID);
    EXPECT_EQ(shape.getColorID(), 2);

    // Setting index 3 grows the palette to four entries and fills the gap with default materials.
    shape.setPaletteMaterial(tinted(0.5f), 3);
    EXPECT_EQ(shape.getPaletteMode(), ZJ_PALETTE_MATERIALS);
    ASSERT_EQ(shape.getMaterialCount(), 4);
    EXPECT_TRUE(*shape.getPaletteMaterial(0) == zj_Material());
    EXPECT_TRUE(*shape.getPaletteMaterial(3) == tinted(0.5f));
    EXPECT_EQ(shape.getPaletteVector().size(), 4u);

    shape.setPaletteMode(ZJ_PALETTE_COLOR_ID);
    shape.setPaletteMaterial(tinted(0.1f), -1);  // nothing stored, mode still 2
    EXPECT_EQ(shape.getPaletteMode(), ZJ_PALETTE_MATERIALS);
    EXPECT_EQ(shape.getMaterialCount(), 4);
    // Index 4 is one past the end, and -1 is below the start, so both return the fallback.
    EXPECT_EQ(shape.getPaletteMaterial(4), &zj_fallbackMaterial);
    EXPECT_EQ(shape.getPaletteMaterial(-1), &zj_fallbackMaterial);

    shape.setPaletteMode(ZJ_PALETTE_NONE);
    // Adding a material switches the mode to materials and appends it as the fifth entry.
    shape.addPaletteMaterial(tinted(0.9f));
    EXPECT_EQ(shape.getPaletteMode(), ZJ_PALETTE_MATERIALS);
    EXPECT_EQ(shape.getMaterialCount(), 5);

    // clearPalette empties the materials and resets the colour ID to -1, and it leaves
    // zj_fallbackMaterial at its default.
    shape.clearPalette();  // mode unchanged
    EXPECT_EQ(shape.getPaletteMode(), ZJ_PALETTE_MATERIALS);
    EXPECT_EQ(shape.getMaterialCount(), 0);
    EXPECT_EQ(shape.getColorID(), -1);
    EXPECT_TRUE(zj_fallbackMaterial == zj_Material());
}

// Both a shape that never had a palette and one detached with setMatAdmin(nullptr) store nothing.
// Their setters still change the palette mode.
TEST(ZjShape, NullPaletteBehavesAsAnEmptyPalette) {
    zj_Shape bare(ZJ_SHAPE);
    PaletteShape detached;
    detached.addPaletteMaterial(tinted(0.5f));
    detached.setMatAdmin(nullptr);
    for (zj_Shape* shape : {&bare, static_cast<zj_Shape*>(&detached)}) {
        EXPECT_EQ(shape->getMatAdmin(), nullptr);
        EXPECT_EQ(shape->getColorID(), -1);
        EXPECT_EQ(shape->getMaterialCount(), 0);
        EXPECT_TRUE(shape->getPaletteVector().empty());
        EXPECT_EQ(shape->getPaletteMaterial(0), &zj_fallbackMaterial);
        shape->setColorID(1);
        shape->addPaletteMaterial(tinted(0.2f));
        shape->setPaletteMaterial(tinted(0.2f), 2);
        shape->clearPalette();
        EXPECT_EQ(shape->getPaletteMode(), ZJ_PALETTE_MATERIALS);
        EXPECT_EQ(shape->getMaterialCount(), 0);
    }
    EXPECT_EQ(detached.palette.getMaterialCount(), 1);  // the owned palette was not touched
}

// A light sets up a palette of its own, unlike a bare zj_Shape. Its attenuation starts at (0, 0,
// 1) and its spot cut-off at pi/16.
TEST(ZjLight, StartsWithItsOwnPaletteAndDefaults) {
    zj_Light light(ZJ_LIGHT_PARALLEL);
    EXPECT_EQ(light.getObjectType(), ZJ_LIGHT);
    EXPECT_EQ(light.getLightType(), 0);
    ASSERT_NE(light.getMatAdmin(), nullptr);
    EXPECT_EQ(light.getPaletteMode(), ZJ_PALETTE_NONE);
    EXPECT_DOUBLE_EQ(light.getAttenuation(0), 0.0);
    EXPECT_DOUBLE_EQ(light.getAttenuation(1), 0.0);
    EXPECT_DOUBLE_EQ(light.getAttenuation(2), 1.0);
    EXPECT_DOUBLE_EQ(light.getSpotExponent(), 0.0);
    EXPECT_DOUBLE_EQ(light.getSpotCutOff(), kPi / 16.0);
    light.addPaletteMaterial(zj_Material());
    EXPECT_EQ(light.getMaterialCount(), 1);
    light.setLightType(9);  // unchecked
    EXPECT_EQ(light.getLightType(), 9);
}

struct CutOffCase {
    const char* name;
    double in, stored;
};
// Cut-offs above pi/2 become 1e-8, values below 1e-8 (negatives included) become 0, and pi/2
// itself is kept.
const CutOffCase kCutOffs[] = {
    {"beyond a right angle becomes 1e-8", 2.0, 1e-8},
    {"below 1e-8 becomes 0", 1e-9, 0.0},
    {"negative becomes 0", -0.3, 0.0},
    {"half a radian is kept", 0.5, 0.5},
    {"exactly a right angle is kept", kPi / 2.0, kPi / 2.0},
};

TEST(ZjLight, SettersClampInsteadOfRefusing) {
    zj_Light light(ZJ_LIGHT_SPOT);
    for (const CutOffCase& c : kCutOffs) {
        SCOPED_TRACE(c.name);
        light.setSpotCutOff(c.in);
        EXPECT_DOUBLE_EQ(light.getSpotCutOff(), c.stored);
    }
    // The negative coefficient is stored as 0. Indices outside 0 through 2 read as 0.
    light.setAttenuation(0.5, -1.0, 0.0);
    EXPECT_DOUBLE_EQ(light.getAttenuation(0), 0.5);
    EXPECT_DOUBLE_EQ(light.getAttenuation(1), 0.0);
    EXPECT_DOUBLE_EQ(light.getAttenuation(2), 0.0);
    EXPECT_DOUBLE_EQ(light.getAttenuation(3), 0.0);
    EXPECT_DOUBLE_EQ(light.getAttenuation(-1), 0.0);
    // An exponent below 1e-8 is stored as 0.
    light.setSpotExponent(5e-9);
    EXPECT_DOUBLE_EQ(light.getSpotExponent(), 0.0);
    light.setSpotExponent(12.0);
    EXPECT_DOUBLE_EQ(light.getSpotExponent(), 12.0);
}
