#pragma once

#include "core/zj_Light.h"
#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "core/zj_Vector.h"
#include "shape/zj_Block.h"
#include "shape/zj_Sphere.h"

// The game's kind of scene: one parallel light at the origin in predefined material 35, a
// flat block in 18 and two smooth-shaded balls of one sphere (radius 50) in 13 and 22, added
// in that order, seen by the scene's camera from `cameraAt` towards the origin with y up.
// The test places the block and the balls.
struct BallScene {
    BallScene(double boxWidth, double boxHeight, double boxDepth, const zj_Vector& lightDirection,
              const zj_Vector& cameraAt)
        : box(boxWidth, boxHeight, boxDepth) {
        zj_initPredefinedMaterials();
        lightModel.setShape(&light);
        lightModel.setMaterial(zj_predefinedMaterials[35]);
        lightModel.glSetPosition(0, 0, 0);
        lightModel.glFocus(lightDirection.x, lightDirection.y, lightDirection.z);
        block.setShape(&box);
        block.setMaterial(zj_predefinedMaterials[18]);
        left.setShape(&sphere);
        left.setMaterial(zj_predefinedMaterials[13]);
        left.setSmoothShading(true);
        right.setShape(&sphere);
        right.setMaterial(zj_predefinedMaterials[22]);
        right.setSmoothShading(true);
        scene.setCamera(&camera);
        scene.addModel(&block);
        scene.addModel(&lightModel);
        scene.addModel(&left);
        scene.addModel(&right);
        camera.glSetPosition(cameraAt.x, cameraAt.y, cameraAt.z);
        camera.glFocus(0, 0, 0);
        camera.glUpvec(0, 1, 0);
    }

    zj_Model camera, lightModel, block, left, right;
    zj_Light light{0};
    zj_Block box;
    zj_Sphere sphere{4, 50.0};
    zj_Scene scene;
};
