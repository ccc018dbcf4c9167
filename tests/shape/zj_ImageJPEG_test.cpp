/*
 * Checks the JPEG path of zj_Image: saving with saveJPG, reading back with loadJPG, and how
 * loading refuses files that are foreign, huge, truncated or in an unhandled colour space.
 * Reference files come straight from libjpeg through writeWithLibjpeg, whose error handler jumps
 * back instead of ending the process. Some files are then patched in their baseline frame header
 * to claim other sides. Each test works in its own temporary folder through path(). The pixel
 * bound set with setMaxPixels is shared by all images, so tests that change it finish with 0 and
 * check that the default is back.
 */
#include "shape/zj_Image.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "tests/shape/zj_ImageTestFiles.h"

using zjtest::Bytes;

namespace {

// libjpeg's error manager is the first member, so the err pointer libjpeg hands back, which points
// at manager, can be cast to the whole struct to reach the jump buffer.
struct TestJpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
// Replaces libjpeg's default error_exit, which would end the process. The longjmp makes the setjmp
// in writeWithLibjpeg return 1, so that function can release everything and return false. libjpeg
// must never get control back from this handler.
void testErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<TestJpegError*>(c->err)->jump, 1); }

// Writes samples (components per pixel in the given colour space) with libjpeg directly,
// using the settings the image writer promises: defaults, then quality with baseline tables.
bool writeWithLibjpeg(const std::string& name, int width, int height, int components, J_COLOR_SPACE space,
                      const Bytes& samples, int quality, bool progressive = false) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    TestJpegError error;
    c.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = testErrorExit;
    // setjmp returns 0 on the first pass and 1 when testErrorExit jumps back from any later
    // libjpeg call; the compress object and the file are released on that path.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&c);
        std::fclose(f);
        return false;
    }
    // jpeg_create_compress needs c.err already set, which is why the error manager is installed
    // first.
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = space;
    // jpeg_set_defaults reads in_color_space and input_components, so both are set before it.
    // jpeg_set_quality with TRUE then forces baseline tables. QualityIsClampedAndUsedAsGiven
    // compares saveJPG's output with these exact settings byte for byte.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // Goes after jpeg_set_defaults, which would otherwise reset the scan script.
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // Rows go in one at a time, top row first. next_scanline counts the rows already written, so
    // row y starts at byte y * width * components; for example, row 2 of the 40-wide RGB gradient
    // starts at 2 * 40 * 3 = 240.
    while (c.next_scanline < c.image_height) {
        // libjpeg's row pointer type is not const, but jpeg_write_scanlines only reads the input
        // samples.
        JSAMPROW row = const_cast<JSAMPLE*>(&samples[std::size_t(c.next_scanline) * width * components]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Success also depends on fclose, so a failed final flush of the buffered output counts as a
    // failure.
    return std::fclose(f) == 0;
}

// A smooth 40 x 24 picture: JPEG keeps it within a few levels.
zj_Image makeGradient() {
    // Red runs 0 to 234 (x * 6) and green 0 to 230 (y * 10), with blue 128. Alpha 17 is far from
    // opaque, so a reader that kept it would show up.
    zj_Image image(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, x * 6, y * 10, 128, 17);
    return image;
}

// Packs the visible pixels as interleaved RGB, top row first and without buffer padding. This is
// the layout writeWithLibjpeg expects for JCS_RGB. Alpha is dropped.
Bytes rgbSamples(const zj_Image& image) {
    Bytes out;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            out.insert(out.end(), {std::uint8_t(image.getRed(x, y)), std::uint8_t(image.getGreen(x, y)),
                                   std::uint8_t(image.getBlue(x, y))});
    return out;
}

// Sets the sides in a baseline frame header (FFC0: length, precision, height, width).
bool patchSides(Bytes& bytes, std::uint16_t width, std::uint16_t height) {
    // The scan starts after the two-byte SOI marker and runs only while the width's low byte at i
    // + 8 is still inside the data. From the marker, the two-byte fields are at i + 5 (height) and
    // i + 7 (width), big-endian. Only the first FFC0 is changed, and false means none was found.
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {
            // For example, 16384 = 0x4000 is written as 0x40 and then 0x00.
            bytes[i + 5] = std::uint8_t(height >> 8);
            bytes[i + 6] = std::uint8_t(height);
            bytes[i + 7] = std::uint8_t(width >> 8);
            bytes[i + 8] = std::uint8_t(width);
            return true;
        }
    return false;
}

// path(name) names a file in the fresh folder that TempDirTest gives each test.
class ZjImageJpeg : public zjtest::TempDirTest {};

}  // namespace

// The loaded picture keeps 40 x 24, while its buffer width rounds up to 64. JPEG stores no alpha,
// so the 17 from makeGradient comes back as 255.
TEST_F(ZjImageJpeg, SavedPictureReadsBackCloseWithOpaqueAlpha) {
    const zj_Image image = makeGradient();
    const std::string name = path("gradient.jpg");
    ASSERT_TRUE(image.saveJPG(name, 100));
    zj_Image back;
    ASSERT_TRUE(back.loadJPG(name));
    ASSERT_EQ(back.getWidth(), 40);
    ASSERT_EQ(back.getHeight(), 24);
    EXPECT_EQ(back.getBufferSize()->width, 64);
    int worst = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            worst = std::max(worst, std::abs(back.getRed(x, y) - image.getRed(x, y)));
            worst = std::max(worst, std::abs(back.getGreen(x, y) - image.getGreen(x, y)));
            worst = std::max(worst, std::abs(back.getBlue(x, y) - image.getBlue(x, y)));
            EXPECT_EQ(back.getAlpha(x, y), 255);
        }
    // Quality 100 is still lossy, so each channel may differ by up to 8 levels.
    EXPECT_LE(worst, 8);
    // Top row first: the top-left corner is dark, the bottom-left green.
    EXPECT_LT(back.getGreen(0, 0), 20);
    // Row 23 was written with green 23 * 10 = 230, so it must read above 210; this also shows the
    // rows are not flipped.
    EXPECT_GT(back.getGreen(0, 23), 210);
}

// Loading into an image that already has these sides must replace all of it. The visible pixels
// take the file's values, and the spare buffer pixels, filled with 7 beforehand, end up 0.
TEST_F(ZjImageJpeg, ReloadingIntoAPictureOfTheSameSizeReplacesIt) {
    const zj_Image image = makeGradient();
    ASSERT_TRUE(image.saveJPG(path("gradient.jpg"), 100));
    zj_Image target(40, 24);
    target.fill(7, 7, 7, 7);  // spare pixels too
    ASSERT_TRUE(target.loadJPG(path("gradient.jpg")));
    EXPECT_NEAR(target.getRed(39, 0), image.getRed(39, 0), 8);
    EXPECT_EQ(target.getAlpha(39, 23), 255);
    // pixelOffset(39, 0) + 4 is the pixel just right of the last visible column, buffer column 40,
    // which exists only in the buffer.
    const std::uint8_t* spare = target.getBufPointer() + target.pixelOffset(40 - 1, 0) + 4;
    EXPECT_EQ(spare[0], 0);
    EXPECT_EQ(spare[3], 0);
    // Rows are stored bottom first, so the 24 visible rows occupy buffer rows 0 to 23. Offset 64 *
    // 63 * 4 is the start of buffer row 63.
    EXPECT_EQ(target.getBufPointer()[std::size_t(64) * 63 * 4], 0);  // a spare row
}

// saveJPG must produce exactly what libjpeg writes with its defaults and the clamped quality. So
// 150 must match quality 100, and -5 must match quality 0, which libjpeg itself treats as 1. Byte
// equality also shows the writer adds no other markers.
TEST_F(ZjImageJpeg, QualityIsClampedAndUsedAsGiven) {
    const zj_Image image = makeGradient();
    const Bytes samples = rgbSamples(image);
    struct Case {
        int asked, used;
    };
    const Case kCases[] = {{150, 100}, {100, 100}, {30, 30}, {0, 0}, {-5, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.asked);
        ASSERT_TRUE(image.saveJPG(path("ours.jpg"), c.asked));
        ASSERT_TRUE(writeWithLibjpeg(path("libjpeg.jpg"), 40, 24, 3, JCS_RGB, samples, c.used));
        // Both file names are rewritten in each round, so each comparison sees only this case's
        // output.
        EXPECT_EQ(zjtest::readBytes(path("ours.jpg")), zjtest::readBytes(path("libjpeg.jpg")));
    }
}

// A one-component file must come back with equal red, green and blue. The ramp x * 16 spans 0 to
// 240, and quality 95 keeps it within 6 levels.
TEST_F(ZjImageJpeg, GreyscaleReadsAsGreyRgb) {
    Bytes grey;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) grey.push_back(std::uint8_t(x * 16));
    ASSERT_TRUE(writeWithLibjpeg(path("grey.jpg"), 16, 16, 1, JCS_GRAYSCALE, grey, 95));
    zj_Image image;
    ASSERT_TRUE(image.loadJPG(path("grey.jpg")));
    ASSERT_EQ(image.getWidth(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(image.getRed(x, y), image.getGreen(x, y));
            EXPECT_EQ(image.getRed(x, y), image.getBlue(x, y));
            EXPECT_NEAR(image.getRed(x, y), x * 16, 6);
        }
}

// loadJPG must refuse a four-component CMYK file before rebuilding the image, so the 2 x 2 image
// keeps its size and its pixel (5, 6, 7).
TEST_F(ZjImageJpeg, CmykJpegIsRefusedWithoutOverflow) {
    // Four components per pixel would overflow rows sized for three.
    const Bytes cmyk(24 * 8 * 4, 0x40);
    ASSERT_TRUE(writeWithLibjpeg(path("cmyk.jpg"), 24, 8, 4, JCS_CMYK, cmyk, 90));
    zj_Image image(2, 2);
    image.setPixel(1, 1, 5, 6, 7);
    EXPECT_FALSE(image.loadJPG(path("cmyk.jpg")));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getBlue(1, 1), 7);
}

// Three inputs that are not JPEG are tried: a missing file, ten bytes of text and an empty file.
// Each must give false and leave the 2 x 2 image as it was. libjpeg's fatal errors must therefore
// come back as a failure, not as an exit.
TEST_F(ZjImageJpeg, NonJpegFilesFailWithoutEndingTheProcess) {
    zj_Image image(2, 2);
    image.setPixel(0, 0, 1, 2, 3);
    EXPECT_FALSE(image.loadJPG(path("absent.jpg")));
    const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    ASSERT_TRUE(zjtest::writeBytes(path("text.jpg"), text));
    EXPECT_FALSE(image.loadJPG(path("text.jpg")));
    ASSERT_TRUE(zjtest::writeBytes(path("empty.jpg"), Bytes()));
    EXPECT_FALSE(image.loadJPG(path("empty.jpg")));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getRed(0, 0), 1);
}

// A real 40 x 24 file is given sides of 65500 x 65500 in its first baseline frame header. loadJPG
// must refuse it and leave the 3 x 3 target alone.
TEST_F(ZjImageJpeg, HugeSidesAreRefusedBeforeAllocating) {
    const zj_Image image = makeGradient();
    ASSERT_TRUE(image.saveJPG(path("small.jpg"), 50));
    Bytes bytes = zjtest::readBytes(path("small.jpg"));
    // Baseline frame header FFC0: length (2), precision (1), height (2), width (2).
    std::size_t sof = 0;
    // This is the same scan as in patchSides. sof stays 0 when no marker is found, and ASSERT_NE
    // catches that, since offset 0 holds SOI.
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {
            sof = i;
            break;
        }
    ASSERT_NE(sof, 0u);
    bytes[sof + 5] = bytes[sof + 7] = 0xff;  // 65500 x 65500: a 2^34-byte buffer
    bytes[sof + 6] = bytes[sof + 8] = 0xdc;
    ASSERT_TRUE(zjtest::writeBytes(path("huge.jpg"), bytes));
    zj_Image target(3, 3);
    EXPECT_FALSE(target.loadJPG(path("huge.jpg")));
    EXPECT_EQ(target.getWidth(), 3);
}

TEST_F(ZjImageJpeg, DecompressionBombIsRefusedBeforeAllocating) {
    // A small greyscale file whose frame header claims 16384 x 16384: within the buffer
    // bound (1 GiB), beyond the pixel bound. libjpeg would happily invent the missing rows.
    Bytes grey;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) grey.push_back(std::uint8_t((x * 7 + y * 3) & 255));
    ASSERT_TRUE(writeWithLibjpeg(path("grey.jpg"), 40, 24, 1, JCS_GRAYSCALE, grey, 90));
    Bytes bytes = zjtest::readBytes(path("grey.jpg"));
    // Checks that the file on disk is small, so the refusal depends on the sides the header claims
    // and not on how much data there is.
    ASSERT_LT(bytes.size(), 2000u);
    ASSERT_TRUE(patchSides(bytes, 16384, 16384));
    ASSERT_TRUE(zjtest::writeBytes(path("bomb.jpg"), bytes));
    // fitsDataModel accepts 16384 x 16384, so the refusal has to come from the pixel bound.
    ASSERT_TRUE(zj_Image::fitsDataModel(16384, 16384));
    zj_Image target(3, 3);
    target.setPixel(2, 2, 4, 5, 6);
    // The load must fail with the 3 x 3 image and its pixel (4, 5, 6) untouched.
    EXPECT_FALSE(target.loadJPG(path("bomb.jpg")));
    EXPECT_EQ(target.getWidth(), 3);
    EXPECT_EQ(target.getGreen(2, 2), 5);
}

// Around the file's 960 pixels, a bound of 959 refuses the file and 960 accepts it, so a picture
// of exactly the bound's size passes. A bound of 0 brings back the default, as checked at the end,
// which also leaves the default in place for later tests.
TEST_F(ZjImageJpeg, PixelBoundCanBeLoweredAndRaised) {
    ASSERT_TRUE(makeGradient().saveJPG(path("gradient.jpg"), 90));  // 40 x 24 = 960 pixels
    struct Case {
        std::uint64_t bound;
        bool ok;
    };
    const Case kCases[] = {{959, false}, {960, true}, {0, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bound);
        zj_Image::setMaxPixels(c.bound);
        zj_Image image;
        EXPECT_EQ(image.loadJPG(path("gradient.jpg")), c.ok);
        // A refused load leaves the fresh image empty, at width 0.
        EXPECT_EQ(image.getWidth(), c.ok ? 40 : 0);
    }
    EXPECT_EQ(zj_Image::getMaxPixels(), zj_Image::kDefaultMaxPixels);
}

TEST_F(ZjImageJpeg, ProgressiveFilesReadWithinTheWorkingMemoryBound) {
    // Progressive files keep every coefficient of the picture in libjpeg's whole-image
    // buffers; the bound on libjpeg's memory must leave room for them.
    const int width = 600, height = 400;
    Bytes colour, grey;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ramps give known corner values. Red at x = 599 is 599 * 255 / 600 = 254, and
            // green at y = 399 is 399 * 255 / 400 = 254. Grey at (599, 399) is 998 * 255 / 1000 =
            // 254.
            colour.insert(colour.end(), {std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height), 90});
            grey.push_back(std::uint8_t((x + y) * 255 / (width + height)));
        }
    ASSERT_TRUE(writeWithLibjpeg(path("colour.jpg"), width, height, 3, JCS_RGB, colour, 90, true));
    ASSERT_TRUE(writeWithLibjpeg(path("grey.jpg"), width, height, 1, JCS_GRAYSCALE, grey, 90, true));
    zj_Image image;
    ASSERT_TRUE(image.loadJPG(path("colour.jpg")));
    ASSERT_EQ(image.getWidth(), width);
    EXPECT_NEAR(image.getRed(width - 1, 0), 254, 6);
    EXPECT_NEAR(image.getGreen(0, height - 1), 254, 6);
    EXPECT_NEAR(image.getBlue(300, 200), 90, 6);
    // The same image object is reused for the grey file, which has the same sides, and its three
    // channels must come back equal.
    ASSERT_TRUE(image.loadJPG(path("grey.jpg")));
    EXPECT_NEAR(image.getRed(width - 1, height - 1), 254, 6);
    EXPECT_EQ(image.getGreen(width - 1, height - 1), image.getBlue(width - 1, height - 1));
}

// Every truncation of a quality 75 file is loaded into a 1 x 1 image. A refused cut must leave the
// image at 1 x 1, and an accepted cut must give the full 40 x 24, never any other size. More than
// 100 cuts have to be refused.
TEST_F(ZjImageJpeg, EveryTruncationFailsOrGivesThePictureSize) {
    const zj_Image image = makeGradient();
    ASSERT_TRUE(image.saveJPG(path("whole.jpg"), 75));
    const Bytes whole = zjtest::readBytes(path("whole.jpg"));
    int refused = 0;
    testing::internal::CaptureStderr();  // libjpeg's warnings and errors must not be printed
    zjtest::forEachTruncation(whole, [&](const Bytes& cut) {
        ASSERT_TRUE(zjtest::writeBytes(path("cut.jpg"), cut));
        zj_Image target(1, 1);
        if (target.loadJPG(path("cut.jpg"))) {
            // libjpeg pads a stream that ends inside the scan; the picture keeps its size.
            EXPECT_EQ(target.getWidth(), 40);
            EXPECT_EQ(target.getHeight(), 24);
        } else {
            ++refused;
            EXPECT_EQ(target.getWidth(), 1);
        }
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(refused, 100);  // everything up to the end of the headers
}

TEST_F(ZjImageJpeg, EncoderErrorGivesFalseWithoutEndingTheProcess) {
    // JPEG sides stop at 65500; libjpeg refuses the picture inside jpeg_start_compress.
    zj_Image wide(70000, 1);
    // A 70000 x 1 image still fits in memory with a 131072 x 64 buffer, so only the encoder can
    // fail here.
    ASSERT_NE(wide.getBufPointer(), nullptr);
    testing::internal::CaptureStderr();
    // The encoder error must come back as false, with libjpeg's message kept off stderr.
    EXPECT_FALSE(wide.saveJPG(path("wide.jpg"), 80));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The same writer works again afterwards.
    EXPECT_TRUE(makeGradient().saveJPG(path("after.jpg"), 80));
}

// An image without pixels must fail without leaving any empty.jpg behind. A path into a missing
// folder must also fail.
TEST_F(ZjImageJpeg, SavingAnEmptyImageLeavesNoFile) {
    zj_Image empty;
    EXPECT_FALSE(empty.saveJPG(path("empty.jpg"), 80));
    EXPECT_FALSE(std::filesystem::exists(path("empty.jpg")));
    zj_Image image(2, 2);
    EXPECT_FALSE(image.saveJPG(path("no/such/folder.jpg"), 80));
}
