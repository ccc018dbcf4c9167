#pragma once

#include <list>

#include "core/zj_Shape.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_TopologyElement.h"

// How the drawers reach a solid shape and walk its draw lists.
namespace zj_detail {

// The solid behind a shape whose number is one of the solid family's: ZJ_RESERVED_6, _8, _13
// and _44 for points and faces, and ZJ_RESERVED_7 as well for lines. The base class keeps
// ZJ_SHAPE, which no drawer handles; the cast is checked, so another shape carrying a solid number draws nothing.
inline zj_SolidBase* solidOf(zj_Shape* shape, bool lines) {
    if (!shape) return nullptr;
    switch (shape->getObjectType()) {
    case ZJ_RESERVED_7:
        if (!lines) return nullptr;
        [[fallthrough]];
    case ZJ_RESERVED_6:
    case ZJ_RESERVED_8:
    case ZJ_RESERVED_13:
    case ZJ_RESERVED_44: return dynamic_cast<zj_SolidBase*>(shape);
    default: return nullptr;
    }
}

// Visits the listed elements from the first, or from the last backwards when `reverse` (the
// model's reverse-order flag). Entries of elements deleted behind the cache's back (ID -1)
// are passed over: their links are no longer theirs to follow.
template <class Element, class Visit>
void forEachListed(const std::list<Element*>& list, bool reverse, Visit visit) {
    auto use = [&visit](Element* e) {
        if (e && e->getID() > 0) visit(e);
    };
    if (reverse) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) use(*it);
    } else {
        for (Element* e : list) use(e);
    }
}

// The per-element colour choice of the solid routes. Returns false for material mode 3:
// the element is not drawn and the colour state stays. Otherwise `choice` is the palette
// index to send, -1 for the model's colour or material: mode 1 takes the element's material
// ID when it lies in the palette, any other mode -1.
inline bool chooseElementMaterial(const zj_ElementMaterial& material, int paletteCount, int& choice) {
    switch (material.getMaterialMode()) {
    case 3: return false;
    case 1: {
        int id = material.getMaterialID();
        choice = id < 0 || id >= paletteCount ? -1 : id;
        return true;
    }
    default: choice = -1; return true;
    }
}

// Value of the previous element's choice before the first element, so the first one sends.
constexpr int kNothingSent = -2;

}  // namespace zj_detail
