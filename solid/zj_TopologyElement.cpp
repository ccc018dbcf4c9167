/*
 * Sets, resets and copies the common ID and attributes; Init calls SetID last, so a non-positive
 * ID ends as -1.
 */
#include "solid/zj_TopologyElement.h"

void zj_TopologyElement::Init(int newId, unsigned char type) {
    id = -1;
    clearAttr();
    elementType = type;
    SetID(newId);
}

void zj_TopologyElement::Clear() {
    id = -1;
    clearAttr();
}

// Only the ID is copied; type and attributes stay as they were.
bool zj_TopologyElement::CopyFrom(const zj_TopologyElement& other) {
    id = other.id;
    return id != -1;
}
