/*
 * Each load slot builds a fresh reader through readerFor, points it at this solid and makes one
 * read call, so no reader settings carry over from one load to the next. Each save slot builds a
 * writer on this solid for a single write call. The store and the palette are members of this
 * object, and the base layer is given their addresses. The constructor hands them over, and the
 * destructor withdraws the store while the members still exist.
 */
#pragma once

// A concrete solid for the tests: it owns its element store and its material palette and
// supplies the model-file slots through the readers and writers of format/.

#include <memory>
#include <string>

#include "core/zj_MatAdmin.h"
#include "format/zj_3DCParser.h"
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
#include "solid/zj_DataBase.h"
#include "solid/zj_SolidBase.h"

class TestSolid : public zj_SolidBase {
public:
    // withPalette false leaves the shape without a palette (it then answers as empty).
    explicit TestSolid(bool withPalette = true) {
        setDataBase(&store);
        if (withPalette) setMatAdmin(&palette);
    }
    ~TestSolid() override {
        // The layers forget the store before it goes.
        setDataBase(nullptr);
    }

    zj_DataBase& getStore() { return store; }

    // The unique_ptr from readerFor frees the reader when this statement ends, after the read has
    // filled this solid.
    bool loadSMF(const std::string& fileName) override {
        return readerFor<zj_SMFParser>()->readSMFFile(fileName);
    }
    bool loadVRML(const std::string& fileName, bool materialMode, bool merge) override {
        return readerFor<zj_VRMLParser>()->readVRMLFile(fileName, materialMode, merge);
    }
    bool loadSTL(const std::string& fileName, bool merge, double tolerance) override {
        return readerFor<zj_STLParser>()->readSTLFile(fileName, merge, tolerance);
    }
    bool loadHRCH(const std::string& fileName) override {
        return readerFor<zj_HRCHParser>()->readHRCHFile(fileName);
    }
    bool load3DC(const std::string& fileName, bool merge) override {
        return readerFor<zj_3DCParser>()->read3DCFile(fileName, merge);
    }
    bool loadDXF(const std::string& fileName, bool merge) override {
        return readerFor<zj_DXFParser>()->readDXFFile(fileName, merge);
    }
    bool loadMQO(const std::string& fileName, const std::string& objectName, int buildFlag, bool separateMode,
                 bool materialMode) override {
        // The separate and material modes are set on the reader before the read, because
        // readMQOFile takes neither of them as an argument.
        auto reader = readerFor<zj_MQOParser>();
        reader->setSeparateMode(separateMode);
        reader->setMaterialMode(materialMode);
        return reader->readMQOFile(fileName, objectName, -1, buildFlag);
    }

    bool saveVRML(const std::string& fileName, const std::vector<double>* keyTimes,
                  const std::vector<zj_Vector>* keyPositions, const zj_Material* material,
                  bool quadSplit) override {
        // The writer is a temporary bound to this solid and lives only for this one call; the
        // overload below does the same without key times or positions.
        return zj_VRMLWriter(this).writeVRMLFile(fileName, keyTimes, keyPositions, material, quadSplit);
    }
    bool saveVRML(const std::string& fileName, const zj_Material* material, bool quadSplit) override {
        return zj_VRMLWriter(this).writeVRMLFile(fileName, material, quadSplit);
    }
    bool saveSTL(const std::string& fileName) override { return zj_STLWriter(this).writeSTLFile(fileName); }
    bool saveDXF(const std::string& fileName, bool triangleFlag) override {
        return zj_DXFWriter(this).writeDXFFile(fileName, triangleFlag);
    }
    // Not a slot of the base: the Metasequoia writer takes the solid directly.
    bool saveMQO(const std::string& fileName) {
        zj_MQOWriter writer;
        writer.setSolid(this);
        return writer.writeMQOFile(fileName);
    }

private:
    template <class Reader>
    std::unique_ptr<Reader> readerFor() {
        auto reader = std::make_unique<Reader>();
        reader->setTarget(this);
        return reader;
    }

    zj_DataBase store;
    zj_MatAdmin palette;
};
