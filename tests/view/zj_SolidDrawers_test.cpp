#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "shape/zj_Curve.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"
#include "tests/solid/TestSolid.h"
#include "tests/view/zj_GLTestView.h"
#include "view/zj_PickResult.h"

namespace {

zj_Material ambient(float r, float g, float b) {
    zj_Material m;
    m.setAmbient(r, g, b);
    return m;
}

const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

bool hasHit(const zj_PickResult& r, const zj_Model* model, int id, int type) {
    for (int i = 0; i < r.getSize(); ++i)
        if (r.getModel(i) == model && r.getID(i) == id && r.getType(i) == type) return true;
    return false;
}

using FaceList = std::vector<std::vector<int>>;

// A solid in front of the camera at z = -100, drawn through a solid object type number
// (the base class keeps 5, which no drawer takes). Unlit: faces show their ambient colour.
struct SolidScene {
    TestSolid solid;
    zj_Model model{&solid};
    zj_Scene scene;
    SolidScene(const std::vector<zj_Vector>& points, const FaceList& faces, int drawFlags) {
        EXPECT_TRUE(solid.buildFromLists(&points, &faces, nullptr, 1));
        solid.setObjectType(6);
        model.setMaterial(ambient(0, 0, 1));
        model.setDrawFlags(drawFlags);
        model.glSetPosition(0, 0, -100);
        model.setPickable(true);
        scene.addModel(&model);
    }
};

// Two squares side by side facing the camera: loop 1 at x < 0, loop 2 at x > 0.
const std::vector<zj_Vector> kTwoSquares = {{-25, -10, 0}, {-5, -10, 0}, {-5, 10, 0}, {-25, 10, 0},
                                            {5, -10, 0},   {25, -10, 0}, {25, 10, 0}, {5, 10, 0}};
const FaceList kTwoSquareFaces = {{1, 2, 3, 4}, {5, 6, 7, 8}};

struct Pixel {
    int x, y;
};
Pixel windowPixel(GLTestView& view, double x, double y) {
    zj_Vector w;
    EXPECT_TRUE(view.view->getWindowPoint(zj_Vector(x, y, -100), w));
    return {static_cast<int>(w.x + 0.5), static_cast<int>(w.y + 0.5)};
}
RGB at(GLTestView& view, double x, double y) {
    Pixel p = windowPixel(view, x, y);
    return view.pixel(p.x, p.y);
}

// The triangle's edge that runs along y = 0, or null.
zj_Edge* edgeOnYZero(TestSolid& solid) {
    for (zj_Edge* e = solid.getNextEdge(nullptr); e; e = solid.getNextEdge(e))
        if (e->getLeftHalf()->getVertex()->getPosition().y == 0 &&
            e->getRightHalf()->getVertex()->getPosition().y == 0)
            return e;
    return nullptr;
}

// An arc over the segment from (-20, 0) to (20, 0) of the plane z = 0, 15 high at its middle.
class Arc : public zj_Curve {
public:
    zj_Vector getPosition(double t) const override {
        return zj_Vector(-20 + 40 * t, 15 * std::sin(M_PI * t), 0);
    }
    zj_Vector getDerivative(double t) const override {
        return zj_Vector(40, 15 * M_PI * std::cos(M_PI * t), 0);
    }
};

}  // namespace

TEST(ZjSolidFaceRoute, OnlySolidNumbersDrawAndTheMaterialFollowsTheModelOrPalette) {
    GLTestView view(128, 128);
    SolidScene s(kTwoSquares, kTwoSquareFaces, 4);
    view.view->setScene(&s.scene);

    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, -15, 0), kBlue)) << at(view, -15, 0);
    EXPECT_TRUE(near(at(view, 15, 0), kBlue)) << at(view, 15, 0);
    EXPECT_TRUE(near(at(view, 0, 0), kBlack)) << "between the loops";

    for (int type : {5, 7, 16}) {
        SCOPED_TRACE(type);
        s.solid.setObjectType(type);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, -15, 0), kBlack)) << at(view, -15, 0);
    }
    for (int type : {6, 8, 13, 44}) {
        SCOPED_TRACE(type);
        s.solid.setObjectType(type);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, -15, 0), kBlue)) << at(view, -15, 0);
    }

    // Palette mode 1: palette material 0 for the whole solid, flat and smooth alike.
    s.model.setMaterialSource(2);
    s.solid.addPaletteMaterial(ambient(1, 0, 0));
    s.solid.setColorID(1);
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        s.model.setSmoothShading(smooth);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, -15, 0), kRed)) << at(view, -15, 0);
        EXPECT_TRUE(near(at(view, 15, 0), kRed)) << at(view, 15, 0);
    }
}

TEST(ZjSolidFaceRoute, PerLoopMaterialsSkipModeThreeAndFallBackOutsideThePalette) {
    GLTestView view(128, 128);
    SolidScene s(kTwoSquares, kTwoSquareFaces, 4);
    s.model.setMaterialSource(2);
    s.solid.addPaletteMaterial(ambient(1, 0, 0));
    s.solid.addPaletteMaterial(ambient(0, 1, 0));  // palette mode 2
    view.view->setScene(&s.scene);
    zj_Loop* first = s.solid.getLoop(1);
    zj_Loop* second = s.solid.getLoop(2);
    ASSERT_TRUE(first && second);

    struct Case {
        const char* name;
        int firstMode, firstID, secondMode, secondID;
        RGB left, right;
    };
    const Case cases[] = {
        {"no IDs: the model material", 1, -1, 1, -1, kBlue, kBlue},
        {"palette entries 1 and 0", 1, 1, 1, 0, kGreen, kRed},
        {"an ID past the palette is the model material", 1, 7, 1, 1, kBlue, kGreen},
        {"an ID equal to the palette size is the model material", 1, 2, 1, 1, kBlue, kGreen},
        {"an ID one below the palette size is its last entry", 1, 1, 1, 2, kGreen, kBlue},
        {"mode 3 is not drawn", 1, 0, 3, 1, kRed, kBlack},
        {"other modes take the model material", 2, 1, 1, 1, kBlue, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->material().setMaterialMode(static_cast<unsigned char>(c.firstMode));
        first->material().setMaterialID(c.firstID);
        second->material().setMaterialMode(static_cast<unsigned char>(c.secondMode));
        second->material().setMaterialID(c.secondID);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, -15, 0), c.left)) << at(view, -15, 0);
        EXPECT_TRUE(near(at(view, 15, 0), c.right)) << at(view, 15, 0);
    }
}

TEST(ZjSolidFaceRoute, HiddenLoopsAreNotDrawnButStillPicked) {
    GLTestView view(128, 128);
    SolidScene s(kTwoSquares, kTwoSquareFaces, 4);
    view.view->setScene(&s.scene);
    s.solid.getLoop(2)->setHideMode(1);

    struct Route {
        const char* name;
        int source;
        bool smooth;
    };
    const Route routes[] = {{"flat", 1, false}, {"smooth", 1, true}, {"per loop", 2, false}};
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        s.model.setMaterialSource(r.source);
        s.model.setSmoothShading(r.smooth);
        if (r.source == 2 && s.solid.getMaterialCount() == 0) {
            s.solid.addPaletteMaterial(ambient(0, 1, 0));
            s.solid.getLoop(1)->material().setMaterialID(0);
        }
        ASSERT_TRUE(view.capture());
        EXPECT_FALSE(near(at(view, -15, 0), kBlack)) << at(view, -15, 0);
        EXPECT_TRUE(near(at(view, 15, 0), kBlack)) << at(view, 15, 0);
    }

    // Pick names are loop ID * 3: the hidden loop 2 is hit, and loop 1 on its side.
    zj_PickResult result;
    Pixel right = windowPixel(view, 15, 0);
    view.view->pick(&result, 3, right.x, right.y);
    EXPECT_EQ(result.getSize(), 1);
    EXPECT_TRUE(hasHit(result, &s.model, 2, ZJ_LOOP));
    Pixel left = windowPixel(view, -15, 0);
    view.view->pick(&result, 3, left.x, left.y);
    EXPECT_TRUE(hasHit(result, &s.model, 1, ZJ_LOOP));
}

TEST(ZjSolidFaceRoute, AConcaveLoopIsDrawnThroughItsTessellation) {
    GLTestView view(128, 128);
    // An L: the square (-20, -20) ... (20, 20) without its upper right quarter. The loop
    // starts at (20, 0), so a polygon fanned from its first corner would fill the notch.
    SolidScene s({{-20, -20, 0}, {20, -20, 0}, {20, 0, 0}, {0, 0, 0}, {0, 20, 0}, {-20, 20, 0}},
                 {{3, 4, 5, 6, 1, 2}}, 4);
    view.view->setScene(&s.scene);
    zj_Loop* loop = s.solid.getLoop(1);
    ASSERT_TRUE(loop->isTesselated());
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        s.model.setSmoothShading(smooth);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, -10, 10), kBlue)) << at(view, -10, 10);
        EXPECT_TRUE(near(at(view, 10, -10), kBlue)) << at(view, 10, -10);
        EXPECT_TRUE(near(at(view, -10, -10), kBlue)) << at(view, -10, -10);
        if (!smooth) {
            EXPECT_TRUE(near(at(view, 5, 5), kBlack)) << "the notch stays empty";
        }
    }
    // Picking uses the tessellation too: the notch is no hit.
    zj_PickResult result;
    Pixel notch = windowPixel(view, 5, 5);
    view.view->pick(&result, 3, notch.x, notch.y);
    EXPECT_EQ(result.getSize(), 0);
    Pixel arm = windowPixel(view, 10, -10);
    view.view->pick(&result, 3, arm.x, arm.y);
    EXPECT_TRUE(hasHit(result, &s.model, 1, ZJ_LOOP));
}

TEST(ZjSolidFaceRoute, AnEmptySolidDrawsNothingAndStaleListsAreRebuilt) {
    GLTestView view(128, 128);
    SolidScene s(kTwoSquares, kTwoSquareFaces, 4 | 1 | 2);
    view.view->setScene(&s.scene);
    s.solid.clearDrawCache();  // lists empty while the store holds elements
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, -15, 0), kBlue)) << at(view, -15, 0);
    EXPECT_EQ(s.solid.getVertexDrawList().size(), 8u);
    EXPECT_EQ(s.solid.getEdgeDrawList().size(), 8u);
    EXPECT_EQ(s.solid.getLoopDrawList().size(), 2u);

    TestSolid empty;
    empty.setObjectType(6);
    s.model.setShape(&empty);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, -15, 0), kBlack));
    EXPECT_TRUE(empty.getLoopDrawList().empty());
}

TEST(ZjSolidPointRoute, VerticesByColourSizeOrderAndPickName) {
    GLTestView view(128, 128);
    // Vertices 1 and 2 share a place; only the face list of the base quad keeps them.
    SolidScene s({{-20, 0, 0}, {-20, 0, 0}, {20, 0, 0}, {0, 20, 0}}, {{1, 3, 4}, {2, 4, 3}}, 1);
    s.model.setPointSize(7);
    s.model.setPointColor(1, 0, 0);
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, 20, 0), kRed, 40)) << at(view, 20, 0);
    EXPECT_TRUE(near(at(view, 0, 0), kBlack)) << "no faces, no lines";

    // A vertex's own size replaces the model's: a size of 1 leaves the pixels around it dark.
    s.solid.getVertex(3)->setDrawSize(1);
    ASSERT_TRUE(view.capture());
    Pixel p = windowPixel(view, 20, 0);
    EXPECT_TRUE(near(view.pixel(p.x + 3, p.y), kBlack)) << view.pixel(p.x + 3, p.y);
    s.solid.getVertex(3)->setDrawSize(-5);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(p.x + 2, p.y), kRed, 40)) << "negative: the model's size";

    // Per-vertex colours; at the shared place the vertex drawn first wins the depth test.
    s.model.setMaterialSource(2);
    s.solid.addPaletteMaterial(ambient(0, 1, 0));
    s.solid.addPaletteMaterial(ambient(0, 0, 1));
    s.solid.getVertex(1)->material().setMaterialID(0);
    s.solid.getVertex(2)->material().setMaterialID(1);
    s.solid.getVertex(3)->material().setMaterialMode(3);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, -20, 0), kGreen, 40)) << at(view, -20, 0);
    EXPECT_TRUE(near(at(view, 20, 0), kBlack)) << "mode 3 is not drawn";
    EXPECT_TRUE(near(at(view, 0, 20), kRed, 40)) << "no ID: the model colour";
    s.model.setReverseOrder(true);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, -20, 0), kBlue, 40)) << at(view, -20, 0);

    // Pick names are vertex ID * 3 + 2.
    zj_PickResult result;
    Pixel top = windowPixel(view, 0, 20);
    view.view->pick(&result, 5, top.x, top.y);
    EXPECT_EQ(result.getSize(), 1);
    EXPECT_TRUE(hasHit(result, &s.model, 4, ZJ_VERTEX));
    Pixel shared = windowPixel(view, -20, 0);
    view.view->pick(&result, 5, shared.x, shared.y);
    EXPECT_TRUE(hasHit(result, &s.model, 1, ZJ_VERTEX));
    EXPECT_TRUE(hasHit(result, &s.model, 2, ZJ_VERTEX));
}

TEST(ZjSolidLineRoute, EdgesStraightOrCurvedByColourAndPickName) {
    GLTestView view(128, 128);
    // One triangle: edge 1 runs (-20, 0) -> (20, 0), the others meet at (0, -20).
    SolidScene s({{-20, 0, 0}, {20, 0, 0}, {0, -20, 0}}, {{1, 3, 2}}, 2);
    s.model.setLineWidth(3);
    s.model.setLineColor(0, 1, 0);
    view.view->setScene(&s.scene);
    zj_Edge* top = edgeOnYZero(s.solid);
    ASSERT_NE(top, nullptr);

    for (int type : {6, 7, 8, 13, 44}) {
        SCOPED_TRACE(type);
        s.solid.setObjectType(type);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, 10, 0), kGreen, 60)) << at(view, 10, 0);
        EXPECT_TRUE(near(at(view, 0, -10), kBlack)) << "no faces";
    }

    // A curve replaces the straight edge with its samples.
    Arc arc;
    arc.setDivision(8);
    top->setCurve(&arc);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, 0, 15), kGreen, 60)) << at(view, 0, 15);
    EXPECT_TRUE(near(at(view, 0, 0), kBlack)) << at(view, 0, 0);
    EXPECT_EQ(arc.getSamplePositions().size(), 9u);

    // Per-edge colours, curve included; mode 3 hides an edge.
    s.model.setMaterialSource(2);
    s.solid.addPaletteMaterial(ambient(1, 0, 0));
    s.solid.addPaletteMaterial(ambient(0, 0, 1));
    top->material().setMaterialID(1);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, 0, 15), kBlue, 60)) << at(view, 0, 15);
    EXPECT_TRUE(near(at(view, 10, -10), kGreen, 60)) << "no ID: the model colour";
    top->material().setMaterialMode(3);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(at(view, 0, 15), kBlack)) << at(view, 0, 15);

    // Pick names are edge ID * 3 + 1, on the curve as on straight edges.
    top->material().setMaterialMode(1);
    zj_PickResult result;
    Pixel onArc = windowPixel(view, 0, 15);
    view.view->pick(&result, 3, onArc.x, onArc.y);
    EXPECT_EQ(result.getSize(), 1);
    EXPECT_TRUE(hasHit(result, &s.model, top->getID(), ZJ_EDGE));
    Pixel side = windowPixel(view, 10, -10);
    view.view->pick(&result, 3, side.x, side.y);
    ASSERT_EQ(result.getSize(), 1);
    EXPECT_EQ(result.getType(0), ZJ_EDGE);
    EXPECT_NE(result.getID(0), top->getID());
}

// The strip of a curved edge runs through all division + 1 samples, so its last segment
// reaches the end vertex; stopping one sample short would leave that segment undrawn (and,
// for a single division, draw nothing). Checked at the middle of the last segment in the
// single-colour, per-edge colour and picking routes.
TEST(ZjSolidLineRoute, ACurvedEdgeIsDrawnUpToItsEndVertex) {
    GLTestView view(128, 128);
    SolidScene s({{-20, 0, 0}, {20, 0, 0}, {0, -20, 0}}, {{1, 3, 2}}, 2);
    s.model.setLineWidth(3);
    s.model.setLineColor(0, 1, 0);
    s.solid.addPaletteMaterial(ambient(1, 0, 0));
    s.solid.addPaletteMaterial(ambient(0, 0, 1));  // palette mode 2
    view.view->setScene(&s.scene);
    zj_Edge* top = edgeOnYZero(s.solid);
    ASSERT_NE(top, nullptr);
    top->material().setMaterialID(1);

    for (int division : {1, 3, 8}) {
        SCOPED_TRACE(division);
        Arc arc;
        arc.setDivision(division);
        top->setCurve(&arc);
        const zj_Vector from = arc.getPosition(double(division - 1) / division);
        const zj_Vector end = arc.getPosition(1);
        const double x = (from.x + end.x) / 2, y = (from.y + end.y) / 2;

        s.model.setMaterialSource(1);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, x, y), kGreen, 60)) << "single colour: " << at(view, x, y);

        s.model.setMaterialSource(2);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, x, y), kBlue, 60)) << "per edge: " << at(view, x, y);
        // Only the curved edge lights that pixel: hidden, it leaves it dark.
        top->material().setMaterialMode(3);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(at(view, x, y), kBlack)) << "hidden: " << at(view, x, y);
        top->material().setMaterialMode(1);

        zj_PickResult result;
        Pixel p = windowPixel(view, x, y);
        view.view->pick(&result, 3, p.x, p.y);
        EXPECT_EQ(result.getSize(), 1);
        EXPECT_TRUE(hasHit(result, &s.model, top->getID(), ZJ_EDGE));
        top->setCurve(nullptr);
    }
}
