#pragma once

#include <cstddef>
#include <vector>

#include <GL/gl.h>

class zj_IFSTexture;
class zj_Image;
class zj_MeshTexture;
class zj_Model;
class zj_RectTexture;
class zj_Texture;
class zj_TriTexture;

// Draws texture shapes: rectangle (23), triangle (24), mesh (25) and textured face set (26).
// It makes the GL texture object of a texture's image on first use, re-sends only the
// image's update rectangle when the image was changed, re-creates the object when the
// image's buffer size changed, binds it (skipping a re-bind of the bound texture when the
// bind cache is on), and draws with texture coordinates scaled from image to buffer size.
// Every texture name any drawer makes is kept in one process-wide list, so all can be
// deleted together; each name remembers the image it was made for.
class zj_TextureDrawer {
public:
    zj_TextureDrawer() = default;
    // Deletes every texture in the process-wide list (with a GL context current).
    ~zj_TextureDrawer();
    zj_TextureDrawer(const zj_TextureDrawer&) = delete;
    zj_TextureDrawer& operator=(const zj_TextureDrawer&) = delete;

    void setArrayMode(bool on) { arrayMode = on ? 1 : 0; }
    bool getArrayMode() const { return arrayMode != 0; }
    void setBindCache(bool on) { bindCache = on ? 1 : 0; }
    bool getBindCache() const { return bindCache != 0; }
    // Forgets the last bound texture; the engine calls it once per frame.
    void resetBinding() { lastBoundTexture = 0; }

    void draw(zj_Model* model, bool lightsOn, bool picking);

    void bindTexture(zj_Texture* texture);
    void uploadTexture(zj_Texture* texture);
    void updateTexture(zj_Texture* texture);
    // Deletes every texture name in the process-wide list and empties it. Without a current
    // GL context nothing can be deleted, so the list is kept for a later release.
    static void releaseAllTextures();
    // Number of names in the process-wide list.
    static std::size_t getTextureCount();
    // Whether `name` is a live texture that this list made for `image`.
    static bool isTextureOf(GLuint name, const zj_Image* image);

    void drawRectTexture(zj_RectTexture* texture);
    void DrawTriTextureObj(zj_TriTexture* texture);
    void DrawMeshTextureObj(zj_MeshTexture* texture);
    void drawIFSTexture(zj_IFSTexture* texture);
    void pickRectTexture(zj_RectTexture* texture);
    void pickTriTexture(zj_TriTexture* texture);
    void pickMeshTexture(zj_MeshTexture* texture);
    void pickIFSTexture(zj_IFSTexture* texture);

private:
    // Generates, binds, sets up and fills a new texture object for the texture's image.
    GLuint createTextureObject(zj_Texture* texture);

    unsigned char arrayMode = 0;
    unsigned char bindCache = 0;
    GLuint lastBoundTexture = 0;
    std::vector<float> paddedCoords;  // texture coordinates padded to the vertex count
};
