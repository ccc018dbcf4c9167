#include "format/zj_ParserBase.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "format/zj_ReaderSupport.h"

namespace {

const char kSeparators[] = " \t\n\r,";
const char kWordBounds[] = " \t\n\r,{}[]";

bool isIn(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool isIn(char c, const std::string& set) { return set.find(c) != std::string::npos; }

bool onlyFrom(const std::string& text, const char* set) {
    for (char c : text)
        if (!isIn(c, set)) return false;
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
    if (lineBuffer.empty()) lineBuffer.resize(65536);
    if (!std::fgets(lineBuffer.data(), 65535, in)) return false;
    if (std::feof(in)) return false;
    out.assign(lineBuffer.data());
    return true;
}

bool zj_ParserBase::readCutLine(std::FILE* in, std::string& accumulator) {
    std::string line;
    if (!readLine(in, line)) return false;
    for (const std::string& marker : commentMarkers) {
        if (marker.empty()) continue;
        size_t at = line.find(marker);
        if (at != std::string::npos) line.erase(at);
    }
    accumulator += line;
    return true;
}

bool zj_ParserBase::getToken(std::FILE* in, const std::string& blanks, std::string& line,
                             std::string& token) {
    token = popToken(line, "");
    while (token.empty()) {
        std::string next;
        if (!readCutLine(in, next)) return false;
        replaceChars(&next, blanks, " ");
        line += next;
        token = popToken(line, "");
    }
    return true;
}

std::string zj_ParserBase::popToken(std::string& line, const std::string& extra) {
    size_t first = 0;
    while (first < line.size() && isIn(line[first], kSeparators)) ++first;
    if (first == line.size()) return std::string();

    size_t end;
    if (!extra.empty() && isIn(line[first], extra)) {
        end = first + 1;
    } else {
        end = first + 1;
        while (end < line.size() && !isIn(line[end], kSeparators) && !isIn(line[end], extra)) ++end;
    }
    std::string token = line.substr(first, end - first);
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
        if (startOk && endOk) return at > size_t(INT_MAX) ? -1 : int(at);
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

bool zj_ParserBase::isInteger(const std::string& text) { return onlyFrom(text, "-0123456789 \t"); }

bool zj_ParserBase::isReal(const std::string& text) { return onlyFrom(text, "-0123456789. Ee\t"); }

void zj_ParserBase::replaceChars(std::string* line, const std::string& set, const std::string& replacement) {
    if (!line || set.empty() || line->find_first_of(set) == std::string::npos) return;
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
