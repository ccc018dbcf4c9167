#pragma once

#include "core/zj_BaseObject.h"
#include "core/zj_Vector.h"

// Tolerance tests on points and segments; the face-loop tessellation relies on them.

// True when |(c - a) x (c - b)|^2 < 1e-8.
bool zj_isCollinear(const zj_Vector& a, const zj_Vector& b, const zj_Vector& c);

// endResult when r coincides with p or q (squared distance below 1e-12); otherwise true
// when r lies strictly between p and q (unit(r - p) . unit(r - q) < -0.99999999).
bool zj_isPointOnSegment(const zj_Vector& p, const zj_Vector& q, const zj_Vector& r, bool endResult);

// Whether segments p1p2 and q1q2 meet. `closed` counts shared end points and touching ends
// (parameters within [-1e-8, 1.00000001]); open mode wants both parameters strictly inside
// (1e-8, 0.99999999). Lines further apart than 1e-8 do not meet. For collinear segments
// only the end points of q1q2 are tested against p1p2; callers that need the other way
// round add zj_isPointOnSegment for the ends of p1p2.
bool zj_isSegmentCrossing(const zj_Vector& p1, const zj_Vector& p2, const zj_Vector& q1, const zj_Vector& q2,
                          bool closed);

// Whether the line through a and b meets the line through c and d: for directions that are
// not parallel, true when the lines come within 1e-8 of each other (false for skew lines);
// for parallel directions, zj_isCollinear(a, b, c), so only collinear lines meet.
bool zj_isLineCrossing(const zj_Vector& a, const zj_Vector& b, const zj_Vector& c, const zj_Vector& d);

// unit(a) . unit(b); 0 when either cannot be normalized (squared length below 1e-12).
double zj_getCosine(zj_Vector a, zj_Vector b);

// A plane with an in-plane frame: base point, unit axes U and V, unit normal N = U x V.
// Setters refuse degenerate input (false, plane unchanged); out arguments are written only
// on success.
class zj_Plane : public zj_BaseObject {
public:
    zj_Plane();

    // False when the normal is zero (squared length below 1e-12). A normal within
    // 0.99999999 of +-z gets U = (1, 0, 0) and V = (0, +-1, 0) exactly.
    bool setPosNormal(const zj_Vector& base, const zj_Vector& normal);
    // False when |u x v|^2 < 1e-8; V is v made perpendicular to U.
    bool setPosUV(const zj_Vector& base, const zj_Vector& u, const zj_Vector& v);
    // The plane through three points, p0 its base; false when they are collinear.
    bool set3Points(const zj_Vector& p0, const zj_Vector& p1, const zj_Vector& p2);

    zj_Vector getBasePos() const { return basePos; }
    zj_Vector getU() const { return U; }
    zj_Vector getV() const { return V; }
    zj_Vector getNormal() const { return N; }

    // |(p - base) . N|.
    double getDistance(const zj_Vector& p) const;
    // |base . N|, from a cache refilled after every change of the plane.
    double getOriginDistance() const;
    // base + s U + t V.
    zj_Vector getPoint(double s, double t) const;

    // |N . v| < 1e-8: v lies along the plane.
    bool isParallel(const zj_Vector& v) const;
    // |N x v|^2 < 1e-8: v lies along the normal.
    bool isPerpendicular(const zj_Vector& v) const;
    bool isParallel(const zj_Plane& plane) const;
    bool isPerpendicular(const zj_Plane& plane) const;

    // Where the line through p and q meets the plane, as the parameter t of (1 - t) p + t q
    // (t = 0 is p, t = 1 is q) or as the point itself. False when the line is parallel to
    // the plane (|N . (q - p)| < 1e-8).
    bool intersectLine(const zj_Vector& p, const zj_Vector& q, double& t) const;
    bool intersectLine(const zj_Vector& p, const zj_Vector& q, zj_Vector& point) const;
    // The meeting point, its line parameter t and its plane coordinates s (along U) and
    // u (along V).
    bool intersectLineUV(const zj_Vector& p, const zj_Vector& q, zj_Vector& point, double& t, double& s,
                         double& u) const;
    bool intersectLineUV(const zj_Vector& p, const zj_Vector& q, double& s, double& u) const;

private:
    void fillOriginDistance() const;

    zj_Vector basePos;
    zj_Vector U;
    zj_Vector V;
    zj_Vector N;
    mutable double originDistance;
    mutable bool originDistanceValid;
};
