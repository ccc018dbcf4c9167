#pragma once

#include "core/zj_BaseObject.h"

// Projection modes; the object type number follows the mode (36 to 39).
enum zj_ProjectionMode {
    ZJ_PROJECTION_NONE = 0,
    ZJ_PROJECTION_PERSPECTIVE = 1,
    ZJ_PROJECTION_FRUSTUM = 2,
    ZJ_PROJECTION_ORTHO = 3,
};

// Small value types that a scene copies into its own members. No virtual functions.
//
// Besides the mode, which setMode may change freely, every projection knows the class it
// really is (getKind, fixed at construction). A scene reads a projection only as a class its
// kind allows (a frustum and an ortho share their six values), so a plain projection set to the
// perspective mode is never read as a larger object.
class zj_Projection : public zj_BaseObject {
public:
    explicit zj_Projection(int mode = ZJ_PROJECTION_NONE);
    // Copies mode and number; the kind stays the one of the object being built or assigned,
    // so a plain projection sliced from a perspective is still a plain projection.
    zj_Projection(const zj_Projection& other);
    zj_Projection& operator=(const zj_Projection& other);
    ~zj_Projection() = default;

    // Stores the mode; modes 0 to 3 also set the object type number to 36 to 39, any other
    // mode leaves the number as it was.
    void setMode(int mode);
    int getMode() const { return projectionMode; }

    // The class the object was built as: 0 zj_Projection, 1 zj_Perspective, 2 zj_Frustum,
    // 3 zj_Ortho.
    int getKind() const { return kind; }

protected:
    zj_Projection(int mode, int kind);

private:
    int projectionMode = ZJ_PROJECTION_NONE;
    int kind = ZJ_PROJECTION_NONE;
};

// Field of view (radians, 0 < fovy <= pi), near > 0 and far > 0; near and far are not
// compared. A refused value is reported and the old one kept; members whose constructor
// argument is refused keep the defaults (40 degrees, 1, 6000).
class zj_Perspective : public zj_Projection {
public:
    static constexpr double kDefaultFovy = 0.6981317007977318;  // 40 degrees
    static constexpr double kDefaultNear = 1.0;
    static constexpr double kDefaultFar = 6000.0;

    explicit zj_Perspective(double fovy = kDefaultFovy, double near = kDefaultNear, double far = kDefaultFar);
    // Mode 1, number 37, then the source's values through the setters.
    zj_Perspective(const zj_Perspective& other);
    zj_Perspective& operator=(const zj_Perspective& other);

    bool setFovy(double fovy);
    bool setNear(double near);
    bool setFar(double far);
    // The three setters in order; true when all three accepted.
    bool setAll(double fovy, double near, double far);

    double getFovy() const { return fovy; }
    double getNear() const { return nearPlane; }
    double getFar() const { return farPlane; }

private:
    double fovy = kDefaultFovy;
    double nearPlane = kDefaultNear;
    double farPlane = kDefaultFar;
};

// The six clipping values shared by zj_Frustum and zj_Ortho; nothing is validated.
class zj_ClipBox : public zj_Projection {
public:
    void setLeft(double v) { left = v; }
    void setRight(double v) { right = v; }
    void setBottom(double v) { bottom = v; }
    void setTop(double v) { top = v; }
    void setNear(double v) { nearPlane = v; }
    void setFar(double v) { farPlane = v; }
    void setAll(double left, double right, double bottom, double top, double near, double far);
    // The other box's six values; mode, number and kind stay this object's own, so a scene's
    // ortho can take a frustum's values and remain an ortho.
    void setAll(const zj_ClipBox& other);

    double getLeft() const { return left; }
    double getRight() const { return right; }
    double getBottom() const { return bottom; }
    double getTop() const { return top; }
    double getNear() const { return nearPlane; }
    double getFar() const { return farPlane; }

protected:
    zj_ClipBox(int mode, double left, double right, double bottom, double top, double near, double far);
    // The copies of zj_Frustum and zj_Ortho: their own mode (and kind), the other's six values.
    zj_ClipBox(int mode, const zj_ClipBox& other);
    void assign(int mode, const zj_ClipBox& other);

private:
    double left, right, bottom, top, nearPlane, farPlane;
};

// glFrustum's volume: mode 2, number 38.
class zj_Frustum : public zj_ClipBox {
public:
    explicit zj_Frustum(double left = -10, double right = 10, double bottom = -10, double top = 10,
                        double near = 1, double far = 6000);
    zj_Frustum(const zj_Frustum& other);
    zj_Frustum& operator=(const zj_Frustum& other);
};

// glOrtho's volume: mode 3, number 39.
class zj_Ortho : public zj_ClipBox {
public:
    explicit zj_Ortho(double left = -500, double right = 500, double bottom = -500, double top = 500,
                      double near = 0, double far = 10000);
    zj_Ortho(const zj_Ortho& other);
    zj_Ortho& operator=(const zj_Ortho& other);
};
