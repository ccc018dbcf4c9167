/*
 * Reads Metasequoia text documents, from a file or from memory, into a face set, a face-set
 * texture or a mesh texture. walk feeds each line from LineSource into a tree of chunks and tracks
 * which Object, vertex, face and Material chunk is open. It hands their body lines to
 * readVertexLine, readFaceLine and readMaterialLine, which append to the parser's positions,
 * faces, texture coordinates, material IDs and materials. finish then checks the indices, drops
 * unused vertices, optionally splits vertices by texture coordinate in separate, and fills
 * whichever targets the setters chose.
 */
#include "format/zj_MQOParser.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "core/zj_Tree.h"
#include "format/zj_ReaderSupport.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_MeshTexture.h"
#include "shape/zj_ParserData.h"

namespace {

// Passed to each token cursor so that brackets split tokens.
const char kBrackets[] = "()[]{}";
// Real documents nest three or four chunks deep; the tree's depth bookkeeping walks the
// ancestors of every new chunk, so unbounded nesting would make a read quadratic.
constexpr int kMaxChunkDepth = 1000;

// Character tests of zj_ParserBase::isInteger and isReal over a view.
bool onlyFrom(std::string_view text, std::string_view set) {
    // An empty view passes every test, so callers that need a token check emptiness themselves.
    for (char c : text)
        if (set.find(c) == std::string_view::npos) return false;
    return true;
}
bool isIntegerText(std::string_view t) { return onlyFrom(t, "-0123456789 \t"); }
bool isRealText(std::string_view t) { return onlyFrom(t, "-0123456789. Ee\t"); }

// The line readers rely on each bracket coming back as a token of its own, which expect("(") and
// expect(")") check.
struct Tokens {
    explicit Tokens(std::string_view line) : cursor(line, kBrackets) {}
    std::string_view next() { return cursor.next(); }
    // The token is consumed even on a mismatch.
    bool expect(const char* token) { return next() == token; }
    zj_detail::TokenCursor cursor;
};

}  // namespace

bool operator==(const zj_MQOVertexUV& a, const zj_MQOVertexUV& b) {
    return a.index == b.index && a.coord == b.coord;
}

// Lines of a file (510 characters at most, line break kept) or of text in memory.
class zj_MQOParser::LineSource {
public:
    explicit LineSource(std::FILE* in) : file(in) {}
    explicit LineSource(const char* text) : data(text), file(nullptr) {}

    // Runs of CR and LF are skipped first, so blank lines never reach walk and CRLF text reads
    // like LF text.
    bool next(std::string_view& line) {
        if (data == nullptr) return file.next(511, line);
        while (*data == '\r' || *data == '\n') ++data;
        const char* end = data;
        while (*end && *end != '\r' && *end != '\n') ++end;
        // Characters cut off by the terminating zero are dropped, as for a file.
        if (!*end) return false;
        line = std::string_view(data, size_t(end - data));
        // data stops at the line break, which the next call skips.
        data = end;
        return true;
    }

private:
    const char* data = nullptr;
    zj_detail::LineReader file;
};

zj_MQOParser::zj_MQOParser() : chunks(std::make_unique<zj_Tree>("_MQOParser_root")) {}

zj_MQOParser::~zj_MQOParser() = default;

// With the face-set target cleared, finish builds no face set and fills only the mesh texture.
void zj_MQOParser::setMeshTexture(zj_MeshTexture* texture) {
    meshTexture = texture;
    target = nullptr;
    ifsTexture = nullptr;
}

// The face set to build is the texture's own, so finish builds it and then sets the texture's
// coordinates and duplicate lists.
void zj_MQOParser::setIFSTexture(zj_IFSTexture* texture) {
    ifsTexture = texture;
    setTarget(texture ? texture->getIndexFaceSet() : nullptr);
    meshTexture = nullptr;
}

bool zj_MQOParser::readMQOFile(const std::string& fileName, const std::string& objectName, int materialFilter,
                               int buildFlag) {
    if (!target && !meshTexture) return false;
    {
        zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
        if (!in) return false;
        std::string first, second;
        // The header is checked over the first two lines joined, on a handle that is closed at the
        // end of this block.
        if (!zj_detail::readFixedLine(in.get(), 511, first) ||
            !zj_detail::readFixedLine(in.get(), 511, second))
            return false;
        std::string joined = first + second;
        for (const char* word : {"Metasequoia", "Document", "Format", "Text", "Ver", "1.0"})
            if (popToken(joined, "") != word) return false;
    }
    if (meshTexture && ifsTexture) return false;
    // The file is opened again so that walk starts at its first line; the header lines reach walk
    // outside any chunk.
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    LineSource source(in.get());
    if (!walk(source, objectName, materialFilter)) return false;
    // The file is closed before finish builds.
    in.reset();
    return finish(buildFlag);
}

bool zj_MQOParser::readMQOData(const char* text, const std::string& objectName, int materialFilter,
                               int buildFlag) {
    if (!target && !meshTexture) return false;
    if (meshTexture && ifsTexture) return false;
    LineSource source(text);
    return walk(source, objectName, materialFilter) && finish(buildFlag);
}

bool zj_MQOParser::walk(LineSource& source, const std::string& objectName, int materialFilter) {
    zj_TreeNode* current = chunks->getRoot();
    bool inObject = false, inVertex = false, inFace = false, inMaterial = false;
    // -1 marks no vertex chunk read yet. finish then finds no usable vertex, so any face fails.
    vertexCount = -1;
    std::string_view line;
    while (source.next(line)) {
        const size_t brace = line.find('{');
        if (brace != std::string_view::npos) {
            if (current->getDepth() >= kMaxChunkDepth) return false;
            // The chunk name is the first token before "{" and its argument is the second, e.g.
            // `Object "box" {` gives Object and "box", stripped of quotes below.
            zj_detail::TokenCursor head(line.substr(0, brace));
            const std::string name(head.next());
            std::string arg(head.next());
            arg.erase(std::remove(arg.begin(), arg.end(), '"'), arg.end());
            current = chunks->addNode(current, name);
            current->setData(new std::string(arg), 1);
            // An Object of another name still opens a chunk, but inObject stays false, so its
            // vertex and face chunks are passed over. Material chunks are read whatever the
            // object.
            if (name == "Object" && arg == objectName) {
                inObject = true;
            } else if (name == "Material") {
                inMaterial = true;
            } else if (inObject && name == "vertex") {
                inVertex = true;
                // The count is checked against the positions read when the chunk closes.
                vertexCount = parseInt(arg);
                if (vertexCount < 0) return false;
            } else if (inObject && name == "face") {
                inFace = true;
                // The face count is only checked for sign. Faces are not counted against it.
                if (parseInt(arg) < 0) return false;
            }
        } else if (line.find('}') != std::string_view::npos) {
            // A "}" with no chunk open closes nothing: the document is malformed.
            if (!current->getParent()) return false;
            // Closing pops one level, and a flag is cleared only when the closed chunk carries its
            // name.
            const std::string name = current->getName();
            if (name == "Object" && inObject) {
                inObject = false;
            } else if (name == "vertex" && inVertex) {
                // For example, "vertex 8 {" followed by seven position lines fails here.
                if (int64_t(readPositions.size()) != vertexCount) return false;
                inVertex = false;
            } else if (name == "face" && inFace) {
                inFace = false;
            } else if (name == "Material" && inMaterial) {
                inMaterial = false;
            }
            current = current->getParent();
        } else if (inVertex) {
            // A body line goes to at most one reader, in the order vertex, face, material.
            if (!readVertexLine(line)) return false;
        } else if (inFace) {
            if (!readFaceLine(line, materialFilter)) return false;
        } else if (inMaterial) {
            if (!readMaterialLine(line)) return false;
        }
    }
    // A chunk still open at the end lost its closing line and maybe lines before it (faces,
    // positions, materials, whole objects): the document is cut, not merely short.
    return current == chunks->getRoot();
}

// Exactly the first three tokens are read, each of real-number characters; anything after them is
// ignored.
bool zj_MQOParser::readVertexLine(std::string_view line) {
    zj_detail::TokenCursor tokens(line);
    std::string_view t[3];
    for (std::string_view& token : t) {
        token = tokens.next();
        if (!isRealText(token)) return false;
    }
    readPositions.emplace_back(zj_detail::toDouble(t[0]), zj_detail::toDouble(t[1]),
                               zj_detail::toDouble(t[2]));
    return true;
}

bool zj_MQOParser::readMaterialLine(std::string_view line) {
    struct Field {
        const char* keyword;
        int count;
        float values[4];
    };
    // Defaults used when a keyword is absent: col is 0.2 grey, opaque; the other factors are 0.
    Field fields[] = {{"col", 4, {0.2f, 0.2f, 0.2f, 1.0f}},
                      {"dif", 1, {0}},
                      {"amb", 1, {0}},
                      {"emi", 1, {0}},
                      {"spc", 1, {0}},
                      {"power", 1, {0}}};
    Tokens tokens(line);
    tokens.next();  // the material's quoted name
    // An empty token marks the end of the line. Unknown words and their bracket contents are
    // passed over one token at a time.
    for (std::string_view t = tokens.next(); !t.empty(); t = tokens.next()) {
        for (Field& f : fields) {
            if (t != f.keyword) continue;
            // A known keyword without its bracketed values fails the whole read.
            if (!tokens.expect("(")) return false;
            for (int k = 0; k < f.count; ++k) {
                const std::string_view number = tokens.next();
                if (number.empty() || !isRealText(number)) return false;
                f.values[k] = float(zj_detail::toDouble(number));
            }
            if (!tokens.expect(")")) return false;
            break;
        }
    }
    const float* col = fields[0].values;
    // Each colour is a factor times col's RGB: col(1 0.5 0 1) with dif(0.8) gives diffuse (0.8,
    // 0.4, 0).
    auto scaled = [&](float factor, void (zj_Material::*set)(float, float, float), zj_Material& m) {
        (m.*set)(factor * col[0], factor * col[1], factor * col[2]);
    };
    zj_Material m;
    m.setAlpha(col[3]);
    // fields[2] is amb and fields[1] is dif, following the table's order.
    scaled(fields[2].values[0], &zj_Material::setAmbient, m);
    scaled(fields[1].values[0], &zj_Material::setDiffuse, m);
    scaled(fields[3].values[0], &zj_Material::setEmission, m);
    scaled(fields[4].values[0], &zj_Material::setSpecular, m);
    m.setShininess(fields[5].values[0]);
    materials.push_back(m);
    return true;
}

// Corners are made 1-based and put in reverse order, and quads become two triangles, with
// coordinates and material IDs pushed alongside so that index i of faces, coords and materialIDs
// always belongs to the same triangle.
bool zj_MQOParser::readFaceLine(std::string_view line, int materialFilter) {
    Tokens tokens(line);
    const std::string_view first = tokens.next();
    if (first.empty() || !isIntegerText(first)) return false;
    const int n = zj_detail::toInt(first);
    if (n != 3 && n != 4) return false;

    std::vector<int> indices;
    std::vector<zj_TextureCoord> uv;
    int material = -1;
    for (std::string_view t = tokens.next(); !t.empty(); t = tokens.next()) {
        if (t == "V") {
            if (!tokens.expect("(")) return false;
            for (int k = 0; k < n; ++k) {
                const std::string_view number = tokens.next();
                if (number.empty() || !isIntegerText(number)) return false;
                // 0-based in the file; an index that cannot be made 1-based names no vertex.
                const int64_t index = int64_t(zj_detail::toInt(number)) + 1;
                // INT_MAX from the file becomes 0, which finish rejects as naming no vertex.
                indices.push_back(index > INT_MAX ? 0 : int(index));
            }
            // Swapping the first and third corners reverses the winding for both sizes. V(10 11 12
            // 13) becomes 11 12 13 14 and then 13 12 11 14, which is 14 13 12 11 rotated.
            std::swap(indices[0], indices[2]);
            if (!tokens.expect(")")) return false;
        } else if (t == "M") {
            if (!tokens.expect("(")) return false;
            const std::string_view number = tokens.next();
            if (number.empty() || !isIntegerText(number)) return false;
            material = zj_detail::toInt(number);
            if (!tokens.expect(")")) return false;
        } else if (t == "UV") {
            if (!tokens.expect("(")) return false;
            for (int k = 0; k < n; ++k) {
                const std::string_view u = tokens.next();
                const std::string_view v = tokens.next();
                if (u.empty() || v.empty() || !isRealText(u) || !isRealText(v)) return false;
                // v is flipped: a file value of 0.25 is stored as 0.75.
                uv.emplace_back(zj_detail::toDouble(u), 1.0 - zj_detail::toDouble(v));
            }
            // This is the same swap as for V, so each coordinate stays with its corner.
            std::swap(uv[0], uv[2]);
            if (!tokens.expect(")")) return false;
        }
    }

    // A filtered-out face is skipped without failing the read.
    if (materialFilter >= 0 && materialFilter != material) return true;
    if (indices.size() == 4) {
        // The split keeps the first corner in both triangles. From 13 12 11 14 it gives {13 12 11}
        // and {13 11 14}.
        faces.push_back({indices[0], indices[1], indices[2]});
        faces.push_back({indices[0], indices[2], indices[3]});
        if (uv.size() == 4) {
            coords.push_back({uv[0], uv[1], uv[2]});
            coords.push_back({uv[0], uv[2], uv[3]});
        } else {
            // Empty coordinate lists keep coords aligned with faces.
            coords.emplace_back();
            coords.emplace_back();
        }
        materialIDs.push_back(material);
        materialIDs.push_back(material);
    } else {
        // A line with no V pushes an empty face, which finish refuses.
        faces.push_back(indices);
        coords.push_back(uv);
        materialIDs.push_back(material);
    }
    return true;
}

bool zj_MQOParser::finish(int buildFlag) {
    // Indices must name a vertex that was both counted and read: a document cut inside its
    // vertex chunk has read fewer positions than it announced.
    const int64_t usable = std::min<int64_t>(vertexCount, int64_t(readPositions.size()));
    int64_t triangles = 0;
    for (const std::vector<int>& face : faces) {
        if (face.size() != 3 && face.size() != 4) return false;
        for (int i : face)
            if (i < 1 || i > usable) return false;
        // A three-corner face counts one triangle and a four-corner face two.
        triangles += int64_t(face.size()) - 2;
    }
    if (triangles > INT_MAX) return false;

    // Compaction: only used vertices are kept, renumbered in their order.
    std::vector<int> rank(readPositions.size(), 0);
    // Compaction example: five positions with faces using 1, 3 and 4 give rank 1 0 1 1 0, then 1 0
    // 2 3 0, so face {4 3 1} becomes {3 2 1}.
    for (const std::vector<int>& face : faces)
        for (int i : face) rank[size_t(i - 1)] = 1;
    outputPositions.clear();
    for (size_t v = 0; v < rank.size(); ++v) {
        if (!rank[v]) continue;
        outputPositions.push_back(readPositions[v]);
        // rank is reused to hold each kept vertex's new 1-based number.
        rank[v] = int(outputPositions.size());
    }
    for (std::vector<int>& face : faces)
        for (int& i : face) i = rank[size_t(i - 1)];

    // Splitting runs after compaction, so the copies are appended after the kept vertices.
    if (separateMode) separate();
    if (meshTexture) meshTexture->setTriNum(int(triangles));

    if (target) {
        // Materials enter the palette in read order, so M(k) names the k-th Material line. Faces
        // with no M carry -1.
        target->clearPalette();
        for (const zj_Material& m : materials) target->addPaletteMaterial(m);
        target->prepareBuild();
        // When the build is refused, the palette has already been replaced.
        if (!target->buildFromLists(&outputPositions, &faces, &materialIDs, buildFlag)) return false;
        // Mode 2 is chosen only with materialMode and at least one material; otherwise mode 1.
        target->setPaletteMode(materialMode && target->getMaterialCount() > 0 ? 2 : 1);
    }
    if (meshTexture) {
        for (size_t i = 0; i < faces.size(); ++i) {
            std::vector<zj_Vector> corners;
            for (int v : faces[i]) corners.push_back(outputPositions[size_t(v - 1)]);
            meshTexture->setTriPos(int(i), corners);
            // A face without its three coordinates is mapped to the texture's corner (0, 0).
            std::vector<zj_TextureCoord> uv = coords[i];
            // Coordinate lists are sized 3 or 0 here, since readFaceLine splits quads together
            // with their coordinates.
            if (uv.size() != 3) uv.assign(3, zj_TextureCoord());
            meshTexture->setTriTextureCoord(int(i), uv);
        }
    }
    if (ifsTexture) {
        // Lists of an earlier read name copies the new mesh may not have: they are replaced,
        // by none when nothing was split.
        ifsTexture->getDuplicateLists().swap(duplicates);
        // Faces read without UV set no coordinates on the texture.
        for (size_t i = 0; i < faces.size(); ++i)
            for (size_t j = 0; j < coords[i].size() && j < faces[i].size(); ++j)
                ifsTexture->setTextureCoord(int(i), int(j), coords[i][j]);
    }
    return true;
}

// Gives each vertex one copy per distinct texture coordinate it is used with. For example, a
// vertex met first with (0, 0) keeps its number; a later corner with (1, 0) gets a new copy at the
// end of outputPositions, and a further corner with (0, 0) goes back to the original.
void zj_MQOParser::separate() {
    const size_t before = outputPositions.size();
    std::vector<std::vector<zj_MQOVertexUV>> records(before);
    for (size_t f = 0; f < faces.size(); ++f) {
        // Faces without a coordinate per corner keep their vertices.
        if (faces[f].size() != coords[f].size()) continue;
        for (size_t j = 0; j < faces[f].size(); ++j) {
            const size_t v = size_t(faces[f][j] - 1);
            const zj_TextureCoord& t = coords[f][j];
            std::vector<zj_MQOVertexUV>& list = records[v];
            if (list.empty()) {
                list.push_back({int(v), t});
                continue;
            }
            auto same =
                std::find_if(list.begin(), list.end(), [&](const zj_MQOVertexUV& r) { return r.coord == t; });
            if (same != list.end()) {
                faces[f][j] = same->index + 1;
                continue;
            }
            outputPositions.push_back(outputPositions[v]);
            const int w = int(outputPositions.size()) - 1;
            list.push_back({w, t});
            faces[f][j] = w + 1;
        }
    }
    // Kept for the face-set texture until its face set is built.
    if (!ifsTexture) return;
    // duplicates[v] lists the 0-based indices of v's copies, leaving out v itself, which is the
    // first record.
    duplicates.assign(before, {});
    for (size_t v = 0; v < before; ++v)
        for (size_t k = 1; k < records[v].size(); ++k) duplicates[v].push_back(records[v][k].index);
}
