#pragma once

#include <list>
#include <type_traits>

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

// The common start and walk of every solid route over one element kind (zj_Vertex, zj_Edge
// or zj_Loop). Making it is the start: a solid without an element store or without an
// element of that kind has nothing to walk (`empty`) and builds no list; otherwise the kind's
// draw list is rebuilt when stale. Make it before the route's first GL call, so that a solid
// with nothing to draw makes none.
template <class Element>
class SolidWalk {
public:
    // `reverse`: the model's reverse-order flag; the list is then walked from its last entry.
    SolidWalk(zj_SolidBase* solid, bool reverse) : solid(solid), reverse(reverse) {
        if (!solid->hasDataBase()) return;
        if constexpr (std::is_same_v<Element, zj_Vertex>) {
            if (!solid->getNextVertex(nullptr)) return;
            if (!solid->isVertexDrawListValid()) solid->makeVertexDrawList();
            list = &solid->getVertexDrawList();
        } else if constexpr (std::is_same_v<Element, zj_Edge>) {
            if (!solid->getNextEdge(nullptr)) return;
            if (!solid->isEdgeDrawListValid()) solid->makeEdgeDrawList();
            list = &solid->getEdgeDrawList();
        } else {
            static_assert(std::is_same_v<Element, zj_Loop>, "a solid draws vertices, edges or loops");
            if (!solid->getNextLoop(nullptr)) return;
            if (!solid->isLoopDrawListValid()) solid->makeLoopDrawList();
            list = &solid->getLoopDrawList();
        }
    }

    bool empty() const { return list == nullptr; }

    // Calls visit(element) for the listed elements in walk order. Entries of elements deleted
    // behind the cache's back (ID -1) are passed over: their links are no longer theirs to
    // follow.
    template <class Visit>
    void forEach(Visit visit) const {
        if (!list) return;
        auto use = [&visit](Element* e) {
            if (e && e->getID() > 0) visit(e);
        };
        if (reverse) {
            for (auto it = list->rbegin(); it != list->rend(); ++it) use(*it);
        } else {
            for (Element* e : *list) use(e);
        }
    }

    // The per-element colour routes' walk. For each element, its choice f by
    // chooseElementMaterial over the solid's palette: an element of material mode 3 is passed
    // over; otherwise send(f) runs when f differs from the previous element's choice (always
    // for the first), then draw(element).
    template <class Send, class Draw>
    void forEachByMaterial(Send send, Draw draw) const {
        const int paletteCount = solid->getMaterialCount();
        int previous = -2;  // no element sent yet, so the first one sends
        forEach([&](Element* e) {
            int f;
            if (!chooseElementMaterial(e->material(), paletteCount, f)) return;
            if (f != previous) {
                send(f);
                previous = f;
            }
            draw(e);
        });
    }

private:
    zj_SolidBase* solid;
    const std::list<Element*>* list = nullptr;
    bool reverse;
};

}  // namespace zj_detail
