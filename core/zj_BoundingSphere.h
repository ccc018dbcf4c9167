#pragma once

#include "core/zj_Vector.h"

// Interference geometry of models: a sphere at `center`, moving to `endCenter` over a step.
// The swept tests work on the whole line through both positions, not only the step between
// them (so two spheres moving apart on a common line still "collide").
class zj_BoundingSphere {
public:
    zj_BoundingSphere() = default;

    // A radius below -1e-8 becomes 0.
    void setRadius(double r);
    void setCenter(const zj_Vector& c) { center = c; }
    void setEndCenter(const zj_Vector& c) { endCenter = c; }
    double getRadius() const { return radius; }
    const zj_Vector& getCenter() const { return center; }
    const zj_Vector& getEndCenter() const { return endCenter; }

    // |A.center - B.center|^2 <= (rA + rB)^2: touching spheres overlap.
    bool isOverlapping(const zj_BoundingSphere& other) const;
    // Overlapping at the start, or the relative motion's line passes within rA + rB.
    // False for a relative motion whose squared length is below 1e-8.
    bool isSweptOverlapping(const zj_BoundingSphere& other) const;
    // The smaller parameter t of the relative line at which the distance is rA + rB
    // (t = 0 start, t = 1 end). 0 when the relative motion is shorter than the tolerance or
    // the line never comes that close.
    double getContactTime(const zj_BoundingSphere& other) const;

private:
    double radius = 0.0;
    zj_Vector center;
    zj_Vector endCenter;
};
