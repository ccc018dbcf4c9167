#pragma once

// Test helpers for the own settings of a store's elements: what a caller sets on them, as
// opposed to what the modeller derives from the links (normals, triangles). The store's
// clone and comparison (CloneFrom, Compare) match IDs, links and positions only;
// StoreSnapshot adds every live element's settings, so that an undo or redo that gives an
// element back without them is seen:
// - attributes under the two keys these helpers set (kIntKey, kNameKey), on every kind;
// - material ID and mode of vertices, edges and loops;
// - vertex draw size; edge curve and draw width;
// - loop hide value, tag and tessellation switch.

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "shape/zj_Curve.h"
#include "solid/zj_DataBase.h"

namespace element_settings {

constexpr int kIntKey = 1;
inline const std::string kNameKey = "name";

// Curves for edges to carry; nothing samples or draws them.
class StraightCurve : public zj_Curve {
public:
    zj_Vector getPosition(double t) const override { return zj_Vector(t, 0, 0); }
    zj_Vector getDerivative(double) const override { return zj_Vector(1, 0, 0); }
};
inline zj_Curve* curve(int k) {
    static StraightCurve curves[2];
    return &curves[k % 2];
}

struct Settings {
    char kind = '?';  // 'v', 'h', 'e' or 'l'
    int id = -1;
    bool hasInt = false;
    int intValue = 0;
    bool hasName = false;
    std::string name;
    int materialId = -1;
    int materialMode = 1;
    double size = -1;  // vertex draw size or edge draw width
    const zj_Curve* curve = nullptr;
    int hide = 0;
    int tag = -1;
    bool tesselateOn = true;

    auto tied() const {
        return std::tie(kind, id, hasInt, intValue, hasName, name, materialId, materialMode, size, curve,
                        hide, tag, tesselateOn);
    }
    bool operator==(const Settings& o) const { return tied() == o.tied(); }
    bool operator!=(const Settings& o) const { return !(*this == o); }

    std::string describe() const {
        const char* what = kind == 'v' ? "vertex" : kind == 'h' ? "half" : kind == 'e' ? "edge" : "loop";
        std::string s = std::string(what) + " " + std::to_string(id) + " {";
        s += "int " + (hasInt ? std::to_string(intValue) : std::string("none"));
        s += ", name " + (hasName ? name : std::string("none"));
        if (kind == 'h') return s + "}";
        s += ", material " + std::to_string(materialId) + "/" + std::to_string(materialMode);
        if (kind == 'v') return s + ", draw size " + std::to_string(size) + "}";
        if (kind == 'e') {
            const std::string c = !curve ? "none" : curve == element_settings::curve(0) ? "0" : "1";
            return s + ", width " + std::to_string(size) + ", curve " + c + "}";
        }
        return s + ", hide " + std::to_string(hide) + ", tag " + std::to_string(tag) + ", tessellation " +
               (tesselateOn ? "on" : "off") + "}";
    }
};

inline Settings common(char kind, const zj_TopologyElement& e) {
    Settings s;
    s.kind = kind;
    s.id = e.getID();
    s.hasInt = e.existAttrII(kIntKey);
    s.intValue = e.getAttrII(kIntKey);
    s.hasName = e.existAttrSS(kNameKey);
    s.name = e.getAttrSS(kNameKey);
    return s;
}
inline Settings of(const zj_Vertex& v) {
    Settings s = common('v', v);
    s.materialId = v.material().getMaterialID();
    s.materialMode = v.material().getMaterialMode();
    s.size = v.getDrawSize();
    return s;
}
inline Settings of(const zj_Half& h) { return common('h', h); }
inline Settings of(const zj_Edge& e) {
    Settings s = common('e', e);
    s.materialId = e.material().getMaterialID();
    s.materialMode = e.material().getMaterialMode();
    s.size = e.getDrawWidth();
    s.curve = e.getCurve();
    return s;
}
inline Settings of(const zj_Loop& l) {
    Settings s = common('l', l);
    s.materialId = l.material().getMaterialID();
    s.materialMode = l.material().getMaterialMode();
    s.hide = l.getHideMode();
    s.tag = l.getTag();
    s.tesselateOn = l.getTesselateMode();
    return s;
}

// Every live element's settings: vertices, halves, edges, loops, each in ascending ID order.
inline std::vector<Settings> ofStore(const zj_DataBase& db) {
    std::vector<Settings> all;
    for (const zj_Vertex* v = db.GetNextVertex(nullptr); v; v = db.GetNextVertex(v)) all.push_back(of(*v));
    for (const zj_Half* h = db.GetNextHalf(nullptr); h; h = db.GetNextHalf(h)) all.push_back(of(*h));
    for (const zj_Edge* e = db.GetNextEdge(nullptr); e; e = db.GetNextEdge(e)) all.push_back(of(*e));
    for (const zj_Loop* l = db.GetNextLoop(nullptr); l; l = db.GetNextLoop(l)) all.push_back(of(*l));
    return all;
}

// Settings drawn from `salt` (1 or more), none of them the value a new element starts with,
// so that one that is lost shows.
inline void giveCommon(zj_TopologyElement& e, int salt) {
    e.setAttrII(kIntKey, salt);
    if (salt % 3 != 0) e.setAttrSS(kNameKey, "s" + std::to_string(salt));
}
inline void give(zj_Vertex& v, int salt) {
    giveCommon(v, salt);
    v.material().setMaterialID(1 + salt % 7);
    v.material().setMaterialMode(salt % 2 ? 3 : 2);
    v.setDrawSize(1 + salt % 5);
}
inline void give(zj_Half& h, int salt) { giveCommon(h, salt); }
inline void give(zj_Edge& e, int salt) {
    giveCommon(e, salt);
    e.material().setMaterialID(1 + salt % 5);
    e.material().setMaterialMode(salt % 2 ? 2 : 3);
    e.setDrawWidth(0.5 + salt % 4);
    e.setCurve(curve(salt));
}
inline void give(zj_Loop& l, int salt) {
    giveCommon(l, salt);
    l.material().setMaterialID(1 + salt % 6);
    l.material().setMaterialMode(salt % 2 ? 3 : 0);
    l.setHideMode(1 + salt % 3);
    l.setTag(salt);
    l.setTesselateMode(false);
}

// Which IDs of each kind are live in a store.
struct Live {
    std::vector<bool> v, h, e, l;
};
inline Live live(const zj_DataBase& db) {
    Live out;
    auto mark = [](std::vector<bool>& flags, int id) {
        if (flags.size() < std::size_t(id)) flags.resize(std::size_t(id), false);
        flags[std::size_t(id - 1)] = true;
    };
    for (const zj_Vertex* v = db.GetNextVertex(nullptr); v; v = db.GetNextVertex(v)) mark(out.v, v->getID());
    for (const zj_Half* h = db.GetNextHalf(nullptr); h; h = db.GetNextHalf(h)) mark(out.h, h->getID());
    for (const zj_Edge* e = db.GetNextEdge(nullptr); e; e = db.GetNextEdge(e)) mark(out.e, e->getID());
    for (const zj_Loop* l = db.GetNextLoop(nullptr); l; l = db.GetNextLoop(l)) mark(out.l, l->getID());
    return out;
}

// Gives settings to every element live in `db` but not in `before`, in the order of
// ofStore; `salt` () is asked once per such element, and 0 leaves that element as it is.
template <class Salt>
void giveNew(zj_DataBase& db, const Live& before, Salt salt) {
    auto isNew = [](const std::vector<bool>& flags, int id) {
        return std::size_t(id) > flags.size() || !flags[std::size_t(id - 1)];
    };
    auto visit = [&](auto* e, const std::vector<bool>& flags) {
        if (!isNew(flags, e->getID())) return;
        if (const int s = salt(); s > 0) give(*e, s);
    };
    for (zj_Vertex* v = db.GetNextVertex(nullptr); v; v = db.GetNextVertex(v)) visit(v, before.v);
    for (zj_Half* h = db.GetNextHalf(nullptr); h; h = db.GetNextHalf(h)) visit(h, before.h);
    for (zj_Edge* e = db.GetNextEdge(nullptr); e; e = db.GetNextEdge(e)) visit(e, before.e);
    for (zj_Loop* l = db.GetNextLoop(nullptr); l; l = db.GetNextLoop(l)) visit(l, before.l);
}

// Settings for every live element: salt first, first + 1, ... in the order of ofStore.
inline void giveAll(zj_DataBase& db, int first) {
    giveNew(db, Live{}, [&first] { return first++; });
}

// A store's elements, links and settings at one moment.
class StoreSnapshot {
public:
    explicit StoreSnapshot(const zj_DataBase& source) : settings(ofStore(source)) {
        clone.CloneFrom(&source);
    }
    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;

    // "" when `db` holds what the snapshot holds, else the first difference found.
    std::string differenceFrom(const zj_DataBase& db) const {
        if (!db.Compare(&clone)) return "the elements or their links differ";
        const std::vector<Settings> now = ofStore(db);
        for (std::size_t k = 0; k < now.size() && k < settings.size(); ++k)
            if (now[k] != settings[k]) return "now " + now[k].describe() + ", was " + settings[k].describe();
        if (now.size() != settings.size()) return "another number of elements";
        return "";
    }
    bool matches(const zj_DataBase& db) const { return differenceFrom(db).empty(); }
    const zj_DataBase& store() const { return clone; }

private:
    zj_DataBase clone;
    std::vector<Settings> settings;
};

}  // namespace element_settings
