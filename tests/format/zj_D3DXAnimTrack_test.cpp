/*
 * Checks zj_D3DXAnimTrack key lookup, bounds-checked accessors, start-time agreement and T . R . S
 * evaluation. It also covers the index checks and offset matrix of zj_D3DXSkinWeight, and how
 * zj_D3DXFrame builds its combined and skin matrices from parent, local, offset and track. The
 * helpers write expected poses as translations and compare matrices entry by entry. Several tests
 * start from slidingTrack, which has only position keys.
 */
#include "format/zj_D3DXAnimTrack.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "format/zj_D3DXFrame.h"
#include "format/zj_D3DXSkinWeight.h"

namespace {

// Builds a matrix that holds only a translation, so expected poses stay one call long.
zj_Matrix translation(double x, double y, double z) {
    zj_Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

// Compares all sixteen entries within tol and reports the row and column of any mismatch.
void expectMatrixNear(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b, double tol = 1e-9) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[r][c], b[r][c], tol) << "at " << r << "," << c;
}

// Position keys (0,0,0) at 0 and (10,0,0) at 100.
zj_D3DXAnimTrack slidingTrack() {
    // Only position keys are set, so the rotation and scale counts stay zero, and getStartTime
    // answers -1 for this track.
    zj_D3DXAnimTrack track;
    track.resizePositionKeys(2);
    track.setPositionTime(0, 0);
    track.setPositionTime(1, 100);
    track.setPositionKey(0, zj_Vector(0, 0, 0));
    track.setPositionKey(1, zj_Vector(10, 0, 0));
    return track;
}

}  // namespace

TEST(ZjD3DXAnimTrack, FindKeyPicksTheSpanAndClampsAtBothEnds) {
    struct Case {
        const char* name;
        std::vector<double> times;
        double t;
        unsigned index;
        double fraction;
    };
    // The expected span and fraction are traced from the times: {0,100} at 50 gives span 0 at 0.5,
    // and {0,100,50} at 40 gives span 0 at 40/100 = 0.4. NaN and out-of-range times land on a key
    // with fraction 0.
    const Case kCases[] = {
        {"halfway", {0, 100}, 50, 0, 0.5},
        {"just below the last key counts as the last", {0, 100}, 100 - 1e-9, 1, 0},
        {"before the first key", {0, 100}, -5, 0, 0},
        {"after the last key", {0, 100}, 500, 1, 0},
        {"an inner key time selects that key", {0, 10, 20}, 10, 1, 0},
        {"empty list", {}, 3, zj_D3DXAnimTrack::kNoKey, 0},
        {"single key", {7}, 100, 0, 0},
        {"not ascending never divides by zero", {0, 100, 50}, 40, 0, 0.4},
        {"NaN time lands on a key", {0, 100}, std::nan(""), 1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Sentinel values make a findKey that leaves its outputs unwritten fail both checks.
        unsigned index = 12345;
        double fraction = -1;
        zj_D3DXAnimTrack::findKey(c.t, c.times, index, fraction);
        EXPECT_EQ(index, c.index);
        EXPECT_NEAR(fraction, c.fraction, 1e-12);
    }
}

TEST(ZjD3DXAnimTrack, AccessorsIgnoreAndAnswerOutOfRangeIndices) {
    zj_D3DXAnimTrack track;
    track.resizeRotationKeys(2);
    track.resizeScaleKeys(1);
    // A negative size is refused, so the position count stays 0.
    track.resizePositionKeys(-3);  // refused
    EXPECT_EQ(track.getRotationKeyCount(), 2);
    EXPECT_EQ(track.getScaleKeyCount(), 1);
    EXPECT_EQ(track.getPositionKeyCount(), 0);
    // Newly sized entries are all zero, including the quaternion, which is not the identity.
    EXPECT_EQ(track.getRotationKey(1), zj_Quaternion(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(track.getRotationTime(1), 0.0);

    // Index 2 equals the count and -1 is below it, so these writes, and the other out-of-range
    // ones below, change nothing.
    track.setRotationTime(2, 9);
    track.setRotationTime(-1, 9);
    track.setRotationKey(5, zj_Quaternion(1, 0, 0, 0));
    track.setScaleKey(1, zj_Vector(2, 2, 2));
    track.setPositionKey(0, zj_Vector(2, 2, 2));
    // Out-of-range time getters answer -1, and out-of-range key getters answer a zero value.
    EXPECT_DOUBLE_EQ(track.getRotationTime(2), -1.0);
    EXPECT_DOUBLE_EQ(track.getRotationTime(-1), -1.0);
    EXPECT_DOUBLE_EQ(track.getScaleTime(3), -1.0);
    EXPECT_DOUBLE_EQ(track.getPositionTime(0), -1.0);
    EXPECT_EQ(track.getRotationKey(5), zj_Quaternion(0, 0, 0, 0));
    EXPECT_EQ(track.getScaleKey(1), zj_Vector(0, 0, 0));
    EXPECT_EQ(track.getPositionKey(0), zj_Vector(0, 0, 0));

    track.setScaleTime(0, 4);
    track.setScaleKey(0, zj_Vector(1, 2, 3));
    EXPECT_DOUBLE_EQ(track.getScaleTime(0), 4);
    EXPECT_EQ(track.getScaleKey(0), zj_Vector(1, 2, 3));

    // Shrinking and growing again gives fresh zero entries.
    track.resizeScaleKeys(0);
    // Resizing to 0 and back gives a zero entry, not the old (1,2,3).
    track.resizeScaleKeys(1);
    EXPECT_EQ(track.getScaleKey(0), zj_Vector(0, 0, 0));
}

TEST(ZjD3DXAnimTrack, StartTimeNeedsAllKindsToStartTogether) {
    zj_D3DXAnimTrack track = slidingTrack();
    EXPECT_DOUBLE_EQ(track.getStartTime(), -1.0);  // no rotation keys: -1 against 0

    track.resizeRotationKeys(1);
    track.setRotationKey(0, zj_Quaternion(1, 0, 0, 0));
    track.resizeScaleKeys(1);
    track.setScaleKey(0, zj_Vector(1, 1, 1));
    EXPECT_DOUBLE_EQ(track.getStartTime(), 0.0);

    // With the first scale key moved to 5, the three kinds no longer share a first time.
    track.setScaleTime(0, 5);
    EXPECT_DOUBLE_EQ(track.getStartTime(), -1.0);

    zj_D3DXAnimTrack empty;
    EXPECT_DOUBLE_EQ(empty.getStartTime(), -1.0);
}

TEST(ZjD3DXAnimTrack, EvaluateInterpolatesPositionAndScale) {
    zj_D3DXAnimTrack track = slidingTrack();
    track.resizeRotationKeys(1);
    track.setRotationKey(0, zj_Quaternion(1, 0, 0, 0));
    track.resizeScaleKeys(1);
    track.setScaleKey(0, zj_Vector(1, 1, 1));
    // The rotation key (1,0,0,0) adds no turn and the unit scale adds no scaling, so time 25 of
    // 0..100 gives fraction 0.25, and x is 0.25 * 10 = 2.5.
    track.evaluate(25);
    expectMatrixNear(track.getMatrix(), translation(2.5, 0, 0));

    // Scale 1 at 0 and 3 at 100: halfway scales by 2, and T . R . S puts the scale first.
    track.resizeScaleKeys(2);
    track.setScaleTime(1, 100);
    track.setScaleKey(1, zj_Vector(3, 3, 3));
    track.evaluate(50);
    zj_Matrix expected = translation(5, 0, 0);
    zj_Matrix scale;
    scale.setScaling(2, 2, 2);
    // Position 5 and scale 2 at the halfway point; expected is T times S.
    expected *= scale;
    expectMatrixNear(track.getMatrix(), expected);

    track.evaluate(1e6);  // past the end: the last keys
    expected = translation(10, 0, 0);
    scale.setScaling(3, 3, 3);
    expected *= scale;
    expectMatrixNear(track.getMatrix(), expected);

    zj_D3DXAnimTrack none;
    // A track with no keys evaluates to the identity.
    none.evaluate(10);
    expectMatrixNear(none.getMatrix(), zj_Matrix());
}

TEST(ZjD3DXAnimTrack, EvaluateSlerpsRotationKeys) {
    // Identity at 0, a half turn of head (pi about -y, by the angle convention) at 100:
    // halfway is a quarter turn.
    zj_D3DXAnimTrack track;
    track.resizeRotationKeys(2);
    track.setRotationTime(1, 100);
    zj_Quaternion q0, q1;
    q0.setAngle(0, 0, 0);
    q1.setAngle(3.0, 0, 0);
    track.setRotationKey(0, q0);
    track.setRotationKey(1, q1);
    track.evaluate(50);
    zj_Matrix expected;
    // Slerp at fraction 0.5 between angles 0 and 3.0 is expected to give the matrix for angle 1.5.
    expected.setAngle(1.5, 0, 0);
    expectMatrixNear(track.getMatrix(), expected, 1e-9);
}

TEST(ZjD3DXAnimTrack, AllZeroRotationKeyGivesAFiniteMatrix) {
    zj_D3DXAnimTrack track;
    track.resizeRotationKeys(2);
    track.setRotationTime(1, 10);
    // The sized rotation keys are all-zero quaternions, and evaluating between them must not yield
    // NaN or infinity.
    track.evaluate(5);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(track.getMatrix()[r][c]));
}

TEST(ZjD3DXSkinWeight, CountIndicesWeightsAndOffset) {
    zj_D3DXSkinWeight w;
    EXPECT_EQ(w.getCount(), 0);
    w.setCount(3);
    w.setCount(0);
    // Zero and negative counts are refused, so the count set first (3) stays.
    w.setCount(-2);
    EXPECT_EQ(w.getCount(), 3);
    EXPECT_EQ(w.getIndex(2), 0);
    EXPECT_DOUBLE_EQ(w.getWeight(2), 0.0);
    EXPECT_DOUBLE_EQ(w.getWeight(3), -1.0);
    EXPECT_EQ(w.getIndex(-1), -1);

    w.setIndex(1, 7);
    w.setWeight(1, 0.25);
    // Index 3 is past the count and -1 is below it, so both writes are ignored.
    w.setIndex(3, 9);
    w.setWeight(-1, 9);
    EXPECT_EQ(w.getIndex(1), 7);
    EXPECT_DOUBLE_EQ(w.getWeight(1), 0.25);
    EXPECT_EQ(w.getIndex(3), -1);

    // Row 0, column 3 is the x translation. Rows or columns of 4 are out of range and ignored, so
    // the rest keeps its identity.
    w.setOffsetElement(0, 3, 5);
    w.setOffsetElement(4, 0, 9);
    w.setOffsetElement(0, 4, 9);
    expectMatrixNear(w.getOffsetMatrix(), translation(5, 0, 0));
}

TEST(ZjD3DXFrame, CombinedAndSkinFollowParentLocalAndOffset) {
    zj_D3DXFrame parent, child;
    parent.setLocalMatrix(translation(5, 0, 0));
    parent.update();
    zj_D3DXSkinWeight w;
    w.setOffsetElement(1, 3, -1);  // offset translation (0, -1, 0)
    child.setSkinWeight(&w);
    child.setLocalMatrix(translation(0, 1, 0));
    child.setParent(&parent);
    child.update();
    // Combined is the parent's combined times local: (5,0,0) then (0,1,0) gives (5,1,0). The skin
    // matrix applies the offset (0,-1,0) after that, giving (5,0,0).
    expectMatrixNear(child.getCombinedMatrix(), translation(5, 1, 0));
    expectMatrixNear(child.getSkinMatrix(), translation(5, 0, 0));

    // A null parent does not clear the stored link, so the parent's translation is still applied.
    child.setParent(nullptr);  // keeps the link
    child.update();
    expectMatrixNear(child.getCombinedMatrix(), translation(5, 1, 0));

    // Without a skin weight the offset is the identity again.
    child.setSkinWeight(nullptr);
    child.update();
    expectMatrixNear(child.getSkinMatrix(), translation(5, 1, 0));
}

TEST(ZjD3DXFrame, SetTimeUsesTheTrackOnlyFromItsCommonStart) {
    zj_D3DXFrame parent, frame;
    parent.setLocalMatrix(translation(0, 0, 7));
    parent.update();
    frame.setParent(&parent);
    frame.setLocalMatrix(translation(0, 1, 0));
    frame.update();

    // Without a track, setTime leaves the pose from update.
    frame.setTime(50);  // no track: unchanged
    expectMatrixNear(frame.getCombinedMatrix(), translation(0, 1, 7));

    zj_D3DXAnimTrack track = slidingTrack();
    frame.setTrack(&track);
    // slidingTrack lacks rotation and scale keys, so getStartTime is -1 and the frame keeps its
    // static pose.
    frame.setTime(50);  // the track has no common start: static pose
    expectMatrixNear(frame.getCombinedMatrix(), translation(0, 1, 7));

    track.resizeRotationKeys(1);
    track.setRotationKey(0, zj_Quaternion(1, 0, 0, 0));
    track.resizeScaleKeys(1);
    track.setScaleKey(0, zj_Vector(1, 1, 1));
    frame.setTime(50);
    // The track's translation (5,0,0) replaces the local (0,1,0) under the parent's (0,0,7).
    // getLocalMatrix still reports the static local matrix, and with no skin weight the skin
    // matrix equals the combined one.
    expectMatrixNear(frame.getCombinedMatrix(), translation(5, 0, 7));
    expectMatrixNear(frame.getSkinMatrix(), translation(5, 0, 7));
    expectMatrixNear(frame.getLocalMatrix(), translation(0, 1, 0));

    // Time -1 lies before the common start 0, so the static local matrix is used again.
    frame.setTime(-1);  // before the start: back to the static pose
    expectMatrixNear(frame.getCombinedMatrix(), translation(0, 1, 7));

    frame.setTrack(nullptr);
    EXPECT_EQ(frame.getTrack(), nullptr);
}
