/*
 * Tests zj_Quaternion's construction, rotation setup, norms, arithmetic, equality tolerance and
 * its conversions to and from head/pitch/bank angles and orthogonal matrices. It also covers the
 * interpolation functions zj_lerp and zj_slerp. Several operations return a reference to one
 * shared result object, which one test checks directly.
 */
#include "core/zj_Quaternion.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/core/LogCapture.h"
#include "tests/zj_ExpectNear.h"

namespace {

// Checks the scalar and the three vector components against the given values. A tolerance of 0
// demands exact equality, which some tests use for results with no rounding.
void expectQuat(const zj_Quaternion& q, double s, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(q.s, s, tol);
    EXPECT_NEAR(q.v.x, x, tol);
    EXPECT_NEAR(q.v.y, y, tol);
    EXPECT_NEAR(q.v.z, z, tol);
}

using zjtest::expectAngle;
using zjtest::expectVec;

}  // namespace

TEST(ZjQuaternion, ConstructionAndSetAngleOfZero) {
    zj_Quaternion q;
    expectQuat(q, 0, 0, 0, 0, 0);
    q.init();
    // A default-constructed quaternion is all zero; init turns it into the identity (1, 0, 0, 0).
    expectQuat(q, 1, 0, 0, 0, 0);
    zj_Quaternion r(2, 3, 4, 5);
    // setAngle with all angles zero gives the identity no matter what the quaternion held before.
    r.setAngle(0, 0, 0);
    expectQuat(r, 1, 0, 0, 0);
    r.set(1, zj_Vector(2, 3, 4));
    expectQuat(r, 1, 2, 3, 4, 0);
}

TEST(ZjQuaternion, SetRotationAndRotatingAVector) {
    zj_Quaternion q;
    // The axis of length 2 is normalized, so a quarter turn gives s = cos(pi/4) and z = sin(pi/4),
    // and the rotation carries +x onto +y.
    q.setRotation(M_PI / 2, zj_Vector(0, 0, 2));
    expectQuat(q, std::cos(M_PI / 4), 0, 0, std::sin(M_PI / 4));
    expectVec(q * zj_Vector(1, 0, 0), 0, 1, 0);

    zj_Quaternion before(0.5, 1, 2, 3);
    zj_Quaternion r = before;
    // An axis of length 0.9e-12 is refused and the quaternion keeps its earlier value.
    r.setRotation(1.0, zj_Vector(0, 0.9e-12, 0));
    EXPECT_TRUE(r == before);
    r.setRotation(1.0, 0, 2e-12, 0);  // just long enough: a unit axis comes out
    expectQuat(r, std::cos(0.5), 0, std::sin(0.5), 0);
}

TEST(ZjQuaternion, NormsInverseAndConjugate) {
    zj_Quaternion q(1, 2, 3, 4);
    // The squared norm is 1 + 4 + 9 + 16 = 30, so the inverse is the conjugate divided by 30 and q
    // times its inverse is the identity.
    EXPECT_EQ(q.squaredNorm(), 30);
    EXPECT_DOUBLE_EQ(q.norm(), std::sqrt(30.0));
    zj_Quaternion inv = q.getInverse();
    expectQuat(inv, 1 / 30.0, -2 / 30.0, -3 / 30.0, -4 / 30.0);
    expectQuat(q * inv, 1, 0, 0, 0);
    zj_Quaternion c = q.getConjugate();
    expectQuat(c, 1, -2, -3, -4, 0);
    zj_Quaternion n = -q;
    expectQuat(n, -1, -2, -3, -4, 0);

    zj_Quaternion p = q;
    p.conjugate();
    EXPECT_TRUE(p == c);
    p = q;
    // inverse and normalize work in place and return whether they succeeded.
    EXPECT_TRUE(p.inverse());
    EXPECT_TRUE(p == inv);
    p = q;
    EXPECT_TRUE(p.normalize());
    EXPECT_NEAR(p.norm(), 1, 1e-15);

    // Squared norm 9e-13 is refused, 4e-12 accepted.
    zj_Quaternion tiny(0, 0, 0, 0.95e-6);
    zj_Quaternion t = tiny;
    EXPECT_FALSE(t.normalize());
    EXPECT_FALSE(t.inverse());
    EXPECT_TRUE(t == tiny);
    EXPECT_EQ(t.v.z, 0.95e-6);
    EXPECT_EQ(tiny.getInverse().v.z, 0.95e-6);  // plain copy
    // A squared norm of 4e-12 is long enough, so (2e-6, 0, 0, 0) normalizes to exactly s = 1.
    zj_Quaternion small(2e-6, 0, 0, 0);
    EXPECT_TRUE(small.normalize());
    EXPECT_DOUBLE_EQ(small.s, 1);
}

// Unary minus, getConjugate and zj_lerp each return a reference to one shared result object. A
// second call overwrites the first result, so first reads -2 after -b is computed, and callers
// must copy a result before the next call.
TEST(ZjQuaternion, ResultObjectsAreShared) {
    zj_Quaternion a(1, 0, 0, 0), b(2, 0, 0, 0);
    const zj_Quaternion& first = -a;
    const zj_Quaternion& second = -b;
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.s, -2);
    EXPECT_EQ(&a.getConjugate(), &b.getConjugate());
    EXPECT_EQ(&zj_lerp(a, b, 0.5), &zj_lerp(b, a, 0.5));
}

TEST(ZjQuaternion, EqualityAndArithmetic) {
    zj_Quaternion a(1, 2, 3, 4);
    // The scalar accepts a difference of 9e-13 but not 2e-12, while the vector part accepts 5e-7
    // but not 2e-6, so the two parts are compared with different tolerances.
    EXPECT_TRUE(a == zj_Quaternion(1 + 9e-13, 2, 3, 4 + 5e-7));
    EXPECT_FALSE(a == zj_Quaternion(1 + 2e-12, 2, 3, 4));
    EXPECT_TRUE(a != zj_Quaternion(1, 2, 3, 4 + 2e-6));

    zj_Quaternion b(0.5, -1, 0, 2);
    expectQuat(a + b, 1.5, 1, 3, 6, 0);
    expectQuat(a - b, 0.5, 3, 3, 2, 0);
    expectQuat(a * 2, 2, 4, 6, 8, 0);
    expectQuat(2 * a, 2, 4, 6, 8, 0);
    expectQuat(a / 2, 0.5, 1, 1.5, 2, 0);
    // 1*0.5 + 2*(-1) + 3*0 + 4*2 = 6.5.
    EXPECT_EQ(zj_dotProduct(a, b), 0.5 - 2 + 0 + 8);

    zj_Quaternion c = a;
    c += b;
    c -= b;
    c *= 3;
    c /= 3;
    EXPECT_TRUE(c == a);

    // Hamilton product: i j = k, j i = -k.
    zj_Quaternion i(0, 1, 0, 0), j(0, 0, 1, 0);
    expectQuat(i * j, 0, 0, 0, 1, 0);
    expectQuat(j * i, 0, 0, 0, -1, 0);
    zj_Quaternion p = i;
    // Compound multiplication returns a reference to the left operand itself.
    EXPECT_EQ(&(p *= j), &p);
    expectQuat(p, 0, 0, 0, 1, 0);
    // A product of rotations rotates by the right factor first.
    zj_Quaternion rz, rx;
    rz.setRotation(M_PI / 2, 0, 0, 1);
    rx.setRotation(M_PI / 2, 1, 0, 0);
    // rz turns (1, 0, 0) into (0, 1, 0), then rx turns that into (0, 0, 1). Applying rx first
    // would leave +x unchanged and then give (0, 1, 0).
    expectVec((rx * rz) * zj_Vector(1, 0, 0), 0, 0, 1);
}

// Head is measured from -z toward +x and pitch from the y component. Components below 1e-8 count
// as zero, so -x with z = 5e-9 gives exactly -pi/2, while z = 2e-8 goes through atan2. For (1, 1,
// -1) the head is atan2(1, 1) = pi/4 and the pitch is asin(1/sqrt(3)).
TEST(ZjQuaternion, VectorToHeadPitchDegenerateDirections) {
    struct Case {
        const char* name;
        zj_Vector d;
        double head, pitch;
    };
    const Case cases[] = {
        {"+x", {1, 0, 0}, M_PI / 2, 0},
        {"-x with z below 1e-8", {-1, 0, 5e-9}, -M_PI / 2, 0},
        {"+y, x and z below 1e-8", {0, 1, 0}, 0, M_PI / 2},
        {"-y", {0, -3, 0}, 0, -M_PI / 2},
        {"forward", {0, 0, -2}, 0, 0},
        {"backward", {0, 0, 5}, M_PI, 0},
        {"z just above 1e-8 uses atan2", {-1, 0, 2e-8}, std::atan2(-1, -2e-8), 0},
        {"general", {1, 1, -1}, M_PI / 4, std::asin(1 / std::sqrt(3.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectAngle(zj_Quaternion::VectorToHeadPitch(c.d), c.head, c.pitch, 0);
    }
    // The zero vector yields all-zero angles and logs error code 1 instead of failing.
    std::string log =
        zj_captureLog([] { expectAngle(zj_Quaternion::VectorToHeadPitch(zj_Vector(0, 0, 0)), 0, 0, 0, 0); });
    EXPECT_EQ(log, "zj_Quaternion::VectorToHeadPitch -- ErrorCode 1\nZero Vector Error.\n");
}

TEST(ZjQuaternion, VectorsToAngleBank) {
    struct Case {
        const char* name;
        zj_Vector d, up;
        double head, pitch, bank;
    };
    // Bank is read from the up vector around the looking direction -z: +x up gives +pi/2, -x gives
    // -pi/2 and -y gives pi. An up vector parallel to the direction gives a bank of 0.
    const Case cases[] = {
        {"up +x", {0, 0, -1}, {1, 0, 0}, 0, 0, M_PI / 2},
        {"up -x", {0, 0, -1}, {-1, 0, 0}, 0, 0, -M_PI / 2},
        {"upside down", {0, 0, -1}, {0, -1, 0}, 0, 0, M_PI},
        {"up along the direction", {0, 0, -1}, {0, 0, -1}, 0, 0, 0},
        {"head turned, up +y", {1, 0, 0}, {0, 1, 0}, M_PI / 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectAngle(zj_Quaternion::vectorsToAngle(c.d, c.up), c.head, c.pitch, c.bank);
    }
}

TEST(ZjQuaternion, AngleRoundTrips) {
    // The cases include angles near the edges of their ranges, such as pitch 1.5 close to pi/2 and
    // head -2.5.
    const zj_Angle angles[] = {{0.3, 0.4, 0.5}, {-2.5, -1.2, 3.0}, {3.1, 1.5, -0.1}, {0, 0, 0}};
    for (const zj_Angle& a : angles) {
        SCOPED_TRACE(a.head);
        zj_Quaternion q;
        q.setAngle(a);
        EXPECT_NEAR(q.norm(), 1, 1e-14);
        expectAngle(q.getAngle(), a.head, a.pitch, a.bank, 1e-9);
        // The matrix of the quaternion is the matrix of the angle, and both rotate alike.
        zj_OrthoMatrix m;
        m.setAngle(a);
        EXPECT_TRUE(q.getMatrix() == m);
        zj_Vector p(0.3, -2, 1.7);
        // A w of 0 makes the product treat p as a direction, so it can be compared with the
        // quaternion's rotation of p.
        zj_HVector mp = m * zj_HVector(p, 0);
        zj_Vector qp = q * p;
        expectVec(qp, mp.x, mp.y, mp.z);
        // A scaled quaternion gives the same angle (it is normalized first).
        zj_Quaternion big = q * 3;
        expectAngle(big.getAngle(), a.head, a.pitch, a.bank, 1e-9);
        // setAngle(getAngle) gives back q or -q.
        zj_Quaternion back;
        back.setAngle(q.getAngle());
        // q and -q stand for the same rotation, so either one counts as a correct round trip.
        EXPECT_TRUE(back == q || back == -q);
    }
}

TEST(ZjQuaternion, LerpNormalizesOrLeavesTooShortResults) {
    zj_Quaternion a, b;
    a.init();
    b.setRotation(M_PI / 2, 0, 0, 1);
    // Halfway between the identity and a quarter turn about z, the normalized lerp equals the
    // eighth turn about z.
    zj_Quaternion mid = zj_lerp(a, b, 0.5);
    EXPECT_NEAR(mid.norm(), 1, 1e-15);
    zj_Quaternion expected;
    expected.setRotation(M_PI / 4, 0, 0, 1);
    EXPECT_TRUE(mid == expected);

    zj_Quaternion q(0.5, 0.5, 0.5, 0.5);
    // q and -q average to zero, which is too short to normalize, so lerp returns the zero
    // quaternion rather than dividing by its length.
    zj_Quaternion zero = zj_lerp(q, -q, 0.5);
    expectQuat(zero, 0, 0, 0, 0, 0);
}

// When the arguments are equal or exact opposites, slerp returns the first argument unchanged for
// every t, even an unnormalized one and t outside [0, 1].
TEST(ZjQuaternion, SlerpEqualOrOppositeReturnsFirstUnchanged) {
    zj_Quaternion q(2, 1, 0, 3);  // not normalized
    const double ts[] = {0, 0.3, 1, 2.5};
    for (double t : ts) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(zj_slerp(q, q, t) == q);
        zj_Quaternion opposite = -q;
        EXPECT_TRUE(zj_slerp(q, opposite, t) == q);
    }
}

TEST(ZjQuaternion, SlerpTakesTheShorterArc) {
    zj_Quaternion id, r240;
    id.init();
    // A 240-degree turn about z equals a -120-degree turn by the shorter arc, so the halfway point
    // is a -60-degree turn.
    r240.setRotation(4 * M_PI / 3, 0, 0, 1);
    zj_Quaternion mid = zj_slerp(id, r240, 0.5);
    zj_Quaternion expected;
    expected.setRotation(-M_PI / 3, 0, 0, 1);
    EXPECT_TRUE(mid == expected);

    zj_Quaternion r90;
    r90.setRotation(M_PI / 2, 1, 0, 0);
    EXPECT_TRUE(zj_slerp(id, r90, 0) == id);
    EXPECT_TRUE(zj_slerp(id, r90, 1) == r90);
    zj_Quaternion third;
    third.setRotation(M_PI / 6, 1, 0, 0);
    EXPECT_TRUE(zj_slerp(id, r90, 1.0 / 3) == third);
    // Extrapolation follows the arc.
    zj_Quaternion r180;
    r180.setRotation(M_PI, 1, 0, 0);
    // t = 2 doubles the 90-degree arc to a half turn.
    EXPECT_TRUE(zj_slerp(id, r90, 2) == r180);
    // Arguments are normalized first.
    EXPECT_TRUE(zj_slerp(id * 4, r90 * 0.5, 1.0 / 3) == third);
}

TEST(ZjQuaternion, SlerpOfOppositeArgumentsOfDifferentNormIsNotZero) {
    // q2 = -2 q1: not equal to -q1, so slerp proceeds; the sign-corrected normalized pair
    // coincides and the fallback interpolates that pair instead of cancelling to zero.
    zj_Quaternion q1;
    q1.setRotation(0.7, 0, 1, 0);
    zj_Quaternion q2 = q1 * -2;
    const double ts[] = {0, 1.0 / 3, 0.5, 1};
    for (double t : ts) {
        SCOPED_TRACE(t);
        // Every t gives q1, of unit norm, because both normalized arguments land on the same
        // point.
        zj_Quaternion r = zj_slerp(q1, q2, t);
        EXPECT_NEAR(r.norm(), 1, 1e-12);
        EXPECT_TRUE(r == q1);
    }
    // Nearly equal arguments of different norm go through the same fallback.
    zj_Quaternion r = zj_slerp(q1, q1 * 3, 0.5);
    EXPECT_TRUE(r == q1);
}
