/*
 * Computes a bone's matrices. update builds the static pose from local and the skin weight's
 * offset, while setTime puts the started track's matrix in place of local. Both end with skin =
 * combined . offset.
 */
#include "format/zj_D3DXFrame.h"

#include "format/zj_D3DXAnimTrack.h"
#include "format/zj_D3DXSkinWeight.h"

void zj_D3DXFrame::setParent(zj_D3DXFrame* parent) {
    if (parent) parentCombined = &parent->combined;
}

void zj_D3DXFrame::update() {
    if (skinWeight)
        offset = skinWeight->offsetMatrix();
    else
        offset.init();
    combined = parentCombined ? *parentCombined * local : local;
    skin = combined * offset;
}

void zj_D3DXFrame::setTime(double t) {
    if (!track) return;
    double start = track->getStartTime();
    // start < -1e-8 catches getStartTime's -1.0. offset keeps its value from the last update.
    if (start < -1e-8 || t < start - 1e-8) {
        update();
        return;
    }
    track->evaluate(t);
    combined = parentCombined ? *parentCombined * track->currentMatrix() : track->currentMatrix();
    skin = combined * offset;
}
