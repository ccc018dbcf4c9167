#pragma once

class zj_Model;
class zj_IndexFaceSet;

// Draws the edges of a model's face-set shape (numbers 10, 11, 12, 14, 15, 16) as GL lines
// from the face set's edge list. Picking names edge i i * 3 + 1. The single-colour routine
// uses vertex arrays in array mode; picking always uses glBegin/glEnd. Lighting is turned
// off for lines.
class zj_LineDrawer {
public:
    zj_LineDrawer() = default;

    void setArrayMode(bool on) { arrayMode = on ? 1 : 0; }
    bool getArrayMode() const { return arrayMode != 0; }

    void draw(zj_Model* model, bool picking);

private:
    void drawFaceSet(zj_Model* model, zj_IndexFaceSet* faces, int route);

    unsigned char arrayMode = 0;
};
