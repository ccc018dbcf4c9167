/*
 * Exercises zj_Attribute's six key-value tables, each with int or string keys and int, double or
 * string values, used through setAttr, getAttr, existAttr and deleteAttr calls whose suffix gives
 * key type then value type. The fixture sends reports to standard output so a test can capture the
 * refusal texts, then turns reporting off again. Together the tests fix the storage rules: the
 * first set creates the storage, deleted slots hold -1 or an empty string and are reused, and
 * lookups neither report nor create storage.
 */
#include "core/zj_Attribute.h"

#include <string>

#include <gtest/gtest.h>

#include "core/zj_ErrorLog.h"

namespace {

// Captures reports on stdout for the duration of a test.
class ZjAttribute : public ::testing::Test {
protected:
    void SetUp() override { zj_setErrorMode(ZJ_ERR_STDOUT); }
    void TearDown() override { zj_setErrorMode(ZJ_ERR_DISCARD); }
};

TEST_F(ZjAttribute, SetReportsWhetherItOverwrote) {
    zj_Attribute a;
    EXPECT_FALSE(a.hasStorage());
    // set returns true only when it overwrote an existing key; a new key gives false.
    EXPECT_FALSE(a.setAttrII(5, 10));
    EXPECT_TRUE(a.setAttrII(5, 20));
    EXPECT_EQ(a.getAttrII(5), 20);
    EXPECT_FALSE(a.setAttrSS("name", "one"));
    EXPECT_TRUE(a.setAttrSS("name", "two"));
    EXPECT_EQ(a.getAttrSS("name"), "two");
}

TEST_F(ZjAttribute, RefusedKeysAreReportedAndAddNothing) {
    zj_Attribute a;
    testing::internal::CaptureStdout();
    // -1 and the empty string are the deletion markers, so they are refused as keys, and each
    // refusal reports code 1 under its own method name.
    EXPECT_FALSE(a.setAttrII(-1, 3));
    EXPECT_FALSE(a.setAttrSI("", 3));
    EXPECT_FALSE(a.setAttrSS("", "v"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "zj_Attribute::setAttrII -- ErrorCode 1\nKey Value Error.\n"
              "zj_Attribute::setAttrSI -- ErrorCode 1\nKey Value Error.\n"
              "zj_Attribute::setAttrSS -- ErrorCode 1\nKey Value Error.\n");
    EXPECT_TRUE(a.hasStorage());  // the refused set still made the storage
    EXPECT_EQ(a.getAttributeData()->getSlotCountII(), 0u);
    EXPECT_FALSE(a.existAttrII(-1));
    EXPECT_FALSE(a.existAttrSI(""));
}

TEST_F(ZjAttribute, DeletedSlotIsReusedInSlotOrder) {
    zj_Attribute a;
    a.setAttrII(1, 10);
    a.setAttrII(2, 20);
    a.setAttrII(3, 30);
    // The second delete fails because the slot now holds the marker, not key 2.
    EXPECT_TRUE(a.deleteAttrII(2));
    EXPECT_FALSE(a.deleteAttrII(2));
    EXPECT_FALSE(a.existAttrII(2));
    EXPECT_EQ(a.getAttrII(2), 0);
    // Key 7 is new, so set returns false; the slot count stays 3 because the slot freed by key 2
    // is reused instead of a fourth slot being added.
    EXPECT_FALSE(a.setAttrII(7, 70));
    EXPECT_EQ(a.getAttributeData()->getSlotCountII(), 3u);
    EXPECT_EQ(a.getAttrII(7), 70);
    EXPECT_EQ(a.getAttrII(3), 30);
}

TEST_F(ZjAttribute, DeletionMarkersAreNeverFoundAsKeys) {
    zj_Attribute a;
    a.setAttrII(4, 44);
    a.setAttrSD("x", 1.5);
    a.setAttrIS(0, "zero");
    ASSERT_TRUE(a.deleteAttrII(4));
    ASSERT_TRUE(a.deleteAttrSD("x"));
    ASSERT_TRUE(a.deleteAttrIS(0));
    // The slots now hold -1 and "": a lookup by those markers must not hit them.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(a.existAttrII(-1));
    EXPECT_EQ(a.getAttrII(-1), 0);
    // Deleting by the marker must fail, or a free slot could be "deleted" again.
    EXPECT_FALSE(a.deleteAttrII(-1));
    EXPECT_FALSE(a.existAttrSD(""));
    EXPECT_EQ(a.getAttrSD(""), 0.0);
    EXPECT_FALSE(a.deleteAttrSD(""));
    EXPECT_FALSE(a.existAttrIS(-1));
    EXPECT_EQ(a.getAttrIS(-1), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // lookups never report
}

TEST_F(ZjAttribute, SixTablesAreKeptApart) {
    zj_Attribute a;
    a.setAttrII(1, 11);
    a.setAttrID(1, 1.25);
    a.setAttrIS(1, "one");
    a.setAttrSI("k", 7);
    a.setAttrSD("k", 7.5);
    a.setAttrSS("k", "seven");
    EXPECT_EQ(a.getAttrII(1), 11);
    EXPECT_DOUBLE_EQ(a.getAttrID(1), 1.25);
    EXPECT_EQ(a.getAttrIS(1), "one");
    EXPECT_EQ(a.getAttrSI("k"), 7);
    EXPECT_DOUBLE_EQ(a.getAttrSD("k"), 7.5);
    EXPECT_EQ(a.getAttrSS("k"), "seven");

    // Deleting key 1 from the int-double table leaves key 1 in the int-int and int-string tables.
    EXPECT_TRUE(a.deleteAttrID(1));
    EXPECT_TRUE(a.existAttrII(1));
    EXPECT_TRUE(a.existAttrIS(1));
    EXPECT_TRUE(a.deleteAttrSS("k"));
    EXPECT_TRUE(a.existAttrSI("k"));
    EXPECT_TRUE(a.existAttrSD("k"));
    EXPECT_FALSE(a.existAttrSI("K"));  // whole, case-sensitive string compare
}

TEST_F(ZjAttribute, AbsentKeysGiveEmptyValues) {
    zj_Attribute bare;
    EXPECT_FALSE(bare.existAttrSS("x"));
    EXPECT_EQ(bare.getAttrIS(3), "");
    EXPECT_EQ(bare.getAttrSD("x"), 0.0);
    // Delete on an object with no storage returns false instead of failing.
    EXPECT_FALSE(bare.deleteAttrII(0));
    EXPECT_FALSE(bare.hasStorage());  // lookups make no storage
}

TEST_F(ZjAttribute, ClearKeepsStorageAndEmptiesEveryTable) {
    zj_Attribute a;
    a.setAttrII(0, 1);
    a.setAttrSS("s", "t");
    a.clearAttr();
    EXPECT_TRUE(a.hasStorage());
    EXPECT_FALSE(a.existAttrII(0));
    EXPECT_FALSE(a.existAttrSS("s"));
    EXPECT_EQ(a.getAttributeData()->getSlotCountII(), 0u);
    // After clearAttr, key 0 counts as new again, so set returns false and the slot count goes
    // from 0 to 1.
    EXPECT_FALSE(a.setAttrII(0, 2));
    EXPECT_EQ(a.getAttributeData()->getSlotCountII(), 1u);
}

TEST_F(ZjAttribute, CopiesAreIndependent) {
    zj_Attribute a;
    a.setAttrSI("n", 1);
    // b is copy-constructed and c copy-assigned; the changes to each below must not reach a or
    // each other.
    zj_Attribute b(a);
    zj_Attribute c;
    c = a;
    b.setAttrSI("n", 2);
    c.deleteAttrSI("n");
    EXPECT_EQ(a.getAttrSI("n"), 1);
    EXPECT_EQ(b.getAttrSI("n"), 2);
    EXPECT_FALSE(c.existAttrSI("n"));
    zj_Attribute& self = a;
    // Self-assignment must keep the contents and not release them before copying.
    a = self;
    EXPECT_EQ(a.getAttrSI("n"), 1);
}

}  // namespace
