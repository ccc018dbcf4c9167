/*
 * Implements the scene model: a placed shape with a material, optional point and line colours,
 * drawing options, a parent link mirrored in the process-wide model tree, a placement snapshot,
 * and bounding-sphere interference tests. Hierarchy calls register a model lazily under the tree
 * root and then move its node under the parent's node, keeping the parent pointer in step. ownNode
 * revalidates the cached node before each use. World placement, effective material and effective
 * colours all walk the parent chain. restoreSnapshot, isColliding and getContactTime do nothing
 * until takeSnapshot has been called on the models involved.
 */
#include "core/zj_Model.h"

#include <vector>

#include "core/detail/zj_GlobalStorage.h"
#include "core/zj_BoundingSphere.h"
#include "core/zj_Quaternion.h"
#include "core/zj_Shape.h"

// ---- process-wide objects ----

int nextModelID = 1;

namespace {

// Built and destroyed by ModelTreeInit.
zj_detail::GlobalStorage<zj_Tree> modelTreeStorage;

// Point sizes and line widths at or below this value are ignored.
constexpr double kTolerance = 1e-8;

// Null for a null node or a node without data. Any other node's data is taken to be a
// zj_ModelTreeData.
zj_Model* modelOf(const zj_TreeNode* node) {
    if (!node || !node->getData()) return nullptr;
    return static_cast<zj_ModelTreeData*>(node->getData())->getModel();
}

// Default draw mode for a shape's type number.
int drawModeFor(int objectType) {
    // Type numbers not listed give 0, so no draw bit is set.
    switch (objectType) {
    case ZJ_POINT: return ZJ_DRAW_POINT;
    case ZJ_RESERVED_7:
    case ZJ_RESERVED_8:
    case ZJ_RESERVED_13: return ZJ_DRAW_LINE;
    case ZJ_RESERVED_6:
    case ZJ_RESERVED_10:
    case ZJ_SPHERE:
    case ZJ_BLOCK:
    case ZJ_RESERVED_14:
    case ZJ_RESERVED_15:
    case ZJ_INDEX_FACE_SET:
    case ZJ_RESERVED_44: return ZJ_DRAW_FACE;
    default: return 0;
    }
}

// Drops w without dividing by it; callers pass w = 1 for points and w = 0 for directions.
zj_Vector xyz(const zj_HVector& h) { return zj_Vector(h.x, h.y, h.z); }

}  // namespace

// Binds to the storage slot; the tree itself is built when ModelTreeInit calls acquire.
zj_Tree& globalModelTree = modelTreeStorage.get();

zj_detail::ModelTreeInit::ModelTreeInit() { modelTreeStorage.acquire("modelTree"); }

zj_detail::ModelTreeInit::~ModelTreeInit() { modelTreeStorage.release(); }

void zj_printModelTree() { globalModelTree.print(); }

// ---- construction and shape ----

zj_Model::zj_Model(zj_Shape* newShape) : zj_MatrixAdmin(ZJ_MODEL), modelID(nextModelID++) {
    // shape is still null here, so sameKind is false and any non-null shape sets drawMode from its
    // type; a null shape leaves drawMode at 0.
    setShape(newShape);
}

// Children become roots and the node is deleted, so no tree data keeps pointing at this model.
zj_Model::~zj_Model() { leaveTree(); }

void zj_Model::setShape(zj_Shape* newShape) {
    if (!newShape) {
        shape = nullptr;
        return;
    }
    // With no previous shape this is false, so the first shape always sets drawMode. Replacing one
    // sphere with another sphere keeps flags set through setDrawFlags.
    const bool sameKind = shape && shape->getObjectType() == newShape->getObjectType();
    shape = newShape;
    if (!sameKind) drawMode = drawModeFor(newShape->getObjectType());
}

// ---- material and colours ----

void zj_Model::setMaterial(const zj_Material& m) {
    material = m;
    materialSet = 1;
}

const zj_Material* zj_Model::getEffectiveMaterial() const {
    const zj_Model* m = this;
    // Stops at the first ancestor with a set material. If none is set, it returns the topmost
    // ancestor's material even though that material is unmarked.
    for (;; m = m->parent) {
        if (m->materialSet) return &m->material;
        if (!m->parent) return &m->material;  // the topmost ancestor's own material
    }
}

namespace {

void setColorOf(std::unique_ptr<zj_Color>& slot, float r, float g, float b) {
    // The grey is created only when the slot is empty; init then overwrites it unless it refuses a
    // component.
    if (!slot) slot.reset(new zj_Color(0.2f, 0.2f, 0.2f));
    slot->init(r, g, b, 1.0f);
}

// r, g and b of a given colour (its a is not taken); none changes nothing.
void setColorOf(std::unique_ptr<zj_Color>& slot, const zj_Color* color) {
    if (color) setColorOf(slot, color->getR(), color->getG(), color->getB());
}

// The first colour that `own` finds along the parent chain, starting at m.
const zj_Color* inheritedColor(const zj_Model* m, const zj_Color* (zj_Model::*own)() const) {
    // The member pointer lets point and line colours share one walk; the model's own colour is
    // checked first.
    for (; m; m = m->getParent())
        if (const zj_Color* c = (m->*own)()) return c;
    return nullptr;
}

}  // namespace

void zj_Model::setPointColor(float r, float g, float b) { setColorOf(pointColor, r, g, b); }
void zj_Model::setPointColor(const zj_Color* color) { setColorOf(pointColor, color); }
const zj_Color* zj_Model::getEffectivePointColor() const {
    return inheritedColor(this, &zj_Model::getPointColor);
}

void zj_Model::setLineColor(float r, float g, float b) { setColorOf(lineColor, r, g, b); }
void zj_Model::setLineColor(const zj_Color* color) { setColorOf(lineColor, color); }
const zj_Color* zj_Model::getEffectiveLineColor() const {
    return inheritedColor(this, &zj_Model::getLineColor);
}

void zj_Model::setPointSize(double size) {
    // Zero and negative values also leave the previous size.
    if (size > kTolerance) pointSize = size;
}

void zj_Model::setLineWidth(double width) {
    if (width > kTolerance) lineWidth = width;
}

// ---- hierarchy ----

void zj_Model::registerInTree() {
    // The flag is set even when addNode returns null; ownNode then searches the tree on each use.
    if (registered) return;
    registered = 1;
    // Id 7 gives the node name "m7".
    zj_TreeNode* node = globalModelTree.addNode(globalModelTree.getRoot(),
                                                zj_formatString("m%u", static_cast<unsigned>(modelID)));
    if (node) {
        zj_ModelTreeData* data = new zj_ModelTreeData();
        data->setModel(this);
        node->setData(data, 1);
    }
    treeNode = node;
    // A new node hangs under the root, so the parent pointer must be null to match it.
    parent = nullptr;
}

zj_TreeNode* zj_Model::findTreeNode(const zj_Model* model) {
    if (!model) return nullptr;
    // Linear walk over every node; the root is skipped explicitly.
    for (zj_TreeNode* node = globalModelTree.nextNode(nullptr); node; node = globalModelTree.nextNode(node))
        if (node != globalModelTree.getRoot() && modelOf(node) == model) return node;
    return nullptr;
}

// The cached node is used only while the tree still holds it for this model; otherwise the
// tree is searched again (a node can vanish when someone resets or edits the tree).
zj_TreeNode* zj_Model::ownNode() const {
    if (!registered) return nullptr;
    // The node must still be in the tree and still map to this model.
    if (globalModelTree.containsNode(treeNode) && modelOf(treeNode) == this) return treeNode;
    treeNode = findTreeNode(this);
    return treeNode;
}

bool zj_Model::isAncestorOf(const zj_Model* model) const {
    // Starts at model itself, so a model counts as its own ancestor and setParent refuses it as
    // its own parent.
    for (const zj_Model* m = model; m; m = m->parent)
        if (m == this) return true;
    return false;
}

// Takes the placement from a matrix: its origin, its -z and its +y.
void zj_Model::placeFrom(const zj_Matrix& m) {
    // w = 1 takes the translation; the w = 0 vectors below ignore it.
    const zj_HVector position = m * zj_HVector(zj_Vector(0, 0, 0), 1);
    const zj_HVector direction = m * zj_HVector(zj_Vector(0, 0, -1), 0);
    const zj_HVector up = m * zj_HVector(zj_Vector(0, 1, 0), 0);
    glSetPosition(xyz(position));
    glVec(xyz(direction));
    glUpvec(xyz(up));
}

void zj_Model::detachFromParent(bool keep) {
    registerInTree();
    if (!parent) return;
    // The world matrix is taken while parent is still set. Clearing parent first would give only
    // the local matrix.
    if (zj_TreeNode* node = ownNode()) globalModelTree.moveNode(globalModelTree.getRoot(), node);
    if (keep) placeFrom(getWorldMatrix());
    parent = nullptr;
}

bool zj_Model::setParent(zj_Model* newParent, bool keep) {
    // A move that would make a cycle is refused before anything is touched.
    if (newParent && isAncestorOf(newParent)) return false;
    registerInTree();
    if (!newParent) {
        detachFromParent(keep);
        return true;
    }
    // After this the model is a root, so with keep its own matrix already holds its world
    // placement.
    if (parent) detachFromParent(keep);
    newParent->registerInTree();
    zj_TreeNode* node = ownNode();
    zj_TreeNode* parentNode = newParent->ownNode();
    // Returning false here leaves the detach above in effect.
    if (!node || !parentNode) return false;
    if (!globalModelTree.moveNode(parentNode, node)) return false;
    parent = newParent;
    // Local = parent's world inverse * world. A parent at world x = 5 and a model at world x = 7
    // give local x = 2.
    if (keep) placeFrom(newParent->getWorldInvMatrix() * getMatrix());
    return true;
}

bool zj_Model::addChild(zj_Model* child, bool keep) {
    // A null child counts as success.
    if (!child) return true;
    return child->setParent(this, keep);
}

bool zj_Model::removeChild(zj_Model* child, bool keep) {
    if (!child || child->parent != this) return false;
    zj_TreeNode* node = child->ownNode();
    if (!node || !modelOf(node)) return false;
    child->detachFromParent(keep);
    return true;
}

void zj_Model::removeAllChildren(bool keep) {
    zj_TreeNode* node = ownNode();
    if (!node) return;
    // Detaching moves nodes, so the children are collected first.
    const std::vector<zj_TreeNode*> children = node->getChildren();
    for (zj_TreeNode* childNode : children) {
        zj_Model* child = modelOf(childNode);
        // A child node without a model ends the loop, so the remaining children stay attached.
        if (!child) return;
        child->detachFromParent(keep);
    }
}

zj_Model* zj_Model::nextChild(const zj_Model* previous) const {
    zj_TreeNode* node = ownNode();
    if (!node) return nullptr;
    // Passing null to the node's nextChild gives the first child node.
    if (!previous) return modelOf(node->nextChild(nullptr));
    const zj_TreeNode* previousNode = previous->ownNode();
    if (!previousNode) return nullptr;
    return modelOf(node->nextChild(previousNode));
}

void zj_Model::leaveTree() {
    if (!registered) return;
    // Without keep, the children keep their local placement as their new world placement.
    removeAllChildren(false);
    detachFromParent(false);
    // By now the node has no children left.
    if (zj_TreeNode* node = ownNode()) globalModelTree.deleteNode(node);
    treeNode = nullptr;
    registered = 0;
}

// ---- world placement ----

zj_Matrix zj_Model::getWorldMatrix() const {
    // Recursion depth equals the chain length; setParent refuses cycles, so it ends.
    if (!parent) return getMatrix();
    return parent->getWorldMatrix() * getMatrix();
}

zj_Matrix zj_Model::getWorldInvMatrix() const {
    if (!parent) return getInvMatrix();
    // The order is reversed because (P * L)^-1 = L^-1 * P^-1.
    return getInvMatrix() * parent->getWorldInvMatrix();
}

zj_Matrix zj_Model::getWorldBaseMatrix() const {
    // Same as getWorldMatrix but built from the unscaled matrices.
    const zj_Matrix own(getUnscaledMatrix());
    if (!parent) return own;
    return parent->getWorldBaseMatrix() * own;
}

zj_Matrix zj_Model::getWorldInvBaseMatrix() const {
    const zj_Matrix own(getUnscaledInverse());
    if (!parent) return own;
    return own * parent->getWorldInvBaseMatrix();
}

zj_Vector zj_Model::getWorldPosition() const {
    if (!parent) return getPosition();
    // The local position is a point in the parent frame (w = 1); the vectors below are directions
    // (w = 0).
    return xyz(parent->getWorldMatrix() * zj_HVector(getPosition(), 1));
}

zj_Vector zj_Model::getWorldVec() const {
    if (!parent) return getVec();
    return xyz(parent->getWorldMatrix() * zj_HVector(getVec(), 0));
}

zj_Vector zj_Model::getWorldUpvec() const {
    if (!parent) return getUpvec();
    return xyz(parent->getWorldMatrix() * zj_HVector(getUpvec(), 0));
}

zj_Angle zj_Model::getWorldAngle() const {
    if (!parent) return getAngle();
    zj_Angle angle;
    zj_HVector direction(getWorldVec(), 0);
    zj_HVector up(getWorldUpvec(), 0);
    // The world angle is rebuilt from the world direction and up vectors.
    vectorsToAngle(angle, direction, up);
    return angle;
}

// ---- snapshot ----

void zj_Model::takeSnapshot() {
    snapshotPosition = zj_HVector(getPosition(), 1);
    // The world position is stored for sweptSphere; the local one is used by restoreSnapshot.
    snapshotWorldPosition = zj_HVector(getWorldPosition(), 1);
    snapshotAngle = getAngle();
    snapshotTaken = 1;
}

bool zj_Model::restoreSnapshot() {
    if (!snapshotTaken) return false;
    // Only local angle and position are set; the parent link is unchanged.
    glAngle(snapshotAngle);
    glSetPosition(xyz(snapshotPosition));
    return true;
}

bool zj_Model::restoreSnapshot(double t) {
    if (!snapshotTaken) return false;
    // t = 0 is refused; the top bound allows slight overshoot past 1.
    if (!(t >= 1e-8 && t <= 1.00000001)) return false;
    zj_Quaternion from;
    from.setAngle(snapshotAngle);
    zj_Quaternion to;
    to.setAngle(getAngle());
    const zj_Quaternion between = zj_slerp(from, to, t);
    const zj_Angle angle = between.getAngle();
    const zj_Vector now = getPosition();
    // A snapshot at x = 0, a current position at x = 4 and t = 0.25 give x = 1.
    const zj_Vector position((1 - t) * snapshotPosition.x + t * now.x,
                             (1 - t) * snapshotPosition.y + t * now.y,
                             (1 - t) * snapshotPosition.z + t * now.z);
    glAngle(angle);
    glSetPosition(position);
    return true;
}

// ---- interference ----

void zj_Model::setBoundRadius(double r) {
    // Zero and negative radii are ignored; the radius starts at 0.
    if (r > 0.0) boundRadius = r;
}

namespace {

// A sphere at the current world position.
zj_BoundingSphere staticSphere(const zj_Model& m) {
    zj_BoundingSphere s;
    s.setRadius(m.getBoundRadius());
    s.setCenter(m.getWorldPosition());
    return s;
}

// A sphere moving from the snapshot world position to the current world position.
zj_BoundingSphere sweptSphere(const zj_Model& m) {
    zj_BoundingSphere s;
    s.setRadius(m.getBoundRadius());
    s.setCenter(xyz(m.getSnapshotWorldPosition()));
    s.setEndCenter(m.getWorldPosition());
    return s;
}

}  // namespace

bool zj_Model::isOverlapping(const zj_Model* other) const {
    if (!other) return false;
    return staticSphere(*this).isOverlapping(staticSphere(*other));
}

bool zj_Model::isColliding(const zj_Model* other) const {
    // Both models need a snapshot, otherwise there is no motion to sweep.
    if (!other || !snapshotTaken || !other->snapshotTaken) return false;
    return sweptSphere(*this).isSweptOverlapping(sweptSphere(*other));
}

double zj_Model::getContactTime(const zj_Model* other) const {
    // 0 is also the result when there is no contact, so it does not tell the two cases apart.
    if (!other || !snapshotTaken || !other->snapshotTaken) return 0.0;
    return sweptSphere(*this).getContactTime(sweptSphere(*other));
}
