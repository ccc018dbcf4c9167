#include "format/zj_VRMLParser.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/zj_Material.h"
#include "format/zj_ReaderSupport.h"
#include "format/zj_VertexSet.h"
#include "shape/zj_ParserData.h"

namespace {

constexpr size_t npos = std::string::npos;
const char kNumberChars[] = "-.0123456789";

// Sorted positions of the characters of one set in the text, so that every "first such
// character at or after i" search costs a binary search instead of a scan; the shapes'
// searches may start anywhere and a hostile file can make scans repeat. Positions are kept
// in 32 bits (the reader refuses larger texts), in a list sized once.
class CharIndex {
public:
    CharIndex(const std::string& text, const char* set) {
        bool in[256] = {};
        for (const char* c = set; *c; ++c) in[static_cast<unsigned char>(*c)] = true;
        size_t count = 0;
        for (char c : text) count += in[static_cast<unsigned char>(c)];
        at.reserve(count);
        for (size_t i = 0; i < text.size(); ++i)
            if (in[static_cast<unsigned char>(text[i])]) at.push_back(uint32_t(i));
    }
    // First position >= from, npos when none. Most searches go on just after the previous
    // answer, so the search starts there with a widening step and stays in the cache however
    // large the text; others fall back to a binary search over the whole list.
    size_t next(size_t from) {
        const size_t n = at.size();
        if (from == npos || n == 0) return npos;
        size_t low = 0, high = n;
        if (hint < n && at[hint] < from) {
            low = hint + 1;  // at[low - 1] < from
            size_t probe = low, step = 1;
            while (probe < n && at[probe] < from) {
                low = probe + 1;
                probe += step;
                step *= 2;
            }
            high = std::min(probe + 1, n);
        } else if (hint < n) {
            if (hint == 0 || at[hint - 1] < from) return at[hint];
            high = hint;
        }
        hint = size_t(std::lower_bound(at.begin() + long(low), at.begin() + long(high), from) - at.begin());
        return hint == n ? npos : at[hint];
    }

private:
    std::vector<uint32_t> at;
    size_t hint = 0;
};

// Membership of the characters of a small set, for scans confined to one list.
struct CharSet {
    explicit CharSet(const char* set) {
        for (const char* c = set; *c; ++c) in[static_cast<unsigned char>(*c)] = true;
    }
    bool has(char c) const { return in[static_cast<unsigned char>(c)]; }
    bool in[256] = {};
};

// Whole-word positions of one word (zj_ParserBase::findWord), found once.
class WordIndex {
public:
    WordIndex(const std::string& text, const char* word) {
        for (int p = zj_ParserBase::findWord(text, word, 0); p >= 0;
             p = zj_ParserBase::findWord(text, word, p + 1))
            at.push_back(size_t(p));
    }
    size_t next(size_t from) const {
        auto it = std::lower_bound(at.begin(), at.end(), from);
        return it == at.end() ? npos : *it;
    }

private:
    std::vector<size_t> at;
};

class ShapeText {
public:
    explicit ShapeText(const std::string& t)
        : text(t), open(t, "{"), brace(t, "{}"), openBracket(t, "["), closeBracket(t, "]"), lineFeed(t, "\n"),
          shape(t, "Shape"), material(t, "Material"), coordinate(t, "Coordinate"),
          coordIndex(t, "coordIndex") {
        matchBraces();
    }

    // Position of the "}" closing the first block at or after l; the text's end when the
    // block is not closed.
    size_t blockEnd(size_t l) {
        const size_t b = open.next(l);
        if (b == npos) return text.size();
        auto it = closing.find(b);
        return it == closing.end() ? text.size() : it->second;
    }

    // The shape's material, or false when it has none.
    bool readMaterial(size_t l, size_t m, zj_Material& mat) {
        mat.init();
        const size_t p = material.next(l);
        if (p == npos || p > m) return false;
        static const char* const kFields[5] = {"ambientIntensity", "diffuseColor", "specularColor",
                                               "emissiveColor", "shininess"};
        float v[5][3] = {{0.2f}, {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}, {0, 0, 0}, {0.1f}};
        for (int k = 0; k < 5; ++k) {
            const size_t f = fields[k].next(p);
            if (f == npos || f >= m) continue;
            const std::vector<float>& values = fieldValues(k, f, kFields[k]);
            std::copy(values.begin(), values.end(), v[k]);
        }
        mat.setAmbient(v[0][0], v[0][0], v[0][0]);
        mat.setDiffuse(v[1][0], v[1][1], v[1][2]);
        mat.setSpecular(v[2][0], v[2][1], v[2][2]);
        mat.setEmission(v[3][0], v[3][1], v[3][2]);
        mat.setShininess(v[4][0]);
        return true;
    }

    // The points of the "Coordinate" node of the shape at l ... m: none when it has none or
    // its node holds no "["; null when the list does not close with "]" inside its node.
    // A list never reaches into another node, so it cannot take another field's numbers.
    const std::vector<zj_Vector>* points(size_t l, size_t m) {
        static const std::vector<zj_Vector> none;
        const size_t p = coordinate.next(l);
        if (p == npos || p > m) return &none;
        const size_t node = nextNonBlank(p + std::char_traits<char>::length("Coordinate"));
        if (node == npos || text[node] != '{') return &none;
        const size_t b = openBracket.next(node + 1);
        if (b == npos || brace.next(node + 1) < b) return &none;
        auto found = pointLists.find(b);
        if (found != pointLists.end()) return &found->second;

        const size_t close = closeBracket.next(b + 1);
        if (!closesAlone(b, close)) return nullptr;
        std::vector<zj_Vector>& list = pointLists[b];
        // Every search below stops at the list's "]": what lies beyond never decides a point.
        const size_t limit = close + 1;
        size_t s = firstIn(number, b + 1, limit);
        if (s == npos) return &list;
        size_t e = firstIn(commaOrLineFeed, s + 1, limit);
        const bool commaMode = e != npos && text[e] == ',';
        while (e != npos && e <= close && s != npos && s < e) {
            zj_detail::TokenCursor t(std::string_view(text).substr(s, e - s));
            const std::string_view x = t.next(), y = t.next(), z = t.next();
            list.emplace_back(zj_detail::toDouble(x), zj_detail::toDouble(y), zj_detail::toDouble(z));
            s = firstIn(number, e + 1, limit);
            e = firstIn(commaMode ? commaOrClose : closeOrLineFeed, e + 1, limit);
        }
        return &list;
    }

    // The numbers of the shape's "coordIndex" list in order, -1 ending each face: none when
    // the field is absent or no "[" follows it; null when the list does not close with "]"
    // before its node does.
    const std::vector<int>* indices(size_t l, size_t m) {
        static const std::vector<int> none;
        const size_t p = coordIndex.next(l);
        if (p == npos || p > m) return &none;
        const size_t b = nextNonBlank(p + std::char_traits<char>::length("coordIndex"));
        if (b == npos || text[b] != '[') return &none;
        auto found = indexLists.find(b);
        if (found != indexLists.end()) return &found->second;

        size_t start = b + 1;
        const size_t close = closeBracket.next(start);
        if (!closesAlone(b, close)) return nullptr;
        std::vector<int>& list = indexLists[b];
        const size_t limit = close + 1;
        const size_t d = firstIn(number, start, limit);
        if (d == npos) return &list;
        size_t e = firstIn(indexGap, d + 1, limit);
        while (e != npos && e <= close) {
            if (firstIn(number, start, e) != npos)
                list.push_back(
                    zj_detail::toInt(zj_detail::firstToken(std::string_view(text).substr(start, e - start))));
            start = e + 1;
            e = firstIn(indexEnd, e + 2, limit);
        }
        return &list;
    }

private:
    // A list opened at b must close with "]" before any brace (its node's end) and before
    // another "[": lists never nest, so each is read once and none overlaps another.
    bool closesAlone(size_t b, size_t close) {
        return close != npos && brace.next(b + 1) > close && openBracket.next(b + 1) > close;
    }

    // First position in [from, limit) holding a character of the set; npos when none.
    size_t firstIn(const CharSet& set, size_t from, size_t limit) const {
        limit = std::min(limit, text.size());
        for (size_t i = from; i < limit; ++i)
            if (set.has(text[i])) return i;
        return npos;
    }

    size_t nextNonBlank(size_t from) const {
        while (from < text.size() && zj_detail::isSeparator(text[from])) ++from;
        return from < text.size() ? from : npos;
    }

    void matchBraces() {
        std::vector<size_t> stack;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '{') {
                stack.push_back(i);
            } else if (text[i] == '}' && !stack.empty()) {
                closing[stack.back()] = i;
                stack.pop_back();
            }
        }
    }

    const std::vector<float>& fieldValues(int k, size_t f, const char* word) {
        auto found = valueCache[k].find(f);
        if (found != valueCache[k].end()) return found->second;
        const int count = (k == 0 || k == 4) ? 1 : 3;
        const size_t from = f + std::char_traits<char>::length(word) + 1;
        const size_t to = std::min(lineFeed.next(from), text.size());
        zj_detail::TokenCursor t(from < to ? std::string_view(text).substr(from, to - from)
                                           : std::string_view());
        std::vector<float>& values = valueCache[k][f];
        for (int i = 0; i < count; ++i) values.push_back(float(zj_detail::toDouble(t.next())));
        return values;
    }

    const std::string& text;
    CharIndex open, brace, openBracket, closeBracket, lineFeed;
    const CharSet number{kNumberChars}, commaOrLineFeed{",\n"}, commaOrClose{",]"}, closeOrLineFeed{"]\n"},
        indexGap{", \t"}, indexEnd{",] \t"};

public:
    WordIndex shape, material, coordinate, coordIndex;

private:
    WordIndex fields[5] = {WordIndex(text, "ambientIntensity"), WordIndex(text, "diffuseColor"),
                           WordIndex(text, "specularColor"), WordIndex(text, "emissiveColor"),
                           WordIndex(text, "shininess")};
    std::map<size_t, size_t> closing;  // "{" position -> its "}"
    std::map<size_t, std::vector<zj_Vector>> pointLists;
    std::map<size_t, std::vector<int>> indexLists;
    std::map<size_t, std::vector<float>> valueCache[5];
};

// Only the text of "Shape" nodes is kept, comments cut, lines joined where a comment ended
// them.
void collectShapes(std::FILE* in, std::string& text) {
    zj_detail::LineReader lines(in);
    std::string_view line;
    bool collecting = false, waiting = false;
    long depth = 0;
    while (lines.next(511, line)) {
        const size_t hash = line.find('#');
        if (hash != npos) line = line.substr(0, hash);
        if (zj_detail::holdsWord(line, "Shape")) {
            collecting = true;
            waiting = true;
            depth = 0;
        }
        if (!collecting) continue;
        text += line;
        long opens = 0, closes = 0;
        for (char c : line) {
            opens += c == '{';
            closes += c == '}';
        }
        if (opens > 0) waiting = false;
        depth += opens - closes;
        if (!waiting && depth < 1) collecting = false;
    }
}

}  // namespace

bool zj_VRMLParser::readVRMLFile(const std::string& fileName, bool materialMode, bool merge) {
    if (!target) return false;
    std::string text;
    {
        zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
        if (!in) return false;
        std::string line;
        if (!zj_detail::readFixedLine(in.get(), 511, line) || line.compare(0, 10, "#VRML V2.0") != 0)
            return false;
        std::rewind(in.get());
        collectShapes(in.get(), text);
    }

    // Positions in the text are kept in 32 bits.
    if (text.size() >= UINT32_MAX) return false;
    ShapeText shapes(text);
    std::vector<zj_Vector> positions;
    std::vector<std::vector<int>> faces;
    std::vector<int> materialIDs;
    zj_VertexSet merged;
    zj_Material mat;
    std::vector<int> pointMap;
    target->clearPalette();

    // Each shape's points and indices come from its own part of the text, so together they
    // never outnumber its bytes, unless "Shape" words nest and several shapes reread one list.
    // Such a file could multiply its size without bound; it is refused instead.
    uint64_t budget = text.size();
    for (size_t l = shapes.shape.next(0); l != npos; l = shapes.shape.next(l + 1)) {
        const size_t m = shapes.blockEnd(l);
        int id = -1;
        if (shapes.readMaterial(l, m, mat)) {
            id = target->getMaterialCount();
            target->addPaletteMaterial(mat);
        }

        const std::vector<zj_Vector>* pointList = shapes.points(l, m);
        const std::vector<int>* indexList = shapes.indices(l, m);
        if (!pointList || !indexList) return false;
        const std::vector<zj_Vector>& points = *pointList;
        const std::vector<int>& indices = *indexList;
        if (points.size() + indices.size() > budget) return false;
        budget -= points.size() + indices.size();

        pointMap.clear();
        for (const zj_Vector& p : points) {
            if (!merge) {
                positions.push_back(p);
                pointMap.push_back(int(positions.size()));
                continue;
            }
            const int vid = merged.insertVertex(p);
            if (size_t(vid) == positions.size() + 1) positions.push_back(p);
            pointMap.push_back(vid);
        }

        std::vector<int> face;
        size_t k = 0;
        for (int v : indices) {
            if (v == -1) {
                faces.push_back(face);
                face.clear();
                ++k;
                continue;
            }
            if (v < 0 || size_t(v) >= pointMap.size()) return false;
            face.push_back(pointMap[size_t(v)]);
        }
        materialIDs.insert(materialIDs.end(), k, id);
    }

    target->prepareBuild();
    if (!target->buildFromLists(&positions, &faces, &materialIDs, merge)) return false;
    target->setPaletteMode(materialMode && target->getMaterialCount() > 0 ? 2 : 1);
    return true;
}
