#pragma once

#include "core/zj_Vector.h"

// A zj_Vector with a homogeneous fourth component: w = 1 marks a position (a matrix product
// applies the translation), w = 0 a direction (the translation is ignored). Passed where a
// zj_Vector is expected it contributes x, y, z only, and those operations leave w alone.
class zj_HVector : public zj_Vector {
public:
    double w;

    zj_HVector() : zj_Vector(0, 0, 0), w(1) {}
    zj_HVector(const zj_Vector& v, double w) : zj_Vector(v.x, v.y, v.z), w(w) {}
    zj_HVector(const zj_HVector& h) = default;

    // Stores x, y, z and marks the vector as a position (w = 1).
    void set(double nx, double ny, double nz) override {
        zj_Vector::set(nx, ny, nz);
        w = 1;
    }
    void set(double nx, double ny, double nz, double nw) {
        zj_Vector::set(nx, ny, nz);
        w = nw;
    }
    void set(const zj_Vector& v) {
        zj_Vector::set(v.x, v.y, v.z);
        w = 1;
    }
    void set(const zj_Vector& v, double nw) {
        zj_Vector::set(v.x, v.y, v.z);
        w = nw;
    }
    void init() override {
        zj_Vector::init();
        w = 1;
    }
    // "HVector(name) = (x, y, z, w)" through the error log's message output.
    void Print(const std::string& name) const override;
    // "HVector = (x, y, z, w)".
    void Print() const override;

    zj_HVector& operator=(const zj_HVector& h) = default;
    // A plain vector carries no w: the result is always a position (w = 1).
    zj_HVector& operator=(const zj_Vector& v) {
        zj_Vector::set(v.x, v.y, v.z);
        w = 1;
        return *this;
    }

    zj_Vector getVector() const { return zj_Vector(x, y, z); }
    void setW(double nw) { w = nw; }
    double getW() const { return w; }
    void markAsPosition() { w = 1; }
    void markAsDirection() { w = 0; }
};

// Equal when the x, y, z parts are equal as vectors (squared distance below 1e-12) and the
// w values differ by less than 1e-12.
inline bool operator==(const zj_HVector& h, const zj_HVector& g) {
    return static_cast<const zj_Vector&>(h) == static_cast<const zj_Vector&>(g) &&
           std::fabs(h.w - g.w) < 1e-12;
}
inline bool operator!=(const zj_HVector& h, const zj_HVector& g) { return !(h == g); }

// Four-component dot product.
inline double zj_dotProduct(const zj_HVector& h, const zj_HVector& g) {
    return h.x * g.x + h.y * g.y + h.z * g.z + h.w * g.w;
}
