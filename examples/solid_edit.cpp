// The solid modeller in a few steps: make a primitive solid, contract one of its edges,
// undo the contraction and write the solid to an ASCII STL file.
//
//   zj_example_solid <output.stl>
//
// Prints the solid's counts after each step; returns 0 only when every step did what it
// should.
#include <cstdio>
#include <string>
#include <vector>

#include "zj.h"

namespace {

// zj_SolidBase is abstract: a concrete solid owns its element store (and, for materials,
// a palette) and chooses which model files it reads and writes. This one writes STL only.
class Solid : public zj_SolidBase {
public:
    Solid() {
        setDataBase(&store);
        setMatAdmin(&palette);
    }
    // The modeller's layers must let go of the store before it is destroyed with us.
    ~Solid() override { setDataBase(nullptr); }

    bool saveSTL(const std::string& fileName) override { return zj_STLWriter(this).writeSTLFile(fileName); }

    // The formats this solid does not take.
    bool loadSMF(const std::string&) override { return false; }
    bool loadVRML(const std::string&, bool, bool) override { return false; }
    bool loadSTL(const std::string&, bool, double) override { return false; }
    bool loadHRCH(const std::string&) override { return false; }
    bool load3DC(const std::string&, bool) override { return false; }
    bool loadDXF(const std::string&, bool) override { return false; }
    bool loadMQO(const std::string&, const std::string&, int, bool, bool) override { return false; }
    bool saveVRML(const std::string&, const std::vector<double>*, const std::vector<zj_Vector>*,
                  const zj_Material*, bool) override {
        return false;
    }
    bool saveVRML(const std::string&, const zj_Material*, bool) override { return false; }
    bool saveDXF(const std::string&, bool) override { return false; }

private:
    zj_DataBase store;
    zj_MatAdmin palette;
};

struct Counts {
    int vertices, edges, faces;
    bool operator==(const Counts& o) const {
        return vertices == o.vertices && edges == o.edges && faces == o.faces;
    }
};

Counts countsOf(const Solid& solid, const char* step) {
    const Counts c{solid.getVertexNum(), solid.getEdgeNum(), solid.getLoopNum()};
    std::printf("%-12s%d vertices, %d edges, %d faces\n", step, c.vertices, c.edges, c.faces);
    return c;
}

int fail(const char* what) {
    std::printf("solid example failed: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: %s <output.stl>\n", argv[0]);
        return 2;
    }
    // The modeller reports refused operations to the error log, which drops every report
    // until told where to send them.
    zj_setErrorMode(ZJ_ERR_STDERR);

    Solid solid;
    // A box of 2 x 2 x 2 centred on the origin: 8 vertices, 12 edges, 6 quads.
    solid.makeBlock(2, 2, 2);
    const Counts made = countsOf(solid, "block:");

    // Only recorded edits can be undone, and undo goes back to the last mark: recording
    // goes on before the edit, and the mark after it closes the step.
    solid.SetHistoryRecording(true);
    zj_Edge* edge = nullptr;
    for (zj_Edge* e = solid.getNextEdge(nullptr); e && !edge; e = solid.getNextEdge(e))
        if (solid.isContractableEdge(e)) edge = e;
    if (!edge) return fail("no edge can be contracted");
    // Into the edge's midpoint; its right end vertex stays, the left one goes.
    if (!solid.ContractEdge(edge, true)) return fail("the contraction was refused");
    solid.MarkHistory();
    const Counts contracted = countsOf(solid, "contracted:");
    if (!(contracted == Counts{made.vertices - 1, made.edges - 1, made.faces}))
        return fail("the contraction did not remove one vertex and one edge");

    if (!solid.UndoToMark()) return fail("undo was refused");
    const Counts undone = countsOf(solid, "undone:");
    if (!(undone == made) || !solid.checkAll()) return fail("undo did not give the block back");

    if (!solid.saveSTL(argv[1])) return fail("the STL file could not be written");
    std::printf("written:    %s\n", argv[1]);
    return 0;
}
