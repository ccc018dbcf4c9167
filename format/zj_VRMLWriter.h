#pragma once

#include <string>
#include <vector>

#include "core/zj_Vector.h"

class zj_IndexFaceSet;
class zj_Material;
class zj_SolidBase;

// Writes a face set or a solid as a VRML 2.0 file: a light, a viewer, one Shape with an
// optional material and an IndexedFaceSet, plus, in the animated form, a
// CoordinateInterpolator with its TimeSensor and ROUTEs. A solid is written with its
// vertices in ascending ID order, numbered from 0 by that rank, and its loops in ascending
// ID order as the faces. The source is not owned and not changed.
class zj_VRMLWriter {
public:
    explicit zj_VRMLWriter(zj_SolidBase* solid) : solid(solid) {}
    explicit zj_VRMLWriter(zj_IndexFaceSet* faceSet) : faceSet(faceSet) {}
    ~zj_VRMLWriter() = default;

    // Plain document. Without a material no appearance is written. With `quadSplit` every
    // four-corner face is written as the triangles (0, 1, 3) and (3, 1, 2). A solid without
    // vertices gets no index list at all. False, with no file made, without a source; false
    // when the file cannot be opened or the output does not reach it (a full disk, a failed
    // close).
    bool writeVRMLFile(const std::string& fileName, const zj_Material* material, bool quadSplit);
    // Animated document: the interpolator only when both lists are given; its key positions
    // are one flat list written in order, not compared with the key times or the vertices.
    bool writeVRMLFile(const std::string& fileName, const std::vector<double>* keyTimes,
                       const std::vector<zj_Vector>* keyPositions, const zj_Material* material,
                       bool quadSplit);

private:
    bool write(const std::string& fileName, bool animated, const std::vector<double>* keyTimes,
               const std::vector<zj_Vector>* keyPositions, const zj_Material* material, bool quadSplit);

    // The solid is used when set, otherwise the face set.
    zj_SolidBase* solid = nullptr;
    zj_IndexFaceSet* faceSet = nullptr;
};
