/*
 * Tests zj_Scene: ID allocation through the global sceneIDAllocator, the model, light and overlay
 * lists, camera handling and the projection setter. setProjection copies its argument into one of
 * the scene's own perspective, frustum and ortho members. getProjection points at the member in
 * use, and getProjectionStamp counts setProjection calls, including refused ones, and clearAll
 * calls. Background colour, blend flag and fog defaults are covered as well.
 */
#include "core/zj_Scene.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/zj_Light.h"
#include "core/zj_Shape.h"
#include "tests/core/LogCapture.h"

namespace {

// A concrete shape with its own palette, so models built on it are ordinary models rather than
// lights.
class BlockShape : public zj_Shape {
public:
    BlockShape() : zj_Shape(ZJ_BLOCK) { setMatAdmin(&palette); }
    zj_MatAdmin palette;
};

using ModelList = std::vector<zj_Model*>;

// A scene at namespace scope takes its ID before main runs and returns it after main ends.
zj_Scene staticScene;

}  // namespace

// A scene built before main already holds an ID of at least 1 that the allocator marks as used.
TEST(ZjScene, StaticSceneHasAnIdBeforeMain) {
    EXPECT_GE(staticScene.getSceneID(), 1);
    EXPECT_TRUE(sceneIDAllocator.isUsed(staticScene.getSceneID()));
}

TEST(ZjScene, StartsEmptyWithTheInternalCameraAndThePerspective) {
    zj_Scene scene;
    EXPECT_EQ(scene.getObjectType(), ZJ_SCENE);
    EXPECT_TRUE(scene.getModelList().empty());
    EXPECT_TRUE(scene.getLightList().empty());
    EXPECT_TRUE(scene.getOverlayList().empty());
    ASSERT_NE(scene.getCamera(), nullptr);
    EXPECT_EQ(scene.getCamera()->getShape(), nullptr);
    // The projection in use starts as the scene's own perspective member, and the stamp is 0 until
    // setProjection or clearAll runs.
    EXPECT_EQ(scene.getProjection(), &scene.getPerspective());
    EXPECT_EQ(scene.getProjectionStamp(), 0);
    EXPECT_DOUBLE_EQ(scene.getPerspective().getFovy(), 0.6981317007977318);
    EXPECT_DOUBLE_EQ(scene.getPerspective().getNear(), 1);
    EXPECT_DOUBLE_EQ(scene.getPerspective().getFar(), 6000);
    EXPECT_DOUBLE_EQ(scene.getFrustum().getLeft(), -10);
    EXPECT_DOUBLE_EQ(scene.getFrustum().getFar(), 6000);
    EXPECT_DOUBLE_EQ(scene.getOrtho().getTop(), 500);
    EXPECT_DOUBLE_EQ(scene.getOrtho().getNear(), 0);
    EXPECT_DOUBLE_EQ(scene.getOrtho().getFar(), 10000);

    // The colour starts white, so reading black proves the out-parameter getter overwrote it.
    zj_Color background(1.0f, 1.0f, 1.0f);
    scene.getBackgroundColor(background);
    EXPECT_TRUE(background == zj_Color(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(scene.getBlendFlag());
    EXPECT_EQ(scene.getFog().getMode(), zj_Fog::kFogOff);
    // Fog starts flagged as changed, and testAndClearChanged reports that.
    EXPECT_TRUE(scene.getFog().testAndClearChanged());

    zj_SceneBase base;
    EXPECT_EQ(base.getObjectType(), ZJ_SCENE_BASE);

    // Destroyed through the base, the scene still gives its ID back.
    std::unique_ptr<zj_SceneBase> held(new zj_Scene);
    const int id = held->getSceneID();
    held.reset();
    EXPECT_FALSE(sceneIDAllocator.isUsed(id));
}

// addModel sends models whose shape is a light to the light list and all others to the model list.
// It ignores null and moves a model that is already listed to the end. The overlay list refuses
// lights, ignores null and also moves repeated models to the end. removeModel and clearModels
// touch the model and light lists but never the overlay list.
TEST(ZjScene, ListsHoldEachModelOnceAndLightsApart) {
    BlockShape block;
    zj_Light light(ZJ_LIGHT_PARALLEL);
    zj_Model a(&block), b(&block), bare, lamp(&light);
    zj_Scene scene;
    scene.addModel(&a);
    scene.addModel(&b);
    scene.addModel(&bare);  // no shape: an ordinary model
    scene.addModel(&a);     // moves to the end
    scene.addModel(nullptr);
    scene.addModel(&lamp);
    EXPECT_EQ(scene.getModelList(), (ModelList{&b, &bare, &a}));
    EXPECT_EQ(scene.getLightList(), (ModelList{&lamp}));

    scene.addOverlayModel(&lamp);  // refused
    scene.addOverlayModel(nullptr);
    scene.addOverlayModel(&b);
    scene.addOverlayModel(&a);
    scene.addOverlayModel(&b);
    EXPECT_EQ(scene.getOverlayList(), (ModelList{&a, &b}));

    scene.removeModel(&lamp);
    scene.removeModel(&b);
    EXPECT_TRUE(scene.getLightList().empty());
    EXPECT_EQ(scene.getModelList(), (ModelList{&bare, &a}));
    EXPECT_EQ(scene.getOverlayList(), (ModelList{&a, &b}));  // untouched
    scene.removeOverlayModel(&a);
    EXPECT_EQ(scene.getOverlayList(), (ModelList{&b}));

    scene.addModel(&lamp);
    scene.clearModels();
    EXPECT_TRUE(scene.getModelList().empty());
    EXPECT_TRUE(scene.getLightList().empty());
    EXPECT_EQ(scene.getOverlayList(), (ModelList{&b}));
    scene.clearOverlayModels();
    EXPECT_TRUE(scene.getOverlayList().empty());
}

TEST(ZjScene, CameraAndClearAll) {
    zj_Scene scene;
    zj_Model* internal = scene.getCamera();
    zj_Model camera, m;
    scene.setCamera(&camera);
    EXPECT_EQ(scene.getCamera(), &camera);
    // Passing null to setCamera falls back to the scene's internal camera rather than leaving no
    // camera.
    scene.setCamera(nullptr);
    EXPECT_EQ(scene.getCamera(), internal);

    scene.setCamera(&camera);
    scene.addModel(&m);
    scene.addOverlayModel(&m);
    zj_Ortho ortho(-1, 1, -1, 1, 0, 5);
    scene.setProjection(&ortho);
    scene.clearAll();
    EXPECT_EQ(scene.getCamera(), internal);
    EXPECT_EQ(scene.getProjection(), &scene.getPerspective());
    // The stamp is 2: one from setProjection and one from clearAll.
    EXPECT_EQ(scene.getProjectionStamp(), 2);
    EXPECT_TRUE(scene.getModelList().empty());
    EXPECT_TRUE(scene.getOverlayList().empty());
    EXPECT_DOUBLE_EQ(scene.getOrtho().getLeft(), -1);  // values are not reset
}

// A null argument leaves the stamp at 0. Any non-null argument raises it, even when nothing is
// copied and the projection in use stays the same.
TEST(ZjScene, SetProjectionCopiesByTheRealKind) {
    zj_Scene scene;
    scene.setProjection(nullptr);
    EXPECT_EQ(scene.getProjectionStamp(), 0);

    zj_Projection none;
    scene.setProjection(&none);
    EXPECT_EQ(scene.getProjectionStamp(), 1);
    EXPECT_EQ(scene.getProjection(), &scene.getPerspective());

    zj_Frustum frustum(-2, 2, -1, 1, 0.5, 50);
    scene.setProjection(&frustum);
    EXPECT_EQ(scene.getProjectionStamp(), 2);
    ASSERT_EQ(scene.getProjection(), &scene.getFrustum());
    EXPECT_EQ(scene.getProjection()->getObjectType(), ZJ_FRUSTUM);
    EXPECT_DOUBLE_EQ(scene.getFrustum().getNear(), 0.5);

    // A plain projection claiming to be a perspective is not read as one.
    zj_Projection impostor;
    // The mode alone does not qualify a plain zj_Projection: the stamp rises, but the projection
    // in use stays the frustum.
    impostor.setMode(ZJ_PROJECTION_PERSPECTIVE);
    scene.setProjection(&impostor);
    EXPECT_EQ(scene.getProjectionStamp(), 3);
    EXPECT_EQ(scene.getProjection(), &scene.getFrustum());
    // Nor a perspective whose mode was changed to an ortho's.
    zj_Perspective renamed(1.0, 2.0, 3.0);
    renamed.setMode(ZJ_PROJECTION_ORTHO);
    scene.setProjection(&renamed);
    EXPECT_EQ(scene.getProjectionStamp(), 4);
    EXPECT_EQ(scene.getProjection(), &scene.getFrustum());
    // The renamed perspective was not copied into the ortho, which keeps its initial left of -500.
    EXPECT_DOUBLE_EQ(scene.getOrtho().getLeft(), -500);

    zj_Perspective wide(1.5, 0.1, 100.0);
    scene.setProjection(&wide);
    ASSERT_EQ(scene.getProjection(), &scene.getPerspective());
    EXPECT_EQ(scene.getProjection()->getMode(), ZJ_PROJECTION_PERSPECTIVE);
    EXPECT_DOUBLE_EQ(scene.getPerspective().getFovy(), 1.5);
    EXPECT_DOUBLE_EQ(scene.getPerspective().getNear(), 0.1);
    EXPECT_DOUBLE_EQ(scene.getPerspective().getFar(), 100.0);
    EXPECT_EQ(scene.getProjectionStamp(), 5);
}

// A frustum and an ortho hold the same six values, so the mode alone picks the member they
// fill; a projection whose class is smaller than its mode needs changes nothing.
struct ProjectionCase {
    const char* name;
    int kind;     // class of the argument: 0 plain, 1 perspective, 2 frustum, 3 ortho
    int mode;     // the mode it is given before the call
    int current;  // mode of the scene's projection afterwards
    bool copied;  // the argument's six values 1 ... 6 are in that member
};
// A current of 1 means the scene stayed on its initial perspective. Only a frustum or an ortho
// whose mode is 2 or 3 gets copied, into the member of that mode.
const ProjectionCase kProjectionCases[] = {
    {"a frustum of mode 3 fills the ortho", 2, 3, 3, true},
    {"an ortho of mode 2 fills the frustum", 3, 2, 2, true},
    {"a frustum of its own mode", 2, 2, 2, true},
    {"an ortho of its own mode", 3, 3, 3, true},
    {"a plain projection of mode 1 is refused", 0, 1, 1, false},
    {"a plain projection of mode 2 is refused", 0, 2, 1, false},
    {"a plain projection of mode 3 is refused", 0, 3, 1, false},
    {"a perspective of mode 2 is refused", 1, 2, 1, false},
    {"a perspective of mode 3 is refused", 1, 3, 1, false},
    {"a frustum of mode 1 is not read as a perspective", 2, 1, 1, false},
    {"an ortho of mode 0 changes nothing", 3, 0, 1, false},
    {"a frustum of an unknown mode changes nothing", 2, 7, 1, false},
};

// Each case uses a fresh scene, so a stamp of 1 shows the single call counted even when refused,
// and the empty log shows refusals are silent.
TEST(ZjScene, SetProjectionFillsTheMemberOfTheModeFromEitherClipBox) {
    for (const ProjectionCase& c : kProjectionCases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        zj_Scene scene;
        zj_Projection plain;
        zj_Perspective perspective(1.0, 2.0, 3.0);
        zj_Frustum frustum(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
        zj_Ortho ortho(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
        zj_Projection* const byKind[] = {&plain, &perspective, &frustum, &ortho};
        // kind indexes this array, so it must stay within 0 through 3.
        zj_Projection* argument = byKind[c.kind];
        argument->setMode(c.mode);
        scene.setProjection(argument);
        EXPECT_EQ(scene.getProjectionStamp(), 1);
        EXPECT_EQ(log.take(), "");

        const zj_Projection* current = scene.getProjection();
        const zj_ClipBox* box = nullptr;
        switch (c.current) {
        case 1: EXPECT_EQ(current, &scene.getPerspective()); break;
        case 2:
            EXPECT_EQ(current, &scene.getFrustum());
            box = &scene.getFrustum();
            break;
        case 3:
            EXPECT_EQ(current, &scene.getOrtho());
            box = &scene.getOrtho();
            break;
        }
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->getMode(), c.current);
        // The member in use always has a class matching its mode: its object type is ZJ_PROJECTION
        // plus the mode, and getKind equals the mode.
        EXPECT_EQ(current->getObjectType(), ZJ_PROJECTION + c.current);
        EXPECT_EQ(current->getKind(), c.current);

        if (c.copied) {
            ASSERT_NE(box, nullptr);
            EXPECT_DOUBLE_EQ(box->getLeft(), 1.0);
            EXPECT_DOUBLE_EQ(box->getRight(), 2.0);
            EXPECT_DOUBLE_EQ(box->getBottom(), 3.0);
            EXPECT_DOUBLE_EQ(box->getTop(), 4.0);
            EXPECT_DOUBLE_EQ(box->getNear(), 5.0);
            EXPECT_DOUBLE_EQ(box->getFar(), 6.0);
        } else {
            // Nothing was copied anywhere: every member keeps its initial values.
            EXPECT_DOUBLE_EQ(scene.getPerspective().getFovy(), zj_Perspective::kDefaultFovy);
            EXPECT_DOUBLE_EQ(scene.getPerspective().getNear(), zj_Perspective::kDefaultNear);
            EXPECT_DOUBLE_EQ(scene.getPerspective().getFar(), zj_Perspective::kDefaultFar);
            EXPECT_DOUBLE_EQ(scene.getFrustum().getLeft(), -10);
            EXPECT_DOUBLE_EQ(scene.getFrustum().getFar(), 6000);
            EXPECT_DOUBLE_EQ(scene.getOrtho().getLeft(), -500);
            EXPECT_DOUBLE_EQ(scene.getOrtho().getFar(), 10000);
        }
    }
}

TEST(ZjScene, BackgroundAndBlend) {
    LogCapture log;
    zj_Scene scene;
    scene.setBackgroundColor(0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(scene.getBackgroundColor() == zj_Color(0.1f, 0.2f, 0.3f));
    zj_Color half(0.5f, 0.5f, 0.5f);
    half.setA(0.5f);
    scene.setBackgroundColor(half);
    zj_Color out(0.0f, 0.0f, 0.0f);
    scene.getBackgroundColor(out);
    EXPECT_TRUE(out == half);
    // The red value 3.0 is out of range, so zj_Color rejects it and logs error code 1, and the
    // background keeps its previous half-grey with alpha 0.5.
    scene.setBackgroundColor(3.0f, 0.0f, 0.0f);  // refused by the colour
    EXPECT_TRUE(scene.getBackgroundColor() == half);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Color", "init", 1, "Color Value Error,"));
    scene.setBlendFlag(true);
    EXPECT_TRUE(scene.getBlendFlag());
}

// A freed ID is handed to the next scene created, so the most recently released ID is reused
// first.
TEST(ZjScene, SceneIdsAreReusedMostRecentFirst) {
    auto first = std::make_unique<zj_Scene>();
    auto second = std::make_unique<zj_Scene>();
    EXPECT_GE(first->getSceneID(), 1);
    EXPECT_NE(first->getSceneID(), second->getSceneID());
    EXPECT_TRUE(sceneIDAllocator.isUsed(first->getSceneID()));
    const int freed = first->getSceneID();
    first.reset();
    EXPECT_FALSE(sceneIDAllocator.isUsed(freed));
    zj_Scene third;
    EXPECT_EQ(third.getSceneID(), freed);
}
