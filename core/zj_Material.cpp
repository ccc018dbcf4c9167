/*
 * Keeps material values inside float bounds, keeps each colour's alpha in step with the
 * material's, and prints and compares materials. Double setters narrow to float first, so the
 * float bounds decide. A refused value is reported and leaves the material as it was. The
 * predefined and fallback materials live together in one storage object that MaterialsInit
 * acquires and releases. zj_initPredefinedMaterials overwrites the forty predefined materials from
 * a table in which negative entries mean "keep init's default".
 */
#include "core/zj_Material.h"

#include <cmath>

#include "core/detail/zj_GlobalStorage.h"
#include "core/zj_ErrorLog.h"

namespace {

// The same tolerance widens the shininess range and serves as the equality margin in operator==.
constexpr float kTolerance = 0.0001f;
constexpr float kShininessHigh = 128.0f + kTolerance;

// Example: -0.00005 and 128.00005 pass, while 128.001 and -0.01 fail.
bool inShininessRange(float v) { return v >= -kTolerance && v <= kShininessHigh; }

// Narrowing a double outside float range is undefined; such values are refused anyway.
float narrowShininess(double v) {
    // The negated test also catches NaN input. The NaN it returns then fails inShininessRange,
    // because every comparison with NaN is false. Example: 300.0 is reported as a shininess error,
    // and 64.0 becomes 64.
    if (!(v > -2.0 && v < 256.0)) return std::nanf("");
    return static_cast<float>(v);
}

// A negative indent gives an empty lead, the same as zero.
std::string tabs(int indent) { return std::string(indent > 0 ? indent : 0, '\t'); }

// The global materials, built and destroyed together by MaterialsInit: the predefined ones
// from index 0 up, then the fallback; destroyed in the reverse order.
struct GlobalMaterials {
    zj_Material predefined[ZJ_PREDEFINED_MATERIAL_COUNT];
    zj_Material fallback;
};
zj_detail::GlobalStorage<GlobalMaterials> materialsStorage;

}  // namespace

// Both references point into materialsStorage; the objects there are built and destroyed by
// MaterialsInit's acquire and release calls below.
zj_Material (&zj_predefinedMaterials)[ZJ_PREDEFINED_MATERIAL_COUNT] = materialsStorage.get().predefined;
const zj_Material& zj_fallbackMaterial = materialsStorage.get().fallback;

zj_detail::MaterialsInit::MaterialsInit() { materialsStorage.acquire(); }

zj_detail::MaterialsInit::~MaterialsInit() { materialsStorage.release(); }

// The 0.2 grey colours only construct the members. init() then sets every default through the
// checking setters, so alpha ends up in each colour's a.
zj_Material::zj_Material()
    : zj_BaseObject(ZJ_MATERIAL), ambient(0.2f, 0.2f, 0.2f), diffuse(0.2f, 0.2f, 0.2f),
      emission(0.2f, 0.2f, 0.2f), specular(0.2f, 0.2f, 0.2f) {
    init();
}

// The base part is built fresh with the material type rather than copied; only the material fields
// come from other, through operator=.
zj_Material::zj_Material(const zj_Material& other)
    : zj_BaseObject(ZJ_MATERIAL), ambient(0.2f, 0.2f, 0.2f), diffuse(0.2f, 0.2f, 0.2f),
      emission(0.2f, 0.2f, 0.2f), specular(0.2f, 0.2f, 0.2f) {
    *this = other;
}

// Copies the fields directly, without range checks or reports, so the source's alpha invariant
// carries over. The zj_BaseObject part of *this is left untouched.
zj_Material& zj_Material::operator=(const zj_Material& other) {
    alpha = other.alpha;
    ambient = other.ambient;
    diffuse = other.diffuse;
    emission = other.emission;
    specular = other.specular;
    shininess = other.shininess;
    return *this;
}

void zj_Material::init() {
    // Alpha is set first so that each colour setter that follows stamps alpha 1 into its colour.
    setAlpha(1.0f);
    setAmbient(0.3f, 0.3f, 0.3f);
    setDiffuse(0.0f, 0.0f, 0.0f);
    setEmission(0.0f, 0.0f, 0.0f);
    setSpecular(0.2f, 0.2f, 0.2f);
    setShininess(17.0f);
}

void zj_Material::setAlpha(float value) {
    // A refused alpha returns before anything is written, so the field and all four colours keep
    // the old alpha together.
    if (!zj_Color::inColorRange(value)) {
        zj_reportError("zj_Material", "setAlpha", 1, "Alpha Value Error.");
        return;
    }
    alpha = value;
    ambient.setA(value);
    diffuse.setA(value);
    emission.setA(value);
    // All four colours take the new alpha at once, which keeps the invariant that every colour's a
    // equals alpha.
    specular.setA(value);
}

// Narrowed by zj_Color::narrow, then checked exactly like a float argument.
void zj_Material::setAlpha(double value) { setAlpha(zj_Color::narrow(value)); }

void zj_Material::setShininess(float value) {
    if (!inShininessRange(value)) {
        zj_reportError("zj_Material", "setShininess", 1, "Shininess Value Error.");
        return;
    }
    shininess = value;
}

void zj_Material::setShininess(double value) { setShininess(narrowShininess(value)); }

// The colour's init does the range check; the fourth component is always the current alpha.
void zj_Material::setColor(zj_Color& target, float r, float g, float b) { target.init(r, g, b, alpha); }

// Each component narrowed to float first, so the float bounds decide.
void zj_Material::setColor(zj_Color& target, double r, double g, double b) {
    setColor(target, zj_Color::narrow(r), zj_Color::narrow(g), zj_Color::narrow(b));
}

void zj_Material::setColor(zj_Color& target, const zj_Color& color) {
    target.init(color.getR(), color.getG(), color.getB(), color.getA());
    // Overwriting a after init restores the invariant even when the given colour carried another
    // alpha.
    target.setA(alpha);
}

void zj_Material::setAmbient(float r, float g, float b) { setColor(ambient, r, g, b); }
void zj_Material::setAmbient(double r, double g, double b) { setColor(ambient, r, g, b); }
void zj_Material::setAmbient(const zj_Color& color) { setColor(ambient, color); }

void zj_Material::setDiffuse(float r, float g, float b) { setColor(diffuse, r, g, b); }
void zj_Material::setDiffuse(double r, double g, double b) { setColor(diffuse, r, g, b); }
void zj_Material::setDiffuse(const zj_Color& color) { setColor(diffuse, color); }

void zj_Material::setEmission(float r, float g, float b) { setColor(emission, r, g, b); }
void zj_Material::setEmission(double r, double g, double b) { setColor(emission, r, g, b); }
void zj_Material::setEmission(const zj_Color& color) { setColor(emission, color); }

void zj_Material::setSpecular(float r, float g, float b) { setColor(specular, r, g, b); }
void zj_Material::setSpecular(double r, double g, double b) { setColor(specular, r, g, b); }
void zj_Material::setSpecular(const zj_Color& color) { setColor(specular, color); }

void zj_Material::setAmbientDiffuse(float r, float g, float b) {
    // These are two independent setter calls: an out-of-range component is reported once for
    // ambient and once for diffuse, and neither colour changes.
    setAmbient(r, g, b);
    setDiffuse(r, g, b);
}
void zj_Material::setAmbientDiffuse(double r, double g, double b) {
    setAmbient(r, g, b);
    setDiffuse(r, g, b);
}
void zj_Material::setAmbientDiffuse(const zj_Color& color) {
    setAmbient(color);
    setDiffuse(color);
}

void zj_Material::Print(int indent, std::string name) const {
    const std::string lead = tabs(indent);
    // Feeds the four components of one colour into a line format with four %g fields.
    auto colorLine = [&lead](const char* format, const zj_Color& c) {
        zj_putMessage(lead + zj_formatString(format, c.getR(), c.getG(), c.getB(), c.getA()));
    };
    zj_putMessage(lead + (name.empty() ? std::string("Mat = {") : "Mat[" + name + "] = {"));
    zj_putMessage(lead + zj_formatString("\talpha = %g;", alpha));
    colorLine("\tamb = (%g, %g, %g, %g);", ambient);
    colorLine("\tdiff = (%g, %g, %g, %g);", diffuse);
    colorLine("\tspec = (%g, %g, %g, %g);", specular);
    colorLine("\temis = (%g, %g, %g, %g);", emission);
    zj_putMessage(lead + zj_formatString("\tshini = %g;", shininess));
    zj_putMessage(lead + "}");
}

bool operator==(const zj_Material& a, const zj_Material& b) {
    // Example: alphas of 0.5 and 0.50005 count as equal, 0.5 and 0.5002 do not. The colours are
    // compared with zj_Color's own operator==.
    return std::fabs(a.getAlpha() - b.getAlpha()) < kTolerance &&
           std::fabs(a.getShininess() - b.getShininess()) < kTolerance &&
           *a.getAmbient() == *b.getAmbient() && *a.getDiffuse() == *b.getDiffuse() &&
           *a.getEmission() == *b.getEmission() && *a.getSpecular() == *b.getSpecular();
}

namespace {

// One row of the predefined table; a negative first value marks an empty cell (the default).
struct Rgb {
    float r, g, b;
};
struct PredefinedRow {
    Rgb ambient, diffuse, specular;
    float shininess;
};
// hasValue looks only at r, so any negative r marks the cell empty whatever g and b hold.
constexpr Rgb kNone{-1.0f, 0.0f, 0.0f};
// A negative shininess means the material keeps init's 17.
constexpr float kNoShininess = -1.0f;

// Row i fills zj_predefinedMaterials[i]. The array bound makes the compiler reject a forty-first
// row.
const PredefinedRow kPredefined[ZJ_PREDEFINED_MATERIAL_COUNT] = {
    {{0.1f, 0.2f, 0.2f}, {0.0f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, 60.0f},
    {{0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f}, {0.01f, 0.01f, 0.01f}, 10.0f},
    {{0.1f, 0.07f, 0.07f}, {0.44f, 0.17f, 0.1f}, {0.6f, 0.39f, 0.1f}, 16.0f},
    {{0.04f, 0.11f, 0.07f}, {0.09f, 0.39f, 0.18f}, {0.08f, 0.67f, 0.1f}, 14.0f},
    {{0.01f, 0.03f, 0.21f}, {0.07f, 0.12f, 0.49f}, {0.53f, 0.52f, 0.91f}, 11.0f},
    {{0.36f, 0.28f, 0.18f}, {0.56f, 0.52f, 0.29f}, {0.72f, 0.45f, 0.4f}, 33.0f},
    {{0.15f, 0.28f, 0.23f}, {0.23f, 0.47f, 0.19f}, {0.37f, 0.68f, 0.28f}, 20.0f},
    {{0.32f, 0.29f, 0.18f}, {0.64f, 0.61f, 0.5f}, {0.4f, 0.29f, 0.17f}, 15.0f},
    {{0.21f, 0.09f, 0.23f}, {0.64f, 0.54f, 0.6f}, {0.4f, 0.26f, 0.37f}, 15.0f},
    {{0.01f, 0.22f, 0.4f}, {0.2f, 0.66f, 0.92f}, {0.47f, 0.74f, 0.74f}, kNoShininess},
    {{0.18f, 0.14f, 0.0f}, {0.84f, 0.86f, 0.07f}, {0.92f, 0.82f, 0.49f}, kNoShininess},
    {{0.14f, 0.0f, 0.0f}, {0.62f, 0.0f, 0.0f}, {1.0f, 0.46f, 0.46f}, 18.0f},
    {{0.0f, 0.1f, 0.0f}, {0.0f, 0.7f, 0.0f}, {0.47f, 0.98f, 0.49f}, kNoShininess},
    {kNone, {0.7f, 0.0f, 0.0f}, kNone, kNoShininess},
    {{0.6f, 0.2f, 0.3f}, {0.9f, 0.55f, 0.55f}, kNone, kNoShininess},
    {{0.2f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f}, kNone, kNoShininess},
    {kNone, {0.8f, 0.3f, 0.0f}, {0.2f, 0.2f, 0.2f}, kNoShininess},
    {kNone, {0.8f, 0.6f, 0.4f}, kNone, kNoShininess},
    {{0.2f, 0.1f, 0.0f}, {0.35f, 0.15f, 0.0f}, kNone, kNoShininess},
    {kNone, {0.8f, 0.6f, 0.0f}, kNone, kNoShininess},
    {kNone, {0.8f, 0.7f, 0.6f}, kNone, kNoShininess},
    {kNone, {0.4f, 0.3f, 0.0f}, kNone, kNoShininess},
    {kNone, {0.0f, 0.5f, 0.0f}, kNone, kNoShininess},
    {kNone, {0.5f, 0.7f, 0.3f}, kNone, kNoShininess},
    {kNone, {0.0f, 0.6f, 0.6f}, kNone, kNoShininess},
    {kNone, {0.5f, 0.7f, 0.7f}, kNone, kNoShininess},
    {kNone, {0.0f, 0.0f, 0.7f}, kNone, kNoShininess},
    {kNone, {0.4f, 0.4f, 0.9f}, kNone, kNoShininess},
    {{0.1f, 0.4f, 0.1f}, {0.0f, 0.2f, 0.0f}, kNone, kNoShininess},
    {{0.1f, 0.1f, 0.4f}, {0.0f, 0.0f, 0.25f}, kNone, kNoShininess},
    {{0.3f, 0.1f, 0.3f}, {0.3f, 0.0f, 0.3f}, kNone, kNoShininess},
    {kNone, {0.4f, 0.0f, 0.8f}, kNone, kNoShininess},
    {kNone, {0.7f, 0.0f, 0.7f}, kNone, kNoShininess},
    {kNone, {0.5f, 0.4f, 0.9f}, kNone, kNoShininess},
    {{0.5f, 0.3f, 0.4f}, {0.9f, 0.5f, 0.7f}, kNone, kNoShininess},
    {kNone, {0.8f, 0.8f, 0.8f}, {0.1f, 0.1f, 0.1f}, kNoShininess},
    {kNone, {0.6f, 0.6f, 0.6f}, {0.1f, 0.1f, 0.1f}, kNoShininess},
    {kNone, {0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.1f}, kNoShininess},
    {kNone, {0.04f, 0.04f, 0.04f}, kNone, kNoShininess},
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, kNoShininess},
};

bool hasValue(const Rgb& c) { return c.r >= 0.0f; }

}  // namespace

// Each material is reset with init() first, so empty cells keep the defaults, alpha stays 1, and a
// second call gives the same result. Example: row 13 has only a diffuse entry, (0.7, 0, 0), so it
// ends with ambient 0.3 grey, diffuse (0.7, 0, 0, 1), black emission, specular 0.2 grey and
// shininess 17.
void zj_initPredefinedMaterials() {
    for (int i = 0; i < ZJ_PREDEFINED_MATERIAL_COUNT; ++i) {
        const PredefinedRow& row = kPredefined[i];
        zj_Material& m = zj_predefinedMaterials[i];
        m.init();
        if (hasValue(row.ambient)) m.setAmbient(row.ambient.r, row.ambient.g, row.ambient.b);
        if (hasValue(row.diffuse)) m.setDiffuse(row.diffuse.r, row.diffuse.g, row.diffuse.b);
        if (hasValue(row.specular)) m.setSpecular(row.specular.r, row.specular.g, row.specular.b);
        // A shininess of 0 counts as a value and is set; only negatives are skipped.
        if (row.shininess >= 0.0f) m.setShininess(row.shininess);
    }
}
