// Fuzz harness: the BVH motion reader, then a few frames played through the joint models.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "format/zj_BVHMotion.h"
#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_BVHMotion motion;
    const bool ok = motion.readFile(zjfuzz::asFile(data, size, ".bvh"));
    // A failed read leaves the motion empty.
    if (!ok && (motion.getFrameCount() != 0 || motion.getJointCount() != 0)) std::abort();
    for (int i = 0; i < 3; ++i) {
        const int frame = motion.nextFrame();
        if (frame < 0 || (motion.getFrameCount() > 0 && frame >= motion.getFrameCount())) std::abort();
    }
    motion.setFrame(motion.getFrameCount());
    return 0;
}
