#pragma once

#include <string>

class zj_IndexFaceSet;
class zj_SolidBase;

// Writes a face set or a solid as the ENTITIES section of a DXF file, one 3DFACE per face
// (a solid's loops in ascending ID order) on layer "layer1". The source is not owned and
// not changed.
class zj_DXFWriter {
public:
    explicit zj_DXFWriter(zj_SolidBase* solid) : solid(solid) {}
    explicit zj_DXFWriter(zj_IndexFaceSet* faceSet) : faceSet(faceSet) {}
    ~zj_DXFWriter() = default;

    // Without `triangleFlag` a three-corner face repeats its third corner as the fourth, as
    // DXF readers expect; with it the face ends after its third corner. False, with no file
    // made, without a source; false when the file cannot be opened or the output does not
    // reach it (a full disk, a failed close). A solid loop of other than three or four
    // corners stops the write: false, the file closed after the entities before it, without
    // ENDSEC.
    bool writeDXFFile(const std::string& fileName, bool triangleFlag);

private:
    // The solid is used when set, otherwise the face set.
    zj_SolidBase* solid = nullptr;
    zj_IndexFaceSet* faceSet = nullptr;
};
