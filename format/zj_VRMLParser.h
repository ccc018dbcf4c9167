#pragma once

#include <string>

#include "format/zj_ParserBase.h"

// Reader of the "Shape" nodes of VRML 2.0 text files: each shape's "Coordinate" points, its
// "coordIndex" faces and its "Material" as one palette entry of the target, with one
// material id per face (-1 for a shape without material). Fields are found by whole-word
// search inside the shape's braces; VRML is not parsed in general. Nothing is reported to
// the error log.
class zj_VRMLParser : public zj_ParserBase {
public:
    // With `merge` equal points (of any shape) become one vertex. With `materialMode` and at
    // least one material read, the target's palette mode becomes 2, else 1.
    // The target's palette is emptied and refilled while the shapes are read, and
    // prepareBuild runs after the file has been read and parsed: a read that fails at the
    // file or the first line leaves the target as it was, a later failure has already
    // replaced the palette but not the geometry. False for:
    // - no target, or a file that cannot be opened;
    // - a first line not led by "#VRML V2.0" (VRML 1.0 and X3D files fail here);
    // - a "Coordinate" point list or a "coordIndex" list that does not close with "]"
    //   inside its node;
    // - a "coordIndex" entry naming no point of its shape (a shape whose points come
    //   through "coord USE" has none of its own);
    // - shapes that together repeat more points and indices than the text has bytes (only
    //   nested shapes can: see the .cpp), or shape text of 4 GiB or more;
    // - a refused build (zj_IndexFaceSet::buildFromLists: a face set refuses triangles mixed
    //   with quads, other corner counts and fewer than three vertices).
    // Missing "Material", "Coordinate" or "coordIndex" fields are no failure: the shape then
    // has material id -1, no points or no faces.
    bool readVRMLFile(const std::string& fileName, bool materialMode, bool merge);
};
