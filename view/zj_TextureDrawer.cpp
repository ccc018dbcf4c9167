/*
 * Draws texture-mapped shapes (rectangle, triangle, mesh and face-set textures) and keeps a
 * process-wide registry of the GL texture names it created, each tied to the image it was made
 * from. draw checks the image and sends the material. It then confirms the texture's stored name
 * still belongs to its image: if not, it uploads a new texture object; if so, it applies any
 * pending update. Finally it binds and draws by shape type. Picking skips material and texturing
 * and draws bare geometry under pick names. lastBoundTexture lets bindTexture skip rebinding when
 * bindCache is on, so every routine that binds directly also records the name.
 */
#include "view/zj_TextureDrawer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include <GL/glx.h>

#include "core/zj_ErrorLog.h"
#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_Image.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_MeshTexture.h"
#include "shape/zj_RectTexture.h"
#include "shape/zj_Texture.h"
#include "shape/zj_TriTexture.h"
#include "view/detail/zj_FaceSetWalk.h"
#include "view/detail/zj_GLSend.h"
#include "view/detail/zj_ModelAccess.h"

namespace {

// The process-wide texture list: every name a drawer made, with the image it was made for.
// The image is only compared, never dereferenced: an image whose stored name was released
// and then handed to another image by GL must not bind that other image's texture.
std::vector<GLuint>& textureNameList() {
    // Function-local statics are built on first use and shared by every drawer.
    static std::vector<GLuint> list;
    return list;
}
std::unordered_map<GLuint, const zj_Image*>& textureOwners() {
    static std::unordered_map<GLuint, const zj_Image*> owners;
    return owners;
}
// Gathers the rows of an update rectangle; reused between updates.
std::vector<std::uint8_t>& updateStaging() {
    static std::vector<std::uint8_t> staging;
    return staging;
}

// Removes a name from both registries only; deleting the GL texture is left to the caller.
void forgetName(GLuint name) {
    auto& list = textureNameList();
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
    textureOwners().erase(name);
}

zj_Texture* textureOf(zj_Shape* shape) {
    if (!shape) return nullptr;
    int type = shape->getObjectType();
    // Only object types from ZJ_RECT_TEXTURE through ZJ_IFS_TEXTURE are cast. Any other type, or a
    // failed dynamic_cast, yields null.
    return type >= ZJ_RECT_TEXTURE && type <= ZJ_IFS_TEXTURE ? dynamic_cast<zj_Texture*>(shape) : nullptr;
}

// Used to keep releaseAllTextures from calling GL without a current context.
bool hasCurrentContext() { return glXGetCurrentContext() != nullptr; }

// Image-to-buffer ratios: coordinates in [0, 1] over the picture become coordinates over
// the power-of-two buffer the texture is made from.
void imageRatios(const zj_Image* image, float& sx, float& sy) {
    // For example, a 300-pixel-wide picture in a 512-wide buffer gives sx of about 0.586, so u = 1
    // lands on the picture's right edge instead of the buffer's.
    sx = static_cast<float>(double(image->getWidth()) / image->getBufferSize()->width);
    sy = static_cast<float>(double(image->getHeight()) / image->getBufferSize()->height);
}

bool triangleNormal(const zj_Vector& a, const zj_Vector& b, const zj_Vector& c, zj_Vector& n) {
    // The normal follows the right-hand rule over a, b, c. When normalize returns false, callers
    // skip the triangle.
    n = zj_crossProduct(b - a, c - a);
    return n.normalize();
}

}  // namespace

// The registry is process-wide, so destroying any one drawer releases the textures made by every
// drawer.
zj_TextureDrawer::~zj_TextureDrawer() { releaseAllTextures(); }

std::size_t zj_TextureDrawer::getTextureCount() { return textureNameList().size(); }

bool zj_TextureDrawer::isTextureOf(GLuint name, const zj_Image* image) {
    // GL never generates name 0, so it means no texture. A name counts only if the registry
    // records it for this exact image and GL still reports it as a texture.
    if (name == 0) return false;
    auto it = textureOwners().find(name);
    if (it == textureOwners().end() || it->second != image) return false;
    return glIsTexture(name) == GL_TRUE;
}

void zj_TextureDrawer::releaseAllTextures() {
    auto& list = textureNameList();
    // With no current context nothing is deleted and both registries are kept, so a later call
    // made with a context can still release them.
    if (list.empty() || !hasCurrentContext()) return;
    glDeleteTextures(static_cast<GLsizei>(list.size()), list.data());
    list.clear();
    textureOwners().clear();
}

void zj_TextureDrawer::draw(zj_Model* model, bool lightsOn, bool picking) {
    if (!model) return;
    zj_Texture* texture = textureOf(model->getShape());
    if (!texture) return;
    zj_Image* image = texture->getImage();
    if (!image || !image->getBufPointer()) return;
    int type = texture->getObjectType();
    // Buffers narrower or shorter than 64 are not drawn. Picking still handles face-set textures
    // of any size.
    bool bigEnough = image->getBufferSize()->width >= 64 && image->getBufferSize()->height >= 64;

    if (picking) {
        if (type == ZJ_IFS_TEXTURE) {
            pickIFSTexture(static_cast<zj_IFSTexture*>(texture));
        } else if (bigEnough) {
            if (type == ZJ_RECT_TEXTURE)
                pickRectTexture(static_cast<zj_RectTexture*>(texture));
            else if (type == ZJ_TRI_TEXTURE)
                pickTriTexture(static_cast<zj_TriTexture*>(texture));
            else if (type == ZJ_MESH_TEXTURE)
                pickMeshTexture(static_cast<zj_MeshTexture*>(texture));
        }
        return;
    }
    if (!bigEnough) return;

    int paletteMode = texture->getPaletteMode();
    // Palette mode 3 draws nothing. Mode 1 with a colour ID other than -1 replaces the model's
    // material with that palette entry.
    if (paletteMode == 3) return;
    const zj_Material* material = zj_detail::effectiveMaterial(model);
    if (paletteMode == 1 && texture->getColorID() != -1)
        material = texture->getPaletteMaterial(texture->getColorID());
    zj_detail::sendMaterial(material, lightsOn, true);

    // An upload clears the update flag, so an upload and an update never both run in one draw.
    GLuint name = static_cast<GLuint>(texture->getTextureID());
    if (!isTextureOf(name, image))
        uploadTexture(texture);
    else if (texture->getUpdateFlag())
        updateTexture(texture);
    bindTexture(texture);
    // getTextureID is read again because an upload may have just stored a new name.
    model->afterTextureBind(texture->getTextureID());

    if (type == ZJ_RECT_TEXTURE)
        drawRectTexture(static_cast<zj_RectTexture*>(texture));
    else if (type == ZJ_TRI_TEXTURE)
        DrawTriTextureObj(static_cast<zj_TriTexture*>(texture));
    else if (type == ZJ_MESH_TEXTURE)
        DrawMeshTextureObj(static_cast<zj_MeshTexture*>(texture));
    else if (type == ZJ_IFS_TEXTURE)
        drawIFSTexture(static_cast<zj_IFSTexture*>(texture));

    // Lighting is left matching lightsOn, while GL_TEXTURE_2D stays enabled after the draw.
    if (lightsOn)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

void zj_TextureDrawer::bindTexture(zj_Texture* texture) {
    // Env mode 1 is replace and 2 is decal; any other value modulates.
    GLint mode = GL_MODULATE;
    if (texture->getEnvMode() == 1)
        mode = GL_REPLACE;
    else if (texture->getEnvMode() == 2)
        mode = GL_DECAL;
    glEnable(GL_TEXTURE_2D);
    // The environment mode belongs to the texture unit, not to the texture object, so it is
    // set on every bind: two shapes sharing one image may use different modes.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    GLuint name = static_cast<GLuint>(texture->getTextureID());
    // With bindCache on, a name equal to the last bound one is not rebound.
    if (!bindCache || name != lastBoundTexture) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    // Recorded even when the bind was skipped, so the next comparison sees this name.
    lastBoundTexture = name;
}

GLuint zj_TextureDrawer::createTextureObject(zj_Texture* texture) {
    zj_Image* image = texture->getImage();
    GLuint name = 0;
    // Filter modes other than 0 (nearest) and 1 (linear) leave GL's default filters.
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    lastBoundTexture = name;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    int filter = texture->getFilterMode();
    if (filter == 0 || filter == 1) {
        GLint f = filter == 0 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    }
    // Rows are read with byte alignment and no row-length override, that is, tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The whole buffer, not just the picture, is uploaded at buffer size.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getBufferSize()->width, image->getBufferSize()->height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image->getBufPointer());
    // The new name is stored on the texture and recorded with its image in both registries.
    texture->setTextureID(static_cast<int>(name));
    textureNameList().push_back(name);
    textureOwners()[name] = image;
    return name;
}

void zj_TextureDrawer::uploadTexture(zj_Texture* texture) {
    if (!texture->getImage() || !texture->getImage()->getBufPointer()) return;
    createTextureObject(texture);
    texture->setUpdateFlag(false);
}

void zj_TextureDrawer::updateTexture(zj_Texture* texture) {
    zj_Image* image = texture->getImage();
    if (!image || !image->getBufPointer()) return;
    GLuint name = static_cast<GLuint>(texture->getTextureID());
    glBindTexture(GL_TEXTURE_2D, name);
    lastBoundTexture = name;
    GLint texWidth = 0, texHeight = 0;
    // The texture's size is read back from GL to detect a buffer that has changed size.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texHeight);
    int bufferWidth = image->getBufferSize()->width;
    int bufferHeight = image->getBufferSize()->height;

    if (texWidth != bufferWidth || texHeight != bufferHeight) {
        // The buffer was re-created at another size: replace the texture object.
        forgetName(name);
        glDeleteTextures(1, &name);
        createTextureObject(texture);
        texture->setUpdateFlag(false);
        return;
    }

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    zj_ImageRect area = image->getUpdateArea();
    // An update area with width or height below 1 re-sends the whole buffer.
    if (area.width < 1 || area.height < 1) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bufferWidth, bufferHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                        image->getBufPointer());
    } else {
        // The rectangle comes from the caller: clip it to the picture before reading rows.
        int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
        // The far edges are summed in 64 bits so that a large width cannot overflow. For example,
        // x 250 with width 100 on a 300-wide picture clips to x1 = 300, so w = 50.
        int x1 = std::min<long long>(static_cast<long long>(area.x) + area.width, image->getWidth());
        int y1 = std::min<long long>(static_cast<long long>(area.y) + area.height, image->getHeight());
        int w = x1 - x0, h = y1 - y0;
        if (w >= 1 && h >= 1) {
            int imageHeight = image->getHeight();
            auto& staging = updateStaging();
            staging.resize(static_cast<std::size_t>(w) * h * 4);
            const std::uint8_t* buffer = image->getBufPointer();
            for (int i = 0; i < h; ++i) {
                // Picture row y0 + i lies in buffer row imageHeight - 1 - y0 - i (bottom-up).
                std::size_t from =
                    (static_cast<std::size_t>(imageHeight - 1 - y0 - i) * bufferWidth + x0) * 4;
                // Destination row h - 1 - i reverses the order, so staging is bottom-up like the
                // buffer and begins at the rectangle's lowest buffer row.
                std::copy_n(buffer + from, static_cast<std::size_t>(w) * 4,
                            staging.data() + static_cast<std::size_t>(h - 1 - i) * w * 4);
            }
            // The y offset is the lowest buffer row; for example, height 100 with y0 10 and h 20
            // gives offset 70, covering buffer rows 70 to 89.
            glTexSubImage2D(GL_TEXTURE_2D, 0, x0, imageHeight - y0 - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                            staging.data());
        }
    }
    // The flag is cleared even when clipping left nothing to send.
    texture->setUpdateFlag(false);
}

void zj_TextureDrawer::drawRectTexture(zj_RectTexture* texture) {
    zj_Image* image = texture->getImage();
    float s0, t0, s1, t1;
    // Repeat mode ignores the stored corner coordinates and the image ratios. Coordinates run from
    // 0 to the repeat count, which GL_REPEAT wrapping tiles.
    if (texture->getRepeat()) {
        zj_TextureCoord count = texture->getRepeatCount();
        s0 = 0;
        t0 = 0;
        s1 = count.u;
        t1 = count.v;
    } else {
        float sx, sy;
        imageRatios(image, sx, sy);
        zj_TextureCoord c0 = texture->getTextureCoord(0);
        zj_TextureCoord c1 = texture->getTextureCoord(1);
        s0 = sx * c0.u;
        t0 = sy * c0.v;
        s1 = sx * c1.u;
        t1 = sy * c1.v;
    }
    // The quad is centred on the origin in the z = 0 plane and faces +z; for example, size (4, 2)
    // spans x from -2 to 2 and y from -1 to 1.
    zj_TextureCoord size = texture->getQuadSize();
    double hw = size.u / 2.0, hh = size.v / 2.0;
    glNormal3d(0, 0, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex3d(-hw, -hh, 0);
    glTexCoord2f(s1, t0);
    glVertex3d(hw, -hh, 0);
    glTexCoord2f(s1, t1);
    glVertex3d(hw, hh, 0);
    glTexCoord2f(s0, t1);
    glVertex3d(-hw, hh, 0);
    glEnd();
}

void zj_TextureDrawer::DrawTriTextureObj(zj_TriTexture* texture) {
    const zj_Vector* p = texture->getVertexPosArray();
    const zj_TextureCoord* c = texture->getTextureCoordArray();
    zj_Vector n;
    // A degenerate triangle is reported and not drawn.
    if (!triangleNormal(p[0], p[1], p[2], n)) {
        zj_reportError("zj_Window", "DrawTriTextureObj", 1, "Triangle Normal Vector Error.");
        return;
    }
    float sx, sy;
    imageRatios(texture->getImage(), sx, sy);
    glBegin(GL_TRIANGLES);
    glNormal3d(n.x, n.y, n.z);
    for (int k = 0; k < 3; ++k) {
        glTexCoord2f(c[k].u * sx, c[k].v * sy);
        glVertex3d(p[k].x, p[k].y, p[k].z);
    }
    glEnd();
}

void zj_TextureDrawer::DrawMeshTextureObj(zj_MeshTexture* texture) {
    int triangles = texture->getTriNum();
    if (triangles <= 0) return;
    const auto& p = texture->getVertexPosArray();
    const auto& c = texture->getTextureCoordArray();
    // Both arrays must hold three entries per triangle, or nothing is drawn.
    if (p.size() < static_cast<std::size_t>(triangles) * 3 ||
        c.size() < static_cast<std::size_t>(triangles) * 3)
        return;
    float sx, sy;
    imageRatios(texture->getImage(), sx, sy);
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < triangles; ++t) {
        const zj_Vector* corner = &p[3 * t];
        zj_Vector n;
        // A bad triangle is reported and skipped, and the rest still draw within the one
        // GL_TRIANGLES primitive.
        if (!triangleNormal(corner[0], corner[1], corner[2], n)) {
            zj_reportError("zj_Window", "DrawMeshTextureObj", 1, "Normal Vector Error.");
            continue;
        }
        glNormal3d(n.x, n.y, n.z);
        for (int k = 0; k < 3; ++k) {
            glTexCoord2f(c[3 * t + k].u * sx, c[3 * t + k].v * sy);
            glVertex3d(corner[k].x, corner[k].y, corner[k].z);
        }
    }
    glEnd();
}

void zj_TextureDrawer::drawIFSTexture(zj_IFSTexture* texture) {
    zj_IndexFaceSet* faces = texture->getIndexFaceSet();
    if (!faces) return;
    // Vertex normals are recomputed on every draw before the walk reads them.
    faces->updateVertexNormals();
    zj_detail::FaceSetWalk walk(*faces);
    if (!walk.drawable()) return;
    const auto& normals = faces->getVertexNormalArray();
    std::size_t vertices = walk.positions.size();
    // Nothing is drawn unless there is at least one face and a normal for every vertex.
    if (walk.faceCount <= 0 || normals.size() < vertices) return;

    // A coordinate list shorter than the vertex list is padded with (0, 0), so no draw
    // reads past it.
    const auto& coords = texture->getTextureCoordArray();
    paddedCoords.assign(vertices * 2, 0.0f);
    // Only entries present in both lists are copied; for example, 10 vertices and 6 coordinates
    // leave vertices 6 to 9 at (0, 0).
    for (std::size_t i = 0, n = std::min(vertices, coords.size()); i < n; ++i) {
        paddedCoords[2 * i] = coords[i].u;
        paddedCoords[2 * i + 1] = coords[i].v;
    }

    zj_detail::setShadeModel(GL_SMOOTH);
    // Positions, normals and padded coordinates share one vertex indexing, and corners * faceCount
    // indices are drawn.
    if (arrayMode) {
        zj_detail::useClientArrays(true, true, true);
        glVertexPointer(3, GL_FLOAT, 0, walk.positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glTexCoordPointer(2, GL_FLOAT, 0, paddedCoords.data());
        glDrawElements(walk.primitive, walk.corners * walk.faceCount, GL_UNSIGNED_INT, walk.indices.data());
        return;
    }
    glBegin(walk.primitive);
    walk.forEachCorner([&](int v) {
        glNormal3fv(&normals[v].x);
        glTexCoord2fv(&paddedCoords[2 * static_cast<std::size_t>(v)]);
        glVertex3fv(walk.position(v));
    });
    glEnd();
}

// Pick geometry is drawn without texture or normals, and a rectangle texture pushes the single
// name 0.
void zj_TextureDrawer::pickRectTexture(zj_RectTexture* texture) {
    zj_TextureCoord size = texture->getQuadSize();
    double hw = size.u / 2.0, hh = size.v / 2.0;
    glPushName(0);
    glBegin(GL_QUADS);
    glVertex3d(-hw, -hh, 0);
    glVertex3d(hw, -hh, 0);
    glVertex3d(hw, hh, 0);
    glVertex3d(-hw, hh, 0);
    glEnd();
    glPopName();
}

// A triangle texture is picked as one triangle under name 0.
void zj_TextureDrawer::pickTriTexture(zj_TriTexture* texture) {
    const zj_Vector* p = texture->getVertexPosArray();
    glPushName(0);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) glVertex3d(p[k].x, p[k].y, p[k].z);
    glEnd();
    glPopName();
}

void zj_TextureDrawer::pickMeshTexture(zj_MeshTexture* texture) {
    int triangles = texture->getTriNum();
    const auto& p = texture->getVertexPosArray();
    if (triangles <= 0 || p.size() < static_cast<std::size_t>(triangles) * 3) return;
    for (int t = 0; t < triangles; ++t) {
        // Mesh triangle t is named t * 3; for example, triangle 2 is named 6.
        glPushName(static_cast<GLuint>(t) * 3);
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k) glVertex3d(p[3 * t + k].x, p[3 * t + k].y, p[3 * t + k].z);
        glEnd();
        glPopName();
    }
}

void zj_TextureDrawer::pickIFSTexture(zj_IFSTexture* texture) {
    zj_IndexFaceSet* faces = texture->getIndexFaceSet();
    if (!faces) return;
    zj_detail::FaceSetWalk walk(*faces);
    // Face-set textures are picked through the shared face picking, without any size check.
    if (walk.drawable()) zj_detail::pickFaces(walk);
}
