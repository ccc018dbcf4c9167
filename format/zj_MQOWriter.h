#pragma once

#include <string>
#include <vector>

class zj_IndexFaceSet;

// Writes a face set as a Metasequoia text document with one object "obj1". Vertex lines
// carry four decimals; face lines list 0-based indices with the corners in reverse order and
// material -1. The lines of the last build stay in the writer until the next one.
class zj_MQOWriter {
public:
    zj_MQOWriter() = default;
    explicit zj_MQOWriter(zj_IndexFaceSet* faceSet) : faceSet(faceSet) {}
    ~zj_MQOWriter() = default;

    void setIndexFaceSet(zj_IndexFaceSet* source) { faceSet = source; }

    // Builds the vertex and face lines without touching any file; faces of other than three
    // or four corners give no line. False without a source.
    bool makeLines();
    // Opens the file first, then builds the lines; without a source the file is left empty
    // and the result is false. False when the file cannot be opened or the output does not
    // reach it (a full disk, a failed close).
    bool writeMQOFile(const std::string& fileName);

    const std::vector<std::string>& getVertexLines() const { return vertexLines; }
    const std::vector<std::string>& getFaceLines() const { return faceLines; }

private:
    zj_IndexFaceSet* faceSet = nullptr;
    std::vector<std::string> vertexLines;
    std::vector<std::string> faceLines;
};
