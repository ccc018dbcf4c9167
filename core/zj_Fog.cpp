/*
 * Stores fog settings without checks and raises a shared changed flag in every setter, even a
 * colour setter whose values the colour refuses; testAndClearChanged reads and lowers that flag,
 * so two polls with no setter between them answer true, then false.
 */
#include "core/zj_Fog.h"

void zj_Fog::setMode(int mode) {
    fogMode = mode;
    fogChanged = 1;
}

void zj_Fog::setHint(int hint) {
    fogHint = hint;
    fogChanged = 1;
}

void zj_Fog::setDensity(double density) {
    fogDensity = density;
    fogChanged = 1;
}

void zj_Fog::setRange(double start, double end) {
    fogStart = start;
    fogEnd = end;
    fogChanged = 1;
}

void zj_Fog::setColor(const zj_Color& color) {
    fogColor = color;
    fogChanged = 1;
}

void zj_Fog::setColor(float r, float g, float b, float a) {
    fogColor.init(r, g, b, a);
    fogChanged = 1;
}

void zj_Fog::setColor(double r, double g, double b, double a) {
    fogColor.init(r, g, b, a);
    fogChanged = 1;
}

bool zj_Fog::testAndClearChanged() {
    if (!fogChanged) return false;
    fogChanged = 0;
    return true;
}
