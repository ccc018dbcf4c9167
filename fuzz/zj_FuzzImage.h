#pragma once

// The checks the image harnesses share: every reader's result code is one the reader names,
// and a picture that was read can be used.

#include <cstdlib>

#include "shape/zj_Image.h"

namespace zjfuzz {

// The image readers answer 0 (read) to 3; any other code is a fault.
inline void checkImageCode(int code) {
    if (code < 0 || code > 3) std::abort();
}

// A picture that was read lies inside its power-of-two buffer, and its far corners can be read.
inline void checkImage(const zj_Image& image) {
    if (image.getWidth() <= 0) return;
    if (!image.getBufPointer()) std::abort();
    if (image.getBufferSize()->width < image.getWidth() || image.getBufferSize()->height < image.getHeight())
        std::abort();
    volatile int sink = image.getRed(image.getWidth() - 1, 0) + image.getAlpha(0, image.getHeight() - 1);
    (void)sink;
}

}  // namespace zjfuzz
