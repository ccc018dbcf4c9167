#pragma once

#include <GL/gl.h>

#include "core/zj_Color.h"
#include "core/zj_Material.h"

// Small GL helpers shared by the drawers.
namespace zj_detail {

inline void sendColor(const zj_Color* color) { glColor4fv(color->getRGBA()); }

// Sends a material the way the drawers colour faces: with lights on as a lit front material,
// otherwise its ambient colour as the flat colour. `switchLighting` also turns GL_LIGHTING
// on or off to match, so the first model after the GL set-up is not drawn unlit; it must be
// false inside glBegin/glEnd, where glEnable is not allowed.
inline void sendMaterial(const zj_Material* material, bool lightsOn, bool switchLighting) {
    if (lightsOn) {
        if (switchLighting) glEnable(GL_LIGHTING);
        glMaterialfv(GL_FRONT, GL_AMBIENT, material->getAmbient()->getRGBA());
        glMaterialfv(GL_FRONT, GL_DIFFUSE, material->getDiffuse()->getRGBA());
        glMaterialfv(GL_FRONT, GL_SPECULAR, material->getSpecular()->getRGBA());
        glMaterialfv(GL_FRONT, GL_EMISSION, material->getEmission()->getRGBA());
        glMaterialf(GL_FRONT, GL_SHININESS, material->getShininess());
    } else {
        if (switchLighting) glDisable(GL_LIGHTING);
        glColor4fv(material->getAmbient()->getRGBA());
    }
}

// Sets the shade model a face route draws with. Mesa's llvmpipe draws the first primitive
// batch after a change of the shade model still with the shading of the previous one (a
// smooth sphere after the flat floor comes out faceted, the next one smooth) while its
// software primitive pipeline is in use, which our GL set-up causes with polygon offset and
// smooth points and lines on. A zero-area polygon right after the change takes that stale
// batch and covers no pixel; a polygon, because GL never merges it into the triangles that
// follow. Nothing is drawn when the model is already set. Not for picking routes: a
// polygon, even an empty one, can be a selection hit.
inline void setShadeModel(GLenum mode) {
    GLint current = 0;
    glGetIntegerv(GL_SHADE_MODEL, &current);
    if (static_cast<GLenum>(current) == mode) return;
    glShadeModel(mode);
    glBegin(GL_POLYGON);
    for (int corner = 0; corner < 3; ++corner) glVertex3f(0, 0, 0);
    glEnd();
}

// Enables exactly the client arrays an array draw supplies and disables the others, so no
// draw reads pointers another shape left behind.
inline void useClientArrays(bool vertex, bool normal, bool texCoord) {
    if (vertex)
        glEnableClientState(GL_VERTEX_ARRAY);
    else
        glDisableClientState(GL_VERTEX_ARRAY);
    if (normal)
        glEnableClientState(GL_NORMAL_ARRAY);
    else
        glDisableClientState(GL_NORMAL_ARRAY);
    if (texCoord)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

}  // namespace zj_detail
