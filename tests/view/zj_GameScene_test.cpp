#include <gtest/gtest.h>

#include "core/zj_Light.h"
#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "shape/zj_Block.h"
#include "shape/zj_Sphere.h"
#include "tests/view/zj_GLTestView.h"

// The game host's scene as it builds it: a floor block, two balls sharing one sphere, one
// parallel light, and a camera riding on the host's ball, drawn with vertex arrays off.
TEST(ZjGameScene, DrawsTheLitFloorAndTheHostsBallInTheFirstFrame) {
    zj_initPredefinedMaterials();
    zj_Model cameraModel, lightModel, floorModel, ball0, ball1;
    zj_Light light(0);
    zj_Block floor(1000, 10, 1000);
    zj_Sphere sphere(4, 50.0);
    zj_Scene scene;
    lightModel.setShape(&light);
    lightModel.setMaterial(zj_predefinedMaterials[35]);
    lightModel.glSetPosition(0, 0, 0);
    lightModel.glFocus(-1, -1, -1);
    floorModel.setShape(&floor);
    floorModel.setMaterial(zj_predefinedMaterials[18]);
    ball0.setShape(&sphere);
    ball0.setMaterial(zj_predefinedMaterials[13]);
    ball0.glSetPosition(500, 10, 500);
    ball0.setSmoothShading(true);
    ball1.setShape(&sphere);
    ball1.setMaterial(zj_predefinedMaterials[22]);
    ball1.glSetPosition(-500, 10, -500);
    ball1.setSmoothShading(true);
    scene.setCamera(&cameraModel);
    scene.addModel(&floorModel);
    scene.addModel(&lightModel);
    scene.addModel(&ball0);
    scene.addModel(&ball1);
    cameraModel.glSetPosition(0, 1000, 2000);
    cameraModel.glFocus(0, 0, 0);
    cameraModel.glUpvec(0, 1, 0);
    ASSERT_TRUE(cameraModel.setParent(&ball1, false));

    GLTestView view(128, 128);
    view.view->setScene(&scene);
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
    int differing = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (!near(view.pixel(x, y),
                      {immediate.getRed(x, y), immediate.getGreen(x, y), immediate.getBlue(x, y)}, 1))
                ++differing;
    EXPECT_EQ(differing, 0);
}
