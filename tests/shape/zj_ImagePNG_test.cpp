/*
 * Checks PNG input and output of zj_Image: savePNG, the file reader readPNGFile and the buffer
 * reader readPNGBuffer. The cases use these result codes: 0 for a picture that was read, 1 for a
 * missing file, 2 for data that cannot be read or an unhandled format, and 3 for a picture over a
 * size bound. Reference files come from writeWithLibpng, which writes a PngPicture of raw rows in
 * any format libpng allows. withSides, pngFromChunks and pngBomb build files whose headers lie.
 * readBoth runs both readers on the same bytes and requires the same code, so each case covers
 * file and memory input at once.
 */
#include "shape/zj_Image.h"

#include <csetjmp>
#include <cstring>

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "tests/shape/zj_ImageTestFiles.h"

using zjtest::Bytes;

namespace {

// A PNG written by libpng directly, in any format; rows are raw PNG rows, top row first.
struct PngPicture {
    // The defaults describe a 1 x 1, 8-bit RGB picture. rows must hold bytes packed in the chosen
    // format; for example, a 10-pixel 1-bit row needs 2 bytes.
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<png_color> palette;
    Bytes transparency;  // tRNS entries for palette files
    std::vector<Bytes> rows;
};

// libpng's write callback: png_get_io_ptr returns the Bytes given to png_set_write_fn, and each
// block of output is appended to it.
void appendToBytes(png_structp png, png_bytep data, png_size_t n) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

Bytes writeWithLibpng(const PngPicture& picture) {
    Bytes out;
    // No error callbacks are given, so libpng's own handler reports a failure by longjmp to
    // png_jmpbuf.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // This branch is reached again when libpng fails. The structs are freed, a test failure is
    // recorded, and an empty result goes back.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test file";
        return Bytes();
    }
    // Output goes to memory instead of a file; the flush callback is null.
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_check_for_invalid_index(png, 0);  // tests write indices beyond the palette on purpose
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), picture.bitDepth,
                 picture.colorType, picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PLTE and tRNS are added only when given, so pictures without a palette carry neither chunk.
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
    if (!picture.transparency.empty())
        png_set_tRNS(png, info, picture.transparency.data(), int(picture.transparency.size()), nullptr);
    // The header and any PLTE or tRNS have to be written before the rows.
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    // png_write_image takes one pointer per row, top row first, and for an Adam7 picture it reads
    // the rows again in each of the seven passes.
    for (const Bytes& row : picture.rows) pointers.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A 5 x 4 RGB picture with a different colour in every pixel.
PngPicture rgbPicture() {
    PngPicture s;
    s.width = 5;
    s.height = 4;
    for (int y = 0; y < s.height; ++y) {
        Bytes row;
        for (int x = 0; x < s.width; ++x)
            row.insert(row.end(), {std::uint8_t(50 * x), std::uint8_t(60 * y), std::uint8_t(x + y)});
        s.rows.push_back(row);
    }
    return s;
}

// Replaces the IHDR sides of a PNG and mends the chunk's CRC, so only the lie remains.
Bytes withSides(Bytes png, std::uint32_t width, std::uint32_t height) {
    // In a PNG file, the 8-byte signature is followed by IHDR: its length at 8, its type at 12,
    // and then width at 16 and height at 20, big-endian. The 13 data bytes end at 29, where the
    // chunk's CRC sits.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = std::uint8_t(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // The CRC covers the type and the data, 4 + 13 = 17 bytes from offset 12. So the chunk still
    // checks out, and only the sides are false.
    put(29, std::uint32_t(crc32(0, png.data() + 12, 17)));
    return png;
}

// A PNG made chunk by chunk: the signature, then each (type, data) with its length and CRC.
Bytes pngFromChunks(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    // This is the PNG signature. Each chunk is then written as its length, its type, its data and
    // a CRC.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (24 - 8 * i)));
    };
    for (const auto& [type, data] : chunks) {
        put32(std::uint32_t(data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), data.begin(), data.end());
        // As PNG requires, the CRC covers the type and the data but not the length.
        put32(std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
    }
    return out;
}

// 65 bytes that claim an interlaced 16384 x 16384 RGBA picture (a 1 GiB buffer) and carry
// no image data: the IDAT chunk holds an empty zlib stream.
Bytes pngBomb() {
    // IHDR data: width and height 0x4000, big-endian, then bit depth 8, colour type RGBA,
    // compression and filter method 0, and interlace method 1 (Adam7).
    Bytes ihdr = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, 1};
    // 16 bytes is room for zlib's stream of no input. compress shrinks n to the length actually
    // used, and idat is cut to that length.
    Bytes idat(16);
    uLongf n = uLongf(idat.size());
    if (compress(idat.data(), &n, nullptr, 0) != Z_OK)
        ADD_FAILURE() << "zlib could not make the empty stream";
    idat.resize(n);
    return pngFromChunks({{"IHDR", ihdr}, {"IDAT", idat}, {"IEND", {}}});
}

class ZjImagePng : public zjtest::TempDirTest {
protected:
    // Writes the bytes to case.png, reads them with readPNGFile into one image and with
    // readPNGBuffer into the other, and expects equal codes. The file reader's code is returned
    // for the caller to check.
    int readBoth(const Bytes& bytes, zj_Image& fromFile, zj_Image& fromMemory) {
        const std::string name = path("case.png");
        EXPECT_TRUE(zjtest::writeBytes(name, bytes));
        const int fileCode = fromFile.readPNGFile(name);
        EXPECT_EQ(fromMemory.readPNGBuffer(bytes.data(), bytes.size()), fileCode);
        return fileCode;
    }
};

}  // namespace

TEST_F(ZjImagePng, SavedRgbAndRgbaReadBack) {
    zj_Image image(70, 3);  // wider than one buffer side's minimum, so rows are not contiguous
    // Alpha (x * 7 + y) % 256 changes from pixel to pixel, so an RGBA file that lost alpha would
    // show. An RGB file must read back opaque.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 70; ++x) image.setPixel(x, y, x * 3, y * 80, 255 - x, (x * 7 + y) % 256);
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        const std::string name = path(alpha ? "rgba.png" : "rgb.png");
        ASSERT_TRUE(image.savePNG(name, alpha));
        EXPECT_TRUE(zj_Image::isPNGFile(name));
        const Bytes bytes = zjtest::readBytes(name);
        EXPECT_EQ(bytes[25], alpha ? 6 : 2);  // IHDR colour type
        EXPECT_EQ(bytes[24], 8);              // bit depth
        zj_Image fromFile, fromMemory;
        // Both readers must succeed. The pixel checks below split the channels between fromFile
        // and fromMemory.
        ASSERT_EQ(readBoth(bytes, fromFile, fromMemory), 0);
        ASSERT_EQ(fromFile.getWidth(), 70);
        ASSERT_EQ(fromFile.getHeight(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 70; ++x) {
                EXPECT_EQ(fromFile.getRed(x, y), image.getRed(x, y));
                EXPECT_EQ(fromFile.getGreen(x, y), image.getGreen(x, y));
                EXPECT_EQ(fromMemory.getBlue(x, y), image.getBlue(x, y));
                EXPECT_EQ(fromMemory.getAlpha(x, y), alpha ? image.getAlpha(x, y) : 255);
            }
    }
}

TEST_F(ZjImagePng, HandledFormatsConvertToRgba) {
    PngPicture grey;
    grey.width = 3;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{0, 128, 255}};

    // At one bit per pixel, most significant bit first, 1 reads as 255 and 0 as 0. This gives the
    // expected 255, 0, 255, 0, 0, 0, 0, 255, 0, 255 for the ten pixels.
    PngPicture bits = grey;
    bits.width = 10;
    bits.bitDepth = 1;
    bits.rows = {{0xa1, 0x40}};  // 1010 0001 01..

    PngPicture palette;
    palette.width = 4;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    // Index 0 is (10, 20, 30) and index 1 is (40, 50, 60), so the row 1, 0, 1, 7 reads red 40, 10,
    // 40, 0.
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    palette.transparency = {0, 128};  // not applied: alpha stays 255
    palette.rows = {{1, 0, 1, 7}};    // 7 lies beyond the two entries

    struct Case {
        const char* name;
        PngPicture picture;
        std::vector<int> red, green;
    };
    const Case kCases[] = {
        {"grey 8 bits", grey, {0, 128, 255}, {0, 128, 255}},
        {"grey 1 bit", bits, {255, 0, 255, 0, 0, 0, 0, 255, 0, 255}, {255, 0, 255, 0, 0, 0, 0, 255, 0, 255}},
        {"palette 8 bits, index beyond it black", palette, {40, 10, 40, 0}, {50, 20, 50, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_Image fromFile, fromMemory;
        // Each picture is written by libpng and then read by both readers in one step.
        ASSERT_EQ(readBoth(writeWithLibpng(c.picture), fromFile, fromMemory), 0);
        ASSERT_EQ(fromFile.getWidth(), c.picture.width);
        for (int x = 0; x < c.picture.width; ++x) {
            EXPECT_EQ(fromFile.getRed(x, 0), c.red[x]) << x;
            EXPECT_EQ(fromMemory.getGreen(x, 0), c.green[x]) << x;
            EXPECT_EQ(fromFile.getAlpha(x, 0), 255) << x;
        }
    }
}

// The same 5 x 4 picture, written with and without Adam7, must fill the whole 64 x 64 buffer
// identically, padding included.
TEST_F(ZjImagePng, InterlacedFileReadsLikeThePlainOne) {
    PngPicture plain = rgbPicture();
    PngPicture interlaced = plain;
    interlaced.interlaced = true;
    zj_Image a, b, c, d;
    ASSERT_EQ(readBoth(writeWithLibpng(plain), a, b), 0);
    ASSERT_EQ(readBoth(writeWithLibpng(interlaced), c, d), 0);
    EXPECT_EQ(std::memcmp(a.getBufPointer(), c.getBufPointer(), 64 * 64 * 4), 0);
    // (4, 3) lies in an odd row, so only the last Adam7 pass carries it. Its values are 50 * 4 =
    // 200 and 60 * 3 = 180.
    EXPECT_EQ(c.getRed(4, 3), 200);
    EXPECT_EQ(c.getGreen(4, 3), 180);
}

TEST_F(ZjImagePng, UnhandledFormatsGiveTwo) {
    PngPicture deep = rgbPicture();
    deep.bitDepth = 16;
    // At 16 bits each sample takes two bytes, so every row doubles in length. The filler 0x11 only
    // has to make the rows full.
    for (Bytes& row : deep.rows) row.resize(row.size() * 2, 0x11);

    PngPicture greyAlpha;
    greyAlpha.width = 2;
    greyAlpha.height = 2;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {{9, 9, 9, 9}, {9, 9, 9, 9}};

    PngPicture smallPalette;
    smallPalette.width = 3;
    smallPalette.height = 2;
    smallPalette.bitDepth = 4;
    smallPalette.colorType = PNG_COLOR_TYPE_PALETTE;
    smallPalette.palette = {{1, 2, 3}, {4, 5, 6}};
    // At four bits per index, two pixels share a byte, high nibble first, so the first row reads
    // 1, 0, 1.
    smallPalette.rows = {{0x10, 0x10}, {0x01, 0x00}};

    // 16 bits: refused before the image is rebuilt.
    {
        // Both images start at 7 x 7, and one holds a marked pixel, so the test can tell whether
        // the reader rebuilt them.
        zj_Image fromFile(7, 7), fromMemory(7, 7);
        fromFile.setPixel(1, 1, 1, 2, 3);
        EXPECT_EQ(readBoth(writeWithLibpng(deep), fromFile, fromMemory), 2);
        EXPECT_EQ(fromFile.getWidth(), 7);
        EXPECT_EQ(fromFile.getRed(1, 1), 1);
    }
    // Other formats: refused after the header, leaving an all-zero image of the file's size.
    for (const PngPicture* picture : {&greyAlpha, &smallPalette}) {
        zj_Image fromFile(7, 7), fromMemory(7, 7);
        fromFile.fill(1, 1, 1, 1);
        EXPECT_EQ(readBoth(writeWithLibpng(*picture), fromFile, fromMemory), 2);
        EXPECT_EQ(fromFile.getWidth(), picture->width);
        EXPECT_EQ(fromFile.getHeight(), picture->height);
        EXPECT_TRUE(zjtest::allBytesZero(fromFile));
        EXPECT_TRUE(zjtest::allBytesZero(fromMemory));
    }
}

// Only the IHDR sides change, and the CRC stays valid. A zero width and sides beyond libpng's
// limits must give 2, while 100000 x 100000 must reach the image's own buffer bound and give 3.
TEST_F(ZjImagePng, LyingSidesAreRefusedBeforeAllocating) {
    const Bytes good = writeWithLibpng(rgbPicture());
    struct Case {
        const char* name;
        std::uint32_t w, h;
        int code;
    };
    const Case kCases[] = {
        {"zero width", 0, 4, 2},
        {"sides beyond the buffer bound", 100000, 100000, 3},
        {"side beyond libpng's limit", 0x7fffffff, 1, 2},
        {"side beyond 2^31", 0x80000000u, 1, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zj_Image fromFile, fromMemory;
        EXPECT_EQ(readBoth(withSides(good, c.w, c.h), fromFile, fromMemory), c.code);
    }
}

TEST_F(ZjImagePng, DecompressionBombIsRefusedBeforeAllocating) {
    const Bytes bomb = pngBomb();
    // 65 bytes = 8 for the signature, 25 for IHDR, 12 + n for IDAT and 12 for IEND, which sets n,
    // the empty zlib stream, at 8 bytes.
    ASSERT_EQ(bomb.size(), 65u);
    // 16384 * 16384 = 268435456 pixels must exceed the default bound, so code 3 comes from that
    // bound and not from the missing data.
    ASSERT_GT(std::uint64_t(16384) * 16384, zj_Image::getMaxPixels());
    // Refused before the picture is rebuilt: the image still holds what it held.
    zj_Image fromFile(3, 3), fromMemory(3, 3);
    fromFile.setPixel(0, 0, 9, 9, 9);
    fromMemory.setPixel(0, 0, 9, 9, 9);
    EXPECT_EQ(readBoth(bomb, fromFile, fromMemory), 3);
    for (const zj_Image* image : {&fromFile, &fromMemory}) {
        EXPECT_EQ(image->getWidth(), 3);
        EXPECT_EQ(image->getRed(0, 0), 9);
    }
}

TEST_F(ZjImagePng, PixelBoundCanBeLoweredAndRaised) {
    const Bytes bytes = writeWithLibpng(rgbPicture());  // 5 x 4 = 20 pixels
    struct Case {
        std::uint64_t bound;
        int code;
    };
    // Around the picture's 20 pixels, 19 refuses with 3 and 20 reads it. 0 brings back the default
    // bound, and a refused read leaves the image at width 0.
    const Case kCases[] = {{19, 3}, {20, 0}, {0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bound);
        zj_Image::setMaxPixels(c.bound);
        zj_Image fromFile, fromMemory;
        EXPECT_EQ(readBoth(bytes, fromFile, fromMemory), c.code);
        EXPECT_EQ(fromFile.getWidth(), c.code == 0 ? 5 : 0);
    }
    EXPECT_EQ(zj_Image::getMaxPixels(), zj_Image::kDefaultMaxPixels);  // 0 restored it
}

TEST_F(ZjImagePng, MissingFileAndOtherKinds) {
    zj_Image image(3, 3);
    image.setPixel(0, 0, 9, 9, 9);
    // Only a file that cannot be opened gives 1. Bytes without the PNG signature, a null buffer
    // and a 3-byte buffer all give 2.
    EXPECT_EQ(image.readPNGFile(path("absent.png")), 1);
    EXPECT_FALSE(image.loadPNG(path("absent.png")));
    EXPECT_FALSE(zj_Image::isPNGFile(path("absent.png")));
    const Bytes bmp = {'B', 'M', 0, 0, 0, 0};
    ASSERT_TRUE(zjtest::writeBytes(path("bmp.png"), bmp));
    EXPECT_EQ(image.readPNGFile(path("bmp.png")), 2);
    EXPECT_EQ(image.readPNGBuffer(bmp.data(), bmp.size()), 2);
    EXPECT_EQ(image.readPNGBuffer(nullptr), 2);
    EXPECT_EQ(image.readPNGBuffer(bmp.data(), 3), 2);
    // isPNGFile must be false for both the missing file and the BMP bytes.
    EXPECT_FALSE(zj_Image::isPNGFile(path("bmp.png")));
    EXPECT_EQ(image.getRed(0, 0), 9);  // unchanged by all of the above
}

TEST_F(ZjImagePng, SavingAnEmptyImageLeavesTheTargetAlone) {
    // savePNG on an image without pixels must fail without touching the target. The existing
    // keep.png keeps its four bytes, and new.png is never created.
    const std::string name = path("keep.png");
    const Bytes before = {'k', 'e', 'e', 'p'};
    ASSERT_TRUE(zjtest::writeBytes(name, before));
    zj_Image empty;
    EXPECT_FALSE(empty.savePNG(name, true));
    EXPECT_FALSE(empty.savePNG(name, false));
    EXPECT_EQ(zjtest::readBytes(name), before);
    EXPECT_FALSE(empty.savePNG(path("new.png"), false));
    EXPECT_FALSE(std::filesystem::exists(path("new.png")));
    zj_Image image(2, 2);
    // A target in a missing folder must also fail.
    EXPECT_FALSE(image.savePNG(path("no/such/folder.png"), true));
}

TEST_F(ZjImagePng, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
    // A palette file and an interlaced RGB file are cut at every length. Every cut must give 2
    // from both readers, with nothing printed.
    PngPicture palette;
    palette.width = 3;
    palette.height = 2;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{1, 2, 3}, {4, 5, 6}};
    palette.rows = {{0, 1, 0}, {1, 1, 0}};
    PngPicture interlaced = rgbPicture();
    interlaced.interlaced = true;
    testing::internal::CaptureStderr();  // libpng's errors and warnings must not be printed
    for (const PngPicture* picture : {&palette, &interlaced}) {
        const Bytes whole = writeWithLibpng(*picture);
        // Each cut is exactly its length on the heap, so the sanitizer sees any read beyond it.
        zjtest::forEachTruncation(whole, [&](const Bytes& cut) {
            zj_Image fromFile, fromMemory;
            const std::string name = path("cut.png");
            ASSERT_TRUE(zjtest::writeBytes(name, cut));
            EXPECT_EQ(fromFile.readPNGFile(name), 2);
            EXPECT_EQ(fromMemory.readPNGBuffer(cut.data(), cut.size()), 2);
        });
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
