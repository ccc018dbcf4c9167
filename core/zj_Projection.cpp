/*
 * Implements the projection value types: a base that records its mode and keeps the object type
 * number in step with it through setMode, a perspective whose three values pass range-checked
 * setters that report refusals to the error log, and a clip box whose six unchecked values serve
 * both frustum and ortho. Copies and assignments of the derived classes first set up their own
 * mode and kind and then take only the other object's values, so the kind chosen at construction
 * is never carried over from another object.
 */
#include "core/zj_Projection.h"

#include "core/zj_ErrorLog.h"

namespace {

// The largest field of view setFovy accepts.
constexpr double kPi = 3.14159265358979323846;

// The perspective setters: an accepted value is stored; a refused one (NaN included, since
// every test is written as a positive range) is reported with code 1 and the old one kept.
bool store(double& member, double value, bool accepted, const char* method, const char* message) {
    if (!accepted) {
        zj_reportError("zj_Perspective", method, 1, message);
        return false;
    }
    member = value;
    return true;
}

}  // namespace

// ---- zj_Projection ----

zj_Projection::zj_Projection(int mode) : zj_BaseObject(ZJ_BASE_OBJECT) { setMode(mode); }

// Only this protected constructor sets kind; the public one leaves the in-class default
// ZJ_PROJECTION_NONE, so only derived classes can be built as another kind.
zj_Projection::zj_Projection(int mode, int kind) : zj_BaseObject(ZJ_BASE_OBJECT), kind(kind) {
    setMode(mode);
}

// The number is copied from the source rather than derived from the mode, so a source whose mode
// lies outside 0 to 3 passes on whatever number it had.
zj_Projection::zj_Projection(const zj_Projection& other)
    : zj_BaseObject(other.getObjectType()), projectionMode(other.projectionMode) {}

zj_Projection& zj_Projection::operator=(const zj_Projection& other) {
    setObjectType(other.getObjectType());
    projectionMode = other.projectionMode;
    return *this;
}

void zj_Projection::setMode(int mode) {
    projectionMode = mode;
    // Mode 2 gives ZJ_PROJECTION + 2 (38 in the header's numbering); mode 7 is stored but leaves
    // the previous number in place.
    if (mode >= ZJ_PROJECTION_NONE && mode <= ZJ_PROJECTION_ORTHO) setObjectType(ZJ_PROJECTION + mode);
}

// ---- zj_Perspective ----

zj_Perspective::zj_Perspective(double fovy, double near, double far)
    : zj_Projection(ZJ_PROJECTION_PERSPECTIVE, ZJ_PROJECTION_PERSPECTIVE) {
    // The base constructor has already set mode and kind. Each argument is then checked on its
    // own: fovy 4.0 (above pi) is refused and keeps the 40-degree default, while near and far are
    // still stored.
    setAll(fovy, near, far);
}

zj_Perspective::zj_Perspective(const zj_Perspective& other)
    : zj_Projection(ZJ_PROJECTION_PERSPECTIVE, ZJ_PROJECTION_PERSPECTIVE) {
    setAll(other.fovy, other.nearPlane, other.farPlane);
}

zj_Perspective& zj_Perspective::operator=(const zj_Perspective& other) {
    // Restores the perspective mode and number in case setMode changed them on the target after
    // construction; kind is left alone.
    setMode(ZJ_PROJECTION_PERSPECTIVE);
    setAll(other.fovy, other.nearPlane, other.farPlane);
    return *this;
}

bool zj_Perspective::setFovy(double value) {
    return store(fovy, value, value > 0.0 && value <= kPi, "setFovy", "Fovy Angle Error.");
}

bool zj_Perspective::setNear(double value) {
    return store(nearPlane, value, value > 0.0, "setNear", "Near Plane Distance Error.");
}

bool zj_Perspective::setFar(double value) {
    return store(farPlane, value, value > 0.0, "setFar", "Far Plane Distance Error.");
}

bool zj_Perspective::setAll(double fovyValue, double nearValue, double farValue) {
    // Each result is kept in its own variable so that every setter runs; one expression joined by
    // && would skip near and far once fovy is refused.
    const bool a = setFovy(fovyValue);
    const bool b = setNear(nearValue);
    const bool c = setFar(farValue);
    return a && b && c;
}

// ---- zj_ClipBox, zj_Frustum, zj_Ortho ----

zj_ClipBox::zj_ClipBox(int mode, double l, double r, double b, double t, double n, double f)
    : zj_Projection(mode, mode), left(l), right(r), bottom(b), top(t), nearPlane(n), farPlane(f) {}

// No checks: left above right or a negative near is stored as given.
void zj_ClipBox::setAll(double l, double r, double b, double t, double n, double f) {
    left = l;
    right = r;
    bottom = b;
    top = t;
    nearPlane = n;
    farPlane = f;
}

zj_ClipBox::zj_ClipBox(int mode, const zj_ClipBox& other)
    : zj_ClipBox(mode, other.left, other.right, other.bottom, other.top, other.nearPlane, other.farPlane) {}

void zj_ClipBox::setAll(const zj_ClipBox& other) {
    setAll(other.left, other.right, other.bottom, other.top, other.nearPlane, other.farPlane);
}

// setMode first, so the number follows this class's mode before the values are taken.
void zj_ClipBox::assign(int mode, const zj_ClipBox& other) {
    setMode(mode);
    setAll(other);
}

zj_Frustum::zj_Frustum(double l, double r, double b, double t, double n, double f)
    : zj_ClipBox(ZJ_PROJECTION_FRUSTUM, l, r, b, t, n, f) {}

// Built through the clip-box copy constructor, so the new object gets the frustum mode and kind
// whatever the source's mode was.
zj_Frustum::zj_Frustum(const zj_Frustum& other) : zj_ClipBox(ZJ_PROJECTION_FRUSTUM, other) {}

zj_Frustum& zj_Frustum::operator=(const zj_Frustum& other) {
    assign(ZJ_PROJECTION_FRUSTUM, other);
    return *this;
}

zj_Ortho::zj_Ortho(double l, double r, double b, double t, double n, double f)
    : zj_ClipBox(ZJ_PROJECTION_ORTHO, l, r, b, t, n, f) {}

zj_Ortho::zj_Ortho(const zj_Ortho& other) : zj_ClipBox(ZJ_PROJECTION_ORTHO, other) {}

zj_Ortho& zj_Ortho::operator=(const zj_Ortho& other) {
    assign(ZJ_PROJECTION_ORTHO, other);
    return *this;
}
