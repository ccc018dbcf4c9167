// A user's program: builds a mesh, writes it as STL and reads it back, and sizes a wire record.
// Returns 0 only when every step gives what the toolkit promises.
#include "zj.h"
#include "host/PlayerRecord.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string file = std::string(argc > 1 ? argv[1] : ".") + "/consumer_block.stl";
    zj_Block block(10, 20, 30);
    if (block.getVertexCount() <= 0 || !block.saveSTL(file)) {
        std::puts("consumer: the block did not build or save");
        return 1;
    }
    zj_IndexFaceSet back;
    const bool loaded = back.loadSTL(file, true, 1e-6);
    std::remove(file.c_str());
    if (!loaded || back.getFaceCount() <= 0) {
        std::printf("consumer: read %d faces back from %d\n", back.getFaceCount(), block.getFaceCount());
        return 1;
    }
    if (sizeof(PlayerRecord) != 24) return 1;
    std::printf("consumer: %d faces written and read back\n", back.getFaceCount());
    return 0;
}
