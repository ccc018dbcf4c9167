/*
 * Unit tests for zj_Vector, zj_FloatVector and zj_HVector. normalize and isZero refuse squared
 * lengths below 1e-12, and == accepts squared distances below 1e-12. The ordering operators
 * compare x, then y, then z, treating a component difference of 9e-13 as equal and 2e-12 as
 * deciding. Further tests cover arithmetic, projection, float narrowing, the w component of
 * zj_HVector through base-class calls, and the printed text.
 */
#include "core/zj_Vector.h"

#include <set>

#include <gtest/gtest.h>

#include "core/zj_HVector.h"
#include "tests/core/LogCapture.h"

namespace {

struct NormalizeCase {
    const char* name;
    double x;
    bool ok;
    double after;
};
// Squared: 1e-7 gives 1e-14 and 0.999e-6 gives 0.998e-12, both under 1e-12 and left unchanged;
// 2e-6 gives 4e-12 and normalizes to 1.
const NormalizeCase kNormalizeCases[] = {
    {"squared length 1e-14 is refused", 1e-7, false, 1e-7},
    {"squared length just below 1e-12 is refused", 0.999e-6, false, 0.999e-6},
    {"squared length 4e-12 is accepted", 2e-6, true, 1.0},
    {"negative direction keeps its sign", -3.0, true, -1.0},
};

}  // namespace

TEST(ZjVector, NormalizeRefusesOnlyBelowTolerance) {
    for (const NormalizeCase& c : kNormalizeCases) {
        SCOPED_TRACE(c.name);
        zj_Vector v(c.x, 0, 0);
        EXPECT_EQ(v.normalize(), c.ok);
        EXPECT_DOUBLE_EQ(v.x, c.after);
        EXPECT_EQ(v.y, 0.0);
        EXPECT_EQ(v.z, 0.0);
    }
    // 9 + 16 + 144 = 169, so the length is 13 and y becomes 4/13.
    zj_Vector v(3, 4, 12);
    ASSERT_TRUE(v.normalize());
    EXPECT_DOUBLE_EQ(v.length(), 1.0);
    EXPECT_DOUBLE_EQ(v.y, 4.0 / 13.0);
}

TEST(ZjVector, EqualityIsBySquaredDistance) {
    struct Case {
        const char* name;
        zj_Vector a, b;
        bool equal;
    };
    // Three axes at 5.7e-7 give 3 × 3.249e-13 ≈ 9.75e-13, under 1e-12; at 5.8e-7 they give about
    // 1.009e-12, over it.
    const Case cases[] = {
        {"squared distance 5e-13", {0, 0, 0}, {5e-7, 5e-7, 0}, true},
        {"squared distance 4e-12", {0, 0, 0}, {2e-6, 0, 0}, false},
        {"spread over three axes", {1, 1, 1}, {1 + 5.7e-7, 1 + 5.7e-7, 1 + 5.7e-7}, true},
        {"spread over three axes, outside", {1, 1, 1}, {1 + 5.8e-7, 1 + 5.8e-7, 1 + 5.8e-7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(ZjVector, OrderingIsLexicographicWithComponentTolerance) {
    struct Case {
        const char* name;
        zj_Vector a, b;
        bool lt, gt, le, ge;
    };
    // A component within the tolerance counts as equal and the next one decides; a larger
    // difference decides at once, whatever follows.
    const Case cases[] = {
        {"x counts equal, z decides", {1, 2, 3}, {1 + 5e-13, 2, 4}, true, false, true, false},
        {"x decides before y and z", {1, 2, 3}, {1 + 2e-12, 0, 0}, true, false, true, false},
        {"x decides downward", {1, 2, 3}, {1 - 2e-12, 9, 9}, false, true, false, true},
        {"all within tolerance", {1, 2, 3}, {1 + 9e-13, 2 - 9e-13, 3 + 9e-13}, false, false, true, true},
        {"y decides", {0, 1, 5}, {0, 2, -5}, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a < c.b, c.lt);
        EXPECT_EQ(c.a > c.b, c.gt);
        EXPECT_EQ(c.a <= c.b, c.le);
        EXPECT_EQ(c.a >= c.b, c.ge);
    }
}

// Each step of 0.6e-12 is within the component tolerance, but the two steps together, 1.2e-12, are
// not, so only a and c are ordered.
TEST(ZjVector, OrderingIsNotTransitiveAtTheEdge) {
    zj_Vector a(0, 0, 0), b(0.6e-12, 0, 0), c(1.2e-12, 0, 0);
    EXPECT_FALSE(a < b || b < a);
    EXPECT_FALSE(b < c || c < b);
    EXPECT_TRUE(a < c);
}

TEST(ZjVector, EqualityAndOrderingDisagreeNearTheTolerance) {
    // Within 1e-6 in distance, yet ordered by x.
    zj_Vector a(0, 0, 0), b(1e-9, 0, 0);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a < b);
}

// The second vector differs by 1e-13 in x and z, so std::set, which orders by <, treats it as
// equivalent to the first and keeps one.
TEST(ZjVector, ToleranceOrderingSortsDuplicatesTogether) {
    std::set<zj_Vector> s;
    s.insert(zj_Vector(1, 2, 3));
    s.insert(zj_Vector(1 + 1e-13, 2, 3 - 1e-13));
    s.insert(zj_Vector(0, 5, 5));
    EXPECT_EQ(s.size(), 2u);
}

TEST(ZjVector, ArithmeticAndProducts) {
    zj_Vector a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(zj_dotProduct(a, b), 4 - 10 + 18);
    zj_Vector c = zj_crossProduct(a, b);
    EXPECT_EQ(c.x, 2 * 6 - 3 * -5);
    EXPECT_EQ(c.y, 3 * 4 - 1 * 6);
    EXPECT_EQ(c.z, 1 * -5 - 2 * 4);
    // The cross product is perpendicular to both factors, so its dot product with a is 0 up to
    // rounding.
    EXPECT_NEAR(zj_dotProduct(c, a), 0, 1e-12);
    EXPECT_TRUE(a + b == zj_Vector(5, -3, 9));
    EXPECT_TRUE(a - b == zj_Vector(-3, 7, -3));
    EXPECT_TRUE(a * 2 == zj_Vector(2, 4, 6));
    EXPECT_TRUE(2 * a == zj_Vector(2, 4, 6));
    EXPECT_TRUE(a / 2 == zj_Vector(0.5, 1, 1.5));

    zj_Vector d = a;
    // Compound assignment returns the vector itself.
    EXPECT_EQ(&(d += b), &d);
    EXPECT_TRUE(d == zj_Vector(5, -3, 9));
    d -= b;
    d *= 3;
    EXPECT_TRUE(d == zj_Vector(3, 6, 9));
    d /= 3;
    EXPECT_TRUE(d == a);
    EXPECT_EQ(a.squaredLength(), 14.0);
    EXPECT_DOUBLE_EQ(a.length(), std::sqrt(14.0));

    // isZero uses the same squared-length limit: 5e-13 counts as zero, 4e-12 does not.
    zj_Vector z(5e-7, 5e-7, 0), nz(2e-6, 0, 0);
    EXPECT_TRUE(z.isZero());
    EXPECT_FALSE(nz.isZero());

    d.set(7, 8, 9);
    EXPECT_TRUE(d == zj_Vector(7, 8, 9));
    d.init();
    EXPECT_TRUE(d == zj_Vector(0, 0, 0));
}

TEST(ZjVector, ProjectOntoAShortVectorGivesZero) {
    // projectOnto returns (v·b / b·b) b: here 8 / 4 × (0, 2, 0) = (0, 4, 0), and perpendicularTo
    // gives v minus that.
    zj_Vector v(3, 4, 5);
    zj_Vector p = v.projectOnto(zj_Vector(0, 2, 0));
    EXPECT_TRUE(p == zj_Vector(0, 4, 0));
    EXPECT_TRUE(v.perpendicularTo(zj_Vector(0, 2, 0)) == zj_Vector(3, 0, 5));

    // b . b = 9e-9 < 1e-8: refused although b itself could be normalized.
    zj_Vector tiny(9.4868e-5, 0, 0);
    EXPECT_TRUE(v.projectOnto(tiny) == zj_Vector(0, 0, 0));
    EXPECT_EQ(v.projectOnto(tiny).x, 0.0);
    EXPECT_TRUE(v.perpendicularTo(tiny) == v);
    // b . b = 1.0000e-8 is just accepted.
    zj_Vector justLong(1.00001e-4, 0, 0);
    EXPECT_NEAR(v.projectOnto(justLong).x, 3.0, 1e-9);
}

// Unary minus returns a reference to one shared object, so the second negation overwrites what
// first refers to; copy the result to keep it.
TEST(ZjVector, UnaryMinusSharesOneResultObject) {
    zj_Vector a(1, 2, 3), b(4, 5, 6);
    const zj_Vector& first = -a;
    EXPECT_TRUE(first == zj_Vector(-1, -2, -3));
    const zj_Vector& second = -b;
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first == zj_Vector(-4, -5, -6));
}

TEST(ZjVector, FloatVectorNarrowsAndWidens) {
    zj_Vector v(0.1, 0.2, 0.3);
    zj_FloatVector f(v);
    EXPECT_EQ(f.x, 0.1f);
    EXPECT_EQ(f.y, 0.2f);
    EXPECT_EQ(f.z, 0.3f);
    zj_Vector back(f);
    // back.x is 0.1f widened, which is about 1.5e-9 away from 0.1.
    EXPECT_NE(back.x, 0.1);
    EXPECT_EQ(back.x, static_cast<double>(0.1f));
    EXPECT_TRUE(back == v);  // the narrowing error is far below the tolerance

    zj_FloatVector g;
    g = zj_Vector(1.5, -2.5, 3.25);
    zj_FloatVector h;
    h = g;
    EXPECT_EQ(h.x, 1.5f);
    EXPECT_EQ(h.z, 3.25f);
    zj_Vector w;
    w = h;
    EXPECT_EQ(w.y, -2.5);
}

TEST(ZjHVector, WSeparatesPositionsFromDirections) {
    zj_HVector def;
    // w defaults to 1, marking a position; w = 0 marks a direction.
    EXPECT_EQ(def.w, 1.0);
    EXPECT_TRUE(def.getVector() == zj_Vector(0, 0, 0));

    zj_HVector pos(zj_Vector(1, 2, 3), 1), dir(zj_Vector(1, 2, 3), 0);
    // zj_HVector's == also compares w, while the base comparison sees only x, y and z.
    EXPECT_FALSE(pos == dir);
    EXPECT_TRUE(pos != dir);
    // As plain vectors they are the same point.
    EXPECT_TRUE(static_cast<const zj_Vector&>(pos) == static_cast<const zj_Vector&>(dir));

    // Differences in w of 9e-13 still count as equal, 2e-12 do not.
    zj_HVector nearW(zj_Vector(1, 2, 3), 1 + 9e-13), farW(zj_Vector(1, 2, 3), 1 + 2e-12);
    EXPECT_TRUE(pos == nearW);
    EXPECT_FALSE(pos == farW);

    // Assigning a plain zj_Vector sets w back to 1; copying a zj_HVector keeps its w.
    dir = zj_Vector(4, 5, 6);
    EXPECT_EQ(dir.w, 1.0);
    dir.markAsDirection();
    EXPECT_EQ(dir.getW(), 0.0);
    zj_HVector copy(dir);
    EXPECT_EQ(copy.w, 0.0);
    copy = pos;
    EXPECT_EQ(copy.w, 1.0);
    EXPECT_EQ(copy.z, 3.0);
}

TEST(ZjHVector, SettersAndBaseOperationsHandleW) {
    zj_HVector h(zj_Vector(1, 1, 1), 0);
    // set without a w resets it to 1; passing w sets it.
    h.set(2, 3, 4);
    EXPECT_EQ(h.w, 1.0);
    h.set(2, 3, 4, 0.5);
    EXPECT_EQ(h.w, 0.5);
    h.set(zj_Vector(7, 8, 9));
    EXPECT_EQ(h.w, 1.0);
    h.set(zj_Vector(7, 8, 9), 0);
    EXPECT_EQ(h.w, 0.0);

    // Through the base: the virtual slots reach the derived forms.
    zj_Vector& base = h;
    base.set(1, 2, 3);
    EXPECT_EQ(h.w, 1.0);
    h.setW(0);
    base.init();
    EXPECT_EQ(h.w, 1.0);
    EXPECT_EQ(h.x, 0.0);

    // Plain vector operations leave w alone.
    h.set(3, 0, 4, 0);
    EXPECT_TRUE(h.normalize());
    h *= 10;
    EXPECT_EQ(h.w, 0.0);
    // (3, 0, 4) normalizes to (0.6, 0, 0.8), and times 10 gives x = 6, with w still 0.
    EXPECT_DOUBLE_EQ(h.x, 6.0);

    zj_HVector a(zj_Vector(1, 2, 3), 4), b(zj_Vector(5, 6, 7), 8);
    // The zj_HVector overload adds the w product 4 × 8 = 32; through the base only x, y and z
    // count, giving 38.
    EXPECT_EQ(zj_dotProduct(a, b), 5 + 12 + 21 + 32);
    EXPECT_EQ(zj_dotProduct(static_cast<const zj_Vector&>(a), b), 5 + 12 + 21);
    h.markAsPosition();
    EXPECT_EQ(h.w, 1.0);
}

TEST(ZjVector, PrintTexts) {
    zj_Vector v(1.5, -2, 1e-7);
    zj_HVector h(zj_Vector(1, 2, 3), 0);
    zj_Vector& hv = h;
    // Each Print form has its own label: Vector[...] for the base and HVector(...) for the derived
    // type. The call through a base reference prints the derived form, w included.
    std::string text = zj_captureLog([&] {
        v.Print();
        v.Print("p");
        h.Print();
        hv.Print("q");
    });
    EXPECT_EQ(text,
              "Vector = (1.5, -2, 1e-07)\n"
              "Vector[p] = (1.5, -2, 1e-07)\n"
              "HVector = (1, 2, 3, 0)\n"
              "HVector(q) = (1, 2, 3, 0)\n");
}
