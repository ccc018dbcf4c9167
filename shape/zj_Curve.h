#pragma once

#include <vector>

#include "core/zj_BaseObject.h"
#include "core/zj_Vector.h"

// An abstract parametric curve over t in [0, 1] that caches divisionCount + 1 samples of
// its position and derivative, both ends included. The line drawer draws the cached
// positions as a polyline.
class zj_Curve : public zj_BaseObject {
public:
    zj_Curve() : zj_BaseObject(ZJ_BASE_OBJECT) {}
    virtual ~zj_Curve();

    virtual zj_Vector getPosition(double t) const = 0;
    virtual zj_Vector getDerivative(double t) const = 0;

    // Only a positive count that differs from the present one is taken; it makes the
    // samples stale. -1 until set.
    void setDivision(int n);
    int getDivision() const { return divisionCount; }

    // Resamples when the division is set and the samples are stale; otherwise nothing.
    void updateSamples();
    const std::vector<zj_Vector>& getSamplePositions() const { return samplePositions; }
    const std::vector<zj_Vector>& getSampleDerivatives() const { return sampleDerivatives; }

private:
    int divisionCount = -1;
    std::vector<zj_Vector> samplePositions;
    std::vector<zj_Vector> sampleDerivatives;
    bool samplesDirty = true;
};
