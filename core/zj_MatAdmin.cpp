/*
 * Keeps a shape's materials in a vector indexed by palette position: a write past the end grows
 * the vector with default materials, and a read outside it answers the shared read-only fallback.
 */
#include "core/zj_MatAdmin.h"

#include "core/zj_ErrorLog.h"

zj_MatAdmin::zj_MatAdmin() : zj_BaseObject(ZJ_MAT_ADMIN) {}

void zj_MatAdmin::clearPalette() {
    materials.clear();
    thisColorID = -1;
}

void zj_MatAdmin::setPaletteMaterial(const zj_Material& material, int index) {
    if (index < 0 || index >= kMaxPaletteSize) return;
    const std::size_t at = static_cast<std::size_t>(index);
    if (at < materials.size()) {
        materials[at] = material;
        return;
    }
    // Example: with 2 materials and index 5, resize(5) adds defaults at 2 to 4, and push_back then
    // puts the material at 5, giving 6 in all.
    materials.resize(at);  // default materials up to the gap
    materials.push_back(material);
}

const zj_Material* zj_MatAdmin::getPaletteMaterial(int index) const {
    if (index < 0 || index >= getMaterialCount()) return &zj_fallbackMaterial;
    return &materials[static_cast<std::size_t>(index)];
}

void zj_MatAdmin::Print(int indent, std::string name) const {
    // A negative indent gives no leading tabs.
    const std::string lead(indent > 0 ? indent : 0, '\t');
    zj_putMessage(lead + (name.empty() ? std::string("MatAdmin {") : "MatAdmin[" + name + "] = {"));
    zj_putMessage(lead + zj_formatString("\tthisColorID = %d;", thisColorID));
    for (std::size_t i = 0; i < materials.size(); ++i)
        materials[i].Print(indent + 1, zj_formatString("PAL%d", static_cast<int>(i)));
    zj_putMessage(lead + "\tColID = {");
    zj_putMessage(lead + "\t}");
    zj_putMessage(lead + "}");
}
