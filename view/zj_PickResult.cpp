/*
 * Holds pick hits as three parallel vectors that push and clear keep at equal length, so getSize
 * reads any one of them. Copying takes only the three vectors, and the getters bounds-check
 * against getSize.
 */
#include "view/zj_PickResult.h"

zj_PickResult::zj_PickResult() : zj_BaseObject(ZJ_PICK_RESULT) {}

// The base is built afresh with the pick-result type instead of being copied from other.
zj_PickResult::zj_PickResult(const zj_PickResult& other)
    : zj_BaseObject(ZJ_PICK_RESULT), hitModels(other.hitModels), hitIDs(other.hitIDs),
      hitTypes(other.hitTypes) {}

zj_PickResult& zj_PickResult::operator=(const zj_PickResult& other) {
    // Self-assignment is skipped, and the base object is left alone.
    if (this != &other) {
        hitModels = other.hitModels;
        hitIDs = other.hitIDs;
        hitTypes = other.hitTypes;
    }
    return *this;
}

int zj_PickResult::getSize() const { return static_cast<int>(hitModels.size()); }

zj_Model* zj_PickResult::getModel(int i) const {
    if (i < 0 || i >= getSize()) return nullptr;
    return hitModels[i];
}

int zj_PickResult::getID(int i) const {
    if (i < 0 || i >= getSize()) return -1;
    return hitIDs[i];
}

int zj_PickResult::getType(int i) const {
    if (i < 0 || i >= getSize()) return 0;
    return hitTypes[i];
}

void zj_PickResult::clear() {
    hitModels.clear();
    hitIDs.clear();
    hitTypes.clear();
}

void zj_PickResult::push(zj_Model* model, int id, int type) {
    hitModels.push_back(model);
    hitIDs.push_back(id);
    hitTypes.push_back(type);
}
