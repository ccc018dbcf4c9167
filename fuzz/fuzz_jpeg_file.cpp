// Fuzz harness: JPEG from a file (the only form the toolkit reads).
#include <cstddef>
#include <cstdint>

#include "shape/zj_Image.h"

#include "fuzz/zj_FuzzImage.h"
#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_Image image;
    image.loadJPG(zjfuzz::asFile(data, size, ".jpg"));
    zjfuzz::checkImage(image);
    return 0;
}
