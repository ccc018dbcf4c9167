#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/zj_Material.h"
#include "core/zj_Vector.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_TextureCoord.h"

class zj_IFSTexture;
class zj_MeshTexture;
class zj_Tree;
class zj_TreeNode;

// A vertex of the separation step with the texture coordinate it was used with. Equal when
// both the index and the coordinate (tolerantly) are equal.
struct zj_MQOVertexUV {
    int index = -1;
    zj_TextureCoord coord;
};
bool operator==(const zj_MQOVertexUV& a, const zj_MQOVertexUV& b);

// Reader of one named object of a Metasequoia text document, with the document's
// materials. Targets: a zj_ParserData (positions, triangles, material ids and the palette),
// a zj_MeshTexture (one textured triangle per face) or a zj_IFSTexture (its own face set as
// the zj_ParserData target, plus the corners' texture coordinates and the lists of vertices
// split off for differing coordinates). Every stored face is a triangle. A reader serves
// one read.
class zj_MQOParser : public zj_ParserBase {
public:
    zj_MQOParser();
    ~zj_MQOParser() override;

    // Makes the mesh texture the target; the zj_ParserData target and the face-set texture
    // are cleared.
    void setMeshTexture(zj_MeshTexture* texture);
    // Its own face set becomes the zj_ParserData target; the mesh texture is cleared.
    void setIFSTexture(zj_IFSTexture* texture);
    // Separate mode (on at construction): a vertex used with different texture coordinates
    // is split into one vertex per coordinate.
    void setSeparateMode(bool on) { separateMode = on; }
    // Material mode (off at construction): the palette mode becomes 2 after a read that
    // filled the palette.
    void setMaterialMode(bool on) { materialMode = on; }

    // `materialFilter` < 0 keeps every face, otherwise only faces of that material index.
    // `buildFlag` is passed to buildFromLists. Nothing is reported to the error log.
    // prepareBuild runs only after the whole document was read and checked, so a failed
    // read leaves a target untouched. False for:
    // - no target, or both textures set;
    // - a file that cannot be opened, or first two lines other than "Metasequoia Document"
    //   and "Format Text Ver 1.0" (file form only; "Ver 1.1" files fail here);
    // - a negative vertex or face count;
    // - a vertex chunk closed with another number of positions than its count;
    // - a document that ends with any chunk still open (a cut file: inside an Object, its
    //   vertex or face chunk, or a Material chunk), or a "}" with no chunk open;
    // - a vertex, face or material line that does not parse, a face of other than 3 or 4
    //   corners included;
    // - a face index naming no vertex read;
    // - chunks nested beyond 1000 levels;
    // - a refused build (zj_IndexFaceSet::buildFromLists).
    // A document without the named object delivers no faces: true, and a face set keeps its
    // mesh (its palette takes the document's materials).
    bool readMQOFile(const std::string& fileName, const std::string& objectName, int materialFilter,
                     int buildFlag);
    // The same over a zero-terminated document in memory; no header lines are needed.
    bool readMQOData(const char* text, const std::string& objectName, int materialFilter, int buildFlag);

private:
    class LineSource;
    bool walk(LineSource& source, const std::string& objectName, int materialFilter);
    bool readVertexLine(std::string_view line);
    bool readMaterialLine(std::string_view line);
    bool readFaceLine(std::string_view line, int materialFilter);
    bool finish(int buildFlag);
    void separate();

    zj_MeshTexture* meshTexture = nullptr;
    zj_IFSTexture* ifsTexture = nullptr;
    std::unique_ptr<zj_Tree> chunks;
    std::vector<zj_Vector> readPositions;
    std::vector<zj_Vector> outputPositions;
    std::vector<std::vector<int>> faces;
    std::vector<std::vector<zj_TextureCoord>> coords;
    std::vector<zj_Material> materials;
    std::vector<int> materialIDs;
    bool separateMode = true;
    bool materialMode = false;
    int vertexCount = -1;
    // The copies separation made of each vertex, for the face-set texture once its face set
    // is built; a read without separation leaves it none.
    std::vector<std::vector<int>> duplicates;
};
