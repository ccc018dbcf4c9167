#pragma once

#include <gtest/gtest.h>

#include "core/zj_Angle.h"
#include "core/zj_Vector.h"

namespace zjtest {

// Each coordinate of `v` within `tol` of (x, y, z); the default suits exact constructions,
// tests of computed results pass the tolerance their arithmetic allows.
inline void expectVec(const zj_Vector& v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// Head, pitch and bank each within `tol` of h, p and b (radians, no wrapping).
inline void expectAngle(const zj_Angle& a, double h, double p, double b, double tol = 1e-12) {
    EXPECT_NEAR(a.head, h, tol);
    EXPECT_NEAR(a.pitch, p, tol);
    EXPECT_NEAR(a.bank, b, tol);
}

}  // namespace zjtest
