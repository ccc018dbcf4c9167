#pragma once

#include <algorithm>
#include <cmath>

#include "core/zj_Vector.h"

// The angle conversions that the placement and the quaternion both make, each with its own
// degenerate bounds and its own report.
namespace zj_detail {

// atan2(x, y): the turn from +y toward +x. When |y| is below `tolerance` the result is 0 for
// an |x| below it too, else +pi/2 or -pi/2 by the sign of x.
inline double quadrantAngle(double x, double y, double tolerance) {
    if (std::fabs(y) < tolerance) {
        if (std::fabs(x) < tolerance) return 0;
        return x > 0 ? M_PI / 2 : -M_PI / 2;
    }
    return std::atan2(x, y);
}

// Head and pitch of the direction v (-z forward, +y up), with the 1e-8 bound on z for the
// head. False, and nothing written, when v cannot be normalized.
inline bool headPitchOf(const zj_Vector& v, double& head, double& pitch) {
    zj_Vector d(v);
    if (!d.normalize()) return false;
    // A unit y may round just past 1; asin would give NaN there.
    pitch = std::asin(std::clamp(d.y, -1.0, 1.0));
    head = quadrantAngle(d.x, -d.z, 1e-8);
    return true;
}

}  // namespace zj_detail
