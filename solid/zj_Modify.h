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

private:
    bool isBlock() const;
    void scaleBlock(double fx, double fy, double fz);
    bool moveId(int id, const zj_Vector& position);
};
