#pragma once

#include <string>

class zj_IndexFaceSet;
class zj_SolidBase;

// Writes a face set or a solid as an ASCII STL file ("solid design" ... "endsolid design").
// Each face (a solid's loops in ascending ID order) is one facet with all its corners. A
// face set's facet normal is (p1 - p0) x (p2 - p1), normalised when it can be; a solid's is
// its loop normal. The source is not owned and not changed.
class zj_STLWriter {
public:
    explicit zj_STLWriter(zj_SolidBase* solid) : solid(solid) {}
    explicit zj_STLWriter(zj_IndexFaceSet* faceSet) : faceSet(faceSet) {}
    ~zj_STLWriter() = default;

    // False, with no file made, without a source; false when the file cannot be opened or
    // the output does not reach it (a full disk, a failed close). A solid loop without a
    // normal stops the write: false, the file closed after the facets before it, without
    // the "endsolid" line.
    bool writeSTLFile(const std::string& fileName);

private:
    // The solid is used when set, otherwise the face set.
    zj_SolidBase* solid = nullptr;
    zj_IndexFaceSet* faceSet = nullptr;
};
