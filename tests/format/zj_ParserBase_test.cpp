/*
 * Checks the static text helpers of zj_ParserBase: token popping, whole-word search, trimming,
 * lower-casing, character-class tests, number parsing, and character replacing and counting. It
 * also checks the line and token readers over C streams, with their length limit, comment markers
 * and dropped unterminated lines. Binary reads and writes, byte swapping, and parseDouble are
 * covered as well. parseDouble must ignore the numeric locale and match strtod bit for bit in the
 * C locale. File-based cases write their input through zj_TestFolder.
 */
#include "format/zj_ParserBase.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/format/zj_FormatTestFiles.h"

TEST(ZjParserBase, PopTokenSkipsBaseSeparatorsAndLeavesTheStopper) {
    // popToken skips leading blanks and commas, returns the run before the next separator, and
    // leaves that separator in the line. "  ,12, 3" yields "12" and leaves ", 3".
    std::string line = "  ,12, 3";
    EXPECT_EQ(zj_ParserBase::popToken(line, ""), "12");
    EXPECT_EQ(line, ", 3");
    EXPECT_EQ(zj_ParserBase::popToken(line, ""), "3");
    EXPECT_EQ(line, "");
    EXPECT_EQ(zj_ParserBase::popToken(line, ""), "");

    std::string blanks = " \t\r\n,";
    // A text made only of separators yields an empty token and is not changed.
    EXPECT_EQ(zj_ParserBase::popToken(blanks, ""), "");
    EXPECT_EQ(blanks, " \t\r\n,");
}

TEST(ZjParserBase, PopTokenReturnsExtraSeparatorsAsTokens) {
    std::string line = "{a b}";
    std::vector<std::string> tokens;
    // Separators passed as the second argument come back as one-character tokens of their own. The
    // loops stop at the first empty token.
    for (std::string t; !(t = zj_ParserBase::popToken(line, "{}")).empty();) tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"{", "a", "b", "}"}));

    std::string mqo = "V(0 1 2)";
    tokens.clear();
    for (std::string t; !(t = zj_ParserBase::popToken(mqo, "()[]{}")).empty();) tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"V", "(", "0", "1", "2", ")"}));
}

TEST(ZjParserBase, FindWordMatchesWholeWordsOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::string word;
        int start;
        int at;
    };
    // A match counts only when the characters on both sides are not word characters. The result is
    // its index, or -1. In " 10\n" the 0 at index 2 follows '1', so it is not a match.
    const Case kCases[] = {
        {"0 inside 10 is no word", " 10\n", "0", 0, -1},
        {"0 between blanks", " 0\n", "0", 0, 1},
        {"word filling the text", "0", "0", 0, 0},
        {"Shapes is not Shape", "Shapes {", "Shape", 0, -1},
        {"bracket and brace bound a word", "[Shape{", "Shape", 0, 1},
        {"a later whole occurrence is found", "Shapes Shape", "Shape", 0, 7},
        {"search starts at start", "Shape Shape", "Shape", 1, 6},
        {"case-sensitive", "shape", "Shape", 0, -1},
        {"negative start finds nothing", "Shape", "Shape", -1, -1},
        {"start beyond the text", "Shape", "Shape", 10, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zj_ParserBase::findWord(c.text, c.word, c.start), c.at);
    }
}

TEST(ZjParserBase, TrimLowerAndCharacterClasses) {
    std::string s = " \t a b \r\n";
    // trim strips blanks, tabs, carriage returns and newlines at both ends. A null pointer is
    // accepted.
    zj_ParserBase::trim(&s);
    EXPECT_EQ(s, "a b");
    s = " \t\r\n";
    zj_ParserBase::trim(&s);
    EXPECT_EQ(s, "");
    zj_ParserBase::trim(nullptr);

    s = "AbZ\xC3\x89";
    // Only ASCII letters change. The two UTF-8 bytes of É stay as they are.
    zj_ParserBase::toLower(&s);
    EXPECT_EQ(s, "abz\xC3\x89");

    EXPECT_TRUE(zj_ParserBase::isReal("1e-3"));
    // isReal and isInteger only check which characters occur. "--..eE" and "" pass, and isInteger
    // also allows blanks.
    EXPECT_TRUE(zj_ParserBase::isReal("--..eE"));
    EXPECT_TRUE(zj_ParserBase::isReal(""));
    EXPECT_FALSE(zj_ParserBase::isReal("1x"));
    EXPECT_TRUE(zj_ParserBase::isInteger("-12 3\t"));
    EXPECT_FALSE(zj_ParserBase::isInteger("1.5"));

    EXPECT_EQ(zj_ParserBase::parseInt("  42abc"), 42);
    EXPECT_EQ(zj_ParserBase::parseInt("x"), 0);
    // parseInt clamps values outside the int range to INT_MAX or INT_MIN.
    EXPECT_EQ(zj_ParserBase::parseInt("99999999999999999999"), 2147483647);
    EXPECT_EQ(zj_ParserBase::parseInt("-99999999999999999999"), -2147483647 - 1);
    EXPECT_DOUBLE_EQ(zj_ParserBase::parseDouble(".5"), 0.5);
    EXPECT_FLOAT_EQ(zj_ParserBase::parseFloat("1.25e1"), 12.5f);

    s = "a,b;c";
    // Every character in the set is replaced by the whole replacement string.
    zj_ParserBase::replaceChars(&s, ",;", " ");
    EXPECT_EQ(s, "a b c");
    s = "aa";
    zj_ParserBase::replaceChars(&s, "a", "aa");  // would never end if it rescanned
    EXPECT_EQ(s, "aaaa");
    // countChars counts occurrences of any character in the set: two '{' and one '}' in "{{a}"
    // give 3.
    EXPECT_EQ(zj_ParserBase::countChars("{{a}", "{}"), 3);
}

TEST(ZjParserBase, ReadLineDropsALastLineWithoutBreak) {
    zj_TestFolder dir;
    const std::string path = dir.write("lines.txt", "one\ntwo\nthree");
    zj_FilePtr in(std::fopen(path.c_str(), "r"));
    ASSERT_TRUE(in);
    zj_ParserBase p;
    std::string line;
    // readLine keeps the trailing newline. The final "three" has none, so it is not returned and
    // the call reports false.
    ASSERT_TRUE(p.readLine(in.get(), line));
    EXPECT_EQ(line, "one\n");
    ASSERT_TRUE(p.readLine(in.get(), line));
    EXPECT_EQ(line, "two\n");
    EXPECT_FALSE(p.readLine(in.get(), line));
    EXPECT_FALSE(p.readLine(nullptr, line));
}

TEST(ZjParserBase, LongLinesComeBackInPieces) {
    zj_TestFolder dir;
    const std::string path = dir.write("long.txt", std::string(70000, 'x') + "\n");
    zj_FilePtr in(std::fopen(path.c_str(), "r"));
    zj_ParserBase p;
    std::string line;
    ASSERT_TRUE(p.readLine(in.get(), line));
    // A line longer than the limit comes back in pieces: first 65534 characters, then the other
    // 4466 plus the newline, 4467 in all.
    EXPECT_EQ(line.size(), 65534u);
    ASSERT_TRUE(p.readLine(in.get(), line));
    EXPECT_EQ(line.size(), 70000u - 65534u + 1u);
}

TEST(ZjParserBase, GetTokenReadsOnAndCutsCommentMarkers) {
    zj_TestFolder dir;
    const std::string path = dir.write("tok.txt", "\n  a;b // note\n\nc\n");
    zj_FilePtr in(std::fopen(path.c_str(), "r"));
    zj_ParserBase p;
    p.addCommentMarker("//");
    // Adding the same marker twice is accepted, and the tokens come out as they would with one
    // marker.
    p.addCommentMarker("//");
    std::string line, token;
    std::vector<std::string> tokens;
    while (p.getToken(in.get(), ";", line, token)) tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));

    std::string acc = "keep ";
    zj_FilePtr again(std::fopen(path.c_str(), "r"));
    // readCutLine appends to the given string. The file's first line is only "\n", so "keep "
    // becomes "keep \n".
    ASSERT_TRUE(p.readCutLine(again.get(), acc));
    EXPECT_EQ(acc, "keep \n");
}

TEST(ZjParserBase, BinaryValuesRoundTripAndSwap) {
    zj_TestFolder dir;
    const std::string path = dir.path("bin.dat");
    const int ints[2] = {1, -7};
    const double doubles[1] = {2.5};
    {
        zj_FilePtr out(std::fopen(path.c_str(), "wb"));
        EXPECT_TRUE(zj_ParserBase::writeBinary(ints, 2, out.get()));
        EXPECT_TRUE(zj_ParserBase::writeBinary(doubles, 1, out.get()));
        // A negative count is refused.
        EXPECT_FALSE(zj_ParserBase::writeBinary(ints, -1, out.get()));
    }
    zj_FilePtr in(std::fopen(path.c_str(), "rb"));
    int ri[2] = {0, 0};
    double rd[2] = {0, 0};
    EXPECT_TRUE(zj_ParserBase::readBinary(ri, 2, in.get()));
    EXPECT_EQ(ri[1], -7);
    // The read fails because only one double is left, but the value that was present still lands
    // in rd[0].
    EXPECT_FALSE(zj_ParserBase::readBinary(rd, 2, in.get()));  // only one double left
    EXPECT_DOUBLE_EQ(rd[0], 2.5);

    int v = 0x01020304;
    zj_ParserBase::swapBytes(&v);
    // swapBytes reverses the byte order in place, and a second swap restores the value.
    EXPECT_EQ(v, 0x04030201);
    float f = 1.0f;
    zj_ParserBase::swapBytes(&f);
    zj_ParserBase::swapBytes(&f);
    EXPECT_EQ(f, 1.0f);
}

// Comma-decimal locales that may be installed; the test needs one of them.
const char* const kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8",  "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                                     "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "de_DE",      "fr_FR"};

TEST(ZjParserBase, NumbersParseTheSameWhateverTheNumericLocale) {
    // The name is copied because later setlocale calls can overwrite the returned text. The
    // original locale is restored on both the skip path and the normal path.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* chosen = nullptr;
    for (const char* name : kCommaLocales) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            chosen = name;
            break;
        }
    }
    if (!chosen) {
        std::setlocale(LC_NUMERIC, before.c_str());
        GTEST_SKIP() << "no comma-decimal locale is installed";
    }
    SCOPED_TRACE(chosen);
    EXPECT_DOUBLE_EQ(zj_ParserBase::parseDouble("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(zj_ParserBase::parseDouble(" -2.25e1 rest"), -22.5);
    EXPECT_FLOAT_EQ(zj_ParserBase::parseFloat("0.125"), 0.125f);
    // A comma is no decimal point in a model file: the conversion stops there.
    EXPECT_DOUBLE_EQ(zj_ParserBase::parseDouble("1,5"), 1.0);
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(ZjParserBase, NumberConversionsFollowTheCLibrary) {
    struct Case {
        const char* text;
        double value;
    };
    const Case kCases[] = {
        {"  3.25", 3.25},    {"+4", 4},
        {"-0.5x", -0.5},     {".5", 0.5},
        {"5.", 5},           {"1e3", 1000},
        {"1e", 1},           {"", 0},
        {"abc", 0},          {"+-1", 0},
        {"--1", 0},          {"0x10", 16},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
        {"1e-400", 0},       {"\t\n7", 7},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // In the C locale parseDouble must agree with strtod, including hex input ("0x10" is 16),
        // overflow to ±HUGE_VAL, underflow to 0, and a bare "1e" read as 1.
        EXPECT_EQ(zj_ParserBase::parseDouble(c.text), std::strtod(c.text, nullptr));
        EXPECT_EQ(zj_ParserBase::parseDouble(c.text), c.value);
    }
    EXPECT_TRUE(std::isnan(zj_ParserBase::parseDouble("nan")));
    EXPECT_EQ(zj_ParserBase::parseDouble("-inf"), -HUGE_VAL);

    struct IntCase {
        const char* text;
        int value;
    };
    const IntCase kInts[] = {{" 42", 42},
                             {"-7z", -7},
                             {"+3", 3},
                             {"x", 0},
                             {"99999999999", INT_MAX},
                             {"-99999999999999999999999", INT_MIN},
                             {"12.9", 12}};
    for (const IntCase& c : kInts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zj_ParserBase::parseInt(c.text), c.value);
    }
}

TEST(ZjParserBase, DecimalNumbersMatchStrtodToTheBit) {
    // Random decimal texts of every length and exponent around the fast conversion's limits
    // (19 significant digits, 2^53, powers of ten up to 22), and beyond them.
    uint64_t state = 12345;
    // A fixed-seed 64-bit linear congruential generator, so every run tests the same 200000 texts.
    // The upper bits are used because they are the most random.
    auto next = [&]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return unsigned(state >> 33);
    };
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (next() % 3 == 0) text += '-';
        // Up to 21 integer digits and 21 fraction digits, with an optional exponent of 0 to 39 and
        // sometimes a trailing " 1" that must be ignored.
        const unsigned intDigits = next() % 22, fracDigits = next() % 22;
        for (unsigned k = 0; k < intDigits; ++k) text += char('0' + next() % 10);
        if (next() % 2) {
            text += '.';
            for (unsigned k = 0; k < fracDigits; ++k) text += char('0' + next() % 10);
        }
        if (next() % 2) {
            text += next() % 2 ? 'e' : 'E';
            if (next() % 2) text += next() % 2 ? '-' : '+';
            text += std::to_string(next() % 40);
        }
        if (next() % 4 == 0) text += " 1";
        const double want = std::strtod(text.c_str(), nullptr);
        const double got = zj_ParserBase::parseDouble(text);
        // memcmp compares the bit patterns, so a result of -0.0 where strtod gives 0.0, or a
        // last-bit rounding difference, fails the test.
        ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << text << ": " << got << " vs " << want;
    }
}
