// Reading and writing a 2048 x 2048 image as BMP, PNG and JPEG through zj_Image, side by side
// with libpng and libjpeg driven directly on the same pixels (and, for BMP, a plain write and
// read of the same bytes), so the cost of our layer over the libraries shows.
//
// Each benchmark runs ours and the bare form in turn within every iteration and times each on
// the thread's CPU clock, so both meet the same machine load; the counters give both times per
// call and their ratio (ours / bare).
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <ctime>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include "shape/zj_Image.h"

namespace {

// One 4-byte pixel per point gives 2048 * 2048 * 4 = 16,777,216 bytes per in-memory picture.
constexpr int kSide = 2048;

// A smooth picture with some texture, so the encoders have realistic work.
const zj_Image& picture() {
    // The static lambda runs only on the first call; every benchmark after that reuses the same
    // image, so building it is never timed.
    static zj_Image image = [] {
        zj_Image im(kSide, kSide);
        unsigned noise = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Each step multiplies and adds, so noise follows one fixed sequence from its seed
                // and every run draws the same picture; n takes the top four bits, 0 to 15.
                noise = noise * 1103515245u + 12345u;
                const int n = int(noise >> 28);
                // Channels shift by n over bands of 8 or 16 pixels, all masked to 0..255; the last
                // value, 255 - n, stays between 240 and 255.
                im.setPixel(x, y, (x / 8 + n) & 255, (y / 8 + n) & 255, ((x + y) / 16) & 255, 255 - n);
            }
        return im;
    }();
    return image;
}

// The same pixels as plain top-down rows of 3 or 4 bytes, the libraries' natural input.
const std::vector<unsigned char>& plainRows(int channels) {
    // Indexed by channel count; only 3 and 4 are asked for, and size 5 makes index 4 valid. A slot
    // is filled on its first request and kept from then on.
    static std::vector<unsigned char> rows[5];
    std::vector<unsigned char>& r = rows[channels];
    if (r.empty()) {
        const zj_Image& im = picture();
        r.resize(std::size_t(kSide) * kSide * channels);
        unsigned char* out = r.data();
        for (int y = 0; y < kSide; ++y) {
            // Each source pixel takes 4 bytes, and only its first `channels` bytes are copied. For
            // 3 channels the result is 2048 * 2048 * 3 = 12,582,912 bytes.
            const unsigned char* in = im.getBufPointer() + im.pixelOffset(0, y);
            for (int x = 0; x < kSide; ++x, in += 4)
                for (int c = 0; c < channels; ++c) *out++ = in[c];
        }
    }
    return r;
}

// The files live in one folder of their own, removed when the program ends.
struct BenchFolder {
    std::filesystem::path path;
    // The process id in the folder name keeps runs going at the same time from writing into each
    // other's files.
    BenchFolder()
        : path(std::filesystem::temp_directory_path() / ("zj-bench-images-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() {
        // The error_code overload of remove_all reports failure there instead of throwing, which
        // matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string benchFile(const char* name) {
    // The folder is created on the first benchFile call and removed when static objects are
    // destroyed at program exit.
    static const BenchFolder folder;
    return (folder.path / name).string();
}

double cpuSeconds() {
    timespec t;
    // CLOCK_THREAD_CPUTIME_ID counts only this thread's CPU time, so time spent blocked, such as
    // waiting on disk, is left out of both sides.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs ours, then bare, in every iteration and reports both CPU times and ours / bare.
template <class Ours, class Bare>
void sideBySide(benchmark::State& state, Ours ours, Bare bare) {
    double oursTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        // Within each round ours runs first and bare second, each timed from its own pair of clock
        // reads; the two totals are kept apart.
        const double t0 = cpuSeconds();
        benchmark::DoNotOptimize(ours());
        const double t1 = cpuSeconds();
        benchmark::DoNotOptimize(bare());
        const double t2 = cpuSeconds();
        oursTotal += t1 - t0;
        bareTotal += t2 - t1;
    }
    // Dividing by the iteration count and multiplying by 1e3 gives milliseconds per call. For
    // example, 0.9 s of ours over 30 rounds reports 30 ms.
    const double n = double(state.iterations());
    state.counters["ours_ms"] = oursTotal / n * 1e3;
    state.counters["bare_ms"] = bareTotal / n * 1e3;
    // When the bare total is zero, the ratio is reported as 0 rather than divided.
    state.counters["ratio"] = bareTotal > 0 ? oursTotal / bareTotal : 0;
}

std::vector<unsigned char> fileBytes(const std::string& name) {
    // The vector is sized from the file's length first. A short read empties it, and if fopen
    // fails it keeps that length of zero bytes.
    std::vector<unsigned char> bytes(std::filesystem::file_size(name));
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f) {
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

// ---- BMP ----------------------------------------------------------------------------------

// The floor for BMP: writing the file's bytes as they are, with no conversion.
bool plainWrite(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well because buffered data is only flushed there, so a failed flush
    // also counts as a failed write.
    return std::fclose(f) == 0 && ok;
}

bool plainRead(const std::string& name, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    // Reads exactly bytes.size() bytes into the caller's buffer, which must already hold the
    // file's length; BM_BMP_Read sizes it with fileBytes.
    const bool ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return ok;
}

void BM_BMP_Write(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const std::string ours = benchFile(alpha ? "w4.bmp" : "w3.bmp");
    // One write before timing makes the file whose exact bytes the bare side then writes, so both
    // sides produce the same contents; the bare copy goes to its own plain.bmp.
    picture().writeBMPFile(ours, alpha);
    const std::vector<unsigned char> bytes = fileBytes(ours);
    sideBySide(
        state, [&] { return picture().writeBMPFile(ours, alpha); },
        [&] { return plainWrite(benchFile("plain.bmp"), bytes); });
}
BENCHMARK(BM_BMP_Write)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

void BM_BMP_Read(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const std::string name = benchFile(alpha ? "r4.bmp" : "r3.bmp");
    // The file is written once up front, and every round reads it again; image and bytes are
    // reused across rounds.
    picture().writeBMPFile(name, alpha);
    std::vector<unsigned char> bytes = fileBytes(name);
    zj_Image image;
    sideBySide(
        state, [&] { return image.readBMPFile(name); }, [&] { return plainRead(name, bytes); });
}
BENCHMARK(BM_BMP_Read)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

// From memory against a plain copy of the same bytes.
void BM_BMP_ReadBuffer(benchmark::State& state) {
    const std::string name = benchFile("m.bmp");
    picture().writeBMPFile(name, false);
    const std::vector<unsigned char> bytes = fileBytes(name);
    // copy is sized once, so the bare side measures only memcpy of the BMP's bytes, with no
    // allocation.
    std::vector<unsigned char> copy(bytes.size());
    zj_Image image;
    sideBySide(
        state, [&] { return image.readBMPBuffer(bytes.data(), bytes.size()); },
        [&] { return std::memcpy(copy.data(), bytes.data(), bytes.size()); });
}
BENCHMARK(BM_BMP_ReadBuffer)->Unit(benchmark::kMillisecond);

// ---- PNG ----------------------------------------------------------------------------------

bool libpngWrite(const std::string& name, const std::vector<unsigned char>& rows, int channels) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    // libpng reports errors by longjmp to the setjmp point below, where the structs are freed, the
    // file is closed and false is returned.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // 8 bits per channel, RGBA when 4 channels are given and RGB otherwise, no interlacing.
    png_set_IHDR(png, info, kSide, kSide, 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Row y starts at byte y * 2048 * channels of the packed buffer from plainRows.
    for (int y = 0; y < kSide; ++y) png_write_row(png, &rows[std::size_t(y) * kSide * channels]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

void BM_PNG_Write(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const int channels = alpha ? 4 : 3;
    const std::vector<unsigned char>& rows = plainRows(channels);
    // Both sides overwrite the same two files on every round, so the folder's size stays flat
    // however many rounds run.
    sideBySide(
        state, [&] { return picture().savePNG(benchFile("w.png"), alpha); },
        [&] { return libpngWrite(benchFile("lw.png"), rows, channels); });
}
// One call takes about a second (zlib), so a few fixed rounds keep the pair comparable.
BENCHMARK(BM_PNG_Write)->Arg(0)->Arg(1)->ArgName("alpha")->Iterations(3)->Unit(benchmark::kMillisecond);

bool libpngRead(const std::string& name, std::vector<unsigned char>& rows) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The buffer is sized from the header's row bytes times the height. No transforms are set, so
    // rows arrive in the file's stored layout.
    rows.resize(rowBytes * png_get_image_height(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
        png_read_row(png, &rows[rowBytes * y], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

void BM_PNG_Read(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const std::string name = benchFile(alpha ? "r4.png" : "r3.png");
    // Both readers parse the file that savePNG wrote, so they decode the same bytes.
    picture().savePNG(name, alpha);
    std::vector<unsigned char> rows;
    zj_Image image;
    sideBySide(
        state, [&] { return image.readPNGFile(name); }, [&] { return libpngRead(name, rows); });
}
BENCHMARK(BM_PNG_Read)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

// ---- JPEG ---------------------------------------------------------------------------------

bool libjpegWrite(const std::string& name, const std::vector<unsigned char>& rows) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = kSide;
    c.image_height = kSide;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // Quality 80, the same value passed to saveJPG, so both encoders are asked for the same
    // quality.
    jpeg_set_quality(&c, 80, TRUE);
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop ends after all 2048 rows have gone
    // in one at a time.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(&rows[std::size_t(c.next_scanline) * kSide * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return true;
}

void BM_JPEG_Write(benchmark::State& state) {
    const std::vector<unsigned char>& rows = plainRows(3);
    sideBySide(
        state, [&] { return picture().saveJPG(benchFile("w.jpg"), 80); },
        [&] { return libjpegWrite(benchFile("lw.jpg"), rows); });
}
BENCHMARK(BM_JPEG_Write)->Unit(benchmark::kMillisecond);

bool libjpegRead(const std::string& name, std::vector<unsigned char>& rows) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
        // The loop writes into a buffer the caller must size to 2048 * 2048 * 3 bytes; this
        // function never resizes it.
        JSAMPROW row = &rows[std::size_t(d.output_scanline) * kSide * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return true;
}

void BM_JPEG_Read(benchmark::State& state) {
    const std::string name = benchFile("r.jpg");
    picture().saveJPG(name, 80);
    // The buffer is sized once here because libjpegRead writes rows into it without growing it.
    std::vector<unsigned char> rows(std::size_t(kSide) * kSide * 3);
    zj_Image image;
    sideBySide(
        state, [&] { return image.loadJPG(name); }, [&] { return libjpegRead(name, rows); });
}
BENCHMARK(BM_JPEG_Read)->Unit(benchmark::kMillisecond);

}  // namespace
