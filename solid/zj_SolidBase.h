#pragma once

#include <vector>

#include "core/zj_Vector.h"
#include "shape/zj_ParserData.h"
#include "solid/zj_Modify.h"

// The solid shape: a zj_ParserData whose parsed vertex and face lists become half-edge
// topology, joined with the modeller's layer chain. It is abstract: the eleven model-file
// slots stay pure, and the constructor attaches no element store. Without a palette (the
// shape's palette pointer null) the solid answers as an empty palette, so material IDs are
// not taken.
//
// A concrete solid (examples/solid_edit.cpp holds a short one) owns a zj_DataBase, attaches
// it in its constructor with setDataBase(&store) and detaches it with setDataBase(nullptr)
// in its destructor, before the store goes; it may own a zj_MatAdmin and attach it with
// setMatAdmin; and it supplies the eleven file slots (loadSMF ... saveDXF) through the
// readers and writers of format/ (e.g. zj_STLWriter(this).writeSTLFile(name)), or answers
// false for formats it does not take.
//
// To be drawn, a solid needs one of the solid type numbers (core/zj_BaseObject.h), set
// before a model takes it, since zj_Model::setShape picks the default draw mode from it:
// setObjectType(ZJ_RESERVED_6) or ZJ_RESERVED_44 draw faces by default, ZJ_RESERVED_8 and
// ZJ_RESERVED_13 lines, ZJ_RESERVED_7 only ever lines. The base keeps ZJ_SHAPE (5), which no
// drawer handles: a solid left at 5 draws nothing.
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
    // draw lists, and the builder reports why to the error log (zj_IFSetHandle::Build in
    // solid/zj_IndexFaceBuilder.h). False without a store, for null lists or a failed build.
    bool buildFromLists(const std::vector<zj_Vector>* positions, const std::vector<std::vector<int>>* faces,
                        const std::vector<int>* materialIDs, int buildFlag) override;

    // Empties the store and the draw lists; readers call it before they deliver.
    void prepareBuild() override;
};
