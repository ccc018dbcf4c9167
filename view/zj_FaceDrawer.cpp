#include "view/zj_FaceDrawer.h"

#include <GL/gl.h>

#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "shape/zj_IndexFaceSet.h"
#include "view/detail/zj_GLSend.h"
#include "view/detail/zj_ModelAccess.h"

namespace {

// GL primitive and corner count of a face type; false for a type that draws nothing.
bool primitiveOf(const zj_IndexFaceSet* faces, GLenum& primitive, int& corners) {
    switch (faces->getFaceType()) {
    case 1: primitive = GL_TRIANGLES; corners = 3; return true;
    case 2: primitive = GL_QUADS; corners = 4; return true;
    default: return false;
    }
}

}  // namespace

void zj_FaceDrawer::draw(zj_Model* model, bool lightsOn, int drawMode, bool picking) {
    if (!model) return;

    GLenum fillFace;
    if ((drawMode & 4) && (drawMode & 16)) {
        glDisable(GL_CULL_FACE);
        fillFace = GL_FRONT_AND_BACK;
    } else if ((drawMode & 4) && (drawMode & 8)) {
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
    if (!faces) return;  // solids and other shapes have no face route here

    int paletteMode = faces->getPaletteMode();
    int source = model->getMaterialSource();
    if (picking) {
        pickFaces(faces);
    } else if (paletteMode == 2 && source == 2) {
        drawPerFaceMaterial(model, faces, lightsOn);
    } else if (source == 1 || (source == 2 && paletteMode == 1)) {
        const zj_Material* material = source == 1 ? zj_detail::effectiveMaterial(model)
                                                  : faces->getPaletteMaterial(0);
        zj_detail::sendMaterial(material, lightsOn, true);
        if (model->getSmoothShading()) drawSmooth(faces);
        else drawFlat(faces);
    }
}

void zj_FaceDrawer::pickFaces(zj_IndexFaceSet* faces) {
    GLenum primitive;
    int corners;
    if (!primitiveOf(faces, primitive, corners)) return;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    const auto& positions = faces->getPositionArray();
    const auto& indices = faces->getFaceIndexArray();
    int faceCount = faces->getFaceCount();
    for (int f = 0; f < faceCount; ++f) {
        glPushName(static_cast<GLuint>(f) * 3);
        glBegin(GL_POLYGON);
        for (int k = 0; k < corners; ++k) glVertex3fv(&positions[indices[f * corners + k]].x);
        glEnd();
        glPopName();
    }
}

void zj_FaceDrawer::drawFlat(zj_IndexFaceSet* faces) {
    GLenum primitive;
    int corners;
    if (!primitiveOf(faces, primitive, corners)) return;
    zj_detail::setShadeModel(GL_FLAT);
    faces->updateFaceNormals();
    const auto& positions = faces->getPositionArray();
    const auto& normals = faces->getFaceNormalArray();
    const auto& indices = faces->getFaceIndexArray();
    int faceCount = faces->getFaceCount();
    if (static_cast<int>(normals.size()) < faceCount) return;
    glBegin(primitive);
    for (int f = 0; f < faceCount; ++f) {
        glNormal3fv(&normals[f].x);
        for (int k = 0; k < corners; ++k) glVertex3fv(&positions[indices[f * corners + k]].x);
    }
    glEnd();
}

void zj_FaceDrawer::drawSmooth(zj_IndexFaceSet* faces) {
    GLenum primitive;
    int corners;
    if (!primitiveOf(faces, primitive, corners)) return;
    zj_detail::setShadeModel(GL_SMOOTH);
    faces->updateVertexNormals();
    const auto& positions = faces->getPositionArray();
    const auto& normals = faces->getVertexNormalArray();
    const auto& indices = faces->getFaceIndexArray();
    int faceCount = faces->getFaceCount();
    if (faceCount <= 0 || normals.size() < positions.size()) return;
    if (arrayMode) {
        zj_detail::useClientArrays(true, true, false);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glDrawElements(primitive, corners * faceCount, GL_UNSIGNED_INT, indices.data());
        return;
    }
    glBegin(primitive);
    for (int i = 0, n = corners * faceCount; i < n; ++i) {
        int v = indices[i];
        glNormal3fv(&normals[v].x);
        glVertex3fv(&positions[v].x);
    }
    glEnd();
}

void zj_FaceDrawer::drawPerFaceMaterial(zj_Model* model, zj_IndexFaceSet* faces, bool lightsOn) {
    GLenum primitive;
    int corners;
    if (!primitiveOf(faces, primitive, corners)) return;
    zj_detail::setShadeModel(GL_FLAT);
    faces->updateFaceNormals();
    const auto& positions = faces->getPositionArray();
    const auto& normals = faces->getFaceNormalArray();
    const auto& indices = faces->getFaceIndexArray();
    const auto& materialIDs = faces->getFaceMaterialIDArray();
    int faceCount = faces->getFaceCount();
    if (static_cast<int>(normals.size()) < faceCount) return;
    const zj_Material* modelMaterial = zj_detail::effectiveMaterial(model);
    bool perFace = faces->hasFaceMaterialIDs() && static_cast<int>(materialIDs.size()) >= faceCount;
    int paletteCount = faces->getMaterialCount();

    if (lightsOn) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    glBegin(primitive);
    if (!perFace) zj_detail::sendMaterial(modelMaterial, lightsOn, false);
    int previous = -2;  // no face sent yet, so the first face always sends
    for (int f = 0; f < faceCount; ++f) {
        if (perFace) {
            int id = materialIDs[f];
            if (id < 0 || id >= paletteCount) id = -1;
            if (id != previous) {
                zj_detail::sendMaterial(id < 0 ? modelMaterial : faces->getPaletteMaterial(id),
                                        lightsOn, false);
                previous = id;
            }
        }
        glNormal3fv(&normals[f].x);
        for (int k = 0; k < corners; ++k) glVertex3fv(&positions[indices[f * corners + k]].x);
    }
    glEnd();
}
