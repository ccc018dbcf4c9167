#pragma once

#include <string>
#include <vector>

#include "core/zj_Matrix.h"

// One SkinWeights record of a .x mesh: the frame it belongs to (by name), the vertices it
// influences (0-based indices into the mesh's input vertex list) with one weight each, and the
// offset matrix that takes mesh space into the frame's space (column-vector convention).
class zj_D3DXSkinWeight {
public:
    zj_D3DXSkinWeight() = default;
    ~zj_D3DXSkinWeight() = default;

    std::string getName() const { return name; }
    void setName(const std::string& n) { name = n; }

    // n of 1 or more resizes both lists (new entries index 0, weight 0.0); n of 0 or less
    // changes nothing. The caller bounds n: it comes from a file.
    void setCount(int n);
    int getCount() const { return count; }

    // Stored when 0 <= i < count, ignored otherwise.
    void setIndex(int i, int vertex);
    void setWeight(int i, double w);
    // -1 and -1.0 outside 0..count-1.
    int getIndex(int i) const;
    double getWeight(int i) const;

    // Stored when row and column are at most 3, ignored otherwise.
    void setOffsetElement(unsigned row, unsigned column, double value);
    zj_Matrix getOffsetMatrix() const { return offset; }
    const zj_Matrix& offsetMatrix() const { return offset; }

private:
    std::string name;
    int count = 0;
    std::vector<int> indices;
    std::vector<double> weights;
    zj_Matrix offset;
};
