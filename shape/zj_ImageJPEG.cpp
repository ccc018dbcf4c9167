// JPEG reading and writing of zj_Image through libjpeg's 6b interface.
//
// libjpeg's standard error manager ends the process on an error. Ours jumps back (longjmp)
// and prints nothing; as for PNG, each function that calls setjmp keeps its state in an
// object owned by its caller, whose destructor releases the codec on every path.
//
// The picture is rebuilt only after jpeg_start_decompress has accepted the file, and then
// decoded in place: a picture of the same size reuses its buffer, and libjpeg reports most
// damage in the entropy-coded data as warnings, which it mends.
#include "shape/zj_Image.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "core/detail/zj_FileHandle.h"

namespace {

// libjpeg-turbo reads RGBX rows (skipping the fourth byte) and writes RGBA ones (alpha 255),
// so the picture's rows go to and from the codec as they are; plain libjpeg gets RGB rows.
#if defined(JCS_EXTENSIONS) && defined(JCS_ALPHA_EXTENSIONS)
constexpr bool kDirect = true;
constexpr J_COLOR_SPACE kDirectSpace = JCS_EXT_RGBX;
constexpr J_COLOR_SPACE kDirectOutSpace = JCS_EXT_RGBA;
#else
constexpr bool kDirect = false;
constexpr J_COLOR_SPACE kDirectSpace = JCS_RGB;
constexpr J_COLOR_SPACE kDirectOutSpace = JCS_RGB;
#endif

struct JpegError {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr codec) { std::longjmp(reinterpret_cast<JpegError*>(codec->err)->jump, 1); }
// Warnings and trace messages are still counted by libjpeg, just never printed.
void jpegOutputMessage(j_common_ptr) {}

void installErrorManager(JpegError& error) {
    jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegOutputMessage;
}

struct JpegReadState {
    jpeg_decompress_struct codec;
    JpegError error;
    bool created = false;
    std::vector<JSAMPLE> row;
    JpegReadState() { std::memset(&codec, 0, sizeof codec); }
    ~JpegReadState() {
        if (created) jpeg_destroy_decompress(&codec);
    }
};

struct JpegWriteState {
    jpeg_compress_struct codec;
    JpegError error;
    bool created = false;
    std::vector<JSAMPLE> row;
    JpegWriteState() { std::memset(&codec, 0, sizeof codec); }
    ~JpegWriteState() {
        if (created) jpeg_destroy_compress(&codec);
    }
};

bool allocate(std::vector<JSAMPLE>& v, std::size_t n) {
    try {
        v.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// libjpeg's whole-image buffers (progressive and multi-scan files keep every coefficient,
// two bytes per sample) are bounded by what a picture of the header's size needs, plus room
// for its working rows and tables; beyond that libjpeg fails rather than allocate.
constexpr long kJpegWorkingBytes = 16L << 20;

long jpegMemoryBound(const jpeg_decompress_struct& codec) {
    std::uint64_t bytes = 0;
    for (int c = 0; c < codec.num_components; ++c) {
        const jpeg_component_info& comp = codec.comp_info[c];
        // Block counts are rounded up to whole MCU rows and columns by libjpeg.
        bytes += (std::uint64_t(comp.width_in_blocks) + std::uint64_t(comp.h_samp_factor)) *
                 (std::uint64_t(comp.height_in_blocks) + std::uint64_t(comp.v_samp_factor)) * DCTSIZE2 *
                 sizeof(JCOEF);
    }
    bytes += std::uint64_t(kJpegWorkingBytes);
    const std::uint64_t most = std::uint64_t(LONG_MAX);
    return long(bytes < most ? bytes : most);
}

// Calls setjmp; see the file comment. The picture is rebuilt only once the header has been
// read and accepted, so a file that is not a JPEG (or not one we take) leaves it unchanged.
bool decodeJPEG(JpegReadState& s, std::FILE* file, zj_Image& picture) {
    s.codec.err = &s.error.manager;
    installErrorManager(s.error);
    if (setjmp(s.error.jump)) return false;
    jpeg_create_decompress(&s.codec);
    s.created = true;
    jpeg_stdio_src(&s.codec, file);
    if (jpeg_read_header(&s.codec, TRUE) != JPEG_HEADER_OK) return false;
    // Colour or greyscale files only: CMYK and YCCK would not fit rows of three bytes.
    if (s.codec.num_components != 1 && s.codec.num_components != 3) return false;
    // The sides come from the file: check them against the pixel and buffer bounds before
    // decoding or allocating.
    if (!zj_Image::withinMaxPixels(s.codec.image_width, s.codec.image_height)) return false;
    if (s.codec.image_width > 0x7fffffffu || s.codec.image_height > 0x7fffffffu) return false;
    if (!zj_Image::fitsDataModel(int(s.codec.image_width), int(s.codec.image_height))) return false;
    s.codec.mem->max_memory_to_use = jpegMemoryBound(s.codec);
    s.codec.out_color_space = kDirect ? kDirectOutSpace : JCS_RGB;
    const int kComponents = kDirect ? 4 : 3;
    jpeg_start_decompress(&s.codec);
    if (s.codec.output_components != kComponents) return false;
    const int width = int(s.codec.output_width);
    const int height = int(s.codec.output_height);
    if (kComponents == 3 && !allocate(s.row, std::size_t(width) * 3 + 1)) return false;
    if (!picture.create(width, height, true)) return false;

    std::uint8_t* buffer = picture.getBufPointer();
    while (s.codec.output_scanline < s.codec.output_height) {
        const int y = int(s.codec.output_scanline);
        std::uint8_t* out = buffer + picture.pixelOffset(0, y);
        if (kComponents == 4) {
            // As many rows as libjpeg hands out at once; picture rows run downwards in memory.
            JSAMPROW rows[16];
            const int n = std::min(16, height - y);
            for (int i = 0; i < n; ++i) rows[i] = buffer + picture.pixelOffset(0, y + i);
            if (jpeg_read_scanlines(&s.codec, rows, JDIMENSION(n)) == 0) return false;
            continue;
        }
        JSAMPROW rows[1] = {s.row.data()};
        if (jpeg_read_scanlines(&s.codec, rows, 1) != 1) return false;
        const JSAMPLE* in = s.row.data();
        // RGB to RGBA a word at a time: the bytes land in memory order whatever the word's
        // byte order, and the fourth byte is then forced to 255.
        for (int x = 0; x < width; ++x, in += 3, out += 4) {
            std::uint32_t word;
            std::memcpy(&word, in, 4);
            std::memcpy(out, &word, 4);
            out[3] = 255;
        }
    }
    jpeg_finish_decompress(&s.codec);
    return true;
}

// Calls setjmp; see the file comment.
bool encodeJPEG(JpegWriteState& s, const zj_Image& image, int quality, std::FILE* file) {
    s.codec.err = &s.error.manager;
    installErrorManager(s.error);
    if (setjmp(s.error.jump)) return false;
    jpeg_create_compress(&s.codec);
    s.created = true;
    jpeg_stdio_dest(&s.codec, file);
    s.codec.image_width = JDIMENSION(image.getWidth());
    s.codec.image_height = JDIMENSION(image.getHeight());
    if (kDirect) {
        s.codec.input_components = 4;
        s.codec.in_color_space = kDirectSpace;
    } else {
        s.codec.input_components = 3;
        s.codec.in_color_space = JCS_RGB;
    }
    jpeg_set_defaults(&s.codec);
    jpeg_set_quality(&s.codec, quality, TRUE);
    jpeg_start_compress(&s.codec, TRUE);
    const std::uint8_t* buffer = image.getBufPointer();
    const int width = image.getWidth();
    const int height = image.getHeight();
    while (s.codec.next_scanline < s.codec.image_height) {
        const int y = int(s.codec.next_scanline);
        if (kDirect) {
            JSAMPROW rows[16];
            const int n = std::min(16, height - y);
            // libjpeg only reads the rows it is given.
            for (int i = 0; i < n; ++i) rows[i] = const_cast<JSAMPLE*>(buffer + image.pixelOffset(0, y + i));
            jpeg_write_scanlines(&s.codec, rows, JDIMENSION(n));
            continue;
        }
        const std::uint8_t* in = buffer + image.pixelOffset(0, y);
        JSAMPLE* out = s.row.data();
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
        JSAMPROW rows[1] = {s.row.data()};
        jpeg_write_scanlines(&s.codec, rows, 1);
    }
    jpeg_finish_compress(&s.codec);
    return true;
}

}  // namespace

bool zj_Image::loadJPG(const std::string& fileName) {
    zj_FilePtr in(std::fopen(fileName.c_str(), "rb"));
    if (!in) return false;
    JpegReadState s;
    return decodeJPEG(s, in.get(), *this);
}

bool zj_Image::saveJPG(const std::string& fileName, int quality) const {
    if (buffer.empty()) return false;
    if (quality < 0) quality = 0;
    if (quality > 100) quality = 100;
    JpegWriteState s;
    if (!kDirect && !allocate(s.row, std::size_t(imageSize.width) * 3)) return false;
    zj_FilePtr out(std::fopen(fileName.c_str(), "wb"));
    if (!out) return false;
    if (!encodeJPEG(s, *this, quality, out.get())) return false;
    // Release the codec before the file closes; a failed close means lost data.
    s.created = false;
    jpeg_destroy_compress(&s.codec);
    return std::fclose(out.release()) == 0;
}
