#pragma once

#include <string>
#include <vector>

#include "core/zj_BaseObject.h"
#include "core/zj_Material.h"

// A shape's material palette: a list of owned materials and the palette index that stands
// for the whole shape (thisColorID, -1 for none).
class zj_MatAdmin : public zj_BaseObject {
public:
    zj_MatAdmin();

    // Removes every material and sets the colour id to -1.
    void clearPalette();
    // Stored unchecked; a bad id reads the fallback material.
    void setColorID(int id) { thisColorID = id; }
    void addPaletteMaterial(const zj_Material& material) { materials.push_back(material); }
    // Negative index: nothing. Inside the palette: overwrites. Beyond it: default materials
    // fill the gap so that the material lands at `index`. Indices come from model files, so
    // one at or above kMaxPaletteSize is refused (nothing stored) rather than allocated.
    static constexpr int kMaxPaletteSize = 1 << 16;
    void setPaletteMaterial(const zj_Material& material, int index);

    int getColorID() const { return thisColorID; }
    int getMaterialCount() const { return static_cast<int>(materials.size()); }
    std::vector<zj_Material>& getPaletteVector() { return materials; }
    const std::vector<zj_Material>& getPaletteVector() const { return materials; }

    // The material at `index`, or zj_fallbackMaterial (the defaults, read-only) for an index
    // outside the palette. Never null.
    const zj_Material* getPaletteMaterial(int index) const;

    // "MatAdmin[name] = {" (or "MatAdmin {"), the colour id, each material as "PAL<i>",
    // "\tColID = {", "\t}", "}"; every line led by `indent` tabs.
    void Print(int indent, std::string name) const;

private:
    int thisColorID = -1;
    std::vector<zj_Material> materials;
};
