// Fuzz harness: the ASCII STL reader into a face set, merging equal positions on odd-sized inputs.
#include <cstddef>
#include <cstdint>

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_IndexFaceSet mesh;
    mesh.loadSTL(zjfuzz::asFile(data, size, ".stl"), size % 2 == 1, 0.0);
    zjfuzz::checkMesh(mesh);
    return 0;
}
