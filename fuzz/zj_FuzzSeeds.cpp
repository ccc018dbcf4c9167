// Writes the generated seed inputs of the fuzz harnesses: JPEG files (the shared test data
// holds none), a few small BMP and PNG files in the writers' own forms, and player streams.
// Usage: zj_fuzz_seeds <folder>; each harness gets <folder>/<harness name>/.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "host/PlayerRecord.h"
#include "shape/zj_Image.h"

namespace fs = std::filesystem;

namespace {

// Builds a test picture whose four setPixel values depend on x and y; for 5 by 3 the last value
// falls from 255 to 255 - 4*2 = 247.
zj_Image picture(int width, int height) {
    zj_Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, x * 40, y * 30, (x ^ y) * 20, 255 - x * y);
    return image;
}

// A greyscale or progressive file, which the toolkit's writer does not make.
bool writeJpeg(const std::string& name, int components, bool progressive) {
    // Samples run row by row with components interleaved, so greyscale needs 24*16 = 384 bytes and
    // RGB 1152.
    const int width = 24, height = 16;
    std::vector<JSAMPLE> samples(std::size_t(width) * height * components);
    // JSAMPLE(i * 7) wraps for larger i, which gives a varying pattern rather than a flat image.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = JSAMPLE(i * 7);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr error;
    // libjpeg's standard error manager exits the process on a fatal error, so this function
    // reports only open and close failures.
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults needs in_color_space already set, so the colour space is set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    // It comes after jpeg_set_defaults, which would otherwise replace the progressive scan script.
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // Each row starts at next_scanline * width * components, so RGB row 2 starts at 2*24*3 =
        // 144.
        JSAMPROW row = &samples[std::size_t(c.next_scanline) * width * components];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}

bool writeBytes(const fs::path& name, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(name.string().c_str(), "wb");
    if (!f) return false;
    // Both the write count and fclose must succeed, so a flush that fails at close also counts as
    // a failure.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Takes exactly TAG_SIZE chars and copies them all, so a tag array of another size does not
// compile.
void append(std::vector<unsigned char>& out, const char (&tag)[TAG_SIZE]) {
    out.insert(out.end(), tag, tag + TAG_SIZE);
}

void appendRecord(std::vector<unsigned char>& out, float x, float z, int jump) {
    // The record's raw RECORD_SIZE bytes follow the tag, which is the layout the player stream
    // harness parses.
    PlayerRecord r;
    r.moveX = x;
    r.moveZ = z;
    r.jump = std::uint8_t(jump);
    append(out, TAG_CLIENT_RECORD);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&r);
    out.insert(out.end(), p, p + RECORD_SIZE);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // Only these four harness folders get generated seeds.
    for (const char* name : {"fuzz_jpeg_file", "fuzz_png_file", "fuzz_bmp_file", "fuzz_player_stream"})
        fs::create_directories(root / name);
    // Each write is ANDed into ok, so one failure does not stop the others but makes the exit code
    // 1.
    bool ok = true;

    const zj_Image small = picture(5, 3);
    // The toolkit writer's own JPEGs at quality 80 and 10, alongside the greyscale and progressive
    // files that writeJpeg makes.
    ok &= small.saveJPG((root / "fuzz_jpeg_file" / "rgb-q80.jpg").string(), 80);
    ok &= small.saveJPG((root / "fuzz_jpeg_file" / "rgb-q10.jpg").string(), 10);
    ok &= writeJpeg((root / "fuzz_jpeg_file" / "grey.jpg").string(), 1, false);
    ok &= writeJpeg((root / "fuzz_jpeg_file" / "progressive.jpg").string(), 3, true);
    ok &= writeJpeg((root / "fuzz_jpeg_file" / "grey-progressive.jpg").string(), 1, true);
    ok &= small.savePNG((root / "fuzz_png_file" / "rgb.png").string(), false);
    ok &= small.savePNG((root / "fuzz_png_file" / "rgba.png").string(), true);
    ok &= small.saveBMP((root / "fuzz_bmp_file" / "rgb.bmp").string(), false);
    ok &= small.saveBMP((root / "fuzz_bmp_file" / "rgba.bmp").string(), true);

    // The stream harness parses this as one answer owed and two queued records.
    std::vector<unsigned char> hello;
    append(hello, TAG_READY);
    appendRecord(hello, 1.0f, -1.0f, 1);
    appendRecord(hello, 0.0f, 0.5f, 0);
    ok &= writeBytes(root / "fuzz_player_stream" / "hello-records.bin", hello);
    // Adds BYE and then a record; the thread still reads and queues records after it stops
    // sending.
    std::vector<unsigned char> bye = hello;
    append(bye, TAG_BYE);
    appendRecord(bye, -1.0f, 0.0f, 1);
    ok &= writeBytes(root / "fuzz_player_stream" / "records-bye.bin", bye);
    std::vector<unsigned char> cut = hello;
    // Dropping 5 bytes leaves the last record short, so the parse stops before it.
    cut.resize(cut.size() - 5);  // a record cut short
    ok &= writeBytes(root / "fuzz_player_stream" / "cut-record.bin", cut);

    if (!ok) std::fprintf(stderr, "could not write every seed under %s\n", root.string().c_str());
    return ok ? 0 : 1;
}
