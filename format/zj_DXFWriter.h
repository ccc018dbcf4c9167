#pragma once

#include <string>

class zj_IndexFaceSet;

// Writes a face set as the ENTITIES section of a DXF file, one 3DFACE per face on layer
// "layer1". The source is not owned and not changed.
class zj_DXFWriter {
public:
    explicit zj_DXFWriter(zj_IndexFaceSet* faceSet) : faceSet(faceSet) {}
    ~zj_DXFWriter() = default;

    // Without `triangleFlag` a three-corner face repeats its third corner as the fourth, as
    // DXF readers expect; with it the face ends after its third corner. False, with no file
    // made, without a source; false when the file cannot be opened or the output does not
    // reach it (a full disk, a failed close).
    bool writeDXFFile(const std::string& fileName, bool triangleFlag);

private:
    zj_IndexFaceSet* faceSet;
};
