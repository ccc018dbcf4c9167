#include "core/zj_Plane.h"

#include <cmath>

#include "core/detail/zj_ColumnMatrix.h"
#include "core/zj_HVector.h"
#include "core/zj_Matrix.h"

namespace {

// The unit vector of v, or the zero vector when v cannot be normalized.
zj_Vector unitOrZero(const zj_Vector& v) {
    zj_Vector u(v);
    if (!u.normalize()) u.set(0, 0, 0);
    return u;
}

// The system of the two crossing tests: columns d1, d2 and the unit normal n of the two
// directions. n never lies in their plane, so the third coordinate of a solution is the
// distance between the lines; parallel directions leave n zero and the matrix singular.
inline zj_Matrix crossingSystem(const zj_Vector& d1, const zj_Vector& d2) {
    zj_Vector n = zj_crossProduct(d1, d2);
    double nn = n.squaredLength();
    if (nn > 0) n /= std::sqrt(nn);
    return zj_detail::columnMatrix(d1, d2, n);
}

// M . (v, 1), x, y, z.
zj_Vector apply(const zj_Matrix& m, const zj_Vector& v) { return (m * zj_HVector(v, 1)).getVector(); }

}  // namespace

bool zj_isCollinear(const zj_Vector& a, const zj_Vector& b, const zj_Vector& c) {
    return zj_crossProduct(c - a, c - b).squaredLength() < 1e-8;
}

bool zj_isPointOnSegment(const zj_Vector& p, const zj_Vector& q, const zj_Vector& r, bool endResult) {
    if (r == p || r == q) return endResult;
    return zj_dotProduct(unitOrZero(r - p), unitOrZero(r - q)) < -0.99999999;
}

bool zj_isSegmentCrossing(const zj_Vector& p1, const zj_Vector& p2, const zj_Vector& q1, const zj_Vector& q2,
                          bool closed) {
    if (closed && (p1 == q1 || p1 == q2 || p2 == q1 || p2 == q2)) return true;

    // Solve p1 + s (p2 - p1) + u n = q1 + t (q2 - q1): crossing segments are found in every
    // plane, and u is the distance between the two lines.
    zj_Matrix m = crossingSystem(p2 - p1, q1 - q2);
    if (m.inverse()) {
        zj_Vector stu = apply(m, q1 - p1);
        double s = stu.x, t = stu.y, u = stu.z;
        if (std::fabs(u) > 1e-8) return false;
        if (closed) return -1e-8 < s && s < 1.00000001 && -1e-8 < t && t < 1.00000001;
        return 1e-8 < s && s < 0.99999999 && 1e-8 < t && t < 0.99999999;
    }

    // Parallel or collinear: only q1 and q2 are tested against p1p2.
    double e = zj_dotProduct(unitOrZero(p1 - q1), unitOrZero(p2 - q1));
    if (e < -0.99999999) return true;
    if (e >= 0.99999999) return zj_dotProduct(unitOrZero(p1 - q2), unitOrZero(p2 - q2)) < -0.99999999;
    return false;
}

bool zj_isLineCrossing(const zj_Vector& a, const zj_Vector& b, const zj_Vector& c, const zj_Vector& d) {
    // Solve a + s (b - a) + u n = c + t (d - c): u, the distance between the lines, tells
    // skew lines from lines that meet.
    zj_Matrix m = crossingSystem(b - a, c - d);
    if (m.inverse()) return std::fabs(apply(m, c - a).z) <= 1e-8;
    return zj_isCollinear(a, b, c);
}

double zj_getCosine(zj_Vector a, zj_Vector b) {
    if (!a.normalize() || !b.normalize()) return 0;
    return zj_dotProduct(a, b);
}

zj_Plane::zj_Plane()
    : zj_BaseObject(ZJ_PLANE), basePos(0, 0, 0), U(1, 0, 0), V(0, 1, 0), N(0, 0, 1), originDistance(0),
      originDistanceValid(false) {}

bool zj_Plane::setPosNormal(const zj_Vector& base, const zj_Vector& normal) {
    zj_Vector n(normal);
    if (!n.normalize()) return false;
    basePos = base;
    N = n;
    if (std::fabs(N.z) > 0.99999999) {
        U.set(1, 0, 0);
        if (N.z > 0) {
            V.set(0, 1, 0);
            N.set(0, 0, 1);
        } else {
            V.set(0, -1, 0);
            N.set(0, 0, -1);
        }
    } else {
        U = zj_crossProduct(N, zj_Vector(N.x, N.y, N.z + 1));
        U.normalize();
        V = zj_crossProduct(N, U);
        V.normalize();
    }
    originDistanceValid = false;
    return true;
}

bool zj_Plane::setPosUV(const zj_Vector& base, const zj_Vector& u, const zj_Vector& v) {
    if (zj_crossProduct(u, v).squaredLength() < 1e-8) return false;
    zj_Vector nu(u);
    nu.normalize();
    zj_Vector nv = v - nu * zj_dotProduct(v, nu);
    nv.normalize();
    basePos = base;
    U = nu;
    V = nv;
    N = zj_crossProduct(U, V);
    originDistanceValid = false;
    return true;
}

bool zj_Plane::set3Points(const zj_Vector& p0, const zj_Vector& p1, const zj_Vector& p2) {
    return setPosUV(p0, p1 - p0, p2 - p0);
}

double zj_Plane::getDistance(const zj_Vector& p) const { return std::fabs(zj_dotProduct(p - basePos, N)); }

void zj_Plane::fillOriginDistance() const {
    if (originDistanceValid) return;
    originDistance = zj_dotProduct(basePos, N);
    originDistanceValid = true;
}

double zj_Plane::getOriginDistance() const {
    fillOriginDistance();
    return std::fabs(originDistance);
}

zj_Vector zj_Plane::getPoint(double s, double t) const { return basePos + U * s + V * t; }

bool zj_Plane::isParallel(const zj_Vector& v) const { return std::fabs(zj_dotProduct(N, v)) < 1e-8; }

bool zj_Plane::isPerpendicular(const zj_Vector& v) const {
    return zj_crossProduct(N, v).squaredLength() < 1e-8;
}

bool zj_Plane::isParallel(const zj_Plane& plane) const {
    return zj_crossProduct(N, plane.N).squaredLength() < 1e-8;
}

bool zj_Plane::isPerpendicular(const zj_Plane& plane) const {
    return std::fabs(zj_dotProduct(N, plane.N)) < 1e-8;
}

bool zj_Plane::intersectLine(const zj_Vector& p, const zj_Vector& q, double& t) const {
    zj_Vector dir = q - p;
    double nd = zj_dotProduct(N, dir);
    if (std::fabs(nd) < 1e-8) return false;
    fillOriginDistance();
    t = (originDistance - zj_dotProduct(N, p)) / nd;
    return true;
}

bool zj_Plane::intersectLine(const zj_Vector& p, const zj_Vector& q, zj_Vector& point) const {
    double t;
    if (!intersectLine(p, q, t)) return false;
    point = p * (1 - t) + q * t;
    return true;
}

bool zj_Plane::intersectLineUV(const zj_Vector& p, const zj_Vector& q, zj_Vector& point, double& t, double& s,
                               double& u) const {
    zj_Vector c = p - q;
    if (std::fabs(zj_dotProduct(N, c)) < 1e-8) return false;
    zj_Matrix m = zj_detail::columnMatrix(U, V, c);
    if (!m.inverse()) return false;
    zj_Vector sut = apply(m, p - basePos);
    s = sut.x;
    u = sut.y;
    t = sut.z;
    point = p * (1 - t) + q * t;
    return true;
}

bool zj_Plane::intersectLineUV(const zj_Vector& p, const zj_Vector& q, double& s, double& u) const {
    zj_Vector point;
    double t;
    return intersectLineUV(p, q, point, t, s, u);
}
