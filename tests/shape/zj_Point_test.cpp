/*
 * Tests for zj_Point check a point set that stores positions by ID in one growing float array and
 * hands out IDs from zero. A removed ID is given out again before a new one. Capacity doubles as
 * points are pushed. Each point has a draw flag and a colour ID, and isAllDrawn and hasNoColorID
 * read tallies kept from changes. setVertices and clearVertices start the IDs again from zero and
 * keep the array's capacity.
 */
#include "shape/zj_Point.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/zj_BaseObject.h"

TEST(ZjPoint, PushesNumberFromZeroAndDoubleTheCapacity) {
    zj_Point points;
    EXPECT_EQ(points.getObjectType(), ZJ_POINT);
    EXPECT_NE(points.getMatAdmin(), nullptr);
    EXPECT_EQ(points.getVertexCount(), 0);
    EXPECT_EQ(points.getVertexBlock().getCapacity(), 0);

    // Capacity goes 0, 1, 2, 4, 4, 8: the array doubles only when a push finds it full.
    const int expectedCapacity[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points.pushVertex(zj_Vector(i, 2 * i, 3 * i)), i);
        EXPECT_EQ(points.getVertexBlock().getCapacity(), expectedCapacity[i]);
    }
    // Positions are addressed by ID directly in one array.
    const zj_FloatVector* array = points.getVertexBlock().getPositions();
    EXPECT_FLOAT_EQ(array[3].y, 6);
    const float* p = points.getVertex(4);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p[0], 4);
    EXPECT_FLOAT_EQ(p[2], 12);
    // IDs 5 and -1 hold no point, so getVertex gives null.
    EXPECT_EQ(points.getVertex(5), nullptr);
    EXPECT_EQ(points.getVertex(-1), nullptr);
}

TEST(ZjPoint, RemovedIdIsReusedDrawnAndUncoloured) {
    const std::vector<zj_Vector> list = {zj_Vector(0, 0, 0), zj_Vector(1, 1, 1), zj_Vector(2, 2, 2)};
    zj_Point points(&list);
    ASSERT_EQ(points.getVertexCount(), 3);
    points.setDrawFlag(1, false);
    points.setColorID(1, 4);
    EXPECT_TRUE(points.removeVertex(1));
    EXPECT_FALSE(points.removeVertex(1));
    EXPECT_EQ(points.getVertexCount(), 2);
    // A removed point reads colour -2, the same value a missing ID gives in the next test.
    EXPECT_EQ(points.getColorID(1), -2);
    EXPECT_FALSE(points.getDrawFlag(1));
    EXPECT_EQ(points.getVertex(1), nullptr);
    EXPECT_FALSE(points.setVertex(1, zj_Vector(5, 5, 5)));
    points.setDrawFlag(1, true);
    points.setColorID(1, 2);

    // The push reuses ID 1 and resets it to drawn with colour -1, whatever was set on it while it
    // was removed.
    EXPECT_EQ(points.pushVertex(zj_Vector(7, 8, 9)), 1);
    EXPECT_EQ(points.getVertexCount(), 3);
    EXPECT_TRUE(points.getDrawFlag(1));
    EXPECT_EQ(points.getColorID(1), -1);
    EXPECT_FLOAT_EQ(points.getVertex(1)[1], 8);
    // The tallies count changes only: the removed point's flag and colour still count.
    EXPECT_FALSE(points.isAllDrawn());
    EXPECT_FALSE(points.hasNoColorID());
    // Once the hole is filled, the next ID is 3, past the old end.
    EXPECT_EQ(points.pushVertex(zj_Vector(0, 0, 0)), 3);

    EXPECT_TRUE(points.setVertex(2, zj_Vector(-1, -2, -3)));
    EXPECT_FLOAT_EQ(points.getVertex(2)[2], -3);
}

TEST(ZjPoint, DrawFlagAndColourTalliesCountChangesOnly) {
    const std::vector<zj_Vector> list = {zj_Vector(0, 0, 0), zj_Vector(1, 0, 0)};
    zj_Point points(&list);
    EXPECT_TRUE(points.isAllDrawn());
    points.setDrawFlag(0, false);
    points.setDrawFlag(0, false);
    EXPECT_FALSE(points.isAllDrawn());
    EXPECT_FALSE(points.getDrawFlag(0));
    points.setDrawFlag(0, true);
    EXPECT_TRUE(points.isAllDrawn());
    // A flag set on a missing ID leaves the tally as it was.
    points.setDrawFlag(9, false);
    EXPECT_TRUE(points.isAllDrawn());

    EXPECT_TRUE(points.hasNoColorID());
    // A negative colour ID is stored as -1, so it never counts as a colour.
    points.setColorID(0, -5);
    EXPECT_EQ(points.getColorID(0), -1);
    EXPECT_TRUE(points.hasNoColorID());
    // Tally trace: point 0 gets 3 (one coloured), then 6 (still one), point 1 gets 0 (two, since 0
    // is a colour), point 0 gets -1 (one), point 1 gets -7 (none).
    points.setColorID(0, 3);
    points.setColorID(0, 6);
    points.setColorID(1, 0);
    EXPECT_EQ(points.getColorID(0), 6);
    EXPECT_FALSE(points.hasNoColorID());
    points.setColorID(0, -1);
    EXPECT_FALSE(points.hasNoColorID());
    points.setColorID(1, -7);
    EXPECT_TRUE(points.hasNoColorID());
    EXPECT_EQ(points.getColorID(5), -2);
}

TEST(ZjPoint, SetAndClearRestartTheIds) {
    const zj_Vector array[2] = {zj_Vector(1, 2, 3), zj_Vector(4, 5, 6)};
    zj_Point points;
    for (int i = 0; i < 5; ++i) points.pushVertex(zj_Vector(i, 0, 0));
    points.setColorID(2, 1);
    points.setDrawFlag(3, false);

    // A negative count is refused; a null array with count 2 is accepted but changes nothing.
    EXPECT_FALSE(points.setVertices(-1, array));
    EXPECT_EQ(points.getVertexCount(), 5);
    EXPECT_TRUE(points.setVertices(2, nullptr));
    EXPECT_EQ(points.getVertexCount(), 5);

    // Replacing the points starts IDs again at 0, clears the flags and colours, and keeps the
    // capacity of 8 reached by five pushes.
    EXPECT_TRUE(points.setVertices(2, array));
    EXPECT_EQ(points.getVertexCount(), 2);
    EXPECT_FLOAT_EQ(points.getVertex(1)[0], 4);
    EXPECT_EQ(points.getVertex(2), nullptr);
    EXPECT_TRUE(points.isAllDrawn());
    EXPECT_TRUE(points.hasNoColorID());
    EXPECT_EQ(points.getVertexBlock().getCapacity(), 8);

    EXPECT_TRUE(points.setVertices(nullptr));
    EXPECT_EQ(points.getVertexCount(), 0);

    points.pushVertex(zj_Vector(1, 1, 1));
    points.setColorID(0, 3);
    // The set and its colour tally empty, and the next push gets ID 0 again.
    points.clearVertices(false);
    EXPECT_EQ(points.getVertexCount(), 0);
    EXPECT_TRUE(points.hasNoColorID());
    EXPECT_EQ(points.pushVertex(zj_Vector(2, 2, 2)), 0);
    EXPECT_EQ(points.getColorID(0), -1);
    // The position array keeps its capacity.
    EXPECT_EQ(points.getVertexBlock().getCapacity(), 8);
}
