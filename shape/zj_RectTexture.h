#pragma once

#include "shape/zj_Texture.h"

// A textured rectangle of quadWidth x quadHeight, centred on the origin in the xy plane and
// facing +z. Without repeat it shows the part of the image from corner 0 (texU0, texV0) to
// corner 1 (texU1, texV1); with repeat the whole image repeatU x repeatV times.
class zj_RectTexture : public zj_Texture {
public:
    explicit zj_RectTexture(zj_Image* image = nullptr);

    // The texture base's reset; the rectangle's own values stay.
    void init() override;

    // False, nothing stored, when a side is below -1e-8.
    bool setQuadSize(double width, double height);
    zj_TextureCoord getQuadSize() const { return zj_TextureCoord(quadWidth, quadHeight); }

    void setRepeat(bool on) { repeat = on; }
    bool getRepeat() const { return repeat; }
    void setRepeatCount(double u, double v) {
        repeatU = float(u);
        repeatV = float(v);
    }
    zj_TextureCoord getRepeatCount() const { return zj_TextureCoord(repeatU, repeatV); }

    // The shown part: every value within [-1e-8, 1.00000001], else nothing is stored and the
    // failure is reported (code 1 for this form, 2 for the coordinate form).
    bool setTextureCoord(double u0, double v0, double u1, double v1);
    bool setTextureCoord(const zj_TextureCoord& corner0, const zj_TextureCoord& corner1);
    // Corner 0 or 1; any other k is reported and gives (0, 0).
    zj_TextureCoord getTextureCoord(int k) const;

private:
    float quadWidth = 2.0f;
    float quadHeight = 2.0f;
    bool repeat = false;
    float repeatU = 1.0f;
    float repeatV = 1.0f;
    float texU0 = 0.0f;
    float texV0 = 0.0f;
    float texU1 = 1.0f;
    float texV1 = 1.0f;
};
