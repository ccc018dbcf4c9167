// Fuzz harness: PNG from memory, through the sized reader.
#include <cstddef>
#include <cstdint>

#include "shape/zj_Image.h"

#include "fuzz/zj_FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_Image image;
    zjfuzz::checkImageCode(image.readPNGBuffer(data, size));
    zjfuzz::checkImage(image);
    return 0;
}
