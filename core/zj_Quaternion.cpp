/*
 * Implements quaternion arithmetic and the conversions between quaternions, head-pitch-bank angles
 * and matrices. Rotations are built with setRotation and combined with the Hamilton product.
 * getAngle rotates the forward vector (0, 0, -1) and the up vector (0, 1, 0) by a normalized copy
 * and passes both to vectorsToAngle, and getMatrix is built from that angle. Functions that return
 * references write into a function-local static, so two calls of the same function in one
 * expression overwrite each other.
 */
#include "core/zj_Quaternion.h"

#include <algorithm>
#include <cmath>

#include "core/detail/zj_HeadPitch.h"
#include "core/zj_ErrorLog.h"

namespace {

// Returns by value, so the products built from it do not share any static result.
zj_Quaternion rotation(double theta, double x, double y, double z) {
    zj_Quaternion q;
    q.setRotation(theta, x, y, z);
    return q;
}

}  // namespace

void zj_Quaternion::setRotation(double theta, const zj_Vector& axis) {
    double len = axis.length();
    if (len < 1e-12) return;
    s = std::cos(theta / 2);
    // Dividing by len normalizes the axis: theta = pi with axis (0, 0, 2) gives s = cos(pi/2),
    // about 0, and v = (0, 0, 1).
    v = axis * (std::sin(theta / 2) / len);
}

double zj_Quaternion::norm() const { return std::sqrt(squaredNorm()); }

bool zj_Quaternion::normalize() {
    double n2 = squaredNorm();
    if (n2 < 1e-12) return false;
    double n = std::sqrt(n2);
    s /= n;
    v /= n;
    return true;
}

bool zj_Quaternion::inverse() {
    double n2 = squaredNorm();
    if (n2 < 1e-12) return false;
    // The conjugate divided by the squared norm: (2, 0, 0, 0) has n2 = 4 and becomes (0.5, 0, 0,
    // 0).
    s /= n2;
    v.set(-v.x / n2, -v.y / n2, -v.z / n2);
    return true;
}

const zj_Quaternion& zj_Quaternion::getInverse() const {
    static zj_Quaternion result;
    result = *this;
    result.inverse();
    return result;
}

const zj_Quaternion& zj_Quaternion::getConjugate() const {
    static zj_Quaternion result;
    result.set(s, -v.x, -v.y, -v.z);
    return result;
}

const zj_Quaternion& zj_Quaternion::operator-() const {
    static zj_Quaternion result;
    result.set(-s, -v.x, -v.y, -v.z);
    return result;
}

zj_Quaternion& zj_Quaternion::operator*=(const zj_Quaternion& r) {
    *this = *this * r;
    return *this;
}

void zj_Quaternion::setAngle(double head, double pitch, double bank) {
    *this = rotation(-head, 0, 1, 0) * rotation(pitch, 1, 0, 0) * rotation(-bank, 0, 0, 1);
}

const zj_Angle& zj_Quaternion::getAngle() const {
    static zj_Angle result;
    zj_Quaternion n(*this);
    // The vector product scales by the squared norm, so the copy is normalized first. A zero
    // quaternion stays zero and gives a zero direction, which VectorToHeadPitch reports.
    n.normalize();
    zj_Vector direction = n * zj_Vector(0, 0, -1);
    zj_Vector up = n * zj_Vector(0, 1, 0);
    result = vectorsToAngle(direction, up);
    return result;
}

const zj_Matrix& zj_Quaternion::getMatrix() const {
    static zj_Matrix result;
    zj_Quaternion n(*this);
    n.normalize();
    zj_Angle a = n.getAngle();
    result.init();
    result.setAngle(a);
    return result;
}

const zj_Angle& zj_Quaternion::VectorToHeadPitch(const zj_Vector& direction) {
    static zj_Angle result;
    double head, pitch;
    if (!zj_detail::headPitchOf(direction, head, pitch)) {
        zj_reportError("zj_Quaternion", "VectorToHeadPitch", 1, "Zero Vector Error.");
        result.set(0, 0, 0);
        return result;
    }
    result.set(head, pitch, 0);
    return result;
}

const zj_Angle& zj_Quaternion::vectorsToAngle(const zj_Vector& direction, const zj_Vector& up) {
    static zj_Angle result;
    zj_Angle hp = VectorToHeadPitch(direction);
    // The rightmost factor acts first: the head is undone about y, then the pitch about x, which
    // brings the direction onto (0, 0, -1). The bank is taken from the x and y components of the
    // up vector that remains.
    zj_Vector u = (rotation(-hp.pitch, 1, 0, 0) * rotation(hp.head, 0, 1, 0)) * up;
    result.set(hp.head, hp.pitch, zj_detail::quadrantAngle(u.x, u.y, 1e-12));
    return result;
}

bool operator==(const zj_Quaternion& q, const zj_Quaternion& r) {
    return std::fabs(q.s - r.s) < 1e-12 && q.v == r.v;
}

bool operator!=(const zj_Quaternion& q, const zj_Quaternion& r) { return !(q == r); }

zj_Quaternion operator*(const zj_Quaternion& q, const zj_Quaternion& r) {
    return zj_Quaternion(q.s * r.s - zj_dotProduct(q.v, r.v),
                         r.v * q.s + q.v * r.s + zj_crossProduct(q.v, r.v));
}

zj_Vector operator*(const zj_Quaternion& q, const zj_Vector& p) {
    return p * (q.s * q.s - q.v.squaredLength()) + zj_crossProduct(q.v, p) * (2 * q.s) +
           q.v * (2 * zj_dotProduct(q.v, p));
}

zj_Quaternion operator+(const zj_Quaternion& q, const zj_Quaternion& r) {
    return zj_Quaternion(q.s + r.s, q.v + r.v);
}

zj_Quaternion operator-(const zj_Quaternion& q, const zj_Quaternion& r) {
    return zj_Quaternion(q.s - r.s, q.v - r.v);
}

zj_Quaternion operator*(const zj_Quaternion& q, double d) { return zj_Quaternion(q.s * d, q.v * d); }
zj_Quaternion operator*(double d, const zj_Quaternion& q) { return zj_Quaternion(q.s * d, q.v * d); }
zj_Quaternion operator/(const zj_Quaternion& q, double d) { return zj_Quaternion(q.s / d, q.v / d); }

double zj_dotProduct(const zj_Quaternion& q, const zj_Quaternion& r) {
    return q.s * r.s + zj_dotProduct(q.v, r.v);
}

const zj_Quaternion& zj_lerp(const zj_Quaternion& q1, const zj_Quaternion& q2, double t) {
    static zj_Quaternion result;
    // A blend is shorter than unit length: (1, 0, 0, 0) and (0, 1, 0, 0) at t = 0.5 give (0.5,
    // 0.5, 0, 0), which normalizes to about (0.7071, 0.7071, 0, 0).
    result = (1 - t) * q1 + t * q2;
    result.normalize();
    return result;
}

const zj_Quaternion& zj_slerp(const zj_Quaternion& q1, const zj_Quaternion& q2, double t) {
    static zj_Quaternion result;
    // This early return gives q1 as passed in, without normalizing it, unlike the other paths.
    if (q1 == q2 || q1 == -q2) {
        result = q1;
        return result;
    }
    zj_Quaternion a(q1);
    zj_Quaternion b(q2);
    // q and -q stand for the same rotation; flipping keeps the dot product at or above 0, so theta
    // stays within [0, pi/2].
    if (zj_dotProduct(q1, q2) < 0) b = -q2;
    a.normalize();
    b.normalize();
    // Clamped because rounding after normalization can push the dot product slightly above 1,
    // where acos gives NaN.
    double d = std::clamp(zj_dotProduct(a, b), -1.0, 1.0);
    double theta = std::acos(d);
    double sinTheta = std::sin(theta);
    // Because the dot product is at least 0, sinTheta near 0 only happens when theta is near 0,
    // that is, when the pair is almost identical.
    if (std::fabs(sinTheta) < 1e-12) {
        // The normalized, sign-corrected pair: two opposite arguments of different norm
        // would otherwise cancel to the zero quaternion.
        result = zj_lerp(a, b, t);
        return result;
    }
    // For a unit pair the weights keep unit length: theta = pi/2 at t = 0.5 weights each by
    // sin(pi/4), about 0.7071.
    result = (std::sin((1 - t) * theta) / sinTheta) * a + (std::sin(t * theta) / sinTheta) * b;
    return result;
}
