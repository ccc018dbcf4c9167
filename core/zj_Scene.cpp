#include "core/zj_Scene.h"

#include <algorithm>

#include "core/detail/zj_GlobalStorage.h"
#include "core/zj_Shape.h"

namespace {

// Built and destroyed by SceneIDAllocatorInit.
zj_detail::GlobalStorage<zj_IDAllocator> allocatorStorage;

bool isLight(const zj_Model* model) {
    return model->getShape() && model->getShape()->getObjectType() == ZJ_LIGHT;
}

void removeFrom(std::vector<zj_Model*>& list, const zj_Model* model) {
    list.erase(std::remove(list.begin(), list.end(), model), list.end());
}

void moveToEnd(std::vector<zj_Model*>& list, zj_Model* model) {
    removeFrom(list, model);
    list.push_back(model);
}

}  // namespace

zj_IDAllocator& sceneIDAllocator = allocatorStorage.get();

zj_detail::SceneIDAllocatorInit::SceneIDAllocatorInit() { allocatorStorage.acquire(1); }

zj_detail::SceneIDAllocatorInit::~SceneIDAllocatorInit() { allocatorStorage.release(); }

// ---- zj_SceneBase ----

zj_SceneBase::zj_SceneBase()
    : zj_BaseObject(ZJ_SCENE_BASE), sceneID(sceneIDAllocator.allocate()), internalCamera(nullptr),
      camera(&internalCamera), projection(&perspective),
      perspective(zj_Perspective::kDefaultFovy, zj_Perspective::kDefaultNear, zj_Perspective::kDefaultFar),
      frustum(-10, 10, -10, 10, 1, 6000), ortho(-500, 500, -500, 500, 0, 10000) {}

zj_SceneBase::~zj_SceneBase() {
    modelList.clear();
    lightList.clear();
    overlayList.clear();
    sceneIDAllocator.release(sceneID);
}

void zj_SceneBase::addModel(zj_Model* model) {
    if (!model) return;
    moveToEnd(isLight(model) ? lightList : modelList, model);
}

void zj_SceneBase::addOverlayModel(zj_Model* model) {
    if (!model || isLight(model)) return;
    moveToEnd(overlayList, model);
}

void zj_SceneBase::removeModel(zj_Model* model) {
    removeFrom(lightList, model);
    removeFrom(modelList, model);
}

void zj_SceneBase::removeOverlayModel(zj_Model* model) { removeFrom(overlayList, model); }

void zj_SceneBase::clearModels() {
    lightList.clear();
    modelList.clear();
}

void zj_SceneBase::clearOverlayModels() { overlayList.clear(); }

void zj_SceneBase::clearAll() {
    clearModels();
    overlayList.clear();
    ++projectionStamp;
    camera = &internalCamera;
    projection = &perspective;
}

void zj_SceneBase::setCamera(zj_Model* model) { camera = model ? model : &internalCamera; }

void zj_SceneBase::setProjection(const zj_Projection* p) {
    if (!p) return;
    ++projectionStamp;
    // The mode picks the member; the object's real class says what may be read from it. A
    // frustum and an ortho hold the same six values, so either fills either member. Anything
    // smaller than its mode needs (a plain projection, a perspective given a clip-box mode)
    // changes nothing, and a clip box given the perspective mode is refused too: its values
    // are no field of view.
    const int kind = p->getKind();
    const bool clipBox = kind == ZJ_PROJECTION_FRUSTUM || kind == ZJ_PROJECTION_ORTHO;
    switch (p->getMode()) {
    case ZJ_PROJECTION_PERSPECTIVE:
        if (kind != ZJ_PROJECTION_PERSPECTIVE) return;
        perspective = *static_cast<const zj_Perspective*>(p);
        projection = &perspective;
        break;
    case ZJ_PROJECTION_FRUSTUM:
        if (!clipBox) return;
        frustum.setAll(*static_cast<const zj_ClipBox*>(p));
        projection = &frustum;
        break;
    case ZJ_PROJECTION_ORTHO:
        if (!clipBox) return;
        ortho.setAll(*static_cast<const zj_ClipBox*>(p));
        projection = &ortho;
        break;
    default: break;
    }
}

// ---- zj_Scene ----

zj_Scene::zj_Scene() { setObjectType(ZJ_SCENE); }

void zj_Scene::setBackgroundColor(float r, float g, float b) { backgroundColor.init(r, g, b, 1.0f); }
