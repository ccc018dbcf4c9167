#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/zj_Matrix.h"
#include "core/zj_Vector.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_TextureCoord.h"

class zj_IFSTexture;
class zj_ParserData;
class zj_TreeNode;

// The mesh data of the Mesh block a .x reader chose: the file's vertex, face, texture
// coordinate and material lists, and the triangle list built from them for one material
// (or all), with unused vertices dropped and the rest renumbered. Derives from the parser
// base only for its tokenizer; its target is never used.
class zj_D3DXMesh : public zj_ParserBase {
public:
    zj_D3DXMesh() = default;
    ~zj_D3DXMesh() override = default;

    // Empties all eight lists.
    void clear();

    // Block bodies, read from the line after the block's header; text left on the last line
    // read is dropped. A count reserves at most what the rest of the file can hold, and the
    // lists grow with the values read, so a count larger than the file runs into its end and
    // fails. A negative count, a value that is missing, fails its character test or is not
    // finite, fails the body.

    // The chosen Mesh block: vertices, then faces. False for a Mesh block at the top level
    // of the file (its enclosing node has no block record).
    bool readMeshBody(const zj_TreeNode* meshNode, std::FILE* in);
    // A count, then that many vertices (appended to the input positions) or, with
    // `textureCoords`, that many (u, v) pairs stored as (u, 1 - v).
    bool readList(std::FILE* in, bool textureCoords);
    bool readVector(std::FILE* in, std::string& pending, zj_Vector& out);
    bool readTexCoord(std::FILE* in, std::string& pending, zj_TextureCoord& out);
    // A count, then faces of 3 or 4 indices, each face starting on a line of its own
    // ("3;0,1,2;," is the face (1, 2, 3): indices are stored 1-based).
    bool readFaces(std::FILE* in);
    // The material count m, a face count, then one material index per face, each within
    // 0 ... m - 1. The list is emptied first.
    bool readMaterialList(std::FILE* in);
    // Keeps a copy of the enclosing block's matrix; nothing reads it.
    void setMatrixFromParent(const zj_TreeNode* meshNode);

    // Triangles for material m (every face when m < 0 or when the material list does not
    // hold one entry per face): triangles pass unchanged, quads split into (a, b, c) and
    // (a, c, d). Only the used vertices go to the output, in file order, and the faces are
    // renumbered to them (1-based). A face index outside the vertex list stops the build with
    // the triangles gathered so far and no output vertices.
    void buildOutput(int materialIndex);
    // Appends the two triangles of face `face` to the output faces; nothing for an index
    // outside the face list or a face that is not a quad.
    void splitQuad(int face);

    // prepareBuild, then buildFromLists(outPositions, outFaces, no materials, buildFlag).
    bool deliver(zj_ParserData* target, int buildFlag);
    // One coordinate per output triangle corner; false when an output vertex has no texture
    // coordinate or the texture refuses one.
    bool setTextureCoords(zj_IFSTexture* texture);

    // The 0-based output index of input vertex `input`; -1 when unused or out of range.
    int getNewIndex(int input) const;
    int getVertexCount() const { return int(positions.size()); }
    int getOutputVertexCount() const { return int(outPositions.size()); }

    // Dumps the output lists and the material list through the error log's message output.
    void print() const;

    // Direct access for the reader and for tests.
    std::vector<zj_Vector>& inputPositions() { return positions; }
    std::vector<std::vector<int>>& inputFaces() { return faces; }
    std::vector<zj_TextureCoord>& inputTexCoords() { return texCoords; }
    std::vector<int>& inputMaterialIDs() { return materialIDs; }
    const std::vector<zj_Vector>& outputPositions() const { return outPositions; }
    const std::vector<std::vector<int>>& outputFaces() const { return outFaces; }
    const std::vector<zj_TextureCoord>& outputTexCoords() const { return outTexCoords; }

private:
    std::vector<zj_Vector> positions;
    std::vector<zj_Vector> outPositions;
    std::vector<std::vector<int>> faces;     // 1-based into positions, 3 or 4 each
    std::vector<std::vector<int>> outFaces;  // triangles, 1-based into outPositions
    std::vector<zj_TextureCoord> texCoords;  // v stored as 1 - v
    std::vector<zj_TextureCoord> outTexCoords;
    std::vector<int> materialIDs;
    std::vector<int> indexMap;
    zj_Matrix parentMatrix;

    // A count token: the first token of the next line that has one, without its last
    // character (the ";" of "8;"). The rest of that line is left in `rest`.
    bool readCount(std::FILE* in, int& count, std::string& rest);
    // A token for a face line: popToken with ";," as extra separators, appending lines while
    // the pending text holds none.
    bool faceToken(std::FILE* in, std::string& pending, std::string& token);
    bool readReal(std::FILE* in, std::string& pending, double& value);
};
