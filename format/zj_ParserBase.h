#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/detail/zj_FileHandle.h"

class zj_ParserData;

// Common base of the text readers: the target that receives the parsed lists, comment
// markers, and the line, token and number helpers the readers share.
//
// Line reads follow the C line reader: a line longer than the buffer comes back in pieces,
// and the read that reaches the end of the file reports end of file, so a last line without
// a line break is never returned. Nothing here reports through the error log.
class zj_ParserBase {
public:
    zj_ParserBase();
    virtual ~zj_ParserBase();
    zj_ParserBase(const zj_ParserBase&) = delete;
    zj_ParserBase& operator=(const zj_ParserBase&) = delete;

    // Not owned. Readers fail at once while it is null.
    void setTarget(zj_ParserData* data) { target = data; }
    zj_ParserData* getTarget() const { return target; }

    // Appended unless an equal marker is already listed.
    void addCommentMarker(const std::string& marker);

    // One line, line break included, read with a 65,535-byte limit (at most 65,534
    // characters). False when nothing was read or the end of the file was reached.
    bool readLine(std::FILE* in, std::string& out);
    // readLine, then everything from the first occurrence of each marker on is cut, and what
    // is left is appended to `accumulator` (which is not cleared).
    bool readCutLine(std::FILE* in, std::string& accumulator);
    // The next token of `line`, reading further lines (their `blanks` characters turned into
    // spaces) while the line holds none. False at the end of the file.
    bool getToken(std::FILE* in, const std::string& blanks, std::string& line, std::string& token);

    // Takes the next token off the front of `line`. Separators are space, tab, CR, LF and
    // comma; a character of `extra` is a separator too and comes back as a token of its own.
    // The separator that ended the token stays at the front of the line. Empty when the line
    // holds no token (the line is then left as it was).
    static std::string popToken(std::string& line, const std::string& extra);
    // Position of the first whole-word occurrence of `word` at or after `start`, bounded by
    // the text's ends or by space, tab, CR, LF, comma, braces or brackets; -1 when none.
    // Case-sensitive.
    static int findWord(const std::string& text, const std::string& word, int start);

    // Strips leading and trailing space, tab, CR and LF; null is ignored.
    static void trim(std::string* text);
    // ASCII A-Z lowered in place; other bytes unchanged; null is ignored.
    static void toLower(std::string* text);

    // The C conversions as the "C" locale makes them, whatever LC_NUMERIC is: leading white
    // space skipped, conversion stops at the first character that does not fit, 0 when
    // nothing fits. parseInt clamps values beyond the int range to its ends instead of
    // overflowing.
    static int parseInt(const std::string& text);
    static float parseFloat(const std::string& text);
    static double parseDouble(const std::string& text);
    // Character tests only, no syntax: true when every character belongs to "-0123456789 \t"
    // (isInteger) or "-0123456789. Ee\t" (isReal); true for the empty string.
    static bool isInteger(const std::string& text);
    static bool isReal(const std::string& text);

    // Every character of `set` in the line is replaced by `replacement`, in one pass from the
    // front (so a replacement that holds characters of the set cannot loop).
    static void replaceChars(std::string* line, const std::string& set, const std::string& replacement);
    // How many characters of `text` belong to `set`.
    static int countChars(const std::string& text, const std::string& set);

    // Byte order reversed in place, for numbers stored big-endian.
    static void swapBytes(int* value);
    static void swapBytes(float* value);
    static void swapBytes(double* value);
    // `count` values of 4, 4 or 8 bytes through the C block reader and writer; true when all
    // of them went through. A negative count or a null buffer or stream gives false.
    static bool readBinary(int* buffer, int count, std::FILE* in);
    static bool readBinary(float* buffer, int count, std::FILE* in);
    static bool readBinary(double* buffer, int count, std::FILE* in);
    static bool writeBinary(const int* buffer, int count, std::FILE* out);
    static bool writeBinary(const float* buffer, int count, std::FILE* out);
    static bool writeBinary(const double* buffer, int count, std::FILE* out);

protected:
    std::vector<std::string> commentMarkers;
    zj_ParserData* target = nullptr;

private:
    static constexpr size_t kLineBufferBytes = 65536;
    std::unique_ptr<char[]> lineBuffer;  // readLine's buffer, made on first use
    std::string cutLine;                 // readCutLine's line, kept so its storage is reused
};

namespace zj_detail {

// One line through the C line reader with a buffer of `bufferSize` bytes (so at most
// bufferSize - 1 characters). False when nothing was read or the read reached the end of the
// file, which drops a last line without a line break, as the readers' formats expect.
bool readFixedLine(std::FILE* in, int bufferSize, std::string& out);

// The first `count` tokens of `text` (popToken without extra separators); missing tokens
// are empty.
std::vector<std::string> firstTokens(const std::string& text, int count);

// The text of `line` from `offset` on; empty when the offset lies beyond its end.
std::string textFrom(const std::string& line, size_t offset);

}  // namespace zj_detail
