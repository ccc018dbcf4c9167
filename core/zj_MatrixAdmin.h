#pragma once

#include "core/zj_Angle.h"
#include "core/zj_BaseObject.h"
#include "core/zj_HVector.h"
#include "core/zj_Matrix.h"
#include "core/zj_Vector.h"

// The placement of an object in its parent's frame: position, forward direction, up vector,
// the head-pitch-bank angle they define, a uniform scale and three axis scales.
//
// Frames: gl operations and all getters work in the parent frame; lo operations take their
// arguments in the object's own frame (origin at the position, -z forward, +y up).
//
// Invariants after every public operation:
// - placement matrix = T(position) . R(angle), never scaled;
// - direction and up vector are unit vectors that agree with the angle (operations that set
//   vectors recompute the angle, operations that set the angle recompute the vectors); the
//   up vector need not be perpendicular to the direction;
// - no scale is below 1e-8 in magnitude, and the scale mode is on exactly when one of the
//   four scales differs from 1 by 1e-12 or more.
//
// Operations return true on success and false after a report through the error log with
// class "zj_MatrixAdmin"; a refused operation changes nothing.
class zj_MatrixAdmin : public zj_BaseObject {
public:
    explicit zj_MatrixAdmin(int objectType = ZJ_BASE_OBJECT);

    zj_Vector getPosition() const { return position.getVector(); }
    zj_Vector getVec() const { return direction.getVector(); }
    zj_Vector getUpvec() const { return upVector.getVector(); }
    zj_Angle getAngle() const { return angle; }
    // The placement matrix, times S(uniform * axis scales) when the scale mode is on
    // (scale first, translation last).
    zj_Matrix getMatrix() const;
    // The general inverse of getMatrix (an unchanged copy when that cannot be inverted).
    zj_Matrix getInvMatrix() const;
    zj_OrthoMatrix getUnscaledMatrix() const { return placement; }
    // The rigid inverse of the placement matrix.
    zj_OrthoMatrix getUnscaledInverse() const { return placement.getInverse(); }
    double getScale() const { return scale; }
    // The x, y or z scale for axis 0, 1, 2; 0 for any other axis.
    double getScale(int axis) const;
    bool getScaleMode() const { return scaleMode; }

    // Scale setters refuse a result below 1e-8 in magnitude with "Zero Scale Error." (code 1
    // uniform, 2 one axis, 3 three axes). An axis other than 0, 1, 2 stores nothing and gives
    // false. Negative scales are accepted.
    bool setScale(double s);
    bool setScale(double s, int axis);
    bool setScale(double x, double y, double z);
    // The same, multiplying the current scales.
    bool prdScale(double s);
    bool prdScale(double s, int axis);
    bool prdScale(double x, double y, double z);

    // Rotations, right-handed by theta (radians): about the coordinate axis (0 = x, 1 = y,
    // 2 = z, anything else no rotation) through a point, or about the line from a to b
    // (refused when a == b: code 1 for vectors, 2 for six doubles, "Zero-Vector Defined.").
    // glRotate and loRotate move the position only; the WithVec forms also turn direction
    // and up vector. The lo forms take the point or line in the own frame: loRotate with
    // scale, loRotateWithVec without.
    bool glRotate(const zj_Vector& o, int axis, double theta);
    bool glRotate(double ox, double oy, double oz, int axis, double theta);
    bool glRotate(const zj_Vector& a, const zj_Vector& b, double theta);
    bool glRotate(double ax, double ay, double az, double bx, double by, double bz, double theta);
    bool loRotate(const zj_Vector& o, int axis, double theta);
    bool loRotate(double ox, double oy, double oz, int axis, double theta);
    bool loRotate(const zj_Vector& a, const zj_Vector& b, double theta);
    bool loRotate(double ax, double ay, double az, double bx, double by, double bz, double theta);
    bool glRotateWithVec(const zj_Vector& o, int axis, double theta);
    bool glRotateWithVec(double ox, double oy, double oz, int axis, double theta);
    bool glRotateWithVec(const zj_Vector& a, const zj_Vector& b, double theta);
    bool glRotateWithVec(double ax, double ay, double az, double bx, double by, double bz, double theta);
    bool loRotateWithVec(const zj_Vector& o, int axis, double theta);
    bool loRotateWithVec(double ox, double oy, double oz, int axis, double theta);
    bool loRotateWithVec(const zj_Vector& a, const zj_Vector& b, double theta);
    bool loRotateWithVec(double ax, double ay, double az, double bx, double by, double bz, double theta);

    // Turns toward the point p (parent frame); bank is kept.
    bool glFocus(const zj_Vector& p);
    bool glFocus(double x, double y, double z);
    // Turns toward p given in the own frame without scale, as seen from the own origin.
    bool loFocus(const zj_Vector& p);
    bool loFocus(double x, double y, double z);
    // Sets the direction; the up vector stays, and the bank is recomputed from it.
    bool glVec(const zj_Vector& v);
    bool glVec(double x, double y, double z);
    // Sets the up vector; refused when it is within 0.99999999 of the direction.
    bool glUpvec(const zj_Vector& u);
    bool glUpvec(double x, double y, double z);
    bool loUpvec(const zj_Vector& u);
    bool loUpvec(double x, double y, double z);
    // Sets the angle as given (no range reduction until the next recomputation).
    bool glAngle(const zj_Angle& a);
    bool glAngle(double head, double pitch, double bank);
    // Turns by a in the own frame: the new orientation is R(old angle) . R(a).
    bool loAngle(const zj_Angle& a);
    bool loAngle(double head, double pitch, double bank);
    bool glTranslate(const zj_Vector& v);
    bool glTranslate(double x, double y, double z);
    // Moves along the own axes, without scale.
    bool loTranslate(const zj_Vector& v);
    bool loTranslate(double x, double y, double z);
    bool glSetPosition(const zj_Vector& v);
    bool glSetPosition(double x, double y, double z);

    // Conversions that touch only their arguments.
    // Head and pitch of angle from the direction v, bank untouched; a zero v reports
    // "Zero Vector Error." and leaves angle as it was.
    static void VectorToHeadPitch(zj_Angle& angle, const zj_Vector& v);
    // All three components from a direction and an up vector.
    static void vectorsToAngle(zj_Angle& angle, const zj_Vector& direction, const zj_Vector& up);
    // direction := R(angle) (0, 0, -1), up := R(angle) (0, 1, 0); a w is left untouched.
    static void angleToVectors(zj_Vector& direction, zj_Vector& up, const zj_Angle& angle);
    static zj_Vector rotateByAngle(const zj_Vector& v, const zj_Angle& angle);
    // The right-handed rotation by theta about the line from a to b, through a. a and b
    // must differ.
    static zj_OrthoMatrix lineRotationMatrix(const zj_Vector& a, const zj_Vector& b, double theta);

    // The same conversions on the own members.
    void vectorsToAngle() { vectorsToAngle(angle, direction, upVector); }
    void angleToVectors() { angleToVectors(direction, upVector, angle); }
    void updateScaleMode();
    // Recomputes the angle from the vectors first when `recompute` is true, then
    // placement matrix := T(position) . R(angle).
    void rebuildMatrix(bool recompute);

protected:
    zj_OrthoMatrix placement;
    zj_HVector position;
    zj_HVector direction;
    zj_HVector upVector;
    zj_Angle angle;
    double scale;
    double xScale, yScale, zScale;
    bool scaleMode;

private:
    // How a rotation treats the placement: which frame its arguments are in and whether
    // direction and up vector turn with it.
    enum class RotationKind { Global, Local, GlobalWithVec, LocalWithVec };
    void applyRotation(RotationKind kind, const zj_OrthoMatrix& x);
    bool rotateAxis(RotationKind kind, const zj_Vector& o, int axis, double theta);
    bool rotateLine(RotationKind kind, const char* method, int code, const zj_Vector& a, const zj_Vector& b,
                    double theta);
    void focusAlong(const zj_Vector& d);
    bool takeUpVector(const char* method, const zj_Vector& unit);
    double* axisScale(int axis);
    bool storeScale(const char* method, int code, double* target, double value);
    bool storeAxisScales(const char* method, double x, double y, double z);
    void scalesChanged();
};
