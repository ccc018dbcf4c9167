#pragma once

#include "core/zj_Angle.h"
#include "core/zj_Matrix.h"
#include "core/zj_Vector.h"

// Scalar s plus vector part v. A rotation by theta about a unit axis n is
// (cos theta/2, n sin theta/2). A default-constructed quaternion is all zero, not the
// identity; init() sets the identity.
//
// Several operations return a reference to one result object private to that operation,
// which its next call overwrites: getInverse, getConjugate, unary minus, getAngle,
// getMatrix, zj_lerp, zj_slerp, VectorToHeadPitch and vectorsToAngle. Copy at once.
class zj_Quaternion {
public:
    double s;
    zj_Vector v;

    zj_Quaternion() : s(0), v(0, 0, 0) {}
    zj_Quaternion(double s, double x, double y, double z) : s(s), v(x, y, z) {}
    zj_Quaternion(double s, const zj_Vector& v) : s(s), v(v) {}
    zj_Quaternion(const zj_Quaternion&) = default;
    zj_Quaternion& operator=(const zj_Quaternion&) = default;

    void set(double ns, double x, double y, double z) {
        s = ns;
        v.set(x, y, z);
    }
    void set(double ns, const zj_Vector& nv) {
        s = ns;
        v = nv;
    }
    void init() {
        s = 1;
        v.set(0, 0, 0);
    }

    // The rotation by theta (radians) about the axis; an axis shorter than 1e-12 changes
    // nothing.
    void setRotation(double theta, const zj_Vector& axis);
    void setRotation(double theta, double x, double y, double z) { setRotation(theta, zj_Vector(x, y, z)); }

    double squaredNorm() const { return s * s + v.squaredLength(); }
    double norm() const;
    // False, unchanged, when the squared norm is below 1e-12.
    bool normalize();
    // v := -v.
    void conjugate() { v.set(-v.x, -v.y, -v.z); }
    // False, unchanged, when the squared norm is below 1e-12.
    bool inverse();
    // (s / n^2, -v / n^2); a plain copy when n^2 is below 1e-12.
    const zj_Quaternion& getInverse() const;
    const zj_Quaternion& getConjugate() const;
    const zj_Quaternion& operator-() const;

    zj_Quaternion& operator+=(const zj_Quaternion& r) {
        s += r.s;
        v += r.v;
        return *this;
    }
    zj_Quaternion& operator-=(const zj_Quaternion& r) {
        s -= r.s;
        v -= r.v;
        return *this;
    }
    zj_Quaternion& operator*=(double d) {
        s *= d;
        v *= d;
        return *this;
    }
    // No zero test.
    zj_Quaternion& operator/=(double d) {
        s /= d;
        v /= d;
        return *this;
    }
    // q := q . r (Hamilton product).
    zj_Quaternion& operator*=(const zj_Quaternion& r);

    // q := qY(-head) . qX(pitch) . qZ(-bank), the rotation of zj_Angle.
    void setAngle(double head, double pitch, double bank);
    void setAngle(const zj_Angle& a) { setAngle(a.head, a.pitch, a.bank); }
    // The head-pitch-bank angle of the rotation of a normalized copy.
    const zj_Angle& getAngle() const;
    // Identity, then setAngle of getAngle().
    const zj_Matrix& getMatrix() const;

    // Head and pitch of a direction, bank 0. A zero direction reports "Zero Vector Error."
    // and gives (0, 0, 0).
    static const zj_Angle& VectorToHeadPitch(const zj_Vector& direction);
    // Head and pitch of the direction, bank from the up vector turned back into the frame
    // of zero head and pitch.
    static const zj_Angle& vectorsToAngle(const zj_Vector& direction, const zj_Vector& up);
};

// Equal when |s - s'| < 1e-12 and the vector parts are equal (squared distance < 1e-12).
bool operator==(const zj_Quaternion& q, const zj_Quaternion& r);
bool operator!=(const zj_Quaternion& q, const zj_Quaternion& r);

// Hamilton product: (s s' - v.v', s v' + s' v + v x v').
zj_Quaternion operator*(const zj_Quaternion& q, const zj_Quaternion& r);
// (s^2 - |v|^2) p + 2 s (v x p) + 2 (v.p) v: p rotated by q when q is a unit quaternion.
zj_Vector operator*(const zj_Quaternion& q, const zj_Vector& p);
zj_Quaternion operator+(const zj_Quaternion& q, const zj_Quaternion& r);
zj_Quaternion operator-(const zj_Quaternion& q, const zj_Quaternion& r);
zj_Quaternion operator*(const zj_Quaternion& q, double d);
zj_Quaternion operator*(double d, const zj_Quaternion& q);
zj_Quaternion operator/(const zj_Quaternion& q, double d);

double zj_dotProduct(const zj_Quaternion& q, const zj_Quaternion& r);

// Normalized (1 - t) q1 + t q2; a result too short to normalize is returned as it is.
const zj_Quaternion& zj_lerp(const zj_Quaternion& q1, const zj_Quaternion& q2, double t);
// Spherical interpolation the shorter way (q2 is negated when q1 . q2 < 0) between the
// normalized pair. q1 == q2 or q1 == -q2 gives an unchanged copy of q1. t outside [0, 1]
// extrapolates along the same arc.
const zj_Quaternion& zj_slerp(const zj_Quaternion& q1, const zj_Quaternion& q2, double t);
