/*
 * Draws the filled faces of a model whose shape is either an indexed face set or a half-edge
 * solid. draw first sets culling and the fill side from the draw-mode bits, then chooses a path:
 * selection names when picking, per-face palette materials, or one material with flat or smooth
 * normals. Face sets go through FaceSetWalk, in immediate mode or, for smooth shading in array
 * mode, through client arrays. Solids always go loop by loop through the local helpers, whose half
 * walks are bounded by the solid's half count.
 */
#include "view/zj_FaceDrawer.h"

#include <vector>

#include <GL/gl.h>

#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"
#include "view/detail/zj_FaceSetWalk.h"
#include "view/detail/zj_GLSend.h"
#include "view/detail/zj_ModelAccess.h"
#include "view/detail/zj_SolidAccess.h"

namespace {

// Calls visit(half) for the halves of a loop from its one half along next until the one half
// comes again. The walk is bounded by the store's half count, so a chain broken by a faulty
// edit ends instead of spinning.
template <class Visit>
void forEachHalf(const zj_SolidBase* solid, const zj_Loop* loop, Visit visit) {
    zj_Half* first = loop->getOneHalf();
    // For example, a solid with 12 halves allows at most 12 visits per loop, even if next never
    // returns to the first half.
    int budget = solid->getHalfNum();
    for (zj_Half* h = first; h && budget-- > 0;) {
        visit(h);
        h = h->getNextHalf();
        if (h == first) break;
    }
}

// Sends a loop's corners inside an open primitive: the tessellation's triangles when the loop
// is tessellated, else one vertex per half (GL_POLYGON).
void sendLoopCorners(const zj_SolidBase* solid, zj_Loop* loop, bool tessellated) {
    if (tessellated) {
        const std::vector<zj_Vertex*>& corners = loop->getTesselateVertex();
        for (int index : loop->getTesselateIndex()) {
            // An index outside the corner list, or a null corner, is skipped.
            if (index < 0 || index >= static_cast<int>(corners.size()) || !corners[index]) continue;
            glVertex3dv(&corners[index]->getPositionPointer()->x);
        }
        return;
    }
    forEachHalf(solid, loop, [](zj_Half* h) {
        if (zj_Vertex* v = h->getVertex()) glVertex3dv(&v->getPositionPointer()->x);
    });
}

// One loop as GL_TRIANGLES over its tessellation or as one GL_POLYGON; `normal`, when given,
// is sent once right after glBegin.
void sendLoop(const zj_SolidBase* solid, zj_Loop* loop, const zj_Vector* normal) {
    // A loop without a half sends nothing, not even an empty glBegin and glEnd pair.
    if (!loop->getOneHalf()) return;
    const bool tessellated = loop->isTesselated();
    glBegin(tessellated ? GL_TRIANGLES : GL_POLYGON);
    if (normal) glNormal3dv(&normal->x);
    sendLoopCorners(solid, loop, tessellated);
    glEnd();
}

}  // namespace

void zj_FaceDrawer::draw(zj_Model* model, bool lightsOn, int drawMode, bool picking) {
    if (!model) return;

    GLenum fillFace;
    // Both faces: culling off and both sides filled. Back face only: front faces culled. Otherwise
    // back faces are culled and front faces filled. The culling state stays set for the drawers
    // that run after this one.
    if ((drawMode & ZJ_DRAW_FACE) && (drawMode & ZJ_DRAW_BOTH_FACES)) {
        glDisable(GL_CULL_FACE);
        fillFace = GL_FRONT_AND_BACK;
    } else if ((drawMode & ZJ_DRAW_FACE) && (drawMode & ZJ_DRAW_BACK_FACE)) {
        glCullFace(GL_FRONT);
        glEnable(GL_CULL_FACE);
        fillFace = GL_BACK;
    } else {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        fillFace = GL_FRONT;
    }
    glPolygonMode(fillFace, GL_FILL);

    zj_IndexFaceSet* faces = zj_detail::faceSetOf(model->getShape());
    if (!faces) {
        // If the shape is neither a face set nor a solid, nothing is drawn, but culling and
        // polygon mode have already changed.
        if (zj_SolidBase* solid = zj_detail::solidOf(model->getShape(), false))
            drawSolid(model, solid, lightsOn, picking);
        return;
    }

    int paletteMode = faces->getPaletteMode();
    int source = model->getMaterialSource();
    // Source 2 with palette mode 2 uses per-face palette materials. Source 1 uses the model's
    // material, and source 2 with palette mode 1 uses palette entry 0. Any other combination draws
    // nothing unless picking.
    if (picking) {
        pickFaces(faces);
    } else if (paletteMode == 2 && source == 2) {
        drawPerFaceMaterial(model, faces, lightsOn);
    } else if (source == 1 || (source == 2 && paletteMode == 1)) {
        const zj_Material* material =
            source == 1 ? zj_detail::effectiveMaterial(model) : faces->getPaletteMaterial(0);
        zj_detail::sendMaterial(material, lightsOn, true);
        if (model->getSmoothShading())
            drawSmooth(faces);
        else
            drawFlat(faces);
    }
}

void zj_FaceDrawer::pickFaces(zj_IndexFaceSet* faces) {
    zj_detail::FaceSetWalk walk(*faces);
    if (!walk.drawable()) return;
    // The vertex and normal client arrays are turned off before the face names are sent in
    // immediate mode.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    zj_detail::pickFaces(walk);
}

void zj_FaceDrawer::drawFlat(zj_IndexFaceSet* faces) {
    zj_detail::FaceSetWalk walk(*faces);
    if (!walk.drawable()) return;
    zj_detail::setShadeModel(GL_FLAT);
    faces->updateFaceNormals();
    const auto& normals = faces->getFaceNormalArray();
    // The face is drawn only when there is at least one normal per face; for example 10 normals
    // for 12 faces draws nothing.
    if (static_cast<int>(normals.size()) < walk.faceCount) return;
    glBegin(walk.primitive);
    walk.forEachFace([&normals](int f, auto sendCorners) {
        glNormal3fv(&normals[f].x);
        sendCorners();
    });
    glEnd();
}

void zj_FaceDrawer::drawSmooth(zj_IndexFaceSet* faces) {
    zj_detail::FaceSetWalk walk(*faces);
    if (!walk.drawable()) return;
    zj_detail::setShadeModel(GL_SMOOTH);
    faces->updateVertexNormals();
    const auto& normals = faces->getVertexNormalArray();
    // There must be one vertex normal per position.
    if (walk.faceCount <= 0 || normals.size() < walk.positions.size()) return;
    if (arrayMode) {
        zj_detail::useClientArrays(true, true, false);
        glVertexPointer(3, GL_FLOAT, 0, walk.positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        // The whole index list is drawn in one call of corners times faces indices; for example 3
        // corners by 100 faces gives 300. The client arrays stay enabled afterwards.
        glDrawElements(walk.primitive, walk.corners * walk.faceCount, GL_UNSIGNED_INT, walk.indices.data());
        return;
    }
    glBegin(walk.primitive);
    walk.forEachCorner([&](int v) {
        glNormal3fv(&normals[v].x);
        glVertex3fv(walk.position(v));
    });
    glEnd();
}

void zj_FaceDrawer::drawPerFaceMaterial(zj_Model* model, zj_IndexFaceSet* faces, bool lightsOn) {
    zj_detail::FaceSetWalk walk(*faces);
    if (!walk.drawable()) return;
    zj_detail::setShadeModel(GL_FLAT);
    faces->updateFaceNormals();
    const auto& normals = faces->getFaceNormalArray();
    const auto& materialIDs = faces->getFaceMaterialIDArray();
    if (static_cast<int>(normals.size()) < walk.faceCount) return;
    const zj_Material* modelMaterial = zj_detail::effectiveMaterial(model);
    bool perFace = faces->hasFaceMaterialIDs() && static_cast<int>(materialIDs.size()) >= walk.faceCount;
    int paletteCount = faces->getMaterialCount();

    if (lightsOn)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glBegin(walk.primitive);
    // Without usable ids (none, or fewer than faces), the model's material is sent once for every
    // face.
    if (!perFace) zj_detail::sendMaterial(modelMaterial, lightsOn, false);
    int previous = -2;  // no face sent yet, so the first face always sends
    walk.forEachFace([&](int f, auto sendCorners) {
        if (perFace) {
            int id = materialIDs[f];
            // An id outside the palette falls back to the model's material. A material is sent
            // only when the id changes: ids 0, 0, 3, -5, -1 send palette 0, palette 3, then the
            // model material once. glMaterial is allowed inside glBegin and glEnd.
            if (id < 0 || id >= paletteCount) id = -1;
            if (id != previous) {
                zj_detail::sendMaterial(id < 0 ? modelMaterial : faces->getPaletteMaterial(id), lightsOn,
                                        false);
                previous = id;
            }
        }
        glNormal3fv(&normals[f].x);
        sendCorners();
    });
    glEnd();
}

// Solids always draw in immediate mode, one primitive per loop, from the loop draw list.
void zj_FaceDrawer::drawSolid(zj_Model* model, zj_SolidBase* solid, bool lightsOn, bool picking) {
    zj_detail::SolidWalk<zj_Loop> walk(solid, model->getReverseOrder());
    if (walk.empty()) return;
    const int paletteMode = solid->getPaletteMode();
    const int source = model->getMaterialSource();

    if (picking) {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        // Hidden loops are picked too.
        walk.forEach([solid](zj_Loop* l) {
            // The name is the loop id times three, so pick decodes a remainder of 0 as a loop.
            glPushName(static_cast<GLuint>(l->getID()) * 3);
            sendLoop(solid, l, nullptr);
            glPopName();
        });
        return;
    }
    const zj_Material* modelMaterial = zj_detail::effectiveMaterial(model);
    // Flat loops: not hidden and with a normal, sent once right after glBegin.
    auto flatLoop = [solid](zj_Loop* l) {
        if (l->getHideMode() != 0) return;
        if (const zj_Vector* normal = l->getNormal()) sendLoop(solid, l, normal);
    };
    // The first callback sends the material for palette index f, where a negative f selects the
    // model's material; the second callback draws each loop as flat.
    if (paletteMode == 2 && source == 2) {
        glShadeModel(GL_FLAT);
        walk.forEachByMaterial(
            [&](int f) {
                zj_detail::sendMaterial(f < 0 ? modelMaterial : solid->getPaletteMaterial(f), lightsOn, true);
            },
            flatLoop);
        return;
    }
    // Any other source and palette combination draws nothing.
    if (source != 1 && !(source == 2 && paletteMode == 1)) return;
    zj_detail::sendMaterial(source == 1 ? modelMaterial : solid->getPaletteMaterial(0), lightsOn, true);
    if (!model->getSmoothShading()) {
        glShadeModel(GL_FLAT);
        walk.forEach(flatLoop);
        return;
    }
    // Smooth shading takes each corner's vertex normal and never the tessellation.
    glShadeModel(GL_SMOOTH);
    // Hidden loops and loops without a half are skipped, and so is any corner that lacks a vertex
    // or a vertex normal.
    walk.forEach([solid](zj_Loop* l) {
        if (l->getHideMode() != 0 || !l->getOneHalf()) return;
        glBegin(GL_POLYGON);
        forEachHalf(solid, l, [](zj_Half* h) {
            zj_Vertex* v = h->getVertex();
            if (!v) return;
            const zj_Vector* normal = v->getNormalPointer();
            if (!normal) return;
            glNormal3dv(&normal->x);
            glVertex3dv(&v->getPositionPointer()->x);
        });
        glEnd();
    });
}
