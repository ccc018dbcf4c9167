/*
 * Tags the object as a sphere, then builds its mesh.
 */
#include "shape/zj_Sphere.h"

#include "core/zj_BaseObject.h"

zj_Sphere::zj_Sphere(int divide, double radius) {
    setObjectType(ZJ_SPHERE);
    buildSphere(divide, radius);
}

zj_Sphere::~zj_Sphere() = default;
