/*
 * Prints angles as error-log reports and adds angles component by component, bringing each sum
 * back by at most one turn of 2 pi.
 */
#include "core/zj_Angle.h"

#include <cmath>

#include "core/zj_ErrorLog.h"

namespace {

double wrapOnce(double a) {
    // Example: 3.0 + 1.0 = 4.0 exceeds pi, so it becomes 4.0 - 2 pi, about -2.28.
    if (a < -M_PI) return a + 2 * M_PI;
    if (a > M_PI) return a - 2 * M_PI;
    return a;
}

}  // namespace

void zj_Angle::Print() const {
    zj_reportError("zj_Angle", "Print", 1, zj_formatString("Angle = (%g, %g, %g)", head, pitch, bank));
}

void zj_Angle::Print(const std::string& name) const {
    zj_reportError("zj_Angle", "Print", 2,
                   zj_formatString("Angle(%s) = (%f, %f, %f)\n", name.c_str(), head, pitch, bank));
}

zj_Angle& zj_addAngle(zj_Angle& a, const zj_Angle& b) {
    a.head = wrapOnce(a.head + b.head);
    a.pitch = wrapOnce(a.pitch + b.pitch);
    a.bank = wrapOnce(a.bank + b.bank);
    return a;
}
