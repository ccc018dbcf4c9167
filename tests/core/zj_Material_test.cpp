/*
 * Tests zj_Color and zj_Material. A colour component is accepted within 0 to 1 widened by a small
 * tolerance (1.0001 and -0.0001 pass, 1.001 and -0.001 fail); one refused component leaves the
 * whole colour unchanged and reports from zj_Color::init. A material holds four colours sharing
 * its alpha and a shininess, and compares with a tolerance. LogCapture collects the reports so
 * each test can check the exact text.
 */
#include "core/zj_Material.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/zj_Color.h"
#include "tests/core/LogCapture.h"

namespace {

// Every refused colour reports this text, whether it came through the constructor, set or a
// single-component setter.
const std::string kColorError = LogCapture::report("zj_Color", "init", 1, "Color Value Error,");

void expectColor(const zj_Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.getR(), r);
    EXPECT_FLOAT_EQ(c.getG(), g);
    EXPECT_FLOAT_EQ(c.getB(), b);
    EXPECT_FLOAT_EQ(c.getA(), a);
}

}  // namespace

struct RangeCase {
    const char* name;
    double value;
    bool accepted;
};
// Each row is run through both the double and the float init.
const RangeCase kColorRange[] = {
    {"upper bound 1.0001 is inside", 1.0001, true},
    {"lower bound -0.0001 is inside", -0.0001, true},
    {"1.001 is outside", 1.001, false},
    {"-0.001 is outside", -0.001, false},
    {"0.5 is inside", 0.5, true},
    {"NaN is outside", std::nan(""), false},
    {"a huge double is outside without overflowing float", 1e300, false},
};

TEST(ZjColor, RangeRuleHoldsForFloatAndDoubleForms) {
    for (const RangeCase& c : kColorRange) {
        SCOPED_TRACE(c.name);
        for (int form = 0; form < 2; ++form) {
            SCOPED_TRACE(form == 0 ? "double" : "float");
            LogCapture log;
            // The start colour differs from the default, so a refused init visibly keeps the old
            // values.
            zj_Color color(0.25f, 0.5f, 0.75f);
            if (form == 0)
                color.init(c.value, 0.0, 0.0, 1.0);
            else
                color.init(static_cast<float>(c.value), 0.0f, 0.0f, 1.0f);
            if (c.accepted) {
                expectColor(color, static_cast<float>(c.value), 0, 0, 1);
                EXPECT_EQ(log.take(), "");
            } else {
                // Refused: all three old components and alpha 1 are kept.
                expectColor(color, 0.25f, 0.5f, 0.75f, 1);
                EXPECT_EQ(log.take(), kColorError);
            }
        }
    }
}

TEST(ZjColor, EveryComponentIsCheckedAndSingleSettersKeepTheOthers) {
    LogCapture log;
    zj_Color color(0.1, 0.2, 0.3);
    EXPECT_EQ(color.getObjectType(), ZJ_COLOR);
    // Only alpha is out of range, yet none of the four values is stored.
    color.set(0.1, 0.2, 0.3, 1.5);  // alpha out of range: nothing stored
    expectColor(color, 0.1f, 0.2f, 0.3f, 1);
    EXPECT_EQ(log.take(), kColorError);

    color.setG(0.9);
    color.setA(0.4f);
    expectColor(color, 0.1f, 0.9f, 0.3f, 0.4f);
    // setB(-1) is refused, keeps the other components and reports as init.
    color.setB(-1.0);
    expectColor(color, 0.1f, 0.9f, 0.3f, 0.4f);
    EXPECT_EQ(log.take(), kColorError);

    // init with no arguments resets to opaque black.
    color.init();
    expectColor(color, 0, 0, 0, 1);
    zj_Color black;
    EXPECT_EQ(black.getObjectType(), ZJ_COLOR);
    expectColor(black, 0, 0, 0, 1);
}

TEST(ZjColor, OutOfRangeConstructorStartsFromOpaqueBlack) {
    LogCapture log;
    // A refused constructor leaves the colour at its opaque black start.
    zj_Color color(2.0, 0.5, 0.5);
    expectColor(color, 0, 0, 0, 1);
    EXPECT_EQ(log.take(), kColorError);
    zj_Color fromFloats(0.5f, -3.0f, 0.5f);
    expectColor(fromFloats, 0, 0, 0, 1);
}

TEST(ZjColor, CopiesAndToleratesDifferencesBelowTheColourTolerance) {
    zj_Color a(0.5f, 0.5f, 0.5f);
    a.setA(0.25f);
    zj_Color copy(a);
    EXPECT_EQ(copy.getObjectType(), ZJ_COLOR);
    expectColor(copy, 0.5f, 0.5f, 0.5f, 0.25f);
    zj_Color assigned(0.0f, 0.0f, 0.0f);
    assigned = a;
    expectColor(assigned, 0.5f, 0.5f, 0.5f, 0.25f);

    zj_Color near(0.5f + 0.00005f, 0.5f, 0.5f);
    near.setA(0.25f);
    // A difference of 0.00005 is inside the tolerance and 0.0002 is not, and != is the negation of
    // ==.
    EXPECT_TRUE(a == near);
    zj_Color far(0.5f + 0.0002f, 0.5f, 0.5f);
    far.setA(0.25f);
    EXPECT_FALSE(a == far);
    EXPECT_TRUE(a != far);
}

TEST(ZjMaterial, DefaultsAndAlphaInvariant) {
    zj_Material m;
    EXPECT_EQ(m.getObjectType(), ZJ_MATERIAL);
    EXPECT_FLOAT_EQ(m.getAlpha(), 1.0f);
    expectColor(*m.getAmbient(), 0.3f, 0.3f, 0.3f, 1);
    expectColor(*m.getDiffuse(), 0, 0, 0, 1);
    expectColor(*m.getEmission(), 0, 0, 0, 1);
    expectColor(*m.getSpecular(), 0.2f, 0.2f, 0.2f, 1);
    EXPECT_FLOAT_EQ(m.getShininess(), 17.0f);

    // setAlpha writes the value into the alpha of all four colours.
    m.setAlpha(0.5);
    for (const zj_Color* c : {m.getAmbient(), m.getDiffuse(), m.getEmission(), m.getSpecular()})
        EXPECT_FLOAT_EQ(c->getA(), 0.5f);
    m.setDiffuse(1, 0, 0.0);  // mixed literals pick the double form
    expectColor(*m.getDiffuse(), 1, 0, 0, 0.5f);

    // A given colour's own alpha is replaced by the material's.
    zj_Color translucent(0.1f, 0.2f, 0.3f);
    translucent.setA(0.2f);
    zj_Material opaque;
    // The given colour's alpha 0.2 is replaced by the material's 1.
    opaque.setDiffuse(translucent);
    expectColor(*opaque.getDiffuse(), 0.1f, 0.2f, 0.3f, 1);
    // setAmbientDiffuse sets the ambient and the diffuse colour to the same values.
    opaque.setAmbientDiffuse(0.4f, 0.5f, 0.6f);
    expectColor(*opaque.getAmbient(), 0.4f, 0.5f, 0.6f, 1);
    expectColor(*opaque.getDiffuse(), 0.4f, 0.5f, 0.6f, 1);
}

TEST(ZjMaterial, RefusedValuesAreReportedAndChangeNothing) {
    LogCapture log;
    zj_Material m;
    // 128 and 128.0001 are both accepted, while 129 below is refused and reported.
    m.setShininess(128.0);
    EXPECT_FLOAT_EQ(m.getShininess(), 128.0f);
    m.setShininess(128.0001f);
    EXPECT_FLOAT_EQ(m.getShininess(), 128.0001f);
    EXPECT_EQ(log.take(), "");

    m.setShininess(129.0);
    EXPECT_FLOAT_EQ(m.getShininess(), 128.0001f);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Material", "setShininess", 1, "Shininess Value Error."));

    // A refused alpha leaves the material's alpha and every colour's alpha at 1.
    m.setAlpha(1.2f);
    EXPECT_FLOAT_EQ(m.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(m.getAmbient()->getA(), 1.0f);
    EXPECT_EQ(log.take(), LogCapture::report("zj_Material", "setAlpha", 1, "Alpha Value Error."));

    // A refused specular colour reports from zj_Color::init, not from zj_Material.
    m.setSpecular(0.5, 2.0, 0.5);
    expectColor(*m.getSpecular(), 0.2f, 0.2f, 0.2f, 1);
    EXPECT_EQ(log.take(), kColorError);
}

TEST(ZjMaterial, EqualityToleratesLessThanTheColourTolerance) {
    zj_Material a, b;
    EXPECT_TRUE(a == b);
    // Shininess 0.001 apart makes the materials unequal, while 0.00005 apart keeps them equal.
    b.setShininess(17.001f);
    EXPECT_FALSE(a == b);
    b.setShininess(17.0f + 0.00005f);
    EXPECT_TRUE(a == b);
    // A 0.01 difference in one emission component makes them unequal.
    b.setEmission(0.0f, 0.0f, 0.01f);
    EXPECT_FALSE(a == b);

    zj_Material copy(b);
    EXPECT_EQ(copy.getObjectType(), ZJ_MATERIAL);
    EXPECT_TRUE(copy == b);
    a = b;
    EXPECT_TRUE(a == b);
}

TEST(ZjMaterial, PrintWritesEightLines) {
    LogCapture log;
    zj_Material m;
    m.Print(0, "");
    // With level 0 and an empty name the block has no indent before its name and no brackets.
    EXPECT_EQ(log.take(),
              "Mat = {\n"
              "\talpha = 1;\n"
              "\tamb = (0.3, 0.3, 0.3, 1);\n"
              "\tdiff = (0, 0, 0, 1);\n"
              "\tspec = (0.2, 0.2, 0.2, 1);\n"
              "\temis = (0, 0, 0, 1);\n"
              "\tshini = 17;\n"
              "}\n");
    m.setAlpha(0.5f);
    // Level 2 indents the block by two tabs and its lines by three; the name goes in brackets, and
    // alpha 0.5 appears in every colour.
    m.Print(2, "gold");
    EXPECT_EQ(log.take(),
              "\t\tMat[gold] = {\n"
              "\t\t\talpha = 0.5;\n"
              "\t\t\tamb = (0.3, 0.3, 0.3, 0.5);\n"
              "\t\t\tdiff = (0, 0, 0, 0.5);\n"
              "\t\t\tspec = (0.2, 0.2, 0.2, 0.5);\n"
              "\t\t\temis = (0, 0, 0, 0.5);\n"
              "\t\t\tshini = 17;\n"
              "\t\t}\n");
}

// No other test of this program touches the table, so it still holds the defaults here.
TEST(ZjPredefinedMaterials, HoldDefaultsUntilFilledThenTheTable) {
    const zj_Material defaults;
    for (int i = 0; i < ZJ_PREDEFINED_MATERIAL_COUNT; ++i)
        EXPECT_TRUE(zj_predefinedMaterials[i] == defaults) << i;

    // Fills the table, after which each entry is compared with the values it should get.
    zj_initPredefinedMaterials();
    zj_Material expected13;
    expected13.setDiffuse(0.7f, 0.0f, 0.0f);
    EXPECT_TRUE(zj_predefinedMaterials[13] == expected13);

    const zj_Material& first = zj_predefinedMaterials[0];
    expectColor(*first.getAmbient(), 0.1f, 0.2f, 0.2f, 1);
    expectColor(*first.getDiffuse(), 0.0f, 0.5f, 0.5f, 1);
    EXPECT_FLOAT_EQ(first.getShininess(), 60.0f);

    const zj_Material& nine = zj_predefinedMaterials[9];  // empty shininess cell
    expectColor(*nine.getSpecular(), 0.47f, 0.74f, 0.74f, 1);
    // The empty shininess cell leaves the default 17.
    EXPECT_FLOAT_EQ(nine.getShininess(), 17.0f);

    const zj_Material& last = zj_predefinedMaterials[39];
    expectColor(*last.getAmbient(), 0, 0, 0, 1);
    expectColor(*last.getSpecular(), 0, 0, 0, 1);
    expectColor(*zj_predefinedMaterials[35].getDiffuse(), 0.8f, 0.8f, 0.8f, 1);
    expectColor(*zj_predefinedMaterials[35].getSpecular(), 0.1f, 0.1f, 0.1f, 1);
    for (int i = 0; i < ZJ_PREDEFINED_MATERIAL_COUNT; ++i)
        expectColor(*zj_predefinedMaterials[i].getEmission(), 0, 0, 0, 1);

    // Filling again after a change restores the table.
    zj_Material before(zj_predefinedMaterials[5]);
    zj_predefinedMaterials[5].setAlpha(0.1f);
    zj_initPredefinedMaterials();
    EXPECT_TRUE(zj_predefinedMaterials[5] == before);
    EXPECT_TRUE(zj_fallbackMaterial == defaults);
}
