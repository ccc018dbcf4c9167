// Leaks on purpose: a face set made by the toolkit and never deleted. Built only in the sanitizer
// build, where its test passes only when LeakSanitizer reports the leak with the project's
// suppressions in force, proving they hide no leak of zj's own.
#include <cstdio>

#include "shape/zj_Block.h"

int main() {
    zj_Block* lost = new zj_Block(1, 2, 3);
    std::printf("made a block of %d faces and lost it\n", lost->getFaceCount());
    lost = nullptr;
    return 0;
}
