/*
 * Renders small scenes through a GLTestView and checks the pixels read back and the GL state the
 * draw engine leaves behind. Each test builds its shapes, models, materials and lights as locals,
 * passes the scene's address to the view with setScene, then calls capture, which draws a frame
 * and copies it into the view's image; pixel and centre read from that copy. Expected colours are
 * the material values scaled to 0 ... 255: for example, ambient 0.5 gives 127 and 0.25 gives 64.
 * The locals stay alive until the test ends, so they outlast every capture that uses them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <GL/gl.h>

#include "core/zj_Light.h"
#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Plane.h"
#include "core/zj_Scene.h"
#include "shape/zj_Block.h"
#include "shape/zj_Sphere.h"
#include "tests/view/zj_GLTestView.h"
#include "view/zj_DrawEngine.h"
#include "view/zj_PickResult.h"

namespace {

// A material that shows one flat colour: ambient only, or diffuse only for lit tests.
zj_Material flatMaterial(float r, float g, float b) {
    // Only the ambient term is non-zero. With no light models in the scene, the drawn colour is
    // the ambient colour alone. Diffuse and specular are zeroed explicitly so the result does not
    // depend on zj_Material's defaults for them.
    zj_Material m;
    m.setAmbient(r, g, b);
    m.setDiffuse(0.0f, 0.0f, 0.0f);
    m.setSpecular(0.0f, 0.0f, 0.0f);
    return m;
}

// Zero ambient means a pixel gets light only through the diffuse term, as diffuse × light colour ×
// N.L. GL's global ambient then adds nothing.
zj_Material diffuseMaterial(float r, float g, float b) {
    zj_Material m;
    m.setAmbient(0.0f, 0.0f, 0.0f);
    m.setDiffuse(r, g, b);
    m.setSpecular(0.0f, 0.0f, 0.0f);
    return m;
}

// A camera at the origin looking down -z and a block in front of it.
struct BlockScene : BlockInView {
    // The ambient colour (0.5, 0.25, 0) is what UnlitBlockShowsItsAmbientColour expects at the
    // centre: 0.5 × 255 = 127.5 is accepted as 127, and 0.25 × 255 = 63.75 as 64.
    BlockScene() : BlockInView(flatMaterial(0.5f, 0.25f, 0.0f)) {}
};

}  // namespace

// The view never gets a scene, yet capture still succeeds. Both the centre and the corner are
// expected to be black.
TEST(ZjDrawEngine, FrameWithoutSceneClearsToBlack) {
    GLTestView view;
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), {0, 0, 0}));
    EXPECT_TRUE(near(view.pixel(0, 0), {0, 0, 0}));
}

TEST(ZjDrawEngine, BackgroundColourFillsAnEmptyScene) {
    GLTestView view;
    zj_Scene scene;
    scene.setBackgroundColor(0.2f, 0.4f, 0.6f);
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    // Each channel is the background value × 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    EXPECT_TRUE(near(view.pixel(3, 3), {51, 102, 153})) << view.pixel(3, 3);
}

TEST(ZjDrawEngine, UnlitBlockShowsItsAmbientColour) {
    GLTestView view;
    BlockScene s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), {127, 64, 0})) << view.centre();
    // Pixel (1, 1) lies well outside a 20-unit block seen from 100 units away. A zj_Scene whose
    // background was never set is expected to show black there.
    EXPECT_TRUE(near(view.pixel(1, 1), {0, 0, 0})) << "background around the block";
}

// Expected centre: 0.8 × 0.5 × 255 = 102, 0.4 × 0.5 × 255 = 51, and 1.0 × 0.5 × 255 = 127.5 read
// as 128. The tolerance of 3 absorbs the rounding.
TEST(ZjDrawEngine, LitBlockFollowsDiffuseTimesCosineInTheFirstFrame) {
    // The light shines along (0, -sin 60, -cos 60), so the +z face gets N.L = cos 60 = 0.5.
    GLTestView view;
    BlockScene s;
    s.model.setMaterial(diffuseMaterial(0.8f, 0.4f, 1.0f));
    zj_Light lightShape(0);
    zj_Model light(&lightShape);
    zj_Material white = diffuseMaterial(1, 1, 1);
    light.setMaterial(white);
    // Converts 60 degrees to radians. glVec then points the light model along the tilted
    // direction.
    double a = 60.0 * 3.141592653589793 / 180.0;
    light.glVec(0, -std::sin(a), -std::cos(a));
    s.scene.addModel(&light);
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    // GL's default light-model ambient (0.2) times a zero ambient adds nothing.
    EXPECT_TRUE(near(view.centre(), {102, 51, 128}, 3)) << view.centre();
}

// The block is 50 units wide and left at the origin, so the camera at the origin sits inside it. A
// green centre (g > 200, from ambient 1 × 255) therefore means back faces were drawn.
TEST(ZjDrawEngine, DrawModeBitsChooseCulling) {
    // Seen from inside a block only its back faces face the camera.
    struct Case {
        const char* name;
        int flags;
        bool visible;
    };
    const Case cases[] = {
        {"faces: back faces culled", 4, false},
        {"faces | back: front faces culled", 4 | 8, true},
        {"faces | both: no culling", 4 | 16, true},
        {"faces | back | both: no culling", 4 | 8 | 16, true},
        {"nothing drawn", 0, false},
    };
    GLTestView view;
    zj_Block block(50, 50, 50);
    zj_Model model(&block);
    model.setMaterial(flatMaterial(0, 1, 0));
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    // One view and one model serve every case. Only the draw flags change between captures, so
    // each capture shows the effect of the current flags alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setDrawFlags(c.flags);
        ASSERT_TRUE(view.capture());
        EXPECT_EQ(view.centre().g > 200, c.visible) << view.centre();
    }
}

// The overlay block at -300 is farther away than the list block at -100, yet its blue is expected
// at the centre. Depth testing is expected to be enabled again once the frame is done.
TEST(ZjDrawEngine, OverlayModelsDrawOverTheModelListAndDepthTestReturns) {
    GLTestView view;
    BlockScene s;  // red-brown block at -100
    zj_Block farBlock(20, 20, 20);
    zj_Model overlay(&farBlock);
    overlay.setMaterial(flatMaterial(0, 0, 1));
    overlay.glSetPosition(0, 0, -300);  // behind the list block, drawn over it anyway
    s.scene.addOverlayModel(&overlay);
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), {0, 0, 255})) << view.centre();
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
}

TEST(ZjDrawEngine, NinthLightIsIgnored) {
    GLTestView view;
    BlockScene s;
    s.model.setMaterial(diffuseMaterial(1, 1, 1));
    zj_Light lightShape(0);
    // All nine models share one light shape and keep the default placement, so each lights the
    // block's front face equally.
    zj_Model lights[9] = {zj_Model(&lightShape), zj_Model(&lightShape), zj_Model(&lightShape),
                          zj_Model(&lightShape), zj_Model(&lightShape), zj_Model(&lightShape),
                          zj_Model(&lightShape), zj_Model(&lightShape), zj_Model(&lightShape)};
    for (zj_Model& l : lights) {
        l.setMaterial(diffuseMaterial(0.1f, 0.1f, 0.1f));
        s.scene.addModel(&l);
    }
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    // Eight lights of 0.1 along the normal: 0.8 (204); a ninth would give 0.9.
    EXPECT_TRUE(near(view.centre(), {204, 204, 204}, 3)) << view.centre();
    // Exactly eight light units, GL_LIGHT0 to GL_LIGHT7, are expected to be on after the frame.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i), GL_TRUE);
}

// Draws the same lit, smooth-shaded sphere with vertex arrays on and then off. The two images must
// match within 1 per channel over the whole 128 × 128 view.
TEST(ZjDrawEngine, ArrayModeAndImmediateModeGiveTheSamePixels) {
    GLTestView view(128, 128);
    zj_Sphere sphere(4, 30);
    zj_Model ball(&sphere);
    ball.setMaterial(diffuseMaterial(0.9f, 0.6f, 0.3f));
    ball.setSmoothShading(true);
    ball.glSetPosition(0, 0, -100);
    zj_Light lightShape(0);
    zj_Model light(&lightShape);
    light.setMaterial(diffuseMaterial(1, 1, 1));
    light.glVec(-1, -1, -1);
    zj_Scene scene;
    scene.addModel(&ball);
    scene.addModel(&light);
    view.view->setScene(&scene);

    view.view->setArrayMode(true);
    ASSERT_TRUE(view.capture());
    // The copy is needed because the second capture overwrites view.image.
    zj_Image arrays(view.image);
    view.view->setArrayMode(false);
    ASSERT_TRUE(view.capture());
    EXPECT_EQ(differingPixels(view, arrays, 0, 0, 127, 127), 0);
    // This guards against both paths agreeing on an empty picture.
    EXPECT_GT(view.centre().r, 50) << "the ball is lit";
}

// Array mode is left at the view's default, which this test expects to be the array path. After
// the frame, only the vertex and normal client arrays may remain enabled.
TEST(ZjDrawEngine, ArrayPathLeavesOnlyItsOwnClientArraysEnabled) {
    GLTestView view;
    zj_Sphere sphere(2, 10);
    zj_Model ball(&sphere);
    ball.setSmoothShading(true);
    ball.glSetPosition(0, 0, -100);
    zj_Scene scene;
    scene.addModel(&ball);
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), GL_FALSE);
}

// A zero-sized engine must still give a finite projection matrix, with no division by a zero
// aspect, and its captureImage must refuse to capture.
TEST(ZjDrawEngine, ZeroSizedEngineDoesNotDivideByZero) {
    GLTestView view;
    BlockScene s;
    view.view->setScene(&s.scene);
    zj_DrawEngine& engine = view.view->getEngine();
    engine.resize(0, 0);
    GLdouble projection[16];
    // setProjection is called directly after the resize. glGetDoublev then reads the matrix it
    // loaded into the current GL context.
    engine.setProjection();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (double v : projection) EXPECT_TRUE(std::isfinite(v));
    zj_Image image;
    EXPECT_FALSE(engine.captureImage(&image, true));
}

// On a 128 × 128 view, the on-axis point at depth 100 lands at GL row 64 counted from the bottom.
// Counted from the top, that is 128 - 1 - 64 = 63.
TEST(ZjDrawEngine, WindowAndWorldConversionsInvertEachOther) {
    GLTestView view(128, 128);
    zj_Scene scene;
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    zj_Vector window;
    ASSERT_TRUE(view.view->getWindowPoint(zj_Vector(0, 0, -100), window));
    EXPECT_NEAR(window.x, 64, 1e-6);
    EXPECT_NEAR(window.y, 63, 1e-6);  // y from the top, with the - 1
    EXPECT_GT(window.z, 0);
    EXPECT_LT(window.z, 1);

    zj_Vector world;
    // The inverse of the mapping above: window (64, 63) at distance 100 gives back the world point
    // (0, 0, -100).
    ASSERT_TRUE(view.view->getWorldPointAtDistance(64, 63, 100, world));
    EXPECT_NEAR(world.x, 0, 1e-6);
    EXPECT_NEAR(world.y, 0, 1e-6);
    EXPECT_NEAR(world.z, -100, 1e-6);

    zj_Plane plane;  // z = -100, facing the camera
    ASSERT_TRUE(plane.setPosNormal(zj_Vector(0, 0, -100), zj_Vector(0, 0, 1)));
    zj_Vector hit;
    // The window point (96, 31) is off-centre, so the round trip tests the scaling in both x and
    // y, not just the centre.
    ASSERT_TRUE(view.view->getWorldPointOnPlane(96, 31, plane, hit));
    zj_Vector back;
    ASSERT_TRUE(view.view->getWindowPoint(hit, back));
    EXPECT_NEAR(back.x, 96, 1e-6);
    EXPECT_NEAR(back.y, 31, 1e-6);
    EXPECT_NEAR(hit.z, -100, 1e-6);
}

TEST(ZjDrawEngine, ConversionsWithoutASceneFail) {
    GLTestView view;
    zj_Vector out;
    // With no scene set, both conversions are expected to report failure rather than return a
    // point.
    EXPECT_FALSE(view.view->getWorldPointAtDistance(10, 10, 5, out));
    zj_Plane plane;
    EXPECT_FALSE(view.view->getWorldPointOnPlane(10, 10, plane, out));
}

TEST(ZjDrawEngine, FogModeTwoIsDrawnLikeModeOneAndModeThreeTurnsItOff) {
    // Exponential fog of density 0.01 at distance 90 (the block's front face) keeps
    // e^-0.9 = 0.407 of the colour and adds the rest of the fog colour.
    GLTestView view;
    BlockScene s;
    s.model.setMaterial(flatMaterial(1, 0, 0));
    zj_Fog& fog = s.scene.getFog();
    fog.setColor(0.0f, 0.0f, 1.0f, 1.0f);
    fog.setDensity(0.01);
    view.view->setScene(&s.scene);

    fog.setMode(1);
    ASSERT_TRUE(view.capture());
    RGB exp1 = view.centre();
    // 0.407 × 255 = 103.8, read as 104 red. The fog adds (1 - 0.407) × 255 = 151.2, read as 151
    // blue. The tolerance of 6 covers the approximate exponent.
    EXPECT_TRUE(near(exp1, {104, 0, 151}, 6)) << exp1;
    fog.setMode(2);  // GL_EXP as well, not GL_EXP2
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), exp1, 1)) << view.centre();
    fog.setMode(3);
    ASSERT_TRUE(view.capture());
    // Mode 3 gives back the plain ambient red, and GL_FOG is expected to be disabled after the
    // frame.
    EXPECT_TRUE(near(view.centre(), {255, 0, 0})) << view.centre();
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
}

// A plain zj_SceneBase still gets the projection and the camera transform. Its centre is expected
// to stay black even though the camera offset moves the block's front centre left of window x 48,
// half of the 96-pixel view.
TEST(ZjDrawEngine, BareSceneBaseGetsProjectionAndCameraButNoBackground) {
    GLTestView view;
    zj_Block block(20, 20, 20);
    zj_Model model(&block);
    model.setMaterial(flatMaterial(0, 1, 0));
    model.glSetPosition(0, 0, -100);
    zj_Model camera;
    camera.glSetPosition(15, 0, 0);  // the block is now left of the view's centre
    zj_SceneBase scene;
    scene.addModel(&model);
    scene.setCamera(&camera);
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), {0, 0, 0})) << view.centre();
    zj_Vector seen;
    ASSERT_TRUE(view.view->getWindowPoint(zj_Vector(0, 0, -90), seen));
    EXPECT_LT(seen.x, 48);
    EXPECT_TRUE(near(view.pixel(static_cast<int>(seen.x), static_cast<int>(seen.y)), {0, 255, 0}))
        << view.pixel(static_cast<int>(seen.x), static_cast<int>(seen.y));
}

// The light model sits between the camera and the block, but its draw flags are 0, so it only
// lights. 0.5 × 255 = 127.5 is read as 128 at the centre.
TEST(ZjDrawEngine, LightModelsDrawNothingButLightTheScene) {
    GLTestView view;
    BlockScene s;
    s.model.setMaterial(diffuseMaterial(1, 1, 1));
    zj_Light lightShape(0);
    zj_Model light(&lightShape);
    light.setMaterial(diffuseMaterial(0.5f, 0.5f, 0.5f));
    light.glSetPosition(0, 0, -50);  // right in front of the block: drawn, it would hide it
    EXPECT_EQ(light.getDrawFlags(), 0);
    s.scene.addModel(&light);
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), {128, 128, 128}, 3)) << view.centre();
}
