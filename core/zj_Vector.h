#pragma once

#include <cmath>
#include <string>

class zj_Vector;

// Compact vertex storage of face sets: three floats, no vtable. A default-constructed
// value is left unset, like a plain float array.
class zj_FloatVector {
public:
    float x, y, z;

    zj_FloatVector() = default;
    zj_FloatVector(float x, float y, float z) : x(x), y(y), z(z) {}
    // Each double is narrowed to the nearest float.
    zj_FloatVector(const zj_Vector& v);

    zj_FloatVector& operator=(const zj_Vector& v);
    zj_FloatVector& operator=(const zj_FloatVector& f) = default;
    zj_FloatVector(const zj_FloatVector& f) = default;
};

// A point or direction of three doubles. All comparisons are tolerant with fixed absolute
// tolerances, so positions computed along different routes still compare equal.
class zj_Vector {
public:
    double x, y, z;

    zj_Vector() : x(0), y(0), z(0) {}
    // No one-argument form: a lone number never turns into a vector by accident.
    zj_Vector(double x, double y, double z) : x(x), y(y), z(z) {}
    zj_Vector(const zj_Vector& v) = default;
    zj_Vector(const zj_FloatVector& f) : x(f.x), y(f.y), z(f.z) {}
    virtual ~zj_Vector() = default;

    virtual void set(double nx, double ny, double nz) {
        x = nx;
        y = ny;
        z = nz;
    }
    virtual void init() { x = y = z = 0; }
    // Dumps through the error log's message output: "Vector[name] = (x, y, z)".
    virtual void Print(const std::string& name) const;
    // "Vector = (x, y, z)".
    virtual void Print() const;

    zj_Vector& operator=(const zj_Vector& v) = default;
    zj_Vector& operator=(const zj_FloatVector& f) {
        x = f.x;
        y = f.y;
        z = f.z;
        return *this;
    }

    // No test for d == 0: the caller decides what a zero divisor means.
    zj_Vector& operator*=(double d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    zj_Vector& operator/=(double d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }
    zj_Vector& operator+=(const zj_Vector& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    zj_Vector& operator-=(const zj_Vector& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }

    double squaredLength() const { return x * x + y * y + z * z; }
    double length() const { return std::sqrt(squaredLength()); }
    // True when the squared length is below 1e-12 (length below 1e-6).
    bool isZero() const { return squaredLength() < 1e-12; }
    // Refuses (false, vector unchanged) when the squared length is below 1e-12.
    bool normalize();
    // ((this . b) / (b . b)) b; the zero vector when b . b < 1e-8.
    zj_Vector projectOnto(const zj_Vector& b) const;
    // this - projectOnto(b).
    zj_Vector perpendicularTo(const zj_Vector& b) const;

    // (-x, -y, -z) in one result object shared by every call: the next call overwrites it,
    // so copy the result at once.
    const zj_Vector& operator-() const;
};

// Tolerant equality: two vectors are equal when their squared distance is below 1e-12.
bool operator==(const zj_Vector& a, const zj_Vector& b);
bool operator!=(const zj_Vector& a, const zj_Vector& b);

// Lexicographic on x, y, z, where components within 1e-12 of each other count as equal.
// Not transitive at the tolerance's edge; it serves sorted containers of vertices.
bool operator<(const zj_Vector& a, const zj_Vector& b);
bool operator>(const zj_Vector& a, const zj_Vector& b);
bool operator<=(const zj_Vector& a, const zj_Vector& b);
bool operator>=(const zj_Vector& a, const zj_Vector& b);

inline double zj_dotProduct(const zj_Vector& a, const zj_Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline zj_Vector zj_crossProduct(const zj_Vector& a, const zj_Vector& b) {
    return zj_Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline zj_Vector operator+(const zj_Vector& a, const zj_Vector& b) {
    return zj_Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline zj_Vector operator-(const zj_Vector& a, const zj_Vector& b) {
    return zj_Vector(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline zj_Vector operator*(const zj_Vector& a, double d) { return zj_Vector(a.x * d, a.y * d, a.z * d); }
inline zj_Vector operator*(double d, const zj_Vector& a) { return zj_Vector(a.x * d, a.y * d, a.z * d); }
// No zero test, like operator/=.
inline zj_Vector operator/(const zj_Vector& a, double d) { return zj_Vector(a.x / d, a.y / d, a.z / d); }

inline zj_FloatVector::zj_FloatVector(const zj_Vector& v)
    : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)), z(static_cast<float>(v.z)) {}

inline zj_FloatVector& zj_FloatVector::operator=(const zj_Vector& v) {
    x = static_cast<float>(v.x);
    y = static_cast<float>(v.y);
    z = static_cast<float>(v.z);
    return *this;
}

inline bool zj_Vector::normalize() {
    double sq = squaredLength();
    if (sq < 1e-12) return false;
    double len = std::sqrt(sq);
    x /= len;
    y /= len;
    z /= len;
    return true;
}

inline bool operator==(const zj_Vector& a, const zj_Vector& b) {
    double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < 1e-12;
}
inline bool operator!=(const zj_Vector& a, const zj_Vector& b) { return !(a == b); }
