/*
 * Checks how zj_Curve samples: setDivision(n) asks for n + 1 evenly spaced parameters from 0 to 1,
 * and updateSamples fills positions and derivatives only when the division has changed since the
 * last fill. A division below 1 leaves it at -1 and the samples empty. The counting Parabola shows
 * how many times getPosition was called.
 */
#include "shape/zj_Curve.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// A parabola through (t, t², 0) that counts its evaluations.
class Parabola : public zj_Curve {
public:
    zj_Vector getPosition(double t) const override {
        ++evaluations;
        return zj_Vector(t, t * t, 0);
    }
    zj_Vector getDerivative(double t) const override { return zj_Vector(1, 2 * t, 0); }
    // Mutable because getPosition is const; the test reads it to tell a fresh sampling from kept
    // samples.
    mutable int evaluations = 0;
};

}  // namespace

TEST(ZjCurve, SamplesBothEndsOncePerDivisionChange) {
    Parabola curve;
    EXPECT_EQ(curve.getObjectType(), 0);
    EXPECT_EQ(curve.getDivision(), -1);
    curve.updateSamples();
    EXPECT_TRUE(curve.getSamplePositions().empty());
    curve.setDivision(0);
    curve.setDivision(-2);
    EXPECT_EQ(curve.getDivision(), -1);
    curve.updateSamples();
    EXPECT_TRUE(curve.getSampleDerivatives().empty());

    curve.setDivision(4);
    curve.updateSamples();
    ASSERT_EQ(curve.getSamplePositions().size(), 5u);
    ASSERT_EQ(curve.getSampleDerivatives().size(), 5u);
    const double ts[] = {0, 0.25, 0.5, 0.75, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(curve.getSamplePositions()[i].x, ts[i]);
        EXPECT_DOUBLE_EQ(curve.getSamplePositions()[i].y, ts[i] * ts[i]);
        EXPECT_DOUBLE_EQ(curve.getSampleDerivatives()[i].y, 2 * ts[i]);
    }
    EXPECT_EQ(curve.evaluations, 5);

    // Clean samples are kept; the same division again does not dirty them.
    curve.updateSamples();
    curve.setDivision(4);
    curve.updateSamples();
    EXPECT_EQ(curve.evaluations, 5);

    curve.setDivision(2);
    curve.updateSamples();
    ASSERT_EQ(curve.getSamplePositions().size(), 3u);
    EXPECT_DOUBLE_EQ(curve.getSamplePositions()[1].y, 0.25);
    // Division 2 samples t = 0, 0.5 and 1, three more evaluations on top of the earlier five, and
    // the middle y is 0.5² = 0.25.
    EXPECT_EQ(curve.evaluations, 8);
}
