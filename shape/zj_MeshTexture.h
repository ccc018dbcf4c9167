#pragma once

#include <string>
#include <vector>

#include "core/zj_Vector.h"
#include "shape/zj_Texture.h"

class zj_IndexFaceSet;

// A free list of textured triangles: triangle t, corner k (0 to 2) has its own position and
// texture coordinate at entry 3t + k of the two arrays, which always hold 3 x triangle count
// entries. Setters that name a triangle at or beyond the end grow the mesh to reach it.
class zj_MeshTexture : public zj_Texture {
public:
    explicit zj_MeshTexture(zj_Image* image = nullptr);

    // The texture base's reset, and the mesh emptied.
    void init() override;

    // Resizes to n triangles, keeping the entries that stay (new positions zero, new
    // coordinates (0, 0)). n < 0, or a mesh too large to index or to allocate, is reported
    // and refused.
    bool setTriNum(int n);
    int getTriNum() const { return triangleCount; }
    const std::vector<zj_Vector>& getVertexPosArray() const { return cornerPositions; }
    const std::vector<zj_TextureCoord>& getTextureCoordArray() const { return cornerCoords; }

    // Each setter checks its arguments first (triangle t >= 0, corner 0 to 2, three entries
    // in a list, single coordinates within [-1e-8, 1.00000001]), reports and refuses a bad
    // one, then grows the mesh when t is at or beyond its end and stores.
    bool setVertexPos(int t, int k, double x, double y, double z);
    bool setVertexPos(int t, int k, const zj_Vector& position);
    bool setTriPos(int t, const std::vector<zj_Vector>& corners);
    bool setTriPos(int t, const zj_Vector corners[3]);
    bool setTextureCoord(int t, int k, double u, double v);
    bool setTextureCoord(int t, int k, const zj_TextureCoord& coord);
    // Whole triangles take their coordinates as given (a file may tile beyond [0, 1]).
    bool setTriTextureCoord(int t, const std::vector<zj_TextureCoord>& coords);
    bool setTriTextureCoord(int t, const zj_TextureCoord coords[3]);

    // The stored value; a triangle or corner outside the mesh is reported and gives the zero
    // vector or (0, 0).
    zj_Vector getVertexPos(int t, int k) const;
    zj_TextureCoord getTextureCoord(int t, int k) const;

    // Builds the face set from the triangles, each with three vertices of its own (indices
    // 0 ... 3n - 1). Nothing for a null face set or an empty mesh.
    void copyToIndexFaceSet(zj_IndexFaceSet* faceSet) const;

    // Metasequoia: one triangle per face of the object (quads split), every material, with
    // its corners' positions and texture coordinates; a face without coordinates gets (0, 0)
    // at its corners. A failed read leaves the mesh as it was.
    bool loadMQO(const std::string& fileName, const std::string& objectName, bool separateMode);

private:
    static bool isCorner(int k) { return k >= 0 && k <= 2; }
    // Grows the mesh so that triangle t exists; false when that is refused.
    bool reach(int t);

    int triangleCount = 0;
    std::vector<zj_Vector> cornerPositions;
    std::vector<zj_TextureCoord> cornerCoords;
};
