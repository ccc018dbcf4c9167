/*
 * Sends a model's edges to GL. draw turns lighting off, sets the model's line width, asks
 * zj_detail::chooseRoute for a route and hands a face set or a solid to the matching routine,
 * passing the route as an int that each routine turns back into a Route. The face-set routine
 * walks the edge index list two entries per line. The solid routine walks the solid's edges and
 * leaves each edge's geometry to sendEdge, which draws curved edges as line strips. Picking pushes
 * one name per edge, and array mode affects only the face-set non-pick path.
 */
#include "view/zj_LineDrawer.h"

#include <GL/gl.h>

#include "core/zj_Model.h"
#include "shape/zj_Curve.h"
#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"
#include "view/detail/zj_GLSend.h"
#include "view/detail/zj_ModelAccess.h"
#include "view/detail/zj_SolidAccess.h"

using zj_detail::Route;

namespace {

// Sends one solid edge. `standalone`: no GL_LINES primitive is open around the call, so a
// straight edge brings its own. A curved edge is a line strip of its division + 1 samples;
// inside an open GL_LINES primitive that primitive is ended first and begun again after.
void sendEdge(zj_Edge* edge, bool standalone) {
    // A curve takes precedence over the half-edge vertices, and its samples are refreshed first so
    // the positions match the current curve.
    if (zj_Curve* curve = edge->getCurve()) {
        curve->updateSamples();
        const auto& samples = curve->getSamplePositions();
        // Division d gives d + 1 samples; for example, division 4 draws 5 points as 4 segments.
        // The count is capped by the sample list, so a short list is never read past its end.
        std::size_t count = static_cast<std::size_t>(curve->getDivision()) + 1;
        if (count > samples.size()) count = samples.size();
        // glBegin cannot nest, so an enclosing GL_LINES is closed before the strip and reopened
        // after it, leaving the caller's own glEnd balanced.
        if (!standalone) glEnd();
        glBegin(GL_LINE_STRIP);
        for (std::size_t i = 0; i < count; ++i) glVertex3dv(&samples[i].x);
        glEnd();
        if (!standalone) glBegin(GL_LINES);
        return;
    }
    zj_Half* left = edge->getLeftHalf();
    zj_Half* right = edge->getRightHalf();
    // An edge missing either half or either vertex draws nothing, and when standalone no primitive
    // is begun for it.
    if (!left || !right || !left->getVertex() || !right->getVertex()) return;
    if (standalone) glBegin(GL_LINES);
    glVertex3dv(&left->getVertex()->getPositionPointer()->x);
    glVertex3dv(&right->getVertex()->getPositionPointer()->x);
    if (standalone) glEnd();
}

}  // namespace

// A null model draws nothing. Lighting and line width are set before the route check, so they
// change even when the route turns out to be none.
void zj_LineDrawer::draw(zj_Model* model, bool picking) {
    if (!model) return;
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(model->getLineWidth()));
    Route route = zj_detail::chooseRoute(model, picking);
    if (route == Route::none) return;
    zj_Shape* shape = model->getShape();
    // Face sets are tried before solids, and a shape that is neither draws nothing.
    if (zj_IndexFaceSet* faces = zj_detail::faceSetOf(shape))
        drawFaceSet(model, faces, int(route));
    else if (zj_SolidBase* solid = zj_detail::solidOf(shape, true))
        drawSolid(model, solid, int(route));
}

void zj_LineDrawer::drawFaceSet(zj_Model* model, zj_IndexFaceSet* faces, int routeNumber) {
    Route route = static_cast<Route>(routeNumber);
    const auto& positions = faces->getPositionArray();
    const auto& edges = faces->getEdgeArray();
    // The edge list holds index pairs, and an odd trailing entry is ignored; for example, 7
    // entries give 3 lines.
    std::size_t pairs = edges.size() / 2;
    if (route == Route::pick) {
        glLineWidth(static_cast<float>(model->getLineWidth()));
        glDisableClientState(GL_VERTEX_ARRAY);
        for (std::size_t i = 0; i < pairs; ++i) {
            // Each line is its own primitive inside its own name, i * 3 + 1, so a hit identifies
            // edge index i; for example, edge 5 is named 16.
            glPushName(static_cast<GLuint>(i) * 3 + 1);
            glBegin(GL_LINES);
            glVertex3fv(&positions[edges[2 * i]].x);
            glVertex3fv(&positions[edges[2 * i + 1]].x);
            glEnd();
            glPopName();
        }
        return;
    }
    // Face sets carry no edge colours, so the per-element route is the model colour.
    const zj_Color* color =
        route == Route::palette ? zj_detail::paletteColor(faces) : zj_detail::modelLineColor(model);
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(model->getLineWidth()));
    zj_detail::sendColor(color);
    // The colour is sent even when there are no lines to draw.
    if (pairs == 0) return;
    // The array path hands positions and the index list straight to glDrawElements, and pairs * 2
    // leaves out a trailing odd index.
    if (arrayMode) {
        zj_detail::useClientArrays(true, false, false);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glDrawElements(GL_LINES, static_cast<GLsizei>(pairs * 2), GL_UNSIGNED_INT, edges.data());
        return;
    }
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < pairs * 2; ++i) glVertex3fv(&positions[edges[i]].x);
    glEnd();
}

// Solids always draw in immediate mode, one primitive per edge: each edge may carry its own
// width, which GL takes only between primitives.
void zj_LineDrawer::drawSolid(zj_Model* model, zj_SolidBase* solid, int routeNumber) {
    Route route = static_cast<Route>(routeNumber);
    // The model's reverse-order flag is passed to the walk. An empty walk returns before any GL
    // state is touched.
    zj_detail::SolidWalk<zj_Edge> walk(solid, model->getReverseOrder());
    if (walk.empty()) return;
    const double modelWidth = model->getLineWidth();

    if (route == Route::pick) {
        glDisableClientState(GL_VERTEX_ARRAY);
        glLineWidth(static_cast<float>(modelWidth));
        walk.forEach([](zj_Edge* e) {
            // Solid edges are named by their ID, not by their place in the walk: ID * 3 + 1.
            glPushName(static_cast<GLuint>(e->getID()) * 3 + 1);
            sendEdge(e, true);
            glPopName();
        });
        return;
    }
    // A negative draw width means the model width; for example, width -1 with model width 2 draws
    // at 2. sendEdge gets false because this lambda has already opened GL_LINES around the edge.
    auto lineAtItsWidth = [modelWidth](zj_Edge* e) {
        glLineWidth(static_cast<float>(e->getDrawWidth() < 0 ? modelWidth : e->getDrawWidth()));
        glBegin(GL_LINES);
        sendEdge(e, false);
        glEnd();
    };
    const zj_Color* modelColor = zj_detail::modelLineColor(model);
    if (route == Route::perElement) {
        // The colour callback maps a negative palette index to the model line colour and any other
        // index to that palette material's ambient colour.
        walk.forEachByMaterial(
            [&](int f) {
                zj_detail::sendColor(f < 0 ? modelColor : solid->getPaletteMaterial(f)->getAmbient());
            },
            lineAtItsWidth);
        return;
    }
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(modelWidth));
    // The palette route sends the solid's single palette colour, and the remaining route sends the
    // model line colour. Each edge may still set its own width afterwards.
    zj_detail::sendColor(route == Route::palette ? zj_detail::paletteColor(solid) : modelColor);
    walk.forEach(lineAtItsWidth);
}
