#pragma once

#include <string>

#include "core/zj_Matrix.h"

class zj_D3DXSkinWeight;
class zj_D3DXAnimTrack;

// One bone of a skinned .x mesh: a named frame with its transform relative to the parent
// frame (local), the offset matrix of its skin weight, the transform from its parent chain
// (combined = parent's combined . local) and the matrix skinning applies to rest positions
// (skin = combined . offset). A track, when set and started, stands in for local.
//
// Skin weight and track are not owned. The parent link points at the parent frame's
// combined matrix, so the parent must outlive the child and be posed before it.
class zj_D3DXFrame {
public:
    zj_D3DXFrame() = default;
    ~zj_D3DXFrame() = default;
    zj_D3DXFrame(const zj_D3DXFrame&) = delete;
    zj_D3DXFrame& operator=(const zj_D3DXFrame&) = delete;

    std::string getName() const { return name; }
    void setName(const std::string& n) { name = n; }

    void setSkinWeight(zj_D3DXSkinWeight* w) { skinWeight = w; }
    zj_D3DXSkinWeight* getSkinWeight() const { return skinWeight; }
    // Null clears the track.
    void setTrack(zj_D3DXAnimTrack* t) { track = t; }
    zj_D3DXAnimTrack* getTrack() const { return track; }

    // Links to that frame's combined matrix; null keeps the current link.
    void setParent(zj_D3DXFrame* parent);
    bool hasParent() const { return parentCombined != nullptr; }

    void setLocalMatrix(const zj_Matrix& m) { local = m; }
    const zj_Matrix& getLocalMatrix() const { return local; }
    const zj_Matrix& getOffsetMatrix() const { return offset; }
    const zj_Matrix& getCombinedMatrix() const { return combined; }

    // Static pose: offset from the skin weight (identity without one), combined from the
    // parent and local, skin = combined . offset.
    void update();
    // Pose at time t: without a track nothing changes; before the track's start, or when its
    // kinds start at different times, the static pose; otherwise the track's matrix at t
    // replaces local (local itself is kept).
    void setTime(double t);

    zj_Matrix& getSkinMatrix() { return skin; }
    const zj_Matrix& getSkinMatrix() const { return skin; }

private:
    std::string name;
    zj_D3DXSkinWeight* skinWeight = nullptr;
    zj_D3DXAnimTrack* track = nullptr;
    zj_Matrix local;
    zj_Matrix offset;
    zj_Matrix combined;
    zj_Matrix skin;
    const zj_Matrix* parentCombined = nullptr;
};
