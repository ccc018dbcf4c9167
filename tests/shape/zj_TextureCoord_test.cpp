/*
 * Tests the texture coordinate pair: two pairs compare equal when the squared distance between
 * them is at most 1e-12, and double arguments are stored as floats.
 */
#include "shape/zj_TextureCoord.h"

#include <gtest/gtest.h>

TEST(ZjTextureCoord, EqualWithinASquaredDistanceOf1e12) {
    struct Case {
        const char* name;
        double u1, v1, u2, v2;
        bool equal;
    };
    // Worked numbers: 1e-7 apart in v gives 1e-14, which is equal; 1e-6 apart in both u and v
    // gives 2e-12, and 2e-6 apart gives 4e-12, both unequal.
    const Case kCases[] = {
        {"same", 0.25, 0.75, 0.25, 0.75, true},
        {"float neighbours", 0.5, 0.5, 0.5, 0.5000001, true},
        {"1e-6 apart in u and v", 0.5, 0.5, 0.500001, 0.500001, false},
        {"2e-6 apart", 0.0, 0.0, 0.0, 2e-6, false},
        {"different", 0.0, 0.0, 1.0, 1.0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zj_TextureCoord(c.u1, c.v1) == zj_TextureCoord(c.u2, c.v2), c.equal);
        EXPECT_EQ(zj_TextureCoord(c.u1, c.v1) != zj_TextureCoord(c.u2, c.v2), !c.equal);
    }
}

// The default constructor starts at the origin, and a copy keeps the narrowed values.
TEST(ZjTextureCoord, DoublesAreNarrowedToFloat) {
    zj_TextureCoord c(0.1, 1.0 / 3.0);
    EXPECT_EQ(c.u, 0.1f);
    EXPECT_EQ(c.v, float(1.0 / 3.0));
    c.set(0.75, -2.0);
    EXPECT_EQ(c.u, 0.75f);
    EXPECT_EQ(c.v, -2.0f);
    zj_TextureCoord copy = c;
    EXPECT_EQ(copy.v, -2.0f);
    zj_TextureCoord origin;
    EXPECT_EQ(origin.u, 0.0f);
}
