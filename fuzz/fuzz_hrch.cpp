// Fuzz harness: the HRCH reader into a face set.
#include <cstddef>
#include <cstdint>

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_IndexFaceSet mesh;
    mesh.loadHRCH(zjfuzz::asFile(data, size, ".hrc"));
    zjfuzz::checkMesh(mesh);
    return 0;
}
