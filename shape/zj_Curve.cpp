/*
 * Keeps a curve's cached samples in step with its division count. setDivision marks them stale,
 * and updateSamples rebuilds them from the subclass's position and derivative.
 */
#include "shape/zj_Curve.h"

zj_Curve::~zj_Curve() = default;

void zj_Curve::setDivision(int n) {
    if (n <= 0 || n == divisionCount) return;
    divisionCount = n;
    samplesDirty = true;
}

void zj_Curve::updateSamples() {
    if (divisionCount <= 0 || !samplesDirty) return;
    samplePositions.clear();
    sampleDerivatives.clear();
    samplePositions.reserve(size_t(divisionCount) + 1);
    sampleDerivatives.reserve(size_t(divisionCount) + 1);
    for (int i = 0; i <= divisionCount; ++i) {
        // Example: a division of 4 samples t = 0, 0.25, 0.5, 0.75 and 1.
        const double t = double(i) / divisionCount;
        samplePositions.push_back(getPosition(t));
        sampleDerivatives.push_back(getDerivative(t));
    }
    samplesDirty = false;
}
