// BMP reading and writing of zj_Image, by our own code.
#include "shape/zj_Image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/detail/zj_FileHandle.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr std::size_t kHeaderBytes = 54;     // 14-byte file header + 40-byte info header
constexpr std::uint32_t kMinInfoBytes = 16;  // the shortest info header read (OS/2 2.x)
constexpr std::size_t kMinHeaderBytes = 14 + kMinInfoBytes;
constexpr std::size_t kChunkBytes = 256 * 1024;  // rows read or written at once; stays in cache

std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
void putU32(unsigned char* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
void putU16(unsigned char* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

// Pixels are moved as 32-bit words in the byte order of the machine they run on.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word shuffles assume little-endian words");
std::uint32_t loadWord(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
void storeWord(unsigned char* p, std::uint32_t w) { std::memcpy(p, &w, 4); }

// The true-colour rows are the bulk of a BMP's cost; where the processor has SSSE3 (nearly
// every x86-64 one) they go four pixels per byte shuffle. Each function returns how many
// pixels it did; the caller does the rest one at a time. Loads and stores may reach 4 bytes
// beyond the pixels they convert, so they stop that far from the end of their data.
#if defined(__x86_64__) || defined(__i386__)
#define ZJ_BMP_SHUFFLES 1
bool haveShuffles() {
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// BGR to RGBA (alpha 255). Reads 16 bytes per 4 pixels: stops while 16 bytes remain.
__attribute__((target("ssse3"))) int shuffleBgrToRgba(const unsigned char* in, int width,
                                                      unsigned char* out) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 6 <= width; x += 4, in += 12, out += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
    return x;
}

// BGRA to RGBA and back, the fourth byte turned into 255 minus itself both ways.
__attribute__((target("ssse3"))) int shuffleBgraRgba(const unsigned char* in, int width, unsigned char* out) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m128i flip = _mm_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 4 <= width; x += 4, in += 16, out += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_xor_si128(_mm_shuffle_epi8(v, order), flip));
    }
    return x;
}

// RGBA to BGR. Stores 16 bytes per 4 pixels, so the output needs 4 bytes of room beyond.
__attribute__((target("ssse3"))) int shuffleRgbaToBgr(const unsigned char* in, int width,
                                                      unsigned char* out) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 4 <= width; x += 4, in += 16, out += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, order));
    }
    return x;
}
#endif

// The header fields the reader uses, checked against the bytes that are really there.
struct BmpLayout {
    std::uint32_t dataOffset = 0;
    std::uint64_t paletteStart = 0;
    int width = 0;
    int height = 0;        // rows in the file; 0 when there are none
    bool topDown = false;  // a negative height field: the top row comes first
    int bitsPerPixel = 0;
    std::int64_t rowSize = 0;
    int paletteEntries = 0;
};

// Checks the header bytes h (`available` of them, at most 54, are there) of a file of
// totalSize bytes. Returns 0 when the rows can be read (layout filled; a height of 0 means no
// rows), else the reader's result code.
int checkHeader(const unsigned char* h, std::size_t available, std::uint64_t totalSize, BmpLayout& out) {
    if (available < kMinHeaderBytes) return 2;
    const std::uint32_t offset = readU32(h + 10);
    const std::uint32_t infoSize = readU32(h + 14);
    // The 12-byte core header keeps 16-bit sides where the others keep 32-bit ones: not this
    // format. From 16 bytes on (OS/2 2.x) width, height, planes and depth sit where the
    // 40-byte header has them; the compression field exists from 20 bytes on.
    if (infoSize < kMinInfoBytes) return 2;
    if (available < std::min<std::uint64_t>(kHeaderBytes, 14 + std::uint64_t(infoSize))) return 2;
    const std::int32_t width = std::int32_t(readU32(h + 18));
    const std::int32_t height = std::int32_t(readU32(h + 22));
    const int bpp = readU16(h + 28);
    const std::uint32_t compression = infoSize >= 20 ? readU32(h + 30) : 0;

    if (width <= 0) return 2;
    const std::int64_t rowSize = zj_Image::calcBMPRowSize(bpp, width);
    if (rowSize < 0) return 2;
    // RLE and bit-field files would be read as raw pixels and give a wrong picture. This
    // also refuses top-down RLE files, which the format does not allow.
    if (compression != 0) return 2;
    // The palette follows the info header, whatever its size (V4 and V5 headers are longer
    // than 40 bytes, OS/2 2.x ones may be shorter); the rows start at the offset, which must
    // lie behind the palette start.
    const std::uint64_t paletteStart = 14 + std::uint64_t(infoSize);
    if (offset < paletteStart || offset > totalSize) return 2;

    out.dataOffset = offset;
    out.paletteStart = paletteStart;
    out.width = width;
    out.height = 0;
    out.topDown = height < 0;
    out.bitsPerPixel = bpp;
    out.rowSize = rowSize;
    out.paletteEntries = 0;
    if (bpp <= 8) {
        const std::uint64_t room = (offset - paletteStart) / 4;
        const std::uint64_t allowed = std::uint64_t(1) << bpp;
        out.paletteEntries = int(room < allowed ? room : allowed);
    }
    if (height == 0) return 0;  // no rows: an empty picture
    // A negative height counts the same rows top row first. Its size is taken in 64 bits,
    // as the most negative height has no positive int.
    const std::int64_t rows = height < 0 ? -std::int64_t(height) : std::int64_t(height);
    // Width and height come from the file: check the buffer before allocating, and that the
    // rows fit in the file before reading them.
    if (rows > zj_Image::kMaxBufferSide || !zj_Image::fitsDataModel(width, int(rows))) return 3;
    if (std::uint64_t(rowSize) * std::uint64_t(rows) > totalSize - offset) return 2;
    out.height = int(rows);
    return 0;
}

// The picture row that the file's row i (0 the first in the file) holds.
int pictureRow(const BmpLayout& layout, int i) { return layout.topDown ? i : layout.height - 1 - i; }

// One decoded BMP row into picture row y of the buffer, four bytes per pixel.
// palette holds paletteEntries RGBA entries; an index beyond it gives opaque black.

void decodeBMPRow(const unsigned char* row, int width, int bpp, const std::uint8_t (*palette)[4],
                  int paletteEntries, std::uint8_t* out) {
    static const std::uint8_t kBlack[4] = {0, 0, 0, 255};
    auto putIndex = [&](int x, unsigned index) {
        const std::uint8_t* c = index < unsigned(paletteEntries) ? palette[index] : kBlack;
        std::memcpy(out + std::size_t(x) * 4, c, 4);
    };
    switch (bpp) {
    case 1:
        for (int x = 0; x < width; ++x) putIndex(x, (row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (int x = 0; x < width; ++x) putIndex(x, (x & 1) ? (row[x >> 1] & 0x0f) : (row[x >> 1] >> 4));
        break;
    case 8:
        for (int x = 0; x < width; ++x) putIndex(x, row[x]);
        break;
    case 24: {
        // A pixel at a time as one word: the four bytes from the pixel's start reversed put
        // red, green, blue in the low three bytes. The last pixel has no fourth byte of its
        // own in the row, so it goes byte by byte.
        int x = 0;
#ifdef ZJ_BMP_SHUFFLES
        if (haveShuffles()) {
            x = shuffleBgrToRgba(row, width, out);
            row += std::size_t(x) * 3;
            out += std::size_t(x) * 4;
        }
#endif
        for (; x + 1 < width; ++x, row += 3, out += 4) {
            const std::uint32_t word = (__builtin_bswap32(loadWord(row)) >> 8) | 0xff000000u;
            storeWord(out, word);
        }
        out[0] = row[2];
        out[1] = row[1];
        out[2] = row[0];
        out[3] = 255;
        break;
    }
    case 32: {
        // The fourth byte holds 255 - alpha, so files with a zero reserved byte are opaque.
        // Reversed and turned by one byte, the word reads red, green, blue, fourth byte.
        int x = 0;
#ifdef ZJ_BMP_SHUFFLES
        if (haveShuffles()) {
            x = shuffleBgraRgba(row, width, out);
            row += std::size_t(x) * 4;
            out += std::size_t(x) * 4;
        }
#endif
        for (; x < width; ++x, row += 4, out += 4) {
            const std::uint32_t r = __builtin_bswap32(loadWord(row));
            storeWord(out, ((r >> 8) | (r << 24)) ^ 0xff000000u);
        }
        break;
    }
    default: break;
    }
}

void readPalette(const unsigned char* bytes, int entries, std::uint8_t (*palette)[4]) {
    for (int i = 0; i < entries; ++i, bytes += 4) {
        palette[i][0] = bytes[2];
        palette[i][1] = bytes[1];
        palette[i][2] = bytes[0];
        palette[i][3] = 255;
    }
}

void makeBMPFileHeader(unsigned char* h, std::uint32_t fileSize) {
    h[0] = 'B';
    h[1] = 'M';
    putU32(h + 2, fileSize);
    putU16(h + 6, 0);
    putU16(h + 8, 0);
    putU32(h + 10, std::uint32_t(kHeaderBytes));
}

void makeBMPInfoHeader(unsigned char* h, int width, int height, int bpp) {
    std::memset(h, 0, 40);
    putU32(h + 0, 40);
    putU32(h + 4, std::uint32_t(width));
    putU32(h + 8, std::uint32_t(height));
    putU16(h + 12, 1);
    putU16(h + 14, std::uint16_t(bpp));
}

// Room a row needs beyond its size while makeBMPRow fills it: BGR pixels are stored as
// whole words, four at a time.
constexpr std::size_t kRowSlack = 16;

// Picture row y as BGR or BGR + (255 - alpha), zero-padded to the row size. The row must
// have kRowSlack bytes of room beyond rowSize.
void makeBMPRow(const std::uint8_t* in, int width, bool alpha, unsigned char* row, std::size_t rowSize) {
    unsigned char* p = row;
    int x = 0;
#ifdef ZJ_BMP_SHUFFLES
    if (haveShuffles()) {
        x = alpha ? shuffleBgraRgba(in, width, p) : shuffleRgbaToBgr(in, width, p);
        in += std::size_t(x) * 4;
        p += std::size_t(x) * (alpha ? 4 : 3);
    }
#endif
    if (alpha) {
        for (; x < width; ++x, in += 4, p += 4) {
            const std::uint32_t r = __builtin_bswap32(loadWord(in));  // alpha, blue, green, red
            storeWord(p, ((r >> 8) | (r << 24)) ^ 0xff000000u);
        }
    } else {
        // The word's fourth byte lands on the next pixel's first, which overwrites it.
        for (; x < width; ++x, in += 4, p += 3) storeWord(p, __builtin_bswap32(loadWord(in)) >> 8);
    }
    std::memset(p, 0, rowSize - std::size_t(p - row));
}

}  // namespace

std::int64_t zj_Image::calcBMPRowSize(int bitsPerPixel, int width) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32: break;
    default: return -1;
    }
    if (width < 0) return -1;
    return (std::int64_t(bitsPerPixel) * width + 31) / 32 * 4;
}

bool zj_Image::isBMPSignature(const unsigned char* bytes) {
    return bytes != nullptr && bytes[0] == 'B' && bytes[1] == 'M';
}

bool zj_Image::isBMPSignature(const unsigned char* bytes, std::size_t size) {
    return size >= 2 && isBMPSignature(bytes);
}

bool zj_Image::isBMPFile(const std::string& fileName) {
    zj_FilePtr in(std::fopen(fileName.c_str(), "rb"));
    if (!in) return false;
    unsigned char sig[2];
    return std::fread(sig, 1, 2, in.get()) == 2 && isBMPSignature(sig, 2);
}

int zj_Image::readBMPFile(const std::string& fileName) {
    clear();
    if (fileName.empty()) return 0;
    if (!isBMPFile(fileName)) return 2;
    setUpdateAll();
    return decodeBMPFile(fileName);
}

int zj_Image::decodeBMPFile(const std::string& fileName) {
    zj_FilePtr in(std::fopen(fileName.c_str(), "rb"));
    if (!in) return 1;
    if (std::fseek(in.get(), 0, SEEK_END) != 0) return 2;
    const long end = std::ftell(in.get());
    if (end < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) return 2;

    // Short headers leave fewer than 54 bytes in a small file; checkHeader knows how many.
    unsigned char header[kHeaderBytes] = {};
    const std::size_t got = std::fread(header, 1, kHeaderBytes, in.get());
    BmpLayout layout;
    const int code = checkHeader(header, got, std::uint64_t(end), layout);
    if (code != 0) return code;

    std::uint8_t palette[256][4];
    if (layout.paletteEntries > 0) {
        unsigned char raw[256 * 4];
        const std::size_t bytes = std::size_t(layout.paletteEntries) * 4;
        if (std::fseek(in.get(), long(layout.paletteStart), SEEK_SET) != 0 ||
            std::fread(raw, 1, bytes, in.get()) != bytes)
            return 2;
        readPalette(raw, layout.paletteEntries, palette);
    }
    if (layout.height == 0) return 0;
    if (!createForOverwrite(layout.width, layout.height)) return 3;
    // Rows not read when the file gives out are zero, as after create.
    if (std::fseek(in.get(), long(layout.dataOffset), SEEK_SET) != 0) {
        zeroPictureRows(0, layout.height);
        return 2;
    }

    const std::size_t rowSize = std::size_t(layout.rowSize);
    // Rows are read a quarter megabyte at a time and stored in file order: one read per row
    // would cost a system call each, and a chunk that stays in the cache is cheaper to convert
    // from than the same bytes read straight into the picture (tried: 1.5 times slower).
    const int chunkRows =
        int(std::max<std::size_t>(1, std::min<std::size_t>(layout.height, kChunkBytes / rowSize)));
    std::vector<unsigned char> chunk;
    try {
        chunk.resize(rowSize * std::size_t(chunkRows));
    } catch (const std::bad_alloc&) {
        zeroPictureRows(0, layout.height);
        return 3;
    }
    for (int i = 0; i < layout.height;) {
        const int rows = std::min(chunkRows, layout.height - i);
        const std::size_t bytes = rowSize * std::size_t(rows);
        if (std::fread(chunk.data(), 1, bytes, in.get()) != bytes) {
            // The file rows from i on hold the picture's top rows (bottom-up) or bottom rows.
            if (layout.topDown)
                zeroPictureRows(i, layout.height);
            else
                zeroPictureRows(0, layout.height - i);
            return 2;
        }
        for (int k = 0; k < rows; ++k, ++i)
            decodeBMPRow(chunk.data() + rowSize * std::size_t(k), layout.width, layout.bitsPerPixel, palette,
                         layout.paletteEntries, &buffer[pixelOffset(0, pictureRow(layout, i))]);
    }
    return 0;
}

int zj_Image::readBMPBuffer(const unsigned char* bytes) {
    // No size: the caller vouches that the bytes hold the whole file.
    return readBMPBuffer(bytes, SIZE_MAX);
}

int zj_Image::readBMPBuffer(const unsigned char* bytes, std::size_t size) {
    clear();
    if (bytes == nullptr) return 0;
    if (!isBMPSignature(bytes, size)) return 2;
    setUpdateAll();
    return decodeBMPBuffer(bytes, size);
}

int zj_Image::decodeBMPBuffer(const unsigned char* bytes, std::size_t size) {
    BmpLayout layout;
    const int code = checkHeader(bytes, std::min(size, kHeaderBytes), size, layout);
    if (code != 0) return code;
    std::uint8_t palette[256][4];
    readPalette(bytes + layout.paletteStart, layout.paletteEntries, palette);
    if (layout.height == 0) return 0;
    if (!createForOverwrite(layout.width, layout.height)) return 3;
    const unsigned char* row = bytes + layout.dataOffset;
    for (int i = 0; i < layout.height; ++i, row += layout.rowSize)
        decodeBMPRow(row, layout.width, layout.bitsPerPixel, palette, layout.paletteEntries,
                     &buffer[pixelOffset(0, pictureRow(layout, i))]);
    return 0;
}

int zj_Image::writeBMPFile(const std::string& fileName, bool alpha) const {
    if (buffer.empty()) return 2;
    const int width = imageSize.width;
    const int height = imageSize.height;
    const int bpp = alpha ? 32 : 24;
    const std::size_t rowSize = std::size_t(calcBMPRowSize(bpp, width));
    zj_FilePtr out(std::fopen(fileName.c_str(), "wb"));
    if (!out) return 1;

    unsigned char header[kHeaderBytes];
    // The buffer stays below 2^31 bytes, so the file size fits the 32-bit field.
    makeBMPFileHeader(header, std::uint32_t(kHeaderBytes + rowSize * std::size_t(height)));
    makeBMPInfoHeader(header + 14, width, height, bpp);
    if (std::fwrite(header, 1, kHeaderBytes, out.get()) != kHeaderBytes) return 1;

    // Rows go out a chunk at a time: one write per row would cost a call each.
    const int chunkRows = int(std::max<std::size_t>(1, std::min<std::size_t>(height, kChunkBytes / rowSize)));
    std::vector<unsigned char> chunk;
    try {
        chunk.resize(rowSize * std::size_t(chunkRows) + kRowSlack);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    for (int y = height - 1; y >= 0;) {
        const int rows = std::min(chunkRows, y + 1);
        for (int i = 0; i < rows; ++i, --y)
            makeBMPRow(&buffer[pixelOffset(0, y)], width, alpha, chunk.data() + rowSize * std::size_t(i),
                       rowSize);
        const std::size_t bytes = rowSize * std::size_t(rows);
        if (std::fwrite(chunk.data(), 1, bytes, out.get()) != bytes) return 1;
    }
    // A failed close means the data did not reach the file.
    if (std::fclose(out.release()) != 0) return 1;
    return 0;
}
