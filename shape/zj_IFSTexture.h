#pragma once

#include <memory>
#include <vector>

#include "core/zj_Vector.h"
#include "shape/zj_Texture.h"

class zj_IndexFaceSet;

// A textured face set: an owned zj_IndexFaceSet with one texture coordinate per vertex, so a
// vertex that faces use with different coordinates is split into copies. Per vertex as the
// file gave it, the duplicate lists name the copies split off from it (the copies follow the
// file's vertices and have no list of their own); moves and seam smoothing treat a vertex
// and its copies as one.
//
// Unlike the other texture shapes, the coordinates are stored already scaled to the image's
// power-of-two buffer (u x width / buffer width, v x height / buffer height), so the drawer
// uses them as they are.
class zj_IFSTexture : public zj_Texture {
public:
    explicit zj_IFSTexture(zj_Image* image = nullptr);
    ~zj_IFSTexture() override;

    // The texture base's reset and the coordinates emptied; the mesh and the duplicate lists
    // stay.
    void init() override;

    // The owned face set; the drawer and the readers work on it directly.
    zj_IndexFaceSet* getIndexFaceSet() const { return faceSet.get(); }

    // Per-vertex coordinates, scaled to the buffer. May be shorter than the vertex count when
    // some vertices were never given one.
    const std::vector<zj_TextureCoord>& getTextureCoordArray() const { return vertexCoords; }
    // Filled by the Metasequoia reader in its separate mode.
    std::vector<std::vector<int>>& getDuplicateLists() { return duplicates; }
    const std::vector<std::vector<int>>& getDuplicateLists() const { return duplicates; }

    void setSmoothSeams(bool on) { smoothSeams = on; }
    bool getSmoothSeams() const { return smoothSeams; }

    // Stores c, scaled to the buffer, as the coordinate of the vertex at that corner (a later
    // corner of the same vertex overwrites it). Nothing (false) without an image, for a
    // buffer side below 64, or when the face set has no such corner.
    bool setTextureCoord(int face, int corner, const zj_TextureCoord& c);
    // The stored, scaled coordinate of the corner's vertex. (0, 0) without a report when the
    // face set has no faces, with a report ("Face ID Error.") when it has no such corner,
    // and without one for a vertex never given a coordinate.
    zj_TextureCoord getTextureCoord(int face, int corner) const;

    // Moves vertex id - base and then each of its copies, in list order. False when the
    // index has no duplicate list (so a copy cannot be moved alone, and nothing moves before
    // a reader has made the lists), or as soon as one move fails.
    bool moveVertex(int id, const zj_Vector& position, int base);
    bool moveVertex(int id, double x, double y, double z, int base);
    bool moveVertex(int id, const double position[3], int base);

    // Gives every vertex with copies, and the copies, the normalised sum of their vertex
    // normals, so the split does not show as a crease. The normals are brought up to date
    // first.
    void smoothSeamNormals();

private:
    std::unique_ptr<zj_IndexFaceSet> faceSet;
    std::vector<zj_TextureCoord> vertexCoords;
    std::vector<std::vector<int>> duplicates;
    bool smoothSeams = true;
};
