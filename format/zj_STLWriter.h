#pragma once

#include <string>

class zj_IndexFaceSet;

// Writes a face set as an ASCII STL file ("solid design" ... "endsolid design"). Each face
// is one facet with all its corners; the facet normal is (p1 - p0) x (p2 - p1), normalised
// when it can be. The source is not owned and not changed.
class zj_STLWriter {
public:
    explicit zj_STLWriter(zj_IndexFaceSet* faceSet) : faceSet(faceSet) {}
    ~zj_STLWriter() = default;

    // False, with no file made, without a source; false when the file cannot be opened or
    // the output does not reach it (a full disk, a failed close).
    bool writeSTLFile(const std::string& fileName);

private:
    zj_IndexFaceSet* faceSet;
};
