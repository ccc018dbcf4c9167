// Fuzz harness: BMP from a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shape/zj_Image.h"

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_Image image;
    const int code = image.readBMPFile(zjfuzz::asFile(data, size, ".bmp"));
    if (code < 0 || code > 3) std::abort();
    // A picture that was read lies inside its power-of-two buffer.
    if (image.getWidth() > 0) {
        if (!image.getBufPointer()) std::abort();
        if (image.getBufferSize()->width < image.getWidth() ||
            image.getBufferSize()->height < image.getHeight())
            std::abort();
        volatile int sink = image.getRed(image.getWidth() - 1, 0) + image.getAlpha(0, image.getHeight() - 1);
        (void)sink;
    }
    return 0;
}
