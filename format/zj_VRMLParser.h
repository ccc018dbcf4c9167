#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of the "Shape" nodes of VRML 2.0 text files: each shape's "Coordinate" points, its
// "coordIndex" faces and its "Material" as one palette entry of the target, with one
// material id per face (-1 for a shape without material). Fields are found by whole-word
// search inside the shape's braces; VRML is not parsed in general.
class zj_VRMLParser : public zj_ParserBase {
public:
    // With `merge` equal points (of any shape) become one vertex. With `materialMode` and at
    // least one material read, the target's palette mode becomes 2, else 1.
    // prepareBuild runs after the file has been read and parsed. False for no target, a
    // missing file, a first line not led by "#VRML V2.0", a "coordIndex" entry naming no point
    // of its shape, shapes that together repeat more points and indices than the text has
    // bytes (only nested shapes can: see the .cpp), or a refused build.
    bool readVRMLFile(const std::string& fileName, bool materialMode, bool merge);
};
