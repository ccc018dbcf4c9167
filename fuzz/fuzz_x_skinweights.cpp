// Fuzz harness: the .x SkinWeights block body (the lines after the block's header).
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "format/zj_D3DXAnimation.h"
#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_D3DXAnimation animation;
    std::FILE* in = zjfuzz::asStream(data, size);
    animation.readSkinWeights(in);
    std::fclose(in);
    return 0;
}
