/*
 * Implements two row-major 4 x 4 matrix types that share one protected double m[4][4]. The rigid
 * base builds identity, rotation, translation and head-pitch-bank matrices, and inverts by
 * transposing the rotation block. The general form adds element-wise sums, scaling and an LU
 * inverse. Every product goes through multiply into a temporary, so an operand never aliases the
 * output, and the product operators return zj_Matrix whenever either side is one. The general
 * inverse and the singularity test both run decompose on a copy, so a failed decomposition never
 * touches the stored elements.
 */
#include "core/zj_Matrix.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/detail/zj_ColumnMatrix.h"
#include "core/zj_Angle.h"
#include "core/zj_ErrorLog.h"

namespace {

using Elements = double[4][4];

// a . b as a Result (zj_Matrix as soon as either side is one): a copy of a, multiplied in place.
template <class Result>
Result product(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b) {
    // When Result is zj_Matrix and a is a zj_OrthoMatrix, this uses the explicit converting
    // constructor; r *= b then runs the Result's own operator*=.
    Result r(a);
    r *= b;
    return r;
}

// The right-handed turn by (c, s) = (cos, sin) from axis i toward axis j, written into an
// identity: about x it turns y toward z, about y z toward x, about z x toward y.
inline void turnPlane(Elements& m, int i, int j, double c, double s) {
    m[i][i] = c;
    m[i][j] = -s;
    m[j][i] = s;
    m[j][j] = c;
}

// Row-times-column product; out must be distinct from a and b, because each element reads a whole
// row of a and a whole column of b.
void multiply(const Elements& a, const Elements& b, Elements& out) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
        }
    }
}

// Crout decomposition in place with implicit row scaling and partial pivoting. False when
// a row's largest magnitude is below 1e-12 (nothing changed yet) or when a pivot had to be
// replaced by 1e-16 (a is then partly decomposed; callers work on copies).
bool decompose(Elements& a, int index[4]) {
    // scale[i] is 1 over the row's largest magnitude, so pivots are compared relative to their
    // row: for rows (2, 100) and (1, 1), candidate 2 weighs 0.02 and candidate 1 weighs 1, so the
    // second row wins despite its smaller raw value.
    double scale[4];
    for (int i = 0; i < 4; ++i) {
        double big = 0;
        for (int j = 0; j < 4; ++j) {
            double v = std::fabs(a[i][j]);
            if (v > big) big = v;
        }
        if (big < 1e-12) return false;
        scale[i] = 1.0 / big;
    }
    bool pivotReplaced = false;
    for (int j = 0; j < 4; ++j) {
        // Fills the U entries above the diagonal in column j, using the L entries already stored
        // to their left.
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double best = 0;
        int p = j;
        // Computes the diagonal and lower entries before they are divided by the pivot; the
        // largest scaled magnitude picks the pivot row p.
        for (int i = j; i < 4; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // On ties the later row wins.
            double weight = scale[i] * std::fabs(sum);
            if (weight >= best) {
                best = weight;
                p = i;
            }
        }
        // Row j's old contents now live at p, so its scale moves with them; scale[j] is not read
        // again because later columns start below row j.
        if (p != j) {
            for (int k = 0; k < 4; ++k) std::swap(a[p][k], a[j][k]);
            scale[p] = scale[j];
        }
        // One swap is recorded per column; inverse replays these swaps in the same order during
        // forward substitution.
        index[j] = p;
        // A near-zero pivot is replaced so that the division below stays finite, but the whole
        // decomposition is then reported as failed.
        if (std::fabs(a[j][j]) < 1e-12) {
            a[j][j] = 1e-16;
            pivotReplaced = true;
        }
        // L is stored below the diagonal with an implied unit diagonal; for j = 3 no rows remain
        // below, so no division happens.
        if (j < 3) {
            double inv = 1.0 / a[j][j];
            for (int i = j + 1; i < 4; ++i) a[i][j] *= inv;
        }
    }
    return !pivotReplaced;
}

}  // namespace

void zj_OrthoMatrix::init() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = (i == j) ? 1.0 : 0.0;
}

void zj_OrthoMatrix::set(int row, int col, double value) {
    // Tested as unsigned, so negative indices fail too.
    if (static_cast<unsigned>(row) > 3 || static_cast<unsigned>(col) > 3) {
        zj_reportError("zj_OrthoMatrix", "set", 1, "ID Error");
        return;
    }
    m[row][col] = value;
}

bool operator==(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(std::fabs(a[i][j] - b[i][j]) < 1e-12)) return false;
    return true;
}

bool operator!=(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b) { return !(a == b); }

zj_OrthoMatrix& zj_OrthoMatrix::operator*=(const zj_OrthoMatrix& b) {
    // The product goes to a temporary because multiply reads every element of the row being
    // replaced; writing in place would feed changed values into later elements.
    Elements out;
    multiply(m, b.m, out);
    std::memcpy(m, out, sizeof m);
    return *this;
}

void zj_OrthoMatrix::setRotation(double angle, int axis) {
    // init clears any earlier translation and row 3, so the result is a pure rotation whatever the
    // matrix held before.
    init();
    double c = std::cos(angle), s = std::sin(angle);
    switch (axis) {
    case 0: turnPlane(m, 1, 2, c, s); break;
    case 1: turnPlane(m, 2, 0, c, s); break;
    case 2: turnPlane(m, 0, 1, c, s); break;
    default: break;
    }
}

void zj_OrthoMatrix::setTranslation(double x, double y, double z) {
    init();
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
}

void zj_OrthoMatrix::setAngle(double head, double pitch, double bank) {
    // Ry(-head) . Rx(pitch) . Rz(-bank), written out: the same products and sums as the
    // three matrices multiplied, without the 4 x 4 products.
    const double ch = std::cos(head), sh = std::sin(head);
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const double cb = std::cos(bank), sb = std::sin(bank);
    const double shsp = sh * sp, shcp = sh * cp, chsp = ch * sp;
    // Only the 3 x 3 block is written after init. Example: head = pi/2 with pitch = bank = 0 gives
    // m[0][2] = -1 and m[2][2] = 0, so forward (0, 0, -1) maps to (1, 0, 0).
    init();
    m[0][0] = ch * cb + shsp * sb;
    m[0][1] = ch * sb - shsp * cb;
    m[0][2] = -shcp;
    m[1][0] = -(cp * sb);
    m[1][1] = cp * cb;
    m[1][2] = -sp;
    m[2][0] = sh * cb - chsp * sb;
    m[2][1] = sh * sb + chsp * cb;
    m[2][2] = ch * cp;
}

void zj_OrthoMatrix::setAngle(const zj_Angle& angle) { setAngle(angle.head, angle.pitch, angle.bank); }

bool zj_OrthoMatrix::inverse() {
    double t[3];
    // t must come from the old block before the swaps: t[i] = -(column i of R) . translation.
    // Example: R = identity with translation (1, 2, 3) gives (-1, -2, -3).
    for (int i = 0; i < 3; ++i) t[i] = -(m[0][i] * m[0][3] + m[1][i] * m[1][3] + m[2][i] * m[2][3]);
    for (int i = 0; i < 3; ++i) {
        // Swapping only j > i transposes the 3 x 3 block exactly once; column 3 then receives t.
        for (int j = i + 1; j < 3; ++j) std::swap(m[i][j], m[j][i]);
        m[i][3] = t[i];
    }
    return true;
}

zj_OrthoMatrix zj_OrthoMatrix::getInverse() const {
    zj_OrthoMatrix r(*this);
    r.inverse();
    return r;
}

void zj_OrthoMatrix::transpose() {
    // Includes row and column 3, so a translation moves into row 3; this is not the rigid inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) std::swap(m[i][j], m[j][i]);
}

void zj_OrthoMatrix::Print(const std::string& name) const {
    if (name.empty())
        zj_putMessage("Matrix = ");
    else
        zj_putMessage("Matrix[" + name + "] = ");
    for (int i = 0; i < 4; ++i)
        zj_printf("\t| %10.6f %10.6f %10.6f %10.6f |", m[i][0], m[i][1], m[i][2], m[i][3]);
}

zj_Matrix& zj_Matrix::operator+=(const zj_OrthoMatrix& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] += b[i][j];
    return *this;
}

zj_Matrix& zj_Matrix::operator-=(const zj_OrthoMatrix& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] -= b[i][j];
    return *this;
}

zj_Matrix& zj_Matrix::operator*=(const zj_OrthoMatrix& b) {
    // Delegates to the base product and only narrows the returned reference to zj_Matrix&.
    zj_OrthoMatrix::operator*=(b);
    return *this;
}

void zj_Matrix::setScaling(double x, double y, double z) {
    // init drops any translation, so the result is a pure scaling.
    init();
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
}

bool zj_Matrix::inverse() {
    Elements a;
    // Works on a copy: when decompose fails, m stays exactly as it was.
    std::memcpy(a, m, sizeof a);
    int index[4];
    if (!decompose(a, index)) return false;

    Elements result;
    // Solves A x = e_k for each unit vector e_k; x becomes column k of the inverse.
    for (int k = 0; k < 4; ++k) {
        double b[4] = {0, 0, 0, 0};
        b[k] = 1;
        for (int i = 0; i < 4; ++i) {
            // Forward substitution through the unit-diagonal L, undoing the stored row swaps one
            // at a time.
            double sum = b[index[i]];
            b[index[i]] = b[i];
            for (int j = 0; j < i; ++j) sum -= a[i][j] * b[j];
            b[i] = sum;
        }
        // Back substitution through U, dividing by each pivot.
        for (int i = 3; i >= 0; --i) {
            double sum = b[i];
            for (int j = i + 1; j < 4; ++j) sum -= a[i][j] * b[j];
            b[i] = sum / a[i][i];
        }
        for (int i = 0; i < 4; ++i) result[i][k] = b[i];
    }
    std::memcpy(m, result, sizeof m);
    return true;
}

zj_Matrix zj_Matrix::getInverse() const {
    zj_Matrix r(*this);
    r.inverse();
    return r;
}

// Runs the same decomposition as inverse, so this is true exactly when inverse would fail,
// including when a pivot was replaced.
bool zj_Matrix::isSingular() const {
    Elements a;
    std::memcpy(a, m, sizeof a);
    int index[4];
    return !decompose(a, index);
}

zj_OrthoMatrix operator*(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b) {
    return product<zj_OrthoMatrix>(a, b);
}
// Any zj_Matrix operand makes the result a zj_Matrix, so the general inverse stays available on
// it.
zj_Matrix operator*(const zj_Matrix& a, const zj_OrthoMatrix& b) { return product<zj_Matrix>(a, b); }
zj_Matrix operator*(const zj_OrthoMatrix& a, const zj_Matrix& b) { return product<zj_Matrix>(a, b); }
zj_Matrix operator*(const zj_Matrix& a, const zj_Matrix& b) { return product<zj_Matrix>(a, b); }

// The left operand is copied into a zj_Matrix, explicitly when it is a zj_OrthoMatrix, and the
// right one is added or subtracted element-wise.
zj_Matrix operator+(const zj_Matrix& a, const zj_OrthoMatrix& b) { return zj_Matrix(a) += b; }
zj_Matrix operator+(const zj_OrthoMatrix& a, const zj_Matrix& b) { return zj_Matrix(a) += b; }
zj_Matrix operator+(const zj_Matrix& a, const zj_Matrix& b) { return zj_Matrix(a) += b; }
zj_Matrix operator-(const zj_Matrix& a, const zj_OrthoMatrix& b) { return zj_Matrix(a) -= b; }
zj_Matrix operator-(const zj_OrthoMatrix& a, const zj_Matrix& b) { return zj_Matrix(a) -= b; }
zj_Matrix operator-(const zj_Matrix& a, const zj_Matrix& b) { return zj_Matrix(a) -= b; }

zj_HVector operator*(const zj_OrthoMatrix& m, const zj_HVector& h) {
    zj_HVector r;
    // All four rows are used, so row 3 decides the result's w; column 3 enters scaled by h.w, so w
    // = 0 ignores translation.
    r.set(m[0][0] * h.x + m[0][1] * h.y + m[0][2] * h.z + m[0][3] * h.w,
          m[1][0] * h.x + m[1][1] * h.y + m[1][2] * h.z + m[1][3] * h.w,
          m[2][0] * h.x + m[2][1] * h.y + m[2][2] * h.z + m[2][3] * h.w,
          m[3][0] * h.x + m[3][1] * h.y + m[3][2] * h.z + m[3][3] * h.w);
    return r;
}

zj_HVector& operator*=(zj_HVector& h, const zj_OrthoMatrix& m) {
    h = m * h;
    return h;
}

zj_Vector& operator*=(zj_Vector& v, const zj_OrthoMatrix& m) {
    // Uses temporaries because each new coordinate reads all three old ones; row 3 is ignored, so
    // there is no division by w.
    double x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3];
    double y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3];
    double z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3];
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

zj_Vector zj_basisCoordinates(const zj_Vector& v, const zj_Vector& a, const zj_Vector& b,
                              const zj_Vector& c) {
    // The inverse of the column matrix maps v to its coefficients; a failed inverse yields the
    // zero vector without a report.
    zj_Matrix basis = zj_detail::columnMatrix(a, b, c);
    if (!basis.inverse()) return zj_Vector(0, 0, 0);
    zj_HVector r = basis * zj_HVector(v, 1);
    return r.getVector();
}
