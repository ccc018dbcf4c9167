/*
 * Constructs a box: tags its object type, then builds its mesh.
 */
#include "shape/zj_Block.h"

#include "core/zj_BaseObject.h"

zj_Block::zj_Block(double x, double y, double z) {
    setObjectType(ZJ_BLOCK);
    buildBlock(x, y, z);
}

zj_Block::~zj_Block() = default;
