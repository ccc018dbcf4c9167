// Fuzz harness: the DXF reader into a face set, merging on odd-sized inputs.
#include <cstddef>
#include <cstdint>

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_IndexFaceSet mesh;
    mesh.loadDXF(zjfuzz::asFile(data, size, ".dxf"), size % 2 == 1);
    zjfuzz::checkMesh(mesh);
    return 0;
}
