#pragma once

class zj_Model;
class zj_IndexFaceSet;
class zj_Point;
class zj_SolidBase;

// Draws the vertices of a model's shape as GL points: face sets (numbers 10, 11, 12, 14, 15,
// 16), point sets (9, 47) and solids (6, 8, 13, 44; walked through the solid's vertex draw
// list, each vertex at its own draw size). Picking names vertex i (index or point or solid
// vertex ID) i * 3 + 2. The single-colour routines of face and point sets use vertex arrays
// in array mode; picking, per-point colours and solids always use glBegin/glEnd. Lighting
// is turned off for points.
class zj_PointDrawer {
public:
    zj_PointDrawer() = default;

    void setArrayMode(bool on) { arrayMode = on ? 1 : 0; }
    bool getArrayMode() const { return arrayMode != 0; }

    void draw(zj_Model* model, bool picking);

private:
    void drawFaceSet(zj_Model* model, zj_IndexFaceSet* faces, int route);
    void drawPointSet(zj_Model* model, zj_Point* points, int route);
    void drawSolid(zj_Model* model, zj_SolidBase* solid, int route);

    unsigned char arrayMode = 0;
};
