#pragma once

class zj_Model;
class zj_IndexFaceSet;

// Draws the faces of a model's face-set shape (object type numbers 10, 11, 12, 14, 15, 16):
// culling by the draw-mode bits, the model's or the palette's material, flat shading with
// face normals or smooth shading with vertex normals, and pick names (face i is i * 3).
// Other numbers draw nothing. Only the smooth route has an array path.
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

    unsigned char arrayMode = 0;
};
