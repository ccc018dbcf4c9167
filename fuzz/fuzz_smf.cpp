// Fuzz harness: the SMF reader into a face set.
#include <cstddef>
#include <cstdint>

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_IndexFaceSet mesh;
    mesh.loadSMF(zjfuzz::asFile(data, size, ".smf"));
    zjfuzz::checkMesh(mesh);
    return 0;
}
