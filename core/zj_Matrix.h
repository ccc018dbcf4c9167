#pragma once

#include "core/zj_HVector.h"
#include "core/zj_Vector.h"

#include <string>

class zj_Angle;

// A 4 x 4 matrix of doubles for rigid transforms (rotation plus translation), stored row by
// row and applied to column vectors (M . v): a product A . B applies B first, and the
// translation lives in column 3. A default-constructed matrix is the identity. Its inverse
// is the cheap rigid one, which is the true inverse only for an orthonormal rotation block
// with row 3 = (0, 0, 0, 1).
class zj_OrthoMatrix {
public:
    zj_OrthoMatrix() { init(); }
    zj_OrthoMatrix(const zj_OrthoMatrix&) = default;
    zj_OrthoMatrix& operator=(const zj_OrthoMatrix&) = default;

    void init();

    // Stores value at (row, col); an index outside 0..3 reports "ID Error" (code 1) and
    // stores nothing.
    void set(int row, int col, double value);
    // The four elements of a row, for m[row][col]. No range test.
    double* operator[](int row) { return m[row]; }
    const double* operator[](int row) const { return m[row]; }

    // this := this . B.
    zj_OrthoMatrix& operator*=(const zj_OrthoMatrix& b);

    // Identity, then the right-handed rotation by angle (radians) about axis 0 = x, 1 = y,
    // 2 = z; any other axis leaves the identity.
    void setRotation(double angle, int axis);
    // Identity with (x, y, z) in column 3.
    void setTranslation(double x, double y, double z);
    void setTranslation(const zj_Vector& t) { setTranslation(t.x, t.y, t.z); }
    // Identity, then Ry(-head) . Rx(pitch) . Rz(-bank): head 0, pitch 0 look along -z.
    void setAngle(double head, double pitch, double bank);
    void setAngle(const zj_Angle& angle);

    // In-place rigid inverse: R := R^T, t := -(R^T t). Row 3 is not touched. Always true.
    bool inverse();
    zj_OrthoMatrix getInverse() const;
    // In-place transpose of all 16 elements.
    void transpose();

    // Dumps "Matrix = " (or "Matrix[name] = ") and four row lines through the error log.
    void Print(const std::string& name = std::string()) const;

protected:
    double m[4][4];
};

// Equal when every element pair differs by less than 1e-12 in magnitude.
bool operator==(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b);
bool operator!=(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b);

// A general 4 x 4 transform (scale, projection products). Same storage and convention as
// zj_OrthoMatrix; where a name repeats, this form hides the base form, so the static type
// decides which inverse runs. Its inverse is an LU solve with partial pivoting.
class zj_Matrix : public zj_OrthoMatrix {
public:
    zj_Matrix() = default;
    zj_Matrix(const zj_Matrix&) = default;
    explicit zj_Matrix(const zj_OrthoMatrix& o) : zj_OrthoMatrix(o) {}
    zj_Matrix& operator=(const zj_Matrix&) = default;
    zj_Matrix& operator=(const zj_OrthoMatrix& o) {
        zj_OrthoMatrix::operator=(o);
        return *this;
    }

    zj_Matrix& operator+=(const zj_OrthoMatrix& b);
    zj_Matrix& operator-=(const zj_OrthoMatrix& b);
    // this := this . B.
    zj_Matrix& operator*=(const zj_OrthoMatrix& b);

    // Identity with (x, y, z) on the first three diagonal elements.
    void setScaling(double x, double y, double z);
    void setScaling(const zj_Vector& s) { setScaling(s.x, s.y, s.z); }

    // In-place general inverse (Crout LU, implicit row scaling, partial pivoting). False,
    // matrix unchanged, when a row's largest magnitude or a pivot is below 1e-12.
    bool inverse();
    // A copy on which inverse() ran; an unchanged copy when that failed.
    zj_Matrix getInverse() const;
    // True when the decomposition of a copy fails; this is not changed.
    bool isSingular() const;
    bool isInvertible() const { return !isSingular(); }
};

zj_OrthoMatrix operator*(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b);
zj_Matrix operator*(const zj_Matrix& a, const zj_OrthoMatrix& b);
zj_Matrix operator*(const zj_OrthoMatrix& a, const zj_Matrix& b);
zj_Matrix operator*(const zj_Matrix& a, const zj_Matrix& b);
zj_Matrix operator+(const zj_Matrix& a, const zj_OrthoMatrix& b);
zj_Matrix operator+(const zj_OrthoMatrix& a, const zj_Matrix& b);
zj_Matrix operator+(const zj_Matrix& a, const zj_Matrix& b);
zj_Matrix operator-(const zj_Matrix& a, const zj_OrthoMatrix& b);
zj_Matrix operator-(const zj_OrthoMatrix& a, const zj_Matrix& b);
zj_Matrix operator-(const zj_Matrix& a, const zj_Matrix& b);

// M . (x, y, z, w), all four components.
zj_HVector operator*(const zj_OrthoMatrix& m, const zj_HVector& h);
// h := M . h; returns h.
zj_HVector& operator*=(zj_HVector& h, const zj_OrthoMatrix& m);
// v := the x, y, z of M . (x, y, z, 1): a plain vector is a position, so the translation
// applies. Returns v.
zj_Vector& operator*=(zj_Vector& v, const zj_OrthoMatrix& m);

// The coefficients (s, t, u) with s a + t b + u c = v, by the general inverse of the matrix
// whose columns are a, b, c; the zero vector when that matrix is singular.
zj_Vector zj_basisCoordinates(const zj_Vector& v, const zj_Vector& a, const zj_Vector& b, const zj_Vector& c);
