#include "zj.h"

#include <gtest/gtest.h>

// The umbrella header must compile on its own and give a user the toolkit's main road.
TEST(ZjUmbrellaHeader, BuildsAPlacedSphereModel) {
    zj_Sphere sphere(8, 50.0);
    zj_Model model;
    model.setShape(&sphere);
    EXPECT_EQ(model.getShape(), &sphere);
    EXPECT_EQ(sphere.getObjectType(), ZJ_SPHERE);
}
