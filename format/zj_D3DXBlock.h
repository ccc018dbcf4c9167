#pragma once

#include <string>

#include "core/zj_Matrix.h"

class zj_D3DXFrame;

// The record of one block of a .x file, held by the block's node in the reader's tree: the
// two words of the header (type and name, each possibly empty), the matrix of a
// FrameTransformMatrix block inside it (identity until then), and the frame the animation
// controller made for it (not owned; null for blocks that are not frames).
class zj_D3DXBlock {
public:
    zj_D3DXBlock() = default;
    ~zj_D3DXBlock() = default;

    std::string getType() const { return type; }
    std::string getName() const { return name; }
    void setType(const std::string& t) { type = t; }
    void setName(const std::string& n) { name = n; }

    // Through the matrix's checked element setter: indices outside 0..3 are reported and
    // ignored.
    void setMatrixElement(int row, int column, double value) { matrix.set(row, column, value); }
    const zj_Matrix& getMatrix() const { return matrix; }

    void setFrame(zj_D3DXFrame* f) { frame = f; }
    zj_D3DXFrame* getFrame() const { return frame; }

private:
    zj_Matrix matrix;
    std::string type;
    std::string name;
    zj_D3DXFrame* frame = nullptr;
};
