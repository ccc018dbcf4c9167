/*
 * Checks that zj_BaseObject keeps the type number given at construction or by setObjectType,
 * defaults to ZJ_BASE_OBJECT, and passes it to copies.
 */
#include "core/zj_BaseObject.h"

#include <gtest/gtest.h>

TEST(ZjBaseObject, StoresAndReplacesItsNumber) {
    zj_BaseObject plain;
    EXPECT_EQ(plain.getObjectType(), ZJ_BASE_OBJECT);

    zj_BaseObject shape(ZJ_SHAPE);
    EXPECT_EQ(shape.getObjectType(), 5);
    shape.setObjectType(ZJ_BLOCK);
    EXPECT_EQ(shape.getObjectType(), 12);

    zj_BaseObject copy(shape);
    EXPECT_EQ(copy.getObjectType(), 12);
}
