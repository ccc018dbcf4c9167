#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/zj_Quaternion.h"
#include "core/zj_Vector.h"
#include "format/zj_ParserBase.h"

class zj_BVHMotion;
class zj_D3DXAnimTrack;
class zj_D3DXFrame;
class zj_D3DXMesh;
class zj_D3DXSkinWeight;
class zj_Tree;
class zj_TreeNode;

// One influence on one vertex: a frame (not owned) and its weight.
class zj_D3DXBoneWeight {
public:
    zj_D3DXBoneWeight() = default;
    zj_D3DXBoneWeight(const zj_D3DXBoneWeight&) = default;
    zj_D3DXBoneWeight& operator=(const zj_D3DXBoneWeight&) = default;
    ~zj_D3DXBoneWeight() {}

    void setFrame(zj_D3DXFrame* f) { frame = f; }
    zj_D3DXFrame* getFrame() const { return frame; }
    void setWeight(double w) { weight = w; }
    double getWeight() const { return weight; }

private:
    zj_D3DXFrame* frame = nullptr;
    double weight = -1.0;
};

// The skin-animation controller of a face set: the frames (bones), skin-weight records and
// animation tracks of a skinned .x mesh, and per output vertex its (frame, weight) pairs.
//
// The .x reader fills it while it walks a file (the block-body readers below), then calls
// makeFrames, bindWholeMesh for a mesh without SkinWeights, and buildWeightTable. A BVH
// motion can replace the tracks (attachMotion); its times are then milliseconds.
//
// The block readers add to what the controller holds; the face sets' .x loads therefore read
// into a fresh controller and take its contents over only when the read succeeds, so a face
// set's controller holds the records of the last file read and nothing of an earlier one.
// Names match first-found. Derives from the parser base only for its tokenizer.
class zj_D3DXAnimation : public zj_ParserBase {
public:
    zj_D3DXAnimation();
    ~zj_D3DXAnimation() override;

    // The reader's block tree (not owned); only makeFrames reads it, during that read.
    void setTree(zj_Tree* t) { tree = t; }

    // Block bodies, read from the line after the block's header. Each returns false at a
    // missing token or one that fails its integer or real test (also for a value that is
    // not finite, and for a negative count); what was stored up to there stays.
    bool readSkinWeights(std::FILE* in);
    void addTrack();
    // False without a track to fill (keys before any Animation block) and for key types
    // other than 0 rotation, 1 scale, 2 position.
    bool readAnimationKey(std::FILE* in);
    // The frame reference of an Animation block, "{ Bone01 }": names the newest track.
    // False, nothing changed, for an empty name or without a track.
    bool setTrackName(const std::string& line);

    bool readRotationKeys(std::FILE* in, std::string& pending);
    bool readScaleKeys(std::FILE* in, std::string& pending);
    bool readPositionKeys(std::FILE* in, std::string& pending);
    bool readVector(std::FILE* in, std::string& pending, zj_Vector& out);
    // w, x, y, z from the file become scalar -w and vector (x, y, z).
    bool readQuaternion(std::FILE* in, std::string& pending, zj_Quaternion& out);

    // A frame for every tree node whose block type is exactly "Frame", in creation order.
    void makeFrames();
    zj_D3DXFrame* makeFrame(zj_TreeNode* node);
    // For a mesh without SkinWeights inside a Frame block: a record that gives every vertex
    // weight 1 on that frame. Nothing when the node is not a frame.
    void bindWholeMesh(zj_TreeNode* node, int vertexCount);
    // Appends the pairs of every frame's skin weight to the lists of the mesh's output
    // vertices; influences on unused vertices and weights of 1e-8 or less are dropped.
    void buildWeightTable(const zj_D3DXMesh* mesh);

    // Poses every frame at t, parents first.
    void setAnimationTime(double t);
    // Sum over the vertex's pairs of weight x (skin matrix . rest), unnormalised. A vertex
    // without pairs (or outside the table) keeps its rest position.
    zj_FloatVector getSkinnedPosition(int vertex, const zj_FloatVector& rest) const;

    // Replaces every track by one per joint of the motion (End Sites skipped), keyed at
    // (k + 1) x step milliseconds for frame k, and gives each to the first frame of its name.
    // Null changes nothing.
    void attachMotion(const zj_BVHMotion* motion);

    // Exchanges the frames, skin weights, tracks and weight table with `other`; the tree
    // pointers stay. The records keep their addresses, so the links between them hold.
    void swapContents(zj_D3DXAnimation& other);

    // Read access.
    int getFrameCount() const { return int(frames.size()); }
    zj_D3DXFrame* getFrame(int i) const;
    zj_D3DXFrame* findFrame(const std::string& name) const;
    int getSkinWeightCount() const { return int(skinWeights.size()); }
    zj_D3DXSkinWeight* getSkinWeight(int i) const;
    int getTrackCount() const { return int(tracks.size()); }
    zj_D3DXAnimTrack* getTrack(int i) const;
    int getWeightedVertexCount() const { return int(vertexWeights.size()); }
    // The pairs of vertex i; empty outside the table.
    const std::vector<zj_D3DXBoneWeight>& getVertexWeights(int i) const;

private:
    bool nextToken(std::FILE* in, std::string& pending, std::string& token);
    bool readInteger(std::FILE* in, std::string& pending, int& value);
    bool readReal(std::FILE* in, std::string& pending, double& value);
    // Reads n keys of one kind into the newest track; `kind` 0, 1 or 2.
    bool readKeys(std::FILE* in, std::string& pending, int kind);

    zj_Tree* tree = nullptr;
    std::vector<std::unique_ptr<zj_D3DXSkinWeight>> skinWeights;
    std::vector<std::unique_ptr<zj_D3DXFrame>> frames;
    std::vector<std::unique_ptr<zj_D3DXAnimTrack>> tracks;
    std::vector<std::vector<zj_D3DXBoneWeight>> vertexWeights;
};
