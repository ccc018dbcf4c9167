#pragma once

// Helpers shared by the image file tests: a per-test folder, whole-file byte I/O, the sweep
// over every truncation of a file (zjtest::forEachTruncation) and a builder for BMP files of
// any (also lying) header.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shape/zj_Image.h"
#include "tests/zj_TestFolder.h"
#include "tests/zj_Truncations.h"

namespace zjtest {

using Bytes = std::vector<std::uint8_t>;

// Gives every test its own empty temporary folder, removed afterwards.
class TempDirTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return folder.path(name); }

    TestFolder folder;
    const std::filesystem::path dir{folder.root()};
};

inline bool writeBytes(const std::string& fileName, const Bytes& bytes) {
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline Bytes readBytes(const std::string& fileName) {
    Bytes bytes;
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return bytes;
    std::uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

// Whether every byte of the image's whole buffer (all four channels, padding included) is 0.
inline bool allBytesZero(const zj_Image& image) {
    const std::uint8_t* p = image.getBufPointer();
    const std::size_t n = std::size_t(image.getBufferSize()->width) * image.getBufferSize()->height * 4;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

inline void putLE(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// A BMP file laid out field by field, so tests can make every header lie they need.
struct BmpFile {
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;
    std::int64_t dataOffset = -1;  // -1: right behind the palette
    Bytes palette;                 // raw entries (blue, green, red, reserved)
    Bytes rows;                    // raw pixel rows, bottom row first, already padded

    Bytes build() const {
        // Fields up to the depth are always written (a lying 12-byte header included); the
        // compression field only where the header has one.
        const std::size_t headerEnd = 14 + (infoSize < 16 ? 16 : infoSize);
        const std::size_t offset = dataOffset < 0 ? headerEnd + palette.size() : std::size_t(dataOffset);
        const std::size_t rowsAt = offset > headerEnd + palette.size() ? offset : headerEnd + palette.size();
        Bytes b(rowsAt + rows.size(), 0);
        b[0] = 'B';
        b[1] = 'M';
        putLE(b, 2, std::uint32_t(b.size()), 4);
        putLE(b, 10, std::uint32_t(offset), 4);
        putLE(b, 14, infoSize, 4);
        putLE(b, 18, std::uint32_t(width), 4);
        putLE(b, 22, std::uint32_t(height), 4);
        putLE(b, 26, 1, 2);
        putLE(b, 28, bitsPerPixel, 2);
        if (infoSize >= 20) putLE(b, 30, compression, 4);
        std::copy(palette.begin(), palette.end(), b.begin() + headerEnd);
        std::copy(rows.begin(), rows.end(), b.begin() + rowsAt);
        return b;
    }
};

}  // namespace zjtest
