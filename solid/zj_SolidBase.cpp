/*
 * Builds a solid's topology from parsed lists. prepareBuild empties the store; buildFromLists then
 * fills it through the index-face builder, makes the draw lists from the result and hands material
 * IDs to the loops.
 */
#include "solid/zj_SolidBase.h"

#include "solid/zj_DataBase.h"
#include "solid/zj_IndexFaceBuilder.h"

zj_SolidBase::zj_SolidBase() : zj_ParserData(ZJ_SHAPE), zj_Modify(nullptr) {}

zj_SolidBase::~zj_SolidBase() = default;

void zj_SolidBase::prepareBuild() { clearAll(); }

bool zj_SolidBase::buildFromLists(const std::vector<zj_Vector>* positions,
                                  const std::vector<std::vector<int>>* faces,
                                  const std::vector<int>* materialIDs, int buildFlag) {
    if (!hasDataBase() || !positions || !faces) return false;
    clearDrawCache();
    {
        // The handle lives in its own block, so it is destroyed before the draw lists are made
        // from the built store.
        zj_IFSetHandle handle(getDataBase());
        if (!handle.Build(*positions, *faces, buildFlag != 0)) return false;
    }
    makeDrawLists();
    if (materialIDs && getMaterialCount() != 0) {
        for (std::size_t i = 0; i < materialIDs->size(); ++i) {
            // Face i maps to loop i + 1, so materialIDs[0] goes to loop 1. Entries with no
            // matching loop are skipped.
            if (zj_Loop* loop = getLoop(int(i) + 1)) loop->material().setMaterialID((*materialIDs)[i]);
        }
    }
    return true;
}
