#include "format/zj_VertexSet.h"

#include <gtest/gtest.h>

TEST(ZjVertexSet, EqualPositionsWithinToleranceShareAnID)
{
    zj_VertexSet set;
    EXPECT_EQ(set.insertVertex(zj_Vector(0, 0, 0), 0, -1), 1);
    EXPECT_EQ(set.insertVertex(zj_Vector(1, 0, 0), 0, 0), 2);
    EXPECT_EQ(set.insertVertex(zj_Vector(0, 0, 5e-13), 0, 1), 1);
    EXPECT_EQ(set.insertVertex(zj_Vector(0, 0, 0), 0, 1), 1);
    EXPECT_EQ(set.size(), 2);
    set.clear();
    EXPECT_EQ(set.insertVertex(zj_Vector(1, 0, 0)), 1);
}

TEST(ZjVertexSet, IDsFollowFirstInsertionWhateverTheSortOrder)
{
    // Inserted in descending and mixed order so every branch of the search stores something.
    const zj_Vector points[] = {{5, 0, 0}, {4, 0, 0}, {9, 0, 0}, {0, 1, 0}, {4, 0, 1},
                                {7, 7, 7}, {-1, 0, 0}, {6, 0, 0}, {4.5, 0, 0}};
    zj_VertexSet set;
    int next = 1;
    for (const zj_Vector& p : points) EXPECT_EQ(set.insertVertex(p), next++);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(set.insertVertex(points[i]), i + 1);
    EXPECT_EQ(set.size(), 9);
}

TEST(ZjVertexSet, CompareVertexUsesTheTolerantOrdering)
{
    EXPECT_EQ(zj_VertexSet::compareVertex(zj_Vector(0, 0, 0), zj_Vector(0, 1, 0)), -1);
    EXPECT_EQ(zj_VertexSet::compareVertex(zj_Vector(1, 0, 0), zj_Vector(0, 9, 9)), 1);
    EXPECT_EQ(zj_VertexSet::compareVertex(zj_Vector(1, 2, 3), zj_Vector(1, 2, 3 + 1e-13)), 0);
}

TEST(ZjVertexSet, BoundsOutsideTheSetAreHeldInRange)
{
    zj_VertexSet set;
    set.insertVertex(zj_Vector(1, 0, 0));
    set.insertVertex(zj_Vector(2, 0, 0));
    EXPECT_EQ(set.insertVertex(zj_Vector(2, 0, 0), -5, 99), 2);
    EXPECT_EQ(set.insertVertex(zj_Vector(3, 0, 0), 7, 2), 3);
}
