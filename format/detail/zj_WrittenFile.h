#pragma once

#include <cstdio>

#include "format/zj_ParserBase.h"

namespace zj_detail {

// Ends a write: flushes and closes the stream and tells whether everything written reached
// the file. A full disk usually shows only at the flush inside fclose, so both the stream's
// error flag and the result of the close count.
inline bool finishWrite(zj_FilePtr& file) {
    std::FILE* f = file.release();
    if (!f) return false;
    const bool streamOk = std::ferror(f) == 0;
    const bool closed = std::fclose(f) == 0;
    return streamOk && closed;
}

}  // namespace zj_detail
