/*
 * Holds a light's kind, attenuation and spot values, and clamps values below 1e-8, negatives
 * included, to zero; the light registers its own palette with its shape base for as long as it
 * lives.
 */
#include "core/zj_Light.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-8;

// Example: -2 and 1e-9 both become 0, while 0.5 is kept.
double clampTiny(double v) { return v < kTiny ? 0.0 : v; }

}  // namespace

zj_Light::zj_Light(int type) : zj_Shape(ZJ_LIGHT), lightType(type), spotCutOff(kPi / 16.0) {
    setMatAdmin(&ownPalette);
}

// The registration is cleared before the member palette is destroyed, so the base never keeps that
// palette's address afterwards.
zj_Light::~zj_Light() { setMatAdmin(nullptr); }

void zj_Light::setAttenuation(double linear, double quadratic, double constant) {
    linearAttenuation = clampTiny(linear);
    quadraticAttenuation = clampTiny(quadratic);
    constantAttenuation = clampTiny(constant);
}

double zj_Light::getAttenuation(int index) const {
    switch (index) {
    case 0: return linearAttenuation;
    case 1: return quadraticAttenuation;
    case 2: return constantAttenuation;
    default: return 0.0;
    }
}

void zj_Light::setSpotExponent(double exponent) { spotExponent = clampTiny(exponent); }

void zj_Light::setSpotCutOff(double radians) {
    if (radians > kPi / 2.0)
        spotCutOff = kTiny;
    else
        spotCutOff = clampTiny(radians);
}
