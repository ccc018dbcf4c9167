#pragma once

#include <vector>

#include "core/zj_Attribute.h"
#include "core/zj_BaseObject.h"
#include "core/zj_MatAdmin.h"

// Palette modes of a shape: how the drawers use its palette, together with the model's
// material source.
enum zj_PaletteMode : unsigned char {
    ZJ_PALETTE_COLOR_ID = 1,   // one palette entry (the colour id) colours the whole shape
    ZJ_PALETTE_MATERIALS = 2,  // elements name palette entries by index
    ZJ_PALETTE_NONE = 3,       // no palette choice made (the start)
};

// Base of every shape: attributes, the object type number, and a pointer to the material
// palette that the concrete shape owns as a member and points at in its constructor.
// A shape whose palette pointer is null answers as an empty palette and ignores the
// palette setters (the mode still changes as it would).
// Not copyable: a copy would point at the source's palette.
class zj_Shape : public zj_Attribute, public zj_BaseObject {
public:
    explicit zj_Shape(int objectType);
    virtual ~zj_Shape();
    zj_Shape(const zj_Shape&) = delete;
    zj_Shape& operator=(const zj_Shape&) = delete;

    // The palette is not owned by zj_Shape.
    void setMatAdmin(zj_MatAdmin* palette) { this->palette = palette; }
    zj_MatAdmin* getMatAdmin() const { return palette; }

    // Palette mode unchanged.
    void clearPalette();
    // Then palette mode 1.
    void setColorID(int id);
    // Then palette mode 2.
    void addPaletteMaterial(const zj_Material& material);
    // Then palette mode 2, also when the index is refused and nothing is stored.
    void setPaletteMaterial(const zj_Material& material, int index);

    void setPaletteMode(unsigned char mode) { paletteMode = mode; }
    unsigned char getPaletteMode() const { return paletteMode; }

    int getColorID() const;
    int getMaterialCount() const;
    // The palette's entry, or zj_fallbackMaterial for a bad index; never null.
    const zj_Material* getPaletteMaterial(int index) const;
    const std::vector<zj_Material>& getPaletteVector() const;

private:
    zj_MatAdmin* palette = nullptr;
    unsigned char paletteMode = ZJ_PALETTE_NONE;
};
