#pragma once

#include <vector>

#include "core/zj_BaseObject.h"

class zj_Model;

// What a pick found under a window point: parallel lists of (model, element, kind) in the
// order GL reported the hits (model list first, then overlays). The element is an index for
// face sets and texture shapes and an ID for point sets; the kind is ZJ_VERTEX, ZJ_EDGE or
// ZJ_LOOP. Models are referenced, not owned.
class zj_PickResult : public zj_BaseObject {
public:
    zj_PickResult();
    zj_PickResult(const zj_PickResult& other);
    // Copies the hits only; the object type number stays as it is.
    zj_PickResult& operator=(const zj_PickResult& other);
    ~zj_PickResult() = default;

    int getSize() const;
    // Out of range gives none, -1 and 0 respectively.
    zj_Model* getModel(int i) const;
    int getID(int i) const;
    int getType(int i) const;

    void clear();
    void push(zj_Model* model, int id, int type);

private:
    std::vector<zj_Model*> hitModels;
    std::vector<int> hitIDs;
    std::vector<int> hitTypes;
};
