/*
 * Tests a placement that keeps a position, a unit direction, a unit up vector, a head/pitch/bank
 * angle and uniform and per-axis scale factors, and builds scaled and unscaled matrices and their
 * inverses from them. Operations prefixed gl take their input in the parent frame and those
 * prefixed lo take it in the placement's own turned frame, as the frame tests below show. Each
 * test builds a fresh instance, changes it through setters, and reads it back through getters. A
 * refused call must return false, log one fixed report, and leave every field as it was, which
 * Snapshot checks.
 */
#include "core/zj_MatrixAdmin.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "tests/core/LogCapture.h"
#include "tests/zj_ExpectNear.h"

namespace {

using zjtest::expectAngle;
using zjtest::expectVec;

// w = 1 makes the point a position, so the translation column of a matrix moves it; a direction
// would use w = 0.
zj_HVector point(double x, double y, double z) { return zj_HVector(zj_Vector(x, y, z), 1); }

// The invariants every public operation keeps.
void expectConsistent(const zj_MatrixAdmin& m) {
    // Every operation must leave the direction and up vector at unit length, within 1e-12.
    EXPECT_NEAR(m.getVec().length(), 1, 1e-12);
    EXPECT_NEAR(m.getUpvec().length(), 1, 1e-12);
    zj_OrthoMatrix r, t;
    r.setAngle(m.getAngle());
    t.setTranslation(m.getPosition());
    // The unscaled matrix must be the translation times the rotation: turn first, then move. The
    // scale factors play no part in it.
    EXPECT_TRUE(m.getUnscaledMatrix() == t * r);
}

// Placement state compared as a whole, to show that a refusal changed nothing.
struct Snapshot {
    // Angles and scales are compared exactly, so a refusal that recomputes the angle to an equal
    // orientation still fails the check.
    zj_Vector pos, vec, up;
    zj_Angle angle;
    zj_Matrix matrix;
    double scale, sx, sy, sz;
    bool mode;
    explicit Snapshot(const zj_MatrixAdmin& m)
        : pos(m.getPosition()), vec(m.getVec()), up(m.getUpvec()), angle(m.getAngle()), matrix(m.getMatrix()),
          scale(m.getScale()), sx(m.getScale(0)), sy(m.getScale(1)), sz(m.getScale(2)),
          mode(m.getScaleMode()) {}
    void expectSame(const zj_MatrixAdmin& m) const {
        Snapshot now(m);
        EXPECT_TRUE(now.pos == pos);
        EXPECT_TRUE(now.vec == vec);
        EXPECT_TRUE(now.up == up);
        EXPECT_EQ(now.angle.head, angle.head);
        EXPECT_EQ(now.angle.pitch, angle.pitch);
        EXPECT_EQ(now.angle.bank, angle.bank);
        EXPECT_TRUE(now.matrix == matrix);
        EXPECT_EQ(now.scale, scale);
        EXPECT_EQ(now.sx, sx);
        EXPECT_EQ(now.sy, sy);
        EXPECT_EQ(now.sz, sz);
        EXPECT_EQ(now.mode, mode);
    }
};

// For example, report("setScale", 1, "Zero Scale Error.") gives "zj_MatrixAdmin::setScale --
// ErrorCode 1\nZero Scale Error.\n".
std::string report(const char* method, int code, const char* message) {
    return std::string("zj_MatrixAdmin::") + method + " -- ErrorCode " + std::to_string(code) + "\n" +
           message + "\n";
}

}  // namespace

// The default direction is (0, 0, -1) and the default up vector is (0, 1, 0), so a zero angle
// looks down -z.
TEST(ZjMatrixAdmin, NewPlacementIsTheIdentity) {
    zj_MatrixAdmin m(ZJ_MODEL);
    EXPECT_EQ(m.getObjectType(), ZJ_MODEL);
    EXPECT_TRUE(m.getMatrix() == zj_Matrix());
    EXPECT_TRUE(m.getInvMatrix() == zj_Matrix());
    EXPECT_TRUE(m.getUnscaledInverse() == zj_OrthoMatrix());
    expectVec(m.getPosition(), 0, 0, 0, 0);
    expectVec(m.getVec(), 0, 0, -1, 0);
    expectVec(m.getUpvec(), 0, 1, 0, 0);
    expectAngle(m.getAngle(), 0, 0, 0, 0);
    EXPECT_FALSE(m.getScaleMode());
    EXPECT_EQ(m.getScale(), 1);
    // Axis indices outside 0..2 give 0 instead of a factor.
    EXPECT_EQ(m.getScale(3), 0);
    EXPECT_EQ(m.getScale(-1), 0);
}

// Scale mode is on exactly when some factor differs from 1; the unscaled matrix ignores the
// factors in either mode.
TEST(ZjMatrixAdmin, ScaleAppliesFirstAndOnlyToTheScaledMatrix) {
    zj_MatrixAdmin m;
    ASSERT_TRUE(m.setScale(2));
    EXPECT_TRUE(m.getScaleMode());
    zj_HVector p = m.getMatrix() * point(1, 0, 0);
    expectVec(p, 2, 0, 0);
    EXPECT_EQ(p.w, 1);
    EXPECT_TRUE(m.getUnscaledMatrix() == zj_OrthoMatrix());
    ASSERT_TRUE(m.setScale(1));
    EXPECT_FALSE(m.getScaleMode());

    // T . R . S: scale, then turn, then move.
    m.glSetPosition(10, 0, 0);
    // Head pi/2 turns the default direction (0, 0, -1) to +x.
    m.glAngle(M_PI / 2, 0, 0);
    ASSERT_TRUE(m.setScale(2, 3, 4));
    // The uniform factor is stored apart from the per-axis factors and multiplies them: z becomes
    // 4 * 0.5 = 2, while getScale(2) still reports 4.
    ASSERT_TRUE(m.setScale(0.5));
    EXPECT_EQ(m.getScale(0), 2);
    EXPECT_EQ(m.getScale(1), 3);
    EXPECT_EQ(m.getScale(2), 4);
    // (0, 0, -1) scaled to (0, 0, -2), turned to (2, 0, 0), moved to (12, 0, 0).
    expectVec(m.getMatrix() * point(0, 0, -1), 12, 0, 0);
    // The full inverse also undoes the scale and returns the original point. The unscaled inverse
    // undoes only T . R, so the point keeps its scale: (0, 0, -2).
    zj_HVector back = m.getInvMatrix() * point(12, 0, 0);
    expectVec(back, 0, 0, -1);
    zj_HVector unscaled = m.getUnscaledInverse() * point(12, 0, 0);
    expectVec(unscaled, 0, 0, -2);
}

// A factor 9e-13 away from 1 still counts as unscaled, and one 2e-12 away turns scale mode on. The
// per-axis form uses the same bound.
TEST(ZjMatrixAdmin, ScaleModeToleranceIs1e12) {
    zj_MatrixAdmin m;
    ASSERT_TRUE(m.setScale(1 + 9e-13));
    EXPECT_FALSE(m.getScaleMode());
    ASSERT_TRUE(m.setScale(1 + 2e-12));
    EXPECT_TRUE(m.getScaleMode());
    ASSERT_TRUE(m.setScale(1));
    ASSERT_TRUE(m.setScale(1 - 2e-12, 1));
    EXPECT_TRUE(m.getScaleMode());
}

// The refused size is the resulting factor, not the argument: 1e-4 times 1e-5 gives 1e-9, below
// the 1e-8 bound. Codes are 1 for the uniform form, 2 for one axis and 3 for three axes, and the
// sign is ignored.
TEST(ZjMatrixAdmin, ScaleSettersRefuseZeroScales) {
    using Op = std::function<bool(zj_MatrixAdmin&)>;
    struct Case {
        const char* name;
        double uniform;
        Op op;
        const char* method;
        int code;
    };
    const Case cases[] = {
        {"uniform 5e-9", 1, [](zj_MatrixAdmin& m) { return m.setScale(5e-9); }, "setScale", 1},
        {"uniform -5e-9", 1, [](zj_MatrixAdmin& m) { return m.setScale(-5e-9); }, "setScale", 1},
        {"axis zero, tested before the axis", 1, [](zj_MatrixAdmin& m) { return m.setScale(0.0, 7); },
         "setScale", 2},
        {"axis 1e-9", 1, [](zj_MatrixAdmin& m) { return m.setScale(1e-9, 1); }, "setScale", 2},
        {"three, one below 1e-8", 1, [](zj_MatrixAdmin& m) { return m.setScale(1, 1, 9e-9); }, "setScale", 3},
        {"uniform product 1e-9", 1e-4, [](zj_MatrixAdmin& m) { return m.prdScale(1e-5); }, "prdScale", 1},
        {"axis product", 1, [](zj_MatrixAdmin& m) { return m.prdScale(1e-9, 2); }, "prdScale", 2},
        {"three products", 1, [](zj_MatrixAdmin& m) { return m.prdScale(1, 0, 1); }, "prdScale", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_MatrixAdmin m;
        m.glSetPosition(1, 2, 3);
        ASSERT_TRUE(m.setScale(c.uniform));
        // The snapshot is taken after the setup, so any change the refused call made would show.
        Snapshot before(m);
        bool result = true;
        // zj_captureLog runs the callable and returns the text logged meanwhile; the report is
        // compared whole.
        std::string log = zj_captureLog([&] { result = c.op(m); });
        EXPECT_FALSE(result);
        EXPECT_EQ(log, report(c.method, c.code, "Zero Scale Error."));
        before.expectSame(m);
    }
}

// prdScale multiplies into the stored factor: 1e-5 * 2e5 = 2, with rounding, hence DOUBLE_EQ. x
// becomes 3 * 2 = 6. A negative factor is accepted and mirrors that axis. (1, 1, 1) maps to 2 *
// (6, -1, 4) = (12, -2, 8).
TEST(ZjMatrixAdmin, ScaleProductsAndNegativeScales) {
    zj_MatrixAdmin m;
    ASSERT_TRUE(m.prdScale(1e-5));
    EXPECT_EQ(m.getScale(), 1e-5);
    ASSERT_TRUE(m.prdScale(2e5));
    EXPECT_DOUBLE_EQ(m.getScale(), 2);
    ASSERT_TRUE(m.prdScale(3, 0));
    ASSERT_TRUE(m.prdScale(2, 3, 4));
    EXPECT_EQ(m.getScale(0), 6);
    EXPECT_EQ(m.getScale(1), 3);
    EXPECT_EQ(m.getScale(2), 4);
    ASSERT_TRUE(m.setScale(-1, 1));
    EXPECT_EQ(m.getScale(1), -1);
    expectVec(m.getMatrix() * point(1, 1, 1), 12, -2, 8);
}

// An axis outside 0..2 makes both setters fail without a report and without a change.
TEST(ZjMatrixAdmin, BadScaleAxisStoresNothingAndFails) {
    const int axes[] = {3, 7, -1};
    for (int axis : axes) {
        SCOPED_TRACE(axis);
        zj_MatrixAdmin m;
        Snapshot before(m);
        std::string log = zj_captureLog([&] {
            EXPECT_FALSE(m.setScale(0.5, axis));
            EXPECT_FALSE(m.prdScale(0.5, axis));
            // With a bad axis, prdScale fails silently even for a zero factor, whereas
            // setScale(0.0, 7) in the refusal table reports the zero first.
            EXPECT_FALSE(m.prdScale(0.0, axis));
        });
        EXPECT_EQ(log, "");
        before.expectSame(m);
    }
}

TEST(ZjMatrixAdmin, Conversions) {
    zj_Angle a(9, 9, 9);
    // All three fields of a are overwritten: the direction (0, 0, -1) gives zero head and pitch,
    // and up +x gives bank pi/2.
    zj_MatrixAdmin::vectorsToAngle(a, zj_Vector(0, 0, -1), zj_Vector(1, 0, 0));
    expectAngle(a, 0, 0, M_PI / 2);

    zj_Angle kept(0.1, 0.2, 0.3);
    // A zero vector logs code 1 and leaves all three angles unchanged.
    std::string log = zj_captureLog([&] { zj_MatrixAdmin::VectorToHeadPitch(kept, zj_Vector(0, 0, 0)); });
    EXPECT_EQ(log, report("VectorToHeadPitch", 1, "Zero Vector Error."));
    expectAngle(kept, 0.1, 0.2, 0.3, 0);

    struct Case {
        const char* name;
        zj_Vector d;
        double head, pitch;
    };
    // Head is measured from -z toward +x, and the vector's length does not matter. Bank 0.7
    // survives, because only head and pitch are written.
    const Case cases[] = {
        {"+x", {2, 0, 0}, M_PI / 2, 0},
        {"-x with z below 1e-8", {-1, 0, 5e-9}, -M_PI / 2, 0},
        {"straight up", {0, 1, 0}, 0, M_PI / 2},
        {"behind", {0, 0, 3}, M_PI, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_Angle h(0, 0, 0.7);
        zj_MatrixAdmin::VectorToHeadPitch(h, c.d);
        expectAngle(h, c.head, c.pitch, 0.7);
    }

    // The bank's degenerate bound is 1e-8 here: u.y = 5e-9 counts as zero.
    zj_Angle b;
    // With u.y = 5e-9 taken as zero, the bank is exactly -pi/2.
    zj_MatrixAdmin::vectorsToAngle(b, zj_Vector(0, 0, -1), zj_Vector(-1, 5e-9, 0));
    EXPECT_NEAR(b.bank, -M_PI / 2, 1e-15);
    // At 2e-8 the general atan2 form applies, so the bank differs slightly from -pi/2.
    zj_MatrixAdmin::vectorsToAngle(b, zj_Vector(0, 0, -1), zj_Vector(-1, 2e-8, 0));
    EXPECT_NEAR(b.bank, std::atan2(-1, 2e-8), 1e-15);

    // angleToVectors and vectorsToAngle are inverse to each other.
    zj_HVector d(zj_Vector(0, 0, 0), 0), u(zj_Vector(0, 0, 0), 0);
    // The direction comes back with w = 0, which marks it as a direction rather than a position.
    zj_MatrixAdmin::angleToVectors(d, u, zj_Angle(0.3, -0.4, 1.2));
    EXPECT_EQ(d.w, 0);
    zj_Angle back;
    zj_MatrixAdmin::vectorsToAngle(back, d, u);
    expectAngle(back, 0.3, -0.4, 1.2);

    expectVec(zj_MatrixAdmin::rotateByAngle(zj_Vector(0, 0, -1), zj_Angle(M_PI / 2, 0, 0)), 1, 0, 0);

    // The line runs from the first point toward the second: here the z axis through (1, 0, 0). (2,
    // 0, 0) is offset 1 along x; a quarter turn makes the offset (0, 1, 0), and adding (1, 0, 0)
    // gives (1, 1, 0).
    zj_OrthoMatrix line =
        zj_MatrixAdmin::lineRotationMatrix(zj_Vector(1, 0, 0), zj_Vector(1, 0, 1), M_PI / 2);
    zj_HVector p = line * point(2, 0, 0);
    expectVec(p, 1, 1, 0);
    EXPECT_NEAR(p.w, 1, 1e-15);
    // Right-handed about a slanted line: (1, 1, 1) turns x to y to z.
    zj_OrthoMatrix diag =
        zj_MatrixAdmin::lineRotationMatrix(zj_Vector(0, 0, 0), zj_Vector(1, 1, 1), 2 * M_PI / 3);
    // A third of a turn about (1, 1, 1) permutes the axes, so x goes to y.
    expectVec(diag * point(1, 0, 0), 0, 1, 0);
}

TEST(ZjMatrixAdmin, RotationsInTheParentFrame) {
    zj_MatrixAdmin m;
    m.glSetPosition(1, 0, 0);
    // The first argument is the center and 1 selects the y axis. A right-handed quarter turn about
    // y takes +x to -z. glRotate moves only the position, so the direction stays (0, 0, -1).
    ASSERT_TRUE(m.glRotate(zj_Vector(0, 0, 0), 1, M_PI / 2));
    expectVec(m.getPosition(), 0, 0, -1);
    expectVec(m.getVec(), 0, 0, -1);
    expectConsistent(m);

    zj_MatrixAdmin w;
    w.glSetPosition(1, 0, 0);
    // The WithVec form also turns the orientation: the direction (0, 0, -1) goes to (-1, 0, 0),
    // which is head -pi/2.
    ASSERT_TRUE(w.glRotateWithVec(0, 0, 0, 1, M_PI / 2));
    expectVec(w.getPosition(), 0, 0, -1);
    expectVec(w.getVec(), -1, 0, 0);
    expectVec(w.getUpvec(), 0, 1, 0);
    EXPECT_NEAR(w.getAngle().head, -M_PI / 2, 1e-12);
    expectConsistent(w);

    // About a line: the z axis through (1, 0, 0).
    zj_MatrixAdmin l;
    l.glSetPosition(2, 0, 0);
    // The direction lies along the line and is unchanged, while the up vector (0, 1, 0) turns to
    // (-1, 0, 0), which shows as bank -pi/2.
    ASSERT_TRUE(l.glRotateWithVec(zj_Vector(1, 0, 0), zj_Vector(1, 0, 1), M_PI / 2));
    expectVec(l.getPosition(), 1, 1, 0);
    expectVec(l.getVec(), 0, 0, -1);
    expectVec(l.getUpvec(), -1, 0, 0);
    EXPECT_NEAR(l.getAngle().bank, -M_PI / 2, 1e-12);
    // The seven-double form turning back restores the position. It leaves the up vector, because
    // glRotate does not turn the orientation.
    ASSERT_TRUE(l.glRotate(1, 0, 0, 1, 0, 1, -M_PI / 2));
    expectVec(l.getPosition(), 2, 0, 0);
    expectVec(l.getUpvec(), -1, 0, 0);
}

// Axis index 5 names no axis: each call still returns true but moves nothing.
TEST(ZjMatrixAdmin, NoRotationForAnUnknownAxis) {
    zj_MatrixAdmin m;
    m.glSetPosition(1, 2, 3);
    m.glAngle(4, 0, 0);  // stored as given until something recomputes it
    m.setScale(2);
    EXPECT_TRUE(m.glRotate(zj_Vector(5, 5, 5), 5, 1.0));
    EXPECT_TRUE(m.loRotate(zj_Vector(5, 5, 5), 5, 1.0));
    EXPECT_TRUE(m.loRotateWithVec(5, 5, 5, -1, 1.0));
    expectVec(m.getPosition(), 1, 2, 3, 1e-12);
    // The WithVec forms rebuild the angle from the vectors, which brings head 4 into range as 4 -
    // 2pi, while plain glRotate leaves it as stored.
    EXPECT_NEAR(m.getAngle().head, 4 - 2 * M_PI, 1e-12);  // WithVec recomputed it
    zj_MatrixAdmin g;
    g.glAngle(4, 0, 0);
    EXPECT_TRUE(g.glRotate(0, 0, 0, 5, 1.0));
    EXPECT_EQ(g.getAngle().head, 4);
    EXPECT_TRUE(g.glRotateWithVec(0, 0, 0, 5, 1.0));
    EXPECT_NEAR(g.getAngle().head, 4 - 2 * M_PI, 1e-12);
}

// loRotate applies the scale to the own-frame center: own (1, 0, 0) becomes (2, 0, 0), and a half
// turn about y through it moves the origin to (4, 0, 0).
TEST(ZjMatrixAdmin, RotationsInTheOwnFrame) {
    zj_MatrixAdmin m;
    m.setScale(2);
    ASSERT_TRUE(m.loRotate(zj_Vector(1, 0, 0), 1, M_PI));
    expectVec(m.getPosition(), 4, 0, 0);
    expectVec(m.getVec(), 0, 0, -1);

    zj_MatrixAdmin w;
    w.setScale(2);
    // loRotateWithVec takes the center without the scale: a half turn about (1, 0, 0) puts the
    // origin at (2, 0, 0) and flips the direction to +z.
    ASSERT_TRUE(w.loRotateWithVec(zj_Vector(1, 0, 0), 1, M_PI));
    expectVec(w.getPosition(), 2, 0, 0);
    expectVec(w.getVec(), 0, 0, 1);
    expectConsistent(w);

    // The own frame is turned: with head pi/2, the own x axis is the parent's +z.
    zj_MatrixAdmin t;
    // A half turn about the own y axis through own (1, 0, 0), which is parent (0, 0, 1), moves the
    // origin to (0, 0, 2) and flips the direction from +x to -x.
    t.glAngle(M_PI / 2, 0, 0);
    ASSERT_TRUE(t.loRotateWithVec(1, 0, 0, 1, M_PI));
    expectVec(t.getPosition(), 0, 0, 2);
    expectVec(t.getVec(), -1, 0, 0);
    // Line form in the own frame: about the own y axis through the own (1, 0, 0).
    zj_MatrixAdmin lt;
    lt.glAngle(M_PI / 2, 0, 0);
    // Own (1, 0, 0) is parent (0, 0, 1) and the line runs along the own y axis, so the origin
    // again lands on (0, 0, 2). loRotate leaves the direction at +x.
    ASSERT_TRUE(lt.loRotate(zj_Vector(1, 0, 0), zj_Vector(1, 1, 0), M_PI));
    expectVec(lt.getPosition(), 0, 0, 2);
    expectVec(lt.getVec(), 1, 0, 0);
}

// Points closer than 1e-6 count as one point: q is only 5e-7 from p. The vector forms report code
// 1 and the double forms code 2.
TEST(ZjMatrixAdmin, RotationLinesMustHaveTwoPoints) {
    struct Case {
        const char* name;
        std::function<bool(zj_MatrixAdmin&)> op;
        const char* method;
        int code;
    };
    const zj_Vector p(1, 1, 1), q(1 + 5e-7, 1, 1);
    const Case cases[] = {
        {"glRotate", [&](zj_MatrixAdmin& m) { return m.glRotate(p, p, 1.0); }, "glRotate", 1},
        {"glRotate doubles", [](zj_MatrixAdmin& m) { return m.glRotate(1, 1, 1, 1, 1, 1, 1.0); }, "glRotate",
         2},
        {"loRotate within 1e-6", [&](zj_MatrixAdmin& m) { return m.loRotate(p, q, 1.0); }, "loRotate", 1},
        {"loRotate doubles", [](zj_MatrixAdmin& m) { return m.loRotate(0, 0, 0, 0, 0, 0, 1.0); }, "loRotate",
         2},
        {"glRotateWithVec", [&](zj_MatrixAdmin& m) { return m.glRotateWithVec(p, p, 1.0); },
         "glRotateWithVec", 1},
        {"glRotateWithVec doubles",
         [](zj_MatrixAdmin& m) { return m.glRotateWithVec(2, 2, 2, 2, 2, 2, 1.0); }, "glRotateWithVec", 2},
        {"loRotateWithVec", [&](zj_MatrixAdmin& m) { return m.loRotateWithVec(q, p, 1.0); },
         "loRotateWithVec", 1},
        {"loRotateWithVec doubles",
         [](zj_MatrixAdmin& m) { return m.loRotateWithVec(3, 0, 0, 3, 0, 0, 1.0); }, "loRotateWithVec", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_MatrixAdmin m;
        m.glSetPosition(3, 0, 0);
        m.glAngle(0.5, 0.2, 0.1);
        Snapshot before(m);
        bool result = true;
        std::string log = zj_captureLog([&] { result = c.op(m); });
        EXPECT_FALSE(result);
        EXPECT_EQ(log, report(c.method, c.code, "Zero-Vector Defined."));
        before.expectSame(m);
    }
}

TEST(ZjMatrixAdmin, FocusTurnsTowardAPoint) {
    zj_MatrixAdmin m;
    // From the origin, the point (0, 0, 5) is straight behind, so the head is pi and the direction
    // is +z.
    ASSERT_TRUE(m.glFocus(zj_Vector(0, 0, 5)));
    EXPECT_NEAR(m.getAngle().head, M_PI, 1e-12);
    expectVec(m.getVec(), 0, 0, 1);
    expectConsistent(m);

    // Bank is kept.
    zj_MatrixAdmin b;
    b.glSetPosition(1, 1, 1);
    b.glAngle(0, 0, 0.4);
    // Only head and pitch are set toward the target, (1, 0, 0) away, so bank 0.4 stays.
    ASSERT_TRUE(b.glFocus(2, 1, 1));
    expectAngle(b.getAngle(), M_PI / 2, 0, 0.4);
    expectVec(b.getVec(), 1, 0, 0);

    // loFocus: the target is taken in the own frame, from the own origin.
    zj_MatrixAdmin l;
    l.glSetPosition(5, 5, 5);
    l.glAngle(M_PI / 2, 0, 0);
    // Own (1, 0, 0) is parent +z under head pi/2. The target is a direction from the own origin,
    // so the position (5, 5, 5) plays no part.
    ASSERT_TRUE(l.loFocus(zj_Vector(1, 0, 0)));
    expectVec(l.getVec(), 0, 0, 1);
    EXPECT_NEAR(l.getAngle().head, M_PI, 1e-12);
    // Under head pi, own (0, 1, -1) is parent (0, 1, 1); normalized, that is (0, sqrt 0.5, sqrt
    // 0.5).
    ASSERT_TRUE(l.loFocus(0, 1, -1));
    expectVec(l.getVec(), 0, std::sqrt(0.5), std::sqrt(0.5));
}

TEST(ZjMatrixAdmin, SettingDirectionAndUpVector) {
    zj_MatrixAdmin m;
    // The direction is normalized from (3, 0, 0), and the up vector stays (0, 1, 0).
    ASSERT_TRUE(m.glVec(3, 0, 0));
    EXPECT_NEAR(m.getAngle().head, M_PI / 2, 1e-15);
    EXPECT_EQ(m.getAngle().bank, 0);
    expectVec(m.getUpvec(), 0, 1, 0, 0);
    expectVec(m.getVec(), 1, 0, 0, 0);

    // Accepted although parallel to the up vector: bank from the degenerate case.
    ASSERT_TRUE(m.glVec(0, 1, 0));
    // The direction (0, 1, 0) points straight up, so the pitch is pi/2.
    expectAngle(m.getAngle(), 0, M_PI / 2, 0);

    zj_MatrixAdmin u;
    // The up vector is stored normalized, and nearly opposite the direction it is still accepted;
    // only the bank angle follows it.
    ASSERT_TRUE(u.glUpvec(0, 0.001, 1));  // dot about 0.9999995
    zj_Vector up(0, 0.001, 1);
    up.normalize();
    EXPECT_TRUE(u.getUpvec() == up);
    EXPECT_NEAR(u.getAngle().bank, 0, 1e-12);
    // Up +x under a zero head gives bank pi/2.
    ASSERT_TRUE(u.glUpvec(zj_Vector(1, 0, 0)));
    EXPECT_NEAR(u.getAngle().bank, M_PI / 2, 1e-12);
    expectConsistent(u);

    // loUpvec takes the up vector in the own frame.
    zj_MatrixAdmin l;
    l.glAngle(M_PI / 2, 0, 0);
    // Own x is parent +z under head pi/2, so the stored up vector is (0, 0, 1).
    ASSERT_TRUE(l.loUpvec(1, 0, 0));
    expectVec(l.getUpvec(), 0, 0, 1);
    EXPECT_NEAR(l.getAngle().bank, M_PI / 2, 1e-12);
}

TEST(ZjMatrixAdmin, OrientationRefusals) {
    using Case = zj_RefusedCall<zj_MatrixAdmin>;
    // glFocus at 5e-7 from the position and glVec with length 9e-6 fall under the 1e-6 zero bound.
    // An up vector along the direction (0, 0, -1), with either sign, is refused with code 2.
    // loUpvec reports a zero vector with its own message.
    const Case cases[] = {
        {"glFocus at the position", [](zj_MatrixAdmin& m) { return m.glFocus(3, 0, 5e-7); }, "glFocus", 1,
         "Zero-Vector Defined."},
        {"glFocus vector form", [](zj_MatrixAdmin& m) { return m.glFocus(zj_Vector(3, 0, 0)); }, "glFocus", 1,
         "Zero-Vector Defined."},
        {"loFocus zero target", [](zj_MatrixAdmin& m) { return m.loFocus(0, 0, 0); }, "loFocus", 1,
         "Zero-Vector Defined."},
        {"glVec zero", [](zj_MatrixAdmin& m) { return m.glVec(zj_Vector(0, 0.9e-6, 0)); }, "glVec", 1,
         "Zero-Vector Defined."},
        {"glUpvec zero", [](zj_MatrixAdmin& m) { return m.glUpvec(0, 0, 0); }, "glUpvec", 1,
         "Zero-Vector Defined."},
        {"glUpvec parallel", [](zj_MatrixAdmin& m) { return m.glUpvec(0, 0, 1); }, "glUpvec", 2,
         "Up Vector Parallel Error."},
        {"glUpvec along", [](zj_MatrixAdmin& m) { return m.glUpvec(zj_Vector(0, 1e-5, -1)); }, "glUpvec", 2,
         "Up Vector Parallel Error."},
        {"loUpvec zero", [](zj_MatrixAdmin& m) { return m.loUpvec(0, 0, 0); }, "loUpvec", 1,
         "UpVector Undefined Error."},
        {"loUpvec parallel", [](zj_MatrixAdmin& m) { return m.loUpvec(0, 0, 2); }, "loUpvec", 2,
         "Up Vector Parallel Error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_MatrixAdmin m;
        m.glSetPosition(3, 0, 0);
        Snapshot before(m);
        bool result = true;
        std::string log = zj_captureLog([&] { result = c.call(m); });
        EXPECT_FALSE(result);
        EXPECT_EQ(log, report(c.method, c.code, c.message));
        before.expectSame(m);
    }
}

TEST(ZjMatrixAdmin, AnglesInBothFrames) {
    zj_MatrixAdmin m;
    // glAngle stores the head as given, even outside (-pi, pi], and derives the direction from it.
    ASSERT_TRUE(m.glAngle(zj_Angle(4, 0, 0)));
    EXPECT_EQ(m.getAngle().head, 4);
    expectVec(m.getVec(), std::sin(4.0), 0, -std::cos(4.0));
    ASSERT_TRUE(m.glTranslate(1, 0, 0));
    // Translating moves only the position and does not recompute the angle.
    EXPECT_EQ(m.getAngle().head, 4);  // no recomputation
    ASSERT_TRUE(m.glVec(m.getVec()));
    // Setting the same direction recomputes the angle, folding head 4 into 4 - 2pi.
    EXPECT_NEAR(m.getAngle().head, 4 - 2 * M_PI, 1e-12);

    // loAngle composes R(old) . R(a).
    zj_MatrixAdmin l;
    l.glAngle(0.3, 0.2, 0.1);
    // The result is checked through matrices, because different triples can give the same
    // orientation.
    ASSERT_TRUE(l.loAngle(0.5, -0.4, 0.6));
    zj_OrthoMatrix r0, r1;
    r0.setAngle(0.3, 0.2, 0.1);
    r1.setAngle(0.5, -0.4, 0.6);
    zj_OrthoMatrix expected = r0 * r1;
    zj_OrthoMatrix got;
    got.setAngle(l.getAngle());
    EXPECT_TRUE(got == expected);
    expectConsistent(l);
}

TEST(ZjMatrixAdmin, TranslationsInBothFrames) {
    zj_MatrixAdmin m;
    m.glAngle(M_PI / 2, 0, 0);
    // Under head pi/2 the own -z axis is parent +x.
    ASSERT_TRUE(m.loTranslate(0, 0, -1));
    expectVec(m.getPosition(), 1, 0, 0);
    m.setScale(3);
    // Even with scale 3, the own-frame step moves one unit, from x = 1 to x = 2.
    ASSERT_TRUE(m.loTranslate(zj_Vector(0, 0, -1)));  // scale is not applied
    expectVec(m.getPosition(), 2, 0, 0);
    ASSERT_TRUE(m.glTranslate(zj_Vector(0, 1, 0)));
    expectVec(m.getPosition(), 2, 1, 0);
    ASSERT_TRUE(m.glSetPosition(zj_Vector(-1, -2, -3)));
    expectVec(m.getPosition(), -1, -2, -3, 0);
    expectConsistent(m);
    // The scaled matrix sends the own origin to the position, since the scale does not move the
    // origin.
    zj_HVector origin = m.getMatrix() * point(0, 0, 0);
    expectVec(origin, -1, -2, -3);
}
