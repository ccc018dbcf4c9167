/*
 * Tests zj_MatAdmin, a palette of zj_Material entries plus a colour id. A lookup outside the
 * palette answers the address of the shared zj_fallbackMaterial, setPaletteMaterial grows the
 * palette with default materials up to the index it is given, and Print reports the palette
 * through the error log, where LogCapture collects it.
 */
#include "core/zj_MatAdmin.h"

#include <gtest/gtest.h>

#include "tests/core/LogCapture.h"

namespace {

zj_Material redMaterial() {
    zj_Material m;
    m.setDiffuse(1.0f, 0.0f, 0.0f);
    return m;
}

}  // namespace

TEST(ZjMatAdmin, StartsEmptyAndAnswersTheFallbackForBadIndices) {
    zj_MatAdmin palette;
    EXPECT_EQ(palette.getObjectType(), ZJ_MAT_ADMIN);
    EXPECT_EQ(palette.getColorID(), -1);
    EXPECT_EQ(palette.getMaterialCount(), 0);
    // Comparing addresses shows the empty palette hands out the shared fallback, not a new
    // material.
    EXPECT_EQ(palette.getPaletteMaterial(0), &zj_fallbackMaterial);

    palette.addPaletteMaterial(redMaterial());
    EXPECT_TRUE(*palette.getPaletteMaterial(0) == redMaterial());
    EXPECT_EQ(palette.getPaletteMaterial(-1), &zj_fallbackMaterial);
    EXPECT_EQ(palette.getPaletteMaterial(1), &zj_fallbackMaterial);
    EXPECT_TRUE(zj_fallbackMaterial == zj_Material());
}

TEST(ZjMatAdmin, SetPaletteMaterialFillsGapsWithDefaults) {
    zj_MatAdmin palette;
    // Index 3 on an empty palette gives four entries: three defaults and the red one.
    palette.setPaletteMaterial(redMaterial(), 3);
    ASSERT_EQ(palette.getMaterialCount(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(*palette.getPaletteMaterial(i) == zj_Material()) << i;
    EXPECT_TRUE(*palette.getPaletteMaterial(3) == redMaterial());

    zj_Material blue;
    blue.setDiffuse(0.0f, 0.0f, 1.0f);
    palette.setPaletteMaterial(blue, 1);  // overwrite in place
    EXPECT_EQ(palette.getMaterialCount(), 4);
    EXPECT_TRUE(*palette.getPaletteMaterial(1) == blue);

    palette.setPaletteMaterial(blue, -1);
    // Both -1 and kMaxPaletteSize are ignored and the count stays 4, so kMaxPaletteSize itself is
    // already beyond the allowed range.
    palette.setPaletteMaterial(blue, zj_MatAdmin::kMaxPaletteSize);  // an index from a bad file
    EXPECT_EQ(palette.getMaterialCount(), 4);

    palette.setColorID(7);  // unchecked
    EXPECT_EQ(palette.getColorID(), 7);
    palette.clearPalette();
    EXPECT_EQ(palette.getMaterialCount(), 0);
    // clearPalette also resets the colour id to -1.
    EXPECT_EQ(palette.getColorID(), -1);
}

TEST(ZjMatAdmin, PrintListsTheColourIdAndEveryMaterial) {
    LogCapture log;
    zj_MatAdmin palette;
    palette.Print(0, "");
    // With level 0 and an empty name there are no tabs and no brackets, and the empty ColID block
    // is still printed.
    EXPECT_EQ(log.take(), "MatAdmin {\n\tthisColorID = -1;\n\tColID = {\n\t}\n}\n");

    palette.addPaletteMaterial(zj_Material());
    palette.setColorID(0);
    // At level 1 each entry is printed one tab deeper under the name PAL plus its index.
    palette.Print(1, "shape");
    EXPECT_EQ(log.take(),
              "\tMatAdmin[shape] = {\n"
              "\t\tthisColorID = 0;\n"
              "\t\tMat[PAL0] = {\n"
              "\t\t\talpha = 1;\n"
              "\t\t\tamb = (0.3, 0.3, 0.3, 1);\n"
              "\t\t\tdiff = (0, 0, 0, 1);\n"
              "\t\t\tspec = (0.2, 0.2, 0.2, 1);\n"
              "\t\t\temis = (0, 0, 0, 1);\n"
              "\t\t\tshini = 17;\n"
              "\t\t}\n"
              "\t\tColID = {\n"
              "\t\t}\n"
              "\t}\n");
}
