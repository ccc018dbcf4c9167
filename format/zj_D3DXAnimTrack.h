#pragma once

#include <string>
#include <vector>

#include "core/zj_Matrix.h"
#include "core/zj_Quaternion.h"
#include "core/zj_Vector.h"

// The animation of one .x frame: rotation, scale and position keys, each kind with its own
// ascending key times, and the matrix evaluated at the last requested time. Times are in the
// caller's unit: file ticks for tracks read from a .x file, milliseconds for tracks made from
// a BVH motion.
class zj_D3DXAnimTrack {
public:
    // findKey's index for an empty time list (all bits set).
    static constexpr unsigned kNoKey = ~0u;

    zj_D3DXAnimTrack() = default;
    ~zj_D3DXAnimTrack() = default;

    std::string getName() const { return name; }
    void setName(const std::string& n) { name = n; }

    // A negative n changes nothing; otherwise the times and keys of that kind get n entries
    // (new times 0.0, new rotations the all-zero quaternion, new vectors zero). The caller
    // bounds n: it comes from a file.
    void resizeRotationKeys(int n);
    void resizeScaleKeys(int n);
    void resizePositionKeys(int n);
    int getRotationKeyCount() const { return int(rotationTimes.size()); }
    int getScaleKeyCount() const { return int(scaleTimes.size()); }
    int getPositionKeyCount() const { return int(positionTimes.size()); }

    // Stored when 0 <= i < count of that kind, ignored otherwise.
    void setRotationTime(int i, double t);
    void setScaleTime(int i, double t);
    void setPositionTime(int i, double t);
    void setRotationKey(int i, const zj_Quaternion& q);
    void setScaleKey(int i, const zj_Vector& s);
    void setPositionKey(int i, const zj_Vector& p);

    // -1.0, the all-zero quaternion or the zero vector outside the range.
    double getRotationTime(int i) const;
    double getScaleTime(int i) const;
    double getPositionTime(int i) const;
    zj_Quaternion getRotationKey(int i) const;
    zj_Vector getScaleKey(int i) const;
    zj_Vector getPositionKey(int i) const;

    // The common first key time of the three kinds (an empty kind counts as -1.0); -1.0 when
    // the scale or position start differs from the rotation start by more than 1e-8.
    double getStartTime() const;

    // The key at or before t and the fraction toward the next one. Empty list: kNoKey and 0.
    // Before the first key (within 1e-8) the first key, at or after the last one the last
    // key, each with fraction 0.
    static void findKey(double t, const std::vector<double>& times, unsigned& index, double& fraction);

    // matrix := T(position) . R(rotation) . S(scale) at t; a kind without keys contributes
    // the identity.
    void evaluate(double t);
    zj_Matrix getMatrix() const { return matrix; }
    const zj_Matrix& currentMatrix() const { return matrix; }

private:
    std::string name;
    std::vector<double> rotationTimes, scaleTimes, positionTimes;
    std::vector<zj_Quaternion> rotationKeys;
    std::vector<zj_Vector> scaleKeys;
    std::vector<zj_Vector> positionKeys;
    zj_Matrix matrix;
};
