#pragma once

// A texture coordinate (u, v) in floats. Texture shapes keep coordinates relative to the
// image, in [0, 1]; the textured face set keeps them relative to the image's buffer.
class zj_TextureCoord {
public:
    zj_TextureCoord(double u = 0.0, double v = 0.0) : u(float(u)), v(float(v)) {}
    void set(double nu, double nv) {
        u = float(nu);
        v = float(nv);
    }

    float u;
    float v;
};

// Tolerant equality: the squared distance, from differences taken in float, is below 1e-12.
bool operator==(const zj_TextureCoord& a, const zj_TextureCoord& b);
inline bool operator!=(const zj_TextureCoord& a, const zj_TextureCoord& b) { return !(a == b); }
