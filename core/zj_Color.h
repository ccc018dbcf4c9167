#pragma once

#include "core/zj_BaseObject.h"

// RGBA colour, four floats. Every component stays within [-0.0001, 1.0001]: a setter that is
// given any value outside (or NaN) reports "Color Value Error," and keeps the old colour.
// The bounds are float values and a double argument is narrowed to float before the test,
// so the float and double forms accept exactly the same numbers.
class zj_Color : public zj_BaseObject {
public:
    // Opaque black, (0, 0, 0, 1).
    zj_Color() : zj_BaseObject(ZJ_COLOR) {}
    // a = 1. Out-of-range arguments are refused and leave the colour at (0, 0, 0, 1).
    zj_Color(float r, float g, float b);
    zj_Color(double r, double g, double b);
    zj_Color(const zj_Color& other);
    zj_Color& operator=(const zj_Color& other);

    // init and set are the same operation in two names; all four values or none are stored.
    void init();  // (0, 0, 0, 1)
    void init(float r, float g, float b, float a);
    void init(double r, double g, double b, double a);
    void set(float r, float g, float b, float a) { init(r, g, b, a); }
    void set(double r, double g, double b, double a) { init(r, g, b, a); }

    // Replace one component; the others are kept. Refused like init.
    void setR(float v) { init(v, c[1], c[2], c[3]); }
    void setG(float v) { init(c[0], v, c[2], c[3]); }
    void setB(float v) { init(c[0], c[1], v, c[3]); }
    void setA(float v) { init(c[0], c[1], c[2], v); }
    void setR(double v) { setR(narrow(v)); }
    void setG(double v) { setG(narrow(v)); }
    void setB(double v) { setB(narrow(v)); }
    void setA(double v) { setA(narrow(v)); }

    float getR() const { return c[0]; }
    float getG() const { return c[1]; }
    float getB() const { return c[2]; }
    float getA() const { return c[3]; }

    // The four components in r, g, b, a order, laid out as OpenGL's colour arrays expect.
    const float* getRGBA() const { return c; }

    // The range rule shared by colours and materials: lo <= v <= hi in float, NaN refused.
    static bool inColorRange(float v);
    // Narrows a double for the range tests; values beyond any range (or beyond float) give NaN.
    static float narrow(double v);

private:
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Tolerant equality: every component pair differs by less than 0.0001.
bool operator==(const zj_Color& a, const zj_Color& b);
inline bool operator!=(const zj_Color& a, const zj_Color& b) { return !(a == b); }
