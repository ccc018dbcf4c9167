#pragma once

#include <vector>

#include "core/zj_IDAllocator.h"
#include "core/zj_MatAdmin.h"
#include "core/zj_Shape.h"
#include "core/zj_Vector.h"

// The position store of a point set: one contiguous float array indexed by ID directly, so
// a drawer can hand it to GL as a vertex array. Capacity runs 1, 2, 4, 8, ... and never
// shrinks; a freed ID keeps its slot until the ID is reused.
class zj_VertexBlock {
public:
    zj_VertexBlock() : ids(0) {}

    // Takes the next ID (the most recently freed, else one above the highest ever used)
    // and stores the position there.
    int push(const zj_Vector& position);
    // Forgets every ID (they restart at 0); the array and its capacity are kept.
    void resetIDs() { ids.reset(0); }

    // The live IDs; walk them with getNextUsed from -1.
    const zj_IDAllocator& getIDs() const { return ids; }
    zj_IDAllocator& getIDs() { return ids; }
    int getCapacity() const { return capacity; }
    // The array of `capacity` entries; entry i is the position of ID i.
    const zj_FloatVector* getPositions() const { return positions.data(); }
    zj_FloatVector* getPositions() { return positions.data(); }

private:
    std::vector<zj_FloatVector> positions;
    int capacity = 0;
    zj_IDAllocator ids;
};

// A point-set shape: float positions addressed by integer IDs that stay valid while other
// points come and go, each with a draw flag and an optional palette colour.
class zj_Point : public zj_Shape {
public:
    // A null list gives an empty point set.
    explicit zj_Point(const std::vector<zj_Vector>* points = nullptr);
    ~zj_Point() override;

    zj_Point(const zj_Point&) = delete;
    zj_Point& operator=(const zj_Point&) = delete;

    // Replace every point: IDs restart at 0, so entry i gets ID i, drawn, colour -1. The
    // count form fails for n < 0 and changes nothing for a null array.
    bool setVertices(const std::vector<zj_Vector>* points);
    bool setVertices(int n, const zj_Vector points[]);

    // Returns the new point's ID.
    int pushVertex(const zj_Vector& position);
    // Both fail for an ID not in use. A removed ID is the first the next push reuses.
    bool setVertex(int id, const zj_Vector& position);
    bool removeVertex(int id);
    // The three floats of a live ID; null otherwise.
    const float* getVertex(int id) const;
    int getVertexCount() const { return block.getIDs().getUsedCount(); }

    // Nothing for an ID not in use. The hidden and coloured tallies count flag and colour
    // changes only; removal and reuse leave them as they are.
    void setDrawFlag(int id, bool drawn);
    bool getDrawFlag(int id) const;
    // A negative colour is stored as -1 (use the model's colour). -2 for an ID not in use.
    void setColorID(int id, int colorID);
    int getColorID(int id) const;
    // The shape's own colour id (the palette entry for the whole shape) stays reachable.
    using zj_Shape::getColorID;
    using zj_Shape::setColorID;
    bool isAllDrawn() const { return hiddenCount == 0; }
    bool hasNoColorID() const { return colorIDCount == 0; }

    // Forgets every point (IDs restart at 0) and, when asked, empties the palette; the
    // position array keeps its capacity.
    void clearVertices(bool clearPalette);

    const zj_VertexBlock& getVertexBlock() const { return block; }

private:
    void resetPoints();

    zj_MatAdmin palette;
    zj_VertexBlock block;
    std::vector<unsigned char> drawFlags;
    int hiddenCount = 0;
    std::vector<int> colorIDs;
    int colorIDCount = 0;
};
