#pragma once

class zj_Model;
class zj_IndexFaceSet;
class zj_SolidBase;

// Draws the edges of a model's shape as GL lines: face sets (numbers 10, 11, 12, 14, 15, 16)
// from their edge list, solids (6, 7, 8, 13, 44) from their edge draw list, each edge at
// its own draw width and as its curve's samples when it has a curve. Picking names edge i
// (index or solid edge ID) i * 3 + 1. The face sets' single-colour routine uses vertex
// arrays in array mode; picking and solids always use glBegin/glEnd. Lighting is turned off
// for lines.
class zj_LineDrawer {
public:
    zj_LineDrawer() = default;

    void setArrayMode(bool on) { arrayMode = on ? 1 : 0; }
    bool getArrayMode() const { return arrayMode != 0; }

    void draw(zj_Model* model, bool picking);

private:
    void drawFaceSet(zj_Model* model, zj_IndexFaceSet* faces, int route);
    void drawSolid(zj_Model* model, zj_SolidBase* solid, int route);

    unsigned char arrayMode = 0;
};
