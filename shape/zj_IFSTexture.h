#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/zj_Vector.h"
#include "shape/zj_Texture.h"

class zj_BVHMotion;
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

    // Skinning, forwarded to the face set: poses it at time t / hands it a motion's tracks.
    void setAnimationTime(double t);
    void attachMotion(const zj_BVHMotion* motion);

    // Metasequoia: the object's faces (only those of material `materialFilter` when it is 0
    // or more) go to the face set, the corners' coordinates to this texture (only with an
    // image whose buffer sides are 64 or more), and in separate mode a vertex used with
    // several coordinates is split and its copies listed. After a successful read the seams
    // are smoothed when smoothSeams is on. The in-memory form needs no header lines.
    bool loadMQO(const std::string& fileName, const std::string& objectName, int materialFilter,
                 bool separateMode);
    bool loadMQOData(const char* text, const std::string& objectName, int materialFilter, bool separateMode);
    // DirectX .x text: the mesh's faces of material `materialIndex` (every face when it is
    // negative) with a coordinate per corner; the file's skin data replaces that of the face
    // set's controller when the read succeeds. The face set is posed once at time -1 whatever
    // the result.
    bool loadD3DX(const std::string& fileName, const std::string& meshName, int materialIndex);

private:
    std::unique_ptr<zj_IndexFaceSet> faceSet;
    std::vector<zj_TextureCoord> vertexCoords;
    std::vector<std::vector<int>> duplicates;
    bool smoothSeams = true;
};
