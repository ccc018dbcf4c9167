#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/zj_BaseObject.h"

class zj_Color;

// A width and height pair in pixels.
class zj_ImageSize {
public:
    zj_ImageSize(int width = 0, int height = 0) : width(width), height(height) {}
    void set(int w, int h) {
        width = w;
        height = h;
    }

    int width;
    int height;
};

// A rectangle of pixels; y counts from the top row of the picture.
class zj_ImageRect {
public:
    zj_ImageRect(int x = 0, int y = 0, int width = 0, int height = 0)
        : x(x), y(y), width(width), height(height) {}
    void set(int nx, int ny, int w, int h) {
        x = nx;
        y = ny;
        width = w;
        height = h;
    }
    void setSize(int w, int h) {
        width = w;
        height = h;
    }
    zj_ImageSize getSize() const { return zj_ImageSize(width, height); }

    int x;
    int y;
    int width;
    int height;
};

// An RGBA picture in a buffer whose sides are powers of two (at least 64), laid out exactly
// as OpenGL takes a texture: four bytes per pixel (red, green, blue, alpha) and the picture's
// rows stored bottom row first, so pixel (x, y) with y = 0 the top row starts at byte
// (x + bufferWidth * (height - 1 - y)) * 4. Columns and rows beyond the picture up to the
// buffer's sides are spare pixels.
//
// Besides the pixels the image keeps the OpenGL texture name the texture drawer gave it and an
// update rectangle telling the drawer what to send again: (-1, -1, -1, -1) is the whole image,
// (0, 0, 0, 0) nothing. Every pixel write and size change marks the whole image.
//
// File reading and writing (BMP, PNG, JPEG) are members too; their int results are
// 0 success, 1 the file cannot be opened, 2 not a file of that kind / malformed / unhandled
// pixel format, 3 too big or out of memory. Nothing reports to the error log or throws.
class zj_Image : public zj_BaseObject {
public:
    // Largest buffer side, and the bound on the buffer's byte count: a picture whose buffer
    // would reach 2^31 bytes (or whose side exceeds kMaxBufferSide) is not created.
    static constexpr int kMaxBufferSide = 131072;
    static constexpr std::uint64_t kMaxBufferBytes = std::uint64_t(1) << 31;
    // Most libpng may allocate for one ancillary chunk (text, profiles), its own default.
    static constexpr std::size_t kMaxPngChunkBytes = 8000000;

    // Default bound on the pixels (width x height) a PNG or JPEG header may claim, as image
    // libraries bound it against decompression bombs: a few bytes of file can claim a picture
    // of gigabytes, and the reader would claim that memory before finding the data missing.
    static constexpr std::uint64_t kDefaultMaxPixels = 178956970;

    zj_Image(int width = 0, int height = 0);
    zj_Image(const zj_Image& source);
    zj_Image& operator=(const zj_Image& source);
    ~zj_Image();

    // Makes an all-zero width x height picture, marked for update. A non-positive side gives
    // an empty image; so does a size beyond the data model (see fitsDataModel) or a failed
    // allocation. Returns true when the image now holds a picture. The zero-fill flag is kept
    // for callers; the buffer is zero either way.
    bool create(int width, int height, bool zeroFill = true);
    void clear();

    int getWidth() const { return imageSize.width; }
    int getHeight() const { return imageSize.height; }
    const zj_ImageSize* getImageSize() const { return &imageSize; }
    const zj_ImageSize* getBufferSize() const { return &bufferSize; }

    // Mode 0: smallest power of two from 64 that is >= n; mode 1: largest power of two from 64
    // that is <= n (64 when n is smaller); both stop at kMaxBufferSide. Modes 2 to 12: the fixed
    // sides 64 ... 65536. Any other mode: 0.
    static int calcBufferSize(int mode, int n);
    // Whether a width x height picture (both positive) has a buffer within the data model.
    static bool fitsDataModel(int width, int height);
    // The process-wide pixel bound of the PNG and JPEG readers (kDefaultMaxPixels at start);
    // a header claiming more is refused before anything is allocated: 3 from the PNG
    // readers, false from loadJPG, the image unchanged. A caller reading larger pictures
    // raises it; 0 restores the default. Safe to call from any thread.
    static void setMaxPixels(std::uint64_t pixels);
    static std::uint64_t getMaxPixels();
    static bool withinMaxPixels(std::uint64_t width, std::uint64_t height);
    static int clampByte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

    bool isInside(int x, int y) const;
    int getRed(int x, int y) const { return getByte(x, y, 0); }
    int getGreen(int x, int y) const { return getByte(x, y, 1); }
    int getBlue(int x, int y) const { return getByte(x, y, 2); }
    int getAlpha(int x, int y) const { return getByte(x, y, 3); }
    // Each byte / 255; (0, 0, 0, 1) outside the picture.
    zj_Color getPixelColor(int x, int y) const;

    // Values are clamped to 0..255; false (and nothing marked) outside the picture.
    bool setPixel(int x, int y, int r, int g, int b, int a);
    bool setPixel(int x, int y, int r, int g, int b) { return setPixel(x, y, r, g, b, 255); }
    bool setRed(int x, int y, int value) { return setByte(x, y, 0, value); }
    bool setGreen(int x, int y, int value) { return setByte(x, y, 1, value); }
    bool setBlue(int x, int y, int value) { return setByte(x, y, 2, value); }
    bool setAlpha(int x, int y, int value) { return setByte(x, y, 3, value); }
    // Each component becomes (int)((c + 1e-8) * 255).
    bool setPixelColor(int x, int y, const zj_Color& color);

    // Fills the whole buffer, spare pixels included; nothing unless every value is 0..255.
    void fill(int r, int g, int b, int a);
    void fill(const zj_Color& color);

    // Null for an empty image.
    std::uint8_t* getBufPointer() { return buffer.empty() ? nullptr : buffer.data(); }
    const std::uint8_t* getBufPointer() const { return buffer.empty() ? nullptr : buffer.data(); }
    // Byte offset of pixel (x, y); the caller keeps (x, y) inside.
    std::size_t pixelOffset(int x, int y) const {
        return (std::size_t(x) + std::size_t(bufferSize.width) * std::size_t(imageSize.height - 1 - y)) * 4;
    }

    // Becomes a copy of the source's picture (the texture name is kept). Nothing for itself.
    void copyImage(const zj_Image& source);
    // Becomes the width x height part of source at (x, y). False for a null source, this image,
    // a negative corner, a side below 1 or a rectangle reaching beyond the source.
    bool copySubImage(const zj_Image* source, int x, int y, int width, int height);
    // Copies the whole source into this image at (x, y). False, nothing copied, for a null or
    // empty source or when it does not fit; the source may be this image.
    bool putSubImage(const zj_Image* source, int x, int y);

    void setUpdateArea(int x, int y, int width, int height);
    void setUpdateAll();
    void clearUpdateArea();
    void setUpdateFlag(bool flag);
    bool getUpdateFlag() const { return updateFlag; }
    zj_ImageRect getUpdateArea() const { return updateArea; }
    void setTextureID(int id) { textureID = id; }
    int getTextureID() const { return textureID; }

    // ---- Image files -------------------------------------------------------------------
    // BMP: depths 1, 4, 8 (palette), 24 and 32 (fourth byte = 255 - alpha), uncompressed,
    // with an info header of 16 bytes (OS/2 2.x) or more (the palette follows it); rows
    // from the data offset, bottom-up, or top-down when the height is negative (such a file
    // reads like a bottom-up one). A palette index beyond the palette reads as opaque black.
    // Results:
    // - 0 and an empty image for an empty name;
    // - 2 for a missing file or one not led by "BM" (the signature test comes first);
    // - 2 for a file cut inside its headers, the 12-byte core header, a width of 0 or less,
    //   a depth other than 1, 4, 8, 24 and 32 (16-bit files), any compression (RLE, bit
    //   fields), a data offset before the palette or beyond the file, or rows beyond the
    //   end of the file;
    // - 3 for a picture beyond the buffer bound (before anything is allocated) or out of
    //   memory;
    // - 0 and an empty image for a height of 0.
    // The image is cleared first, so a failure leaves it empty or partly decoded (rows not
    // read are zero). Nothing is reported to the error log.
    int readBMPFile(const std::string& fileName);
    // A whole BMP file in memory. The form without a size trusts the bytes to hold the whole
    // file; the sized form never reads beyond size bytes. Null bytes give 0, empty image.
    int readBMPBuffer(const unsigned char* bytes);
    int readBMPBuffer(const unsigned char* bytes, std::size_t size);
    // 0 success, 1 the file cannot be created or written, 2 the image is empty.
    int writeBMPFile(const std::string& fileName, bool alpha) const;

    // PNG: 8-bit RGB, RGBA, grey, palette and 1-bit grey, interlaced or not; transparency
    // chunks are not applied and a palette index beyond the palette reads as opaque black.
    // libpng's allocation for any one chunk is bounded (kMaxPngChunkBytes). Results:
    // - 1 for a file that cannot be opened;
    // - 2 for null bytes, fewer than four or another signature, and for 16-bit files, all
    //   with the image unchanged;
    // - 2 for the other formats (grey with alpha, grey of 2 or 4 bits, palette of 1, 2 or
    //   4 bits), with an all-zero image of the file's size;
    // - 2 for a file cut short or damaged (a libpng error), with the image at the file's
    //   size holding the rows decoded before and zero elsewhere;
    // - 3 for a picture beyond the buffer bound or the pixel bound (setMaxPixels), with the
    //   image unchanged, or out of memory.
    // The sized memory form never reads beyond size bytes; the other trusts the bytes to
    // hold the whole file. Nothing is reported to the error log.
    int readPNGFile(const std::string& fileName);
    int readPNGBuffer(const unsigned char* bytes);
    int readPNGBuffer(const unsigned char* bytes, std::size_t size);

    bool loadBMP(const std::string& fileName) { return readBMPFile(fileName) == 0; }
    bool loadBMPBuffer(const unsigned char* bytes) { return readBMPBuffer(bytes) == 0; }
    bool loadBMPBuffer(const unsigned char* bytes, std::size_t size) {
        return readBMPBuffer(bytes, size) == 0;
    }
    bool loadPNG(const std::string& fileName) { return readPNGFile(fileName) == 0; }
    bool loadPNGBuffer(const unsigned char* bytes) { return readPNGBuffer(bytes) == 0; }
    bool loadPNGBuffer(const unsigned char* bytes, std::size_t size) {
        return readPNGBuffer(bytes, size) == 0;
    }
    // Colour and greyscale JPEGs read as RGB with alpha 255. False, with the image
    // unchanged, for a file that cannot be opened, one that is not a JPEG, or a header that
    // is refused (CMYK or YCCK, beyond the buffer or pixel bound); a libjpeg error after
    // that gives false and leaves the image rebuilt at the file's size. libjpeg mends
    // damage in the compressed data, a file cut short included, with a warning, which is
    // not an error: such a file reads as true with the missing rows filled in. libjpeg's
    // working memory is bounded by what a picture of the header's size needs. Nothing is
    // printed or reported to the error log.
    bool loadJPG(const std::string& fileName);

    bool saveBMP(const std::string& fileName, bool alpha) const { return writeBMPFile(fileName, alpha) == 0; }
    // 8-bit RGBA with alpha, else 8-bit RGB. An empty image gives false and leaves no file;
    // a file that cannot be created (a missing or read-only folder) or written gives false.
    bool savePNG(const std::string& fileName, bool alpha) const;
    // Quality clamped to 0..100. An empty image gives false and leaves no file; a file that
    // cannot be created (a missing or read-only folder) or written gives false.
    bool saveJPG(const std::string& fileName, int quality) const;

    static bool isBMPFile(const std::string& fileName);
    static bool isBMPSignature(const unsigned char* bytes);
    static bool isBMPSignature(const unsigned char* bytes, std::size_t size);
    static bool isPNGFile(const std::string& fileName);

    // Row size of a BMP row of width pixels, padded to 4 bytes; -1 for a depth other than
    // 1, 4, 8, 24 and 32 (or a width that gives no sane row).
    static std::int64_t calcBMPRowSize(int bitsPerPixel, int width);

private:
    int getByte(int x, int y, int channel) const;
    bool setByte(int x, int y, int channel, int value);

    // As create, for a reader that writes every picture pixel itself: a block of the same
    // size keeps its bytes and only its spare pixels are cleared. The reader must zero what
    // it does not write (zeroPictureRows) before it gives up.
    bool createForOverwrite(int width, int height);
    // Zeroes picture rows y0 <= y < y1.
    void zeroPictureRows(int y0, int y1);

    int decodeBMPFile(const std::string& fileName);
    int decodeBMPBuffer(const unsigned char* bytes, std::size_t size);
    int readPNG(const unsigned char* bytes, std::size_t size, std::FILE* file);

    // The pixel block. It comes from calloc, so a large buffer starts as zero pages that the
    // system supplies on first write, and a reader fills it without clearing it first.
    class Block {
    public:
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() { std::free(bytes); }
        // All-zero block of n bytes; false (and empty) when memory runs out.
        bool allocate(std::size_t n) {
            reset();
            bytes = static_cast<std::uint8_t*>(std::calloc(n, 1));
            count = bytes ? n : 0;
            return bytes != nullptr;
        }
        void reset() {
            std::free(bytes);
            bytes = nullptr;
            count = 0;
        }
        void swap(Block& other) {
            std::swap(bytes, other.bytes);
            std::swap(count, other.count);
        }
        bool empty() const { return count == 0; }
        std::size_t size() const { return count; }
        std::uint8_t* data() { return bytes; }
        const std::uint8_t* data() const { return bytes; }
        std::uint8_t& operator[](std::size_t i) { return bytes[i]; }
        const std::uint8_t& operator[](std::size_t i) const { return bytes[i]; }

    private:
        std::uint8_t* bytes = nullptr;
        std::size_t count = 0;
    };

    zj_ImageSize imageSize;
    zj_ImageSize bufferSize;
    Block buffer;
    int textureID = 0;
    bool updateFlag = false;
    zj_ImageRect updateArea;
};
