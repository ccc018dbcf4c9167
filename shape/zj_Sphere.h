#pragma once

#include "shape/zj_IndexFaceSet.h"

// A sphere about the origin with its poles on the y axis, as a triangle face set of
// 4d vertices per ring and 2d - 1 rings. Its radius is not stored: the editors read it
// back as the y of vertex 0 (the north pole).
class zj_Sphere : public zj_IndexFaceSet {
public:
    // A divide count below 1 leaves the sphere empty (no mesh).
    zj_Sphere(int divide, double radius);
    ~zj_Sphere() override;

    bool setDivide(int divide) { return redivideSphere(divide); }
    bool setRadius(double radius) { return resizeSphere(radius); }
    bool setScale(double factor) { return scaleSphere(factor); }
};
