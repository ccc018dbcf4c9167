/*
 * Drives the read of a text .x file. checkHeader tests the first line, then readBlocks walks the
 * file once: it builds a tree node with a zj_D3DXBlock record for each block that opens, and hands
 * each block's data lines to the mesh or the skin controller by block type. The chosen mesh's
 * lists fill zj_D3DXMesh; finish then builds the triangles, delivers them to the target, sets
 * texture coordinates and gives the controller its weight table. The block tree and mesh data are
 * owned here, while the texture and controller are borrowed; setIFSTexture sets target, texture
 * and controller together.
 */
#include "format/zj_D3DXParser.h"

#include <cmath>

#include "core/zj_Tree.h"
#include "format/zj_D3DXAnimation.h"
#include "format/zj_D3DXBlock.h"
#include "format/zj_D3DXMesh.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_IndexFaceSet.h"

namespace {

// Real files nest blocks four or five deep; the tree's depth bookkeeping and the mesh
// selection walk the ancestors of every new block, so unbounded nesting would make a read
// quadratic.
constexpr int kMaxBlockDepth = 1000;

// Non-const result, because readFrameTransformMatrix writes into the enclosing block's record.
zj_D3DXBlock* blockOf(const zj_TreeNode* node) {
    return node ? static_cast<zj_D3DXBlock*>(node->getData()) : nullptr;
}

std::string lowered(std::string text) {
    zj_ParserBase::toLower(&text);
    return text;
}

}  // namespace

zj_D3DXParser::zj_D3DXParser()
    : blocks(std::make_unique<zj_Tree>("default")), mesh(std::make_unique<zj_D3DXMesh>()) {
    // The root stands for the file itself; top-level blocks become its children.
    blocks->reset("_D3DXParser_root");
}

zj_D3DXParser::~zj_D3DXParser() = default;

void zj_D3DXParser::setAnimation(zj_D3DXAnimation* controller) {
    animation = controller;
    // The controller gets the tree at once, before any read fills it.
    if (animation) animation->setTree(blocks.get());
}

void zj_D3DXParser::setIFSTexture(zj_IFSTexture* t) {
    texture = t;
    // A null texture clears the target and the controller as well.
    zj_IndexFaceSet* faceSet = t ? t->getIndexFaceSet() : nullptr;
    setTarget(faceSet);
    setAnimation(faceSet ? faceSet->getAnimation() : nullptr);
}

bool zj_D3DXParser::readD3DXFile(const std::string& fileName, const std::string& wantedMesh,
                                 int materialIndex, int buildFlag) {
    return checkHeader(fileName) && readBlocks(fileName, wantedMesh, materialIndex, buildFlag);
}

bool zj_D3DXParser::checkHeader(const std::string& fileName) {
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    std::string line;
    if (!zj_detail::readFixedLine(in.get(), 511, line)) return false;

    const std::string magic = lowered(popToken(line, ""));
    const std::string version = lowered(popToken(line, ""));
    // The float size keeps its case; it must be digits anyway.
    const std::string floatSize = popToken(line, "");
    if (magic != "xof") return false;
    // "xof 0303txt 0032" passes: "0303txt" has seven characters, four digits then "txt", and 0032
    // parses to 32; "0303TXT" also passes after lowering.
    if (version.size() != 7 || !isInteger(version.substr(0, 4)) || version.compare(4, 3, "txt") != 0)
        return false;
    if (!isInteger(floatSize)) return false;
    const int bits = parseInt(floatSize);
    return bits == 32 || bits == 64;
}

zj_TreeNode* zj_D3DXParser::makeBlockNode(zj_TreeNode* parent, const std::string& line) {
    // "Frame Body {" gives the node name "Frame Body", type "Frame" and name "Body".
    std::string header = line.substr(0, line.find('{'));
    trim(&header);
    zj_TreeNode* node = blocks->addNode(parent, header);
    if (!node) return nullptr;
    auto* block = new zj_D3DXBlock();
    std::string words = header;
    block->setType(popToken(words, ""));
    block->setName(popToken(words, ""));
    node->setData(block, 1);
    return node;
}

bool zj_D3DXParser::isBlockType(const zj_TreeNode* node, const std::string& keyword) const {
    const zj_D3DXBlock* block = blockOf(node);
    return block && lowered(block->getType()) == lowered(keyword);
}

bool zj_D3DXParser::isSelectedMesh(const zj_TreeNode* node, const std::string& wantedMesh) const {
    if (!isBlockType(node, "mesh")) return false;
    if (wantedMesh.empty()) return true;
    // Starts at the mesh itself and climbs to the root, so a mesh inside a Frame of the wanted
    // name is chosen.
    for (const zj_TreeNode* n = node; n; n = n->getParent()) {
        const zj_D3DXBlock* block = blockOf(n);
        if (block && block->getName() == wantedMesh) return true;
    }
    return false;
}

bool zj_D3DXParser::readFrameTransformMatrix(zj_TreeNode* node, std::FILE* in) {
    zj_D3DXBlock* parent = node ? blockOf(node->getParent()) : nullptr;
    if (!parent) return false;
    std::string pending, token;
    for (int k = 0; k < 16; ++k) {
        if (!getToken(in, ";,", pending, token)) return false;
        trim(&token);
        if (!isReal(token)) return false;
        const double value = parseDouble(token);
        // "1e999" passes the character test; an infinite transform would poison every pose.
        if (!std::isfinite(value)) return false;
        // The fifth value (k = 4) lands at row 0, column 1: the file's row-by-row order is stored
        // transposed.
        parent->setMatrixElement(k % 4, k / 4, value);
    }
    return true;
}

bool zj_D3DXParser::readBlocks(const std::string& fileName, const std::string& wantedMesh, int materialIndex,
                               int buildFlag) {
    zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
    if (!in) return false;
    // Only the mesh lists are emptied; the block tree keeps any nodes of an earlier read.
    mesh->clear();

    zj_TreeNode* current = blocks->getRoot();
    zj_TreeNode* meshNode = nullptr;
    zj_TreeNode* animationSetNode = nullptr;
    bool inMesh = false, inAnimationSet = false, skinWeightsSeen = false;

    std::string line;
    while (readLine(in.get(), line)) {
        const bool opens = line.find('{') != std::string::npos;
        const bool closes = line.find('}') != std::string::npos;
        // A line with both braces opens no node and leaves current in place.
        if (opens && closes) {
            if (inAnimationSet && animation) animation->setTrackName(line);
            continue;
        }
        if (opens) {
            // Checked before adding, so the depth never passes the limit and the ancestor walks
            // stay short.
            if (current->getDepth() >= kMaxBlockDepth) return false;
            zj_TreeNode* node = makeBlockNode(current, line);
            if (!node) return false;
            current = node;

            // The first test that applies decides, in this order.
            bool ok = true;
            // Tested first, so even inside the chosen mesh a FrameTransformMatrix writes into its
            // parent's matrix.
            if (isBlockType(node, "FrameTransformMatrix")) {
                ok = readFrameTransformMatrix(node, in.get());
            } else if (!meshNode && isSelectedMesh(node, wantedMesh)) {
                ok = mesh->readMeshBody(node, in.get());
                meshNode = node;
                inMesh = true;
            } else if (inMesh && isBlockType(node, "MeshTextureCoords")) {
                ok = mesh->readList(in.get(), true);
            } else if (inMesh && isBlockType(node, "MeshMaterialList")) {
                ok = mesh->readMaterialList(in.get());
            } else if (inMesh && isBlockType(node, "SkinWeights")) {
                if (animation) ok = animation->readSkinWeights(in.get());
                // Recorded even without a controller, in which case the body's lines pass as plain
                // data.
                skinWeightsSeen = true;
            } else if (!inMesh && isBlockType(node, "AnimationSet")) {
                animationSetNode = node;
                inAnimationSet = true;
            } else if (inAnimationSet && !inMesh && animation && isBlockType(node, "Animation")) {
                animation->addTrack();
            } else if (inAnimationSet && !inMesh && animation && isBlockType(node, "AnimationKey")) {
                ok = animation->readAnimationKey(in.get());
            }
            if (!ok) return false;
            continue;
        }
        if (closes) {
            // Each "}" closes one block, so "} }" climbs two levels; the mesh and animation set
            // flags clear only when their own node closes.
            for (size_t brace = line.find('}'); brace != std::string::npos; brace = line.find('}')) {
                if (current == meshNode && inMesh) {
                    inMesh = false;
                } else if (current == animationSetNode && inAnimationSet) {
                    inAnimationSet = false;
                }
                current = current->getParent();
                if (!current) return false;  // a brace that would close the root
                line.erase(0, brace + 1);
            }
        }
    }
    // The file is closed before the build.
    in.reset();

    if (!meshNode) return false;
    if (animation) {
        animation->makeFrames();
        // Without SkinWeights, the whole mesh binds to the mesh's enclosing block, with the input
        // vertex count.
        if (!skinWeightsSeen) animation->bindWholeMesh(meshNode->getParent(), mesh->getVertexCount());
    }
    return finish(materialIndex, buildFlag);
}

bool zj_D3DXParser::finish(int materialIndex, int buildFlag) {
    mesh->buildOutput(materialIndex);
    // Without a target the output is still built, so the texture and the controller receive it.
    if (target && !mesh->deliver(target, buildFlag)) return false;
    // An image-less texture, or one whose buffer is too small, stores no coordinates; that
    // is the texture's choice, not a failed read.
    if (texture) mesh->setTextureCoords(texture);
    // Runs after buildOutput so the controller can map input vertices through the mesh's new
    // indices.
    if (animation) animation->buildWeightTable(mesh.get());
    return true;
}

bool zj_D3DXParser::hasBothBraces(const std::string& text) {
    // The same test readBlocks applies to a line to find a frame reference.
    return text.find('{') != std::string::npos && text.find('}') != std::string::npos;
}

void zj_D3DXParser::print() const {
    blocks->print();
    mesh->print();
}
