#pragma once

#include <cstdint>
#include <string>

#include "core/zj_MatAdmin.h"
#include "core/zj_Shape.h"
#include "shape/zj_Image.h"
#include "shape/zj_TextureCoord.h"

class zj_Color;

// Texture environment modes (applied by the texture drawer).
enum zj_TextureEnvMode { ZJ_TEXENV_MODULATE = 0, ZJ_TEXENV_REPLACE = 1, ZJ_TEXENV_DECAL = 2 };
// Texture filter modes; any other value leaves the GL filters unset.
enum zj_TextureFilterMode { ZJ_TEXFILTER_NEAREST = 0, ZJ_TEXFILTER_LINEAR = 1 };

// Base of the texture shapes: the image drawn (not owned, may be null), an image of its own
// that the file loaders read into, the environment and filter modes, and the shape's palette.
// Abstract: every texture shape supplies init, which runs zj_Texture::init first.
class zj_Texture : public zj_Shape {
public:
    explicit zj_Texture(zj_Image* image = nullptr);
    // Never deletes the image it points to.
    ~zj_Texture() override;

    // Back to the initial state: no image (give it again after init), palette emptied,
    // attributes cleared, modulate, nearest filtering, palette mode 2.
    virtual void init() = 0;

    // The caller keeps an outside image alive while the texture uses it.
    void setImage(zj_Image* newImage) { image = newImage; }
    zj_Image* getImage() const { return image; }

    // Answers about the current image; null, false or 0 without one.
    std::uint8_t* getImageBuffer() const { return image ? image->getBufPointer() : nullptr; }
    const zj_ImageSize* getImageSize() const { return image ? image->getImageSize() : nullptr; }
    const zj_ImageSize* getBufferSize() const { return image ? image->getBufferSize() : nullptr; }
    bool getUpdateFlag() const { return image && image->getUpdateFlag(); }
    // True marks the whole image for update, false clears the update area.
    void setUpdateFlag(bool flag) {
        if (image) image->setUpdateFlag(flag);
    }
    int getTextureID() const { return image ? image->getTextureID() : 0; }
    void setTextureID(int id) {
        if (image) image->setTextureID(id);
    }

    void setEnvMode(int mode) { envMode = mode; }
    int getEnvMode() const { return envMode; }
    void setFilterMode(int mode) { filterMode = mode; }
    int getFilterMode() const { return filterMode; }

    // Fill the current image's whole buffer (see zj_Image::fill); nothing without an image.
    void fillImage(const zj_Color& color);
    void fillImage(int r, int g, int b, int a);

    // Read into the texture's own image and draw that from now on, also after a failed read;
    // true on success. The causes of failure are zj_Image's (readBMPFile, readPNGFile,
    // loadJPG in shape/zj_Image.h).
    bool loadBMP(const std::string& fileName);
    bool loadPNG(const std::string& fileName);
    bool loadJPG(const std::string& fileName);
    // From a whole file held in memory. The forms without a size trust the bytes to hold the
    // whole file; the sized forms never read beyond size bytes.
    bool loadBMPData(const unsigned char* bytes);
    bool loadBMPData(const unsigned char* bytes, std::size_t size);
    bool loadPNGData(const unsigned char* bytes);
    bool loadPNGData(const unsigned char* bytes, std::size_t size);

    // The range user coordinates must lie in: [-1e-8, 1.00000001], compared in double for
    // double arguments and in float for zj_TextureCoord values.
    static bool isCoordInRange(double value) { return value >= -1e-8 && value <= 1.00000001; }
    static bool isCoordInRange(float value) { return value >= float(-1e-8) && value <= float(1.00000001); }
    static bool isCoordInRange(const zj_TextureCoord& c) {
        return isCoordInRange(c.u) && isCoordInRange(c.v);
    }

private:
    zj_Image* image = nullptr;
    zj_Image ownImage;
    int envMode = ZJ_TEXENV_MODULATE;
    int filterMode = ZJ_TEXFILTER_NEAREST;
    zj_MatAdmin palette;
};
