#pragma once

#include "core/zj_MatAdmin.h"
#include "core/zj_Shape.h"

// Light kinds of zj_Light.
enum zj_LightType {
    ZJ_LIGHT_PARALLEL = 0,  // directional
    ZJ_LIGHT_POINT = 1,
    ZJ_LIGHT_SPOT = 2,
};

// The shape a model carries to act as an OpenGL light. Its colours come from the model's
// material; the drawing engine reads the kind, attenuation and spot values. Setters clamp
// instead of refusing: values below 1e-8 become 0.
class zj_Light : public zj_Shape {
public:
    explicit zj_Light(int lightType);  // the type is stored unchecked
    ~zj_Light() override;

    void setLightType(int type) { lightType = type; }
    int getLightType() const { return lightType; }

    void setAttenuation(double linear, double quadratic, double constant);
    // 0 linear, 1 quadratic, 2 constant; any other index gives 0.
    double getAttenuation(int index) const;

    void setSpotExponent(double exponent);
    double getSpotExponent() const { return spotExponent; }

    // Radians. Above pi/2 the cut-off becomes 1e-8 (not pi/2); below 1e-8 it becomes 0.
    void setSpotCutOff(double radians);
    double getSpotCutOff() const { return spotCutOff; }

private:
    int lightType;
    double linearAttenuation = 0.0;
    double quadraticAttenuation = 0.0;
    double constantAttenuation = 1.0;
    double spotExponent = 0.0;
    double spotCutOff;
    zj_MatAdmin ownPalette;
};
