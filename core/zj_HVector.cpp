/*
 * Writes the four components with %g through zj_printf, with or without a name.
 */
#include "core/zj_HVector.h"

#include "core/zj_ErrorLog.h"

void zj_HVector::Print(const std::string& name) const {
    zj_printf("HVector(%s) = (%g, %g, %g, %g)", name.c_str(), x, y, z, w);
}

void zj_HVector::Print() const { zj_printf("HVector = (%g, %g, %g, %g)", x, y, z, w); }
