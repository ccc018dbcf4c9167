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
// searches may start anywhere and a hostile file can make scans repeat.
class CharIndex {
public:
    CharIndex(const std::string& text, const char* set)
    {
        for (size_t i = 0; i < text.size(); ++i)
            if (std::char_traits<char>::find(set, std::char_traits<char>::length(set), text[i]))
                at.push_back(i);
    }
    // First position >= from, npos when none.
    size_t next(size_t from) const
    {
        if (from == npos) return npos;
        auto it = std::lower_bound(at.begin(), at.end(), from);
        return it == at.end() ? npos : *it;
    }

private:
    std::vector<size_t> at;
};

// Whole-word positions of one word (zj_ParserBase::findWord), found once.
class WordIndex {
public:
    WordIndex(const std::string& text, const char* word)
    {
        for (int p = zj_ParserBase::findWord(text, word, 0); p >= 0;
             p = zj_ParserBase::findWord(text, word, p + 1))
            at.push_back(size_t(p));
    }
    size_t next(size_t from) const
    {
        auto it = std::lower_bound(at.begin(), at.end(), from);
        return it == at.end() ? npos : *it;
    }

private:
    std::vector<size_t> at;
};

class ShapeText {
public:
    explicit ShapeText(const std::string& t)
        : text(t), open(t, "{"), brace(t, "{}"), openBracket(t, "["), closeBracket(t, "]"),
          number(t, kNumberChars), comma(t, ","), lineFeed(t, "\n"), commaOrLineFeed(t, ",\n"),
          commaOrClose(t, ",]"), closeOrLineFeed(t, "]\n"), indexGap(t, ", \t"),
          indexEnd(t, ",] \t"), shape(t, "Shape"), material(t, "Material"),
          coordinate(t, "Coordinate"), coordIndex(t, "coordIndex")
    {
        matchBraces();
    }

    // Position of the "}" closing the first block at or after l; the text's end when the
    // block is not closed.
    size_t blockEnd(size_t l) const
    {
        const size_t b = open.next(l);
        if (b == npos) return text.size();
        auto it = closing.find(b);
        return it == closing.end() ? text.size() : it->second;
    }

    // The shape's material, or false when it has none.
    bool readMaterial(size_t l, size_t m, zj_Material& mat)
    {
        mat.init();
        const size_t p = material.next(l);
        if (p == npos || p > m) return false;
        static const char* const kFields[5] = {"ambientIntensity", "diffuseColor",
                                               "specularColor", "emissiveColor", "shininess"};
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
    const std::vector<zj_Vector>* points(size_t l, size_t m)
    {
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
        if (close == npos || brace.next(b + 1) < close) return nullptr;
        std::vector<zj_Vector>& list = pointLists[b];
        size_t s = number.next(b + 1);
        if (s == npos) return &list;
        const size_t c = comma.next(s + 1);
        const bool commaMode = c != npos && c < lineFeed.next(s + 1);
        size_t e = commaOrLineFeed.next(s + 1);
        while (e != npos && e <= close && s != npos && s < e) {
            zj_detail::TokenCursor t(std::string_view(text).substr(s, e - s));
            const std::string_view x = t.next(), y = t.next(), z = t.next();
            list.emplace_back(zj_detail::toDouble(x), zj_detail::toDouble(y), zj_detail::toDouble(z));
            s = number.next(e + 1);
            e = commaMode ? commaOrClose.next(e + 1) : closeOrLineFeed.next(e + 1);
        }
        return &list;
    }

    // The numbers of the shape's "coordIndex" list in order, -1 ending each face: none when
    // the field is absent or no "[" follows it; null when the list does not close with "]"
    // before its node does.
    const std::vector<int>* indices(size_t l, size_t m)
    {
        static const std::vector<int> none;
        const size_t p = coordIndex.next(l);
        if (p == npos || p > m) return &none;
        const size_t b = nextNonBlank(p + std::char_traits<char>::length("coordIndex"));
        if (b == npos || text[b] != '[') return &none;
        auto found = indexLists.find(b);
        if (found != indexLists.end()) return &found->second;

        size_t start = b + 1;
        const size_t close = closeBracket.next(start);
        if (close == npos || brace.next(start) < close) return nullptr;
        std::vector<int>& list = indexLists[b];
        const size_t d = number.next(start);
        if (d == npos) return &list;
        size_t e = indexGap.next(d + 1);
        while (e != npos && e <= close) {
            if (number.next(start) < e)
                list.push_back(zj_detail::toInt(zj_detail::firstToken(std::string_view(text).substr(start, e - start))));
            start = e + 1;
            e = indexEnd.next(e + 2);
        }
        return &list;
    }

private:
    size_t nextNonBlank(size_t from) const
    {
        while (from < text.size() && zj_detail::isSeparator(text[from])) ++from;
        return from < text.size() ? from : npos;
    }

    void matchBraces()
    {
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

    const std::vector<float>& fieldValues(int k, size_t f, const char* word)
    {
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
    CharIndex open, brace, openBracket, closeBracket, number, comma, lineFeed, commaOrLineFeed,
        commaOrClose, closeOrLineFeed, indexGap, indexEnd;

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
void collectShapes(std::FILE* in, std::string& text)
{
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

bool zj_VRMLParser::readVRMLFile(const std::string& fileName, bool materialMode, bool merge)
{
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
