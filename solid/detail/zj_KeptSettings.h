#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/zj_Attribute.h"
#include "solid/zj_Edge.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"
#include "solid/zj_Vertex.h"

class zj_Curve;

namespace zj_detail {

// What a caller set on an element, as opposed to what the modeller derives from its links
// (normals, triangles, one halves): its attributes; the material of a vertex, edge or loop;
// a vertex's draw size; an edge's curve and draw width; a loop's hide value, tag and
// tessellation switch. The store clears attributes on deletion and starts a revived vertex,
// half or loop afresh, so undo and redo keep these to give a revived element its own back.
struct OwnSettings {
    zj_ElementType kind = ZJ_ELEMENT_NONE;
    int id = -1;
    zj_Attribute attributes;
    zj_ElementMaterial material;
    double drawSize = -1.0;  // vertex point size or edge line width
    zj_Curve* curve = nullptr;
    int hideMode = 0;
    int tag = -1;
    bool tesselateOn = true;
};

inline OwnSettings ownSettingsOf(const zj_TopologyElement& e, zj_ElementType kind) {
    OwnSettings s;
    s.kind = kind;
    s.id = e.getID();
    s.attributes = e;
    return s;
}
inline OwnSettings ownSettingsOf(const zj_Vertex& v) {
    OwnSettings s = ownSettingsOf(v, ZJ_ELEMENT_VERTEX);
    s.material = v.material();
    s.drawSize = v.getDrawSize();
    return s;
}
inline OwnSettings ownSettingsOf(const zj_Half& h) { return ownSettingsOf(h, ZJ_ELEMENT_HALF); }
inline OwnSettings ownSettingsOf(const zj_Edge& e) {
    OwnSettings s = ownSettingsOf(e, ZJ_ELEMENT_EDGE);
    s.material = e.material();
    s.drawSize = e.getDrawWidth();
    s.curve = e.getCurve();
    return s;
}
inline OwnSettings ownSettingsOf(const zj_Loop& l) {
    OwnSettings s = ownSettingsOf(l, ZJ_ELEMENT_LOOP);
    s.material = l.material();
    s.hideMode = l.getHideMode();
    s.tag = l.getTag();
    s.tesselateOn = l.getTesselateMode();
    return s;
}

inline void giveBack(zj_Vertex& v, const OwnSettings& s) {
    static_cast<zj_Attribute&>(v) = s.attributes;
    v.material() = s.material;
    v.setDrawSize(s.drawSize);
}
inline void giveBack(zj_Half& h, const OwnSettings& s) { static_cast<zj_Attribute&>(h) = s.attributes; }
inline void giveBack(zj_Edge& e, const OwnSettings& s) {
    static_cast<zj_Attribute&>(e) = s.attributes;
    e.material() = s.material;
    e.setDrawWidth(s.drawSize);
    e.setCurve(s.curve);
}
inline void giveBack(zj_Loop& l, const OwnSettings& s) {
    static_cast<zj_Attribute&>(l) = s.attributes;
    l.material() = s.material;
    l.setHideMode(s.hideMode);
    l.setTag(s.tag);
    l.setTesselateMode(s.tesselateOn);
}

// The own settings of the elements that recorded commands make or remove, one entry per
// command, found by the command's int start. Every command that makes or removes elements
// records element IDs, so its int start is its own and grows along the history; the
// entries stay in that order. A removal fills its command's entry when it runs (recorded,
// or redone); so does the undo of a making, which removes what the command made; the other
// direction of each gives the entry back to the elements it revives.
class KeptSettings {
public:
    void clear() { entries.clear(); }

    // A command was recorded at `intStart`: the entries of the commands that its recording
    // dropped from the history (at or behind that start) go, and it gets `elements`.
    void recorded(int intStart, int opCode, std::vector<OwnSettings> elements) {
        entries.erase(lowerBound(intStart), entries.end());
        entries.push_back({intStart, opCode, std::move(elements)});
    }
    // Drops the entries at or behind `intStart`, for a command recorded there that makes or
    // removes nothing.
    void dropFrom(int intStart) { entries.erase(lowerBound(intStart), entries.end()); }

    // The entry of the command at `intStart` with that op code; null for any other command.
    // Replay walks the history one command at a time, so the entry next to the one found
    // last is tried before a search.
    std::vector<OwnSettings>* find(int intStart, int opCode) {
        std::size_t at = entries.size();
        for (std::size_t k : {last, last + 1, last - 1})  // last - 1 wraps at 0 and fails the bound
            if (k < entries.size() && entries[k].intStart == intStart) at = k;
        if (at == entries.size()) at = std::size_t(lowerBound(intStart) - entries.begin());
        if (at == entries.size() || entries[at].intStart != intStart || entries[at].opCode != opCode)
            return nullptr;
        last = at;
        return &entries[at].elements;
    }

private:
    struct Entry {
        int intStart;
        int opCode;
        std::vector<OwnSettings> elements;
    };
    std::vector<Entry>::iterator lowerBound(int intStart) {
        return std::lower_bound(entries.begin(), entries.end(), intStart,
                                [](const Entry& e, int start) { return e.intStart < start; });
    }

    std::vector<Entry> entries;
    std::size_t last = 0;  // where find found an entry last
};

}  // namespace zj_detail
