#include "core/zj_Vector.h"

#include "core/zj_ErrorLog.h"

namespace {

// 0 when the components lie within 1e-12 of each other, else the sign of a - b.
int compareComponent(double a, double b) {
    if (std::fabs(a - b) < 1e-12) return 0;
    return a > b ? 1 : -1;
}

// The first non-zero component comparison, x first; 0 when all three count as equal.
int compareVectors(const zj_Vector& a, const zj_Vector& b) {
    int c = compareComponent(a.x, b.x);
    if (c != 0) return c;
    c = compareComponent(a.y, b.y);
    if (c != 0) return c;
    return compareComponent(a.z, b.z);
}

}  // namespace

void zj_Vector::Print(const std::string& name) const {
    zj_printf("Vector[%s] = (%g, %g, %g)", name.c_str(), x, y, z);
}

void zj_Vector::Print() const { zj_printf("Vector = (%g, %g, %g)", x, y, z); }

zj_Vector zj_Vector::projectOnto(const zj_Vector& b) const {
    double bb = zj_dotProduct(b, b);
    if (bb < 1e-8) return zj_Vector(0, 0, 0);
    return b * (zj_dotProduct(*this, b) / bb);
}

zj_Vector zj_Vector::perpendicularTo(const zj_Vector& b) const { return *this - projectOnto(b); }

const zj_Vector& zj_Vector::operator-() const {
    static zj_Vector result;
    result.x = -x;
    result.y = -y;
    result.z = -z;
    return result;
}

bool operator<(const zj_Vector& a, const zj_Vector& b) { return compareVectors(a, b) < 0; }
bool operator>(const zj_Vector& a, const zj_Vector& b) { return compareVectors(a, b) > 0; }
bool operator<=(const zj_Vector& a, const zj_Vector& b) { return compareVectors(a, b) <= 0; }
bool operator>=(const zj_Vector& a, const zj_Vector& b) { return compareVectors(a, b) >= 0; }
