#include "core/zj_Color.h"

#include <cmath>

#include "core/zj_ErrorLog.h"

namespace {

// The colour tolerance is the float 0.0001 and the bounds are formed in float, so 1.0001
// given as a double (narrowed first) is still inside.
constexpr float kTolerance = 0.0001f;
constexpr float kLow = -kTolerance;
constexpr float kHigh = 1.0f + kTolerance;

}  // namespace

bool zj_Color::inColorRange(float v) { return v >= kLow && v <= kHigh; }

zj_Color::zj_Color(float r, float g, float b) : zj_BaseObject(ZJ_COLOR) { init(r, g, b, 1.0f); }

zj_Color::zj_Color(double r, double g, double b) : zj_BaseObject(ZJ_COLOR) { init(r, g, b, 1.0); }

zj_Color::zj_Color(const zj_Color& other) : zj_BaseObject(ZJ_COLOR) {
    init(other.c[0], other.c[1], other.c[2], other.c[3]);
}

zj_Color& zj_Color::operator=(const zj_Color& other) {
    init(other.c[0], other.c[1], other.c[2], other.c[3]);
    return *this;
}

void zj_Color::init() {
    c[0] = c[1] = c[2] = 0.0f;
    c[3] = 1.0f;
}

void zj_Color::init(float r, float g, float b, float a) {
    if (!inColorRange(r) || !inColorRange(g) || !inColorRange(b) || !inColorRange(a)) {
        zj_reportError("zj_Color", "init", 1, "Color Value Error,");
        return;
    }
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

float zj_Color::narrow(double v) {
    // Doubles far outside the range are out of float range too; casting those is undefined,
    // so they become NaN, which every range test refuses.
    if (!(v > -2.0 && v < 256.0)) return std::nanf("");
    return static_cast<float>(v);
}

void zj_Color::init(double r, double g, double b, double a) {
    init(narrow(r), narrow(g), narrow(b), narrow(a));
}

bool operator==(const zj_Color& a, const zj_Color& b) {
    return std::fabs(a.getR() - b.getR()) < kTolerance && std::fabs(a.getG() - b.getG()) < kTolerance &&
           std::fabs(a.getB() - b.getB()) < kTolerance && std::fabs(a.getA() - b.getA()) < kTolerance;
}
