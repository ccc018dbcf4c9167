#pragma once

#include <memory>

#include "core/zj_Vector.h"
#include "solid/zj_TopologyElement.h"

class zj_Half;

// A vertex of a half-edge solid. Its normal is computed lazily from the loops around it;
// the Euler operations mark it stale whenever the geometry or the loops around it change.
class zj_Vertex : public zj_TopologyElement {
public:
    explicit zj_Vertex(int id = -1);
    ~zj_Vertex() = default;
    zj_Vertex(const zj_Vertex&) = delete;
    zj_Vertex& operator=(const zj_Vertex&) = delete;

    // Common part with type 1 and `id`; draw size -1; no one half; the normal released and
    // stale. Position and material are kept.
    void Init(int id);

    zj_ElementMaterial& material() { return mat; }
    const zj_ElementMaterial& material() const { return mat; }

    zj_Vector getPosition() const { return position; }
    zj_Vector* getPositionPointer() { return &position; }
    const zj_Vector* getPositionPointer() const { return &position; }
    void setPosition(const zj_Vector& p) { position = p; }

    // Some half that starts at this vertex; null for an isolated vertex.
    zj_Half* getOneHalf() const { return oneHalf; }
    void setOneHalf(zj_Half* h) { oneHalf = h; }

    // The point size; -1 (any negative value given) means the model's point size applies.
    double getDrawSize() const { return drawSize; }
    void setDrawSize(double size) { drawSize = size < 0 ? -1.0 : size; }

    // Both flags false; an existing normal object keeps its value until recomputed.
    void InvalidateNormal() {
        normalValid = false;
        normalFailed = false;
    }
    // Stores n normalised; false (and the failed flag set) when n cannot be normalised.
    bool setNormal(const zj_Vector& n);
    // Computes the normal when stale; the normal object, null when none was ever made.
    zj_Vector* getNormalPointer();
    // Computes the normal when stale; (0, 0, 1) when it cannot be computed.
    zj_Vector getNormal();
    bool isNormalValid() const { return normalValid; }
    bool isNormalFailed() const { return normalFailed; }
    // The normal object without computing anything (null when absent).
    const zj_Vector* peekNormal() const { return normal.get(); }
    // Used by the store's clone: copies the normal object (or its absence) and both flags.
    void copyNormalFrom(const zj_Vertex& other);

    // Sum of the normals of the loops around the vertex, normalised; once per staleness.
    void CalcNormal();

    // Same ID (both -1 counts as equal without further tests), same position, one halves
    // with equal IDs or both null.
    bool Compare(const zj_Vertex* other) const;
    void Print() const;
    // Reports "Vertex[%d] ... Half[%d] ERROR" when the one half starts elsewhere.
    bool Check() const;

private:
    void failNormal(bool resetValue);

    zj_ElementMaterial mat;
    zj_Vector position;
    std::unique_ptr<zj_Vector> normal;
    bool normalValid = false;
    bool normalFailed = false;
    zj_Half* oneHalf = nullptr;
    double drawSize = -1.0;
};
