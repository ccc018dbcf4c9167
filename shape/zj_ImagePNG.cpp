// PNG reading and writing of zj_Image through libpng.
//
// libpng reports errors by longjmp. Every function that calls setjmp keeps its state in an
// object owned by its caller, so nothing it changes after setjmp lives in its own frame, and
// the caller's destructors free rows and library structures on every path.
#include "shape/zj_Image.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <png.h>

#include "core/detail/zj_FileHandle.h"

namespace {

// Errors jump back without printing; warnings are dropped (a hostile file may raise many).
void pngSilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngSilentWarning(png_structp, png_const_charp) {}

// Bytes held in memory; size SIZE_MAX when the caller did not give one.
struct PngMemory {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t pos;
};

// libpng read callback: copies the requested bytes from the cursor and moves it on; a request
// beyond the end is a libpng error, so a short buffer is never read past.
void zj_pngReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    PngMemory* src = static_cast<PngMemory*>(png_get_io_ptr(png));
    if (count > src->size - src->pos) png_error(png, "read beyond the end of the buffer");
    std::memcpy(out, src->bytes + src->pos, count);
    src->pos += count;
}

struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngMemory memory{nullptr, 0, 0};
    std::vector<png_bytep> rowPointers;
    // Picture rows (from the top) that hold decoded bytes, and how many of them are widened.
    std::size_t pictureRows = 0;
    std::size_t widenedRows = 0;
    ~PngReadState() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_byte> row;
    ~PngWriteState() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

bool allocate(std::vector<png_byte>& v, std::size_t n) {
    try {
        v.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool allocatePointers(std::vector<png_bytep>& v, std::size_t n) {
    try {
        v.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The formats the reader converts; everything else gives 2.
enum class PngKind { Unhandled, Rgb, Rgba, Grey8, Grey1, Palette8 };

PngKind kindOf(int colorType, int bitDepth) {
    if (bitDepth == 8) {
        switch (colorType) {
        case PNG_COLOR_TYPE_RGB: return PngKind::Rgb;
        case PNG_COLOR_TYPE_RGB_ALPHA: return PngKind::Rgba;
        case PNG_COLOR_TYPE_GRAY: return PngKind::Grey8;
        case PNG_COLOR_TYPE_PALETTE: return PngKind::Palette8;
        default: return PngKind::Unhandled;
        }
    }
    if (bitDepth == 1 && colorType == PNG_COLOR_TYPE_GRAY) return PngKind::Grey1;
    return PngKind::Unhandled;
}

// One PNG row, decoded into the start of its picture row, widened in place to RGBA. Pixels
// go from the right end leftwards, so no pixel is overwritten before it has been read. The
// palette has `entries` colours; an index beyond them gives opaque black (transparency
// chunks are not applied).
void widenRow(PngKind kind, std::uint8_t* row, int width, const png_color* palette, int entries) {
    switch (kind) {
    case PngKind::Rgba: break;
    case PngKind::Rgb:
        for (int x = width - 1; x >= 0; --x) {
            const std::uint8_t* in = row + std::size_t(x) * 3;
            const std::uint8_t r = in[0], g = in[1], b = in[2];
            std::uint8_t* out = row + std::size_t(x) * 4;
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = 255;
        }
        break;
    case PngKind::Grey8:
        for (int x = width - 1; x >= 0; --x) {
            const std::uint8_t v = row[x];
            std::uint8_t* out = row + std::size_t(x) * 4;
            out[0] = out[1] = out[2] = v;
            out[3] = 255;
        }
        break;
    case PngKind::Grey1:
        for (int x = width - 1; x >= 0; --x) {
            const std::uint8_t v = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
            std::uint8_t* out = row + std::size_t(x) * 4;
            out[0] = out[1] = out[2] = v;
            out[3] = 255;
        }
        break;
    case PngKind::Palette8:
        for (int x = width - 1; x >= 0; --x) {
            const int i = row[x];
            std::uint8_t* out = row + std::size_t(x) * 4;
            if (i < entries) {
                out[0] = palette[i].red;
                out[1] = palette[i].green;
                out[2] = palette[i].blue;
            } else {
                out[0] = out[1] = out[2] = 0;
            }
            out[3] = 255;
        }
        break;
    case PngKind::Unhandled: break;
    }
}

// Reads the PNG whose reader is set up in s into image. Calls setjmp; see the file comment.
int decodePNG(PngReadState& s, zj_Image& image) {
    if (setjmp(png_jmpbuf(s.png))) {
        // Rows that libpng has reached but that are not widened hold raw bytes: they become
        // zero. Up to the failing row in the first pass; every row after it. Rows never
        // reached are left alone, so a file that claims a large picture and fails early
        // touches no more memory than it got to.
        std::size_t touched = s.pictureRows;
        if (png_get_current_pass_number(s.png) == 0)
            touched = std::min<std::size_t>(touched, std::size_t(png_get_current_row_number(s.png)) + 1);
        if (touched > s.widenedRows) {
            const std::size_t stride = std::size_t(image.getBufferSize()->width) * 4;
            // Picture rows run downwards from the buffer's top: [widened, touched) is one block.
            std::memset(image.getBufPointer() + stride * (s.pictureRows - touched), 0,
                        stride * (touched - s.widenedRows));
        }
        return 2;
    }
    png_read_info(s.png, s.info);
    const int bitDepth = png_get_bit_depth(s.png, s.info);
    if (bitDepth == 16) return 2;
    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    // libpng keeps both sides below 2^31; the buffer and pixel bounds are ours, and both are
    // checked before anything the size asks for is allocated.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return 2;
    if (!zj_Image::withinMaxPixels(width, height)) return 3;
    if (!zj_Image::fitsDataModel(int(width), int(height))) return 3;
    if (!image.create(int(width), int(height), true)) return 3;

    const PngKind kind = kindOf(png_get_color_type(s.png, s.info), bitDepth);
    if (kind == PngKind::Unhandled) return 2;
    png_colorp palette = nullptr;
    int entries = 0;
    if (kind == PngKind::Palette8 && png_get_PLTE(s.png, s.info, &palette, &entries) == 0) entries = 0;

    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const std::size_t rowBytes = png_get_rowbytes(s.png, s.info);
    // Rows are decoded straight into the picture and widened there, so libpng's row must be
    // the one the widening reads and fit in a picture row.
    const std::size_t needed = kind == PngKind::Grey1 ? (std::size_t(width) + 7) / 8
                                                      : std::size_t(width) * (kind == PngKind::Rgba  ? 4
                                                                              : kind == PngKind::Rgb ? 3
                                                                                                     : 1);
    if (rowBytes != needed) return 2;

    std::uint8_t* buffer = image.getBufPointer();
    s.pictureRows = height;
    if (passes == 1) {
        for (png_uint_32 j = 0; j < height; ++j) {
            std::uint8_t* row = buffer + image.pixelOffset(0, int(j));
            png_read_row(s.png, row, nullptr);
            widenRow(kind, row, int(width), palette, entries);
            s.widenedRows = j + 1;
        }
    } else {
        // Interlaced passes revisit every row: all passes are decoded into the picture rows
        // first, and only then widened.
        if (!allocatePointers(s.rowPointers, height)) return 3;
        for (png_uint_32 j = 0; j < height; ++j) s.rowPointers[j] = buffer + image.pixelOffset(0, int(j));
        png_read_image(s.png, s.rowPointers.data());
        for (png_uint_32 j = 0; j < height; ++j)
            widenRow(kind, s.rowPointers[j], int(width), palette, entries);
        s.widenedRows = height;
    }
    png_read_end(s.png, nullptr);
    return 0;
}

bool encodePNG(PngWriteState& s, const zj_Image& image, bool alpha, std::FILE* file) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    const int width = image.getWidth();
    const int height = image.getHeight();
    png_init_io(s.png, file);
    png_set_IHDR(s.png, s.info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    const std::uint8_t* buffer = image.getBufPointer();
    for (int j = 0; j < height; ++j) {
        const std::uint8_t* in = buffer + image.pixelOffset(0, j);
        if (alpha) {
            png_write_row(s.png, in);
            continue;
        }
        png_byte* out = s.row.data();
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
        png_write_row(s.png, s.row.data());
    }
    png_write_end(s.png, s.info);
    return true;
}

}  // namespace

bool zj_Image::isPNGFile(const std::string& fileName) {
    zj_FilePtr in(std::fopen(fileName.c_str(), "rb"));
    if (!in) return false;
    png_byte sig[4];
    return std::fread(sig, 1, 4, in.get()) == 4 && png_sig_cmp(sig, 0, 4) == 0;
}

int zj_Image::readPNGFile(const std::string& fileName) {
    zj_FilePtr in(std::fopen(fileName.c_str(), "rb"));
    if (!in) return 1;
    png_byte sig[4];
    if (std::fread(sig, 1, 4, in.get()) != 4 || png_sig_cmp(sig, 0, 4) != 0) return 2;
    return readPNG(nullptr, 0, in.get());
}

int zj_Image::readPNGBuffer(const unsigned char* bytes) {
    // No size: the caller vouches that the bytes hold the whole PNG.
    return readPNGBuffer(bytes, SIZE_MAX);
}

int zj_Image::readPNGBuffer(const unsigned char* bytes, std::size_t size) {
    if (bytes == nullptr || size < 4 || png_sig_cmp(const_cast<png_bytep>(bytes), 0, 4) != 0) return 2;
    return readPNG(bytes, size, nullptr);
}

// From file (signature already read) when file is given, else from memory.
int zj_Image::readPNG(const unsigned char* bytes, std::size_t size, std::FILE* file) {
    PngReadState s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
    if (!s.png) return 2;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return 2;
    png_set_chunk_malloc_max(s.png, kMaxPngChunkBytes);
    if (file) {
        png_init_io(s.png, file);
        png_set_sig_bytes(s.png, 4);
    } else {
        s.memory = PngMemory{bytes, size, 0};
        png_set_read_fn(s.png, &s.memory, zj_pngReadFromMemory);
    }
    return decodePNG(s, *this);
}

bool zj_Image::savePNG(const std::string& fileName, bool alpha) const {
    // libpng would refuse an empty image too, but only after the target was truncated.
    if (buffer.empty()) return false;
    PngWriteState s;
    if (!alpha && !allocate(s.row, std::size_t(imageSize.width) * 3)) return false;
    zj_FilePtr out(std::fopen(fileName.c_str(), "wb"));
    if (!out) return false;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    if (!encodePNG(s, *this, alpha, out.get())) return false;
    // A failed close means the data did not reach the file.
    return std::fclose(out.release()) == 0;
}
