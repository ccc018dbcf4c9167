/*
 * Compares received tag bytes against one of the protocol's known tags.
 */
#include "host/PlayerRecord.h"

#include <cstring>

bool zj_isTag(const void* received, const char (&known)[TAG_SIZE]) {
    return std::memcmp(received, known, TAG_SIZE) == 0;
}
