#pragma once

#include <vector>

#include "core/zj_Vector.h"
#include "shape/zj_ParserData.h"
#include "solid/zj_Modify.h"

// The solid shape: a zj_ParserData whose parsed vertex and face lists become half-edge
// topology, joined with the modeller's layer chain. It is abstract: the eleven model-file
// slots stay pure, and the constructor attaches no element store. A concrete solid creates
// and owns a zj_DataBase, attaches it with setDataBase, and supplies the slots; this class
// never deletes a store. Without a palette (the shape's palette pointer null) the solid
// answers as an empty palette, so material IDs are not taken.
class zj_SolidBase : public zj_ParserData, public zj_Modify {
public:
    zj_SolidBase();
    ~zj_SolidBase() override;

    // Turns the lists into topology in the attached store: vertex k + 1 for position k,
    // loop i + 1 for face i, face lists 1-based (vertex IDs of an empty store). buildFlag
    // non-zero: faces that use one vertex pair share its edge and the border halves are
    // closed into loopless cycles; zero: every face has its own edges. Material IDs (one
    // per face) go to the loops only when the palette is not empty. The store is not
    // emptied first (prepareBuild does that); a failed build leaves it empty with empty
    // draw lists. False without a store, for null lists or a failed build.
    bool buildFromLists(const std::vector<zj_Vector>* positions, const std::vector<std::vector<int>>* faces,
                        const std::vector<int>* materialIDs, int buildFlag) override;

    // Empties the store and the draw lists; readers call it before they deliver.
    void prepareBuild() override;
};
