// Fuzz harness: the .x AnimationKey block body, read into a fresh track; a second body
// follows in the same stream when the first one ends early.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "format/zj_D3DXAnimation.h"
#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_D3DXAnimation animation;
    // Without a track the reader must refuse whatever follows.
    std::FILE* in = zjfuzz::asStream(data, size);
    if (animation.readAnimationKey(in)) std::abort();
    std::fclose(in);
    animation.addTrack();
    animation.setTrackName("{ Bone01 }");
    in = zjfuzz::asStream(data, size);
    if (animation.readAnimationKey(in)) animation.readAnimationKey(in);
    std::fclose(in);
    return 0;
}
