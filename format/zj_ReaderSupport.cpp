#include "format/zj_ReaderSupport.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <system_error>
#include <sys/stat.h>

#include "format/zj_ParserBase.h"

namespace {

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// strtod as the "C" locale reads: the rare forms from_chars does not take (hexadecimal
// text, values beyond the double range) keep the C library's answers.
double viaCLocale(std::string_view text) {
    // The locale is made once on the first call; if newlocale fails, strtod runs in whatever
    // locale is current.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string copy(text);
    if (!cLocale) return std::strtod(copy.c_str(), nullptr);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

// Decimal text of at most 19 significant digits whose value is m * 10^e with m below 2^53
// and |e| at most 22: one multiplication or division of two exact doubles, which IEEE
// rounds correctly, so the result is the one strtod and from_chars give (Clinger's fast
// path). Null when the text is of another kind; the caller then asks from_chars.
const char* fastDecimal(const char* p, const char* last, double& value) {
    static const double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    uint64_t m = 0;
    int digits = 0, exponent = 0;
    bool any = false;
    for (; p < last && *p >= '0' && *p <= '9'; ++p) {
        any = true;
        // Leading zeros add no digit, so "000123" counts three significant digits.
        if (m == 0 && *p == '0') continue;
        if (++digits > 19) return nullptr;
        m = m * 10 + uint64_t(*p - '0');
    }
    if (p < last && *p == '.') {
        ++p;
        for (; p < last && *p >= '0' && *p <= '9'; ++p) {
            any = true;
            // Every fractional digit lowers the exponent, zeros included: "0.05" gives m = 5 and
            // exponent -2, so the value is 5 / 1e2.
            --exponent;
            if (m == 0 && *p == '0') continue;
            if (++digits > 19) return nullptr;
            m = m * 10 + uint64_t(*p - '0');
        }
    }
    if (!any) return nullptr;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negative = false;
        if (q < last && (*q == '+' || *q == '-')) negative = *q++ == '-';
        if (q < last && *q >= '0' && *q <= '9') {
            int e = 0;
            for (; q < last && *q >= '0' && *q <= '9'; ++q) {
                if (e > 100000) return nullptr;
                e = e * 10 + (*q - '0');
            }
            exponent += negative ? -e : e;
            // An "e" with no digit after it is not part of the number, so p stays before it: "2e"
            // ends after the 2.
            p = q;
        }
    }
    if (m == 0) {
        value = 0;
        return p;
    }
    // Both m up to 2^53 and the powers up to 1e22 are exact doubles, so the one operation rounds
    // once: "1.25e3" gives m = 125 and exponent 1, so the value is 1250.
    if (m > (uint64_t(1) << 53) || exponent < -22 || exponent > 22) return nullptr;
    value = exponent < 0 ? double(m) / kPowers[-exponent] : double(m) * kPowers[exponent];
    return p;
}

// Large enough for every line piece a reader asks for (at most 65,535 bytes), small enough
// to stay in the cache.
constexpr std::size_t kBlockBytes = std::size_t(1) << 18;

}  // namespace

namespace zj_detail {

const bool kSeparatorTable[256] = {
    false, false, false, false, false, false, false, false, false, true,  true,  false, false, true,  false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, true,  false, false, false, false, false, false, false, false, false, false, false, true};

bool shiftAndCheckFaces(std::vector<std::vector<int>>& faces, int64_t shift, std::size_t vertexCount) {
    for (std::vector<int>& face : faces) {
        for (int& index : face) {
            const int64_t moved = int64_t(index) + shift;
            // Results must be 1-based: a 0-based index 0 with shift 1 becomes 1, and with 4
            // vertices the highest allowed is 4. On false, the indices before the bad one have
            // already been moved.
            if (moved < 1 || uint64_t(moved) > uint64_t(vertexCount)) return false;
            index = int(moved);
        }
    }
    return true;
}

zj_Vector positionFromTokens(std::string_view text) {
    TokenCursor tokens(text);
    const std::string_view x = tokens.next();
    const std::string_view y = tokens.next();
    const std::string_view z = tokens.next();
    // A missing coordinate is an empty token and reads as 0, so "1 2" gives (1, 2, 0).
    return zj_Vector(toDouble(x), toDouble(y), toDouble(z));
}

double toDouble(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    bool negative = false;
    // One sign is taken here; a second one, as in "+-1", or a sign with nothing after it gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    if (first == last || *first == '+' || *first == '-') return 0;
    // Hexadecimal text goes to strtod whole, sign and leading blanks included, because from_chars
    // in its general form does not read the "0x" prefix.
    if (last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) return viaCLocale(text);
    double value = 0;
    if (fastDecimal(first, last, value)) return negative ? -value : value;
    const std::from_chars_result r = std::from_chars(first, last, value);
    if (r.ec == std::errc()) return negative ? -value : value;
    // Overflow and underflow get strtod's result instead of 0; any other failure, such as "abc",
    // gives 0.
    if (r.ec == std::errc::result_out_of_range) return viaCLocale(text);
    return 0;
}

int toInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulated in 64 bits and held once beyond the int range, so no digit count overflows.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value <= int64_t(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

std::size_t findWord(std::string_view text, std::string_view word, std::size_t start, bool ignoreCase) {
    constexpr std::size_t npos = std::string_view::npos;
    if (word.empty() || start >= text.size() || word.size() > text.size()) return npos;
    auto bound = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '{' || c == '}' ||
               c == '[' || c == ']';
    };
    // Only the text is lowered and the word is compared as given, so with ignoreCase a word
    // holding upper-case letters never matches.
    auto lower = [ignoreCase](char c) { return ignoreCase && c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    const std::size_t lastStart = text.size() - word.size();
    for (std::size_t at = start; at <= lastStart; ++at) {
        if (lower(text[at]) != word[0]) continue;
        std::size_t k = 1;
        while (k < word.size() && lower(text[at + k]) == word[k]) ++k;
        if (k < word.size()) continue;
        const std::size_t after = at + word.size();
        // A match needs a bound or a text end on both sides: "cat" is found in "{cat}" but not in
        // "cats".
        if ((at == 0 || bound(text[at - 1])) && (after == text.size() || bound(text[after]))) return at;
    }
    return npos;
}

std::size_t boundedReserve(std::FILE* in, int64_t count, std::size_t minRecordBytes) {
    struct stat info;
    if (!in || count <= 0 || minRecordBytes == 0 || fstat(fileno(in), &info) != 0) return 0;
    const long at = std::ftell(in);
    if (at < 0 || info.st_size <= at) return 0;
    // The file's remaining bytes cap the reservation: 1,000 bytes left with records of at least 10
    // bytes allow 100, however large count is. The result is 0 when the size or position cannot be
    // learned or nothing is left.
    const std::uint64_t room = std::uint64_t(info.st_size - at) / minRecordBytes;
    return std::size_t(std::min<std::uint64_t>(std::uint64_t(count), room));
}

std::string_view firstToken(std::string_view text) { return TokenCursor(text).next(); }

double TokenCursor::nextNumber(std::string_view& token) {
    while (at < text.size() && isSeparator(text[at])) ++at;
    if (at == text.size()) {
        token = {};
        return 0;
    }
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const char c = *first;
    if ((c >= '0' && c <= '9') || c == '.') {
        // A digit or a point cannot start a hexadecimal form ("0x" is handled below) or a
        // sign, so from_chars reads exactly what strtod would, up to where it stops.
        const bool hex = c == '0' && last - first > 1 && (first[1] == 'x' || first[1] == 'X');
        double value = 0;
        const char* end = hex ? nullptr : fastDecimal(first, last, value);
        if (!hex && !end) {
            const std::from_chars_result r = std::from_chars(first, last, value);
            if (r.ec == std::errc()) end = r.ptr;
        }
        if (end && (end == last || isSeparator(*end))) {
            token = std::string_view(first, std::size_t(end - first));
            at = std::size_t(end - text.data());
            return value;
        }
    }
    token = next();
    return toDouble(token);
}

LineReader::LineReader(std::FILE* in) : file(in) {}

bool LineReader::fill() {
    if (!buffer) buffer.reset(new char[kBlockBytes]);
    char* const block = buffer.get();
    if (begin > 0) {
        // Unread bytes move to the block's start so the read can fill the rest; otherwise a line
        // near the block's end could not reach the full limit.
        std::memmove(block, block + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    while (!atEnd && end < kBlockBytes) {
        const std::size_t wanted = kBlockBytes - end;
        const std::size_t got = file ? std::fread(block + end, 1, wanted, file) : 0;
        if (got == 0) {
            atEnd = true;
            break;
        }
        // A NUL anywhere in the read is noted in nul; next cuts each line at its first NUL.
        if (std::memchr(block + end, '\0', got)) nul = true;
        end += got;
        // A short read that met the end of the file: the next read would give nothing.
        if (got < wanted && std::feof(file)) atEnd = true;
    }
    return end > begin;
}

bool LineReader::next(int bufferSize, std::string_view& line) {
    if (bufferSize < 2) return false;
    // The limit matches fgets with a buffer of bufferSize bytes: a bufferSize of 65,535 gives
    // pieces of at most 65,534 bytes.
    const std::size_t limit = std::size_t(bufferSize) - 1;
    if (end - begin < limit && !atEnd) fill();
    if (begin == end) return false;
    const char* start = buffer.get() + begin;
    const std::size_t window = std::min(end - begin, limit);
    const void* lf = std::memchr(start, '\n', window);
    std::size_t length;
    if (lf) {
        length = std::size_t(static_cast<const char*>(lf) - start) + 1;
    } else if (window == limit) {
        // With no line break within limit bytes, a piece of exactly limit bytes is returned and
        // the rest of the line follows on the next call, as with fgets.
        length = limit;
    } else {
        // The input ends inside this line: the C reader reports end of file for it.
        tail = std::string_view(start, end - begin);
        begin = end;
        return false;
    }
    begin += length;
    const void* zero = std::memchr(start, '\0', length);
    // The whole piece is consumed, but the line stops at its first NUL, as a C string read by
    // fgets would.
    line = std::string_view(start, zero ? std::size_t(static_cast<const char*>(zero) - start) : length);
    return true;
}

std::uint64_t LineReader::streamSize() const {
    struct stat info;
    if (!file || fstat(fileno(file), &info) != 0 || info.st_size < 0) return 0;
    return std::uint64_t(info.st_size);
}

void LineReader::rewind() {
    if (file) std::rewind(file);
    // The block is kept for reuse; only its bounds and the end state are reset, so reading starts
    // again from the file's first byte.
    begin = end = 0;
    atEnd = false;
    tail = {};
}

}  // namespace zj_detail
