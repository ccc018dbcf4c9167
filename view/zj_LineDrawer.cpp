#include "view/zj_LineDrawer.h"

#include <GL/gl.h>

#include "core/zj_Model.h"
#include "shape/zj_IndexFaceSet.h"
#include "view/detail/zj_GLSend.h"
#include "view/detail/zj_ModelAccess.h"

using zj_detail::Route;

void zj_LineDrawer::draw(zj_Model* model, bool picking) {
    if (!model) return;
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(model->getLineWidth()));
    zj_Shape* shape = model->getShape();
    if (!shape) return;
    Route route = zj_detail::chooseRoute(picking, model->getMaterialSource(), shape->getPaletteMode());
    if (route == Route::none) return;
    if (zj_IndexFaceSet* faces = zj_detail::faceSetOf(shape)) drawFaceSet(model, faces, int(route));
}

void zj_LineDrawer::drawFaceSet(zj_Model* model, zj_IndexFaceSet* faces, int routeNumber) {
    Route route = static_cast<Route>(routeNumber);
    const auto& positions = faces->getPositionArray();
    const auto& edges = faces->getEdgeArray();
    std::size_t pairs = edges.size() / 2;
    if (route == Route::pick) {
        glLineWidth(static_cast<float>(model->getLineWidth()));
        glDisableClientState(GL_VERTEX_ARRAY);
        for (std::size_t i = 0; i < pairs; ++i) {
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
    const zj_Color* color = route == Route::palette ? zj_detail::paletteColor(faces)
                                                    : zj_detail::modelLineColor(model);
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(model->getLineWidth()));
    zj_detail::sendColor(color);
    if (pairs == 0) return;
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
