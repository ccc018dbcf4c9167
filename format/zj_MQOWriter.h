#pragma once

#include <map>
#include <string>
#include <vector>

class zj_IndexFaceSet;
class zj_SolidBase;
class zj_Vertex;

// Writes a face set or a solid as a Metasequoia text document with one object "obj1".
// Vertex lines carry four decimals; face lines list 0-based indices with the corners in
// reverse order and material -1. A solid's vertices are numbered by ascending ID and its
// loops written in ascending ID order; a loop of more than four corners is written as the
// triangles of its tessellation. The lines of the last build stay in the writer until the
// next one.
class zj_MQOWriter {
public:
    zj_MQOWriter() = default;
    explicit zj_MQOWriter(zj_SolidBase* solid) : solid(solid) {}
    explicit zj_MQOWriter(zj_IndexFaceSet* faceSet) : faceSet(faceSet) {}
    ~zj_MQOWriter() = default;

    // Each makes the argument the only source.
    void setSolid(zj_SolidBase* source) {
        solid = source;
        faceSet = nullptr;
    }
    void setIndexFaceSet(zj_IndexFaceSet* source) {
        faceSet = source;
        solid = nullptr;
    }

    // Builds the vertex and face lines without touching any file; faces of fewer than three
    // corners, and face-set faces of more than four, give no line. False without a source
    // or for a solid without an element store. A solid loop of more than four corners has
    // its tessellation switched on while it is triangulated, and back as it was afterwards.
    bool makeLines();
    // Opens the file first, then builds the lines; when that fails the file is left empty
    // and the result is false. False when the file cannot be opened or the output does not
    // reach it (a full disk, a failed close).
    bool writeMQOFile(const std::string& fileName);

    const std::vector<std::string>& getVertexLines() const { return vertexLines; }
    const std::vector<std::string>& getFaceLines() const { return faceLines; }

private:
    bool makeFaceSetLines();
    bool makeSolidLines();

    // The solid is used when set, otherwise the face set.
    zj_SolidBase* solid = nullptr;
    zj_IndexFaceSet* faceSet = nullptr;
    std::map<const zj_Vertex*, int> vertexIndex;  // 0-based output index of each solid vertex
    std::vector<std::string> vertexLines;
    std::vector<std::string> faceLines;
};
