// Reading and writing a 2048 x 2048 image as BMP, PNG and JPEG through zj_Image, side by side
// with libpng and libjpeg driven directly on the same pixels (and, for BMP, a plain write and
// read of the same bytes), so the cost of our layer over the libraries shows.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include "shape/zj_Image.h"

namespace {

constexpr int kSide = 2048;

// A smooth picture with some texture, so the encoders have realistic work.
const zj_Image& picture() {
    static zj_Image image = [] {
        zj_Image im(kSide, kSide);
        unsigned noise = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                noise = noise * 1103515245u + 12345u;
                const int n = int(noise >> 28);
                im.setPixel(x, y, (x / 8 + n) & 255, (y / 8 + n) & 255, ((x + y) / 16) & 255, 255 - n);
            }
        return im;
    }();
    return image;
}

// The same pixels as plain top-down rows of 3 or 4 bytes, the libraries' natural input.
const std::vector<unsigned char>& plainRows(int channels) {
    static std::vector<unsigned char> rows[5];
    std::vector<unsigned char>& r = rows[channels];
    if (r.empty()) {
        const zj_Image& im = picture();
        r.resize(std::size_t(kSide) * kSide * channels);
        unsigned char* out = r.data();
        for (int y = 0; y < kSide; ++y) {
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
    BenchFolder()
        : path(std::filesystem::temp_directory_path() / ("zj-bench-images-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string benchFile(const char* name) {
    static const BenchFolder folder;
    return (folder.path / name).string();
}

void setThroughput(benchmark::State& state) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}

// ---- BMP ----------------------------------------------------------------------------------

void BM_BMP_Write_Ours(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(picture().writeBMPFile(benchFile("w.bmp"), alpha));
    setThroughput(state);
}
BENCHMARK(BM_BMP_Write_Ours)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

// The floor for BMP: writing the file's bytes as they are, with no conversion.
void BM_BMP_Write_PlainBytes(benchmark::State& state) {
    const std::vector<unsigned char>& rows = plainRows(3);
    for (auto _ : state) {
        std::FILE* f = std::fopen(benchFile("raw.bmp").c_str(), "wb");
        unsigned char header[54] = {'B', 'M'};
        std::fwrite(header, 1, 54, f);
        std::fwrite(rows.data(), 1, rows.size(), f);
        std::fclose(f);
    }
    setThroughput(state);
}
BENCHMARK(BM_BMP_Write_PlainBytes)->Unit(benchmark::kMillisecond);

void BM_BMP_Read_Ours(benchmark::State& state) {
    picture().writeBMPFile(benchFile("r.bmp"), false);
    zj_Image image;
    for (auto _ : state) benchmark::DoNotOptimize(image.readBMPFile(benchFile("r.bmp")));
    setThroughput(state);
}
BENCHMARK(BM_BMP_Read_Ours)->Unit(benchmark::kMillisecond);

void BM_BMP_ReadBuffer_Ours(benchmark::State& state) {
    picture().writeBMPFile(benchFile("m.bmp"), false);
    std::vector<unsigned char> bytes(std::filesystem::file_size(benchFile("m.bmp")));
    std::FILE* f = std::fopen(benchFile("m.bmp").c_str(), "rb");
    std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    zj_Image image;
    for (auto _ : state) benchmark::DoNotOptimize(image.readBMPBuffer(bytes.data(), bytes.size()));
    setThroughput(state);
}
BENCHMARK(BM_BMP_ReadBuffer_Ours)->Unit(benchmark::kMillisecond);

void BM_BMP_Read_PlainBytes(benchmark::State& state) {
    picture().writeBMPFile(benchFile("p.bmp"), false);
    std::vector<unsigned char> bytes(std::filesystem::file_size(benchFile("p.bmp")));
    for (auto _ : state) {
        std::FILE* f = std::fopen(benchFile("p.bmp").c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    setThroughput(state);
}
BENCHMARK(BM_BMP_Read_PlainBytes)->Unit(benchmark::kMillisecond);

// ---- PNG ----------------------------------------------------------------------------------

void BM_PNG_Write_Ours(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(picture().savePNG(benchFile("w.png"), alpha));
    setThroughput(state);
}
BENCHMARK(BM_PNG_Write_Ours)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

bool libpngWrite(const std::string& name, const std::vector<unsigned char>& rows, int channels) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, kSide, kSide, 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSide; ++y) png_write_row(png, &rows[std::size_t(y) * kSide * channels]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

void BM_PNG_Write_Libpng(benchmark::State& state) {
    const int channels = state.range(0) != 0 ? 4 : 3;
    const std::vector<unsigned char>& rows = plainRows(channels);
    for (auto _ : state) benchmark::DoNotOptimize(libpngWrite(benchFile("lw.png"), rows, channels));
    setThroughput(state);
}
BENCHMARK(BM_PNG_Write_Libpng)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

void BM_PNG_Read_Ours(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const std::string name = benchFile(alpha ? "r4.png" : "r3.png");
    picture().savePNG(name, alpha);
    zj_Image image;
    for (auto _ : state) benchmark::DoNotOptimize(image.readPNGFile(name));
    setThroughput(state);
}
BENCHMARK(BM_PNG_Read_Ours)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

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
    rows.resize(rowBytes * png_get_image_height(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) png_read_row(png, &rows[rowBytes * y], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

void BM_PNG_Read_Libpng(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const std::string name = benchFile(alpha ? "l4.png" : "l3.png");
    picture().savePNG(name, alpha);
    std::vector<unsigned char> rows;
    for (auto _ : state) benchmark::DoNotOptimize(libpngRead(name, rows));
    setThroughput(state);
}
BENCHMARK(BM_PNG_Read_Libpng)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

// ---- JPEG ---------------------------------------------------------------------------------

void BM_JPEG_Write_Ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picture().saveJPG(benchFile("w.jpg"), 80));
    setThroughput(state);
}
BENCHMARK(BM_JPEG_Write_Ours)->Unit(benchmark::kMillisecond);

void BM_JPEG_Write_Libjpeg(benchmark::State& state) {
    const std::vector<unsigned char>& rows = plainRows(3);
    for (auto _ : state) {
        std::FILE* f = std::fopen(benchFile("lw.jpg").c_str(), "wb");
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
        jpeg_set_quality(&c, 80, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = const_cast<JSAMPLE*>(&rows[std::size_t(c.next_scanline) * kSide * 3]);
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(f);
    }
    setThroughput(state);
}
BENCHMARK(BM_JPEG_Write_Libjpeg)->Unit(benchmark::kMillisecond);

void BM_JPEG_Read_Ours(benchmark::State& state) {
    picture().saveJPG(benchFile("r.jpg"), 80);
    zj_Image image;
    for (auto _ : state) benchmark::DoNotOptimize(image.loadJPG(benchFile("r.jpg")));
    setThroughput(state);
}
BENCHMARK(BM_JPEG_Read_Ours)->Unit(benchmark::kMillisecond);

void BM_JPEG_Read_Libjpeg(benchmark::State& state) {
    picture().saveJPG(benchFile("l.jpg"), 80);
    std::vector<unsigned char> rows(std::size_t(kSide) * kSide * 3);
    for (auto _ : state) {
        std::FILE* f = std::fopen(benchFile("l.jpg").c_str(), "rb");
        jpeg_decompress_struct d;
        jpeg_error_mgr err;
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_stdio_src(&d, f);
        jpeg_read_header(&d, TRUE);
        jpeg_start_decompress(&d);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = &rows[std::size_t(d.output_scanline) * kSide * 3];
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        std::fclose(f);
    }
    setThroughput(state);
}
BENCHMARK(BM_JPEG_Read_Libjpeg)->Unit(benchmark::kMillisecond);

} // namespace
