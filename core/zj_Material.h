#pragma once

#include <string>

#include "core/zj_BaseObject.h"
#include "core/zj_Color.h"
#include "core/zj_ErrorLog.h"

// OpenGL-style surface material. Alpha lies in [-0.0001, 1.0001], shininess in
// [-0.0001, 128.0001] (float bounds, as for colours). Invariant: the a of each of the four
// colours equals the material's alpha; every colour setter forces it.
class zj_Material : public zj_BaseObject {
public:
    zj_Material();  // the defaults of init()
    zj_Material(const zj_Material& other);
    zj_Material& operator=(const zj_Material& other);

    // Defaults: alpha 1, ambient 0.3 grey, diffuse and emission black, specular 0.2 grey,
    // shininess 17.
    void init();

    // Refused values are reported ("Alpha Value Error.", "Shininess Value Error.") and change
    // nothing.
    void setAlpha(float alpha);
    void setAlpha(double alpha);
    void setShininess(float shininess);
    void setShininess(double shininess);

    // Each colour becomes (r, g, b, alpha). An out-of-range component is reported as
    // "Color Value Error," and leaves that colour unchanged. The zj_Color form takes the given
    // colour whole (its a is range-checked too) and then replaces its a by the alpha.
    void setAmbient(float r, float g, float b);
    void setAmbient(double r, double g, double b);
    void setAmbient(const zj_Color& color);
    void setDiffuse(float r, float g, float b);
    void setDiffuse(double r, double g, double b);
    void setDiffuse(const zj_Color& color);
    void setEmission(float r, float g, float b);
    void setEmission(double r, double g, double b);
    void setEmission(const zj_Color& color);
    void setSpecular(float r, float g, float b);
    void setSpecular(double r, double g, double b);
    void setSpecular(const zj_Color& color);
    void setAmbientDiffuse(float r, float g, float b);
    void setAmbientDiffuse(double r, double g, double b);
    void setAmbientDiffuse(const zj_Color& color);

    float getAlpha() const { return alpha; }
    float getShininess() const { return shininess; }

    // The colours inside the material (not copies). The ambient colour is also the drawing
    // colour when lighting is off.
    zj_Color* getAmbient() { return &ambient; }
    zj_Color* getDiffuse() { return &diffuse; }
    zj_Color* getEmission() { return &emission; }
    zj_Color* getSpecular() { return &specular; }
    const zj_Color* getAmbient() const { return &ambient; }
    const zj_Color* getDiffuse() const { return &diffuse; }
    const zj_Color* getEmission() const { return &emission; }
    const zj_Color* getSpecular() const { return &specular; }

    // Eight message lines through the error log, each led by `indent` tabs:
    // "Mat[name] = {" (or "Mat = {"), alpha, amb, diff, spec, emis, shini, "}".
    void Print(int indent, std::string name) const;

private:
    void setColor(zj_Color& target, float r, float g, float b);
    void setColor(zj_Color& target, double r, double g, double b);
    void setColor(zj_Color& target, const zj_Color& color);

    float alpha = 1.0f;
    zj_Color ambient;
    zj_Color diffuse;
    zj_Color emission;
    zj_Color specular;
    float shininess = 17.0f;
};

// Tolerant equality: alphas and shininesses within 0.0001, colours equal as colours.
bool operator==(const zj_Material& a, const zj_Material& b);
inline bool operator!=(const zj_Material& a, const zj_Material& b) { return !(a == b); }

// Forty materials, indices 0 to 39. They hold the defaults until zj_initPredefinedMaterials
// fills them with the toolkit's table; calling it again gives the same result.
constexpr int ZJ_PREDEFINED_MATERIAL_COUNT = 40;
extern zj_Material (&zj_predefinedMaterials)[ZJ_PREDEFINED_MATERIAL_COUNT];
void zj_initPredefinedMaterials();

// The default material, read-only for the whole run: what a palette answers for an index it
// does not hold.
extern const zj_Material& zj_fallbackMaterial;

// Construction order: like errorLog (see core/zj_ErrorLog.h), the predefined and fallback
// materials are built by a counter object that every unit including this header holds, after
// the log's own counter, so they exist before any static object of such a unit and outlive it.
namespace zj_detail {
struct MaterialsInit {
    MaterialsInit();
    ~MaterialsInit();
};
static MaterialsInit materialsInit;
}  // namespace zj_detail
