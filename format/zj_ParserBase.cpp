#include "format/zj_ParserBase.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "format/zj_ReaderSupport.h"

namespace {

const char kWordBounds[] = " \t\n\r,{}[]";

// The NUL test is needed because strchr counts the set's terminator as a member, so without it a
// '\0' in the text would count as a bound.
bool isIn(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// The sets the readers pass are a few characters long: a plain loop beats a library search.
bool isIn(char c, const std::string& set) {
    for (char member : set)
        if (member == c) return true;
    return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The character sets of isInteger ("-0123456789 \t") and isReal ("-0123456789. Ee\t").
bool isIntegerChar(char c) { return isDigit(c) || c == '-' || c == ' ' || c == '\t'; }
bool isRealChar(char c) { return isIntegerChar(c) || c == '.' || c == 'E' || c == 'e'; }

template <class Test>
bool onlyFrom(const std::string& text, Test inSet) {
    for (char c : text)
        if (!inSet(c)) return false;
    return true;
}

template <class T>
void reverseBytes(T* value) {
    if (!value) return;
    unsigned char* b = reinterpret_cast<unsigned char*>(value);
    std::reverse(b, b + sizeof(T));
}

template <class T>
bool readValues(T* buffer, int count, std::FILE* in) {
    if (!buffer || !in || count < 0) return false;
    // fread counts whole items, so a file that ends halfway through the last value gives a short
    // count and false.
    return std::fread(buffer, sizeof(T), size_t(count), in) == size_t(count);
}

template <class T>
bool writeValues(const T* buffer, int count, std::FILE* out) {
    if (!buffer || !out || count < 0) return false;
    return std::fwrite(buffer, sizeof(T), size_t(count), out) == size_t(count);
}

}  // namespace

namespace zj_detail {

bool readFixedLine(std::FILE* in, int bufferSize, std::string& out) {
    char small[512];
    std::vector<char> large;
    char* buffer = small;
    // Sizes up to 512 bytes use the stack buffer; larger ones get a heap buffer of exactly
    // bufferSize bytes.
    if (bufferSize > int(sizeof small)) {
        large.resize(size_t(bufferSize));
        buffer = large.data();
    }
    if (!in || bufferSize < 2 || !std::fgets(buffer, bufferSize, in)) return false;
    if (std::feof(in)) return false;
    out.assign(buffer);
    return true;
}

std::vector<std::string> firstTokens(const std::string& text, int count) {
    std::vector<std::string> tokens;
    // Works on a copy, so the caller's text is unchanged; once the copy holds no more tokens,
    // popToken keeps giving empty strings.
    std::string rest = text;
    for (int i = 0; i < count; ++i) tokens.push_back(zj_ParserBase::popToken(rest, ""));
    return tokens;
}

std::string textFrom(const std::string& line, size_t offset) {
    return offset < line.size() ? line.substr(offset) : std::string();
}

}  // namespace zj_detail

zj_ParserBase::zj_ParserBase() = default;

zj_ParserBase::~zj_ParserBase() = default;

void zj_ParserBase::addCommentMarker(const std::string& marker) {
    if (std::find(commentMarkers.begin(), commentMarkers.end(), marker) == commentMarkers.end())
        commentMarkers.push_back(marker);
}

bool zj_ParserBase::readLine(std::FILE* in, std::string& out) {
    if (!in) return false;
    // fgets ends what it stores with a NUL, so the buffer needs no clearing first.
    if (!lineBuffer) lineBuffer.reset(new char[kLineBufferBytes]);
    // The size passed is 65,535, so fgets stores at most 65,534 characters plus its NUL in the
    // 65,536-byte buffer.
    if (!std::fgets(lineBuffer.get(), int(kLineBufferBytes) - 1, in)) return false;
    if (std::feof(in)) return false;
    out.assign(lineBuffer.get());
    return true;
}

bool zj_ParserBase::readCutLine(std::FILE* in, std::string& accumulator) {
    if (!readLine(in, cutLine)) return false;
    for (const std::string& marker : commentMarkers) {
        // An empty marker is skipped because find would match it at position 0 and erase the whole
        // line.
        if (marker.empty()) continue;
        size_t at = cutLine.find(marker);
        // Each cut works on what earlier markers left, so the line ends at the earliest occurrence
        // of any marker: with "#" and "//", "a // b # c" becomes "a ".
        if (at != std::string::npos) cutLine.erase(at);
    }
    accumulator += cutLine;
    return true;
}

bool zj_ParserBase::getToken(std::FILE* in, const std::string& blanks, std::string& line,
                             std::string& token) {
    token = popToken(line, "");
    while (token.empty()) {
        // The line keeps its old text, so leftover separators plus each new line accumulate until
        // a token appears; the size before the read marks where the new text starts.
        const size_t old = line.size();
        if (!readCutLine(in, line)) return false;
        // Only the text just read is blanked. With a one-character replacement, the one pass
        // of replaceChars is a change in place.
        for (size_t i = old; i < line.size(); ++i)
            if (isIn(line[i], blanks)) line[i] = ' ';
        token = popToken(line, "");
    }
    return true;
}

std::string zj_ParserBase::popToken(std::string& line, const std::string& extra) {
    using zj_detail::isSeparator;
    const size_t size = line.size();
    size_t first = 0;
    while (first < size && isSeparator(line[first])) ++first;
    if (first == size) return std::string();

    size_t end = first + 1;
    // With extra separators, a token that starts with one of them is that single character: with
    // extra "{", the line "a{b" gives "a", then "{", then "b".
    if (extra.empty()) {
        while (end < size && !isSeparator(line[end])) ++end;
    } else if (!isIn(line[first], extra)) {
        while (end < size && !isSeparator(line[end]) && !isIn(line[end], extra)) ++end;
    }
    std::string token(line, first, end - first);
    // The erase stops before the separator that ended the token; the next call skips it.
    line.erase(0, end);
    return token;
}

int zj_ParserBase::findWord(const std::string& text, const std::string& word, int start) {
    if (word.empty() || start < 0) return -1;
    size_t at = size_t(start);
    while ((at = text.find(word, at)) != std::string::npos) {
        const size_t after = at + word.size();
        const bool startOk = at == 0 || isIn(text[at - 1], kWordBounds);
        const bool endOk = after == text.size() || isIn(text[after], kWordBounds);
        // A match beyond INT_MAX cannot be returned as an int and counts as none.
        if (startOk && endOk) return at > size_t(INT_MAX) ? -1 : int(at);
        // Advancing by one also finds overlapping matches: in "concat cat" the match at 3 fails
        // its bound check, and the one at 7 is returned.
        ++at;
    }
    return -1;
}

void zj_ParserBase::trim(std::string* text) {
    if (!text || text->empty()) return;
    const char* blanks = " \t\n\r";
    size_t first = text->find_first_not_of(blanks);
    if (first == std::string::npos) {
        text->clear();
        return;
    }
    size_t last = text->find_last_not_of(blanks);
    *text = text->substr(first, last - first + 1);
}

void zj_ParserBase::toLower(std::string* text) {
    if (!text) return;
    for (char& c : *text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
}

int zj_ParserBase::parseInt(const std::string& text) { return zj_detail::toInt(text); }

float zj_ParserBase::parseFloat(const std::string& text) { return float(parseDouble(text)); }

double zj_ParserBase::parseDouble(const std::string& text) { return zj_detail::toDouble(text); }

bool zj_ParserBase::isInteger(const std::string& text) { return onlyFrom(text, isIntegerChar); }

bool zj_ParserBase::isReal(const std::string& text) { return onlyFrom(text, isRealChar); }

void zj_ParserBase::replaceChars(std::string* line, const std::string& set, const std::string& replacement) {
    // Nothing is copied when the line holds no character of the set.
    if (!line || set.empty() || line->find_first_of(set) == std::string::npos) return;
    if (replacement.size() == 1) {
        for (char& c : *line)
            if (isIn(c, set)) c = replacement[0];
        return;
    }
    // A longer or empty replacement rebuilds the line: "a,b" with set "," becomes "ab" with
    // replacement "" and "a--b" with "--".
    std::string result;
    result.reserve(line->size());
    for (char c : *line) {
        if (isIn(c, set))
            result += replacement;
        else
            result += c;
    }
    *line = std::move(result);
}

int zj_ParserBase::countChars(const std::string& text, const std::string& set) {
    int n = 0;
    for (char c : text)
        if (isIn(c, set)) ++n;
    return n;
}

void zj_ParserBase::swapBytes(int* value) { reverseBytes(value); }
void zj_ParserBase::swapBytes(float* value) { reverseBytes(value); }
void zj_ParserBase::swapBytes(double* value) { reverseBytes(value); }

bool zj_ParserBase::readBinary(int* buffer, int count, std::FILE* in) {
    return readValues(buffer, count, in);
}
bool zj_ParserBase::readBinary(float* buffer, int count, std::FILE* in) {
    return readValues(buffer, count, in);
}
bool zj_ParserBase::readBinary(double* buffer, int count, std::FILE* in) {
    return readValues(buffer, count, in);
}
bool zj_ParserBase::writeBinary(const int* buffer, int count, std::FILE* out) {
    return writeValues(buffer, count, out);
}
bool zj_ParserBase::writeBinary(const float* buffer, int count, std::FILE* out) {
    return writeValues(buffer, count, out);
}
bool zj_ParserBase::writeBinary(const double* buffer, int count, std::FILE* out) {
    return writeValues(buffer, count, out);
}
