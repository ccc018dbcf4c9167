#include <gtest/gtest.h>

#include "tests/view/zj_BallScene.h"
#include "tests/view/zj_GLTestView.h"

namespace {

// A flat-shaded block drawn first, then two smooth-shaded spheres side by side, all lit by
// one parallel light from the upper left front, seen from straight ahead.
class FlatThenSmooth : public ::testing::Test, protected BallScene {
protected:
    static constexpr int kSize = 256;
    // The spheres' centres in the picture, and their radius in pixels (measured from the
    // projection below: radius 50 at distance 450 with a 40 degree field of view).
    static constexpr int kLeftX = 69, kRightX = 187, kCentreY = 128, kRadius = 39;

    FlatThenSmooth() : BallScene(600, 100, 100, zj_Vector(1, -1, -1), zj_Vector(0, 0, 450)) {
        block.glSetPosition(0, -150, -100);
        left.glSetPosition(-75, 0, 0);
        right.glSetPosition(75, 0, 0);
    }

    // The longest horizontal run of equal pixels across the upper half of the sphere at
    // `centreX` (its lit side, the light coming from above). Gouraud shading changes the
    // colour every few pixels across the sphere; flat facets of this coarse sphere give runs
    // of ten pixels and more.
    static int longestRun(const GLTestView& view, int centreX) {
        int longest = 0;
        for (int y = kCentreY - kRadius / 2; y <= kCentreY - 2; y += 2) {
            int run = 1;
            RGB previous = view.pixel(centreX - kRadius / 2, y);
            for (int x = centreX - kRadius / 2 + 1; x <= centreX + kRadius / 2; ++x) {
                RGB now = view.pixel(x, y);
                bool same = now.r == previous.r && now.g == previous.g && now.b == previous.b;
                run = same ? run + 1 : 1;
                if (run > longest) longest = run;
                previous = now;
            }
        }
        return longest;
    }

    // The sphere is drawn at all: its middle is lit and not the background.
    static bool isDrawn(const GLTestView& view, int centreX) {
        RGB c = view.pixel(centreX, kCentreY - kRadius / 3);
        return c.r + c.g + c.b > 60;
    }

    void expectBothSmooth(bool arrayMode) {
        GLTestView view(kSize, kSize);
        view.view->setScene(&scene);
        view.view->setArrayMode(arrayMode);
        // Two frames: the state one frame leaves behind must not change the next.
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame == 0 ? "first frame" : "second frame");
            ASSERT_TRUE(view.capture());
            ASSERT_TRUE(isDrawn(view, kLeftX)) << view.pixel(kLeftX, kCentreY - kRadius / 3);
            ASSERT_TRUE(isDrawn(view, kRightX)) << view.pixel(kRightX, kCentreY - kRadius / 3);
            EXPECT_TRUE(near(view.pixel(kSize / 2, 10), {0, 0, 0})) << "background above";
            EXPECT_LT(longestRun(view, kLeftX), 6) << "the sphere drawn first after the block";
            EXPECT_LT(longestRun(view, kRightX), 6) << "the sphere drawn second";
        }
    }
};

TEST_F(FlatThenSmooth, BothSpheresAreSmoothInImmediateMode) { expectBothSmooth(false); }

TEST_F(FlatThenSmooth, BothSpheresAreSmoothInArrayMode) { expectBothSmooth(true); }

// The other way round: a flat sphere drawn right after a smooth one looks exactly as it does
// after a flat one, facet for facet.
TEST_F(FlatThenSmooth, AFlatSphereAfterASmoothOneLooksAsAfterAFlatOne) {
    right.setSmoothShading(false);
    for (bool arrayMode : {false, true}) {
        SCOPED_TRACE(arrayMode ? "array mode" : "immediate mode");
        GLTestView view(kSize, kSize);
        view.view->setScene(&scene);
        view.view->setArrayMode(arrayMode);
        left.setSmoothShading(false);
        ASSERT_TRUE(view.capture());
        zj_Image afterFlat(view.image);
        left.setSmoothShading(true);
        ASSERT_TRUE(view.capture());
        ASSERT_TRUE(isDrawn(view, kRightX));
        EXPECT_GE(longestRun(view, kRightX), 10);
        EXPECT_EQ(differingPixels(view, afterFlat, kRightX - kRadius, kCentreY - kRadius, kRightX + kRadius,
                                  kCentreY + kRadius),
                  0);
    }
}

// The check itself: the same picture with the spheres flat shows long runs, so a smooth
// answer above is not the measure's blind spot.
TEST_F(FlatThenSmooth, FlatSpheresShowLongRuns) {
    left.setSmoothShading(false);
    right.setSmoothShading(false);
    GLTestView view(kSize, kSize);
    view.view->setScene(&scene);
    view.view->setArrayMode(false);
    ASSERT_TRUE(view.capture());
    ASSERT_TRUE(isDrawn(view, kLeftX));
    ASSERT_TRUE(isDrawn(view, kRightX));
    EXPECT_GE(longestRun(view, kLeftX), 10);
    EXPECT_GE(longestRun(view, kRightX), 10);
}

}  // namespace
