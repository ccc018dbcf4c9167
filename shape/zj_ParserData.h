#pragma once

#include <string>
#include <vector>

#include "core/zj_Shape.h"
#include "core/zj_Vector.h"

// The common face through which model-file readers hand parsed vertex and face lists to
// whatever they fill: a face set or a solid. It holds no data of its own.
class zj_Material;

class zj_ParserData : public zj_Shape {
public:
    explicit zj_ParserData(int objectType) : zj_Shape(objectType) {}
    ~zj_ParserData() override;

    // Replaces the receiver's geometry with the given lists. Face lists hold 1-based vertex
    // indices. materialIDs, when given with one entry per face, are the faces' palette
    // indices. buildFlag is the receiver's own choice (solids: whether faces share edges).
    // Returns false, keeping the old geometry, when the lists are null or unusable.
    virtual bool buildFromLists(const std::vector<zj_Vector>* positions,
                                const std::vector<std::vector<int>>* faces,
                                const std::vector<int>* materialIDs, int buildFlag) = 0;

    // Run by every reader before it parses.
    virtual void prepareBuild() = 0;

    // Model files read into and written from the receiver (format/ holds the readers and
    // writers). Each returns the reader's or writer's result; merge flags join equal
    // positions into one vertex.
    virtual bool loadSMF(const std::string& fileName) = 0;
    virtual bool loadVRML(const std::string& fileName, bool materialMode, bool merge) = 0;
    // `tolerance` is passed on; the reader does not use it.
    virtual bool loadSTL(const std::string& fileName, bool merge, double tolerance) = 0;
    virtual bool loadHRCH(const std::string& fileName) = 0;
    virtual bool load3DC(const std::string& fileName, bool merge) = 0;
    virtual bool loadDXF(const std::string& fileName, bool merge) = 0;
    virtual bool loadMQO(const std::string& fileName, const std::string& objectName, int buildFlag,
                         bool separateMode, bool materialMode) = 0;
    virtual bool saveVRML(const std::string& fileName, const std::vector<double>* keyTimes,
                          const std::vector<zj_Vector>* keyPositions, const zj_Material* material,
                          bool quadSplit) = 0;
    virtual bool saveVRML(const std::string& fileName, const zj_Material* material, bool quadSplit) = 0;
    virtual bool saveSTL(const std::string& fileName) = 0;
    virtual bool saveDXF(const std::string& fileName, bool triangleFlag) = 0;

    // Adds 1 - base to every index of every face list, in place in the caller's lists, then
    // builds from them. Null lists are left alone and build nothing.
    void buildFromRebasedLists(const std::vector<zj_Vector>* positions, std::vector<std::vector<int>>* faces,
                               int base);

    // Builds from flat arrays: faceCount faces of cornersPerFace indices each (index - base
    // gives the 0-based vertex) over the first vertexCount positions. Null arrays or
    // negative counts build nothing.
    void buildFromArrays(int faceCount, int cornersPerFace, const int indices[], int vertexCount,
                         const zj_Vector positions[], int base);
};
