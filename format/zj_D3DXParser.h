#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "format/zj_ParserBase.h"

class zj_D3DXAnimation;
class zj_D3DXMesh;
class zj_IFSTexture;
class zj_Tree;
class zj_TreeNode;

// Reader of DirectX .x files in text form. It takes one mesh from a file (the first Mesh
// block, or the first inside a block of the wanted name) and delivers its triangles for one
// material, or for all, to its target face set; a textured face set also gets a coordinate
// for every triangle corner. Frames, skin weights and animation keys go to the skin
// controller it is given.
//
// The file is walked line by line: a line with "{" only opens a block (its header, type and
// name, stands before the brace on the same line), a line with "}" only closes one block per
// brace, a line with both is a frame reference inside an AnimationSet and ignored elsewhere,
// and any other line is data, read only by the block readers. Every block becomes a node of
// the block tree, which the controller walks after the read to build its frames.
//
// A reader serves one read; nothing is reported to the error log.
class zj_D3DXParser : public zj_ParserBase {
public:
    zj_D3DXParser();
    ~zj_D3DXParser() override;

    // The controller that receives frames, weights and tracks (not owned); it is handed the
    // block tree, which it may read only during this reader's read.
    void setAnimation(zj_D3DXAnimation* controller);
    // Aims the reader at a textured face set: its face set becomes the target and that face
    // set's controller the controller.
    void setIFSTexture(zj_IFSTexture* texture);

    // checkHeader, then readBlocks. `materialIndex` < 0 delivers every face; `buildFlag` is
    // passed to buildFromLists. False for:
    // - a file that cannot be opened, or a first line that fails checkHeader (binary and
    //   compressed .x files fail here);
    // - a "}" that would close the root, or blocks nested deeper than 1000 levels;
    // - a failing block body: a FrameTransformMatrix at the top level or with a bad value,
    //   a chosen Mesh at the top level, a bad count, vertex, face or texture coordinate
    //   (zj_D3DXMesh), a face of other than 3 or 4 corners, a material index outside the
    //   material count, a bad SkinWeights or AnimationKey body (zj_D3DXAnimation);
    // - no Mesh block, or none of the wanted name;
    // - a refused build: a face index naming no vertex leaves no output vertices, which a
    //   face set and a solid refuse (zj_IndexFaceSet::buildFromLists).
    // A failure can leave the controller with part of the file's frames, weights and keys.
    // A material index no face has delivers no faces: true, and a face set keeps its mesh.
    bool readD3DXFile(const std::string& fileName, const std::string& wantedMesh, int materialIndex,
                      int buildFlag);

    // The first line must read "xof", a version of four integer characters followed by
    // "txt" (both case-free), and a float size of 32 or 64.
    bool checkHeader(const std::string& fileName);

    // The walk. False for a file that cannot be opened, a "}" that would close the root,
    // blocks nested deeper than 1000 levels, a failing block body, no selected mesh, or a
    // refused build. A file that ends with blocks still open reads like a complete one.
    bool readBlocks(const std::string& fileName, const std::string& wantedMesh, int materialIndex,
                    int buildFlag);

    // A new node under `parent`, named after the trimmed header before the first "{", owning
    // a block record whose type and name are the header's first two words.
    zj_TreeNode* makeBlockNode(zj_TreeNode* parent, const std::string& line);
    // A Mesh block (type compared case-free) chosen by the wanted name: any name when it is
    // empty, otherwise the block's own name or that of an enclosing block, exactly.
    bool isSelectedMesh(const zj_TreeNode* node, const std::string& wantedMesh) const;
    // Case-free comparison of the node's block type with `keyword`; false without a record.
    bool isBlockType(const zj_TreeNode* node, const std::string& keyword) const;
    // 16 real numbers into the enclosing block's matrix: value k at row k mod 4, column
    // k div 4, so the file's matrix for row vectors becomes one for column vectors. False at
    // the top level of the file, or for a value that is missing, not real or not finite.
    bool readFrameTransformMatrix(zj_TreeNode* node, std::FILE* in);
    // Output triangles for the material; delivery to the target, coordinates to the
    // texture, weights to the controller. False only when the target refuses the build.
    bool finish(int materialIndex, int buildFlag);

    static bool hasBothBraces(const std::string& text);

    // The block tree, then the mesh data, through the error log's message output.
    void print() const;

    zj_Tree* getBlockTree() const { return blocks.get(); }
    zj_D3DXMesh* getMesh() const { return mesh.get(); }

private:
    std::unique_ptr<zj_Tree> blocks;
    std::unique_ptr<zj_D3DXMesh> mesh;
    zj_IFSTexture* texture = nullptr;
    zj_D3DXAnimation* animation = nullptr;
};
