#include <gtest/gtest.h>

#include "tests/view/zj_BallScene.h"
#include "tests/view/zj_GLTestView.h"

// The game host's scene as it builds it: a floor block, two balls sharing one sphere, one
// parallel light, and a camera riding on the host's ball, drawn with vertex arrays off.
TEST(ZjGameScene, DrawsTheLitFloorAndTheHostsBallInTheFirstFrame) {
    // The floor is the block; the host's ball is the right one.
    BallScene s(1000, 10, 1000, zj_Vector(-1, -1, -1), zj_Vector(0, 1000, 2000));
    s.left.glSetPosition(500, 10, 500);
    s.right.glSetPosition(-500, 10, -500);
    ASSERT_TRUE(s.camera.setParent(&s.right, false));

    GLTestView view(128, 128);
    view.view->setScene(&s.scene);
    view.view->setArrayMode(false);
    ASSERT_TRUE(view.capture());

    // The camera looks at the host's ball (green, predefined 22), lit from the first frame.
    RGB ball = view.centre();
    EXPECT_GT(ball.g, 40) << ball;
    EXPECT_GT(ball.g, ball.r + 20) << ball;
    // The ball stands on the floor's far left corner, so the floor (predefined 18, brown)
    // fills the lower right of the view.
    RGB ground = view.pixel(100, 110);
    EXPECT_GT(ground.r, ground.b) << ground;
    EXPECT_GT(ground.r, 10) << ground;
    EXPECT_TRUE(near(view.pixel(10, 110), {0, 0, 0})) << "left of the floor: background";

    // The same frame with vertex arrays on.
    zj_Image immediate(view.image);
    view.view->setArrayMode(true);
    ASSERT_TRUE(view.capture());
    EXPECT_EQ(differingPixels(view, immediate, 0, 0, 127, 127), 0);
}
