// Fuzz harness: the DirectX .x text reader into a face set with its skin controller, then
// the skinned mesh posed at a few times (frames, weights and keys all come from the file).
#include <cstddef>
#include <cstdint>

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_IndexFaceSet mesh;
    if (mesh.loadD3DX(zjfuzz::asFile(data, size, ".x"), "", 1)) {
        zjfuzz::checkMesh(mesh);
        for (double t : {0.0, 0.5, 40.0, 1e9}) mesh.setAnimationTime(t);
        zjfuzz::checkMesh(mesh);
    }
    return 0;
}
