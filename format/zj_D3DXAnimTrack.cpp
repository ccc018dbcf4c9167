/*
 * Stores one bone's keyframes as three independent time/value lists and turns them into a matrix
 * at a requested time. Each resize call sizes a kind's times and values together, so any index
 * findKey returns for a kind's times is also valid in its values. evaluate relies on that: it
 * locates each kind with findKey, interpolates (slerp for rotations, a linear blend for vectors)
 * and composes the three results. Setters and getters check every index and ignore or answer a
 * default instead of failing.
 */
#include "format/zj_D3DXAnimTrack.h"

#include <cmath>

namespace {

// Negative indices are rejected before the cast to size_t, so the int-based accessors treat them
// like any other out-of-range index.
template <class T>
bool inRange(const std::vector<T>& list, int i) {
    return i >= 0 && size_t(i) < list.size();
}

// Linear blend of a vector key list at (index, fraction) from findKey.
zj_Vector blendVectors(const std::vector<zj_Vector>& keys, unsigned index, double fraction) {
    // The last key has no successor, so it is returned unblended. The caller must pass an index
    // below keys.size(). Example: keys (0,0,0) and (10,0,0) at fraction 0.25 give (2.5,0,0).
    if (size_t(index) + 1 >= keys.size()) return keys[index];
    return (1 - fraction) * keys[index] + fraction * keys[index + 1];
}

}  // namespace

// std::vector::resize keeps the leading entries, so growing preserves existing keys and shrinking
// drops the tail; times and values are resized together to stay the same length.
void zj_D3DXAnimTrack::resizeRotationKeys(int n) {
    if (n < 0) return;
    rotationTimes.resize(size_t(n), 0.0);
    rotationKeys.resize(size_t(n), zj_Quaternion());
}

void zj_D3DXAnimTrack::resizeScaleKeys(int n) {
    if (n < 0) return;
    scaleTimes.resize(size_t(n), 0.0);
    scaleKeys.resize(size_t(n), zj_Vector());
}

void zj_D3DXAnimTrack::resizePositionKeys(int n) {
    if (n < 0) return;
    positionTimes.resize(size_t(n), 0.0);
    positionKeys.resize(size_t(n), zj_Vector());
}

void zj_D3DXAnimTrack::setRotationTime(int i, double t) {
    if (inRange(rotationTimes, i)) rotationTimes[size_t(i)] = t;
}

void zj_D3DXAnimTrack::setScaleTime(int i, double t) {
    if (inRange(scaleTimes, i)) scaleTimes[size_t(i)] = t;
}

void zj_D3DXAnimTrack::setPositionTime(int i, double t) {
    if (inRange(positionTimes, i)) positionTimes[size_t(i)] = t;
}

void zj_D3DXAnimTrack::setRotationKey(int i, const zj_Quaternion& q) {
    if (inRange(rotationKeys, i)) rotationKeys[size_t(i)] = q;
}

void zj_D3DXAnimTrack::setScaleKey(int i, const zj_Vector& s) {
    if (inRange(scaleKeys, i)) scaleKeys[size_t(i)] = s;
}

void zj_D3DXAnimTrack::setPositionKey(int i, const zj_Vector& p) {
    if (inRange(positionKeys, i)) positionKeys[size_t(i)] = p;
}

double zj_D3DXAnimTrack::getRotationTime(int i) const {
    return inRange(rotationTimes, i) ? rotationTimes[size_t(i)] : -1.0;
}

double zj_D3DXAnimTrack::getScaleTime(int i) const {
    return inRange(scaleTimes, i) ? scaleTimes[size_t(i)] : -1.0;
}

double zj_D3DXAnimTrack::getPositionTime(int i) const {
    return inRange(positionTimes, i) ? positionTimes[size_t(i)] : -1.0;
}

zj_Quaternion zj_D3DXAnimTrack::getRotationKey(int i) const {
    return inRange(rotationKeys, i) ? rotationKeys[size_t(i)] : zj_Quaternion();
}

zj_Vector zj_D3DXAnimTrack::getScaleKey(int i) const {
    return inRange(scaleKeys, i) ? scaleKeys[size_t(i)] : zj_Vector();
}

zj_Vector zj_D3DXAnimTrack::getPositionKey(int i) const {
    return inRange(positionKeys, i) ? positionKeys[size_t(i)] : zj_Vector();
}

double zj_D3DXAnimTrack::getStartTime() const {
    double r = rotationTimes.empty() ? -1.0 : rotationTimes.front();
    double s = scaleTimes.empty() ? -1.0 : scaleTimes.front();
    double p = positionTimes.empty() ? -1.0 : positionTimes.front();
    // Example: rotation keys starting at 0 and no scale keys give s = -1.0, which differs from r =
    // 0, so the track reports -1.0. A track with no keys at all returns -1.0 through r.
    if (std::fabs(s - r) > 1e-8 || std::fabs(p - r) > 1e-8) return -1.0;
    return r;
}

// Example with times {0, 10, 20}: t = 15 passes both end checks, the loop stops at i = 2 and
// yields index 1 with fraction (15 - 10) / (20 - 10) = 0.5. t = 20 takes the last-key branch with
// fraction 0.
void zj_D3DXAnimTrack::findKey(double t, const std::vector<double>& times, unsigned& index,
                               double& fraction) {
    fraction = 0.0;
    if (times.empty()) {
        index = kNoKey;
        return;
    }
    const size_t last = times.size() - 1;
    if (t < times[0] + 1e-8) {
        index = 0;
        return;
    }
    if (t > times[last] - 1e-8) {
        index = unsigned(last);
        return;
    }
    // Here times[0] <= t < times[last], so some later time lies above t, and the first one
    // that does has its predecessor at or below t: the span is never zero, even for a list
    // that is not ascending.
    for (size_t i = 1; i <= last; ++i) {
        if (t < times[i]) {
            index = unsigned(i - 1);
            fraction = (t - times[i - 1]) / (times[i] - times[i - 1]);
            return;
        }
    }
    index = unsigned(last);  // not reached; keeps the outputs defined for NaN times
}

void zj_D3DXAnimTrack::evaluate(double t) {
    zj_Matrix r, s, p;
    unsigned index = 0;
    double fraction = 0.0;

    // Every findKey path writes index and resets fraction, so the same two variables can be reused
    // for all three kinds.
    findKey(t, rotationTimes, index, fraction);
    if (index != kNoKey) {
        zj_Quaternion q = size_t(index) + 1 >= rotationKeys.size()
                              ? rotationKeys[index]
                              : zj_slerp(rotationKeys[index], rotationKeys[index + 1], fraction);
        r.setAngle(q.getAngle());
    }
    findKey(t, scaleTimes, index, fraction);
    if (index != kNoKey) s.setScaling(blendVectors(scaleKeys, index, fraction));
    findKey(t, positionTimes, index, fraction);
    if (index != kNoKey) p.setTranslation(blendVectors(positionKeys, index, fraction));

    matrix = p;
    matrix *= r;
    matrix *= s;
}
