/*
 * Checks zj_Image's in-memory model. Pixels live in a buffer whose sides are powers of two from
 * 64, four bytes per pixel, with the rows stored bottom first. Any access outside the picture is
 * refused. Setters clamp values to a byte and mark the whole image for update, and fill also
 * covers the spare buffer pixels. create refuses sides beyond the size bound and leaves an empty
 * image. Copies, sub-image copies and pasting are checked for their bounds, for use on themselves
 * and for how they treat the texture name.
 */
#include "shape/zj_Image.h"

#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "core/zj_Color.h"

namespace {

// A 3 x 2 picture whose pixel (x, y) is (10x + y, 100 + x, 200 + y, 50 + x + y).
zj_Image makeNumbered3x2() {
    zj_Image image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.setPixel(x, y, 10 * x + y, 100 + x, 200 + y, 50 + x + y);
    return image;
}

// Checks the whole buffer, padding included: buffer width times height times four bytes.
bool allBytesAre(const zj_Image& image, std::uint8_t value) {
    const std::uint8_t* p = image.getBufPointer();
    const std::size_t n = std::size_t(image.getBufferSize()->width) * image.getBufferSize()->height * 4;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != value) return false;
    return true;
}

}  // namespace

TEST(ZjImage, BufferSidesArePowersOfTwoFrom64) {
    struct Case {
        int w, h, bw, bh;
    };
    // Each side rounds up to the next power of two with 64 as the floor: 65 becomes 128, 200
    // becomes 256, and 64 stays 64.
    const Case kCases[] = {{1, 1, 64, 64}, {65, 64, 128, 64}, {64, 64, 64, 64}, {3, 200, 64, 256}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        zj_Image image(c.w, c.h);
        EXPECT_EQ(image.getObjectType(), ZJ_IMAGE);
        EXPECT_EQ(image.getWidth(), c.w);
        EXPECT_EQ(image.getHeight(), c.h);
        EXPECT_EQ(image.getImageSize()->width, c.w);
        EXPECT_EQ(image.getBufferSize()->width, c.bw);
        EXPECT_EQ(image.getBufferSize()->height, c.bh);
        ASSERT_NE(image.getBufPointer(), nullptr);
        // A new image must be all zero, have texture name 0 and be marked for update.
        EXPECT_TRUE(allBytesAre(image, 0));
        EXPECT_EQ(image.getTextureID(), 0);
        EXPECT_TRUE(image.getUpdateFlag());
    }
}

TEST(ZjImage, CalcBufferSizeModes) {
    struct Case {
        int mode, n, side;
    };
    // In these cases, mode 0 rounds n up to a power of two and mode 1 rounds it down, both kept
    // between 64 and 131072. Modes 2, 7 and 12 ignore n and give 2 to the power mode + 4, so mode
    // 7 gives 2048. Mode 13 and a negative mode give 0.
    const Case kCases[] = {
        {0, 100, 128}, {0, 1, 64},     {0, 64, 64},   {0, 65537, 131072},   {0, 1 << 30, 131072},
        {1, 100, 64},  {1, 10, 64},    {1, 128, 128}, {1, 1 << 30, 131072}, {2, 0, 64},
        {7, 0, 2048},  {12, 0, 65536}, {13, 0, 0},    {-1, 5, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " n " << c.n);
        EXPECT_EQ(zj_Image::calcBufferSize(c.mode, c.n), c.side);
    }
}

TEST(ZjImage, PixelsAreStoredBottomRowFirst) {
    zj_Image image(3, 2);
    EXPECT_EQ(image.pixelOffset(0, 0), 256u);  // (0 + 64 * 1) * 4
    EXPECT_EQ(image.pixelOffset(0, 1), 0u);
    // (2 + 64 * 1) * 4 = 264, because in a picture 2 rows high, row 0 is buffer row 1.
    EXPECT_EQ(image.pixelOffset(2, 0), 264u);
    ASSERT_TRUE(image.setPixel(2, 0, 1, 2, 3, 4));
    // The four bytes of a pixel are red, green, blue and alpha.
    const std::uint8_t* p = image.getBufPointer() + 264;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(p[3], 4);
}

TEST(ZjImage, OutsideCoordinatesNeverTouchMemory) {
    zj_Image image(3, 2);
    image.clearUpdateArea();
    // These are coordinates just past each edge and at the int extremes. Getters must give -1 and
    // getPixelColor opaque black, setters must give false, and nothing may be written or marked
    // for update.
    const int kOutside[][2] = {{3, 0}, {-1, 0}, {0, 2}, {0, -1}, {INT_MAX, INT_MAX}, {INT_MIN, 0}};
    for (const auto& xy : kOutside) {
        SCOPED_TRACE(testing::Message() << xy[0] << ", " << xy[1]);
        EXPECT_FALSE(image.isInside(xy[0], xy[1]));
        EXPECT_EQ(image.getRed(xy[0], xy[1]), -1);
        EXPECT_EQ(image.getAlpha(xy[0], xy[1]), -1);
        EXPECT_FALSE(image.setPixel(xy[0], xy[1], 1, 2, 3));
        EXPECT_FALSE(image.setBlue(xy[0], xy[1], 9));
        zj_Color c = image.getPixelColor(xy[0], xy[1]);
        EXPECT_FLOAT_EQ(c.getR(), 0.0f);
        EXPECT_FLOAT_EQ(c.getA(), 1.0f);
    }
    EXPECT_FALSE(image.getUpdateFlag());
    EXPECT_TRUE(allBytesAre(image, 0));

    zj_Image empty;
    // An image without a buffer has no inside at all.
    EXPECT_FALSE(empty.isInside(0, 0));
    EXPECT_EQ(empty.getGreen(0, 0), -1);
}

TEST(ZjImage, SettersClampAndMarkTheWholeImage) {
    zj_Image image(3, 2);
    image.clearUpdateArea();
    // Values outside a byte are clamped, not refused: 300 becomes 255, -5 becomes 0 and 1000
    // becomes 255.
    EXPECT_TRUE(image.setPixel(0, 0, 300, -5, 128, 1000));
    EXPECT_EQ(image.getRed(0, 0), 255);
    EXPECT_EQ(image.getGreen(0, 0), 0);
    EXPECT_EQ(image.getBlue(0, 0), 128);
    EXPECT_EQ(image.getAlpha(0, 0), 255);
    EXPECT_TRUE(image.getUpdateFlag());
    // A set marks the whole image rather than the pixel, which shows as an x and a width of -1.
    zj_ImageRect area = image.getUpdateArea();
    EXPECT_EQ(area.x, -1);
    EXPECT_EQ(area.width, -1);

    image.clearUpdateArea();
    EXPECT_TRUE(image.setAlpha(1, 1, -7));
    EXPECT_EQ(image.getAlpha(1, 1), 0);
    EXPECT_TRUE(image.setGreen(1, 1, 77));
    EXPECT_EQ(image.getGreen(1, 1), 77);
    EXPECT_TRUE(image.getUpdateFlag());

    EXPECT_TRUE(image.setPixel(2, 1, 1, 2, 3));  // alpha defaults to 255
    EXPECT_EQ(image.getAlpha(2, 1), 255);
}

TEST(ZjImage, ColorsBecomeBytesByTruncation) {
    zj_Image image(2, 2);
    // 0.5 * 255 = 127.5 truncates to 127, not 128.
    EXPECT_TRUE(image.setPixelColor(0, 0, zj_Color(1.0, 0.5, 0.0)));
    EXPECT_EQ(image.getRed(0, 0), 255);
    EXPECT_EQ(image.getGreen(0, 0), 127);
    EXPECT_EQ(image.getBlue(0, 0), 0);
    EXPECT_EQ(image.getAlpha(0, 0), 255);

    image.setPixel(1, 1, 255, 51, 0, 102);
    // Reading back divides by 255, so 51 gives 0.2 and 102 gives 0.4.
    zj_Color c = image.getPixelColor(1, 1);
    EXPECT_FLOAT_EQ(c.getR(), 1.0f);
    EXPECT_FLOAT_EQ(c.getG(), 0.2f);
    EXPECT_FLOAT_EQ(c.getB(), 0.0f);
    EXPECT_FLOAT_EQ(c.getA(), 0.4f);
}

TEST(ZjImage, FillRefusesValuesOutsideAByteAndCoversSparePixels) {
    zj_Image image(3, 2);
    image.clearUpdateArea();
    // A fill with any value outside 0 to 255 is dropped whole: no byte changes, and no update is
    // marked.
    image.fill(255, 0, 0, 256);
    image.fill(-1, 0, 0, 255);
    EXPECT_TRUE(allBytesAre(image, 0));
    EXPECT_FALSE(image.getUpdateFlag());

    image.fill(255, 0, 0, 255);
    EXPECT_TRUE(image.getUpdateFlag());
    const std::uint8_t* p = image.getBufPointer();
    // (64 * 64 - 1) * 4 = 16380 is the last pixel of the 64 x 64 buffer, far outside the 3 x 2
    // picture.
    const std::size_t last = (std::size_t(64) * 64 - 1) * 4;  // a spare pixel
    EXPECT_EQ(p[last + 0], 255);
    EXPECT_EQ(p[last + 1], 0);
    EXPECT_EQ(p[last + 3], 255);

    // The colour fill truncates like setPixelColor, so green is 127 on the spare pixels too.
    image.fill(zj_Color(1.0, 0.5, 0.0));
    EXPECT_EQ(image.getGreen(2, 1), 127);
    EXPECT_EQ(p[last + 1], 127);
}

TEST(ZjImage, NonPositiveAndOversizedSizesGiveAnEmptyImage) {
    struct Case {
        const char* name;
        int w, h;
    };
    // Each case must leave a 0 x 0 image without a buffer, still marked for update. Beyond zero
    // and negative sides, the sizes reach buffers of 2^31 bytes; for example, 131072 x 4096 x 4 =
    // 2^31.
    const Case kCases[] = {
        {"zero width", 0, 5},
        {"negative", -1, -1},
        {"side above the largest buffer side", 131073, 1},
        {"buffer of exactly 2^31 bytes", 131072, 4096},
        {"32768 x 16384 buffer pixels", 32768, 16384},
        {"65536 x 8192 buffer pixels", 65536, 8192},
        {"int max", INT_MAX, INT_MAX},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_Image image(4, 4);
        EXPECT_FALSE(image.create(c.w, c.h));
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getHeight(), 0);
        EXPECT_EQ(image.getBufferSize()->width, 0);
        EXPECT_EQ(image.getBufPointer(), nullptr);
        EXPECT_TRUE(image.getUpdateFlag());
    }
    // Just inside the bound (checked without allocating a gigabyte).
    EXPECT_TRUE(zj_Image::fitsDataModel(32768, 8192));
    EXPECT_TRUE(zj_Image::fitsDataModel(131072, 2048));
    // The buffer for 2049 rows would round up to 4096, and 131072 x 4096 x 4 = 2^31 bytes is
    // refused. With 2048 rows the buffer is 2^30 bytes.
    EXPECT_FALSE(zj_Image::fitsDataModel(131072, 2049));
}

TEST(ZjImage, CopiesHaveTheirOwnTextureName) {
    zj_Image source = makeNumbered3x2();
    source.setTextureID(42);
    // A copy takes the pixels and sizes but not the texture name, so its name is 0.
    zj_Image copy(source);
    EXPECT_EQ(copy.getObjectType(), ZJ_IMAGE);
    EXPECT_EQ(copy.getTextureID(), 0);
    EXPECT_EQ(copy.getWidth(), 3);
    EXPECT_EQ(copy.getBufferSize()->width, 64);
    EXPECT_EQ(std::memcmp(copy.getBufPointer(), source.getBufPointer(), 64 * 64 * 4), 0);

    zj_Image target(100, 100);
    target.setTextureID(7);
    target = source;
    // Assignment keeps the target's own texture name, 7, while taking everything else.
    EXPECT_EQ(target.getTextureID(), 7);
    EXPECT_EQ(target.getHeight(), 2);
    EXPECT_EQ(target.getBlue(2, 1), 201);

    target.copyImage(target);  // copying itself changes nothing
    EXPECT_EQ(target.getBlue(2, 1), 201);

    zj_Image empty;
    // Copying an empty image empties the target, buffer included.
    target.copyImage(empty);
    EXPECT_EQ(target.getBufPointer(), nullptr);
}

TEST(ZjImage, CopySubImageTakesTheRectangle) {
    const zj_Image source = makeNumbered3x2();
    zj_Image part;
    // The 2 x 2 rectangle at (1, 0) takes columns 1 and 2 of both rows.
    ASSERT_TRUE(part.copySubImage(&source, 1, 0, 2, 2));
    EXPECT_EQ(part.getWidth(), 2);
    EXPECT_EQ(part.getHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(part.getRed(x, y), source.getRed(x + 1, y));
            EXPECT_EQ(part.getAlpha(x, y), source.getAlpha(x + 1, y));
        }

    struct Case {
        const char* name;
        int x, y, w, h;
    };
    // Each rectangle either runs past the source or has a bad start or size. INT_MAX + 2 and 1 +
    // INT_MAX exceed int's range, and they too must be refused with the 5 x 5 target unchanged.
    const Case kRefused[] = {
        {"one column beyond", 2, 0, 2, 2},   {"one row beyond", 0, 1, 1, 2},
        {"negative x", -1, 0, 1, 1},         {"zero width", 0, 0, 0, 1},
        {"sum wraps int", INT_MAX, 0, 2, 1}, {"height wraps", 0, 1, 1, INT_MAX},
    };
    for (const Case& c : kRefused) {
        SCOPED_TRACE(c.name);
        zj_Image target(5, 5);
        EXPECT_FALSE(target.copySubImage(&source, c.x, c.y, c.w, c.h));
        EXPECT_EQ(target.getWidth(), 5);
    }
    zj_Image self = makeNumbered3x2();
    // Copying from the image itself or from null is refused.
    EXPECT_FALSE(self.copySubImage(&self, 0, 0, 1, 1));
    EXPECT_FALSE(self.copySubImage(nullptr, 0, 0, 1, 1));
}

TEST(ZjImage, PutSubImageRefusesWhatDoesNotFit) {
    const zj_Image patch = makeNumbered3x2();
    zj_Image image(4, 4);
    image.clearUpdateArea();
    // The 3 x 2 patch at (1, 2) covers columns 1 to 3 and rows 2 to 3 of the 4 x 4 image, so its
    // pixel (2, 1) lands on (3, 3). Pixels outside it stay 0.
    ASSERT_TRUE(image.putSubImage(&patch, 1, 2));
    EXPECT_TRUE(image.getUpdateFlag());
    EXPECT_EQ(image.getRed(3, 3), patch.getRed(2, 1));
    EXPECT_EQ(image.getBlue(1, 2), patch.getBlue(0, 0));
    EXPECT_EQ(image.getAlpha(0, 0), 0);

    // Each position either sticks out past the right or bottom edge, starts negative or sits near
    // int's maximum. A refusal must write nothing and leave the update flag clear.
    const int kRefused[][2] = {{2, 0}, {0, 3}, {-1, 0}, {INT_MAX, 0}, {0, INT_MAX - 1}};
    for (const auto& xy : kRefused) {
        SCOPED_TRACE(testing::Message() << xy[0] << ", " << xy[1]);
        zj_Image target(4, 4);
        target.clearUpdateArea();
        EXPECT_FALSE(target.putSubImage(&patch, xy[0], xy[1]));
        EXPECT_FALSE(target.getUpdateFlag());
    }
    EXPECT_FALSE(image.putSubImage(nullptr, 0, 0));
    zj_Image empty;
    EXPECT_FALSE(image.putSubImage(&empty, 0, 0));
    EXPECT_FALSE(empty.putSubImage(&patch, 0, 0));

    // Onto itself: the only place it fits is the origin, and the picture stays as it was.
    zj_Image self = makeNumbered3x2();
    EXPECT_TRUE(self.putSubImage(&self, 0, 0));
    // (2, 1) still holds 10 * 2 + 1 = 21, as written by makeNumbered3x2.
    EXPECT_EQ(self.getRed(2, 1), 21);
}

TEST(ZjImage, UpdateAreaAndTextureName) {
    zj_Image image(8, 8);
    // setUpdateArea stores the rectangle and sets the flag. setUpdateFlag(false) then gives an
    // area of width 0, and true marks the whole image with x = -1.
    image.setUpdateArea(1, 2, 3, 4);
    zj_ImageRect area = image.getUpdateArea();
    EXPECT_EQ(area.x, 1);
    EXPECT_EQ(area.y, 2);
    EXPECT_EQ(area.getSize().width, 3);
    EXPECT_EQ(area.getSize().height, 4);
    EXPECT_TRUE(image.getUpdateFlag());

    image.setUpdateFlag(false);
    EXPECT_FALSE(image.getUpdateFlag());
    EXPECT_EQ(image.getUpdateArea().width, 0);
    image.setUpdateFlag(true);
    EXPECT_EQ(image.getUpdateArea().x, -1);

    image.setTextureID(5);
    EXPECT_EQ(image.getTextureID(), 5);
    image.clear();
    EXPECT_EQ(image.getTextureID(), 5);  // the drawer sees the size change through the update
    EXPECT_EQ(image.getBufPointer(), nullptr);
}

TEST(ZjImageRect, SizeHelpers) {
    zj_ImageRect r(1, 2, 3, 4);
    // setSize changes only the width and height; x and y stay put.
    r.setSize(7, 8);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.getSize().width, 7);
    EXPECT_EQ(r.getSize().height, 8);
    zj_ImageSize s(1, 1);
    s.set(5, 6);
    EXPECT_EQ(s.height, 6);
}

TEST(ZjImage, RecreatingClearsEveryByteWhateverTheSize) {
    // Whether the buffer stays 64 x 64 (side 3) or becomes 128 x 64 (side 100), create must clear
    // every byte of the old fill and mark the image for update.
    for (int side : {3, 100}) {  // the same buffer again, then a different one
        SCOPED_TRACE(side);
        zj_Image image(3, 2);
        image.fill(9, 9, 9, 9);
        image.clearUpdateArea();
        ASSERT_TRUE(image.create(side, 2, false));
        EXPECT_EQ(image.getWidth(), side);
        EXPECT_TRUE(allBytesAre(image, 0));
        EXPECT_TRUE(image.getUpdateFlag());
    }
}
