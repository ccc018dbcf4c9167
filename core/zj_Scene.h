#pragma once

#include <vector>

#include "core/zj_BaseObject.h"
#include "core/zj_Color.h"
#include "core/zj_ErrorLog.h"
#include "core/zj_Fog.h"
#include "core/zj_IDAllocator.h"
#include "core/zj_Model.h"
#include "core/zj_Projection.h"

// What a window draws: model lists, a camera model and a projection. The lists do not own
// their models, keep insertion order and hold a model at most once; a model must outlive its
// presence in them. The drawing engine notices a new projection by getProjectionStamp and
// a different scene by getSceneID. Not copyable.
class zj_SceneBase : public zj_BaseObject {
public:
    zj_SceneBase();
    // Virtual so that a zj_Scene held by a base pointer is destroyed whole.
    virtual ~zj_SceneBase();
    zj_SceneBase(const zj_SceneBase&) = delete;
    zj_SceneBase& operator=(const zj_SceneBase&) = delete;

    // A model whose shape is a light goes to the light list, any other to the model list;
    // a model already there moves to the end. Null is ignored.
    void addModel(zj_Model* model);
    // Refuses null and light models; a model already there moves to the end.
    void addOverlayModel(zj_Model* model);
    // From the light list and the model list.
    void removeModel(zj_Model* model);
    void removeOverlayModel(zj_Model* model);
    void clearModels();  // light list and model list
    void clearOverlayModels();
    // Empties every list, raises the projection stamp, and selects the internal camera and
    // the perspective member (whose values stay).
    void clearAll();

    // Null selects the internal camera.
    void setCamera(zj_Model* model);
    zj_Model* getCamera() const { return camera; }

    const std::vector<zj_Model*>& getModelList() const { return modelList; }
    const std::vector<zj_Model*>& getLightList() const { return lightList; }
    const std::vector<zj_Model*>& getOverlayList() const { return overlayList; }
    int getSceneID() const { return sceneID; }

    // By the argument's mode (1 perspective, 2 frustum, 3 ortho) copies it into the scene's own
    // member of that mode and makes that member current; the validating setters apply to a
    // perspective. A frustum and an ortho serve either clip-box mode, since both hold the same
    // six values. A projection whose real class (see zj_Projection::getKind) is not one its
    // mode can be read from, and one of mode 0 or an unknown mode, changes nothing. Every
    // non-null argument raises the stamp.
    void setProjection(const zj_Projection* projection);
    // The current projection: one of the three members below.
    const zj_Projection* getProjection() const { return projection; }
    int getProjectionStamp() const { return projectionStamp; }
    const zj_Perspective& getPerspective() const { return perspective; }
    const zj_Frustum& getFrustum() const { return frustum; }
    const zj_Ortho& getOrtho() const { return ortho; }

private:
    std::vector<zj_Model*> modelList;
    std::vector<zj_Model*> lightList;
    std::vector<zj_Model*> overlayList;
    int sceneID;
    zj_Model internalCamera;
    zj_Model* camera;
    const zj_Projection* projection;
    zj_Perspective perspective;
    zj_Frustum frustum;
    zj_Ortho ortho;
    int projectionStamp = 0;
};

// A scene with fog, a background colour and a blending switch, applied by the engine only to
// a scene of this kind (type number 4).
class zj_Scene : public zj_SceneBase {
public:
    zj_Scene();

    void setBackgroundColor(const zj_Color& color) { backgroundColor = color; }
    // (r, g, b, 1), through the colour's range check.
    void setBackgroundColor(float r, float g, float b);
    void getBackgroundColor(zj_Color& out) const { out = backgroundColor; }
    const zj_Color& getBackgroundColor() const { return backgroundColor; }

    void setBlendFlag(bool on) { blendFlag = on ? 1 : 0; }
    bool getBlendFlag() const { return blendFlag != 0; }

    // The engine reads and clears the fog's change flag through this.
    zj_Fog& getFog() { return fog; }
    const zj_Fog& getFog() const { return fog; }

private:
    zj_Fog fog;
    zj_Color backgroundColor{0.0f, 0.0f, 0.0f};
    unsigned char blendFlag = 0;
};

// Scene IDs from 1; a destroyed scene's ID is the next one handed out. Construction order:
// like errorLog (see core/zj_ErrorLog.h) it is built by a counter object that every unit
// including this header holds, so it exists before any static scene and outlives all of them.
extern zj_IDAllocator& sceneIDAllocator;

namespace zj_detail {
struct SceneIDAllocatorInit {
    SceneIDAllocatorInit();
    ~SceneIDAllocatorInit();
};
static SceneIDAllocatorInit sceneIDAllocatorInit;
}  // namespace zj_detail
