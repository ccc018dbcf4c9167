#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/zj_MatAdmin.h"
#include "core/zj_Vector.h"
#include "shape/zj_ParserData.h"

class zj_BVHMotion;
class zj_D3DXAnimation;

// The toolkit's polygon mesh: float vertex positions and a flat table of 0-based corner
// indices in which every face has the same number of corners, three (faceType 1) or four
// (faceType 2). It keeps lazily updated face and vertex normals, an undirected edge list
// and one palette index per face.
//
// Index bases: operations that name a vertex or face by an ID take an index base as their
// last argument and use ID - base as the index; the plain accessors take 0-based indices;
// face lists handed to buildFromLists are always 1-based.
//
// Failures are reported only through results (false, -1, an empty vector, the zero
// vector) and leave the mesh as it was; every check runs before anything is replaced.
class zj_IndexFaceSet : public zj_ParserData {
public:
    zj_IndexFaceSet();
    ~zj_IndexFaceSet() override;

    zj_IndexFaceSet(const zj_IndexFaceSet&) = delete;
    zj_IndexFaceSet& operator=(const zj_IndexFaceSet&) = delete;

    // --- Counts and accessors -------------------------------------------------------

    // 0 before the first build.
    int getVertexCount() const { return vertexCount < 0 ? 0 : vertexCount; }
    int getFaceCount() const { return faceCount < 0 ? 0 : faceCount; }
    // 0 none, 1 triangles, 2 quads.
    int getFaceType() const { return faceType; }

    // The position of vertex `index`; the zero vector outside 0 ... vertexCount - 1.
    zj_Vector getVertex(int index) const;
    // The 0-based vertex at `corner` of `face`; -1 for a bad face or corner or no mesh.
    int getFaceVertex(int face, int corner) const;
    // The face's 0-based vertex indices (3 or 4); empty for a bad face or no mesh.
    std::vector<int> getFaceIndices(int face) const;

    // Palette index per face, -1 = none. The setter fails for a face outside the table.
    bool setFaceMaterialID(int face, int id);
    int getFaceMaterialID(int face) const;
    // True once material ids were set for the faces.
    bool hasFaceMaterialIDs() const { return materialIDsSet; }

    // Whole arrays for the drawers and writers, read-only. faceIndices holds
    // faceCount * (faceType + 2) entries, face f at f*c ... f*c + c - 1; edges holds
    // consecutive (smaller, larger) pairs. The normal arrays are empty until made.
    const std::vector<zj_FloatVector>& getPositionArray() const { return positions; }
    const std::vector<zj_FloatVector>& getVertexNormalArray() const { return vertexNormals; }
    const std::vector<zj_FloatVector>& getFaceNormalArray() const { return faceNormals; }
    const std::vector<int>& getFaceIndexArray() const { return faceIndices; }
    const std::vector<int>& getEdgeArray() const { return edges; }
    const std::vector<int>& getFaceMaterialIDArray() const { return faceMaterialIDs; }

    // --- Building --------------------------------------------------------------------

    // Empties the mesh and sizes it for `faces` faces of `corners` (3 or 4) corners over
    // `vertices` zero positions, every material id -1. Fails, changing nothing, unless
    // faces >= 1, corners is 3 or 4 and vertices >= 3.
    bool initData(int faces, int corners, int vertices);

    // Builds from a flat index table (entry i names vertex table[i] - base) and `vertices`
    // positions. Normals are left to the first update. A table entry naming a vertex
    // outside the positions refuses the build and keeps the old mesh.
    void makeFromIndexTable(int faces, int corners, const int table[], int vertices,
                            const zj_Vector positions[], int base);

    // Builds from 1-based face lists, all of one corner count (3 or 4; mixed lists are
    // refused, not split), then makes edges and all normals. Material ids are taken only
    // when there is exactly one per face. An empty face list succeeds and changes nothing.
    // False, keeping the old mesh, for null lists, a first face of other than 3 or 4
    // corners, a face of another count than the first, an index naming no position, or
    // fewer than three positions. The build flag plays no part for face sets.
    bool buildFromLists(const std::vector<zj_Vector>* positions, const std::vector<std::vector<int>>* faces,
                        const std::vector<int>* materialIDs, int buildFlag) override;
    void prepareBuild() override {}

    // Hands the mesh to `target` (usually a solid) through buildFromArrays, after its
    // prepareBuild; nothing for a null target or no mesh. There is no result: a solid that
    // refused the mesh is left empty (its getVertexNum() answers 0), and the builder's
    // report in the error log says why. The mesh must follow the builder's
    // rules for shared edges (zj_IFSetHandle::Build in solid/zj_IndexFaceBuilder.h): faces
    // wound consistently, no edge shared by more than two faces, no two holes touching at
    // one vertex.
    void convertToSolid(zj_ParserData* target) const;

    // Model files (format/zj_IndexFaceSetFiles.cpp): each makes the reader or writer, points
    // it at this face set, returns its result and destroys it. A failed read leaves the mesh
    // as it was. Nothing is reported to the error log: the header of each reader and writer
    // in format/ lists the causes of its false result.
    bool loadSMF(const std::string& fileName) override;
    bool loadVRML(const std::string& fileName, bool materialMode, bool merge) override;
    bool loadSTL(const std::string& fileName, bool merge, double tolerance) override;
    bool loadHRCH(const std::string& fileName) override;
    bool load3DC(const std::string& fileName, bool merge) override;
    bool loadDXF(const std::string& fileName, bool merge) override;
    // Metasequoia: every material of the document enters the palette; faces become
    // triangles. The in-memory form needs no header lines.
    bool loadMQO(const std::string& fileName, const std::string& objectName, int buildFlag, bool separateMode,
                 bool materialMode) override;
    bool loadMQOData(const char* text, const std::string& objectName, int buildFlag, bool separateMode,
                     bool materialMode);
    // DirectX .x text: the first Mesh block (or the first inside a block named `meshName`)
    // with every material; its frames, skin weights and tracks replace those of this face
    // set's skin controller when the read succeeds (a failed read keeps the mesh and the
    // controller as they were). The mesh is then posed once at time -1 (the frames' static
    // pose), whatever the result.
    bool loadD3DX(const std::string& fileName, const std::string& meshName, int buildFlag);
    bool saveVRML(const std::string& fileName, const std::vector<double>* keyTimes,
                  const std::vector<zj_Vector>* keyPositions, const zj_Material* material,
                  bool quadSplit) override;
    bool saveVRML(const std::string& fileName, const zj_Material* material, bool quadSplit) override;
    bool saveSTL(const std::string& fileName) override;
    bool saveDXF(const std::string& fileName, bool triangleFlag) override;
    bool saveMQO(const std::string& fileName);

    // Rebuilds the edge list: every undirected edge once as (smaller, larger), grouped by
    // the smaller index ascending and, within a group, in first-seen order.
    void makeEdgeList();

    // --- Normals, kept lazily ---------------------------------------------------------

    // Unit normal of the triangle (a, b, c): (pb - pa) x (pc - pb), normalised when it can
    // be. The zero vector for an index outside the vertices.
    zj_Vector getTriangleNormal(int a, int b, int c) const;
    // Unit normal of a polygon of four or more corners (the zero vector for fewer, or for an
    // index outside the vertices): the sum of the corner cross products, each turned to
    // agree with their first sum.
    zj_Vector getPolygonNormal(int cornerCount, const int indices[]) const;

    // Normal of face or vertex id - base; the zero vector (getters) or false (setters) when
    // the index lies outside the current normal array, which is empty until normals are
    // made. Setters only store; they mark nothing.
    zj_Vector getFaceNormal(int id, int base) const;
    bool setFaceNormal(int id, const zj_Vector& normal, int base);
    zj_Vector getVertexNormal(int id, int base) const;
    bool setVertexNormal(int id, const zj_Vector& normal, int base);

    // Marks every face stale / clears every vertex mark.
    void invalidateFaceNormals();
    void clearVertexNormalMarks();
    // Recomputes a face marked stale and clears its mark; once vertex normals exist, its
    // corners are marked for the next vertex update.
    void recalcFaceNormal(int face);
    // Every face normal / every vertex normal (unweighted sum of the faces at its corners,
    // the zero vector for a vertex no face uses), from scratch. The vertex normals are summed
    // from face normals brought up to date first (made, or renewed around moved vertices).
    void makeFaceNormals();
    void makeVertexNormals();
    // The faces around each vertex, made once per build on the first incremental update.
    void makeVertexFaceLists();

    // What the drawers call before reading the normal arrays. The first call makes all
    // normals; after moves only the faces around the moved vertices are recomputed (each
    // once per pass), and the vertex update then renews only the vertices of those faces.
    // Both stop at once when nothing is pending.
    void updateFaceNormals();
    void updateVertexNormals();
    // The vertex update when face normals exist, else the face update (face normals only).
    void updateNormals();

    // Moves vertex id - base (false outside the vertices). Normals are not touched: the
    // vertex is recorded, and the next update renews the normals around it.
    bool moveVertex(int id, const zj_Vector& position, int base);
    bool moveVertex(int id, double x, double y, double z, int base);
    bool moveVertex(int id, const double position[3], int base);

    // --- Skinning ----------------------------------------------------------------------

    // The owned skin controller, filled by the .x reader.
    zj_D3DXAnimation* getAnimation() const { return animation.get(); }
    // Poses the mesh at time t from the rest pose: the positions as they stand at the first
    // call after a build, kept for every later call on that mesh. Every vertex is moved
    // (so the normals follow on the next update); a vertex without weights keeps its rest
    // position.
    void setAnimationTime(double t);
    // Replaces the controller's tracks by the motion's joints (null changes nothing).
    void attachMotion(const zj_BVHMotion* motion);

    // --- Box and sphere ----------------------------------------------------------------

    // A box of size x * y * z centred on the origin: 8 corners, 6 quads (+z, -z, +x, -x,
    // +y, -y) wound outward. Normals follow on first use.
    void buildBlock(double x, double y, double z);
    // The block editors act only on a mesh of exactly 8 vertices and 6 faces and return
    // false otherwise. The present size is twice vertex 0; axis is 0 (x), 1 (y) or 2 (z),
    // any other axis keeps the size.
    bool resizeBlock(double x, double y, double z);
    bool resizeBlock(double length, int axis);
    bool scaleBlock(double fx, double fy, double fz);
    bool scaleBlock(double factor, int axis);
    bool scaleBlock(double factor);

    // A sphere of 4d vertices per ring and 2d - 1 rings, poles on the y axis, triangles
    // wound outward. Refused (false, mesh kept) for d < 1 or a mesh too large to index.
    bool buildSphere(int divide, double radius);
    // Rebuilds with the radius read back from vertex 0's y. False without vertices.
    bool redivideSphere(int divide);
    // Scales every vertex by r / (y of vertex 0); refused when that y is degenerate
    // (magnitude below 1e-8).
    bool resizeSphere(double radius);
    bool scaleSphere(double factor);

    // --- Disc, prism and cone --------------------------------------------------------
    // Angles run in the xy plane from +x towards +y. The builds refuse d < 1; the editors
    // read the measures back from the layout the build makes and check only the counts.

    // A disc at z = 0 facing +z: centre vertex 0 and 4d rim vertices, a fan of 4d faces.
    bool buildCircle(int divide, double radius);
    bool redivideCircle(int divide);
    // Refused when the rim radius (x of vertex 1) is degenerate (magnitude below 1e-8).
    bool resizeCircle(double radius);
    bool scaleCircle(double factor);

    // A closed prism or frustum: base cap at z = 0 with radius rb, top cap at z = -h with
    // radius rt, d rim vertices per cap, 4d triangles.
    bool buildPrism(int divide, double topRadius, double baseRadius, double height);
    bool redividePrism(int divide);
    bool setPrismBaseRadius(double radius);
    bool setPrismTopRadius(double radius);
    bool setPrismHeight(double height);

    // A cone: base disc at z = 0 facing +z, apex at (0, 0, -h), d rim vertices.
    bool buildCone(int divide, double radius, double height);
    bool redivideCone(int divide);
    bool setConeRadius(double radius);
    bool setConeHeight(double height);

protected:
    zj_MatAdmin palette;

    std::vector<zj_FloatVector> positions;
    // The pose skinning starts from; emptied by every build and taken again by the next
    // setAnimationTime.
    std::vector<zj_FloatVector> restPositions;
    std::vector<zj_FloatVector> vertexNormals;
    std::vector<zj_FloatVector> faceNormals;
    std::vector<int> faceIndices;
    std::vector<int> edges;
    // The faces around each vertex, ascending; a face naming a vertex twice is listed twice.
    // Stored flat: vertex v's faces are vertexFaces[vertexFaceStart[v] ... [v + 1] - 1].
    // Made on the first incremental update and kept until the next build.
    std::vector<int> vertexFaceStart;
    std::vector<int> vertexFaces;
    // Set by vertex moves, cleared by the face-normal updates.
    bool geometryChanged = true;
    // Per vertex: one of its faces changed, so its normal is to be renewed.
    std::vector<unsigned char> vertexNormalStale;
    // Per face: its normal is to be recomputed before use.
    std::vector<unsigned char> faceNormalStale;
    // Vertices moved since the last update, each once.
    std::vector<int> movedVertices;
    std::vector<int> faceMaterialIDs;
    bool materialIDsSet = false;
    // Made by the constructor once the rest is set up; the destructor deletes it first.
    std::unique_ptr<zj_D3DXAnimation> animation;
    int vertexCount = -1;
    int faceCount = -1;
    int faceType = 0;

private:
    int cornersPerFace() const { return faceType + 2; }
    // The build of buildFromLists from one flat table of 1-based indices, `corners` per
    // face, without material ids: the generated primitives use it so that a large mesh
    // needs no list per face.
    bool buildFromTable(const std::vector<zj_Vector>& points, const std::vector<int>& table, int corners);
    void markVertexStale(int vertex);
    void markMoved(int vertex);
    zj_Vector summedVertexNormal(int vertex) const;

    // Vertices whose mark in vertexNormalStale is set, each once, so the vertex update
    // touches only them and knows at once whether anything is pending.
    std::vector<int> staleVertices;
    // Per vertex: listed in movedVertices, so a repeated move is recorded once in O(1).
    std::vector<unsigned char> movedMark;
};
