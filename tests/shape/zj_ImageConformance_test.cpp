// Reads every file of the PNG and BMP suites in the shared test data and checks the result
// code for its format and, for the files that read, the pixels: PNGs against what libpng
// decodes on its own, BMPs against the suite's known picture. Skips when the data is absent.
#include "shape/zj_Image.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include <png.h>

#include <gtest/gtest.h>

#include "tests/shape/zj_ImageTestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kImages = fs::path(ZJ_TESTDATA_DIR) / "images";

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// ---- PNG ----------------------------------------------------------------------------------

// Result code by the PngSuite name's format field (colour type digit, letter, bit depth):
// 8-bit RGB, RGBA, grey and palette, and 1-bit grey read; the rest are unhandled.
const std::map<std::string, int> kPngCodeByFormat = {
    {"0g01", 0}, {"0g02", 2}, {"0g04", 2}, {"0g08", 0}, {"0g16", 2}, {"2c08", 0}, {"2c16", 2}, {"3p01", 2},
    {"3p02", 2}, {"3p04", 2}, {"3p08", 0}, {"4a08", 2}, {"4a16", 2}, {"6a08", 0}, {"6a16", 2},
};

// The format field: the four characters after "n" at position 4 (basn0g08, ftbbn2c16,
// ibasn3p08, ...), i.e. the last four characters before the bit depth's end.
std::string pngFormat(const fs::path& file) {
    const std::string stem = file.stem().string();
    return stem.size() >= 4 ? stem.substr(stem.size() - 4) : stem;
}

struct Reference {
    int width = 0, height = 0, colorType = -1, bitDepth = 0;
    std::vector<std::uint8_t> rgba;  // top row first, 4 bytes per pixel
};

void silentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void silentWarning(png_structp, png_const_charp) {}

// libpng's own decoding to 8-bit RGBA through its transforms (palette expansion, grey to RGB,
// low depths to 8 bits, a filler byte where there is no alpha). No gamma is applied.
bool decodeWithLibpng(const fs::path& file, Reference& out) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t>* pixels = &out.rgba;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.colorType = png_get_color_type(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    if (out.colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (out.colorType == PNG_COLOR_TYPE_GRAY && out.bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (!(out.colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (out.bitDepth == 16) png_set_strip_16(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != std::size_t(out.width) * 4) longjmp(png_jmpbuf(png), 1);
    pixels->assign(rowBytes * out.height, 0);
    std::vector<png_bytep> rows(out.height);
    for (int y = 0; y < out.height; ++y) rows[y] = pixels->data() + rowBytes * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

TEST(ZjImageConformance, PngSuite) {
    const fs::path dir = kImages / "png";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no PNG suite at " << dir;
    const std::vector<fs::path> files = filesIn(dir, ".png");
    ASSERT_FALSE(files.empty());
    int read = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto expected = kPngCodeByFormat.find(pngFormat(file));
        ASSERT_NE(expected, kPngCodeByFormat.end()) << "a file whose format the table lacks";

        zj_Image fromFile(3, 3);
        const int code = fromFile.readPNGFile(file.string());
        EXPECT_EQ(code, expected->second);
        // The memory reader agrees byte for byte.
        const zjtest::Bytes bytes = zjtest::readBytes(file.string());
        zj_Image fromMemory(3, 3);
        EXPECT_EQ(fromMemory.readPNGBuffer(bytes.data(), bytes.size()), code);
        ASSERT_EQ(fromMemory.getWidth(), fromFile.getWidth());
        ASSERT_EQ(fromMemory.getHeight(), fromFile.getHeight());
        if (fromFile.getBufPointer()) {
            const std::size_t n =
                std::size_t(fromFile.getBufferSize()->width) * fromFile.getBufferSize()->height * 4;
            EXPECT_EQ(std::memcmp(fromFile.getBufPointer(), fromMemory.getBufPointer(), n), 0);
        }

        Reference ref;
        ASSERT_TRUE(decodeWithLibpng(file, ref));
        if (ref.bitDepth == 16) {
            // Refused before the image is rebuilt.
            EXPECT_EQ(fromFile.getWidth(), 3);
            continue;
        }
        EXPECT_EQ(fromFile.getWidth(), ref.width);
        EXPECT_EQ(fromFile.getHeight(), ref.height);
        if (code != 0) {
            EXPECT_TRUE(zjtest::allBytesZero(fromFile)) << "an unhandled format leaves zero bytes";
            continue;
        }
        ++read;
        // Transparency chunks are not applied, so alpha comes only from RGBA files.
        const bool alpha = ref.colorType == PNG_COLOR_TYPE_RGB_ALPHA;
        int wrong = 0;
        for (int y = 0; y < ref.height; ++y)
            for (int x = 0; x < ref.width; ++x) {
                const std::uint8_t* want = &ref.rgba[(std::size_t(y) * ref.width + x) * 4];
                if (fromFile.getRed(x, y) != want[0] || fromFile.getGreen(x, y) != want[1] ||
                    fromFile.getBlue(x, y) != want[2] || fromFile.getAlpha(x, y) != (alpha ? want[3] : 255))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_GT(read, 20);
}

// ---- BMP ----------------------------------------------------------------------------------

struct BmpExpectation {
    int code;
    int width, height;   // 0 x 0: an empty image
    const char* sameAs;  // a file of the suite that must decode to the very same pixels
    const char* kind;    // "colour", "grey" or "two" (two colours) for the known-layout checks
};

// The BMP suite's good set. The reader takes uncompressed 1-, 4-, 8-, 24- and 32-bit files with
// info headers of 40 bytes or more, bottom-up or top-down (negative height); RLE, bit fields,
// 16-bit pixels and OS/2 headers give 2.
const std::map<std::string, BmpExpectation> kBmpSuite = {
    {"pal1.bmp", {0, 127, 64, nullptr, "two"}},
    {"pal1bg.bmp", {0, 127, 64, nullptr, "two"}},
    {"pal1wb.bmp", {0, 127, 64, "pal1.bmp", "two"}},
    {"pal4.bmp", {0, 127, 64, nullptr, "colour"}},
    {"pal4gs.bmp", {0, 127, 64, nullptr, "grey"}},
    {"pal4rle.bmp", {2, 0, 0, nullptr, nullptr}},
    {"pal8-0.bmp", {0, 127, 64, "pal8.bmp", "colour"}},
    {"pal8.bmp", {0, 127, 64, nullptr, "colour"}},
    {"pal8gs.bmp", {0, 127, 64, nullptr, "grey"}},
    {"pal8nonsquare.bmp", {0, 127, 32, nullptr, nullptr}},
    {"pal8os2.bmp", {2, 0, 0, nullptr, nullptr}},
    {"pal8rle.bmp", {2, 0, 0, nullptr, nullptr}},
    {"pal8topdown.bmp", {0, 127, 64, "pal8.bmp", "colour"}},
    {"pal8v4.bmp", {0, 127, 64, "pal8.bmp", "colour"}},
    {"pal8v5.bmp", {0, 127, 64, "pal8.bmp", "colour"}},
    {"pal8w124.bmp", {0, 124, 61, nullptr, nullptr}},
    {"pal8w125.bmp", {0, 125, 62, nullptr, nullptr}},
    {"pal8w126.bmp", {0, 126, 63, nullptr, nullptr}},
    {"rgb16-565.bmp", {2, 0, 0, nullptr, nullptr}},
    {"rgb16-565pal.bmp", {2, 0, 0, nullptr, nullptr}},
    {"rgb16.bmp", {2, 0, 0, nullptr, nullptr}},
    {"rgb16bfdef.bmp", {2, 0, 0, nullptr, nullptr}},
    {"rgb24.bmp", {0, 127, 64, nullptr, "colour"}},
    {"rgb24pal.bmp", {0, 127, 64, "rgb24.bmp", "colour"}},
    {"rgb32.bmp", {0, 127, 64, "rgb24.bmp", "colour"}},
    {"rgb32bf.bmp", {2, 0, 0, nullptr, nullptr}},
    {"rgb32bfdef.bmp", {2, 0, 0, nullptr, nullptr}},
};

bool samePixels(const zj_Image& a, const zj_Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return false;
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp(a.getBufPointer() + a.pixelOffset(0, y), b.getBufPointer() + b.pixelOffset(0, y),
                        std::size_t(a.getWidth()) * 4) != 0)
            return false;
    return true;
}

// Mean absolute difference per channel between two pictures of one size.
double meanDifference(const zj_Image& a, const zj_Image& b) {
    double sum = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            sum += std::abs(a.getRed(x, y) - b.getRed(x, y)) + std::abs(a.getGreen(x, y) - b.getGreen(x, y)) +
                   std::abs(a.getBlue(x, y) - b.getBlue(x, y));
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

TEST(ZjImageConformance, BmpSuiteGoodSet) {
    const fs::path dir = kImages / "bmp";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no BMP suite at " << dir;
    const std::vector<fs::path> files = filesIn(dir, ".bmp");
    ASSERT_FALSE(files.empty());

    zj_Image truth;  // the suite's picture in full colour
    ASSERT_EQ(truth.readBMPFile((dir / "rgb24.bmp").string()), 0);

    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const auto found = kBmpSuite.find(name);
        ASSERT_NE(found, kBmpSuite.end()) << "a file the table lacks";
        const BmpExpectation& want = found->second;

        zj_Image fromFile(3, 3);
        EXPECT_EQ(fromFile.readBMPFile(file.string()), want.code);
        const zjtest::Bytes bytes = zjtest::readBytes(file.string());
        zj_Image fromMemory(3, 3);
        EXPECT_EQ(fromMemory.readBMPBuffer(bytes.data(), bytes.size()), want.code);
        EXPECT_EQ(fromFile.getWidth(), want.width);
        EXPECT_EQ(fromFile.getHeight(), want.height);
        if (want.width == 0) {
            EXPECT_EQ(fromFile.getBufPointer(), nullptr);
            continue;
        }
        EXPECT_TRUE(samePixels(fromFile, fromMemory));

        if (want.sameAs) {
            zj_Image other;
            ASSERT_EQ(other.readBMPFile((dir / want.sameAs).string()), 0);
            EXPECT_TRUE(samePixels(fromFile, other)) << "differs from " << want.sameAs;
        }
        // The suite's picture: colour bands with the white "BMP" lettering across the middle,
        // opaque, black along the bottom left; the colour files start red at the top left.
        for (int y = 0; y < fromFile.getHeight(); ++y)
            for (int x = 0; x < fromFile.getWidth(); ++x) ASSERT_EQ(fromFile.getAlpha(x, y), 255);
        if (!want.kind) {
            EXPECT_EQ(fromFile.getRed(0, 0), 255);  // the narrower files still start red
            EXPECT_EQ(fromFile.getGreen(0, 0), 0);
            continue;
        }
        const std::string kind = want.kind;
        if (kind == "colour") {
            EXPECT_EQ(fromFile.getRed(0, 0), 255);
            EXPECT_EQ(fromFile.getGreen(0, 0), 0);
            EXPECT_EQ(fromFile.getBlue(0, 0), 0);
            EXPECT_EQ(fromFile.getRed(0, 63), 0);
            EXPECT_EQ(fromFile.getRed(63, 32), 255);
            EXPECT_EQ(fromFile.getBlue(63, 32), 255);
            // The 8-bit reductions stay close to the full-colour picture (mean 13 levels); a
            // palette misplaced by a single entry is off by 45 levels or more.
            if (name != "pal4.bmp") {
                EXPECT_LT(meanDifference(fromFile, truth), 20.0);
            }
        } else if (kind == "grey") {
            for (int y = 0; y < fromFile.getHeight(); ++y)
                for (int x = 0; x < fromFile.getWidth(); ++x) {
                    ASSERT_EQ(fromFile.getRed(x, y), fromFile.getGreen(x, y));
                    ASSERT_EQ(fromFile.getRed(x, y), fromFile.getBlue(x, y));
                }
            EXPECT_EQ(fromFile.getRed(0, 63), 0);
            EXPECT_EQ(fromFile.getRed(63, 32), 255);
        } else {
            // Two colours only, and the top and bottom rows differ.
            std::map<int, int> colours;
            for (int y = 0; y < fromFile.getHeight(); ++y)
                for (int x = 0; x < fromFile.getWidth(); ++x)
                    ++colours[fromFile.getRed(x, y) << 16 | fromFile.getGreen(x, y) << 8 |
                              fromFile.getBlue(x, y)];
            EXPECT_EQ(colours.size(), 2u);
            EXPECT_NE(fromFile.getBlue(0, 0), fromFile.getBlue(0, 63));
        }
    }
}

}  // namespace
