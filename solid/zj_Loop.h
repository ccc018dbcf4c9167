#pragma once

#include <vector>

#include "core/zj_Vector.h"
#include "solid/zj_TopologyElement.h"

class zj_Half;
class zj_Vertex;

// A face of a half-edge solid: the closed chain of halves from the one half along next, each
// naming this loop as its parent loop. The unit normal and the ear-clipping triangulation
// are computed on demand; the Euler operations mark both stale when they change the loop.
class zj_Loop : public zj_TopologyElement {
public:
    explicit zj_Loop(int id = -1);
    zj_Loop(const zj_Loop&) = delete;
    zj_Loop& operator=(const zj_Loop&) = delete;

    // Type 4; no one half; normal (0, 0, 0) and stale; normal error and tessellation cleared,
    // tessellation on; hide value 0; tag -1. The material is kept.
    void Init(int id);

    zj_ElementMaterial& material() { return mat; }
    const zj_ElementMaterial& material() const { return mat; }

    zj_Half* getOneHalf() const { return oneHalf; }
    // Returns the old one half.
    zj_Half* setOneHalf(zj_Half* h);

    // Normal and tessellation stale; a normal error stays set.
    void InvalidateData() {
        normalValid = false;
        tesselateValid = false;
    }

    // Non-zero: the face drawers skip the loop (it is still tessellated and exported).
    int getHideMode() const { return hideMode; }
    void setHideMode(int mode) { hideMode = mode; }

    // Tessellation on or off; a failed tessellation switches it off.
    bool getTesselateMode() const { return tesselateOn; }
    void setTesselateMode(bool on) { tesselateOn = on; }

    // The loop's vertices in half order from the one half, and triples of indices into them
    // (one per triangle, in the loop's orientation). Valid after isTesselated() is true.
    std::vector<zj_Vertex*>& getTesselateVertex() { return tesselateVertices; }
    std::vector<int>& getTesselateIndex() { return tesselateIndices; }
    bool isTesselateValid() const { return tesselateValid; }
    // Empties both arrays and marks the tessellation stale (used when the vertices the
    // arrays point to may be gone).
    void ClearTesselateData();

    // A caller's value; the modeller gives it no meaning.
    int getTag() const { return tag; }
    void setTag(int t) { tag = t; }

    // Computes the unit normal by Newell's method (the direction of the loop's vector
    // area); false leaves the stored normal unchanged: "Normal Undefined Error" (code 1)
    // for a loop without area, "Broken Chain Error." (code 2) for a chain that runs into a
    // cycle without coming back to the one half, nothing for an open chain.
    bool SetNormal();
    // The loop's own normal, computed when stale; null once computing it has failed, until
    // Init.
    zj_Vector* getNormal();
    bool isNormalValid() const { return normalValid; }
    bool isNormalError() const { return normalError; }
    // Used by the store's clone: the normal vector and its valid flag.
    void copyNormalFrom(const zj_Loop& other) {
        normal = other.normal;
        normalValid = other.normalValid;
    }

    // Ear clipping in the plane of the loop normal. A chain that runs into a cycle without
    // coming back to the one half is reported ("Broken Chain Error.", code 2) and gets no
    // triangles.
    void MakeTesselateData();
    // False when tessellation is off; otherwise builds it when stale and tells whether
    // there is one.
    bool isTesselated();

    // Same ID (both -1 counts as equal), one halves with equal IDs or both null.
    bool Compare(const zj_Loop* other) const;
    void Print() const;
    // Walks the chain and reports the first half that names another loop or breaks the
    // next/prev links; "Loop[%d] ... Half[%d] ERROR".
    bool Check() const;

private:
    enum class Walk { closed, open, runaway };
    // The vertices from the one half along next (not null); stops at a broken link and
    // at a cycle that misses the one half.
    Walk collectVertices(std::vector<zj_Vertex*>& out) const;

    zj_ElementMaterial mat;
    zj_Half* oneHalf = nullptr;
    zj_Vector normal;
    bool normalValid = false;
    bool normalError = false;
    bool tesselateValid = false;
    bool tesselateOn = true;
    int hideMode = 0;
    std::vector<zj_Vertex*> tesselateVertices;
    std::vector<int> tesselateIndices;
    int tag = -1;
};

// Whether side p1p2 touches segment q1q2 in the sense of the tessellation's diagonal test:
// an open crossing, an end of either segment strictly inside the other.
bool zj_isSegmentTouching(const zj_Vector& p1, const zj_Vector& p2, const zj_Vector& q1, const zj_Vector& q2);
