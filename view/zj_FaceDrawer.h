#pragma once

class zj_Model;
class zj_IndexFaceSet;
class zj_SolidBase;

// Draws the faces of a model's shape: face sets (object type numbers 10, 11, 12, 14, 15, 16)
// and solids (6, 8, 13, 44; their loops from the loop draw list, tessellated loops as
// triangles): culling by the draw-mode bits, the model's or the palette's material, flat
// shading with face (loop) normals or smooth shading with vertex normals, and pick names
// (face i, or solid loop ID i, is i * 3). Other numbers draw nothing. Only the face sets'
// smooth route has an array path.
class zj_FaceDrawer {
public:
    zj_FaceDrawer() = default;

    void setArrayMode(bool on) { arrayMode = on ? 1 : 0; }
    bool getArrayMode() const { return arrayMode != 0; }

    // The culling state it sets stays set after the call.
    void draw(zj_Model* model, bool lightsOn, int drawMode, bool picking);

private:
    void pickFaces(zj_IndexFaceSet* faces);
    void drawFlat(zj_IndexFaceSet* faces);
    void drawSmooth(zj_IndexFaceSet* faces);
    void drawPerFaceMaterial(zj_Model* model, zj_IndexFaceSet* faces, bool lightsOn);
    void drawSolid(zj_Model* model, zj_SolidBase* solid, bool lightsOn, bool picking);

    unsigned char arrayMode = 0;
};
