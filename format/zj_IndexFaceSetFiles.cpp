// The face set's model-file operations: each one reader or writer, made for one call.
#include "shape/zj_IndexFaceSet.h"

#include <memory>

#include "format/zj_3DCParser.h"
#include "format/zj_D3DXAnimation.h"
#include "format/zj_D3DXParser.h"
#include "format/zj_DXFParser.h"
#include "format/zj_DXFWriter.h"
#include "format/zj_HRCHParser.h"
#include "format/zj_MQOParser.h"
#include "format/zj_MQOWriter.h"
#include "format/zj_SMFParser.h"
#include "format/zj_STLParser.h"
#include "format/zj_STLWriter.h"
#include "format/zj_VRMLParser.h"
#include "format/zj_VRMLWriter.h"

namespace {

// Makes a Reader aimed at faceSet. Each load calls it inside one full expression, so the reader
// ends with that statement and no parser state carries over from one load to the next.
template <class Reader>
std::unique_ptr<Reader> readerFor(zj_IndexFaceSet* faceSet) {
    auto reader = std::make_unique<Reader>();
    reader->setTarget(faceSet);
    return reader;
}

}  // namespace

bool zj_IndexFaceSet::loadSMF(const std::string& fileName) {
    return readerFor<zj_SMFParser>(this)->readSMFFile(fileName);
}

bool zj_IndexFaceSet::loadVRML(const std::string& fileName, bool materialMode, bool merge) {
    return readerFor<zj_VRMLParser>(this)->readVRMLFile(fileName, materialMode, merge);
}

bool zj_IndexFaceSet::loadSTL(const std::string& fileName, bool merge, double tolerance) {
    return readerFor<zj_STLParser>(this)->readSTLFile(fileName, merge, tolerance);
}

bool zj_IndexFaceSet::loadHRCH(const std::string& fileName) {
    return readerFor<zj_HRCHParser>(this)->readHRCHFile(fileName);
}

bool zj_IndexFaceSet::load3DC(const std::string& fileName, bool merge) {
    return readerFor<zj_3DCParser>(this)->read3DCFile(fileName, merge);
}

bool zj_IndexFaceSet::loadDXF(const std::string& fileName, bool merge) {
    return readerFor<zj_DXFParser>(this)->readDXFFile(fileName, merge);
}

// The modes are set before the read because finish consults them. The filter -1 lets faces of
// every material through, since readFaceLine drops a face only for a filter of 0 or more that
// differs from the face's M value.
bool zj_IndexFaceSet::loadMQO(const std::string& fileName, const std::string& objectName, int buildFlag,
                              bool separateMode, bool materialMode) {
    auto reader = readerFor<zj_MQOParser>(this);
    reader->setSeparateMode(separateMode);
    reader->setMaterialMode(materialMode);
    return reader->readMQOFile(fileName, objectName, -1, buildFlag);
}

// Same as loadMQO but over zero-terminated text in memory, which gets no header check. A last line
// with no line break after it is not read (LineSource::next).
bool zj_IndexFaceSet::loadMQOData(const char* text, const std::string& objectName, int buildFlag,
                                  bool separateMode, bool materialMode) {
    auto reader = readerFor<zj_MQOParser>(this);
    reader->setSeparateMode(separateMode);
    reader->setMaterialMode(materialMode);
    return reader->readMQOData(text, objectName, -1, buildFlag);
}

bool zj_IndexFaceSet::loadD3DX(const std::string& fileName, const std::string& meshName, int buildFlag) {
    // The file's frames, weights and tracks are read into a controller of their own and
    // replace this one's only when the whole read succeeds: a second file does not add to the
    // first, and a failed read leaves the mesh and its animation as they were.
    zj_D3DXAnimation fileAnimation;
    // The reader still builds into this face set, but its frames, weights and tracks go into the
    // local controller.
    auto reader = readerFor<zj_D3DXParser>(this);
    reader->setAnimation(&fileAnimation);
    const bool ok = reader->readD3DXFile(fileName, meshName, -1, buildFlag);
    // The controller may look at the reader's block tree only during the read.
    fileAnimation.setTree(nullptr);
    // On failure animation is left untouched.
    if (ok) animation->swapContents(fileAnimation);
    // The animation time is reset on both paths, after a failed read too.
    setAnimationTime(-1.0);
    return ok;
}

bool zj_IndexFaceSet::saveVRML(const std::string& fileName, const std::vector<double>* keyTimes,
                               const std::vector<zj_Vector>* keyPositions, const zj_Material* material,
                               bool quadSplit) {
    // The writer lives only for this statement and is handed this face set as its source.
    return std::make_unique<zj_VRMLWriter>(this)->writeVRMLFile(fileName, keyTimes, keyPositions, material,
                                                                quadSplit);
}

bool zj_IndexFaceSet::saveVRML(const std::string& fileName, const zj_Material* material, bool quadSplit) {
    return std::make_unique<zj_VRMLWriter>(this)->writeVRMLFile(fileName, material, quadSplit);
}

bool zj_IndexFaceSet::saveSTL(const std::string& fileName) {
    return std::make_unique<zj_STLWriter>(this)->writeSTLFile(fileName);
}

// This picks zj_DXFWriter's face-set constructor, so the faces go out through writeFaceSetFaces,
// each face with its own corner count.
bool zj_IndexFaceSet::saveDXF(const std::string& fileName, bool triangleFlag) {
    return std::make_unique<zj_DXFWriter>(this)->writeDXFFile(fileName, triangleFlag);
}

bool zj_IndexFaceSet::saveMQO(const std::string& fileName) {
    return std::make_unique<zj_MQOWriter>(this)->writeMQOFile(fileName);
}
