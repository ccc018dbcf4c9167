/*
 * Implements the overlap tests and the contact time of moving bounding spheres. It works in the
 * frame of the first sphere, where the second sphere moves along p0 + t m.
 */
#include "core/zj_BoundingSphere.h"

#include <cmath>

namespace {

constexpr double kTolerance = 1e-8;

double dot(const zj_Vector& a, const zj_Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

zj_Vector minus(const zj_Vector& a, const zj_Vector& b) { return zj_Vector(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace

void zj_BoundingSphere::setRadius(double r) { radius = r < -kTolerance ? 0.0 : r; }

bool zj_BoundingSphere::isOverlapping(const zj_BoundingSphere& other) const {
    const double sum = radius + other.radius;
    const zj_Vector d = minus(other.center, center);
    return dot(d, d) <= sum * sum;
}

bool zj_BoundingSphere::isSweptOverlapping(const zj_BoundingSphere& other) const {
    if (isOverlapping(other)) return true;
    const double sum = radius + other.radius;
    const zj_Vector p0 = minus(other.center, center);
    // m is the relative displacement, B's motion minus A's: subtracting p0 = B - A from B_end -
    // A_end leaves exactly that.
    const zj_Vector m = minus(minus(other.endCenter, endCenter), p0);
    const double mm = dot(m, m);
    if (mm < kTolerance) return false;
    const double mp = dot(m, p0);
    // The squared distance from A to the line is |p0|^2 - (m.p0)^2 / |m|^2.
    return sum * sum >= dot(p0, p0) - mp * mp / mm;
}

double zj_BoundingSphere::getContactTime(const zj_BoundingSphere& other) const {
    const double sum = radius + other.radius;
    const zj_Vector p0 = minus(other.center, center);
    const zj_Vector m = minus(minus(other.endCenter, endCenter), p0);
    const double a = dot(m, m);
    if (a < kTolerance) return 0.0;
    const double b = dot(m, p0);
    const double discriminant = b * b - (dot(p0, p0) - sum * sum) * a;
    // The line never comes within the radius sum: no root, and no contact.
    if (discriminant < 0.0) return 0.0;
    // Example: A is fixed at the origin and B moves from (5,0,0) to (1,0,0), radii 1. Then a = 16,
    // b = -20, the discriminant is 64 and t = 0.75, where B is at x = 2.
    return (-b - std::sqrt(discriminant)) / a;
}
