/*
 * Checks picking: view->pick(result, size, x, y) fills a zj_PickResult with the model, element ID
 * and element type of what is drawn in a region of the given size around a window point. Faces are
 * reported as ZJ_LOOP, vertices as ZJ_VERTEX and edges as ZJ_EDGE. Each test first captures a
 * frame so the 128 × 128 view is drawn and sized, then aims at world points through
 * getWindowPoint. Hits are expected only from pickable models and only from elements that are
 * drawn. Every pick first clears the result, even one that finds nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "shape/zj_Block.h"
#include "shape/zj_Point.h"
#include "shape/zj_Sphere.h"
#include "tests/view/zj_GLTestView.h"
#include "view/zj_PickResult.h"

namespace {

// A linear search, so the tests do not depend on the order in which hits are reported.
bool hasHit(const zj_PickResult& r, const zj_Model* model, int id, int type) {
    for (int i = 0; i < r.getSize(); ++i)
        if (r.getModel(i) == model && r.getID(i) == id && r.getType(i) == type) return true;
    return false;
}

// Two blocks side by side in front of the camera, left at x = -30 and right at x = +30.
struct TwoBlocks {
    zj_Block block{20, 20, 20};
    zj_Model left{&block};
    zj_Model right{&block};
    zj_Scene scene;
    TwoBlocks() {
        left.glSetPosition(-30, 0, -100);
        right.glSetPosition(30, 0, -100);
        left.setPickable(true);
        right.setPickable(true);
        scene.addModel(&left);
        scene.addModel(&right);
    }
};

// Window x of a world x on the plane z = -100 of a 128 x 128 view.
int windowX(GLTestView& view, double x) {
    // The success flag of getWindowPoint is not checked here. The x coordinate is rounded to the
    // nearest pixel.
    zj_Vector w;
    view.view->getWindowPoint(zj_Vector(x, 0, -100), w);
    return static_cast<int>(w.x + 0.5);
}

}  // namespace

TEST(ZjPicking, FaceUnderThePointIsReportedWithItsModel) {
    GLTestView view(128, 128);
    TwoBlocks s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    zj_PickResult result;
    view.view->pick(&result, 3, windowX(view, 30), 64);
    ASSERT_GT(result.getSize(), 0);
    EXPECT_TRUE(hasHit(result, &s.right, 0, ZJ_LOOP)) << "face 0 is the +z face";
    // Every hit must come from the right block; none may come from the left one.
    for (int i = 0; i < result.getSize(); ++i) EXPECT_EQ(result.getModel(i), &s.right);

    view.view->pick(&result, 3, windowX(view, -30), 64);
    EXPECT_TRUE(hasHit(result, &s.left, 0, ZJ_LOOP));
}

TEST(ZjPicking, NothingUnderThePointOrNotPickableGivesNoHits) {
    GLTestView view(128, 128);
    TwoBlocks s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    zj_PickResult result;
    // Filling the result beforehand shows that a pick with no hits still clears it.
    result.push(nullptr, 1, ZJ_LOOP);     // the pick clears what was there
    view.view->pick(&result, 3, 64, 64);  // between the blocks
    EXPECT_EQ(result.getSize(), 0);

    // Making the right block unpickable must remove its hits even though it is still drawn at the
    // same spot.
    s.right.setPickable(false);
    view.view->pick(&result, 3, windowX(view, 30), 64);
    EXPECT_EQ(result.getSize(), 0);
}

TEST(ZjPicking, VertexOfAPointSetIsReportedByItsID) {
    GLTestView view(128, 128);
    std::vector<zj_Vector> positions = {{-20, 0, 0}, {0, 0, 0}, {20, 0, 0}};
    zj_Point points(&positions);
    zj_Model model(&points);
    model.glSetPosition(0, 0, -100);
    model.setPickable(true);
    model.setPointSize(5);
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    zj_PickResult result;
    // The pick is aimed at point 2, which is 20 units from its neighbour at the model origin. With
    // a size of 5, only that one vertex may be hit.
    view.view->pick(&result, 5, windowX(view, 20), 63);
    ASSERT_EQ(result.getSize(), 1);
    EXPECT_TRUE(hasHit(result, &model, 2, ZJ_VERTEX));

    points.setDrawFlag(2, false);  // hidden points are not picked
    view.view->pick(&result, 5, windowX(view, 20), 63);
    EXPECT_EQ(result.getSize(), 0);
}

TEST(ZjPicking, EdgesAndVerticesOfAFaceSetAreNamedByIndex) {
    GLTestView view(128, 128);
    zj_Block block(20, 20, 20);
    zj_Model model(&block);
    model.glSetPosition(0, 0, -100);
    model.setPickable(true);
    // Points and lines only, so no ZJ_LOOP hits from faces are expected. The corner must report
    // its vertex, plus at least one edge.
    model.setDrawFlags(1 | 2);  // points and lines only
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    // Vertex 0 is the corner (+10, +10, +10).
    zj_Vector corner;
    ASSERT_TRUE(view.view->getWindowPoint(zj_Vector(10, 10, -90), corner));
    zj_PickResult result;
    view.view->pick(&result, 3, static_cast<int>(corner.x + 0.5), static_cast<int>(corner.y + 0.5));
    EXPECT_TRUE(hasHit(result, &model, 0, ZJ_VERTEX));
    bool edge = false;
    for (int i = 0; i < result.getSize(); ++i) edge = edge || result.getType(i) == ZJ_EDGE;
    EXPECT_TRUE(edge) << "edges through the corner are hit too";
}

TEST(ZjPicking, OverflowingTheSelectionBufferGivesAnEmptyResult) {
    GLTestView view(128, 128);
    // Every face, both front and back, is drawn into the pick, so the selection buffer overflows.
    // The whole result is expected to be empty rather than cut short.
    zj_Sphere sphere(12, 40);  // 2208 faces, far more than 512 hit records
    zj_Model model(&sphere);
    model.glSetPosition(0, 0, -100);
    model.setPickable(true);
    model.setDrawFlags(4 | 16);  // no culling: every face is a hit
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    zj_PickResult result;
    view.view->pick(&result, 128, 64, 64);
    EXPECT_EQ(result.getSize(), 0);
    // The normal projection is back afterwards: the frame still shows the sphere.
    model.setDrawFlags(4);
    ASSERT_TRUE(view.capture());
    EXPECT_GT(view.centre().r, 10);
}

TEST(ZjPicking, PickOfAHiddenWindowOrIntoNoResultIsHarmless) {
    // This window is never shown. Picking in it must still clear the result, and a null result
    // must be accepted without effect.
    zj_Window view(0, 0, 20, 20, "hidden");
    zj_PickResult result;
    result.push(nullptr, 1, ZJ_LOOP);
    view.pick(&result, 3, 5, 5);
    EXPECT_EQ(result.getSize(), 0);
    view.pick(nullptr, 3, 5, 5);
}
