/*
 * Keeps an object's placement consistent: a position, a direction and an up vector as homogeneous
 * vectors, plus a head-pitch-bank angle and four scales. Each mutator changes either the vectors
 * or the angle, then calls rebuildMatrix. With true, rebuildMatrix first recomputes the angle from
 * the vectors; in every case it rebuilds placement = T(position) . R(angle). Rotations build a
 * core matrix, conjugate it into the own frame for the lo kinds, and apply it to the position and,
 * for the WithVec kinds, to both vectors. Scales never enter placement; only getMatrix applies
 * them.
 */
#include "core/zj_MatrixAdmin.h"

#include <cmath>

#include "core/detail/zj_HeadPitch.h"
#include "core/zj_ErrorLog.h"

namespace {

const char* const kClass = "zj_MatrixAdmin";

// 1e-8 is the floor for storing a scale; the scale mode uses the tighter 1e-12 only to compare
// scales with 1.
bool isZeroScale(double s) { return std::fabs(s) < 1e-8; }

void reportZeroScale(const char* method, int code) {
    zj_reportError(kClass, method, code, "Zero Scale Error.");
}

zj_OrthoMatrix translation(const zj_Vector& t) {
    zj_OrthoMatrix m;
    m.setTranslation(t);
    return m;
}

// T(o) . R_axis(theta) . T(-o): the rotation about the coordinate axis through o.
zj_OrthoMatrix axisRotationThrough(const zj_Vector& o, int axis, double theta) {
    zj_OrthoMatrix r;
    r.setRotation(theta, axis);
    // Example: axis 2, o = (1, 0, 0), theta = pi/2: the point (2, 0, 0) shifts to (1, 0, 0), turns
    // to (0, 1, 0), then shifts back to (1, 1, 0).
    return translation(o) * r * translation(zj_Vector(-o.x, -o.y, -o.z));
}

}  // namespace

// The position starts as a point with w = 1, and direction and up as directions with w = 0, so
// matrix products translate only the position.
zj_MatrixAdmin::zj_MatrixAdmin(int objectType)
    : zj_BaseObject(objectType), position(zj_Vector(0, 0, 0), 1), direction(zj_Vector(0, 0, -1), 0),
      upVector(zj_Vector(0, 1, 0), 0), angle(0, 0, 0), scale(1), xScale(1), yScale(1), zScale(1),
      scaleMode(false) {
    // true: the angle is derived from the initial vectors instead of being taken from its
    // initializer.
    rebuildMatrix(true);
}

zj_Matrix zj_MatrixAdmin::getMatrix() const {
    // The scale sits on the right, so it acts on a vertex before rotation and translation; each
    // axis factor is the uniform scale times that axis scale, e.g. 2 and 3 give 6.
    zj_Matrix m(placement);
    if (scaleMode) {
        zj_Matrix s;
        s.setScaling(scale * xScale, scale * yScale, scale * zScale);
        m *= s;
    }
    return m;
}

// Uses the general inverse because a scaled matrix is not rigid; when that inverse fails,
// getInverse returns the copy uninverted.
zj_Matrix zj_MatrixAdmin::getInvMatrix() const { return getMatrix().getInverse(); }

double zj_MatrixAdmin::getScale(int axis) const {
    switch (axis) {
    case 0: return xScale;
    case 1: return yScale;
    case 2: return zScale;
    default: return 0;
    }
}

double* zj_MatrixAdmin::axisScale(int axis) {
    switch (axis) {
    case 0: return &xScale;
    case 1: return &yScale;
    case 2: return &zScale;
    default: return nullptr;
    }
}

// The scale setters differ only in the values they try: a candidate below 1e-8 in magnitude is
// refused, and an accepted change updates the scale mode and rebuilds the matrix. A null
// target (no such axis) stores nothing and fails after the zero test, without a report.
bool zj_MatrixAdmin::storeScale(const char* method, int code, double* target, double value) {
    if (isZeroScale(value)) {
        reportZeroScale(method, code);
        return false;
    }
    if (!target) return false;
    *target = value;
    scalesChanged();
    return true;
}

bool zj_MatrixAdmin::storeAxisScales(const char* method, double x, double y, double z) {
    // All three values are tested before any is stored, so one refused value leaves all three
    // scales unchanged.
    if (isZeroScale(x) || isZeroScale(y) || isZeroScale(z)) {
        reportZeroScale(method, 3);
        return false;
    }
    xScale = x;
    yScale = y;
    zScale = z;
    scalesChanged();
    return true;
}

void zj_MatrixAdmin::scalesChanged() {
    // No vector changed, so false keeps the current angle.
    updateScaleMode();
    rebuildMatrix(false);
}

bool zj_MatrixAdmin::setScale(double s) { return storeScale("setScale", 1, &scale, s); }

bool zj_MatrixAdmin::setScale(double s, int axis) { return storeScale("setScale", 2, axisScale(axis), s); }

bool zj_MatrixAdmin::setScale(double x, double y, double z) { return storeAxisScales("setScale", x, y, z); }

// The product is tested: scale 2 with s = 0.5 stores 1, which can switch the scale mode off.
bool zj_MatrixAdmin::prdScale(double s) { return storeScale("prdScale", 1, &scale, s * scale); }

bool zj_MatrixAdmin::prdScale(double s, int axis) {
    double* target = axisScale(axis);
    // Unlike setScale(s, axis), an invalid axis is refused before the zero test, so even s = 0 is
    // not reported.
    if (!target) return false;  // no axis scale to multiply
    return storeScale("prdScale", 2, target, s * *target);
}

bool zj_MatrixAdmin::prdScale(double x, double y, double z) {
    return storeAxisScales("prdScale", x * xScale, y * yScale, z * zScale);
}

void zj_MatrixAdmin::updateScaleMode() {
    // Example: scales (1, 1, 1, 1 + 1e-13) keep the mode off; any scale of -1 or 1.001 turns it
    // on.
    scaleMode = !(std::fabs(scale - 1) < 1e-12 && std::fabs(xScale - 1) < 1e-12 &&
                  std::fabs(yScale - 1) < 1e-12 && std::fabs(zScale - 1) < 1e-12);
}

void zj_MatrixAdmin::rebuildMatrix(bool recompute) {
    // The angle must be current before it becomes the rotation block; callers that changed only
    // the position, the angle or a scale pass false.
    if (recompute) vectorsToAngle();
    zj_OrthoMatrix r;
    r.setAngle(angle);
    placement = translation(position) * r;
}

void zj_MatrixAdmin::VectorToHeadPitch(zj_Angle& a, const zj_Vector& v) {
    if (!zj_detail::headPitchOf(v, a.head, a.pitch))
        zj_reportError(kClass, "VectorToHeadPitch", 1, "Zero Vector Error.");
}

void zj_MatrixAdmin::vectorsToAngle(zj_Angle& a, const zj_Vector& dir, const zj_Vector& up) {
    VectorToHeadPitch(a, dir);
    // Rx(-pitch) . Ry(head) undoes the head and pitch of R(angle), leaving the up vector turned
    // only by the bank; any z part, from an up vector not perpendicular to the direction, is
    // ignored.
    zj_Matrix rx, ry;
    rx.setRotation(-a.pitch, 0);
    ry.setRotation(a.head, 1);
    zj_HVector u = (rx * ry) * zj_HVector(up, 0);
    // If dir was zero, head and pitch keep their old values, and the bank is measured against
    // them.
    a.bank = zj_detail::quadrantAngle(u.x, u.y, 1e-8);
}

void zj_MatrixAdmin::angleToVectors(zj_Vector& dir, zj_Vector& up, const zj_Angle& a) {
    zj_OrthoMatrix r;
    r.setAngle(a);
    zj_HVector d = r * zj_HVector(zj_Vector(0, 0, -1), 0);
    zj_HVector u = r * zj_HVector(zj_Vector(0, 1, 0), 0);
    // Set through the base so that a zj_HVector keeps its w.
    dir.zj_Vector::set(d.x, d.y, d.z);
    up.zj_Vector::set(u.x, u.y, u.z);
}

zj_Vector zj_MatrixAdmin::rotateByAngle(const zj_Vector& v, const zj_Angle& a) {
    zj_OrthoMatrix r;
    r.setAngle(a);
    // w = 0, so only the rotation acts; neither the scale nor the position is involved.
    return (r * zj_HVector(v, 0)).getVector();
}

zj_OrthoMatrix zj_MatrixAdmin::lineRotationMatrix(const zj_Vector& a, const zj_Vector& b, double theta) {
    zj_Angle hp(0, 0, 0);
    // The frame R(head, pitch, 0) maps the own -z axis onto b - a.
    VectorToHeadPitch(hp, b - a);
    zj_OrthoMatrix turned, frame;
    turned.setAngle(hp.head, hp.pitch, theta);
    frame.setAngle(hp.head, hp.pitch, 0);
    // turned equals frame . Rz(-theta), so turned . frame^-1 turns by -theta about the frame's +z,
    // i.e. by +theta about b - a; the outer translations move that axis through a.
    return translation(a) * turned * frame.getInverse() * translation(zj_Vector(-a.x, -a.y, -a.z));
}

void zj_MatrixAdmin::applyRotation(RotationKind kind, const zj_OrthoMatrix& core) {
    zj_Matrix x(core);
    // Local conjugates by the scaled matrix and its general inverse, reading the point or line in
    // the scaled own frame; LocalWithVec uses the unscaled placement and its rigid inverse.
    if (kind == RotationKind::Local) {
        zj_Matrix f = getMatrix();
        x = f * core * f.getInverse();
    } else if (kind == RotationKind::LocalWithVec) {
        x = placement * core * placement.getInverse();
    }
    // The product adds column 3 scaled by w, so marking the position as a point and the vectors as
    // directions lets only the position pick up x's translation.
    position.markAsPosition();
    position *= x;
    bool withVec = kind == RotationKind::GlobalWithVec || kind == RotationKind::LocalWithVec;
    if (withVec) {
        direction.markAsDirection();
        upVector.markAsDirection();
        direction *= x;
        upVector *= x;
    }
    // Without the vectors, the angle is kept and only the position moves; with them, the angle is
    // recomputed from the turned vectors.
    rebuildMatrix(withVec);
}

bool zj_MatrixAdmin::rotateAxis(RotationKind kind, const zj_Vector& o, int axis, double theta) {
    // An axis outside 0..2 gives an identity rotation, so the call still succeeds and only
    // rebuilds.
    applyRotation(kind, axisRotationThrough(o, axis, theta));
    return true;
}

bool zj_MatrixAdmin::rotateLine(RotationKind kind, const char* method, int code, const zj_Vector& a,
                                const zj_Vector& b, double theta) {
    if (a == b) {
        zj_reportError(kClass, method, code, "Zero-Vector Defined.");
        return false;
    }
    applyRotation(kind, lineRotationMatrix(a, b, theta));
    return true;
}

// Each public rotation only picks the kind and, for lines, the method name and the code: 1 for
// vectors, 2 for six doubles.
bool zj_MatrixAdmin::glRotate(const zj_Vector& o, int axis, double theta) {
    return rotateAxis(RotationKind::Global, o, axis, theta);
}
bool zj_MatrixAdmin::glRotate(double ox, double oy, double oz, int axis, double theta) {
    return rotateAxis(RotationKind::Global, zj_Vector(ox, oy, oz), axis, theta);
}
bool zj_MatrixAdmin::glRotate(const zj_Vector& a, const zj_Vector& b, double theta) {
    return rotateLine(RotationKind::Global, "glRotate", 1, a, b, theta);
}
bool zj_MatrixAdmin::glRotate(double ax, double ay, double az, double bx, double by, double bz,
                              double theta) {
    return rotateLine(RotationKind::Global, "glRotate", 2, zj_Vector(ax, ay, az), zj_Vector(bx, by, bz),
                      theta);
}

bool zj_MatrixAdmin::loRotate(const zj_Vector& o, int axis, double theta) {
    return rotateAxis(RotationKind::Local, o, axis, theta);
}
bool zj_MatrixAdmin::loRotate(double ox, double oy, double oz, int axis, double theta) {
    return rotateAxis(RotationKind::Local, zj_Vector(ox, oy, oz), axis, theta);
}
bool zj_MatrixAdmin::loRotate(const zj_Vector& a, const zj_Vector& b, double theta) {
    return rotateLine(RotationKind::Local, "loRotate", 1, a, b, theta);
}
bool zj_MatrixAdmin::loRotate(double ax, double ay, double az, double bx, double by, double bz,
                              double theta) {
    return rotateLine(RotationKind::Local, "loRotate", 2, zj_Vector(ax, ay, az), zj_Vector(bx, by, bz),
                      theta);
}

bool zj_MatrixAdmin::glRotateWithVec(const zj_Vector& o, int axis, double theta) {
    return rotateAxis(RotationKind::GlobalWithVec, o, axis, theta);
}
bool zj_MatrixAdmin::glRotateWithVec(double ox, double oy, double oz, int axis, double theta) {
    return rotateAxis(RotationKind::GlobalWithVec, zj_Vector(ox, oy, oz), axis, theta);
}
bool zj_MatrixAdmin::glRotateWithVec(const zj_Vector& a, const zj_Vector& b, double theta) {
    return rotateLine(RotationKind::GlobalWithVec, "glRotateWithVec", 1, a, b, theta);
}
bool zj_MatrixAdmin::glRotateWithVec(double ax, double ay, double az, double bx, double by, double bz,
                                     double theta) {
    return rotateLine(RotationKind::GlobalWithVec, "glRotateWithVec", 2, zj_Vector(ax, ay, az),
                      zj_Vector(bx, by, bz), theta);
}

bool zj_MatrixAdmin::loRotateWithVec(const zj_Vector& o, int axis, double theta) {
    return rotateAxis(RotationKind::LocalWithVec, o, axis, theta);
}
bool zj_MatrixAdmin::loRotateWithVec(double ox, double oy, double oz, int axis, double theta) {
    return rotateAxis(RotationKind::LocalWithVec, zj_Vector(ox, oy, oz), axis, theta);
}
bool zj_MatrixAdmin::loRotateWithVec(const zj_Vector& a, const zj_Vector& b, double theta) {
    return rotateLine(RotationKind::LocalWithVec, "loRotateWithVec", 1, a, b, theta);
}
bool zj_MatrixAdmin::loRotateWithVec(double ax, double ay, double az, double bx, double by, double bz,
                                     double theta) {
    return rotateLine(RotationKind::LocalWithVec, "loRotateWithVec", 2, zj_Vector(ax, ay, az),
                      zj_Vector(bx, by, bz), theta);
}

// Head and pitch from d (bank kept), vectors from the angle, then a rebuild that
// recomputes the angle from them.
void zj_MatrixAdmin::focusAlong(const zj_Vector& d) {
    VectorToHeadPitch(angle, d);
    angleToVectors();
    rebuildMatrix(true);
}

bool zj_MatrixAdmin::glFocus(const zj_Vector& p) {
    // p equal to the position gives a zero direction and is refused.
    zj_Vector d = p - position.getVector();
    if (d.isZero()) {
        zj_reportError(kClass, "glFocus", 1, "Zero-Vector Defined.");
        return false;
    }
    focusAlong(d);
    return true;
}
bool zj_MatrixAdmin::glFocus(double x, double y, double z) { return glFocus(zj_Vector(x, y, z)); }

bool zj_MatrixAdmin::loFocus(const zj_Vector& p) {
    if (p.isZero()) {
        zj_reportError(kClass, "loFocus", 1, "Zero-Vector Defined.");
        return false;
    }
    // Only the angle turns p, so neither the scale nor the position affects the new direction.
    zj_Vector d = rotateByAngle(p, angle);
    zj_Vector unit(d);
    // The unit copy only tests that d can be normalized; d itself goes on unnormalized.
    if (!unit.normalize()) {
        zj_reportError(kClass, "loFocus", 2, "Vector Undefined Error.");
        return false;
    }
    focusAlong(d);
    return true;
}
bool zj_MatrixAdmin::loFocus(double x, double y, double z) { return loFocus(zj_Vector(x, y, z)); }

bool zj_MatrixAdmin::glVec(const zj_Vector& v) {
    zj_Vector unit(v);
    if (!unit.normalize()) {
        zj_reportError(kClass, "glVec", 1, "Zero-Vector Defined.");
        return false;
    }
    // rebuildMatrix(true) recomputes head and pitch from the new direction and the bank from the
    // existing up vector.
    direction.zj_Vector::set(unit.x, unit.y, unit.z);
    rebuildMatrix(true);
    return true;
}
bool zj_MatrixAdmin::glVec(double x, double y, double z) { return glVec(zj_Vector(x, y, z)); }

// The common end of glUpvec and loUpvec, given the unit candidate in the parent frame: refused
// (code 2) when it is within 0.99999999 of the direction.
bool zj_MatrixAdmin::takeUpVector(const char* method, const zj_Vector& unit) {
    // fabs refuses antiparallel as well as parallel vectors; both are unit vectors, so 0.99999999
    // means within about 1.4e-4 radians of either.
    if (std::fabs(zj_dotProduct(direction, unit)) > 0.99999999) {
        zj_reportError(kClass, method, 2, "Up Vector Parallel Error.");
        return false;
    }
    upVector.zj_Vector::set(unit.x, unit.y, unit.z);
    rebuildMatrix(true);
    return true;
}

bool zj_MatrixAdmin::glUpvec(const zj_Vector& u) {
    zj_Vector unit(u);
    if (!unit.normalize()) {
        zj_reportError(kClass, "glUpvec", 1, "Zero-Vector Defined.");
        return false;
    }
    return takeUpVector("glUpvec", unit);
}
bool zj_MatrixAdmin::glUpvec(double x, double y, double z) { return glUpvec(zj_Vector(x, y, z)); }

bool zj_MatrixAdmin::loUpvec(const zj_Vector& u) {
    // The candidate is turned into the parent frame before it is normalized.
    zj_Vector unit = rotateByAngle(u, angle);
    if (!unit.normalize()) {
        zj_reportError(kClass, "loUpvec", 1, "UpVector Undefined Error.");
        return false;
    }
    return takeUpVector("loUpvec", unit);
}
bool zj_MatrixAdmin::loUpvec(double x, double y, double z) { return loUpvec(zj_Vector(x, y, z)); }

bool zj_MatrixAdmin::glAngle(const zj_Angle& a) {
    angle = a;
    // The vectors follow from the stored angle; false keeps that angle exactly as given instead of
    // recomputing it.
    angleToVectors();
    rebuildMatrix(false);
    return true;
}
bool zj_MatrixAdmin::glAngle(double head, double pitch, double bank) {
    return glAngle(zj_Angle(head, pitch, bank));
}

bool zj_MatrixAdmin::loAngle(const zj_Angle& a) {
    zj_Vector d, u;
    // The base vectors are turned by a, then by the current angle, which gives R(old) . R(a); the
    // angle is then recomputed from them.
    angleToVectors(d, u, a);
    zj_Vector nd = rotateByAngle(d, angle);
    zj_Vector nu = rotateByAngle(u, angle);
    direction.zj_Vector::set(nd.x, nd.y, nd.z);
    upVector.zj_Vector::set(nu.x, nu.y, nu.z);
    rebuildMatrix(true);
    return true;
}
bool zj_MatrixAdmin::loAngle(double head, double pitch, double bank) {
    return loAngle(zj_Angle(head, pitch, bank));
}

bool zj_MatrixAdmin::glTranslate(const zj_Vector& v) {
    position += v;
    rebuildMatrix(false);
    return true;
}
bool zj_MatrixAdmin::glTranslate(double x, double y, double z) { return glTranslate(zj_Vector(x, y, z)); }

bool zj_MatrixAdmin::loTranslate(const zj_Vector& v) {
    // The offset is turned by the angle alone, without scale or translation.
    position += rotateByAngle(v, angle);
    rebuildMatrix(false);
    return true;
}
bool zj_MatrixAdmin::loTranslate(double x, double y, double z) { return loTranslate(zj_Vector(x, y, z)); }

bool zj_MatrixAdmin::glSetPosition(const zj_Vector& v) {
    // set(v, 1) also makes the position a point again with w = 1.
    position.set(v, 1);
    rebuildMatrix(false);
    return true;
}
bool zj_MatrixAdmin::glSetPosition(double x, double y, double z) { return glSetPosition(zj_Vector(x, y, z)); }
