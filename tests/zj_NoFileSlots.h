#pragma once

#include <string>
#include <vector>

#include "core/zj_Vector.h"

class zj_Material;

// The eleven file slots of a reader target, all refusing: for test and benchmark targets that
// only receive lists (Base is zj_ParserData or zj_SolidBase).
template <class Base>
class zj_NoFileSlots : public Base {
public:
    using Base::Base;

    bool loadSMF(const std::string&) override { return false; }
    bool loadVRML(const std::string&, bool, bool) override { return false; }
    bool loadSTL(const std::string&, bool, double) override { return false; }
    bool loadHRCH(const std::string&) override { return false; }
    bool load3DC(const std::string&, bool) override { return false; }
    bool loadDXF(const std::string&, bool) override { return false; }
    bool loadMQO(const std::string&, const std::string&, int, bool, bool) override { return false; }
    bool saveVRML(const std::string&, const std::vector<double>*, const std::vector<zj_Vector>*,
                  const zj_Material*, bool) override {
        return false;
    }
    bool saveVRML(const std::string&, const zj_Material*, bool) override { return false; }
    bool saveSTL(const std::string&) override { return false; }
    bool saveDXF(const std::string&, bool) override { return false; }
};
