#pragma once

#include <cstdio>
#include <memory>

// Closes a C stream when its owner leaves by any path. Writers that must know whether the
// close flushed everything release the stream and close it themselves.
struct zj_CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using zj_FilePtr = std::unique_ptr<std::FILE, zj_CloseFile>;
