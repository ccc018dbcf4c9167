#pragma once

#include "solid/zj_TopologyElement.h"

class zj_Half;
class zj_Curve;

// An edge of a half-edge solid: two halves running in opposite directions. A curve, when
// set (not owned), is drawn in place of the straight segment.
class zj_Edge : public zj_TopologyElement {
public:
    explicit zj_Edge(int id = -1);
    zj_Edge(const zj_Edge&) = delete;
    zj_Edge& operator=(const zj_Edge&) = delete;

    // Type 3, halves and curve null, width -1; the material is kept.
    void Init(int id);

    zj_ElementMaterial& material() { return mat; }
    const zj_ElementMaterial& material() const { return mat; }

    zj_Half* getLeftHalf() const { return leftHalf; }
    zj_Half* getRightHalf() const { return rightHalf; }
    // Both return the old half.
    zj_Half* setLeftHalf(zj_Half* h);
    zj_Half* setRightHalf(zj_Half* h);
    void SwapHalf();

    // The line width; -1 (any negative value given) means the model's line width applies.
    double getDrawWidth() const { return drawWidth; }
    void setDrawWidth(double width) { drawWidth = width < 0 ? -1.0 : width; }

    zj_Curve* getCurve() const { return curve; }
    void setCurve(zj_Curve* c) { curve = c; }

    // Same ID (both -1 counts as equal), then left halves and right halves with equal IDs.
    bool Compare(const zj_Edge* other) const;
    void Print() const;
    // Reports a left (code 1) or right (code 2) half whose parent edge is not this edge.
    bool Check() const;

private:
    zj_ElementMaterial mat;
    zj_Half* leftHalf = nullptr;
    zj_Half* rightHalf = nullptr;
    zj_Curve* curve = nullptr;
    double drawWidth = -1.0;
};
