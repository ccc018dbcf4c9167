// Fuzz harness: the VRML 2.0 reader into a face set; material mode and merge follow the size.
#include <cstddef>
#include <cstdint>

#include "fuzz/zj_FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zj_IndexFaceSet mesh;
    mesh.loadVRML(zjfuzz::asFile(data, size, ".wrl"), size % 2 == 1, size % 4 >= 2);
    zjfuzz::checkMesh(mesh);
    return 0;
}
