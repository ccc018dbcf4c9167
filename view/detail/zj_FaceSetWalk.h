#pragma once

#include <vector>

#include <GL/gl.h>

#include "core/zj_Vector.h"
#include "shape/zj_IndexFaceSet.h"

namespace zj_detail {

// A face set's faces and corners as the face and texture drawers walk them. Face type 1 is
// GL_TRIANGLES with 3 corners a face, type 2 GL_QUADS with 4; any other type has no corners
// and draws nothing (`drawable` false). Corner k of face f is vertex indices[f * corners + k]
// (0-based). The arrays are held by reference, so normals brought up to date after the walk
// is made are the ones it sends.
struct FaceSetWalk {
    explicit FaceSetWalk(const zj_IndexFaceSet& faces)
        : faceCount(faces.getFaceCount()), positions(faces.getPositionArray()),
          indices(faces.getFaceIndexArray()) {
        switch (faces.getFaceType()) {
        case 1:
            primitive = GL_TRIANGLES;
            corners = 3;
            break;
        case 2:
            primitive = GL_QUADS;
            corners = 4;
            break;
        default: break;
        }
    }

    bool drawable() const { return corners != 0; }
    const GLfloat* position(int vertex) const { return &positions[vertex].x; }

    // Visits the faces in index order. For face f, face(f, sendCorners) is called, and its call
    // of sendCorners() runs corner(v) over the face's vertex indices in order: the face action
    // says what comes around a face's corners (a normal, a material, a pick name and its own
    // primitive), the corner action what each corner sends.
    template <class Face, class Corner>
    void forEachFace(Face face, Corner corner) const {
        const int* index = indices.data();
        for (int f = 0; f < faceCount; ++f, index += corners)
            face(f, [&] {
                for (int k = 0; k < corners; ++k) corner(index[k]);
            });
    }

    // The same walk with corners that send their position only (glVertex3fv).
    template <class Face>
    void forEachFace(Face face) const {
        forEachFace(face, [this](int v) { glVertex3fv(position(v)); });
    }

    // The same walk for routes that send nothing per face: every corner of every face in order.
    template <class Corner>
    void forEachCorner(Corner corner) const {
        forEachFace([](int, auto sendCorners) { sendCorners(); }, corner);
    }

    GLenum primitive = 0;
    int corners = 0;
    int faceCount;
    const std::vector<zj_FloatVector>& positions;
    const std::vector<int>& indices;
};

// The face-set picking of the face and texture drawers: each face as one GL_POLYGON of its
// corner positions inside the pick name f * 3. No normals, no material.
inline void pickFaces(const FaceSetWalk& walk) {
    walk.forEachFace([](int f, auto sendCorners) {
        glPushName(static_cast<GLuint>(f) * 3);
        glBegin(GL_POLYGON);
        sendCorners();
        glEnd();
        glPopName();
    });
}

}  // namespace zj_detail
