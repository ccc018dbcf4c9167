#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/zj_Vector.h"

namespace zj_detail {

// Adds `shift` to every index and checks that each then names one of `vertexCount`
// 1-based vertices: an index read from a file is never handed on unchecked. False, with
// the faces partly shifted, when one does not.
bool shiftAndCheckFaces(std::vector<std::vector<int>>& faces, int64_t shift, std::size_t vertexCount);

// Position read from the first three tokens of `text`.
zj_Vector positionFromTokens(std::string_view text);

// The C conversions of the "C" locale, whatever LC_NUMERIC says: leading white space is
// skipped, the conversion stops at the first character that does not fit, 0 when nothing
// fits. toInt clamps values beyond the int range to its ends. Decimal text goes through
// std::from_chars; hexadecimal and out-of-range text through strtod_l of the "C" locale.
double toDouble(std::string_view text);
int toInt(std::string_view text);

// zj_ParserBase::findWord over a view: position of the first whole-word occurrence of `word`
// at or after `start`, bounded by the text's ends or by space, tab, CR, LF, comma, braces or
// brackets; npos when none. With `ignoreCase` ASCII letters of the text count as lower case
// (`word` is given in lower case), as for a line lowered with zj_ParserBase::toLower.
std::size_t findWord(std::string_view text, std::string_view word, std::size_t start = 0,
                     bool ignoreCase = false);
inline bool holdsWord(std::string_view text, std::string_view word, bool ignoreCase = false) {
    return findWord(text, word, 0, ignoreCase) != std::string_view::npos;
}

// The text of `line` from `offset` on; empty when the offset lies beyond its end.
inline std::string_view viewFrom(std::string_view line, std::size_t offset) {
    return offset < line.size() ? line.substr(offset) : std::string_view();
}

// The first token of `text` (popToken without extra separators); empty when none.
std::string_view firstToken(std::string_view text);

// Room to reserve for `count` records read from `in`, each of which takes at least
// `minRecordBytes` bytes of text: the count, read from the file, reserves no more than the
// rest of the stream can hold. 0 for a negative count or a stream whose size cannot be told.
std::size_t boundedReserve(std::FILE* in, int64_t count, std::size_t minRecordBytes);

// The base token separators of the readers: space, tab, CR, LF and comma.
extern const bool kSeparatorTable[256];
inline bool isSeparator(char c) { return kSeparatorTable[static_cast<unsigned char>(c)]; }

// Tokens of a line taken from the front without copying or erasing: the same tokens
// zj_ParserBase::popToken gives, a character of `extra` coming back as a token of its own.
class TokenCursor {
public:
    explicit TokenCursor(std::string_view line, std::string_view extra = {}) : text(line), extras(extra) {}
    // Empty at the end of the line.
    std::string_view next() {
        while (at < text.size() && isSeparator(text[at])) ++at;
        if (at == text.size()) return {};
        const std::size_t first = at++;
        if (extras.empty()) {
            while (at < text.size() && !isSeparator(text[at])) ++at;
        } else {
            if (isExtra(text[first])) return text.substr(first, 1);
            while (at < text.size() && !isSeparator(text[at]) && !isExtra(text[at])) ++at;
        }
        return text.substr(first, at - first);
    }
    // The next token's toDouble value (0 at the end of the line). A number that fills its
    // token, the usual case, is converted where it stands, without a scan for the token's end
    // first. `token` receives the token's text. Only for cursors without extra separators.
    double nextNumber(std::string_view& token);
    // What has not been taken yet.
    std::string_view rest() const { return text.substr(at); }

private:
    bool isExtra(char c) const { return extras.find(c) != std::string_view::npos; }
    std::string_view text;
    std::string_view extras;
    std::size_t at = 0;
};

// Lines of a C stream as the C line reader with a buffer of `bufferSize` bytes returns them
// (a longer line in pieces of bufferSize - 1 characters, the line break kept, the text cut at
// a NUL byte), but read in large blocks and handed out as views, valid until the next call.
// As with readFixedLine, the read that reaches the end of the file ends the input, so a last
// line without a line break is not returned; droppedTail() gives it to readers that look at it.
class LineReader {
public:
    explicit LineReader(std::FILE* in);
    bool next(int bufferSize, std::string_view& line);
    // Back to the first byte of the stream.
    void rewind();
    // The unterminated last line that ended the input, empty when there was none.
    std::string_view droppedTail() const { return tail; }
    // Whether any byte read so far was a NUL byte.
    bool sawNulByte() const { return nul; }
    // The stream's size in bytes, 0 when it cannot be told; readers size their lists by it.
    std::uint64_t streamSize() const;

private:
    bool fill();
    std::FILE* file;
    // Made on the first read and left uninitialised: every byte handed out was read first,
    // and a small file should not pay for clearing a block it never fills.
    std::unique_ptr<char[]> buffer;
    std::size_t begin = 0, end = 0;
    bool atEnd = false;
    bool nul = false;
    std::string_view tail;
};

}  // namespace zj_detail
