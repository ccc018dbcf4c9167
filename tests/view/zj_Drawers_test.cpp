/*
 * Checks how the face, point and line drawers choose colours and which elements they draw, by
 * rendering unlit models and reading pixels back. All materials are ambient-only, so a drawn pixel
 * shows its chosen material at full 255 per channel and an undrawn one shows black background. A
 * model's material source decides where colours come from: the source a model starts with draws
 * the model's own material, 0 draws nothing, and 2 takes colours from the shape's palette, guided
 * by its palette size and colour IDs. Point and line tests capture in both array and immediate
 * mode, so the two drawing paths are checked against the same expected pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "shape/zj_Block.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_Point.h"
#include "tests/view/zj_GLTestView.h"

namespace {

// Sets only the ambient term. None of these scenes has a light model, so ambient alone decides the
// colour drawn.
zj_Material ambient(float r, float g, float b) {
    zj_Material m;
    m.setAmbient(r, g, b);
    return m;
}

// An unlit block facing the camera; face 0 is its +z face, the one in view.
struct FacingBlock : BlockInView {
    // The block is pure blue, so the palette materials used later (red and green) are easy to tell
    // apart from the model's own material.
    FacingBlock() : BlockInView(ambient(0, 0, 1)) {}
};

// Expected pixels for a full-intensity ambient channel, or for the black background.
const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

}  // namespace

// Each step changes one setting on the same model or block and captures again, so every
// expectation reflects the settings accumulated so far.
TEST(ZjFaceDrawer, MaterialSourceAndPaletteModeChooseTheColour) {
    GLTestView view;
    FacingBlock s;
    view.view->setScene(&s.scene);

    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kBlue)) << "model material: " << view.centre();

    s.model.setMaterialSource(0);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kBlack)) << "source 0 draws nothing";

    s.model.setMaterialSource(2);  // palette, but no palette choice made (mode 3)
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kBlack)) << view.centre();

    // Two palette materials plus setColorID(1) make the whole shape take palette material 0, which
    // is red.
    s.block.addPaletteMaterial(ambient(1, 0, 0));
    s.block.addPaletteMaterial(ambient(0, 1, 0));
    s.block.setColorID(1);  // palette mode 1: palette material 0 for the whole shape
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kRed)) << view.centre();
}

// With source 2 and two palette materials, a face ID inside the palette picks that material. An ID
// outside 0 ... 1 falls back to the model's blue.
TEST(ZjFaceDrawer, PerFaceMaterialsFallBackToTheModelMaterialOutsideThePalette) {
    GLTestView view;
    FacingBlock s;
    s.model.setMaterialSource(2);
    s.block.addPaletteMaterial(ambient(1, 0, 0));
    s.block.addPaletteMaterial(ambient(0, 1, 0));  // palette mode 2
    view.view->setScene(&s.scene);

    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kBlue)) << "no per-face ids: the model material";

    struct Case {
        int id;
        RGB colour;
    };
    // ID 1 gives palette entry 1 (green) and ID 0 gives entry 0 (red). IDs 7 and -1 lie outside
    // the two-entry palette, so both fall back to blue.
    const Case cases[] = {{1, kGreen}, {0, kRed}, {7, kBlue}, {-1, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Face 0 is the +z face in view. setFaceMaterialID is expected to accept IDs outside the
        // palette as well.
        ASSERT_TRUE(s.block.setFaceMaterialID(0, c.id));
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(view.centre(), c.colour)) << view.centre();
    }
}

// The face flag (4) is set, but the shape has no faces, so the frame must stay black and not fail.
TEST(ZjFaceDrawer, AFaceSetWithoutFacesDrawsNothing) {
    GLTestView view;
    zj_IndexFaceSet empty;  // face type 0
    zj_Model model(&empty);
    model.setDrawFlags(4);
    model.glSetPosition(0, 0, -100);
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kBlack));
}

TEST(ZjPointDrawer, PointsUseTheModelColourOrTheirPaletteColours) {
    GLTestView view(128, 128);
    std::vector<zj_Vector> positions = {{0, 0, 0}, {20, 0, 0}};
    zj_Point points(&positions);
    zj_Model model(&points);
    model.glSetPosition(0, 0, -100);
    // A point size of 9 makes each point cover several pixels, so sampling one rounded pixel
    // position still lands inside it. The wider tolerance of 40 leaves room for how the point is
    // rasterised.
    model.setPointSize(9);
    model.setPointColor(1, 0, 0);
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    zj_Vector second;
    ASSERT_TRUE(view.view->getWindowPoint(zj_Vector(20, 0, -100), second));
    // Adding 0.5 before truncating rounds the window coordinates to the nearest pixel. Pixel (64,
    // 63) is where the point at the model origin appears.
    int sx = static_cast<int>(second.x + 0.5), sy = static_cast<int>(second.y + 0.5);

    for (bool arrays : {true, false}) {
        SCOPED_TRACE(arrays ? "array mode" : "immediate mode");
        view.view->setArrayMode(arrays);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(view.pixel(64, 63), kRed, 40)) << view.pixel(64, 63);
        EXPECT_TRUE(near(view.pixel(sx, sy), kRed, 40)) << view.pixel(sx, sy);
    }

    // Per-point colours: point 1 takes palette colour 0, point 0 keeps the model colour.
    model.setMaterialSource(2);
    points.addPaletteMaterial(ambient(0, 1, 0));
    points.setColorID(1, 0);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(64, 63), kRed, 40)) << view.pixel(64, 63);
    EXPECT_TRUE(near(view.pixel(sx, sy), kGreen, 40)) << view.pixel(sx, sy);

    // A hidden point is not drawn, in either mode.
    model.setMaterialSource(1);
    // Hiding point 1 must remove it in both array and immediate mode, leaving black at its
    // position.
    points.setDrawFlag(1, false);
    for (bool arrays : {true, false}) {
        view.view->setArrayMode(arrays);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(view.pixel(sx, sy), kBlack)) << view.pixel(sx, sy);
    }
}

// Draw flags 2 draw edges only: green edges of width 3, with no faces. The pixel sampled is the
// middle of the front face's top edge, at world (0, 10, -90).
TEST(ZjLineDrawer, EdgesOfAFaceSetAreDrawnInTheLineColour) {
    GLTestView view(128, 128);
    zj_Block block(20, 20, 20);
    zj_Model model(&block);
    model.glSetPosition(0, 0, -100);
    model.setDrawFlags(2);
    model.setLineWidth(3);
    model.setLineColor(0, 1, 0);
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    // The top edge of the front face, at its middle.
    zj_Vector edge;
    ASSERT_TRUE(view.view->getWindowPoint(zj_Vector(0, 10, -90), edge));
    int ex = static_cast<int>(edge.x + 0.5), ey = static_cast<int>(edge.y + 0.5);
    for (bool arrays : {true, false}) {
        SCOPED_TRACE(arrays ? "array mode" : "immediate mode");
        view.view->setArrayMode(arrays);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(view.pixel(ex, ey), kGreen, 60)) << view.pixel(ex, ey);
        // The centre of the front face must stay black, because faces are not drawn with these
        // flags.
        EXPECT_TRUE(near(view.pixel(64, 63), kBlack)) << "faces are not drawn";
    }
}

TEST(ZjPointDrawer, FreedIDsAndOutOfPaletteColoursAreHandledInBothModes) {
    GLTestView view(128, 128);
    std::vector<zj_Vector> positions = {{-30, 0, 0}, {-15, 0, 0}, {0, 0, 0}, {15, 0, 0}, {30, 0, 0}};
    zj_Point points(&positions);
    zj_Model model(&points);
    model.glSetPosition(0, 0, -100);
    model.setPointSize(7);
    model.setPointColor(1, 0, 0);
    zj_Scene scene;
    scene.addModel(&model);
    view.view->setScene(&scene);
    // The window x of each point is computed before any vertex is removed. Row 63 is the row of
    // world y 0 on this view.
    int px[5], py = 63;
    for (int i = 0; i < 5; ++i) {
        zj_Vector w;
        ASSERT_TRUE(view.view->getWindowPoint(zj_Vector(positions[i].x, 0, -100), w));
        px[i] = static_cast<int>(w.x + 0.5);
    }

    // Removing vertex 2 leaves a gap in the IDs. The drawers must still place the remaining points
    // at their own positions.
    ASSERT_TRUE(points.removeVertex(2));  // a gap: the array path no longer applies
    for (bool arrays : {true, false}) {
        SCOPED_TRACE(arrays ? "array mode" : "immediate mode");
        view.view->setArrayMode(arrays);
        ASSERT_TRUE(view.capture());
        // Point 2's spot turns black, while point 3 next to it keeps its place and its model
        // colour.
        EXPECT_TRUE(near(view.pixel(px[2], py), kBlack)) << view.pixel(px[2], py);
        EXPECT_TRUE(near(view.pixel(px[3], py), kRed, 40)) << view.pixel(px[3], py);
    }

    // Colour IDs 1, 1, 5 over a palette of three: palette colour 1 twice, then the model colour.
    points.pushVertex(zj_Vector(0, 0, 0));  // ID 2 again
    model.setMaterialSource(2);
    points.addPaletteMaterial(ambient(0, 0, 1));
    points.addPaletteMaterial(ambient(0, 1, 0));
    points.addPaletteMaterial(ambient(0, 0, 1));
    points.setColorID(0, 1);
    points.setColorID(1, 1);
    // With a palette of three (indices 0 ... 2), ID 5 is out of range, so point 2 falls back to
    // the model's red. IDs 1 and 1 give palette entry 1, green.
    points.setColorID(2, 5);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(px[0], py), kGreen, 40)) << view.pixel(px[0], py);
    EXPECT_TRUE(near(view.pixel(px[1], py), kGreen, 40)) << view.pixel(px[1], py);
    EXPECT_TRUE(near(view.pixel(px[2], py), kRed, 40)) << view.pixel(px[2], py);
}
