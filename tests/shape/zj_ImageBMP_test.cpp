/*
 * Checks the BMP reader and writer of zj_Image. BmpFile builds each case as bytes, which are read
 * both from a temporary file by readBMPFile and from memory by the sized readBMPBuffer; the two
 * must agree on the result code and on the picture. The codes seen here are 0 for success, 1 when
 * the writer cannot create its file, 2 for bad or truncated data, and 3 for sides beyond the
 * largest buffer. Pixels sit in a buffer that can be larger than the picture, four bytes each, and
 * the tests check bottom-up and top-down row order, every depth the reader takes, and reads that
 * never pass the end of the data.
 */
#include "shape/zj_Image.h"

#include <climits>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/shape/zj_ImageTestFiles.h"

using zjtest::BmpFile;
using zjtest::Bytes;

namespace {

class ZjImageBmp : public zjtest::TempDirTest {
protected:
    // Reads the bytes through the file reader and the sized memory reader; both must agree.
    int readBoth(const Bytes& bytes, zj_Image& fromFile, zj_Image& fromMemory) {
        // Every call writes to the same name, so each case overwrites the last one's file. The
        // file reader's code is returned after the memory reader's code has been checked against
        // it.
        const std::string name = path("case.bmp");
        EXPECT_TRUE(zjtest::writeBytes(name, bytes));
        const int fileCode = fromFile.readBMPFile(name);
        const int memoryCode = fromMemory.readBMPBuffer(bytes.data(), bytes.size());
        EXPECT_EQ(fileCode, memoryCode);
        return fileCode;
    }
};

// Two palette entries (black, then pure red), as blue, green, red, reserved.
const Bytes kBlackRedPalette = {0, 0, 0, 0, 0, 0, 255, 0};

// A 3 x 2 24-bit file: bottom row (y = 1) first, each row 9 bytes + 3 padding bytes.
BmpFile make24BitFile() {
    BmpFile s;
    s.width = 3;
    s.height = 2;
    // Rows are 12 bytes because 3 pixels × 3 bytes = 9 are padded to a multiple of 4; bytes go
    // blue, green, red, so the first pixel of y = 1 is red 3, green 2, blue 1.
    s.rows = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,  // y = 1: (3,2,1) (6,5,4) (9,8,7)
        10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0,  // y = 0
    };
    return s;
}

// The same file with its rows stored top row first: the height negated, the rows reversed.
BmpFile topDownTwin(const BmpFile& s) {
    BmpFile twin = s;
    twin.height = -s.height;
    const std::size_t rowSize = std::size_t(zj_Image::calcBMPRowSize(s.bitsPerPixel, s.width));
    twin.rows.clear();
    // Copies the stored rows from last to first, each whole with its padding; the source must be
    // bottom-up, with a positive height.
    for (int i = s.height - 1; i >= 0; --i)
        twin.rows.insert(twin.rows.end(), s.rows.begin() + rowSize * std::size_t(i),
                         s.rows.begin() + rowSize * std::size_t(i + 1));
    return twin;
}

// Same size and the same four bytes in every picture pixel.
bool samePicture(const zj_Image& a, const zj_Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || !a.getBufPointer() ||
        !b.getBufPointer())
        return false;
    // Compares one row at a time through pixelOffset, so only the picture's width is compared and
    // spare buffer pixels beyond it are ignored.
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp(a.getBufPointer() + a.pixelOffset(0, y), b.getBufPointer() + b.pixelOffset(0, y),
                        std::size_t(a.getWidth()) * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST(ZjImageBmpRows, RowSizeIsPaddedToFourBytes) {
    struct Case {
        int bpp, width;
        std::int64_t size;
    };
    // A row is width × bits rounded up to whole bytes, then padded to a multiple of 4: 1 bit × 33
    // = 33 bits, which is 5 bytes padded to 8, and 24 bits × 3 = 9 bytes padded to 12. Depths of
    // 16, 2 and 0 give -1.
    const Case kCases[] = {
        {1, 3, 4},   {1, 32, 4},  {1, 33, 8},  {4, 3, 4},   {4, 9, 8},  {8, 5, 8},
        {24, 3, 12}, {24, 4, 12}, {32, 3, 12}, {16, 3, -1}, {2, 3, -1}, {0, 3, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, width " << c.width);
        EXPECT_EQ(zj_Image::calcBMPRowSize(c.bpp, c.width), c.size);
    }
}

TEST_F(ZjImageBmp, SavedWithoutAlphaIs78BytesAndReadsBack) {
    zj_Image image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.setPixel(x, y, 40 * x, 100 + y, 7 * x + y, 10);
    const std::string name = path("plain.bmp");
    ASSERT_TRUE(image.saveBMP(name, false));

    const Bytes bytes = zjtest::readBytes(name);
    // The 54 header bytes plus two 12-byte rows make 78, the same size that is stored at offset 2.
    ASSERT_EQ(bytes.size(), 78u);
    EXPECT_EQ(bytes[2] | bytes[3] << 8 | bytes[4] << 16 | bytes[5] << 24, 78);
    // Offsets 10, 14 and 28 are the standard header's data offset, info header size and bits per
    // pixel.
    EXPECT_EQ(bytes[10], 54);
    EXPECT_EQ(bytes[14], 40);
    EXPECT_EQ(bytes[28], 24);
    // Bottom row first, blue green red, then three zero bytes of padding.
    EXPECT_EQ(bytes[54], 1);    // blue of (0, 1)
    EXPECT_EQ(bytes[55], 101);  // green
    EXPECT_EQ(bytes[56], 0);    // red
    // Bytes 63 to 65 pad the first stored row (54 + 9 pixel bytes), so the second row, y = 0,
    // starts at 66.
    EXPECT_EQ(bytes[63], 0);
    EXPECT_EQ(bytes[65], 0);
    EXPECT_EQ(bytes[66], 0);  // blue of (0, 0)

    zj_Image back;
    ASSERT_EQ(back.readBMPFile(name), 0);
    ASSERT_EQ(back.getWidth(), 3);
    ASSERT_EQ(back.getHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(back.getRed(x, y), image.getRed(x, y));
            EXPECT_EQ(back.getGreen(x, y), image.getGreen(x, y));
            EXPECT_EQ(back.getBlue(x, y), image.getBlue(x, y));
            // Saved without alpha, every pixel reads back opaque, although each was given alpha
            // 10.
            EXPECT_EQ(back.getAlpha(x, y), 255);
        }
}

TEST_F(ZjImageBmp, AlphaIsStoredInvertedInTheFourthByte) {
    zj_Image image(2, 1);
    image.setPixel(0, 0, 1, 2, 3, 200);
    image.setPixel(1, 0, 4, 5, 6, 0);
    const std::string name = path("alpha.bmp");
    ASSERT_TRUE(image.saveBMP(name, true));
    const Bytes bytes = zjtest::readBytes(name);
    // Two 4-byte pixels fill the row exactly, so there is no padding: 54 + 8.
    ASSERT_EQ(bytes.size(), 54u + 8u);
    EXPECT_EQ(bytes[28], 32);
    // Byte 57 is pixel 0's fourth byte, 255 - 200 = 55; pixel 1's alpha 0 is stored as 255 at byte
    // 61.
    EXPECT_EQ(bytes[57], 55);
    EXPECT_EQ(bytes[61], 255);

    zj_Image back;
    ASSERT_EQ(back.readBMPBuffer(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(back.getAlpha(0, 0), 200);
    EXPECT_EQ(back.getAlpha(1, 0), 0);
    EXPECT_EQ(back.getBlue(1, 0), 6);
}

TEST_F(ZjImageBmp, PaletteDepthsDecodeMostSignificantBitsFirst) {
    struct Case {
        const char* name;
        int bpp;
        Bytes palette;
        Bytes row;
        int red[3];
    };
    Bytes sixteen;
    // Entry i has red i × 10, with the bytes in blue, green, red, reserved order.
    for (int i = 0; i < 16; ++i) sixteen.insert(sixteen.end(), {0, 0, std::uint8_t(i * 10), 0});
    Bytes full;
    for (int i = 0; i < 256; ++i) full.insert(full.end(), {0, 0, std::uint8_t(i), 0});
    // 0xa0 is bits 1010 0000, so pixels 0 and 2 take entry 1 (red 255). 0x3c 0x50 gives nibbles 3,
    // 12 and 5, which are red 30, 120 and 50.
    const Case kCases[] = {
        {"1 bit: set bits are the second entry (red)", 1, kBlackRedPalette, {0xa0, 0, 0, 0}, {255, 0, 255}},
        {"4 bits: high nibble first", 4, sixteen, {0x3c, 0x50, 0, 0}, {30, 120, 50}},
        {"8 bits: one index per byte", 8, full, {7, 200, 255, 0}, {7, 200, 255}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        BmpFile s;
        s.width = 3;
        s.height = 1;
        s.bitsPerPixel = std::uint16_t(c.bpp);
        s.palette = c.palette;
        s.rows = c.row;  // rows of a 3-pixel-wide 1-, 4- or 8-bit file are 4 bytes
        zj_Image fromFile, fromMemory;
        ASSERT_EQ(readBoth(s.build(), fromFile, fromMemory), 0);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(fromFile.getRed(x, 0), c.red[x]);
            EXPECT_EQ(fromMemory.getRed(x, 0), c.red[x]);
            EXPECT_EQ(fromFile.getGreen(x, 0), 0);
            EXPECT_EQ(fromFile.getAlpha(x, 0), 255);
        }
    }
}

TEST_F(ZjImageBmp, TrueColourRowsAreTakenBottomUp) {
    zj_Image fromFile, fromMemory;
    ASSERT_EQ(readBoth(make24BitFile().build(), fromFile, fromMemory), 0);
    for (const zj_Image* image : {&fromFile, &fromMemory}) {
        // Red 30 and blue 10 come from the second stored row, because stored row 0 is picture row
        // y = 1.
        EXPECT_EQ(image->getRed(0, 0), 30);
        EXPECT_EQ(image->getBlue(0, 0), 10);
        EXPECT_EQ(image->getRed(2, 0), 90);
        EXPECT_EQ(image->getRed(0, 1), 3);
        EXPECT_EQ(image->getGreen(1, 1), 5);
        EXPECT_EQ(image->getAlpha(2, 1), 255);
    }
}

TEST_F(ZjImageBmp, TrueColourRowsStartAtTheDataOffset) {
    // A gap (here a palette that 24-bit files may carry) between the headers and the rows.
    BmpFile s = make24BitFile();
    // Moves the rows 16 bytes away from the end of the headers, so the rows have to be found
    // through the data offset.
    s.palette = Bytes(16, 0xee);
    zj_Image fromFile, fromMemory;
    ASSERT_EQ(readBoth(s.build(), fromFile, fromMemory), 0);
    EXPECT_EQ(fromFile.getRed(0, 0), 30);
    EXPECT_EQ(fromMemory.getRed(0, 1), 3);
}

TEST_F(ZjImageBmp, InfoHeadersOfEverySizeKeepThePaletteAfterThem) {
    // OS/2 2.x (16 and 64 bytes), V4 (108) and V5 (124): the palette follows the whole info
    // header. In the 16-byte header the palette's first entry sits where the 40-byte header
    // keeps its compression field, so reading that field there would refuse the file.
    for (std::uint32_t infoSize : {16u, 40u, 64u, 108u, 124u}) {
        SCOPED_TRACE(infoSize);
        BmpFile s;
        s.width = 2;
        s.height = 1;
        s.bitsPerPixel = 8;
        s.infoSize = infoSize;
        // Entry 0 is blue 9, green 8, red 7 and entry 1 is blue 30, green 20, red 10; pixel 0 uses
        // index 1 and pixel 1 uses index 0.
        s.palette = {9, 8, 7, 0, 30, 20, 10, 0};
        s.rows = {1, 0, 0, 0};
        zj_Image fromFile, fromMemory;
        ASSERT_EQ(readBoth(s.build(), fromFile, fromMemory), 0);
        EXPECT_EQ(fromFile.getRed(0, 0), 10);
        EXPECT_EQ(fromFile.getBlue(0, 0), 30);
        EXPECT_EQ(fromMemory.getRed(1, 0), 7);
    }
}

TEST_F(ZjImageBmp, ShortOs2HeaderFileSmallerThanTheLongHeaderReads) {
    // A 1 x 1 true-colour file with the 16-byte header is 34 bytes: fewer than the 54 bytes
    // of the 40-byte header's files.
    BmpFile s;
    s.infoSize = 16;
    s.rows = {10, 20, 30, 0};
    const Bytes bytes = s.build();
    // 14 file header bytes, 16 info header bytes and one padded 4-byte row add up to 34.
    ASSERT_EQ(bytes.size(), 34u);
    zj_Image fromFile, fromMemory;
    ASSERT_EQ(readBoth(bytes, fromFile, fromMemory), 0);
    EXPECT_EQ(fromFile.getRed(0, 0), 30);
    EXPECT_EQ(fromMemory.getBlue(0, 0), 10);
    EXPECT_EQ(fromMemory.getAlpha(0, 0), 255);
    // Cut inside the header: refused, never read beyond the end.
    for (std::size_t n : {std::size_t(26), std::size_t(29)}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(readBoth(Bytes(bytes.begin(), bytes.begin() + n), fromFile, fromMemory), 2);
    }
}

TEST_F(ZjImageBmp, IndexBeyondThePaletteIsOpaqueBlack) {
    BmpFile s;
    s.width = 3;
    s.height = 1;
    s.bitsPerPixel = 8;
    s.palette = kBlackRedPalette;  // two entries only
    // Indices 5 and 255 lie past the two entries, so they read as opaque black instead of being
    // read past the palette.
    s.rows = {1, 5, 255, 0};
    zj_Image fromFile, fromMemory;
    ASSERT_EQ(readBoth(s.build(), fromFile, fromMemory), 0);
    for (const zj_Image* image : {&fromFile, &fromMemory}) {
        EXPECT_EQ(image->getRed(0, 0), 255);
        for (int x = 1; x < 3; ++x) {
            EXPECT_EQ(image->getRed(x, 0), 0);
            EXPECT_EQ(image->getBlue(x, 0), 0);
            EXPECT_EQ(image->getAlpha(x, 0), 255);
        }
    }
}

TEST_F(ZjImageBmp, PaletteIsReadOnlyUpToTheEntriesTheDepthAllows) {
    // The offset leaves room for 300 entries; an 8-bit file uses 256 of them, a 1-bit file 2.
    Bytes room;
    for (int i = 0; i < 300; ++i) room.insert(room.end(), {0, std::uint8_t(i), std::uint8_t(i % 256), 0});
    for (int bpp : {1, 8}) {
        SCOPED_TRACE(bpp);
        BmpFile s;
        s.width = 1;
        s.height = 1;
        s.bitsPerPixel = std::uint16_t(bpp);
        s.palette = room;
        // The pixel picks the last entry the depth allows: index 255 for 8 bits, and the top bit
        // 0x80 (index 1) for 1 bit. Green holds the index, so green 255 or 1 shows the right entry
        // was read out of the 300 given.
        s.rows = {std::uint8_t(bpp == 8 ? 255 : 0x80), 0, 0, 0};
        zj_Image fromFile, fromMemory;
        ASSERT_EQ(readBoth(s.build(), fromFile, fromMemory), 0);
        EXPECT_EQ(fromFile.getGreen(0, 0), bpp == 8 ? 255 : 1);
        EXPECT_EQ(fromMemory.getGreen(0, 0), bpp == 8 ? 255 : 1);
    }
}

TEST_F(ZjImageBmp, MalformedHeadersGiveTheFailureCode) {
    struct Case {
        const char* name;
        BmpFile file;
        int code;
    };
    std::vector<Case> cases;
    // Each case starts from the valid 3 x 2 24-bit file and changes one thing, so the named change
    // alone must cause the refusal.
    auto add = [&](const char* name, int code, auto change) {
        BmpFile s = make24BitFile();
        change(s);
        cases.push_back({name, s, code});
    };
    add("16 bits per pixel", 2, [](BmpFile& s) { s.bitsPerPixel = 16; });
    add("2 bits per pixel", 2, [](BmpFile& s) {
        s.bitsPerPixel = 2;
        s.palette = Bytes(16, 0);
    });
    add("RLE8 compression", 2, [](BmpFile& s) {
        s.bitsPerPixel = 8;
        s.compression = 1;
        s.palette = kBlackRedPalette;
    });
    // RLE files may not be top-down; such a file is bad data like any compressed one.
    add("top-down RLE8", 2, [](BmpFile& s) {
        s.bitsPerPixel = 8;
        s.compression = 1;
        s.palette = kBlackRedPalette;
        s.height = -2;
    });
    add("top-down RLE4", 2, [](BmpFile& s) {
        s.bitsPerPixel = 4;
        s.compression = 2;
        s.palette = kBlackRedPalette;
        s.height = -2;
    });
    add("top-down bit fields", 2, [](BmpFile& s) {
        s.bitsPerPixel = 32;
        s.compression = 3;
        s.rows.resize(24);
        s.height = -2;
    });
    add("bit fields at 32 bits", 2, [](BmpFile& s) {
        s.bitsPerPixel = 32;
        s.compression = 3;
        s.rows.resize(24);
    });
    add("offset below 54, palette depth", 2, [](BmpFile& s) {
        s.bitsPerPixel = 8;
        s.palette = kBlackRedPalette;
        s.dataOffset = 50;
    });
    add("offset below 54, true colour", 2, [](BmpFile& s) { s.dataOffset = 20; });
    add("zero width", 2, [](BmpFile& s) { s.width = 0; });
    add("negative width", 2, [](BmpFile& s) { s.width = -3; });
    add("OS/2 core header", 2, [](BmpFile& s) { s.infoSize = 12; });
    add("info header shorter than OS/2 2.x", 2, [](BmpFile& s) { s.infoSize = 15; });
    add("rows cut short", 2, [](BmpFile& s) { s.rows.resize(s.rows.size() - 1); });
    add("height larger than the rows", 2, [](BmpFile& s) { s.height = 3; });
    add("top-down rows cut short", 2, [](BmpFile& s) {
        s.height = -2;
        s.rows.resize(s.rows.size() - 1);
    });
    add("top-down height larger than the rows", 2, [](BmpFile& s) { s.height = -3; });
    // Within the buffer bound but far beyond the file: refused before the picture is made.
    add("tall top-down file in a tiny file", 2, [](BmpFile& s) { s.height = -100000; });
    // 100000 rows still fit the buffer bound and fail as bad data (2); 200000 rows exceed it and
    // give 3, as do the extreme int heights below.
    add("top-down side beyond the largest buffer", 3, [](BmpFile& s) { s.height = -200000; });
    add("height -INT_MAX", 3, [](BmpFile& s) { s.height = -INT_MAX; });
    add("height INT_MIN", 3, [](BmpFile& s) { s.height = INT_MIN; });
    add("height INT_MAX", 3, [](BmpFile& s) { s.height = INT_MAX; });
    // The 1087 case shows a side of 100000 is within the buffer bound on its own, yet here the
    // code is 3: the two sides together are too large.
    add("huge sides in a tiny file", 3, [](BmpFile& s) {
        s.width = 100000;
        s.height = 100000;
    });
    add("side beyond the largest buffer", 3, [](BmpFile& s) {
        s.width = 200000;
        s.height = 1;
    });
    add("width near INT_MAX", 3, [](BmpFile& s) { s.width = 0x7fffffff; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_Image fromFile, fromMemory;
        EXPECT_EQ(readBoth(c.file.build(), fromFile, fromMemory), c.code);
        // Every header refusal comes before the picture is made.
        EXPECT_EQ(fromFile.getBufPointer(), nullptr);
        EXPECT_EQ(fromMemory.getBufPointer(), nullptr);
    }
    // The data offset at byte 10 is set just past the 78-byte file and to the largest 32-bit
    // value; both are refused as bad data.
    for (std::uint32_t offset : {79u, 0xffffffffu}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset << " beyond a 78-byte file");
        Bytes bytes = make24BitFile().build();
        zjtest::putLE(bytes, 10, offset, 4);
        zj_Image fromFile, fromMemory;
        EXPECT_EQ(readBoth(bytes, fromFile, fromMemory), 2);
    }
}

TEST_F(ZjImageBmp, ZeroHeightGivesSuccessAndAnEmptyImage) {
    BmpFile s = make24BitFile();
    s.height = 0;
    // The images start at 5 x 5, so the test shows that a zero-height read drops the old picture.
    zj_Image fromFile(5, 5), fromMemory(5, 5);
    EXPECT_EQ(readBoth(s.build(), fromFile, fromMemory), 0);
    EXPECT_EQ(fromFile.getBufPointer(), nullptr);
    EXPECT_EQ(fromMemory.getBufPointer(), nullptr);
    EXPECT_EQ(fromMemory.getWidth(), 0);
}

TEST_F(ZjImageBmp, TopDownFilesReadAsTheirBottomUpTwinsAtEveryDepth) {
    struct Case {
        int bpp, width, height;
    };
    const Case kCases[] = {
        {1, 13, 5},
        {4, 7, 4},
        {8, 5, 3},
        {24, 6, 4},
        {32, 3, 5},
        // Rows of 3000 bytes: the file reader takes them in several chunks.
        {8, 3000, 120},
        {24, 1000, 200},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, " << c.width << " x " << c.height);
        BmpFile s;
        s.width = c.width;
        s.height = c.height;
        s.bitsPerPixel = std::uint16_t(c.bpp);
        // Palette depths get a full palette of 2^bpp entries that all differ, so a wrong index
        // shows as a wrong colour.
        if (c.bpp <= 8)
            for (int i = 0; i < (1 << c.bpp); ++i)
                s.palette.insert(s.palette.end(),
                                 {std::uint8_t(i * 7), std::uint8_t(255 - i), std::uint8_t(i), 0});
        const std::size_t rowSize = std::size_t(zj_Image::calcBMPRowSize(c.bpp, c.width));
        s.rows.resize(rowSize * std::size_t(c.height));
        // The pattern changes from byte to byte and from row to row, padding included, so a
        // misplaced or reordered row changes the picture.
        for (std::size_t i = 0; i < s.rows.size(); ++i) s.rows[i] = std::uint8_t(i * 37 + 11 + i / rowSize);
        const BmpFile twin = topDownTwin(s);

        zj_Image upFile, upMemory, downFile, downMemory;
        ASSERT_EQ(readBoth(s.build(), upFile, upMemory), 0);
        ASSERT_EQ(readBoth(twin.build(), downFile, downMemory), 0);
        ASSERT_EQ(downFile.getWidth(), c.width);
        ASSERT_EQ(downFile.getHeight(), c.height);
        EXPECT_TRUE(samePicture(upMemory, upFile));
        EXPECT_TRUE(samePicture(downFile, upFile));
        EXPECT_TRUE(samePicture(downMemory, upFile));

        // The top-down file's first row is the picture's top row (y = 0), its last the bottom.
        for (int y : {0, c.height - 1}) {
            // The expected red comes from the top-down bytes, not from the reader: the first
            // pixel's stored red for true colour, or for 1, 4 and 8 bits its palette index (top
            // bit, high nibble or whole byte) looked up in s.palette.
            const std::uint8_t* row = &twin.rows[rowSize * std::size_t(y)];
            int red = row[2];
            if (c.bpp <= 8) {
                const int index = c.bpp == 1 ? row[0] >> 7 : c.bpp == 4 ? row[0] >> 4 : row[0];
                red = s.palette[std::size_t(index) * 4 + 2];
            }
            EXPECT_EQ(downFile.getRed(0, y), red) << "y = " << y;
            EXPECT_EQ(downMemory.getRed(0, y), red) << "y = " << y;
        }
    }
}

TEST(ZjImageBmpSuite, TopDownFileHasThePixelsOfItsBottomUpTwin) {
    const std::filesystem::path dir = std::filesystem::path(ZJ_TESTDATA_DIR) / "images" / "bmp";
    const std::string topDown = (dir / "pal8topdown.bmp").string();
    const std::string bottomUp = (dir / "pal8.bmp").string();
    if (!std::filesystem::exists(topDown) || !std::filesystem::exists(bottomUp))
        GTEST_SKIP() << "no BMP suite at " << dir;
    zj_Image truth;
    ASSERT_EQ(truth.readBMPFile(bottomUp), 0);
    zj_Image fromFile;
    ASSERT_EQ(fromFile.readBMPFile(topDown), 0);
    EXPECT_EQ(fromFile.getWidth(), 127);
    EXPECT_EQ(fromFile.getHeight(), 64);
    EXPECT_TRUE(samePicture(fromFile, truth));
    const Bytes bytes = zjtest::readBytes(topDown);
    zj_Image sized, unsized;
    ASSERT_EQ(sized.readBMPBuffer(bytes.data(), bytes.size()), 0);
    // readBMPBuffer without a size is also accepted for a whole, well-formed file.
    ASSERT_EQ(unsized.readBMPBuffer(bytes.data()), 0);
    EXPECT_TRUE(samePicture(sized, truth));
    EXPECT_TRUE(samePicture(unsized, truth));
    // The suite's picture starts red at the top left and is black at the bottom left.
    EXPECT_EQ(fromFile.getRed(0, 0), 255);
    EXPECT_EQ(fromFile.getGreen(0, 0), 0);
    EXPECT_EQ(fromFile.getRed(0, 63), 0);
}

TEST_F(ZjImageBmp, MissingFileEmptyNameAndNullBytes) {
    zj_Image image(4, 4);
    EXPECT_EQ(image.readBMPFile(path("absent.bmp")), 2);  // the signature test runs first
    EXPECT_EQ(image.getBufPointer(), nullptr);
    image.create(4, 4);
    // An empty name and a null buffer both return 0 and leave the image empty, while a missing
    // file gives 2.
    EXPECT_EQ(image.readBMPFile(""), 0);
    EXPECT_EQ(image.getBufPointer(), nullptr);
    image.create(4, 4);
    EXPECT_EQ(image.readBMPBuffer(nullptr), 0);
    EXPECT_EQ(image.readBMPBuffer(nullptr, 100), 0);
    EXPECT_EQ(image.getBufPointer(), nullptr);

    const Bytes notBmp = {'P', 'K', 3, 4};
    ASSERT_TRUE(zjtest::writeBytes(path("zip.bmp"), notBmp));
    EXPECT_EQ(image.readBMPFile(path("zip.bmp")), 2);
    EXPECT_EQ(image.readBMPBuffer(notBmp.data(), notBmp.size()), 2);
    EXPECT_FALSE(image.loadBMP(path("zip.bmp")));
    EXPECT_FALSE(zj_Image::isBMPFile(path("zip.bmp")));
    EXPECT_FALSE(zj_Image::isBMPFile(path("absent.bmp")));
    EXPECT_FALSE(zj_Image::isBMPSignature(nullptr));
    const unsigned char bm[] = {'B', 'M'};
    EXPECT_TRUE(zj_Image::isBMPSignature(bm));
    // With a length of 1 the answer is false: both signature bytes must be present.
    EXPECT_FALSE(zj_Image::isBMPSignature(bm, 1));
}

TEST_F(ZjImageBmp, WriterRefusesEmptyImagesAndUncreatableFiles) {
    zj_Image empty;
    EXPECT_EQ(empty.writeBMPFile(path("empty.bmp"), false), 2);
    // An image with no buffer is refused with 2 before any file is created.
    EXPECT_FALSE(std::filesystem::exists(path("empty.bmp")));
    zj_Image image(2, 2);
    // A path in a folder that does not exist cannot be opened, which gives 1 from writeBMPFile and
    // false from saveBMP.
    EXPECT_EQ(image.writeBMPFile(path("no/such/folder.bmp"), false), 1);
    EXPECT_FALSE(image.saveBMP(path("no/such/folder.bmp"), true));
}

TEST_F(ZjImageBmp, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
    // Palette and true-colour files; each cut copy lives in a buffer of exactly its length,
    // so the sanitizer build catches any read beyond it.
    BmpFile palette;
    palette.width = 5;
    palette.height = 3;
    palette.bitsPerPixel = 4;
    palette.palette = Bytes(16 * 4, 0x55);
    palette.rows = Bytes(12, 0x12);
    BmpFile os2 = palette;
    os2.infoSize = 16;
    // Five files: bottom-up and top-down, true colour and 4-bit palette, and a palette file with
    // the 16-byte info header.
    for (const Bytes& whole : {make24BitFile().build(), palette.build(), os2.build(),
                               topDownTwin(make24BitFile()).build(), topDownTwin(palette).build()}) {
        zj_Image check;
        // Each whole file must read first, so every failure below comes from the cut alone.
        ASSERT_EQ(check.readBMPBuffer(whole.data(), whole.size()), 0);
        zjtest::forEachTruncation(whole, [&](const Bytes& cut) {
            zj_Image fromFile, fromMemory;
            const std::string name = path("cut.bmp");
            ASSERT_TRUE(zjtest::writeBytes(name, cut));
            EXPECT_EQ(fromFile.readBMPFile(name), 2);
            // An empty cut passes a null pointer, which the memory reader answers with 0 as in the
            // earlier test; the file reader still gives 2 for an empty file.
            EXPECT_EQ(fromMemory.readBMPBuffer(cut.empty() ? nullptr : cut.data(), cut.size()),
                      cut.empty() ? 0 : 2);
        });
    }
}

TEST_F(ZjImageBmp, TrueColourRowsOfEveryWidthConvertEachPixel) {
    // Rows go several pixels at a time with a pixel-by-pixel tail, so widths from 1 up past
    // a few whole groups, with every byte different, check each pixel's own bytes; 64 and 128
    // are as wide as their buffers, whose 32-bit rows are read in place.
    std::vector<int> widths;
    for (int w = 1; w <= 21; ++w) widths.push_back(w);
    widths.insert(widths.end(), {64, 128});
    for (int bpp : {24, 32})
        for (int width : widths) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, width " << width);
            BmpFile s;
            s.width = width;
            s.height = 2;
            s.bitsPerPixel = std::uint16_t(bpp);
            const std::size_t rowSize = std::size_t(zj_Image::calcBMPRowSize(bpp, width));
            s.rows.resize(rowSize * 2);
            // Byte i holds i × 37 + 11, so neighbouring bytes differ and a channel taken from the
            // wrong byte fails.
            for (std::size_t i = 0; i < s.rows.size(); ++i) s.rows[i] = std::uint8_t(i * 37 + 11);
            zj_Image fromFile, fromMemory;
            ASSERT_EQ(readBoth(s.build(), fromFile, fromMemory), 0);
            const int step = bpp / 8;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    // File row 0 is the bottom picture row (y = 1).
                    const std::uint8_t* p = &s.rows[rowSize * std::size_t(1 - y) + std::size_t(x) * step];
                    // The fourth byte of a 32-bit pixel holds 255 minus alpha, as the writer
                    // stores it.
                    const int alpha = bpp == 32 ? 255 - p[3] : 255;
                    for (const zj_Image* image : {&fromFile, &fromMemory}) {
                        ASSERT_EQ(image->getRed(x, y), p[2]) << x << "," << y;
                        ASSERT_EQ(image->getGreen(x, y), p[1]) << x << "," << y;
                        ASSERT_EQ(image->getBlue(x, y), p[0]) << x << "," << y;
                        ASSERT_EQ(image->getAlpha(x, y), alpha) << x << "," << y;
                    }
                }
        }
}

TEST_F(ZjImageBmp, WrittenRowsOfEveryWidthHoldEachPixel) {
    for (bool alpha : {false, true})
        for (int width = 1; width <= 21; ++width) {
            SCOPED_TRACE(testing::Message() << (alpha ? "alpha" : "no alpha") << ", width " << width);
            zj_Image image(width, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(x, y, x * 11 + y, x * 7 + 100, 255 - x * 5, 40 + x * 9 + y);
            ASSERT_EQ(image.writeBMPFile(path("w.bmp"), alpha), 0);
            const Bytes bytes = zjtest::readBytes(path("w.bmp"));
            const int step = alpha ? 4 : 3;
            const std::size_t rowSize = std::size_t(zj_Image::calcBMPRowSize(alpha ? 32 : 24, width));
            // With alpha each pixel takes 4 bytes and rows need no padding; without it each takes
            // 3, and rows are padded to a multiple of 4 with bytes that must be zero.
            ASSERT_EQ(bytes.size(), 54 + rowSize * 3);
            for (int y = 0; y < 3; ++y) {
                // Rows are stored bottom-up, so picture row y is stored row 2 - y.
                const std::size_t row = 54 + rowSize * std::size_t(2 - y);
                for (int x = 0; x < width; ++x) {
                    const std::uint8_t* p = &bytes[row + std::size_t(x) * step];
                    ASSERT_EQ(p[0], image.getBlue(x, y)) << x << "," << y;
                    ASSERT_EQ(p[1], image.getGreen(x, y)) << x << "," << y;
                    ASSERT_EQ(p[2], image.getRed(x, y)) << x << "," << y;
                    if (alpha) {
                        ASSERT_EQ(p[3], 255 - image.getAlpha(x, y)) << x << "," << y;
                    }
                }
                for (std::size_t i = std::size_t(width) * step; i < rowSize; ++i)
                    ASSERT_EQ(bytes[row + i], 0) << "padding";
            }
        }
}

TEST_F(ZjImageBmp, ReadingIntoAnImageOfTheSameBufferLeavesNoOldBytes) {
    // 40 x 30 and 50 x 20 share a 64 x 64 buffer, whose bytes the reader reuses.
    BmpFile s;
    s.width = 40;
    s.height = 30;
    s.rows.assign(std::size_t(zj_Image::calcBMPRowSize(24, 40)) * 30, 0x21);
    const Bytes whole = s.build();
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "file cut inside the rows" : "whole file");
        const Bytes bytes = cut ? Bytes(whole.begin(), whole.end() - 130) : whole;
        ASSERT_TRUE(zjtest::writeBytes(path("r.bmp"), bytes));
        // The image starts at 50 x 20 filled with 7s, so any byte the read did not overwrite would
        // show as 7.
        zj_Image image(50, 20);
        image.fill(7, 7, 7, 7);  // spare pixels too
        const int code = image.readBMPFile(path("r.bmp"));
        // A cut file is refused before any row is read (the rows must fit the file).
        EXPECT_EQ(code, cut ? 2 : 0);
        if (cut) continue;
        ASSERT_EQ(image.getWidth(), 40);
        const std::uint8_t* p = image.getBufPointer();
        // Walks the whole 64 x 64 buffer with a 64-pixel stride: picture pixels must hold the
        // file's 0x21 with alpha 255, and every spare pixel must be zero.
        for (int row = 0; row < 64; ++row)
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t* px = p + (std::size_t(row) * 64 + x) * 4;
                const bool picture = row < 30 && x < 40;
                ASSERT_EQ(px[0], picture ? 0x21 : 0) << row << "," << x;
                ASSERT_EQ(px[3], picture ? 255 : 0) << row << "," << x;
            }
    }
}
