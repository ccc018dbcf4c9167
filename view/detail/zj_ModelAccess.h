#pragma once

#include "core/zj_Color.h"
#include "core/zj_Light.h"
#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "core/zj_Shape.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_Point.h"

// How the drawers reach a model's shape and colours. Shapes are chosen by their object type
// number, as the drawers' tables say; the cast behind each choice is checked, so a shape
// whose number was set to another family's draws nothing instead of being misread.
namespace zj_detail {

inline zj_IndexFaceSet* faceSetOf(zj_Shape* shape) {
    if (!shape) return nullptr;
    switch (shape->getObjectType()) {
    case ZJ_RESERVED_10:
    case ZJ_SPHERE:
    case ZJ_BLOCK:
    case ZJ_RESERVED_14:
    case ZJ_RESERVED_15:
    case ZJ_INDEX_FACE_SET: return dynamic_cast<zj_IndexFaceSet*>(shape);
    default: return nullptr;
    }
}

inline zj_Point* pointSetOf(zj_Shape* shape) {
    if (!shape) return nullptr;
    int type = shape->getObjectType();
    return type == ZJ_POINT || type == ZJ_RESERVED_47 ? dynamic_cast<zj_Point*>(shape) : nullptr;
}

inline const zj_Light* lightOf(const zj_Shape* shape) {
    return shape && shape->getObjectType() == ZJ_LIGHT ? dynamic_cast<const zj_Light*>(shape) : nullptr;
}

// A full scene (ZJ_SCENE) gets blending, fog and background; anything else does not.
inline zj_Scene* fullSceneOf(zj_SceneBase* scene) {
    // Only zj_Scene stores ZJ_SCENE (the scene base has no virtual functions to check by).
    if (!scene || scene->getObjectType() != ZJ_SCENE) return nullptr;
    return static_cast<zj_Scene*>(scene);
}

inline const zj_Material* effectiveMaterial(zj_Model* model) { return model->getEffectiveMaterial(); }

// The model colour of points and lines: the effective colour, else the effective
// material's ambient colour.
inline const zj_Color* modelPointColor(zj_Model* model) {
    const zj_Color* color = model->getEffectivePointColor();
    return color ? color : effectiveMaterial(model)->getAmbient();
}
inline const zj_Color* modelLineColor(zj_Model* model) {
    const zj_Color* color = model->getEffectiveLineColor();
    return color ? color : effectiveMaterial(model)->getAmbient();
}

// Ambient colour of palette material 0 (the fallback material for an empty palette).
inline const zj_Color* paletteColor(const zj_Shape* shape) {
    return shape->getPaletteMaterial(0)->getAmbient();
}

// Routine choice of the point and line drawers by the model's material source m and the
// shape's palette mode s.
enum class Route { none, pick, perElement, palette, model };
inline Route chooseRoute(bool picking, int m, int s) {
    if (picking) return Route::pick;
    if (m == 2 && s == 2) return Route::perElement;
    if (m == 2 && s == 1) return Route::palette;
    if (m == 1) return Route::model;
    return Route::none;
}

// The routine for drawing a model's shape, by the table above; none when it has no shape.
inline Route chooseRoute(const zj_Model* model, bool picking) {
    const zj_Shape* shape = model->getShape();
    if (!shape) return Route::none;
    return chooseRoute(picking, model->getMaterialSource(), shape->getPaletteMode());
}

}  // namespace zj_detail
