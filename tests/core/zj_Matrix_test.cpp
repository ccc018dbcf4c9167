/*
 * Tests the rigid 4 x 4 transform zj_OrthoMatrix and the general zj_Matrix that can be bound to
 * it. Covered are identity start, range-checked element writes, tolerant equality, right-handed
 * axis rotations, head/pitch/bank rotations, products that apply the right factor first, and the
 * rigid inverse that transposes the rotation and negates the translation. For zj_Matrix it covers
 * the pivoted general inverse and its singular cases, scaling, mixed arithmetic,
 * zj_basisCoordinates, and the printed layout.
 */
#include "core/zj_Matrix.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/zj_Angle.h"
#include "tests/core/LogCapture.h"

namespace {

// Fills the matrix row by row from the lists. Entries not listed keep their default-constructed
// values.
zj_Matrix rows(std::initializer_list<std::initializer_list<double>> r) {
    zj_Matrix m;
    int i = 0;
    for (const auto& row : r) {
        int j = 0;
        for (double v : row) m[i][j++] = v;
        ++i;
    }
    return m;
}

// Element-wise with a caller-given tolerance, unlike ==, which has its own fixed bound.
void expectNear(const zj_OrthoMatrix& a, const zj_OrthoMatrix& b, double tol) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << "element " << i << "," << j;
}

void expectNear(const zj_HVector& h, double x, double y, double z, double w) {
    EXPECT_NEAR(h.x, x, 1e-12);
    EXPECT_NEAR(h.y, y, 1e-12);
    EXPECT_NEAR(h.z, z, 1e-12);
    EXPECT_NEAR(h.w, w, 1e-12);
}

}  // namespace

TEST(ZjOrthoMatrix, StartsAsIdentityAndSetChecksIndices) {
    zj_OrthoMatrix m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], i == j ? 1.0 : 0.0);

    // set writes one element after checking that both indices lie in 0..3.
    m.set(1, 3, 7.5);
    EXPECT_EQ(m[1][3], 7.5);
    zj_OrthoMatrix before = m;
    // Each out-of-range call logs its own code-1 "ID Error" report and leaves the matrix
    // unchanged, so three calls give three reports.
    std::string log = zj_captureLog([&] {
        m.set(4, 0, 1.0);
        m.set(-1, 0, 1.0);
        m.set(0, 4, 1.0);
    });
    EXPECT_EQ(log, std::string("zj_OrthoMatrix::set -- ErrorCode 1\nID Error\n") +
                       "zj_OrthoMatrix::set -- ErrorCode 1\nID Error\n" +
                       "zj_OrthoMatrix::set -- ErrorCode 1\nID Error\n");
    EXPECT_TRUE(m == before);
    // init restores the identity.
    m.init();
    EXPECT_TRUE(m == zj_OrthoMatrix());
}

TEST(ZjOrthoMatrix, EqualityToleratesElementDifferences) {
    zj_OrthoMatrix a, b, c;
    // A difference of 5e-13 counts as equal and one of 2e-12 does not, so the bound lies in
    // between, near 1e-12.
    b[2][1] = 5e-13;
    c[2][1] = 2e-12;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a != c);
}

TEST(ZjOrthoMatrix, RotationsAreRightHanded) {
    struct Case {
        const char* name;
        int axis;
        zj_HVector in;
        double x, y, z;
    };
    const Case cases[] = {
        {"z turns x to y", 2, zj_HVector(zj_Vector(1, 0, 0), 0), 0, 1, 0},
        {"x turns y to z", 0, zj_HVector(zj_Vector(0, 1, 0), 0), 0, 0, 1},
        {"y turns z to x", 1, zj_HVector(zj_Vector(0, 0, 1), 0), 1, 0, 0},
        {"axis 3 is the identity", 3, zj_HVector(zj_Vector(1, 2, 3), 1), 1, 2, 3},
        {"axis -1 is the identity", -1, zj_HVector(zj_Vector(1, 2, 3), 1), 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_OrthoMatrix r;
        // The stray entry must vanish, because setRotation resets the whole matrix before filling
        // in the rotation.
        r[0][3] = 9;  // setRotation starts from the identity
        // Axis 0, 1 or 2 selects x, y or z; any other index leaves the identity, and w passes
        // through unchanged.
        r.setRotation(M_PI / 2, c.axis);
        expectNear(r * c.in, c.x, c.y, c.z, c.in.w);
    }
}

TEST(ZjOrthoMatrix, SetAngleFollowsHeadPitchBank) {
    zj_OrthoMatrix r;
    r.setAngle(M_PI / 2, 0, 0);
    // Head pi/2 turns the forward direction (0, 0, -1) to +x.
    expectNear(r * zj_HVector(zj_Vector(0, 0, -1), 0), 1, 0, 0, 0);

    const double h = 0.3, p = 0.4, b = 0.5;
    r.setAngle(zj_Angle(h, p, b));
    expectNear(r * zj_HVector(zj_Vector(0, 0, -1), 0), std::sin(h) * std::cos(p), std::sin(p),
               -std::cos(h) * std::cos(p), 0);
    expectNear(r * zj_HVector(zj_Vector(0, 1, 0), 0),
               std::cos(h) * std::sin(b) - std::sin(h) * std::sin(p) * std::cos(b), std::cos(p) * std::cos(b),
               std::sin(h) * std::sin(b) + std::cos(h) * std::sin(p) * std::cos(b), 0);

    zj_OrthoMatrix ry, rx, rz;
    ry.setRotation(-h, 1);
    rx.setRotation(p, 0);
    rz.setRotation(-b, 2);
    // The angle matrix is Ry(-head) . Rx(pitch) . Rz(-bank): bank is applied first and head last.
    expectNear(r, ry * rx * rz, 1e-15);
}

TEST(ZjOrthoMatrix, ProductsApplyTheRightFactorFirst) {
    zj_OrthoMatrix t, r;
    t.setTranslation(zj_Vector(10, 0, 0));
    r.setRotation(M_PI / 2, 2);
    zj_HVector p(zj_Vector(1, 0, 0), 1);
    // t * r turns first, then moves: (1, 0, 0) goes to (0, 1, 0) and then to (10, 1, 0). r * t
    // gives (11, 0, 0) turned to (0, 11, 0).
    expectNear((t * r) * p, 10, 1, 0, 1);
    expectNear((r * t) * p, 0, 11, 0, 1);
    // Directions ignore the translation, plain vectors are positions.
    expectNear(t * zj_HVector(zj_Vector(1, 0, 0), 0), 1, 0, 0, 0);
    zj_Vector v(1, 2, 3);
    // *= returns the vector itself, and a plain zj_Vector is treated as a position, so the
    // translation applies.
    EXPECT_EQ(&(v *= t), &v);
    EXPECT_TRUE(v == zj_Vector(11, 2, 3));
    zj_HVector h(zj_Vector(1, 2, 3), 0);
    // With w = 0 the translation column has no effect.
    h *= t;
    expectNear(h, 1, 2, 3, 0);
    // w is multiplied through row 3 as well.
    zj_Matrix proj;
    proj[3][2] = -1;
    proj[3][3] = 0;
    // Row 3 gives w = -z = -3, and the coordinates are not divided by w.
    expectNear(proj * zj_HVector(zj_Vector(1, 2, 3), 1), 1, 2, 3, -3);

    zj_OrthoMatrix a = t;
    a *= r;
    EXPECT_TRUE(a == t * r);
}

TEST(ZjOrthoMatrix, RigidInverse) {
    zj_OrthoMatrix t, expected;
    t.setTranslation(1, 2, 3);
    expected.setTranslation(-1, -2, -3);
    // The rigid inverse of a pure translation negates it.
    EXPECT_TRUE(t.getInverse() == expected);

    zj_OrthoMatrix r;
    r.setAngle(0.3, -0.7, 1.1);
    zj_OrthoMatrix rt = r;
    // The rigid inverse of a rotation is its transpose.
    rt.transpose();
    EXPECT_TRUE(r.getInverse() == rt);

    zj_OrthoMatrix rigid = t * r;
    zj_OrthoMatrix inv = rigid;
    // inverse() works in place and returns true for a rigid matrix; the product in either order is
    // the identity.
    EXPECT_TRUE(inv.inverse());
    EXPECT_TRUE(inv * rigid == zj_OrthoMatrix());
    EXPECT_TRUE(rigid * inv == zj_OrthoMatrix());

    // Row 3 is not touched, and a scale is not undone.
    zj_Matrix s;
    // The rigid inverse transposes the diagonal, which changes nothing, and negates a zero
    // translation, so s comes back unchanged: neither the scale nor row 3 is undone.
    s.setScaling(2, 4, 8);
    s[3][0] = 5;
    zj_OrthoMatrix so = s;
    so.inverse();
    EXPECT_TRUE(so == s);
}

TEST(ZjOrthoMatrix, TransposeSwapsAllSixteen) {
    zj_Matrix m = rows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    m.transpose();
    EXPECT_TRUE(m == rows({{1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}, {4, 8, 12, 16}}));
}

// isSingular and isInvertible only test and leave the matrix as it was. A row whose largest
// magnitude falls below 1e-12 is singular. On failure, inverse() returns false and getInverse()
// returns an unchanged copy.
TEST(ZjMatrix, GeneralInverseSucceedsAndFails) {
    struct Case {
        const char* name;
        zj_Matrix m;
        bool ok;
    };
    const Case cases[] = {
        {"identity", zj_Matrix(), true},
        {"row exchange", rows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), true},
        {"full", rows({{2, -1, 0, 3}, {1, 3, -2, 0}, {0, 5, 1, -1}, {4, 0, 2, 1}}), true},
        {"rows of mixed scale", rows({{1e-6, 0, 0, 0}, {0, 1e6, 0, 0}, {0, 0, 1, 2}, {0, 0, 3, 4}}), true},
        {"zero row", rows({{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}, {0, 0, 0, 1}}), false},
        {"row largest magnitude just below 1e-12",
         rows({{1, 0, 0, 0}, {0, 0.9e-12, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), false},
        {"second pivot vanishes", rows({{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), false},
        {"dependent third row", rows({{1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 2, 0}, {0, 0, 0, 1}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_Matrix m = c.m;
        EXPECT_EQ(m.isSingular(), !c.ok);
        EXPECT_EQ(m.isInvertible(), c.ok);
        EXPECT_TRUE(m == c.m);  // the tests do not change it
        EXPECT_EQ(m.inverse(), c.ok);
        if (c.ok) {
            // Rows of mixed scale leave rounding, so the products are checked with a loose 1e-9.
            expectNear(m * c.m, zj_Matrix(), 1e-9);
            expectNear(c.m * m, zj_Matrix(), 1e-9);
            EXPECT_TRUE(c.m.getInverse() == m);
        } else {
            EXPECT_TRUE(m == c.m);
            EXPECT_TRUE(c.m.getInverse() == c.m);
        }
    }
}

TEST(ZjMatrix, RowExchangeInverseIsItself) {
    zj_Matrix m = rows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    zj_Matrix inv = m;
    ASSERT_TRUE(inv.inverse());
    // The swap matrix inverts to itself bit for bit, with no rounding.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(inv[i][j], m[i][j]);
}

TEST(ZjMatrix, PivotChoiceDecidesNearlySingularCases) {
    // Each 2 x 2 block has a tiny determinant, so its second pivot is tiny; which row the
    // first pivot takes decides whether that pivot stays at or above 1e-12.
    struct Case {
        const char* name;
        zj_Matrix m;
        bool ok;
    };
    const Case cases[] = {
        // Weighed by its row maximum 10, row 1 loses to row 0 although its raw 2 is
        // larger; the second pivot is then 1.5e-12 (unscaled it would be -0.75e-12).
        {"implicit scaling", rows({{1, 0.5, 0, 0}, {2, 1 + 1.5e-12, 10, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         true},
        // Both rows weigh 1; the later row wins the tie, and the second pivot is -0.5e-12
        // (with the earlier row it would be 2e-12).
        {"ties go to the later row", rows({{1, 0.5, 0, 0}, {4, 2 + 2e-12, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         false},
    };
    // In both cases isSingular reaches the same verdict as inverse(), so the two share the pivot
    // choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zj_Matrix m = c.m;
        EXPECT_EQ(m.inverse(), c.ok);
        EXPECT_EQ(c.m.isSingular(), !c.ok);
        if (!c.ok) {
            EXPECT_TRUE(m == c.m);
        }
    }
}

TEST(ZjMatrix, ScalingInvertsGenerallyButNotRigidly) {
    zj_Matrix s, expected;
    s.setScaling(zj_Vector(2, 4, 8));
    expected.setScaling(0.5, 0.25, 0.125);
    // The general inverse gives the reciprocal factors: 1 / 2, 1 / 4, 1 / 8.
    EXPECT_TRUE(s.getInverse() == expected);
    zj_OrthoMatrix& asOrtho = s;
    // Through the base reference the rigid inverse is used, which returns s itself.
    EXPECT_TRUE(asOrtho.getInverse() == s);
}

TEST(ZjMatrix, MixedOperatorsGiveGeneralMatrices) {
    zj_Matrix a = rows({{1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    zj_OrthoMatrix o;
    o.setTranslation(1, 1, 1);
    // a + o adds element-wise: [0][0] is 1 + 1 and [0][3] is 4 + 1 from the translation.
    zj_Matrix sum = a + o;
    EXPECT_EQ(sum[0][0], 2);
    EXPECT_EQ(sum[0][3], 5);
    EXPECT_EQ(sum[1][3], 1);
    zj_Matrix diff = o - a;
    EXPECT_EQ(diff[0][1], -2);
    EXPECT_TRUE(a + a - a == a);
    // Row 0 of o, (1, 0, 0, 1), times column 3 of a, (4, 0, 0, 1), gives 5.
    zj_Matrix prod = o * a;
    EXPECT_EQ(prod[0][3], 5);
    EXPECT_EQ(prod[1][3], 1);
    EXPECT_TRUE(a * o == (zj_Matrix(a) *= o));

    zj_Matrix acc;
    // Starting from the identity, adding o and then subtracting the identity leaves o's values:
    // [0][0] is 1 + 1 - 1 = 1.
    acc += o;
    acc -= zj_Matrix();
    EXPECT_EQ(acc[0][0], 1);  // (I + T) - I
    EXPECT_EQ(acc[2][3], 1);
    acc = o;
    EXPECT_TRUE(acc == o);
}

TEST(ZjMatrix, BasisCoordinates) {
    zj_Vector a(1, 0, 0), b(1, 1, 0), c(0, 0, 2);
    // zj_basisCoordinates returns the coefficients (s, t, u) with v = s a + t b + u c. Here v was
    // built with 3, 2 and -0.5, and those come back.
    zj_Vector st = zj_basisCoordinates(a * 3 + b * 2 - c * 0.5, a, b, c);
    EXPECT_NEAR(st.x, 3, 1e-12);
    EXPECT_NEAR(st.y, 2, 1e-12);
    EXPECT_NEAR(st.z, -0.5, 1e-12);
    // A flat basis cannot be inverted: the zero vector.
    zj_Vector flat = zj_basisCoordinates(zj_Vector(1, 2, 3), a, b, a + b);
    EXPECT_EQ(flat.x, 0);
    EXPECT_EQ(flat.y, 0);
    EXPECT_EQ(flat.z, 0);
}

TEST(ZjOrthoMatrix, PrintTexts) {
    zj_Matrix m = rows({{1, -2.5, 0, 1234.5678901}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    std::string text = zj_captureLog([&] {
        m.Print();
        m.Print("M");
    });
    const std::string body =
        "\t|   1.000000  -2.500000   0.000000 1234.567890 |\n"
        "\t|   0.000000   1.000000   0.000000   0.000000 |\n"
        "\t|   0.000000   0.000000   1.000000   0.000000 |\n"
        "\t|   0.000000   0.000000   0.000000   1.000000 |\n";
    // Each element has six decimals, right-aligned to a common width that wider numbers exceed. A
    // row is framed by a tab and bars. A given label appears in brackets after "Matrix".
    EXPECT_EQ(text, "Matrix = \n" + body + "Matrix[M] = \n" + body);
}
