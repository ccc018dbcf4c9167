/*
 * Checks zj_Angle through its public calls. zj_addAngle adds b into a component by component,
 * returns a itself, and moves each sum that leaves the range -π to π back by a single 2π step.
 * Print reports through the error log, which zj_captureLog collects as text.
 */
#include "core/zj_Angle.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/core/LogCapture.h"

TEST(ZjAngle, AddAngleWrapsEachSumOnce) {
    struct Case {
        const char* name;
        zj_Angle a, b;
        double head, pitch, bank;
    };
    const Case cases[] = {
        {"within range", {0.5, -0.5, 1}, {0.25, 0.25, -2}, 0.75, -0.25, -1},
        {"above pi", {3, 0, 0}, {1, 0, 0}, 4 - 2 * M_PI, 0, 0},
        {"below -pi", {0, -3, 0}, {0, -1, 0}, 0, -4 + 2 * M_PI, 0},
        {"exactly pi stays", {M_PI / 2, 0, 0}, {M_PI / 2, 0, 0}, M_PI, 0, 0},
        {"far out is wrapped once only", {0, 0, 10}, {0, 0, 0}, 0, 0, 10 - 2 * M_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_Angle a = c.a;
        // Comparing addresses checks that the result is a reference to a itself, not a copy,
        // before its fields are read back.
        EXPECT_EQ(&zj_addAngle(a, c.b), &a);
        EXPECT_DOUBLE_EQ(a.head, c.head);
        EXPECT_DOUBLE_EQ(a.pitch, c.pitch);
        EXPECT_DOUBLE_EQ(a.bank, c.bank);
    }
}

TEST(ZjAngle, PrintIsAReportWithHeader) {
    zj_Angle a(0.5, -1, 2.25);
    // The plain form reports with code 1 and short numbers; the named form reports with code 2,
    // six decimals and the name in brackets.
    std::string text = zj_captureLog([&] {
        a.Print();
        a.Print("cam");
    });
    // The named form ends its message with "\n", and the log adds one more.
    EXPECT_EQ(text,
              "zj_Angle::Print -- ErrorCode 1\nAngle = (0.5, -1, 2.25)\n"
              "zj_Angle::Print -- ErrorCode 2\nAngle(cam) = (0.500000, -1.000000, 2.250000)\n\n");
    a.set(1, 2, 3);
    EXPECT_EQ(a.head, 1);
    EXPECT_EQ(a.pitch, 2);
    EXPECT_EQ(a.bank, 3);
    zj_Angle zero;
    EXPECT_EQ(zero.head + zero.pitch + zero.bank, 0);
}
