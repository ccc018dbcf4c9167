#pragma once

#include "core/zj_Vector.h"
#include "shape/zj_Texture.h"

// One textured triangle: corner k has position k and texture coordinate k.
class zj_TriTexture : public zj_Texture {
public:
    explicit zj_TriTexture(zj_Image* image = nullptr);

    // The texture base's reset; the corners stay.
    void init() override;

    // k is 0, 1 or 2; a bad k is reported (code 1 for x, y, z, 2 for the vector form).
    bool setVertexPos(int k, double x, double y, double z);
    bool setVertexPos(int k, const zj_Vector& position);
    // The zero vector, reported, for a bad k.
    zj_Vector getVertexPos(int k) const;

    // The index is tested before the values: a bad k reports code 1 (u, v) or 3 (coordinate),
    // a value outside [-1e-8, 1.00000001] code 2 or 4.
    bool setTextureCoord(int k, double u, double v);
    bool setTextureCoord(int k, const zj_TextureCoord& coord);
    // (0, 0), reported, for a bad k.
    zj_TextureCoord getTextureCoord(int k) const;

    // The three positions and coordinates, for the drawer.
    const zj_Vector* getVertexPosArray() const { return positions; }
    const zj_TextureCoord* getTextureCoordArray() const { return coords; }

private:
    static bool isCorner(int k) { return k >= 0 && k <= 2; }

    zj_Vector positions[3];
    zj_TextureCoord coords[3];
};
