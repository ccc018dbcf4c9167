// Fuzz harness: BMP from a file.
#include <cstddef>
#include <cstdint>

#include "shape/zj_Image.h"

#include "fuzz/zj_FuzzImage.h"
#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_Image image;
    // The reader's code must lie in 0 to 3, and checkImage then reads the corners only when the
    // width is positive.
    zjfuzz::checkImageCode(image.readBMPFile(zjfuzz::asFile(data, size, ".bmp")));
    zjfuzz::checkImage(image);
    return 0;
}
