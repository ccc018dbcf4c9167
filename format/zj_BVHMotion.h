#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/zj_Angle.h"
#include "core/zj_Vector.h"
#include "format/zj_ParserBase.h"

class zj_Model;

// 0 when |value| < 1e-8, else the value: offsets and channel values this close to zero are
// taken as exactly zero.
double zj_snapToZero(double value);

// A BVH motion-capture file read into joint models and per-frame poses.
//
// Reading builds one zj_Model per ROOT, JOINT and End Site (in file order, parented like the
// joints, placed at their OFFSETs, no shape) and turns every frame line into one position
// and one head-pitch-bank angle per joint, both in the parent joint's frame. Playing places
// the joint models from a frame. The joint models belong to the motion: they die with
// clear() or the destructor, so take them out of any scene first.
//
// The file is treated as hostile; nothing is reported to the error log. readFile is false,
// and the motion left empty, for:
// - a file that cannot be opened;
// - a HIERARCHY section that stops short or is broken: a MOTION line straight after the
//   HIERARCHY line, a JOINT or End Site outside every open block, a joint with no OFFSET
//   line of three finite numbers after it, a ROOT or JOINT with no CHANNELS line after it;
// - a MOTION section without "Frames" or "Frame Time", a negative frame count, fewer frame
//   lines than frames, a frame line with fewer values than channels, a value (the frame
//   time included) that is not a finite number, or a frame count out of proportion to the
//   file.
// A file with neither section reads as an empty motion (true, no joints, no frames).
class zj_BVHMotion : public zj_ParserBase {
public:
    // Channel codes, in the order of the values on a frame line.
    enum Channel { XPosition = 0, YPosition, ZPosition, XRotation, YRotation, ZRotation };
    // Joint kinds.
    enum Kind { Root = 0, Joint = 1, EndSite = 2 };

    zj_BVHMotion();
    ~zj_BVHMotion() override;

    // Frame time 0.033, frame 0, no frames; deletes the joint models and empties all lists.
    void clear();

    // False, with the motion empty, for the causes listed above the class. A file with
    // neither section reads as an empty motion.
    bool readFile(const std::string& fileName);

    // Applies currentFrame to every joint, then advances it (wrapping to 0 after the last
    // frame); returns the new current frame. Without frames nothing is applied and 0 comes
    // back.
    int nextFrame();
    // Clamps f into 0..frameCount - 1, makes it current and applies it; nothing without
    // frames.
    void setFrame(int f);

    int getCurrentFrame() const { return currentFrame; }
    int getFrameCount() const { return frameCount; }
    int getJointCount() const { return int(joints.size()); }
    double getFrameTime() const { return frameTime; }

    // Null or "" outside 0..getJointCount() - 1.
    zj_Model* getJointModel(int i) const;
    std::string getJointName(int i) const;
    // -1 outside the range.
    int getJointKind(int i) const;
    // The zero vector outside the range.
    zj_Vector getJointOffset(int i) const;
    // The last joint of that name; null when none.
    zj_Model* findJoint(const std::string& name) const;

    // Every channel in frame-line order: (joint index, channel code).
    const std::vector<std::pair<int, int>>& getChannels() const { return channels; }
    // Per joint, per frame; empty lists before a MOTION section.
    const std::vector<std::vector<zj_Vector>>& getPositions() const { return positions; }
    const std::vector<std::vector<zj_Angle>>& getAngles() const { return angles; }

    // Steps of readFile, on the file's lines. readHierarchy starts at the HIERARCHY line and
    // returns how many lines it consumed (so start + result is the MOTION line or the end);
    // 0 when the section is malformed. readMotion starts at the MOTION line and returns how
    // many lines it consumed (start + result is its last line); 0 when malformed.
    // readChannels returns the index of the CHANNELS line it used, -1 when none follows.
    int readHierarchy(const std::vector<std::string_view>& lines, int start);
    int readChannels(const std::vector<std::string_view>& lines, int index);
    int readMotion(const std::vector<std::string_view>& lines, int start);

private:
    int addJoint(const std::string& name, int kind, zj_Model* parent);
    bool readFrame(std::string_view line, int f);
    void applyFrame(int f);

    std::vector<std::unique_ptr<zj_Model>> joints;
    std::vector<std::string> names;
    std::vector<zj_Vector> offsets;
    std::vector<int> kinds;
    std::vector<std::vector<zj_Vector>> positions;
    std::vector<std::vector<zj_Angle>> angles;
    std::map<std::string, zj_Model*> jointMap;
    std::vector<std::pair<int, int>> channels;
    int currentFrame = 0;
    int frameCount = 0;
    double frameTime = 0.033;
    size_t fileBytes = 0;  // size of the lines read, which bounds the frame storage
};
