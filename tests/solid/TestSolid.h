#pragma once

// A concrete solid for the tests: it owns its element store and its material palette and
// supplies the model-file slots through the readers of format/. The writer slots answer
// false until the writers can take a solid as their source; a test that needs them
// overrides them here.

#include <memory>
#include <string>

#include "core/zj_MatAdmin.h"
#include "format/zj_3DCParser.h"
#include "format/zj_DXFParser.h"
#include "format/zj_HRCHParser.h"
#include "format/zj_MQOParser.h"
#include "format/zj_SMFParser.h"
#include "format/zj_STLParser.h"
#include "format/zj_VRMLParser.h"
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
    bool loadMQO(const std::string& fileName, const std::string& objectName, int buildFlag,
                 bool separateMode, bool materialMode) override {
        auto reader = readerFor<zj_MQOParser>();
        reader->setSeparateMode(separateMode);
        reader->setMaterialMode(materialMode);
        return reader->readMQOFile(fileName, objectName, -1, buildFlag);
    }

    bool saveVRML(const std::string&, const std::vector<double>*, const std::vector<zj_Vector>*,
                  const zj_Material*, bool) override {
        return false;
    }
    bool saveVRML(const std::string&, const zj_Material*, bool) override { return false; }
    bool saveSTL(const std::string&) override { return false; }
    bool saveDXF(const std::string&, bool) override { return false; }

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
