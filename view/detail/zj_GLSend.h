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

// Enables exactly the client arrays an array draw supplies and disables the others, so no
// draw reads pointers another shape left behind.
inline void useClientArrays(bool vertex, bool normal, bool texCoord) {
    if (vertex) glEnableClientState(GL_VERTEX_ARRAY); else glDisableClientState(GL_VERTEX_ARRAY);
    if (normal) glEnableClientState(GL_NORMAL_ARRAY); else glDisableClientState(GL_NORMAL_ARRAY);
    if (texCoord) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

}  // namespace zj_detail
