/*
 * Reads the vertex, face, texture coordinate and material lists of one .x Mesh block through the
 * parser base's tokenizer, then turns them into an indexed triangle list for delivery. The reader
 * calls readMeshBody and the list readers as their blocks open. buildOutput must run before
 * deliver, setTextureCoords or getNewIndex, because those read only the output lists and indexMap
 * that it fills. Input faces stay 1-based into positions; buildOutput splits quads, keeps the used
 * vertices in file order and rewrites each face through indexMap. clear empties the lists for a
 * new read but leaves parentMatrix as it was.
 */
#include "format/zj_D3DXMesh.h"

#include <climits>
#include <cmath>

#include "core/zj_ErrorLog.h"
#include "core/zj_Tree.h"
#include "format/zj_D3DXBlock.h"
#include "format/zj_ReaderSupport.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_ParserData.h"

void zj_D3DXMesh::clear() {
    positions.clear();
    outPositions.clear();
    faces.clear();
    outFaces.clear();
    texCoords.clear();
    outTexCoords.clear();
    materialIDs.clear();
    indexMap.clear();
}

namespace {

// The block record that a tree node carries as data; null for a null node.
const zj_D3DXBlock* blockOf(const zj_TreeNode* node) {
    return node ? static_cast<const zj_D3DXBlock*>(node->getData()) : nullptr;
}

// The least text a record of each list takes: one character and one separator per token, and
// a line of its own ("3;0,1,2" and its line break) per face.
constexpr std::size_t kVertexBytes = 6;
constexpr std::size_t kTexCoordBytes = 4;
constexpr std::size_t kFaceBytes = 8;
constexpr std::size_t kMaterialIDBytes = 2;

}  // namespace

// Skips lines that hold no token. For the line "8;" the token is "8;", the count is 8, and rest
// keeps whatever follows on that line.
bool zj_D3DXMesh::readCount(std::FILE* in, int& count, std::string& rest) {
    std::string token;
    while (token.empty()) {
        if (!readLine(in, rest)) return false;
        token = popToken(rest, "");
    }
    // Drops the last character, normally the terminating ";", so the integer test sees only the
    // digits.
    token.pop_back();
    if (!isInteger(token)) return false;
    count = parseInt(token);
    // A negative count fails here, so every caller can loop count times and reserve from it.
    return count >= 0;
}

// A token split at ";" and "," besides the usual separators; text such as "1e999" passes isReal
// but fails the finite test.
bool zj_D3DXMesh::readReal(std::FILE* in, std::string& pending, double& value) {
    std::string token;
    if (!getToken(in, ";,", pending, token) || !isReal(token)) return false;
    value = parseDouble(token);
    return std::isfinite(value);
}

bool zj_D3DXMesh::readVector(std::FILE* in, std::string& pending, zj_Vector& out) {
    double v[3];
    for (double& x : v)
        if (!readReal(in, pending, x)) return false;
    out.set(v[0], v[1], v[2]);
    return true;
}

bool zj_D3DXMesh::readTexCoord(std::FILE* in, std::string& pending, zj_TextureCoord& out) {
    double u = 0, v = 0;
    if (!readReal(in, pending, u) || !readReal(in, pending, v)) return false;
    // v is flipped, so a file pair (0.25, 0.75) is stored as (0.25, 0.25); narrowing to float
    // happens only after both values proved finite.
    out = zj_TextureCoord(float(u), float(1.0 - v));
    return true;
}

bool zj_D3DXMesh::readList(std::FILE* in, bool textureCoords) {
    int count = 0;
    std::string pending;
    // pending keeps the rest of the count line, so values written on the same line as the count
    // are read first.
    if (!readCount(in, count, pending)) return false;
    // The count reserves no more than the rest of the file can hold; the list grows with the
    // values actually read.
    if (textureCoords)
        texCoords.reserve(texCoords.size() + zj_detail::boundedReserve(in, count, kTexCoordBytes));
    else
        positions.reserve(positions.size() + zj_detail::boundedReserve(in, count, kVertexBytes));
    // A failure returns at once and leaves the values read so far appended to the list.
    for (int i = 0; i < count; ++i) {
        if (textureCoords) {
            zj_TextureCoord t;
            if (!readTexCoord(in, pending, t)) return false;
            texCoords.push_back(t);
        } else {
            zj_Vector v;
            if (!readVector(in, pending, v)) return false;
            positions.push_back(v);
        }
    }
    return true;
}

bool zj_D3DXMesh::faceToken(std::FILE* in, std::string& pending, std::string& token) {
    token = popToken(pending, ";,");
    while (token.empty()) {
        if (!readCutLine(in, pending)) return false;
        token = popToken(pending, ";,");
    }
    return true;
}

bool zj_D3DXMesh::readFaces(std::FILE* in) {
    int count = 0;
    std::string pending;
    if (!readCount(in, count, pending)) return false;
    // Unlike readList, text after the count is discarded, because each face must start on a fresh
    // line.
    pending.clear();
    faces.reserve(faces.size() + zj_detail::boundedReserve(in, count, kFaceBytes));
    std::string token;
    for (int i = 0; i < count; ++i) {
        // Every face begins by reading its own line, so two faces on one line do not parse as two.
        if (!readCutLine(in, pending)) return false;
        if (!faceToken(in, pending, token) || !isInteger(token)) return false;
        const int n = parseInt(token);
        // Only triangles and quads pass, which splitQuad and buildOutput rely on.
        if (n != 3 && n != 4) return false;
        // Drops the separator after the corner count, the ";" in "3;0,1,2;,".
        if (!pending.empty()) pending.erase(0, 1);
        std::vector<int> face;
        face.reserve(size_t(n));
        for (int k = 0; k < n; ++k) {
            if (!faceToken(in, pending, token) || !isInteger(token)) return false;
            const int index = parseInt(token);
            // parseInt clamps at INT_MAX, which names no vertex either way.
            face.push_back(index < INT_MAX ? index + 1 : INT_MAX);
        }
        // Drops one more character, the ";" that ends the index list.
        if (!pending.empty()) pending.erase(0, 1);
        faces.push_back(std::move(face));
    }
    return true;
}

bool zj_D3DXMesh::readMaterialList(std::FILE* in) {
    materialIDs.clear();
    std::string pending, token;
    if (!getToken(in, ";,", pending, token) || !isReal(token)) return false;
    const int materialCount = parseInt(token);
    if (!getToken(in, ";,", pending, token) || !isReal(token)) return false;
    const int faceCount = parseInt(token);
    // A material count of 0 or less is not rejected, but then every id fails the range test below,
    // so only an empty id list passes.
    if (faceCount < 0) return false;
    materialIDs.reserve(zj_detail::boundedReserve(in, faceCount, kMaterialIDBytes));
    for (int i = 0; i < faceCount; ++i) {
        if (!getToken(in, ";,", pending, token) || !isReal(token)) return false;
        const int id = parseInt(token);
        // Every stored id is a valid material index, which keeps buildOutput's filter comparing
        // against real materials.
        if (id < 0 || id >= materialCount) return false;
        materialIDs.push_back(id);
    }
    return true;
}

bool zj_D3DXMesh::readMeshBody(const zj_TreeNode* meshNode, std::FILE* in) {
    if (!meshNode || !blockOf(meshNode->getParent())) return false;
    // The texture coordinate and material lists come from child blocks that the reader dispatches
    // separately, after this returns.
    return readList(in, false) && readFaces(in);
}

void zj_D3DXMesh::setMatrixFromParent(const zj_TreeNode* meshNode) {
    const zj_D3DXBlock* parent = meshNode ? blockOf(meshNode->getParent()) : nullptr;
    // Without an enclosing record, parentMatrix keeps its previous value.
    if (parent) parentMatrix = parent->getMatrix();
}

void zj_D3DXMesh::splitQuad(int face) {
    if (face < 0 || size_t(face) >= faces.size() || faces[size_t(face)].size() != 4) return;
    const std::vector<int>& f = faces[size_t(face)];
    // Quad (1, 2, 3, 4) yields (1, 2, 3) and (1, 3, 4): both share the diagonal from the first to
    // the third corner and keep the corner order, so the winding is preserved.
    outFaces.push_back({f[0], f[1], f[2]});
    outFaces.push_back({f[0], f[2], f[3]});
}

void zj_D3DXMesh::buildOutput(int materialIndex) {
    outPositions.clear();
    outFaces.clear();
    outTexCoords.clear();
    indexMap.clear();

    // Sized from the lists already read, never from a count in the file.
    outFaces.reserve(faces.size());
    const bool filter = materialIDs.size() == faces.size() && materialIndex >= 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (filter && materialIDs[i] != materialIndex) continue;
        // readFaces admits only 3 or 4 corners, so any face that is not a triangle is a quad for
        // splitQuad.
        if (faces[i].size() == 3)
            outFaces.push_back(faces[i]);
        else
            splitQuad(int(i));
    }

    // One flag per input vertex, set for each vertex that some output triangle names.
    std::vector<char> used(positions.size(), 0);
    for (const std::vector<int>& f : outFaces)
        for (int k : f) {
            // A bad index returns with outFaces filled but indexMap and outPositions empty;
            // setTextureCoords then fails its range check instead of reading past the output.
            if (k < 1 || size_t(k) > positions.size()) return;
            used[size_t(k) - 1] = 1;
        }

    // -1 marks the vertices no triangle uses; getNewIndex hands this value out.
    indexMap.assign(positions.size(), -1);
    outPositions.reserve(positions.size());
    outTexCoords.reserve(positions.size());
    int counter = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!used[i]) continue;
        // Five vertices with the single triangle (2, 4, 5) give indexMap (-1, 0, -1, 1, 2), and
        // outPositions holds the second, fourth and fifth vertex.
        indexMap[i] = counter++;
        outPositions.push_back(positions[i]);
        // A mesh may carry fewer texture coordinates than vertices (or none): the missing
        // ones read as (0, 0), so the lists stay parallel.
        outTexCoords.push_back(i < texCoords.size() ? texCoords[i] : zj_TextureCoord());
    }
    // Every k passed the range check and names a used vertex, so indexMap gives its 0-based slot
    // and adding 1 keeps faces 1-based: (2, 4, 5) becomes (1, 2, 3).
    for (std::vector<int>& f : outFaces)
        for (int& k : f) k = indexMap[size_t(k) - 1] + 1;
}

bool zj_D3DXMesh::deliver(zj_ParserData* target, int buildFlag) {
    if (!target) return false;
    target->prepareBuild();
    // No material list is passed; coordinates go to a texture separately, from the same output
    // lists.
    return target->buildFromLists(&outPositions, &outFaces, nullptr, buildFlag);
}

bool zj_D3DXMesh::setTextureCoords(zj_IFSTexture* texture) {
    if (!texture) return false;
    bool ok = true;
    for (size_t i = 0; i < outFaces.size(); ++i)
        for (int j = 0; j < 3; ++j) {
            int k = outFaces[i][size_t(j)] - 1;
            // Only after a build stopped by a bad index do faces point past the output.
            if (k < 0 || size_t(k) >= outTexCoords.size()) return false;
            // Keeps going after a refused coordinate so the other corners still get theirs; ok
            // remembers any refusal.
            ok = texture->setTextureCoord(int(i), j, outTexCoords[size_t(k)]) && ok;
        }
    return ok;
}

int zj_D3DXMesh::getNewIndex(int input) const {
    // indexMap is empty before buildOutput and after a stopped build, so any input then gives -1.
    if (input < 0 || size_t(input) >= indexMap.size()) return -1;
    return indexMap[size_t(input)];
}

void zj_D3DXMesh::print() const {
    zj_printf("vsize = %d", int(outPositions.size()));
    for (size_t i = 0; i < outPositions.size(); ++i)
        zj_printf("v[%d]\t= (%f, %f, %f)", int(i), outPositions[i].x, outPositions[i].y, outPositions[i].z);
    zj_printf("fSize = %d", int(outFaces.size()));
    for (size_t i = 0; i < outFaces.size(); ++i) {
        std::string text = "f[" + std::to_string(i) + "]\t= (";
        for (size_t j = 0; j < outFaces[i].size(); ++j) {
            if (j) text += ", ";
            text += std::to_string(outFaces[i][j]);
        }
        text += ")";
        zj_putMessage(text);
    }
    zj_printf("tSize = %d", int(outTexCoords.size()));
    for (size_t i = 0; i < outTexCoords.size(); ++i)
        zj_printf("t[%d]\t= (%f, %f)", int(i), double(outTexCoords[i].u), double(outTexCoords[i].v));
    // Unlike the lists above, the material ids printed are the input list.
    zj_printf("mSize = %d", int(materialIDs.size()));
    for (size_t i = 0; i < materialIDs.size(); ++i) zj_printf("m[%d]\t = %d", int(i), materialIDs[i]);
}
