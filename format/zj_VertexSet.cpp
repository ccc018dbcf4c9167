#include "format/zj_VertexSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

constexpr double kTolerance = 1e-12;

// Below this magnitude two different doubles can lie within the tolerance of each other;
// from 8192 on, neighbouring doubles are 1.8e-12 apart, and the margin covers values just
// below 8192 compared with values just above it.
constexpr double kNearRange = 16384;

// Cells 2^-36 (1.46e-11) wide: every value within the tolerance of w lies in the cell of
// w - 1e-12, of w or of w + 1e-12. Cells of values below kNearRange fit in 51 bits; the cell
// key of a larger value is its bit pattern, which lies beyond that range (its exponent field
// is at least 0x40D), so the two kinds of key never meet.
constexpr double kCellScale = 68719476736.0;  // 2^36

uint64_t bitsOf(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

uint64_t cellOf(double v) {
    if (std::fabs(v) >= kNearRange) return bitsOf(v);
    return uint64_t(int64_t(std::floor(v * kCellScale)));
}

// The distinct cells that may hold a value within the tolerance of v, at most three.
int cellsAround(double v, uint64_t cells[3]) {
    const uint64_t low = cellOf(v - kTolerance), mid = cellOf(v), high = cellOf(v + kTolerance);
    int n = 0;
    cells[n++] = low;
    if (mid != low) cells[n++] = mid;
    if (high != mid) cells[n++] = high;
    return n;
}

uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

}  // namespace

// ---- hash tables ----

void zj_VertexSet::Table::clear() {
    slots.clear();
    groups.clear();
    nodes.clear();
}

namespace {
uint64_t slotHash(uint64_t a, uint64_t b, uint64_t c) {
    return mix(a * 0x9e3779b97f4a7c15ULL ^ mix(b) ^ (c * 0x2545f4914f6cdd1dULL));
}
uint32_t tagOf(uint64_t h) { return uint32_t(h >> 32) | 1u; }
}  // namespace

int zj_VertexSet::Table::find(const Key& key) const {
    if (slots.empty()) return -1;
    const uint64_t h = slotHash(key.a, key.b, key.c);
    const uint32_t tag = tagOf(h);
    const size_t mask = slots.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const Slot& s = slots[slot];
        if (s.tag == 0) return -1;
        if (s.tag == tag && groups[size_t(s.group)].key == key) return groups[size_t(s.group)].head;
    }
}

void zj_VertexSet::Table::grow() {
    const size_t capacity = slots.empty() ? 64 : slots.size() * 2;
    slots.assign(capacity, Slot{0, 0});
    const size_t mask = capacity - 1;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Key& k = groups[g].key;
        const uint64_t h = slotHash(k.a, k.b, k.c);
        size_t slot = h & mask;
        while (slots[slot].tag != 0) slot = (slot + 1) & mask;
        slots[slot] = Slot{tagOf(h), int(g)};
    }
}

void zj_VertexSet::Table::add(const Key& key, double value, int id) {
    // At most 3/4 full, so a probe ends soon.
    if ((groups.size() + 1) * 4 > slots.size() * 3) grow();
    const uint64_t h = slotHash(key.a, key.b, key.c);
    const uint32_t tag = tagOf(h);
    const size_t mask = slots.size() - 1;
    size_t slot = h & mask;
    for (;; slot = (slot + 1) & mask) {
        const Slot& s = slots[slot];
        if (s.tag == 0) break;
        if (s.tag == tag && groups[size_t(s.group)].key == key) break;
    }
    Slot& s = slots[slot];
    if (s.tag == 0) {
        s = Slot{tag, int(groups.size())};
        groups.push_back(Group{key, -1});
    }
    Group& g = groups[size_t(s.group)];
    nodes.push_back(Node{value, id, g.head});
    g.head = int(nodes.size()) - 1;
}

// ---- block array ----

namespace {
constexpr size_t kBlock = 512;  // entries a block starts with; it splits beyond twice that
}

void zj_VertexSet::BlockArray::clear() {
    blocks.clear();
    starts.clear();
    count = 0;
}

void zj_VertexSet::BlockArray::assign(std::vector<Entry> all) {
    clear();
    for (size_t i = 0; i < all.size(); i += kBlock) {
        const size_t end = std::min(all.size(), i + kBlock);
        starts.push_back(int(i));
        blocks.emplace_back(all.begin() + long(i), all.begin() + long(end));
    }
    count = int(all.size());
}

std::pair<size_t, size_t> zj_VertexSet::BlockArray::locate(int rank) const {
    const size_t b = size_t(std::upper_bound(starts.begin(), starts.end(), rank) - starts.begin()) - 1;
    return {b, size_t(rank - starts[b])};
}

const zj_Vector& zj_VertexSet::BlockArray::at(int rank) const {
    const std::pair<size_t, size_t> where = locate(rank);
    return blocks[where.first][where.second].position;
}

int zj_VertexSet::BlockArray::idAt(int rank) const {
    const std::pair<size_t, size_t> where = locate(rank);
    return blocks[where.first][where.second].id;
}

void zj_VertexSet::BlockArray::insert(int rank, const Entry& e) {
    if (blocks.empty()) {
        blocks.emplace_back(1, e);
        starts.push_back(0);
        count = 1;
        return;
    }
    size_t b, offset;
    if (rank >= count) {
        b = blocks.size() - 1;
        offset = blocks[b].size();
    } else {
        std::tie(b, offset) = locate(rank);
    }
    std::vector<Entry>& block = blocks[b];
    block.insert(block.begin() + long(offset), e);
    for (size_t k = b + 1; k < starts.size(); ++k) ++starts[k];
    ++count;
    if (block.size() > 2 * kBlock) {
        std::vector<Entry> upper(block.begin() + long(kBlock), block.end());
        block.resize(kBlock);
        blocks.insert(blocks.begin() + long(b + 1), std::move(upper));
        starts.insert(starts.begin() + long(b + 1), starts[b] + int(kBlock));
    }
}

// ---- the set ----

void zj_VertexSet::clear() {
    points.clear();
    sortedMode = false;
    xs.clear();
    ys.clear();
    zs.clear();
    sorted.clear();
}

int zj_VertexSet::compareVertex(const zj_Vector& a, const zj_Vector& b) {
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

// The hashed form's answer, or 0 when the position could be compared otherwise than exactly
// with a stored one (a component within the tolerance of, but unequal to, the component it
// is compared on) or is not finite: the tolerant search must decide then.
int zj_VertexSet::insertHashed(const zj_Vector& position) {
    // Adding 0 turns -0 into +0, which compares equal to it in every ordering used here.
    const double x = position.x + 0.0, y = position.y + 0.0, z = position.z + 0.0;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0;
    const uint64_t bx = bitsOf(x), by = bitsOf(y);

    // An exact twin answers at once: a stored position that could compare otherwise than
    // exactly with this one would have done so with its twin, and that twin's insertion
    // would have left the hashed form.
    for (int i = zs.find(Key{bx, by, cellOf(z)}); i >= 0; i = zs.node(i).next)
        if (zs.node(i).value == z) return zs.node(i).id;

    uint64_t cells[3];

    // x is compared with every stored position.
    bool xKnown = false;
    const bool smallX = std::fabs(x) < kNearRange;
    if (smallX) {
        const int n = cellsAround(x, cells);
        for (int c = 0; c < n; ++c)
            for (int i = xs.find(Key{cells[c], 0, 0}); i >= 0; i = xs.node(i).next) {
                const double u = xs.node(i).value;
                if (u == x)
                    xKnown = true;
                else if (std::fabs(u - x) < kTolerance)
                    return 0;
            }
    }
    // y only with those of the same x, z only with those of the same x and y.
    bool yKnown = false;
    const bool smallY = std::fabs(y) < kNearRange;
    if (smallY) {
        const int n = cellsAround(y, cells);
        for (int c = 0; c < n; ++c)
            for (int i = ys.find(Key{bx, cells[c], 0}); i >= 0; i = ys.node(i).next) {
                const double u = ys.node(i).value;
                if (u == y)
                    yKnown = true;
                else if (std::fabs(u - y) < kTolerance)
                    return 0;
            }
    }
    if (std::fabs(z) < kNearRange) {
        const int n = cellsAround(z, cells);
        for (int c = 0; c < n; ++c)
            for (int i = zs.find(Key{bx, by, cells[c]}); i >= 0; i = zs.node(i).next)
                if (std::fabs(zs.node(i).value - z) < kTolerance) return 0;
    }

    points.push_back(position);
    const int id = int(points.size());
    if (smallX && !xKnown) xs.add(Key{cellOf(x), 0, 0}, x, 0);
    if (smallY && !yKnown) ys.add(Key{bx, cellOf(y), 0}, y, 0);
    zs.add(Key{bx, by, cellOf(z)}, z, id);
    return id;
}

// Every position stored so far was compared exactly, so the array the search would have
// built is the stored positions in exact lexicographic order.
void zj_VertexSet::enterSortedMode() {
    std::vector<Entry> all;
    all.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) all.push_back(Entry{points[i], int(i) + 1});
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        const zj_Vector& p = a.position;
        const zj_Vector& q = b.position;
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        return p.z < q.z;
    });
    sorted.assign(std::move(all));
    xs.clear();
    ys.clear();
    zs.clear();
    sortedMode = true;
}

int zj_VertexSet::searchSorted(const zj_Vector& v, int low, int high) {
    auto insertAt = [&](int rank) {
        points.push_back(v);
        const int id = int(points.size());
        sorted.insert(rank, Entry{v, id});
        return id;
    };
    // The search as a loop: each step keeps low <= high and narrows the range.
    for (;;) {
        if (low == high) {
            const int c = compareVertex(v, sorted.at(low));
            if (c == 0) return sorted.idAt(low);
            return insertAt(c < 0 ? low : low + 1);
        }
        if (high == low + 1) {
            const int c = compareVertex(v, sorted.at(low));
            if (c == 0) return sorted.idAt(low);
            if (c < 0) return insertAt(low);
            low = high;
            continue;
        }
        const int mid = low + (high - low) / 2;
        const int c = compareVertex(v, sorted.at(mid));
        if (c == 0) return sorted.idAt(mid);
        if (c < 0)
            high = mid;
        else
            low = mid;
    }
}

int zj_VertexSet::insertVertex(const zj_Vector& v, int low, int high) {
    const int last = size() - 1;
    if (last >= 0) {
        if (low < 0) low = 0;
        if (high > last) high = last;
        if (low > high) low = high;
    }
    if (!sortedMode) {
        if (last < 0 || (low == 0 && high == last)) {
            const int id = insertHashed(v);
            if (id > 0) return id;
        }
        enterSortedMode();
    }
    if (last < 0) {
        points.push_back(v);
        sorted.insert(0, Entry{v, 1});
        return 1;
    }
    return searchSorted(v, low, high);
}
