/*
 * Sends a model's vertices to GL as points. draw turns lighting off, sets the model's point size,
 * picks a route with zj_detail::chooseRoute and dispatches to the face-set, point-set or solid
 * routine, tested in that order. Each routine handles the pick route first, naming each point so a
 * hit maps back to it, and then chooses a colour: the palette colour, the model point colour, or a
 * colour per point or per material group. Point sets walk their vertex block's ID allocator and
 * skip IDs whose draw flag is off.
 */
#include "view/zj_PointDrawer.h"

#include <GL/gl.h>

#include "core/zj_IDAllocator.h"
#include "core/zj_Model.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_Point.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"
#include "view/detail/zj_GLSend.h"
#include "view/detail/zj_ModelAccess.h"
#include "view/detail/zj_SolidAccess.h"

using zj_detail::Route;

void zj_PointDrawer::draw(zj_Model* model, bool picking) {
    // A null model draws nothing. Lighting and point size are set before the route check, so they
    // change even when the route is none.
    if (!model) return;
    glDisable(GL_LIGHTING);
    glPointSize(static_cast<float>(model->getPointSize()));
    Route route = zj_detail::chooseRoute(model, picking);
    if (route == Route::none) return;
    zj_Shape* shape = model->getShape();
    // Face sets are tested first, then point sets, then solids, and a shape matching none draws
    // nothing.
    if (zj_IndexFaceSet* faces = zj_detail::faceSetOf(shape))
        drawFaceSet(model, faces, int(route));
    else if (zj_Point* points = zj_detail::pointSetOf(shape))
        drawPointSet(model, points, int(route));
    else if (zj_SolidBase* solid = zj_detail::solidOf(shape, false))
        drawSolid(model, solid, int(route));
}

void zj_PointDrawer::drawFaceSet(zj_Model* model, zj_IndexFaceSet* faces, int routeNumber) {
    Route route = static_cast<Route>(routeNumber);
    const auto& positions = faces->getPositionArray();
    int n = static_cast<int>(positions.size());
    if (route == Route::pick) {
        glDisableClientState(GL_VERTEX_ARRAY);
        for (int i = 0; i < n; ++i) {
            // Position index i is named i * 3 + 2; for example, vertex 4 is named 14.
            glPushName(static_cast<GLuint>(i) * 3 + 2);
            glBegin(GL_POINTS);
            glVertex3fv(&positions[i].x);
            glEnd();
            glPopName();
        }
        return;
    }
    // Face sets carry no vertex colours, so the per-element route is the model colour.
    zj_detail::sendColor(route == Route::palette ? zj_detail::paletteColor(faces)
                                                 : zj_detail::modelPointColor(model));
    // The colour is sent even when there are no positions.
    if (n == 0) return;
    if (arrayMode) {
        zj_detail::useClientArrays(true, false, false);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glDrawArrays(GL_POINTS, 0, n);
        return;
    }
    glBegin(GL_POINTS);
    for (int i = 0; i < n; ++i) glVertex3fv(&positions[i].x);
    glEnd();
}

void zj_PointDrawer::drawPointSet(zj_Model* model, zj_Point* points, int routeNumber) {
    Route route = static_cast<Route>(routeNumber);
    const zj_IDAllocator& ids = points->getVertexBlock().getIDs();
    // getFirst() - 1 serves as the loop's start and end marker: getNextUsed(none) yields the first
    // used ID, and the loop stops when getNextUsed comes back to none.
    int none = ids.getFirst() - 1;
    if (route == Route::pick) {
        glDisableClientState(GL_VERTEX_ARRAY);
        for (int id = ids.getNextUsed(none); id != none; id = ids.getNextUsed(id)) {
            // A point whose draw flag is off is neither named nor drawn.
            if (!points->getDrawFlag(id)) continue;
            glPushName(static_cast<GLuint>(id) * 3 + 2);
            glBegin(GL_POINTS);
            glVertex3fv(points->getVertex(id));
            glEnd();
            glPopName();
        }
        return;
    }
    const zj_Color* modelColor = zj_detail::modelPointColor(model);
    if (route == Route::perElement) {
        int paletteCount = points->getMaterialCount();
        int previous = -2;  // nothing sent yet, so the first point always sends
        glBegin(GL_POINTS);
        for (int id = ids.getNextUsed(none); id != none; id = ids.getNextUsed(id)) {
            if (!points->getDrawFlag(id)) continue;
            int c = points->getColorID(id);
            // A colour ID outside [0, paletteCount) falls back to the model colour and is stored
            // as -1, so a run of such points sends the colour once.
            if (c < 0 || c >= paletteCount) c = -1;
            // The colour is sent only when it differs from the previous drawn point's; for
            // example, colour IDs 2, 2, 5 send two colours.
            if (c != previous) {
                zj_detail::sendColor(c < 0 ? modelColor : points->getPaletteMaterial(c)->getAmbient());
                previous = c;
            }
            glVertex3fv(points->getVertex(id));
        }
        glEnd();
        return;
    }
    zj_detail::sendColor(route == Route::palette ? zj_detail::paletteColor(points) : modelColor);
    int used = ids.getUsedCount();
    // With no used IDs, only the colour has been sent.
    if (used == 0) return;
    // The block's positions are drawn as one array only when the used count equals the last used
    // ID plus one (for example, 5 used IDs whose last is 4), every point is drawn and array mode
    // is on. Otherwise immediate mode walks the IDs.
    if (used == ids.getLastUsed() + 1 && points->isAllDrawn() && arrayMode) {
        zj_detail::useClientArrays(true, false, false);
        glVertexPointer(3, GL_FLOAT, 0, points->getVertexBlock().getPositions());
        glDrawArrays(GL_POINTS, 0, used);
        return;
    }
    glBegin(GL_POINTS);
    for (int id = ids.getNextUsed(none); id != none; id = ids.getNextUsed(id))
        if (points->getDrawFlag(id)) glVertex3fv(points->getVertex(id));
    glEnd();
}

// Solids always draw one point per glBegin/glEnd: each vertex may carry its own size.
void zj_PointDrawer::drawSolid(zj_Model* model, zj_SolidBase* solid, int routeNumber) {
    Route route = static_cast<Route>(routeNumber);
    zj_detail::SolidWalk<zj_Vertex> walk(solid, model->getReverseOrder());
    if (walk.empty()) return;
    // One primitive per vertex lets glPointSize change between vertices.
    auto point = [](zj_Vertex* v) {
        glBegin(GL_POINTS);
        glVertex3dv(&v->getPositionPointer()->x);
        glEnd();
    };

    if (route == Route::pick) {
        glDisableClientState(GL_VERTEX_ARRAY);
        walk.forEach([&](zj_Vertex* v) {
            // Solid vertices are named by their ID, not by their place in the walk: ID * 3 + 2.
            glPushName(static_cast<GLuint>(v->getID()) * 3 + 2);
            point(v);
            glPopName();
        });
        return;
    }
    const double modelSize = model->getPointSize();
    auto pointAtItsSize = [&](zj_Vertex* v) {
        // A negative draw size means the model point size; for example, size -1 with model size 3
        // draws at 3.
        glPointSize(static_cast<float>(v->getDrawSize() < 0 ? modelSize : v->getDrawSize()));
        point(v);
    };
    const zj_Color* modelColor = zj_detail::modelPointColor(model);
    if (route == Route::perElement) {
        // The colour callback maps a negative palette index to the model point colour and any
        // other index to that palette material's ambient colour.
        walk.forEachByMaterial(
            [&](int f) {
                zj_detail::sendColor(f < 0 ? modelColor : solid->getPaletteMaterial(f)->getAmbient());
            },
            pointAtItsSize);
        return;
    }
    // The palette route sends the solid's palette colour, and the remaining route sends the model
    // point colour, before each vertex sets its own size.
    zj_detail::sendColor(route == Route::palette ? zj_detail::paletteColor(solid) : modelColor);
    walk.forEach(pointAtItsSize);
}
