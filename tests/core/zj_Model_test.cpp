/*
 * Exercises zj_Model end to end: a new model's draw mode is chosen from its shape's type number;
 * ids come from a shared counter; material and colour lookups walk up the parents; parent and
 * child links are mirrored by nodes in globalModelTree; world matrices are composed through scaled
 * parents; snapshots restore or interpolate a placement; bounding spheres are tested for overlap
 * and for contact along a swept line. Two models at namespace scope are linked during static
 * initialisation, so the tree must work before main and during exit. Each test builds its own
 * models on the stack. A destroyed model's node leaves the tree, so node counts are compared with
 * a count taken at the start of the test.
 */
#include "core/zj_Model.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/zj_Light.h"
#include "core/zj_Shape.h"
#include "tests/core/LogCapture.h"
#include "tests/zj_ExpectNear.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A shape of any type number: the model reads nothing but the number.
class NumberedShape : public zj_Shape {
public:
    // setMatAdmin runs in the constructor body, after palette has been constructed, so the shape
    // holds the address of a live member for as long as the shape itself exists.
    explicit NumberedShape(int number) : zj_Shape(number) { setMatAdmin(&palette); }
    zj_MatAdmin palette;
};

// Wraps the shared vector check with a default tolerance of 1e-9, which is used for every position
// and direction in this file.
void expectNear(const zj_Vector& v, double x, double y, double z, double eps = 1e-9) {
    zjtest::expectVec(v, x, y, z, eps);
}

// Compares all sixteen entries against the identity; the streamed row and column identify the
// failing entry.
void expectIdentity(const zj_OrthoMatrix& m, double eps = 1e-9) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m[r][c], r == c ? 1.0 : 0.0, eps) << r << c;
}

// Returns null for a model that has not yet taken part in any hierarchy operation, as
// ConstructionDefaultsAndIds shows, so callers that dereference it first assert non-null or have
// already linked the model.
zj_TreeNode* nodeOf(const zj_Model& m) { return zj_Model::findTreeNode(&m); }

// Models at namespace scope take part in the hierarchy before main runs and are destroyed
// after it returns; the tree must be there on both ends (the sanitizer build checks the exit).
zj_Model staticParent;
zj_Model staticChild;
// setParent runs during dynamic initialisation of this translation unit, so the shared tree must
// already be usable; the result is stored for the first test to check.
const bool staticLinked = staticChild.setParent(&staticParent, false);

}  // namespace

TEST(ZjModel, StaticModelsUseTheTreeBeforeMain) {
    EXPECT_TRUE(staticLinked);
    EXPECT_EQ(staticChild.getParent(), &staticParent);
    ASSERT_NE(nodeOf(staticChild), nullptr);
    EXPECT_EQ(nodeOf(staticChild)->getParent(), nodeOf(staticParent));
}

// ---- shape and draw mode ----

struct DrawModeCase {
    int number;
    int mode;
};
// Each type number is paired with the draw mode a new model picks for it: points, lines or faces,
// or 0 for lights, textures, the plain shape number and the unknown number 100.
const DrawModeCase kDrawModes[] = {
    {ZJ_POINT, ZJ_DRAW_POINT},
    {ZJ_RESERVED_7, ZJ_DRAW_LINE},
    {ZJ_RESERVED_8, ZJ_DRAW_LINE},
    {ZJ_RESERVED_13, ZJ_DRAW_LINE},
    {ZJ_RESERVED_6, ZJ_DRAW_FACE},
    {ZJ_RESERVED_10, ZJ_DRAW_FACE},
    {ZJ_SPHERE, ZJ_DRAW_FACE},
    {ZJ_BLOCK, ZJ_DRAW_FACE},
    {ZJ_RESERVED_14, ZJ_DRAW_FACE},
    {ZJ_RESERVED_15, ZJ_DRAW_FACE},
    {ZJ_INDEX_FACE_SET, ZJ_DRAW_FACE},
    {ZJ_RESERVED_44, ZJ_DRAW_FACE},
    {ZJ_LIGHT, 0},
    {ZJ_RECT_TEXTURE, 0},
    {ZJ_IFS_TEXTURE, 0},
    {ZJ_RESERVED_47, 0},
    {ZJ_SHAPE, 0},
    {100, 0},
};

TEST(ZjModel, DefaultDrawModeFollowsTheShapeNumber) {
    for (const DrawModeCase& c : kDrawModes) {
        SCOPED_TRACE(c.number);
        // A fresh shape and model on each pass, so no mode from an earlier row can carry over.
        NumberedShape shape(c.number);
        zj_Model model(&shape);
        EXPECT_EQ(model.getShape(), &shape);
        EXPECT_EQ(model.getDrawFlags(), c.mode);
    }
}

// The mode is recomputed only when the new shape's number differs from the old one's; a null shape
// clears the pointer and leaves the mode alone.
TEST(ZjModel, SameShapeNumberOrNullShapeKeepsTheDrawMode) {
    NumberedShape block(ZJ_BLOCK), otherBlock(ZJ_BLOCK), sphere(ZJ_SPHERE), points(ZJ_POINT);
    zj_Model model(&block);
    // Block to sphere changes the number, but both map to faces, so the result is ZJ_DRAW_FACE
    // either way.
    model.setShape(&sphere);
    EXPECT_EQ(model.getDrawFlags(), ZJ_DRAW_FACE);
    model.setShape(&block);
    model.setDrawFlags(ZJ_DRAW_LINE);
    model.setShape(&otherBlock);  // same number: kept
    EXPECT_EQ(model.getDrawFlags(), ZJ_DRAW_LINE);
    model.setShape(nullptr);  // cleared, mode kept
    EXPECT_EQ(model.getShape(), nullptr);
    EXPECT_EQ(model.getDrawFlags(), ZJ_DRAW_LINE);
    // After the null shape, a shape with a new number still resets the mode, so a null in between
    // does not block the reset.
    model.setShape(&points);
    EXPECT_EQ(model.getDrawFlags(), ZJ_DRAW_POINT);

    // A real light yields 0, matching the ZJ_LIGHT row of the table.
    zj_Light light(ZJ_LIGHT_PARALLEL);
    zj_Model lamp(&light);
    EXPECT_EQ(lamp.getDrawFlags(), 0);
}

TEST(ZjModel, ConstructionDefaultsAndIds) {
    zj_Model a, b;
    EXPECT_EQ(a.getObjectType(), ZJ_MODEL);
    // Ids are handed out consecutively, and the global counter nextModelID already holds the id
    // after b's.
    EXPECT_EQ(b.getID(), a.getID() + 1);
    EXPECT_EQ(nextModelID, b.getID() + 1);
    EXPECT_EQ(a.getMaterialSource(), ZJ_MATERIAL_SOURCE_MODEL);
    EXPECT_EQ(a.getDrawFlags(), 0);
    EXPECT_DOUBLE_EQ(a.getPointSize(), 1.0);
    EXPECT_DOUBLE_EQ(a.getLineWidth(), 1.0);
    EXPECT_FALSE(a.isPickable());
    EXPECT_FALSE(a.getSmoothShading());
    EXPECT_FALSE(a.getReverseOrder());
    EXPECT_FALSE(a.isRegistered());
    EXPECT_FALSE(a.hasSnapshot());
    EXPECT_EQ(a.getParent(), nullptr);
    EXPECT_EQ(nodeOf(a), nullptr);  // no node until a hierarchy operation
    EXPECT_TRUE(*a.getMaterial() == zj_Material());

    a.setPointSize(1e-8);  // not above the tolerance: ignored
    // A negative width is dropped as well, so neither setter stores a value at or below the
    // tolerance.
    a.setLineWidth(-2);
    EXPECT_DOUBLE_EQ(a.getPointSize(), 1.0);
    EXPECT_DOUBLE_EQ(a.getLineWidth(), 1.0);
    a.setPointSize(3);
    a.setLineWidth(2.5);
    EXPECT_DOUBLE_EQ(a.getPointSize(), 3.0);
    EXPECT_DOUBLE_EQ(a.getLineWidth(), 2.5);
    a.setTagValue(42);
    EXPECT_EQ(a.getTagValue(), 42);
}

// ---- material and colours ----

TEST(ZjModel, EffectiveMaterialWalksUpToTheFirstSetMaterial) {
    zj_Model root, parent, child;
    zj_Material rootOwn;
    rootOwn.setDiffuse(0.0f, 0.0f, 1.0f);
    *root.getMaterial() = rootOwn;  // changed, but not marked as set
    ASSERT_TRUE(parent.setParent(&root, false));
    ASSERT_TRUE(child.setParent(&parent, false));

    zj_Material red;
    red.setDiffuse(1.0f, 0.0f, 0.0f);
    // setMaterial marks the material as set, and the child's lookup stops at the first ancestor
    // marked that way.
    parent.setMaterial(red);
    EXPECT_TRUE(parent.isMaterialSet());
    EXPECT_EQ(child.getEffectiveMaterial(), parent.getMaterial());

    parent.clearMaterial();  // the topmost ancestor's own material, set or not
    EXPECT_EQ(child.getEffectiveMaterial(), root.getMaterial());
    // Compared by value as well as by address, to show that root's unmarked edit is what the child
    // sees.
    EXPECT_TRUE(*child.getEffectiveMaterial() == rootOwn);

    child.setMaterial(red);
    EXPECT_EQ(child.getEffectiveMaterial(), child.getMaterial());
}

TEST(ZjModel, PointAndLineColoursAreMadeOnFirstUseAndInherited) {
    zj_Model parent, child;
    ASSERT_TRUE(child.setParent(&parent, false));
    // Neither model has a point colour, so the lookup reaches the top of the chain and returns
    // null.
    EXPECT_EQ(child.getEffectivePointColor(), nullptr);

    LogCapture log;
    parent.setPointColor(2.0f, 0.0f, 0.0f);  // refused: the new colour stays grey
    ASSERT_NE(parent.getPointColor(), nullptr);
    EXPECT_TRUE(*parent.getPointColor() == zj_Color(0.2f, 0.2f, 0.2f));
    // The refusal is reported through the log, even though a grey colour object was still created.
    EXPECT_NE(log.take(), "");
    parent.setPointColor(1.0f, 0.5f, 0.0f);
    EXPECT_EQ(child.getEffectivePointColor(), parent.getPointColor());

    zj_Color translucent(0.0f, 1.0f, 0.0f);
    translucent.setA(0.25f);
    child.setLineColor(&translucent);  // the alpha is not taken
    EXPECT_TRUE(*child.getLineColor() == zj_Color(0.0f, 1.0f, 0.0f));
    // Passing null leaves the existing line colour in place instead of removing it.
    child.setLineColor(nullptr);
    EXPECT_TRUE(*child.getEffectiveLineColor() == zj_Color(0.0f, 1.0f, 0.0f));
    // The parent has no line colour and no ancestor, so it does not see its child's colour.
    EXPECT_EQ(parent.getEffectiveLineColor(), nullptr);

    child.setPointColor(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(child.getEffectivePointColor(), child.getPointColor());
    // Deleting the child's own colour makes the lookup fall through to the parent's again.
    child.deletePointColor();
    EXPECT_EQ(child.getEffectivePointColor(), parent.getPointColor());
    child.deleteLineColor();
    EXPECT_EQ(child.getEffectiveLineColor(), nullptr);
}

// ---- hierarchy ----

TEST(ZjModel, ParentingWithoutKeepTakesTheLocalPlacementIntoTheParentFrame) {
    zj_Model parent, child;
    parent.glSetPosition(10, 0, 0);
    // With keep false, the local position (0, 0, 0) is kept as given, so the world position
    // becomes the parent's (10, 0, 0).
    ASSERT_TRUE(child.setParent(&parent, false));
    EXPECT_EQ(child.getParent(), &parent);
    expectNear(child.getPosition(), 0, 0, 0);
    expectNear(child.getWorldPosition(), 10, 0, 0);
}

TEST(ZjModel, ParentingWithKeepKeepsTheWorldPlacement) {
    zj_Model parent, child;
    parent.glSetPosition(10, 0, 0);
    // A head of pi/2 turns the parent to look along +x.
    parent.glAngle(kPi / 2, 0, 0);
    child.glSetPosition(0, 0, -5);
    // With keep true, the local placement is recomputed so that the world position and direction
    // stay where they were.
    ASSERT_TRUE(child.setParent(&parent, true));
    expectNear(child.getWorldPosition(), 0, 0, -5);
    expectNear(child.getWorldVec(), 0, 0, -1);
    expectNear(child.getWorldUpvec(), 0, 1, 0);
    // In the frame of a parent looking along +x: 5 to its left and 10 behind it.
    expectNear(child.getPosition(), -5, 0, 10);
    // The default direction (0, 0, -1), seen from a parent that looks along +x, becomes (-1, 0,
    // 0).
    expectNear(child.getVec(), -1, 0, 0);

    // Detaching with keep takes the parent's frame out again, so the local values return to the
    // world ones.
    child.detachFromParent(true);
    EXPECT_EQ(child.getParent(), nullptr);
    expectNear(child.getPosition(), 0, 0, -5);
    expectNear(child.getVec(), 0, 0, -1);
}

TEST(ZjModel, DetachWithoutKeepTurnsTheLocalPlacementIntoTheWorldOne) {
    zj_Model parent, child;
    parent.glSetPosition(10, 0, 0);
    ASSERT_TRUE(child.setParent(&parent, true));
    // With keep true, the child is placed at -10 in the parent's frame, so its world position
    // stays at the origin.
    expectNear(child.getPosition(), -10, 0, 0);
    // Without keep, the local -10 becomes the world position, so the child moves by the parent's
    // offset.
    child.detachFromParent(false);
    expectNear(child.getWorldPosition(), -10, 0, 0);
    // The node is moved under the tree root, not removed.
    EXPECT_EQ(nodeOf(child)->getParent(), globalModelTree.getRoot());
}

TEST(ZjModel, RefusedCycleChangesNothing) {
    zj_Model grand, parent, child;
    grand.glSetPosition(1, 2, 3);
    ASSERT_TRUE(parent.setParent(&grand, false));
    ASSERT_TRUE(child.setParent(&parent, false));
    zj_TreeNode* grandNode = nodeOf(grand);
    const zj_Vector before = grand.getPosition();

    // Moving parent first makes it visible below that the refused keep-placement calls leave its
    // position at 7.
    parent.glSetPosition(0, 0, 7);
    // child is below grand, so putting grand under child would close a loop; grand under itself is
    // refused too.
    EXPECT_FALSE(grand.setParent(&child, true));
    EXPECT_FALSE(grand.setParent(&grand, true));
    // The same loop asked for from the parent's side through addChild is refused in the same way.
    EXPECT_FALSE(child.addChild(&grand, false));
    // A parented model asked to move under its own child keeps its parent and placement.
    EXPECT_FALSE(parent.setParent(&child, true));
    EXPECT_FALSE(parent.setParent(&child, false));
    expectNear(parent.getPosition(), 0, 0, 7);
    EXPECT_EQ(grand.getParent(), nullptr);
    EXPECT_EQ(parent.getParent(), &grand);
    EXPECT_EQ(child.getParent(), &parent);
    // The tree nodes still mirror the model links after all the refusals.
    EXPECT_EQ(grandNode->getParent(), globalModelTree.getRoot());
    EXPECT_EQ(nodeOf(parent)->getParent(), grandNode);
    EXPECT_EQ(nodeOf(child)->getParent(), nodeOf(parent));
    expectNear(grand.getPosition(), before.x, before.y, before.z);

    // A model that is not yet registered is not registered by a refused call either.
    zj_Model loner;
    // A refused self-parenting call must not create a tree node as a side effect.
    EXPECT_FALSE(loner.setParent(&loner, false));
    EXPECT_FALSE(loner.isRegistered());
}

TEST(ZjModel, TreeNodesAreNamedAfterTheIdAndMirrorTheParents) {
    zj_Model parent, a, b;
    EXPECT_TRUE(parent.addChild(&a, false));
    EXPECT_TRUE(parent.addChild(&b, false));
    // A null child is accepted and reported as success, and it adds no node.
    EXPECT_TRUE(parent.addChild(nullptr, false));
    zj_TreeNode* pn = nodeOf(parent);
    ASSERT_NE(pn, nullptr);
    // Node names are "m" followed by the decimal id.
    EXPECT_EQ(pn->getName(), "m" + std::to_string(parent.getID()));
    EXPECT_EQ(pn->getParent(), globalModelTree.getRoot());
    EXPECT_EQ(nodeOf(a)->getParent(), pn);
    EXPECT_EQ(nodeOf(a)->getName(), "m" + std::to_string(a.getID()));
    // The node's data points back to its model; the cast is needed because getData returns the
    // generic data type.
    EXPECT_EQ(static_cast<zj_ModelTreeData*>(nodeOf(a)->getData())->getModel(), &a);

    // nextChild(nullptr) gives the first child and nextChild(c) the sibling after c; the last
    // child, or a model that is not a child, gives null.
    EXPECT_EQ(parent.nextChild(nullptr), &a);
    EXPECT_EQ(parent.nextChild(&a), &b);
    EXPECT_EQ(parent.nextChild(&b), nullptr);
    EXPECT_EQ(parent.nextChild(&parent), nullptr);

    zj_Model stranger;
    // Removing a model that is not a child, or null, fails and changes nothing.
    EXPECT_FALSE(parent.removeChild(&stranger, false));
    EXPECT_FALSE(parent.removeChild(nullptr, false));
    EXPECT_TRUE(parent.removeChild(&a, false));
    EXPECT_EQ(a.getParent(), nullptr);
    EXPECT_EQ(parent.nextChild(nullptr), &b);

    // removeAllChildren empties the parent's node and moves each child's node under the tree root.
    parent.removeAllChildren(false);
    EXPECT_EQ(b.getParent(), nullptr);
    EXPECT_EQ(pn->getChildCount(), 0);
    EXPECT_EQ(nodeOf(b)->getParent(), globalModelTree.getRoot());
}

TEST(ZjModel, ChildrenBecomeRootsWhenTheParentIsDestroyed) {
    // The count is taken here so that nodes left over from static models or earlier tests do not
    // matter.
    const int nodesBefore = globalModelTree.getNodeCount();
    zj_Model child;
    {
        zj_Model parent;
        parent.glSetPosition(10, 0, 0);
        ASSERT_TRUE(child.setParent(&parent, false));
        child.glSetPosition(1, 0, 0);
        expectNear(child.getWorldPosition(), 11, 0, 0);
        // Both models now have nodes, hence two more than at the start.
        EXPECT_EQ(globalModelTree.getNodeCount(), nodesBefore + 2);
    }
    EXPECT_EQ(child.getParent(), nullptr);
    expectNear(child.getWorldPosition(), 1, 0, 0);  // the local placement stays
    EXPECT_EQ(nodeOf(child)->getParent(), globalModelTree.getRoot());
    // Only the parent's node is gone; the child's node stays, moved under the root.
    EXPECT_EQ(globalModelTree.getNodeCount(), nodesBefore + 1);
}

TEST(ZjModel, PrintModelTreeShowsTheNodes) {
    zj_Model parent, child;
    ASSERT_TRUE(child.setParent(&parent, false));
    LogCapture log;
    zj_printModelTree();
    const std::string text = log.take();
    const std::string parentLine = "\t(m" + std::to_string(parent.getID()) + ", ";
    const std::string childLine = "\t\t(m" + std::to_string(child.getID()) + ", ";
    // An rfind at position 0 checks that the text starts with the tree's header.
    EXPECT_EQ(text.rfind("(modelTree, ", 0), 0u) << text;
    // Each level of depth adds one tab, so the child line has one tab more than the parent's.
    EXPECT_NE(text.find(parentLine), std::string::npos) << text;
    EXPECT_NE(text.find(childLine), std::string::npos) << text;
}

// ---- world placement ----

class TwoLevels : public testing::Test {
protected:
    // Placements are set before linking and then linked with keep false, so the local values stay
    // as given and only the world values depend on the parent chain.
    void SetUp() override {
        root.glSetPosition(10, 0, 0);
        root.glAngle(kPi / 2, 0, 0);  // looks along +x
        // Scales of 2 on root and an uneven (1, 2, 0.5) on mid make the inverse and base matrices
        // differ from plain transposes.
        root.setScale(2);
        mid.glSetPosition(0, 0, -3);
        mid.glAngle(0, 0.3, 0);
        mid.setScale(1, 2, 0.5);
        leaf.glSetPosition(1, 1, 1);
        leaf.glAngle(-0.4, 0.2, 0.1);
        ASSERT_TRUE(mid.setParent(&root, false));
        ASSERT_TRUE(leaf.setParent(&mid, false));
    }
    zj_Model root, mid, leaf;
};

TEST_F(TwoLevels, WorldMatricesAndTheirInversesAgree) {
    expectIdentity(leaf.getWorldMatrix() * leaf.getWorldInvMatrix());
    expectIdentity(leaf.getWorldBaseMatrix() * leaf.getWorldInvBaseMatrix());
    expectIdentity(leaf.getWorldInvBaseMatrix() * leaf.getWorldBaseMatrix());
    // The world matrix is the product of the local matrices with the parent on the left.
    const zj_Matrix expected = root.getMatrix() * mid.getMatrix() * leaf.getMatrix();
    const zj_Matrix world = leaf.getWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(world[r][c], expected[r][c], 1e-9);
}

TEST_F(TwoLevels, WorldPositionGoesThroughTheScaledParents) {
    // mid sits 3 ahead of root in root's frame, scaled by 2: 6 along +x from (10, 0, 0).
    expectNear(mid.getWorldPosition(), 16, 0, 0);
    // The world position equals the world matrix applied to the local origin with w = 1.
    const zj_HVector viaMatrix = leaf.getWorldMatrix() * zj_HVector(zj_Vector(0, 0, 0), 1);
    expectNear(leaf.getWorldPosition(), viaMatrix.x, viaMatrix.y, viaMatrix.z);

    // The world direction of root's child with no turn of its own is root's direction.
    zj_Model straight;
    ASSERT_TRUE(straight.setParent(&root, false));
    const zj_Vector vec = straight.getWorldVec();
    // root's scale of 2 can lengthen the world vector, so x is divided by the length before
    // comparing it with 1.
    EXPECT_NEAR(vec.x / std::sqrt(vec.x * vec.x + vec.y * vec.y + vec.z * vec.z), 1.0, 1e-9);
    // The world angle ignores scale, so it reports root's head of pi/2 with no pitch or bank.
    const zj_Angle angle = straight.getWorldAngle();
    EXPECT_NEAR(angle.head, kPi / 2, 1e-9);
    EXPECT_NEAR(angle.pitch, 0, 1e-9);
    EXPECT_NEAR(angle.bank, 0, 1e-9);
    EXPECT_NEAR(root.getWorldAngle().head, kPi / 2, 1e-12);
}

// ---- snapshot ----

struct SnapshotBound {
    const char* name;
    double t;
    bool ok;
};
// Only t from 1e-8 up to 1.00000001 is accepted; zero, negative values, values beyond and NaN are
// refused.
const SnapshotBound kSnapshotBounds[] = {
    {"0 is below 1e-8", 0.0, false},
    {"1e-8 is the smallest step", 1e-8, true},
    {"1.00000001 is the largest", 1.00000001, true},
    {"1.0000001 is beyond", 1.0000001, false},
    {"negative", -0.5, false},
    {"NaN", std::nan(""), false},
};

TEST(ZjModel, RestoreSnapshotAcceptsOnlyItsParameterRange) {
    for (const SnapshotBound& c : kSnapshotBounds) {
        SCOPED_TRACE(c.name);
        zj_Model m;
        // Both overloads fail while no snapshot has been taken.
        EXPECT_FALSE(m.restoreSnapshot(0.5));  // no snapshot yet
        EXPECT_FALSE(m.restoreSnapshot());
        m.takeSnapshot();
        m.glSetPosition(4, 0, 0);
        EXPECT_EQ(m.restoreSnapshot(c.t), c.ok);
        // A refused restore must leave the moved position at (4, 0, 0).
        if (!c.ok) expectNear(m.getPosition(), 4, 0, 0);
    }
}

TEST(ZjModel, RestoreSnapshotInterpolatesPositionAndAngle) {
    zj_Model m;
    m.glSetPosition(2, 0, 0);
    m.takeSnapshot();
    expectNear(m.getSnapshotPosition(), 2, 0, 0);
    // The snapshot position is stored as a point, with w equal to 1.
    EXPECT_DOUBLE_EQ(m.getSnapshotPosition().w, 1.0);
    m.glSetPosition(4, 2, 0);
    m.glAngle(1.0, 0, 0);
    // Halfway between (2, 0, 0) with head 0 and (4, 2, 0) with head 1 gives (3, 1, 0) and head
    // 0.5.
    ASSERT_TRUE(m.restoreSnapshot(0.5));
    expectNear(m.getPosition(), 3, 1, 0);
    EXPECT_NEAR(m.getAngle().head, 0.5, 1e-9);
    // The direction is rebuilt from the interpolated angle: a head of 0.5 turns (0, 0, -1) to (sin
    // 0.5, 0, -cos 0.5).
    expectNear(m.getVec(), std::sin(0.5), 0, -std::cos(0.5));

    // With no argument the snapshot is restored exactly.
    ASSERT_TRUE(m.restoreSnapshot());
    expectNear(m.getPosition(), 2, 0, 0);
    EXPECT_NEAR(m.getAngle().head, 0.0, 1e-12);
    expectNear(m.getVec(), 0, 0, -1);
}

// ---- interference ----

TEST(ZjModel, SpheresOverlapUpToExactlyTheRadiusSum) {
    // The radii sum to 100, so touching at a distance of exactly 100 counts as overlap, and
    // 100.000001 does not.
    zj_Model a, b;
    a.setBoundRadius(50);
    b.setBoundRadius(50);
    b.setBoundRadius(-1);  // ignored
    EXPECT_DOUBLE_EQ(b.getBoundRadius(), 50);
    b.glSetPosition(100, 0, 0);
    EXPECT_TRUE(a.isOverlapping(&b));
    b.glSetPosition(100.000001, 0, 0);
    EXPECT_FALSE(a.isOverlapping(&b));
    // A null partner gives false.
    EXPECT_FALSE(a.isOverlapping(nullptr));
}

TEST(ZjModel, CollisionTestsTheWholeLineOfTheRelativeMotion) {
    zj_Model a, b;
    a.setBoundRadius(1);
    b.setBoundRadius(1);
    EXPECT_FALSE(a.isColliding(&b));  // no snapshots
    // Without snapshots the contact time is 0.
    EXPECT_DOUBLE_EQ(a.getContactTime(&b), 0.0);

    // Moving apart on a common line: the line passes through, so they "collide".
    b.glSetPosition(5, 0, 0);
    a.takeSnapshot();
    b.takeSnapshot();
    b.glSetPosition(8, 0, 0);
    // a never moves, so only b's path from 5 to 8 matters; the position is snapshot + t × (current
    // − snapshot), here 5 + 3t.
    EXPECT_TRUE(a.isColliding(&b));
    // The smaller root lies behind the step: b at -2 (distance 2 on a's far side) at t = -7/3.
    EXPECT_NEAR(a.getContactTime(&b), -7.0 / 3.0, 1e-12);

    // Passing by 10 apart: no contact, and no NaN from the negative discriminant.
    b.glSetPosition(-5, 10, 0);
    b.takeSnapshot();
    b.glSetPosition(5, 10, 0);
    EXPECT_FALSE(a.isColliding(&b));
    const double t = a.getContactTime(&b);
    EXPECT_FALSE(std::isnan(t));
    // When no root exists, the contact time falls back to 0 as in the no-snapshot case.
    EXPECT_DOUBLE_EQ(t, 0.0);

    // Head-on: contact when the gap of 10 has closed to 2, at t = 0.8 of a 10-unit step.
    b.glSetPosition(10, 0, 0);
    b.takeSnapshot();
    b.glSetPosition(0, 0, 0);
    EXPECT_TRUE(a.isColliding(&b));
    EXPECT_NEAR(a.getContactTime(&b), 0.8, 1e-12);
    EXPECT_FALSE(a.isColliding(nullptr));
}
