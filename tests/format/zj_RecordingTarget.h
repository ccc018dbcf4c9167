#pragma once

#include <string>
#include <vector>

#include "core/zj_BaseObject.h"
#include "core/zj_MatAdmin.h"
#include "shape/zj_ParserData.h"
#include "tests/zj_NoFileSlots.h"

// A reader target that keeps what it is given, as a solid would receive it: counts its
// prepareBuild calls (a solid clears itself there) and accepts any lists unless told not to.
class zj_RecordingTarget : public zj_NoFileSlots<zj_ParserData> {
public:
    zj_RecordingTarget() : zj_NoFileSlots(ZJ_SHAPE) { setMatAdmin(&palette); }

    bool buildFromLists(const std::vector<zj_Vector>* p, const std::vector<std::vector<int>>* f,
                        const std::vector<int>* m, int flag) override {
        ++builds;
        buildAfterPrepare = prepares > 0;
        positions = p ? *p : std::vector<zj_Vector>();
        faces = f ? *f : std::vector<std::vector<int>>();
        hasMaterialIDs = m != nullptr;
        materialIDs = m ? *m : std::vector<int>();
        buildFlag = flag;
        return result;
    }
    void prepareBuild() override { ++prepares; }

    bool result = true;
    int builds = 0;
    int prepares = 0;
    bool buildAfterPrepare = false;
    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
    bool hasMaterialIDs = false;
    std::vector<int> materialIDs;
    int buildFlag = -1;

private:
    zj_MatAdmin palette;
};

using zj_FaceList = std::vector<std::vector<int>>;

// Every face index of a build names one of the built positions (1-based).
inline bool zj_facesInRange(const zj_RecordingTarget& t) {
    for (const std::vector<int>& face : t.faces)
        for (int i : face)
            if (i < 1 || size_t(i) > t.positions.size()) return false;
    return true;
}
