#pragma once

#include "shape/zj_IndexFaceSet.h"

// A box centred on the origin, as a face set of 8 corners and 6 outward quads. Its size is
// not stored: the editors read it back as twice vertex 0.
class zj_Block : public zj_IndexFaceSet {
public:
    zj_Block(double x, double y, double z);
    ~zj_Block() override;

    // Axis 0, 1 or 2 is x, y or z; any other axis keeps the size. False when the mesh is no
    // longer a box (8 vertices, 6 faces).
    bool setSize(double x, double y, double z) { return resizeBlock(x, y, z); }
    bool setSize(double length, int axis) { return resizeBlock(length, axis); }
    bool setScale(double fx, double fy, double fz) { return scaleBlock(fx, fy, fz); }
    bool setScale(double factor, int axis) { return scaleBlock(factor, axis); }
    bool setScale(double factor) { return scaleBlock(factor, factor, factor); }
};
