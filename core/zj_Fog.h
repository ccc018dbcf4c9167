#pragma once

#include "core/zj_Color.h"

// Fog settings of a scene, a plain value. Setters store without any range test and mark the
// fog changed; the drawing engine re-applies fog when testAndClearChanged says so.
class zj_Fog {
public:
    // Modes 0, 1 and 2 select a fog equation (the engine maps them); 3 is fog off.
    static constexpr int kFogOff = 3;

    zj_Fog() = default;

    void setMode(int mode);
    void setHint(int hint);  // 0 fastest, 1 nicest, 2 no preference
    void setDensity(double density);
    void setRange(double start, double end);
    void setColor(const zj_Color& color);
    // Through the colour's range check: out-of-range values keep the old colour (reported),
    // but the fog is marked changed all the same.
    void setColor(float r, float g, float b, float a);
    void setColor(double r, double g, double b, double a);

    int getMode() const { return fogMode; }
    int getHint() const { return fogHint; }
    double getDensity() const { return fogDensity; }
    double getStart() const { return fogStart; }
    double getEnd() const { return fogEnd; }
    void getColor(zj_Color& out) const { out = fogColor; }

    // True once after any setter (and after construction), then false until the next one.
    bool testAndClearChanged();

private:
    int fogMode = kFogOff;
    int fogHint = 2;
    double fogStart = 1.0;
    double fogEnd = 5.0;
    double fogDensity = 0.35;
    unsigned char fogChanged = 1;
    zj_Color fogColor{0.5f, 0.5f, 0.5f};
};
