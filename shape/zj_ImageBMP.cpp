// BMP reading and writing of zj_Image, by our own code.
#include "shape/zj_Image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

constexpr std::size_t kHeaderBytes = 54;    // 14-byte file header + 40-byte info header
constexpr std::uint32_t kMinInfoBytes = 16;  // the shortest info header read (OS/2 2.x)
constexpr std::size_t kMinHeaderBytes = 14 + kMinInfoBytes;

std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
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

// The header fields the reader uses, checked against the bytes that are really there.
struct BmpLayout {
    std::uint32_t dataOffset = 0;
    std::uint64_t paletteStart = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::int64_t rowSize = 0;
    int paletteEntries = 0;
};

// Checks the header bytes h (`available` of them, at most 54, are there) of a file of
// totalSize bytes. Returns 0 when the rows can be read (layout filled; a height of 0 or less
// means no rows), else the reader's result code.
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
    // RLE and bit-field files would be read as raw pixels and give a wrong picture.
    if (compression != 0) return 2;
    // The palette follows the info header, whatever its size (V4 and V5 headers are longer
    // than 40 bytes, OS/2 2.x ones may be shorter); the rows start at the offset, which must
    // lie behind the palette start.
    const std::uint64_t paletteStart = 14 + std::uint64_t(infoSize);
    if (offset < paletteStart || offset > totalSize) return 2;

    out.dataOffset = offset;
    out.paletteStart = paletteStart;
    out.width = width;
    out.height = height;
    out.bitsPerPixel = bpp;
    out.rowSize = rowSize;
    out.paletteEntries = 0;
    if (bpp <= 8) {
        const std::uint64_t room = (offset - paletteStart) / 4;
        const std::uint64_t allowed = std::uint64_t(1) << bpp;
        out.paletteEntries = int(room < allowed ? room : allowed);
    }
    if (height <= 0) return 0; // a top-down file: no rows are taken
    // Width and height come from the file: check the buffer before allocating, and that the
    // rows fit in the file before reading them.
    if (!zj_Image::fitsDataModel(width, height)) return 3;
    if (std::uint64_t(rowSize) * std::uint64_t(height) > totalSize - offset) return 2;
    return 0;
}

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
    case 24:
        for (int x = 0; x < width; ++x, row += 3, out += 4) {
            out[0] = row[2];
            out[1] = row[1];
            out[2] = row[0];
            out[3] = 255;
        }
        break;
    case 32:
        // The fourth byte holds 255 - alpha, so files with a zero reserved byte are opaque.
        for (int x = 0; x < width; ++x, row += 4, out += 4) {
            out[0] = row[2];
            out[1] = row[1];
            out[2] = row[0];
            out[3] = std::uint8_t(255 - row[3]);
        }
        break;
    default:
        break;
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

// Picture row y as BGR or BGR + (255 - alpha), zero-padded to the row size.
void makeBMPRow(const std::uint8_t* in, int width, bool alpha, unsigned char* row, std::size_t rowSize) {
    unsigned char* p = row;
    if (alpha) {
        for (int x = 0; x < width; ++x, in += 4, p += 4) {
            p[0] = in[2];
            p[1] = in[1];
            p[2] = in[0];
            p[3] = std::uint8_t(255 - in[3]);
        }
    } else {
        for (int x = 0; x < width; ++x, in += 4, p += 3) {
            p[0] = in[2];
            p[1] = in[1];
            p[2] = in[0];
        }
    }
    std::memset(p, 0, rowSize - std::size_t(p - row));
}

} // namespace

std::int64_t zj_Image::calcBMPRowSize(int bitsPerPixel, int width) {
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 24: case 32: break;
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
    FilePtr in(std::fopen(fileName.c_str(), "rb"));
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
    FilePtr in(std::fopen(fileName.c_str(), "rb"));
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
    if (layout.height <= 0) return 0;
    if (!create(layout.width, layout.height, true)) return 3;
    if (std::fseek(in.get(), long(layout.dataOffset), SEEK_SET) != 0) return 2;

    // Rows are read about a megabyte at a time (one read per row would cost a system call
    // each) and stored bottom row first.
    const std::size_t rowSize = std::size_t(layout.rowSize);
    const int chunkRows = int(std::max<std::size_t>(1, std::min<std::size_t>(layout.height, (1u << 20) / rowSize)));
    std::vector<unsigned char> chunk;
    try {
        chunk.resize(rowSize * std::size_t(chunkRows));
    } catch (const std::bad_alloc&) {
        return 3;
    }
    for (int y = layout.height - 1; y >= 0;) {
        const int rows = std::min(chunkRows, y + 1);
        const std::size_t bytes = rowSize * std::size_t(rows);
        if (std::fread(chunk.data(), 1, bytes, in.get()) != bytes) return 2;
        for (int i = 0; i < rows; ++i, --y)
            decodeBMPRow(chunk.data() + rowSize * std::size_t(i), layout.width, layout.bitsPerPixel, palette,
                         layout.paletteEntries, &buffer[pixelOffset(0, y)]);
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
    if (layout.height <= 0) return 0;
    if (!create(layout.width, layout.height, true)) return 3;
    const unsigned char* row = bytes + layout.dataOffset;
    for (int y = layout.height - 1; y >= 0; --y, row += layout.rowSize)
        decodeBMPRow(row, layout.width, layout.bitsPerPixel, palette, layout.paletteEntries,
                     &buffer[pixelOffset(0, y)]);
    return 0;
}

int zj_Image::writeBMPFile(const std::string& fileName, bool alpha) const {
    if (buffer.empty()) return 2;
    const int width = imageSize.width;
    const int height = imageSize.height;
    const int bpp = alpha ? 32 : 24;
    const std::size_t rowSize = std::size_t(calcBMPRowSize(bpp, width));
    FilePtr out(std::fopen(fileName.c_str(), "wb"));
    if (!out) return 1;

    unsigned char header[kHeaderBytes];
    // The buffer stays below 2^31 bytes, so the file size fits the 32-bit field.
    makeBMPFileHeader(header, std::uint32_t(kHeaderBytes + rowSize * std::size_t(height)));
    makeBMPInfoHeader(header + 14, width, height, bpp);
    if (std::fwrite(header, 1, kHeaderBytes, out.get()) != kHeaderBytes) return 1;

    std::vector<unsigned char> row(rowSize);
    for (int y = height - 1; y >= 0; --y) {
        makeBMPRow(&buffer[pixelOffset(0, y)], width, alpha, row.data(), rowSize);
        if (std::fwrite(row.data(), 1, rowSize, out.get()) != rowSize) return 1;
    }
    // A failed close means the data did not reach the file.
    if (std::fclose(out.release()) != 0) return 1;
    return 0;
}
