/*
 * Checks zj_PickResult as a plain list of hits, each holding a model pointer, an ID and a type,
 * without any rendering. Out-of-range indices return nullptr, -1 and 0 instead of failing. A
 * copy-constructed result carries both the hits and the object type. Assignment replaces the hits
 * but keeps the target's own object type.
 */
#include <gtest/gtest.h>

#include "view/zj_PickResult.h"

// A forward declaration is enough here, because the tests handle only zj_Model pointers.
class zj_Model;

namespace {
// Stand-ins for models: the result only stores and returns the references.
zj_Model* fakeModel(int n) { return reinterpret_cast<zj_Model*>(0x1000 + 0x10 * n); }
}  // namespace

TEST(ZjPickResult, OutOfRangeQueriesGiveNoneMinusOneAndZero) {
    zj_PickResult result;
    EXPECT_EQ(result.getObjectType(), ZJ_PICK_RESULT);
    EXPECT_EQ(result.getSize(), 0);
    result.push(fakeModel(1), 7, ZJ_VERTEX);
    // The indices tried are below zero, exactly one past the single hit, and far beyond it.
    for (int i : {-1, 1, 100}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.getModel(i), nullptr);
        EXPECT_EQ(result.getID(i), -1);
        EXPECT_EQ(result.getType(i), 0);
    }
    EXPECT_EQ(result.getModel(0), fakeModel(1));
    EXPECT_EQ(result.getID(0), 7);
    EXPECT_EQ(result.getType(0), ZJ_VERTEX);
}

TEST(ZjPickResult, CopiesKeepTheHitsAndTheirOwnNumber) {
    zj_PickResult result;
    result.push(fakeModel(1), 3, ZJ_LOOP);
    result.push(fakeModel(2), 5, ZJ_EDGE);
    zj_PickResult copy(result);
    EXPECT_EQ(copy.getObjectType(), ZJ_PICK_RESULT);
    ASSERT_EQ(copy.getSize(), 2);
    EXPECT_EQ(copy.getModel(1), fakeModel(2));
    EXPECT_EQ(copy.getID(1), 5);
    EXPECT_EQ(copy.getType(1), ZJ_EDGE);

    zj_PickResult assigned;
    assigned.setObjectType(99);
    assigned.push(fakeModel(3), 1, ZJ_VERTEX);
    assigned = result;
    EXPECT_EQ(assigned.getObjectType(), 99) << "assignment copies the hits only";
    ASSERT_EQ(assigned.getSize(), 2);
    EXPECT_EQ(assigned.getModel(0), fakeModel(1));

    // Clearing the assigned result leaves the source's two hits intact, so the two results do not
    // share their hit storage.
    assigned.clear();
    EXPECT_EQ(assigned.getSize(), 0);
    EXPECT_EQ(result.getSize(), 2);
}
