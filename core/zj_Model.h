#pragma once

#include <memory>
#include <string>

#include "core/zj_Angle.h"
#include "core/zj_Color.h"
#include "core/zj_ErrorLog.h"
#include "core/zj_HVector.h"
#include "core/zj_Material.h"
#include "core/zj_Matrix.h"
#include "core/zj_MatrixAdmin.h"
#include "core/zj_Tree.h"
#include "core/zj_Vector.h"

class zj_Shape;

// Draw mode bits of a model, read by the drawers.
enum zj_DrawFlag {
    ZJ_DRAW_POINT = 1,
    ZJ_DRAW_LINE = 2,
    ZJ_DRAW_FACE = 4,
    ZJ_DRAW_BACK_FACE = 8,    // only together with ZJ_DRAW_FACE
    ZJ_DRAW_BOTH_FACES = 16,  // only together with ZJ_DRAW_FACE
};

// What the drawers colour a model with.
enum zj_MaterialSource {
    ZJ_MATERIAL_SOURCE_NONE = 0,
    ZJ_MATERIAL_SOURCE_MODEL = 1,    // the model's (effective) material and colours
    ZJ_MATERIAL_SOURCE_PALETTE = 2,  // the shape's palette
};

class zj_Model;

// The data object of a model's node in globalModelTree: which model the node stands for.
class zj_ModelTreeData {
public:
    zj_ModelTreeData() = default;
    virtual ~zj_ModelTreeData() = default;
    void setModel(zj_Model* m) { model = m; }
    zj_Model* getModel() const { return model; }

private:
    zj_Model* model = nullptr;
};

// A placed node of the scene: placement (parent frame), the shape it shows (not owned;
// models may share a shape), its own material and optional point and line colours, drawing
// options, a parent in the model hierarchy, a placement snapshot for interpolation, and a
// radius for interference tests.
//
// Hierarchy links live in globalModelTree: a model gets a node ("m<id>") the first time it
// takes part in a hierarchy operation; the node hangs under its parent's node, or under the
// root while the model has no parent. Destroying a model makes its children roots (they keep
// their local placement) and removes its node. Not copyable.
class zj_Model : public zj_MatrixAdmin {
public:
    explicit zj_Model(zj_Shape* shape = nullptr);
    virtual ~zj_Model();
    zj_Model(const zj_Model&) = delete;
    zj_Model& operator=(const zj_Model&) = delete;

    // Hooks of the drawing engine: after the model's transform, right after its shape, and
    // after the texture drawer bound `textureName`.
    virtual void preDraw() {}
    virtual void postDraw() {}
    virtual void afterTextureBind(int textureName) { (void)textureName; }

    // Null only clears the shape. A shape with the current shape's type number keeps the
    // draw mode; any other shape sets it from the type number (points, lines, faces or 0).
    void setShape(zj_Shape* shape);
    zj_Shape* getShape() const { return shape; }

    // Copies the material and marks it as set, so it overrides the ancestors'.
    void setMaterial(const zj_Material& m);
    zj_Material* getMaterial() { return &material; }
    const zj_Material* getMaterial() const { return &material; }
    // Only clears the mark; the material stays.
    void clearMaterial() { materialSet = 0; }
    bool isMaterialSet() const { return materialSet != 0; }
    // The material of the nearest model up the parent chain (this one first) whose material
    // is set; when none is, the topmost ancestor's own material.
    const zj_Material* getEffectiveMaterial() const;

    // The colour is made on first use as 0.2 grey, then set to (r, g, b, 1) (a refused
    // component is reported and leaves it as it was). The pointer form ignores null and the
    // colour's alpha.
    void setPointColor(float r, float g, float b);
    void setPointColor(const zj_Color* color);
    const zj_Color* getPointColor() const { return pointColor.get(); }
    // The own point colour or the nearest ancestor's; null when none has one.
    const zj_Color* getEffectivePointColor() const;
    void deletePointColor() { pointColor.reset(); }
    void setLineColor(float r, float g, float b);
    void setLineColor(const zj_Color* color);
    const zj_Color* getLineColor() const { return lineColor.get(); }
    const zj_Color* getEffectiveLineColor() const;
    void deleteLineColor() { lineColor.reset(); }

    void setDrawFlags(int flags) { drawMode = flags; }
    int getDrawFlags() const { return drawMode; }
    void setMaterialSource(int source) { materialSource = static_cast<unsigned char>(source); }
    int getMaterialSource() const { return materialSource; }
    // Sizes not above 1e-8 are ignored.
    void setPointSize(double size);
    double getPointSize() const { return pointSize; }
    void setLineWidth(double width);
    double getLineWidth() const { return lineWidth; }
    void setPickable(bool on) { pickable = on ? 1 : 0; }
    bool isPickable() const { return pickable != 0; }
    void setSmoothShading(bool on) { smoothShading = on ? 1 : 0; }
    bool getSmoothShading() const { return smoothShading != 0; }
    void setReverseOrder(bool on) { reverseOrder = on ? 1 : 0; }
    bool getReverseOrder() const { return reverseOrder != 0; }
    int getID() const { return modelID; }
    void setTagValue(int v) { tagValue = v; }
    int getTagValue() const { return tagValue; }

    // ---- hierarchy; `keep` keeps the world placement ----
    zj_Model* getParent() const { return parent; }
    bool isRegistered() const { return registered != 0; }
    // Gives the model its node under the root of globalModelTree (once).
    void registerInTree();
    // The node of globalModelTree whose data holds `model`; null if none.
    static zj_TreeNode* findTreeNode(const zj_Model* model);
    // Makes the model a root. Without keep its local placement becomes its world placement.
    void detachFromParent(bool keep);
    // Null parent: detachFromParent. Refused (false, nothing changed) when the new parent is
    // this model or one of its descendants. With keep the world placement stays.
    bool setParent(zj_Model* newParent, bool keep);
    // True for null; otherwise child->setParent(this, keep).
    bool addChild(zj_Model* child, bool keep);
    // False unless `child` is a child of this model.
    bool removeChild(zj_Model* child, bool keep);
    void removeAllChildren(bool keep);
    // Child iteration: null gives the first child; null after the last or for a non-child.
    zj_Model* nextChild(const zj_Model* previous) const;
    // Makes the children roots, detaches this model and deletes its node (the destructor's
    // first step; the model may be registered again later).
    void leaveTree();

    // ---- world placement, through the parent chain ----
    zj_Matrix getWorldMatrix() const;
    zj_Matrix getWorldInvMatrix() const;
    // Without the scales: the inverse of getWorldInvBaseMatrix.
    zj_Matrix getWorldBaseMatrix() const;
    zj_Matrix getWorldInvBaseMatrix() const;
    zj_Vector getWorldPosition() const;
    zj_Vector getWorldVec() const;
    zj_Vector getWorldUpvec() const;
    zj_Angle getWorldAngle() const;

    // ---- snapshot of the placement ----
    void takeSnapshot();
    bool hasSnapshot() const { return snapshotTaken != 0; }
    // Back to the snapshot's position and angle; false without a snapshot.
    bool restoreSnapshot();
    // Between snapshot (t near 0) and the current placement (t = 1): angle by spherical
    // interpolation, position linearly. False without a snapshot or unless
    // 1e-8 <= t <= 1.00000001.
    bool restoreSnapshot(double t);
    const zj_HVector& getSnapshotPosition() const { return snapshotPosition; }
    const zj_HVector& getSnapshotWorldPosition() const { return snapshotWorldPosition; }
    const zj_Angle& getSnapshotAngle() const { return snapshotAngle; }

    // ---- interference ----
    // Taken only when r > 0.
    void setBoundRadius(double r);
    double getBoundRadius() const { return boundRadius; }
    // The bounding spheres at both world positions overlap (touching counts). False for null.
    bool isOverlapping(const zj_Model* other) const;
    // Both models need snapshots: the spheres moving from the snapshot world positions to the
    // current ones meet somewhere on the whole line of the relative motion.
    bool isColliding(const zj_Model* other) const;
    // The line parameter of first contact of that motion (0 without snapshots or contact).
    double getContactTime(const zj_Model* other) const;

private:
    zj_TreeNode* ownNode() const;
    bool isAncestorOf(const zj_Model* model) const;
    void placeFrom(const zj_Matrix& m);

    zj_Material material;
    std::unique_ptr<zj_Color> pointColor;
    std::unique_ptr<zj_Color> lineColor;
    zj_Shape* shape = nullptr;
    zj_Model* parent = nullptr;
    unsigned char materialSet = 0;
    int drawMode = 0;
    unsigned char materialSource = ZJ_MATERIAL_SOURCE_MODEL;
    double pointSize = 1.0;
    double lineWidth = 1.0;
    unsigned char pickable = 0;
    unsigned char smoothShading = 0;
    unsigned char reverseOrder = 0;
    unsigned char registered = 0;
    int modelID;
    int tagValue = 0;
    zj_HVector snapshotPosition;
    zj_HVector snapshotWorldPosition;
    zj_Angle snapshotAngle;
    unsigned char snapshotTaken = 0;
    double boundRadius = 0.0;
    // Cache of the model's node; checked against the tree before each use.
    mutable zj_TreeNode* treeNode = nullptr;
};

// Prints globalModelTree through the tree's print routine.
void zj_printModelTree();

// The id the next model gets; 1 at program start (a constant, so ready before any static
// object is built).
extern int nextModelID;

// The process-wide model tree, root "modelTree". Construction order: like errorLog (see
// core/zj_ErrorLog.h) it is built by a counter object that every unit including this header
// holds, after the log's and the materials' counters, so it exists before any static model
// and outlives all of them.
extern zj_Tree& globalModelTree;

namespace zj_detail {
struct ModelTreeInit {
    ModelTreeInit();
    ~ModelTreeInit();
};
static ModelTreeInit modelTreeInit;
}  // namespace zj_detail
