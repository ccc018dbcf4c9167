/*
 * Covers zj_Projection and its subclasses and zj_Fog. setMode stores any mode and changes the
 * object type number only for known modes; a plain zj_Projection copied from a subclass keeps that
 * mode and number but reports kind NONE, while subclass copies and assignments set their own mode
 * and number again. zj_Perspective setters refuse out-of-range values, keep the previous value and
 * log a report, while the frustum and ortho setters store any numbers. zj_Fog keeps a changed flag
 * that setters raise and testAndClearChanged reads and clears.
 */
#include "core/zj_Projection.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/zj_Fog.h"
#include "tests/core/LogCapture.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(ZjProjection, ModeSetsTheObjectTypeNumber) {
    zj_Projection p;
    // A plain projection starts with mode 0 and the generic projection number.
    EXPECT_EQ(p.getMode(), 0);
    EXPECT_EQ(p.getObjectType(), ZJ_PROJECTION);
    p.setMode(2);
    EXPECT_EQ(p.getObjectType(), ZJ_FRUSTUM);
    p.setMode(7);  // unknown mode: stored, number kept
    EXPECT_EQ(p.getMode(), 7);
    EXPECT_EQ(p.getObjectType(), ZJ_FRUSTUM);
    // The kind comes from the class, not from the mode, so it stays NONE.
    EXPECT_EQ(p.getKind(), ZJ_PROJECTION_NONE);

    EXPECT_EQ(zj_Perspective().getObjectType(), ZJ_PERSPECTIVE);
    EXPECT_EQ(zj_Frustum().getObjectType(), ZJ_FRUSTUM);
    EXPECT_EQ(zj_Ortho().getObjectType(), ZJ_ORTHO);
    EXPECT_EQ(zj_Ortho().getKind(), ZJ_PROJECTION_ORTHO);
}

TEST(ZjProjection, SlicedCopyKeepsThePlainKind) {
    zj_Perspective perspective;
    // The plain copy keeps the perspective's mode and number but not its kind.
    zj_Projection plain(perspective);
    EXPECT_EQ(plain.getMode(), ZJ_PROJECTION_PERSPECTIVE);
    EXPECT_EQ(plain.getObjectType(), ZJ_PERSPECTIVE);
    EXPECT_EQ(plain.getKind(), ZJ_PROJECTION_NONE);
    zj_Projection assigned;
    assigned = zj_Ortho();
    EXPECT_EQ(assigned.getKind(), ZJ_PROJECTION_NONE);
}

struct FovyCase {
    const char* name;
    double fovy;
    bool accepted;
};
// Only angles above 0 and up to pi are accepted; NaN is refused with the others.
const FovyCase kFovy[] = {
    {"pi is the largest field of view", kPi, true},
    {"zero is refused", 0.0, false},
    {"3.2 is beyond pi", 3.2, false},
    {"a negative angle is refused", -0.5, false},
    {"NaN is refused", std::nan(""), false},
    {"half a radian", 0.5, true},
};

TEST(ZjPerspective, SetFovyAcceptsOnlyUpToPi) {
    for (const FovyCase& c : kFovy) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        zj_Perspective p;
        EXPECT_EQ(p.setFovy(c.fovy), c.accepted);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(p.getFovy(), c.fovy);
            // An accepted value writes nothing to the log.
            EXPECT_EQ(log.take(), "");
        } else {
            EXPECT_DOUBLE_EQ(p.getFovy(), zj_Perspective::kDefaultFovy);
            // A refused value leaves the default in place and logs exactly one report in the
            // format built by LogCapture::report.
            EXPECT_EQ(log.take(), LogCapture::report("zj_Perspective", "setFovy", 1, "Fovy Angle Error."));
        }
    }
}

TEST(ZjPerspective, RefusedConstructorArgumentsLeaveTheDefaults) {
    LogCapture log;
    zj_Perspective p(0.0, -1.0, 0.0);
    // All three arguments are refused, so the defaults remain, and the three reports appear in
    // setter order: fovy, near, far.
    EXPECT_DOUBLE_EQ(p.getFovy(), 0.6981317007977318);
    EXPECT_DOUBLE_EQ(p.getNear(), 1.0);
    EXPECT_DOUBLE_EQ(p.getFar(), 6000.0);
    EXPECT_EQ(log.take(),
              LogCapture::report("zj_Perspective", "setFovy", 1, "Fovy Angle Error.") +
                  LogCapture::report("zj_Perspective", "setNear", 1, "Near Plane Distance Error.") +
                  LogCapture::report("zj_Perspective", "setFar", 1, "Far Plane Distance Error."));

    zj_Perspective wide(1.0, 0.5, 100.0);  // near and far are not compared
    // setAll accepts a near plane of 200 beyond a far plane of 10.
    EXPECT_TRUE(wide.setAll(1.2, 200.0, 10.0));
    zj_Perspective copy(wide);
    EXPECT_EQ(copy.getObjectType(), ZJ_PERSPECTIVE);
    EXPECT_DOUBLE_EQ(copy.getFovy(), 1.2);
    EXPECT_DOUBLE_EQ(copy.getNear(), 200.0);
    EXPECT_DOUBLE_EQ(copy.getFar(), 10.0);

    p.setMode(ZJ_PROJECTION_ORTHO);
    p = wide;  // assignment sets the mode and number again
    EXPECT_EQ(p.getMode(), ZJ_PROJECTION_PERSPECTIVE);
    EXPECT_EQ(p.getObjectType(), ZJ_PERSPECTIVE);
    EXPECT_DOUBLE_EQ(p.getNear(), 200.0);
}

TEST(ZjFrustum, StoresAnyValuesAndCopiesRestoreModeAndNumber) {
    // Reversed bounds and a negative near plane are stored unchecked.
    zj_Frustum f(1, -1, 2, -2, -5, 0);
    EXPECT_DOUBLE_EQ(f.getLeft(), 1);
    EXPECT_DOUBLE_EQ(f.getRight(), -1);
    EXPECT_DOUBLE_EQ(f.getBottom(), 2);
    EXPECT_DOUBLE_EQ(f.getTop(), -2);
    EXPECT_DOUBLE_EQ(f.getNear(), -5);
    EXPECT_DOUBLE_EQ(f.getFar(), 0);
    f.setMode(0);
    // The source's mode was cleared to 0, but the copy sets the frustum mode and number again.
    zj_Frustum copy(f);
    EXPECT_EQ(copy.getMode(), ZJ_PROJECTION_FRUSTUM);
    EXPECT_EQ(copy.getObjectType(), ZJ_FRUSTUM);
    EXPECT_DOUBLE_EQ(copy.getTop(), -2);

    zj_Ortho o;
    EXPECT_DOUBLE_EQ(o.getLeft(), -500);
    EXPECT_DOUBLE_EQ(o.getFar(), 10000);
    o.setAll(1, 2, 3, 4, 5, 6);
    o.setFar(7);
    zj_Ortho other;
    other.setMode(1);
    // Assigning over a model whose mode was changed restores the ortho number and copies every
    // bound.
    other = o;
    EXPECT_EQ(other.getObjectType(), ZJ_ORTHO);
    EXPECT_DOUBLE_EQ(other.getBottom(), 3);
    EXPECT_DOUBLE_EQ(other.getFar(), 7);
}

TEST(ZjOrtho, TakesAFrustumsValuesAndStaysAnOrtho) {
    zj_Frustum frustum(1, 2, 3, 4, 5, 6);
    zj_Ortho ortho;
    // setAll from a frustum copies its six values, and the ortho keeps its own mode, number and
    // kind.
    ortho.setAll(frustum);
    EXPECT_EQ(ortho.getMode(), ZJ_PROJECTION_ORTHO);
    EXPECT_EQ(ortho.getObjectType(), ZJ_ORTHO);
    EXPECT_EQ(ortho.getKind(), ZJ_PROJECTION_ORTHO);
    EXPECT_DOUBLE_EQ(ortho.getLeft(), 1);
    EXPECT_DOUBLE_EQ(ortho.getRight(), 2);
    EXPECT_DOUBLE_EQ(ortho.getBottom(), 3);
    EXPECT_DOUBLE_EQ(ortho.getTop(), 4);
    EXPECT_DOUBLE_EQ(ortho.getNear(), 5);
    EXPECT_DOUBLE_EQ(ortho.getFar(), 6);
}

TEST(ZjFog, ReportsAChangeOncePerSetter) {
    zj_Fog fog;
    EXPECT_EQ(fog.getMode(), 3);
    EXPECT_EQ(fog.getHint(), 2);
    EXPECT_DOUBLE_EQ(fog.getStart(), 1.0);
    EXPECT_DOUBLE_EQ(fog.getEnd(), 5.0);
    EXPECT_DOUBLE_EQ(fog.getDensity(), 0.35);
    zj_Color color(0.0f, 0.0f, 0.0f);
    fog.getColor(color);
    EXPECT_TRUE(color == zj_Color(0.5f, 0.5f, 0.5f));

    // A new fog starts with the flag raised; the first call reports it and clears it.
    EXPECT_TRUE(fog.testAndClearChanged());
    EXPECT_FALSE(fog.testAndClearChanged());
    fog.setRange(10.0, -3.0);  // no range test
    EXPECT_TRUE(fog.testAndClearChanged());
    EXPECT_FALSE(fog.testAndClearChanged());
    EXPECT_DOUBLE_EQ(fog.getEnd(), -3.0);

    fog.setColor(0.1, 0.2, 0.3, 0.4);
    EXPECT_TRUE(fog.testAndClearChanged());
    fog.getColor(color);
    EXPECT_FLOAT_EQ(color.getA(), 0.4f);
    fog.setMode(0);
    // Several setters between two checks raise the flag only once, so a single clear is enough.
    fog.setDensity(2.0);
    fog.setHint(1);
    EXPECT_TRUE(fog.testAndClearChanged());
    EXPECT_FALSE(fog.testAndClearChanged());
}
