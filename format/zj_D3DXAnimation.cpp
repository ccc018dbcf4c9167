/*
 * Builds a skinning rig from a .x file and poses it. The block readers parse SkinWeights and
 * AnimationKey bodies with the parser base's tokenizer and append owned records and tracks.
 * makeFrames then walks the reader's block tree, creates one owned frame per Frame block, and
 * links each frame to its parent frame and to the first skin-weight record and first track of the
 * same name. buildWeightTable turns the records into per-output-vertex (frame, weight) lists,
 * which getSkinnedPosition blends after setAnimationTime has posed the frames.
 */
#include "format/zj_D3DXAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/zj_Angle.h"
#include "core/zj_Matrix.h"
#include "core/zj_Tree.h"
#include "format/zj_BVHMotion.h"
#include "format/zj_D3DXAnimTrack.h"
#include "format/zj_D3DXBlock.h"
#include "format/zj_D3DXFrame.h"
#include "format/zj_D3DXMesh.h"
#include "format/zj_D3DXSkinWeight.h"

namespace {

// Counts come from the file; lists grow with the values actually read, and no more than this
// is reserved up front.
constexpr int kReserveLimit = 1024;

// Assumes every tree node's data is a zj_D3DXBlock. A null node gives null, so callers can pass a
// parent pointer without checking it.
zj_D3DXBlock* blockOf(const zj_TreeNode* node) {
    return node ? static_cast<zj_D3DXBlock*>(node->getData()) : nullptr;
}

}  // namespace

zj_D3DXAnimation::zj_D3DXAnimation() = default;

zj_D3DXAnimation::~zj_D3DXAnimation() = default;

// Splits at ';' and ','. Each block reader creates one pending string and threads it through every
// token read of that block.
bool zj_D3DXAnimation::nextToken(std::FILE* in, std::string& pending, std::string& token) {
    return getToken(in, ";,", pending, token);
}

bool zj_D3DXAnimation::readInteger(std::FILE* in, std::string& pending, int& value) {
    std::string token;
    if (!nextToken(in, pending, token) || !isInteger(token)) return false;
    value = parseInt(token);
    return true;
}

bool zj_D3DXAnimation::readReal(std::FILE* in, std::string& pending, double& value) {
    std::string token;
    if (!nextToken(in, pending, token) || !isReal(token)) return false;
    value = parseDouble(token);
    // "1e999" passes the character test; an infinite weight or key would poison every pose.
    return std::isfinite(value);
}

// The record is appended before parsing, so a body that fails partway leaves a partly filled
// record. The reading order is: name, count n, n vertex indices, the weights, then 16 reals for
// the offset matrix.
bool zj_D3DXAnimation::readSkinWeights(std::FILE* in) {
    skinWeights.emplace_back(new zj_D3DXSkinWeight());
    zj_D3DXSkinWeight* record = skinWeights.back().get();
    std::string pending, token;

    if (!nextToken(in, pending, token)) return false;
    trim(&token);
    // Quotes are removed so the name compares equal to the plain frame names that makeFrames
    // matches against.
    token.erase(std::remove(token.begin(), token.end(), '"'), token.end());
    record->setName(token);

    int n = 0;
    if (!readInteger(in, pending, n)) return false;
    // A negative count would leave the record empty and read its indices as the matrix.
    if (n < 0) return false;
    // The count is sized only once the file has shown that many indices, so a hostile count
    // cannot make a huge allocation.
    std::vector<int> indices;
    indices.reserve(size_t(std::clamp(n, 0, kReserveLimit)));
    for (int i = 0; i < n; ++i) {
        int v = 0;
        if (!readInteger(in, pending, v)) return false;
        indices.push_back(v);
    }
    record->setCount(n);
    for (int i = 0; i < record->getCount(); ++i) record->setIndex(i, indices[size_t(i)]);
    for (int i = 0; i < record->getCount(); ++i) {
        double w = 0;
        if (!readReal(in, pending, w)) return false;
        record->setWeight(i, w);
    }
    // The first argument cycles fastest: k = 0..3 set (0,0), (1,0), (2,0) and (3,0), and k = 4
    // starts (0,1).
    for (unsigned k = 0; k < 16; ++k) {
        double value = 0;
        if (!readReal(in, pending, value)) return false;
        record->setOffsetElement(k % 4, k / 4, value);
    }
    return true;
}

// The new track becomes the newest one, which setTrackName and the key readers fill. An Animation
// block must therefore call this before its keys are read.
void zj_D3DXAnimation::addTrack() { tracks.emplace_back(new zj_D3DXAnimTrack()); }

// Every brace is removed, not only the outer pair: "{ Bone01 }" becomes "Bone01" after trimming.
bool zj_D3DXAnimation::setTrackName(const std::string& line) {
    std::string name = line;
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '{' || c == '}'; }),
               name.end());
    trim(&name);
    if (name.empty() || tracks.empty()) return false;
    tracks.back()->setName(name);
    return true;
}

bool zj_D3DXAnimation::readAnimationKey(std::FILE* in) {
    if (tracks.empty()) return false;
    std::string pending;
    int type = -1;
    // Each AnimationKey body gets a fresh pending string, and its first integer selects the kind.
    if (!readInteger(in, pending, type)) return false;
    switch (type) {
    case 0: return readRotationKeys(in, pending);
    case 1: return readScaleKeys(in, pending);
    case 2: return readPositionKeys(in, pending);
    default: return false;  // matrix keys (4) and unknown kinds are not read
    }
}

bool zj_D3DXAnimation::readRotationKeys(std::FILE* in, std::string& pending) {
    return readKeys(in, pending, 0);
}

bool zj_D3DXAnimation::readScaleKeys(std::FILE* in, std::string& pending) { return readKeys(in, pending, 1); }

bool zj_D3DXAnimation::readPositionKeys(std::FILE* in, std::string& pending) {
    return readKeys(in, pending, 2);
}

bool zj_D3DXAnimation::readKeys(std::FILE* in, std::string& pending, int kind) {
    if (tracks.empty()) return false;
    zj_D3DXAnimTrack* track = tracks.back().get();
    int n = 0;
    if (!readInteger(in, pending, n)) return false;
    if (n < 0) return false;

    // Keys are gathered first and the track sized to what was read, so a hostile count
    // allocates nothing it has not seen; on a failure the keys read so far stay.
    std::vector<double> times;
    std::vector<zj_Quaternion> rotations;
    std::vector<zj_Vector> vectors;
    times.reserve(size_t(std::min(n, kReserveLimit)));
    bool ok = true;
    // Each key is read as a time token that must pass the integer test (it is then parsed as a
    // double), then a value count, then that many reals. Example: a position key with time 160 and
    // count 3 reads three reals into a vector, while a count of 4 there ends the read.
    for (int i = 0; i < n && ok; ++i) {
        std::string token;
        int values = 0;
        if (!nextToken(in, pending, token) || !isInteger(token) || !readInteger(in, pending, values) ||
            values != (kind == 0 ? 4 : 3)) {
            ok = false;
            break;
        }
        double t = parseDouble(token);
        if (kind == 0) {
            zj_Quaternion q;
            if (!(ok = readQuaternion(in, pending, q))) break;
            rotations.push_back(q);
        } else {
            zj_Vector v;
            if (!(ok = readVector(in, pending, v))) break;
            vectors.push_back(v);
        }
        times.push_back(t);
    }

    // The track is resized to the number of keys read and every entry is overwritten. Any earlier
    // keys of the same kind are therefore replaced, and a repeated AnimationKey of one kind keeps
    // only the last one.
    const int count = int(times.size());
    if (kind == 0) {
        track->resizeRotationKeys(count);
        for (int i = 0; i < count; ++i) {
            track->setRotationTime(i, times[size_t(i)]);
            track->setRotationKey(i, rotations[size_t(i)]);
        }
    } else if (kind == 1) {
        track->resizeScaleKeys(count);
        for (int i = 0; i < count; ++i) {
            track->setScaleTime(i, times[size_t(i)]);
            track->setScaleKey(i, vectors[size_t(i)]);
        }
    } else {
        track->resizePositionKeys(count);
        for (int i = 0; i < count; ++i) {
            track->setPositionTime(i, times[size_t(i)]);
            track->setPositionKey(i, vectors[size_t(i)]);
        }
    }
    return ok;
}

bool zj_D3DXAnimation::readVector(std::FILE* in, std::string& pending, zj_Vector& out) {
    double v[3];
    for (double& x : v)
        if (!readReal(in, pending, x)) return false;
    out.set(v[0], v[1], v[2]);
    return true;
}

bool zj_D3DXAnimation::readQuaternion(std::FILE* in, std::string& pending, zj_Quaternion& out) {
    double v[4];
    for (double& x : v)
        if (!readReal(in, pending, x)) return false;
    // The file's quaternion turns row vectors; its conjugate turns column vectors.
    out.set(-v[0], v[1], v[2], v[3]);
    return true;
}

// A frame gets a parent only if the parent node's block already has a frame. Parent links, and the
// parents-first order of frames, therefore depend on nextNode reaching a node's parent before the
// node itself.
void zj_D3DXAnimation::makeFrames() {
    if (!tree) return;
    for (zj_TreeNode* node = tree->nextNode(nullptr); node; node = tree->nextNode(node)) {
        zj_D3DXBlock* block = blockOf(node);
        if (!block || block->getType() != "Frame") continue;
        zj_D3DXFrame* frame = makeFrame(node);
        const std::string name = block->getName();
        for (const auto& w : skinWeights)
            if (w->getName() == name) {
                frame->setSkinWeight(w.get());
                break;
            }
        for (const auto& t : tracks)
            if (t->getName() == name) {
                frame->setTrack(t.get());
                break;
            }
        frame->update();
    }
}

// The frame is appended even when the node has no block. setFrame stores the back-link that child
// frames and bindWholeMesh look up. local starts as the block's matrix.
zj_D3DXFrame* zj_D3DXAnimation::makeFrame(zj_TreeNode* node) {
    frames.emplace_back(new zj_D3DXFrame());
    zj_D3DXFrame* frame = frames.back().get();
    zj_D3DXBlock* block = blockOf(node);
    if (!block) return frame;
    frame->setName(block->getName());
    block->setFrame(frame);
    frame->setLocalMatrix(block->getMatrix());
    zj_D3DXBlock* parent = blockOf(node->getParent());
    if (parent && parent->getFrame()) frame->setParent(parent->getFrame());
    return frame;
}

void zj_D3DXAnimation::bindWholeMesh(zj_TreeNode* node, int vertexCount) {
    zj_D3DXBlock* block = blockOf(node);
    if (!block || !block->getFrame()) return;
    zj_D3DXFrame* frame = block->getFrame();
    // A new record is appended even if the frame already had one, and the frame's link is switched
    // to it. Entry i names vertex i, for i below vertexCount.
    skinWeights.emplace_back(new zj_D3DXSkinWeight());
    zj_D3DXSkinWeight* record = skinWeights.back().get();
    record->setName(frame->getName());
    record->setCount(vertexCount);
    for (int i = 0; i < record->getCount(); ++i) {
        record->setIndex(i, i);
        record->setWeight(i, 1.0);
    }
    frame->setSkinWeight(record);
    frame->update();
}

void zj_D3DXAnimation::buildWeightTable(const zj_D3DXMesh* mesh) {
    if (!mesh) return;
    // Existing lists are kept and appended to.
    vertexWeights.resize(size_t(std::max(0, mesh->getOutputVertexCount())));
    // The output vertex that entry k of a record weights, or -1 when it weights none.
    auto vertexOf = [&](const zj_D3DXSkinWeight& w, int k) {
        const int j = mesh->getNewIndex(w.getIndex(k));
        const bool kept = j >= 0 && size_t(j) < vertexWeights.size() && w.getWeight(k) > 1e-8;
        return kept ? j : -1;
    };
    // Counted first, so every vertex's list is sized once.
    std::vector<size_t> added(vertexWeights.size(), 0);
    // Both passes use vertexOf, so each reserve matches exactly the pairs that the second pass
    // appends.
    for (const auto& frame : frames)
        if (const zj_D3DXSkinWeight* w = frame->getSkinWeight())
            for (int k = 0; k < w->getCount(); ++k)
                if (const int j = vertexOf(*w, k); j >= 0) ++added[size_t(j)];
    for (size_t j = 0; j < added.size(); ++j)
        if (added[j]) vertexWeights[j].reserve(vertexWeights[j].size() + added[j]);

    // Pairs follow frame creation order. Example: frames A then B weighting file vertex 5 by 0.7
    // and 0.3 give output vertex getNewIndex(5) the list (A, 0.7), (B, 0.3).
    for (const auto& frame : frames) {
        const zj_D3DXSkinWeight* w = frame->getSkinWeight();
        if (!w) continue;
        for (int k = 0; k < w->getCount(); ++k) {
            const int j = vertexOf(*w, k);
            if (j < 0) continue;
            const double weight = w->getWeight(k);
            zj_D3DXBoneWeight pair;
            pair.setFrame(frame.get());
            pair.setWeight(weight);
            vertexWeights[size_t(j)].push_back(pair);
        }
    }
}

void zj_D3DXAnimation::setAnimationTime(double t) {
    // A child reads its parent's combined matrix, so creation order must put parents first.
    for (const auto& frame : frames) frame->setTime(t);
}

zj_FloatVector zj_D3DXAnimation::getSkinnedPosition(int vertex, const zj_FloatVector& rest) const {
    if (vertex < 0 || size_t(vertex) >= vertexWeights.size()) return rest;
    const std::vector<zj_D3DXBoneWeight>& pairs = vertexWeights[size_t(vertex)];
    if (pairs.empty()) return rest;
    // Each skin matrix acts on the column vector (x, y, z, 1), and row 3 is not read. Example: two
    // pairs of weight 0.5 whose matrices translate by (2,0,0) and (4,0,0) move rest (1,1,1) to
    // (4,1,1). The sums run in double and are narrowed to float once.
    const double rx = rest.x, ry = rest.y, rz = rest.z;
    double x = 0, y = 0, z = 0;
    for (const zj_D3DXBoneWeight& pair : pairs) {
        const zj_Matrix& m = pair.getFrame()->getSkinMatrix();
        const double w = pair.getWeight();
        x += w * (m[0][0] * rx + m[0][1] * ry + m[0][2] * rz + m[0][3]);
        y += w * (m[1][0] * rx + m[1][1] * ry + m[1][2] * rz + m[1][3]);
        z += w * (m[2][0] * rx + m[2][1] * ry + m[2][2] * rz + m[2][3]);
    }
    return zj_FloatVector(float(x), float(y), float(z));
}

void zj_D3DXAnimation::attachMotion(const zj_BVHMotion* motion) {
    if (!motion) return;
    // Frames drop their track pointers before the tracks are destroyed. A frame with no joint of
    // its name ends up with no track, and setTime then leaves it as it is.
    for (const auto& frame : frames) frame->setTrack(nullptr);
    tracks.clear();

    // Whole milliseconds per motion frame. A frame time that is negative or too large for an
    // int (only a broken file has one) is clamped instead of overflowing the conversion.
    const double ms = std::clamp(motion->getFrameTime() * 1000.0, 0.0, 2147483647.0);
    // Example: a frame time of 0.0333 s gives ms = 33.3, which truncates to step 33, so keys k =
    // 0, 1, 2 sit at 33, 66 and 99.
    const uint32_t step = uint32_t(int32_t(ms));
    const auto& positions = motion->getPositions();
    const auto& angles = motion->getAngles();

    for (int j = 0; j < motion->getJointCount(); ++j) {
        const std::string name = motion->getJointName(j);
        if (name == "End Site") continue;
        addTrack();
        zj_D3DXAnimTrack* track = tracks.back().get();
        track->setName(name);
        const size_t np = size_t(j) < positions.size() ? positions[size_t(j)].size() : 0;
        const size_t na = size_t(j) < angles.size() ? angles[size_t(j)].size() : 0;
        track->resizePositionKeys(int(np));
        track->resizeRotationKeys(int(na));
        // Scale keys cover the longer list, all set to (1,1,1). If a joint has one of its position
        // or angle lists empty and the other not, getStartTime returns -1.0, so that frame keeps
        // its static pose.
        track->resizeScaleKeys(int(std::max(np, na)));
        for (size_t k = 0; k < std::max(np, na); ++k) {
            // A 32-bit unsigned product, as the keys of a motion have always been timed.
            const double t = double(uint32_t(k + 1) * step);
            const int i = int(k);
            if (k < np) {
                track->setPositionTime(i, t);
                track->setPositionKey(i, positions[size_t(j)][k]);
            }
            if (k < na) {
                zj_Quaternion q;
                q.setAngle(angles[size_t(j)][k]);
                track->setRotationTime(i, t);
                track->setRotationKey(i, q);
            }
            track->setScaleTime(i, t);
            track->setScaleKey(i, zj_Vector(1, 1, 1));
        }
        for (const auto& frame : frames)
            if (frame->getName() == name) {
                frame->setTrack(track);
                frame->update();
                break;
            }
    }
}

void zj_D3DXAnimation::swapContents(zj_D3DXAnimation& other) {
    // The block records in the reader's tree still point at frames that now belong to the other
    // controller.
    skinWeights.swap(other.skinWeights);
    frames.swap(other.frames);
    tracks.swap(other.tracks);
    vertexWeights.swap(other.vertexWeights);
}

zj_D3DXFrame* zj_D3DXAnimation::getFrame(int i) const {
    return i >= 0 && i < int(frames.size()) ? frames[size_t(i)].get() : nullptr;
}

zj_D3DXFrame* zj_D3DXAnimation::findFrame(const std::string& name) const {
    for (const auto& f : frames)
        if (f->getName() == name) return f.get();
    return nullptr;
}

zj_D3DXSkinWeight* zj_D3DXAnimation::getSkinWeight(int i) const {
    return i >= 0 && i < int(skinWeights.size()) ? skinWeights[size_t(i)].get() : nullptr;
}

zj_D3DXAnimTrack* zj_D3DXAnimation::getTrack(int i) const {
    return i >= 0 && i < int(tracks.size()) ? tracks[size_t(i)].get() : nullptr;
}

const std::vector<zj_D3DXBoneWeight>& zj_D3DXAnimation::getVertexWeights(int i) const {
    // A function-local static empty list gives a reference that stays valid for any out-of-range
    // index.
    static const std::vector<zj_D3DXBoneWeight> none;
    return i >= 0 && size_t(i) < vertexWeights.size() ? vertexWeights[size_t(i)] : none;
}
