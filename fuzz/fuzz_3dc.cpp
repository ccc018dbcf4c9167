// Fuzz harness: the 3DC reader into a face set, merging on odd-sized inputs.
#include <cstddef>
#include <cstdint>

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_IndexFaceSet mesh;
    mesh.load3DC(zjfuzz::asFile(data, size, ".3dc"), size % 2 == 1);
    zjfuzz::checkMesh(mesh);
    return 0;
}
