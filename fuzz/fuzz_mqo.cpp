// Fuzz harness: the Metasequoia reader into a face set, from a file (even-sized inputs) and
// from text in memory (odd-sized ones). The object read is the first one the document names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/zj_FuzzSupport.h"

namespace {

// The name in the first `Object "name"` line, or "obj1" when there is none.
std::string firstObjectName(const std::string& text) {
    const std::size_t at = text.find("Object \"");
    if (at == std::string::npos) return "obj1";
    const std::size_t start = at + 8;
    const std::size_t end = text.find('"', start);
    return end == std::string::npos ? "obj1" : text.substr(start, end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // zero-terminated copy
    const std::string object = firstObjectName(text);
    zj_IndexFaceSet mesh;
    if (size % 2 == 0)
        mesh.loadMQO(zjfuzz::asFile(data, size, ".mqo"), object, 0, size % 4 == 0, true);
    else
        mesh.loadMQOData(text.c_str(), object, 0, size % 4 == 1, true);
    zjfuzz::checkMesh(mesh);
    return 0;
}
