#include "shape/zj_Image.h"

#include <atomic>
#include <cstring>

#include "core/zj_Color.h"

namespace {

// Colour components become bytes as (int)((c + 1e-8) * 255), so 1.0 gives 255 and 0.5 gives 127.
int colorToByte(double c) { return int((c + 1e-8) * 255.0); }

std::atomic<std::uint64_t> maxPixels{zj_Image::kDefaultMaxPixels};

}  // namespace

zj_Image::zj_Image(int width, int height) : zj_BaseObject(ZJ_IMAGE) { create(width, height, true); }

zj_Image::zj_Image(const zj_Image& source) : zj_BaseObject(ZJ_IMAGE) { copyImage(source); }

zj_Image& zj_Image::operator=(const zj_Image& source) {
    copyImage(source);
    return *this;
}

zj_Image::~zj_Image() = default;

int zj_Image::calcBufferSize(int mode, int n) {
    if (mode == 0) {
        int side = 64;
        while (side < n && side < kMaxBufferSide) side *= 2;
        return side;
    }
    if (mode == 1) {
        int side = 64;
        while (side < kMaxBufferSide && side * 2 <= n) side *= 2;
        return side;
    }
    if (mode >= 2 && mode <= 12) return 64 << (mode - 2);
    return 0;
}

bool zj_Image::fitsDataModel(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Beyond the largest side the doubling stops short of the picture, so the layout would
    // not fit the buffer.
    if (width > kMaxBufferSide || height > kMaxBufferSide) return false;
    const std::uint64_t bytes =
        std::uint64_t(calcBufferSize(0, width)) * std::uint64_t(calcBufferSize(0, height)) * 4;
    return bytes < kMaxBufferBytes;
}

void zj_Image::setMaxPixels(std::uint64_t pixels) {
    maxPixels.store(pixels == 0 ? kDefaultMaxPixels : pixels, std::memory_order_relaxed);
}

std::uint64_t zj_Image::getMaxPixels() { return maxPixels.load(std::memory_order_relaxed); }

bool zj_Image::withinMaxPixels(std::uint64_t width, std::uint64_t height) {
    // Sides from a file may be anything up to 2^32: in 64 bits the product cannot wrap.
    if (width > 0xffffffffu || height > 0xffffffffu) return false;
    return width * height <= getMaxPixels();
}

bool zj_Image::create(int width, int height, bool /*zeroFill*/) {
    if (!fitsDataModel(width, height)) {
        clear();
        return false;
    }
    const int bw = calcBufferSize(0, width);
    const int bh = calcBufferSize(0, height);
    const std::size_t bytes = std::size_t(bw) * std::size_t(bh) * 4;
    // The buffer is all zero either way, as the flag asks. A block of the same size is kept
    // and cleared (cheaper than fresh pages when pictures of one size are loaded in turn);
    // otherwise a new block comes zeroed.
    if (bytes == buffer.size()) {
        std::memset(buffer.data(), 0, bytes);
    } else {
        clear();
        if (!buffer.allocate(bytes)) return false;
    }
    imageSize.set(width, height);
    bufferSize.set(bw, bh);
    setUpdateAll();
    return true;
}

bool zj_Image::createForOverwrite(int width, int height) {
    if (!fitsDataModel(width, height)) {
        clear();
        return false;
    }
    const int bw = calcBufferSize(0, width);
    const int bh = calcBufferSize(0, height);
    if (std::size_t(bw) * std::size_t(bh) * 4 != buffer.size() || bw != bufferSize.width)
        return create(width, height, true);
    imageSize.set(width, height);
    bufferSize.set(bw, bh);
    // Spare columns of the picture's rows, then the spare rows above them.
    const std::size_t stride = std::size_t(bw) * 4;
    const std::size_t used = std::size_t(width) * 4;
    if (used < stride)
        for (int row = 0; row < height; ++row)
            std::memset(buffer.data() + stride * row + used, 0, stride - used);
    std::memset(buffer.data() + stride * std::size_t(height), 0, stride * std::size_t(bh - height));
    setUpdateAll();
    return true;
}

void zj_Image::zeroPictureRows(int y0, int y1) {
    if (buffer.empty() || y0 >= y1) return;
    // Picture rows run downwards from the buffer's top, so rows y0 ... y1 - 1 are one block
    // that starts at row y1 - 1.
    const std::size_t stride = std::size_t(bufferSize.width) * 4;
    std::memset(buffer.data() + pixelOffset(0, y1 - 1), 0, stride * std::size_t(y1 - y0));
}

void zj_Image::clear() {
    imageSize.set(0, 0);
    bufferSize.set(0, 0);
    buffer.reset();
    setUpdateAll();
}

bool zj_Image::isInside(int x, int y) const {
    return !buffer.empty() && x >= 0 && x < imageSize.width && y >= 0 && y < imageSize.height;
}

int zj_Image::getByte(int x, int y, int channel) const {
    if (!isInside(x, y)) return -1;
    return buffer[pixelOffset(x, y) + channel];
}

bool zj_Image::setByte(int x, int y, int channel, int value) {
    if (!isInside(x, y)) return false;
    buffer[pixelOffset(x, y) + channel] = std::uint8_t(clampByte(value));
    setUpdateAll();
    return true;
}

zj_Color zj_Image::getPixelColor(int x, int y) const {
    zj_Color color(0.0, 0.0, 0.0);
    if (!isInside(x, y)) return color;
    const std::uint8_t* p = &buffer[pixelOffset(x, y)];
    color.init(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0);
    return color;
}

bool zj_Image::setPixel(int x, int y, int r, int g, int b, int a) {
    if (!isInside(x, y)) return false;
    std::uint8_t* p = &buffer[pixelOffset(x, y)];
    p[0] = std::uint8_t(clampByte(r));
    p[1] = std::uint8_t(clampByte(g));
    p[2] = std::uint8_t(clampByte(b));
    p[3] = std::uint8_t(clampByte(a));
    setUpdateAll();
    return true;
}

bool zj_Image::setPixelColor(int x, int y, const zj_Color& color) {
    return setPixel(x, y, colorToByte(color.getR()), colorToByte(color.getG()), colorToByte(color.getB()),
                    colorToByte(color.getA()));
}

void zj_Image::fill(int r, int g, int b, int a) {
    // Taken as unsigned, so negative values are refused along with values above 255.
    if (unsigned(r) > 255 || unsigned(g) > 255 || unsigned(b) > 255 || unsigned(a) > 255) return;
    const std::uint8_t pixel[4] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
    const std::size_t count = buffer.size() / 4;
    std::uint8_t* p = buffer.data();
    for (std::size_t i = 0; i < count; ++i, p += 4) std::memcpy(p, pixel, 4);
    setUpdateAll();
}

void zj_Image::fill(const zj_Color& color) {
    fill(colorToByte(color.getR()), colorToByte(color.getG()), colorToByte(color.getB()),
         colorToByte(color.getA()));
}

void zj_Image::copyImage(const zj_Image& source) {
    if (&source == this) return;
    clear();
    if (source.buffer.empty()) return;
    if (!create(source.imageSize.width, source.imageSize.height, false)) return;
    // Equal picture sizes give equal buffer sides, so the buffers match byte for byte.
    std::memcpy(buffer.data(), source.buffer.data(), buffer.size());
}

bool zj_Image::copySubImage(const zj_Image* source, int x, int y, int width, int height) {
    if (source == nullptr || source == this) return false;
    if (x < 0 || y < 0 || width < 1 || height < 1) return false;
    // In 64 bits, so a corner near INT_MAX cannot wrap the sum below the source's size.
    if (std::int64_t(x) + width > source->imageSize.width ||
        std::int64_t(y) + height > source->imageSize.height)
        return false;
    if (!create(width, height, true)) return false;
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int i = 0; i < height; ++i)
        std::memcpy(&buffer[pixelOffset(0, i)], &source->buffer[source->pixelOffset(x, y + i)], rowBytes);
    return true;
}

bool zj_Image::putSubImage(const zj_Image* source, int x, int y) {
    if (source == nullptr || source->buffer.empty() || buffer.empty()) return false;
    if (x < 0 || y < 0) return false;
    if (std::int64_t(x) + source->imageSize.width > imageSize.width ||
        std::int64_t(y) + source->imageSize.height > imageSize.height)
        return false;
    const std::size_t rowBytes = std::size_t(source->imageSize.width) * 4;
    // memmove: the source may be this image, whose rows then overlap themselves.
    for (int i = 0; i < source->imageSize.height; ++i)
        std::memmove(&buffer[pixelOffset(x, y + i)], &source->buffer[source->pixelOffset(0, i)], rowBytes);
    setUpdateAll();
    return true;
}

void zj_Image::setUpdateArea(int x, int y, int width, int height) {
    updateArea.set(x, y, width, height);
    updateFlag = true;
}

void zj_Image::setUpdateAll() {
    updateArea.set(-1, -1, -1, -1);
    updateFlag = true;
}

void zj_Image::clearUpdateArea() {
    updateArea.set(0, 0, 0, 0);
    updateFlag = false;
}

void zj_Image::setUpdateFlag(bool flag) {
    if (flag)
        setUpdateAll();
    else
        clearUpdateArea();
}
