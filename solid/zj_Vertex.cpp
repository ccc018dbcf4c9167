/*
 * Holds a vertex's position, its link to one outgoing half and a lazily computed normal. Two flags
 * make the normal a three-state cache: stale (both false), valid, or failed. CalcNormal works only
 * when stale, so a failure is not retried until InvalidateNormal or setNormal clears the flags.
 * The normal comes from walking the rotation (mate, then next), summing the normals of the loops
 * met and normalising the sum.
 */
#include "solid/zj_Vertex.h"

#include <vector>

#include "core/zj_ErrorLog.h"
#include "solid/detail/zj_ElementId.h"
#include "solid/detail/zj_WalkGuard.h"
#include "solid/zj_Half.h"
#include "solid/zj_Loop.h"

using zj_detail::elementId;

zj_Vertex::zj_Vertex(int id) { Init(id); }

void zj_Vertex::Init(int id) {
    zj_TopologyElement::Init(id, ZJ_ELEMENT_VERTEX);
    drawSize = -1.0;
    oneHalf = nullptr;
    normal.reset();
    normalValid = false;
    normalFailed = false;
}

// Both flags are cleared first, so a failed normalisation ends as failed, never as a leftover
// valid.
bool zj_Vertex::setNormal(const zj_Vector& n) {
    normalValid = false;
    normalFailed = false;
    if (!normal) normal = std::make_unique<zj_Vector>();
    *normal = n;
    if (normal->normalize()) {
        normalValid = true;
        return true;
    }
    normalFailed = true;
    return false;
}

zj_Vector* zj_Vertex::getNormalPointer() {
    CalcNormal();
    return normal.get();
}

zj_Vector zj_Vertex::getNormal() {
    CalcNormal();
    // If no normal object was ever made, for example after a failure with none present, (0, 0, 1)
    // is created and kept, so peekNormal sees it afterwards.
    if (!normal) normal = std::make_unique<zj_Vector>(0, 0, 1);
    return *normal;
}

void zj_Vertex::copyNormalFrom(const zj_Vertex& other) {
    if (other.normal)
        normal = std::make_unique<zj_Vector>(*other.normal);
    else
        normal.reset();
    normalValid = other.normalValid;
    normalFailed = other.normalFailed;
}

// With resetValue an existing object returns to (0, 0, 1); without it the last computed value
// stays, for example when the walk breaks at a missing mate.
void zj_Vertex::failNormal(bool resetValue) {
    normalValid = false;
    normalFailed = true;
    if (resetValue && normal) normal->set(0, 0, 1);
}

void zj_Vertex::CalcNormal() {
    if (normalValid || normalFailed) return;
    if (!oneHalf) {
        failNormal(true);
        return;
    }
    std::vector<zj_Vector> normals;
    zj_detail::WalkGuard guard(oneHalf);
    zj_Half* q = oneHalf;
    do {
        // Loopless halves add nothing, so a vertex that lies only on such halves ends with an
        // empty list and fails below.
        if (zj_Loop* loop = q->getParentLoop()) {
            const zj_Vector* n = loop->getNormal();
            // One loop without a normal fails the whole vertex instead of being left out.
            if (!n) {
                failNormal(true);
                return;
            }
            normals.push_back(*n);
        }
        zj_Half* m = q->getMate();
        // A broken rotation (no mate or a mate without next) cannot be walked further.
        if (!m || !m->getNextHalf()) {
            failNormal(false);
            return;
        }
        q = m->getNextHalf();
        // A damaged rotation that never comes back to the one half has no normal either.
        if (q != oneHalf && guard.repeats(q)) {
            failNormal(false);
            return;
        }
    } while (q != oneHalf);
    if (normals.empty()) {
        failNormal(true);
        return;
    }
    // Example: loop normals (0, 0, 1) and (1, 0, 0) sum to (1, 0, 1), which normalises to about
    // (0.707, 0, 0.707). Opposite normals sum to zero, which cannot be normalised and fails
    // without resetting the value.
    zj_Vector sum;
    for (const zj_Vector& n : normals) sum += n;
    if (!sum.normalize()) {
        failNormal(false);
        return;
    }
    if (!normal) normal = std::make_unique<zj_Vector>();
    *normal = sum;
    normalValid = true;
    normalFailed = false;
}

bool zj_Vertex::Compare(const zj_Vertex* other) const {
    int head = zj_detail::compareHead(this, other);
    // A non-negative head is the final answer (1 equal, 0 not); a negative head lets position and
    // one half decide.
    if (head >= 0) return head == 1;
    if (position != other->position) return false;
    return zj_detail::sameLink(oneHalf, other->oneHalf);
}

void zj_Vertex::Print() const {
    zj_printf("Vertex[%d] = {", getID());
    zj_printf("\tpos = (%g, %g, %g)", position.x, position.y, position.z);
    if (normalValid && normal)
        zj_printf("\tnorm = (%g, %g, %g)", normal->x, normal->y, normal->z);
    else
        zj_printf("\tnorm = (NULL)");
    if (oneHalf)
        zj_printf("\tpH = %d", oneHalf->getID());
    else
        zj_printf("\toneH = NULL");
    zj_putMessage("}");
}

bool zj_Vertex::Check() const {
    // The one half must start at this vertex; the message names the offending half's ID.
    if (oneHalf && oneHalf->getVertex() != this) {
        zj_reportError("zj_Vertex", "Check", 1,
                       zj_formatString("Vertex[%d] ... Half[%d] ERROR", getID(), oneHalf->getID()));
        return false;
    }
    return true;
}
