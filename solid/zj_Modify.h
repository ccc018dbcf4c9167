#pragma once

#include <vector>

#include "core/zj_Vector.h"
#include "solid/zj_Operation.h"

// The construction layer of a solid: points, lines and polygons from coordinates, vertex
// moves by index and the resizing of primitive solids, all through the public Euler
// operations, so with recording on every change can be undone. A vertex addressed by index
// is the vertex with ID index - base + 1. The builders that empty the solid first restart
// every ID at 1 without touching the history.
class zj_Modify : public zj_Operation {
public:
    explicit zj_Modify(zj_DataBase* store) : zj_Operation(store) {}

    // Empties the solid, then one vertex per position.
    void makePoints(int n, const zj_Vector* positions);
    void makePoints(const std::vector<zj_Vector>* positions);
    // One vertex, without emptying.
    zj_Vertex* makePoint(const zj_Vector& position);
    // Empties the solid, then line i from positions 2i and 2i + 1 (vertices 2i + 1 and
    // 2i + 2, edge i + 1). The list form ignores a last unpaired position.
    void makeLines(int n, const zj_Vector* positions);
    void makeLines(const std::vector<zj_Vector>* positions);
    // Two new vertices and their edge, without emptying.
    zj_Edge* makeLine(const zj_Vector& a, const zj_Vector& b);
    // A polyline (open: result null) or a polygon whose loop follows the positions' order.
    // Null for fewer than three positions; a failed step ("Make Edge Error." codes 1 to 3,
    // "Make Loop Error." code 4) empties the solid.
    zj_Loop* makePolygon(const std::vector<zj_Vector>* positions, bool open, bool clear);
    zj_Loop* makePolygon(const std::vector<zj_Vector>* positions, bool open) {
        return makePolygon(positions, open, false);
    }
    zj_Loop* makePolygon(int n, const zj_Vector* positions, bool open, bool clear);
    zj_Loop* makePolygon(int n, const zj_Vector* positions, bool open) {
        return makePolygon(n, positions, open, false);
    }
    // Appends a vertex to the polyline the solid holds, or rebuilds it as a closed polygon.
    void pushPolygonVertex(const zj_Vector& position, bool open);

    // Moves of vertices addressed by line or index; false for a missing vertex.
    bool changeLine(int line, const zj_Vector& a, const zj_Vector& b);
    bool changeLinePoint(int line, int end, const zj_Vector& position);
    bool changeLinePoint(int end, const zj_Vector& position);
    bool moveVertexByIndex(int index, const zj_Vector& position, int base);
    bool moveVertexByIndex(int index, double x, double y, double z, int base);
    bool moveVertexByIndex(int index, const double* xyz, int base);

    // Resizers of the primitive layouts; each moves vertices in ascending ID order. A zero
    // reference coordinate (the value a size is divided by) leaves the solid unchanged.
    void setBlockSize(double x, double y, double z);
    void setBlockSize(double length, int axis);
    void setBlockScale(double factor, int axis);
    void setBlockScale(double x, double y, double z);
    void setBlockScale(double factor) { setBlockScale(factor, factor, factor); }
    void setCircleRadius(double r);
    void setCircleScale(double s);
    void setSphereRadius(double r);
    void setSphereScale(double s);
    void setPrismTopRadius(double r);
    void setPrismBaseRadius(double r);
    void setPrismHeight(double h);
    void setConeRadius(double r);
    void setConeHeight(double h);

    // Primitive makers: each empties the solid (IDs restart at 1) and builds the shape from
    // index faces with shared edges, one loop per face; nothing is recorded and the history
    // is kept. Angles run from +x towards +y (towards +z on the sphere's rings).
    // Box centred on the origin with edge lengths x, y, z; loop 1 faces +z.
    void makeBlock(double x, double y, double z);
    // Disc in the XY plane facing +z: centre vertex 1, 4d rim vertices, 4d triangles; the
    // rim's outer halves form one loopless cycle.
    void makeCircle(int div, double radius);
    // Sphere about the origin, poles on the y axis (north pole vertex 1): 2d - 1 rings of
    // 4d vertices, triangle caps and quad bands, 8d² faces.
    void makeSphere(int div, double radius);
    // Closed prism or frustum along -z: base rim (radius baseRadius) at z = 0, top rim at
    // z = -height; 2d + 2 vertices, 4d triangles.
    void makePrism(int div, double topRadius, double baseRadius, double height);
    // Cone: base disc at z = 0 facing +z, apex (0, 0, -height) as vertex 2; 2d triangles.
    void makeCone(int div, double radius, double height);
    // Divisions below 1 (or too large to number) leave the solid as it was.

    // The same shapes again with another division, the measures read back from the
    // current vertices by ID; nothing when a vertex to read is missing.
    void redivideCircle(int div);
    void redivideSphere(int div);
    void redividePrism(int div);
    void redivideCone(int div);

    // Removes the vertex with its edges and the loops around it and closes the hole with one
    // new loop, which is returned. Null, with nothing changed, without a store, for a vertex
    // that is not live here, an isolated vertex, a neighbour with fewer than three edges,
    // or a loop of two halves at the vertex. A failure after the first deletion leaves the
    // steps done in place.
    zj_Loop* removeVertexInLoop(zj_Vertex* v);
    // One side of an edge to contract: false for a loop of two halves, or when the loops
    // across h's neighbours already share an edge at the third vertex.
    bool isContractableHalf(zj_Half* h) const;
    // Both looped sides contractable and both ends with more than two edges.
    bool isContractableEdge(zj_Edge* e) const;
    // Contracts e into its right end vertex (keepRight) or its left one, which then moves
    // to `position`; the other end's former neighbours are joined to the kept vertex. The
    // kept elements keep their IDs. False, with nothing changed, for an edge that is not
    // live, has a side without loop, the same loop on both sides or fails the contraction
    // test, and when the vertex to remove lies on a border or its removal would be
    // refused. "Illegal Loop Error." (code 1) when the hole could not be closed.
    bool ContractEdge(zj_Edge* e, const zj_Vector& position, bool keepRight);
    // The same into the midpoint of e.
    bool ContractEdge(zj_Edge* e, bool keepRight);

private:
    // Whether removeVertexInLoop(v) passes its tests; `lessOne` is a neighbour whose edge
    // to v is about to go (one edge fewer there, and not counted as a neighbour once).
    bool canRemoveVertexInLoop(zj_Vertex* v, const zj_Vertex* lessOne) const;
    void buildPrimitive(const std::vector<zj_Vector>& positions, const std::vector<std::vector<int>>& faces);
    bool isBlock() const;
    void scaleBlock(double fx, double fy, double fz);
    bool moveId(int id, const zj_Vector& position);
};
