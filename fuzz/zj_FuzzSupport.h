#pragma once

// Helpers shared by the fuzz harnesses: the readers that take a file name get the input
// through one scratch file per process, and the face-set readers' results are checked for
// the mesh invariants every later user relies on.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "shape/zj_IndexFaceSet.h"

namespace zjfuzz {

// A scratch file of this process, removed at exit. In /dev/shm where there is one, so the
// harness spends its time in the reader rather than on the disk.
inline const std::string& scratchName(const char* suffix) {
    static const std::string name = [suffix] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string n = std::string(dir) + "/zj-fuzz-" + std::to_string(getpid()) + suffix;
        static std::string removeAtExit;
        removeAtExit = n;
        std::atexit([] { std::remove(removeAtExit.c_str()); });
        return n;
    }();
    return name;
}

// Writes the input to the scratch file and returns its name.
inline const std::string& asFile(const std::uint8_t* data, std::size_t size, const char* suffix) {
    const std::string& name = scratchName(suffix);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
    return name;
}

// The input as a stream held in memory (the readers that take a FILE*).
inline std::FILE* asStream(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses a zero-length buffer; an empty input is an empty file.
    std::FILE* f = size ? fmemopen(const_cast<std::uint8_t*>(data), size, "r") : std::fopen("/dev/null", "r");
    if (!f) std::abort();
    return f;
}

// Every face corner names a vertex of the mesh, and the face table has the size the face
// count and type promise. A read that left anything else behind is a fault.
inline void checkMesh(const zj_IndexFaceSet& mesh) {
    const int vertices = mesh.getVertexCount();
    const int faces = mesh.getFaceCount();
    if (faces == 0) return;
    const int corners = mesh.getFaceType() + 2;
    if (corners != 3 && corners != 4) std::abort();
    if (mesh.getFaceIndexArray().size() != std::size_t(faces) * std::size_t(corners)) std::abort();
    if (mesh.getPositionArray().size() != std::size_t(vertices)) std::abort();
    for (int index : mesh.getFaceIndexArray())
        if (index < 0 || index >= vertices) std::abort();
}

}  // namespace zjfuzz
