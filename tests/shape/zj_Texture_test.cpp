/*
 * Tests the rectangle and triangle textures through their shared image, palette and attribute
 * handling, and then through each shape's own corner data. The textures hold a pointer to an image
 * and pass ID, update flag and fills on to it. With no image, every getter answers null, 0 or
 * false, and every setter does nothing. The file and data loaders replace the pointer with an
 * image the texture keeps itself. Refused settings leave the stored values as they were and log a
 * report of class, method, numbered call site and message, which LogCapture collects.
 */
#include "shape/zj_RectTexture.h"
#include "shape/zj_TriTexture.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "core/zj_Color.h"
#include "core/zj_Material.h"
#include "tests/core/LogCapture.h"
#include "tests/shape/zj_ImageTestFiles.h"

// The ID of 5 and the update flag are dropped, because there is no image to store them in.
TEST(ZjTexture, WithoutAnImageAnswersNothing) {
    zj_RectTexture texture(nullptr);
    EXPECT_EQ(texture.getImage(), nullptr);
    EXPECT_EQ(texture.getImageBuffer(), nullptr);
    EXPECT_EQ(texture.getImageSize(), nullptr);
    EXPECT_EQ(texture.getBufferSize(), nullptr);
    EXPECT_FALSE(texture.getUpdateFlag());
    EXPECT_EQ(texture.getTextureID(), 0);
    texture.setTextureID(5);  // nothing to keep it in
    texture.setUpdateFlag(true);
    texture.fillImage(1, 2, 3, 4);
    EXPECT_EQ(texture.getTextureID(), 0);
    EXPECT_FALSE(texture.getUpdateFlag());
}

// The buffer size is larger than the image: 100 x 50 becomes 128 x 64.
TEST(ZjTexture, ForwardsToTheImageItPointsAt) {
    zj_Image image(100, 50);
    zj_TriTexture texture(&image);
    EXPECT_EQ(texture.getImage(), &image);
    EXPECT_EQ(texture.getImageBuffer(), image.getBufPointer());
    EXPECT_EQ(texture.getImageSize()->width, 100);
    EXPECT_EQ(texture.getBufferSize()->width, 128);
    EXPECT_EQ(texture.getBufferSize()->height, 64);

    texture.setTextureID(9);
    EXPECT_EQ(image.getTextureID(), 9);
    EXPECT_EQ(texture.getTextureID(), 9);

    // Clearing the flag empties the image's update area (width 0). Setting it marks the area with
    // x at -1.
    texture.setUpdateFlag(false);
    EXPECT_FALSE(image.getUpdateFlag());
    EXPECT_EQ(image.getUpdateArea().width, 0);
    texture.setUpdateFlag(true);
    EXPECT_TRUE(texture.getUpdateFlag());
    EXPECT_EQ(image.getUpdateArea().x, -1);

    texture.setUpdateFlag(false);
    // The fill takes byte values, so an alpha of 256 refuses the whole fill. No pixel changes and
    // the flag stays clear.
    texture.fillImage(255, 0, 0, 256);  // refused: 256 is no byte
    EXPECT_EQ(image.getRed(0, 0), 0);
    EXPECT_FALSE(image.getUpdateFlag());
    // Colour components map to bytes by 255 times the value, cut down: 0.5 gives 127.5, stored as
    // 127. Alpha defaults to 255. The far corner (99, 49) shows that every pixel is filled, and a
    // fill that succeeds sets the update flag.
    texture.fillImage(zj_Color(1.0, 0.5, 0.0));
    EXPECT_EQ(image.getRed(99, 49), 255);
    EXPECT_EQ(image.getGreen(0, 0), 127);
    EXPECT_EQ(image.getBlue(0, 0), 0);
    EXPECT_EQ(image.getAlpha(0, 0), 255);
    EXPECT_TRUE(texture.getUpdateFlag());
}

// init drops the image pointer, palette materials, colour ID and attributes, and sets the
// environment and filter modes back to modulate and nearest. The palette mode stays on materials,
// the rectangle's quad size survives, and the image is left as it was.
TEST(ZjTexture, InitForgetsImagePaletteAndAttributes) {
    zj_Image image(4, 4);
    zj_RectTexture texture(&image);
    EXPECT_EQ(texture.getObjectType(), ZJ_RECT_TEXTURE);
    EXPECT_EQ(texture.getPaletteMode(), ZJ_PALETTE_MATERIALS);
    EXPECT_EQ(texture.getMatAdmin()->getMaterialCount(), 0);
    texture.addPaletteMaterial(zj_Material());
    texture.setColorID(0);
    texture.setAttrII(3, 4);
    texture.setEnvMode(ZJ_TEXENV_DECAL);
    texture.setFilterMode(ZJ_TEXFILTER_LINEAR);
    texture.setQuadSize(5, 6);

    texture.init();
    EXPECT_EQ(texture.getImage(), nullptr);
    EXPECT_EQ(texture.getMaterialCount(), 0);
    EXPECT_EQ(texture.getColorID(), -1);
    EXPECT_FALSE(texture.existAttrII(3));
    EXPECT_EQ(texture.getEnvMode(), ZJ_TEXENV_MODULATE);
    EXPECT_EQ(texture.getFilterMode(), ZJ_TEXFILTER_NEAREST);
    EXPECT_EQ(texture.getPaletteMode(), ZJ_PALETTE_MATERIALS);
    EXPECT_FLOAT_EQ(texture.getQuadSize().u, 5.0f);  // the rectangle's own values stay
    EXPECT_EQ(image.getWidth(), 4);                  // the image is never touched
}

// path() names files inside a temporary directory the fixture provides.
class ZjTextureFiles : public zjtest::TempDirTest {};

// One 3 x 2 picture is saved as BMP, PNG and JPG, with a single marked pixel at (2, 1) to read
// back. Each successful load points the texture at its own image and leaves the earlier outside
// image at 8 x 8.
TEST_F(ZjTextureFiles, LoadersSwitchToTheOwnImage) {
    zj_Image picture(3, 2);
    picture.setPixel(2, 1, 10, 20, 30);
    ASSERT_TRUE(picture.saveBMP(path("p.bmp"), false));
    ASSERT_TRUE(picture.savePNG(path("p.png"), false));
    ASSERT_TRUE(picture.saveJPG(path("p.jpg"), 100));
    const zjtest::Bytes bmp = zjtest::readBytes(path("p.bmp"));
    const zjtest::Bytes png = zjtest::readBytes(path("p.png"));

    zj_Image outside(8, 8);
    zj_RectTexture texture(&outside);
    ASSERT_TRUE(texture.loadBMP(path("p.bmp")));
    ASSERT_NE(texture.getImage(), &outside);
    EXPECT_EQ(texture.getImage()->getBlue(2, 1), 30);
    EXPECT_EQ(outside.getWidth(), 8);

    ASSERT_TRUE(texture.loadPNG(path("p.png")));
    EXPECT_EQ(texture.getImage()->getGreen(2, 1), 20);
    ASSERT_TRUE(texture.loadJPG(path("p.jpg")));
    EXPECT_EQ(texture.getImageSize()->width, 3);
    ASSERT_TRUE(texture.loadBMPData(bmp.data(), bmp.size()));
    EXPECT_EQ(texture.getImage()->getRed(2, 1), 10);
    ASSERT_TRUE(texture.loadPNGData(png.data(), png.size()));
    EXPECT_EQ(texture.getImage()->getRed(2, 1), 10);
    // The data loaders also succeed when no byte count is given.
    ASSERT_TRUE(texture.loadPNGData(png.data()));
    ASSERT_TRUE(texture.loadBMPData(bmp.data()));

    // A byte count shorter than the encoded picture makes the data loaders fail, and files that
    // are absent make the file loaders fail.
    EXPECT_FALSE(texture.loadBMPData(bmp.data(), 60));  // cut short
    EXPECT_FALSE(texture.loadPNGData(png.data(), 30));
    EXPECT_FALSE(texture.loadPNG(path("absent.png")));
    EXPECT_FALSE(texture.loadJPG(path("absent.jpg")));
    EXPECT_FALSE(texture.loadBMP(path("absent.bmp")));
    // setImage points the texture back at the outside image.
    texture.setImage(&outside);
    EXPECT_EQ(texture.getImage(), &outside);
}

// A rectangle starts at a 2 x 2 quad, without repeat, with a repeat count of 1 and with corners
// (0,0) and (1,1).
TEST(ZjRectTexture, InitialValues) {
    zj_RectTexture texture(nullptr);
    EXPECT_EQ(texture.getObjectType(), ZJ_RECT_TEXTURE);
    EXPECT_FLOAT_EQ(texture.getQuadSize().u, 2.0f);
    EXPECT_FLOAT_EQ(texture.getQuadSize().v, 2.0f);
    EXPECT_FALSE(texture.getRepeat());
    EXPECT_FLOAT_EQ(texture.getRepeatCount().u, 1.0f);
    EXPECT_TRUE(texture.getTextureCoord(0) == zj_TextureCoord(0, 0));
    EXPECT_TRUE(texture.getTextureCoord(1) == zj_TextureCoord(1, 1));
    texture.setRepeat(true);
    texture.setRepeatCount(3, 0.5);
    EXPECT_TRUE(texture.getRepeat());
    EXPECT_TRUE(texture.getRepeatCount() == zj_TextureCoord(3, 0.5));
}

// Negative sides are allowed down to a small tolerance: -1e-8 passes and -2e-8 fails. NaN also
// fails. A refused call keeps the starting side of 2.
TEST(ZjRectTexture, QuadSizeRefusesNegativeSides) {
    struct Case {
        double w, h;
        bool ok;
    };
    const Case kCases[] = {
        {0, 5, true}, {-1e-8, 1, true}, {-1, 5, false}, {5, -2e-8, false}, {NAN, 1, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        zj_RectTexture texture(nullptr);
        EXPECT_EQ(texture.setQuadSize(c.w, c.h), c.ok);
        EXPECT_FLOAT_EQ(texture.getQuadSize().v, c.ok ? float(c.h) : 2.0f);
    }
}

// Each coordinate must lie in [0, 1] within a small tolerance. 1.00000001 and -1e-8 pass, while 2,
// -1 and NaN fail. The u v form reports call site 1 and the coordinate form reports 2. Both keep
// the earlier 0.75 corner when they refuse.
TEST(ZjRectTexture, TextureCoordinatesMustLieInTheImage) {
    struct Case {
        const char* name;
        double u0, v0, u1, v1;
        bool ok;
    };
    const Case kCases[] = {
        {"just above 1 is inside", 0, 0, 1.00000001, 1, true},
        {"the lower bound itself", -1e-8, 0, 1, 1, true},
        {"2 is outside", 0, 0, 2, 1, false},
        {"-1 is outside", -1, 0, 1, 1, false},
        {"NaN", 0, NAN, 1, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_RectTexture texture(nullptr);
        texture.setTextureCoord(0.25, 0.25, 0.75, 0.75);
        {
            LogCapture log;
            EXPECT_EQ(texture.setTextureCoord(c.u0, c.v0, c.u1, c.v1), c.ok);
            EXPECT_EQ(log.take(), c.ok ? ""
                                       : LogCapture::report("zj_RectTexture", "setTextureCoord", 1,
                                                            "Texture Coord Error."));
        }
        EXPECT_TRUE(texture.getTextureCoord(1) ==
                    (c.ok ? zj_TextureCoord(c.u1, c.v1) : zj_TextureCoord(0.75, 0.75)));
        {
            LogCapture log;
            EXPECT_EQ(texture.setTextureCoord(zj_TextureCoord(c.u0, c.v0), zj_TextureCoord(c.u1, c.v1)),
                      c.ok);
            EXPECT_EQ(log.take(), c.ok ? ""
                                       : LogCapture::report("zj_RectTexture", "setTextureCoord", 2,
                                                            "Texture Coord Error."));
        }
    }
}

// Only indices 0 and 1 are valid. Any other index returns (0,0) and logs an ID error.
TEST(ZjRectTexture, OnlyTwoCornersExist) {
    zj_RectTexture texture(nullptr);
    for (int k : {2, -1}) {
        LogCapture log;
        EXPECT_TRUE(texture.getTextureCoord(k) == zj_TextureCoord(0, 0));
        EXPECT_EQ(log.take(), LogCapture::report("zj_RectTexture", "getTextureCoord", 1, "ID Error"));
    }
}

// 1.00000001 is accepted, and it compares equal to 1 under the coordinate's tolerance. init keeps
// the triangle's vertex positions.
TEST(ZjTriTexture, StoresThreeCorners) {
    zj_TriTexture texture(nullptr);
    EXPECT_EQ(texture.getObjectType(), ZJ_TRI_TEXTURE);
    EXPECT_TRUE(texture.getVertexPos(2) == zj_Vector(0, 0, 0));
    EXPECT_TRUE(texture.setVertexPos(0, 1, 2, 3));
    EXPECT_TRUE(texture.setVertexPos(2, zj_Vector(4, 5, 6)));
    EXPECT_TRUE(texture.setTextureCoord(1, 0.5, 1.00000001));
    EXPECT_TRUE(texture.setTextureCoord(2, zj_TextureCoord(0.25, 0)));
    EXPECT_TRUE(texture.getVertexPos(0) == zj_Vector(1, 2, 3));
    EXPECT_TRUE(texture.getVertexPosArray()[2] == zj_Vector(4, 5, 6));
    EXPECT_TRUE(texture.getTextureCoord(1) == zj_TextureCoord(0.5, 1));
    EXPECT_TRUE(texture.getTextureCoordArray()[2] == zj_TextureCoord(0.25, 0));
    texture.init();
    EXPECT_TRUE(texture.getVertexPos(0) == zj_Vector(1, 2, 3));
}

// Each overload has its own call-site number. The index is checked before the value, so a call
// with both wrong reports only the ID error. No refused call stores anything, and all three
// corners stay at zero.
TEST(ZjTriTexture, RefusalsAreReportedIndexFirst) {
    using Case = zj_RefusedCall<zj_TriTexture>;
    const Case kCases[] = {
        {"position, x y z form", [](zj_TriTexture& t) { return t.setVertexPos(3, 1, 1, 1); }, "setVertexPos",
         1, "ID Error."},
        {"position, vector form", [](zj_TriTexture& t) { return t.setVertexPos(-1, zj_Vector(1, 1, 1)); },
         "setVertexPos", 2, "ID Error."},
        {"bad index and bad value, u v form", [](zj_TriTexture& t) { return t.setTextureCoord(3, 5.0, 5.0); },
         "setTextureCoord", 1, "ID Error."},
        {"bad value, u v form", [](zj_TriTexture& t) { return t.setTextureCoord(0, 0.5, -0.1); },
         "setTextureCoord", 2, "Texture Coord Error."},
        {"bad index and bad value, coordinate form",
         [](zj_TriTexture& t) { return t.setTextureCoord(3, zj_TextureCoord(5, 5)); }, "setTextureCoord", 3,
         "ID Error."},
        {"bad value, coordinate form",
         [](zj_TriTexture& t) { return t.setTextureCoord(1, zj_TextureCoord(1.1, 0)); }, "setTextureCoord", 4,
         "Texture Coord Error."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_TriTexture texture(nullptr);
        LogCapture log;
        EXPECT_FALSE(c.call(texture));
        EXPECT_EQ(log.take(), LogCapture::report("zj_TriTexture", c.method, c.code, c.message));
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(texture.getVertexPos(k) == zj_Vector(0, 0, 0));
            EXPECT_TRUE(texture.getTextureCoord(k) == zj_TextureCoord(0, 0));
        }
    }
    // Out-of-range getters return zero values, and each one logs its own ID error in call order.
    zj_TriTexture texture(nullptr);
    LogCapture log;
    EXPECT_TRUE(texture.getVertexPos(3) == zj_Vector(0, 0, 0));
    EXPECT_TRUE(texture.getTextureCoord(-1) == zj_TextureCoord(0, 0));
    EXPECT_EQ(log.take(), LogCapture::report("zj_TriTexture", "getVertexPos", 1, "ID Error.") +
                              LogCapture::report("zj_TriTexture", "getTextureCoord", 1, "ID Error."));
}
