/*
 * Checks the line reader and the token cursor against the older routines they must match.
 * LineReader has to return the same lines as readFixedLine for random texts and many buffer sizes,
 * both before and after a rewind, and it reports the unterminated tail, NUL bytes and the stream
 * size. TokenCursor has to split lines exactly as popToken does, with and without extra delimiter
 * sets, and convert number tokens.
 */
#include "format/zj_ReaderSupport.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "format/zj_ParserBase.h"
#include "tests/format/zj_FormatTestFiles.h"

namespace {

// Texts with long and short lines, CR, NUL bytes and with or without a last line break.
std::string randomText(uint64_t seed) {
    uint64_t state = seed;
    auto next = [&]() {
        // A 64-bit linear congruential step; unsigned overflow wraps, so each seed gives the same
        // text on every run.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Only the upper bits are returned; after the shift by 33 they fit in 31 bits.
        return unsigned(state >> 33);
    };
    std::string text;
    // Zero to 39 lines, so some seeds give an empty text.
    const unsigned lines = next() % 40;
    for (unsigned l = 0; l < lines; ++l) {
        // About one line in three can be up to 1499 bytes long, longer than most buffer sizes
        // tried, so those lines are read in several pieces.
        const unsigned length = next() % 3 == 0 ? next() % 1500 : next() % 30;
        for (unsigned k = 0; k < length; ++k) {
            const unsigned r = next() % 50;
            // With r in 0..49, one draw in 50 gives a NUL byte and one in 50 a CR; the rest are
            // letters.
            text += r == 0 ? '\0' : r == 1 ? '\r' : char('a' + r % 26);
        }
        text += '\n';
    }
    // Half the texts end in text with no final line break.
    if (next() % 2) text += "tail without a break";
    return text;
}

}  // namespace

TEST(ZjLineReader, GivesTheLinesOfTheCLineReader) {
    zj_TestFolder dir;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const std::string path = dir.write("lines.txt", randomText(seed));
        for (int size : {2, 3, 16, 255, 500, 511, 65535}) {
            SCOPED_TRACE(size);
            // Two handles on the same file, so the reference and the reader each keep their own
            // position.
            zj_FilePtr a(std::fopen(path.c_str(), "r"));
            zj_FilePtr b(std::fopen(path.c_str(), "r"));
            ASSERT_TRUE(a && b);
            zj_detail::LineReader reader(b.get());
            std::string want;
            std::string_view got;
            // The second round repeats the whole file after the rewind, so a rewind that left any
            // state behind would show up as a mismatch.
            for (int round = 0; round < 2; ++round) {
                for (;;) {
                    const bool more = zj_detail::readFixedLine(a.get(), size, want);
                    ASSERT_EQ(reader.next(size, got), more);
                    if (!more) break;
                    ASSERT_EQ(std::string(got), want);
                }
                // Rewinding starts both over.
                std::rewind(a.get());
                reader.rewind();
            }
        }
    }
}

TEST(ZjLineReader, KeepsTheDroppedTailAndSeesNulBytes) {
    zj_TestFolder dir;
    // The length 12 keeps the embedded NUL, which a plain literal would end at.
    zj_FilePtr in(std::fopen(dir.write("t.txt", std::string("one\ntw\0o\nend", 12)).c_str(), "r"));
    zj_detail::LineReader reader(in.get());
    std::string_view line;
    ASSERT_TRUE(reader.next(511, line));
    EXPECT_EQ(line, "one\n");
    ASSERT_TRUE(reader.next(511, line));
    EXPECT_EQ(line, "tw");  // cut at the NUL byte, as the C reader's text is
    // The last text has no line break, so it is not returned as a line and is kept as the dropped
    // tail.
    EXPECT_FALSE(reader.next(511, line));
    EXPECT_EQ(reader.droppedTail(), "end");
    EXPECT_TRUE(reader.sawNulByte());
    // The stream size counts every byte, the NUL included.
    EXPECT_EQ(reader.streamSize(), 12u);
}

TEST(ZjTokenCursor, TakesThePopTokenTokens) {
    const char* const kLines[] = {"  ,12, 3", "{a b}", "a{b}c ,, d\t\r\n", "", " \t ", "x(1 2)[3]"};
    for (const char* extra : {"", "{}", "()[]{}"}) {
        for (const char* text : kLines) {
            SCOPED_TRACE(std::string(text) + " / " + extra);
            std::string line = text;
            zj_detail::TokenCursor cursor(text, extra);
            for (;;) {
                // popToken consumes from its own copy of the line; both sides must give an empty
                // token at the end, which ends the loop.
                const std::string want = zj_ParserBase::popToken(line, extra);
                const std::string_view got = cursor.next();
                ASSERT_EQ(std::string(got), want);
                if (want.empty()) break;
            }
        }
    }
    // nextNumber: the token's value, converted where it stands or, for other text, as the
    // C conversion of the token would be.
    zj_detail::TokenCursor numbers("1.5 -2 0x10 7abc .25e1,3");
    std::string_view token;
    EXPECT_EQ(numbers.nextNumber(token), 1.5);
    EXPECT_EQ(numbers.nextNumber(token), -2);
    // The hex prefix is accepted, as the C conversion accepts it.
    EXPECT_EQ(numbers.nextNumber(token), 16);
    // Only the leading digits of "7abc" are converted, and the token still reports the whole word.
    EXPECT_EQ(numbers.nextNumber(token), 7);
    EXPECT_EQ(token, "7abc");
    EXPECT_EQ(numbers.nextNumber(token), 2.5);
    EXPECT_EQ(numbers.nextNumber(token), 3);
    // Past the last token the value is 0 and the token is empty.
    EXPECT_EQ(numbers.nextNumber(token), 0);
    EXPECT_TRUE(token.empty());
}
