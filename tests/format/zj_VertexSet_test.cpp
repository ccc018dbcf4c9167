#include "format/zj_VertexSet.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

TEST(ZjVertexSet, EqualPositionsWithinToleranceShareAnID) {
    zj_VertexSet set;
    EXPECT_EQ(set.insertVertex(zj_Vector(0, 0, 0), 0, -1), 1);
    EXPECT_EQ(set.insertVertex(zj_Vector(1, 0, 0), 0, 0), 2);
    EXPECT_EQ(set.insertVertex(zj_Vector(0, 0, 5e-13), 0, 1), 1);
    EXPECT_EQ(set.insertVertex(zj_Vector(0, 0, 0), 0, 1), 1);
    EXPECT_EQ(set.size(), 2);
    set.clear();
    EXPECT_EQ(set.insertVertex(zj_Vector(1, 0, 0)), 1);
}

TEST(ZjVertexSet, IDsFollowFirstInsertionWhateverTheSortOrder) {
    // Inserted in descending and mixed order so every branch of the search stores something.
    const zj_Vector points[] = {{5, 0, 0}, {4, 0, 0},  {9, 0, 0}, {0, 1, 0},  {4, 0, 1},
                                {7, 7, 7}, {-1, 0, 0}, {6, 0, 0}, {4.5, 0, 0}};
    zj_VertexSet set;
    int next = 1;
    for (const zj_Vector& p : points) EXPECT_EQ(set.insertVertex(p), next++);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(set.insertVertex(points[i]), i + 1);
    EXPECT_EQ(set.size(), 9);
}

TEST(ZjVertexSet, CompareVertexUsesTheTolerantOrdering) {
    EXPECT_EQ(zj_VertexSet::compareVertex(zj_Vector(0, 0, 0), zj_Vector(0, 1, 0)), -1);
    EXPECT_EQ(zj_VertexSet::compareVertex(zj_Vector(1, 0, 0), zj_Vector(0, 9, 9)), 1);
    EXPECT_EQ(zj_VertexSet::compareVertex(zj_Vector(1, 2, 3), zj_Vector(1, 2, 3 + 1e-13)), 0);
}

TEST(ZjVertexSet, BoundsOutsideTheSetAreHeldInRange) {
    zj_VertexSet set;
    set.insertVertex(zj_Vector(1, 0, 0));
    set.insertVertex(zj_Vector(2, 0, 0));
    EXPECT_EQ(set.insertVertex(zj_Vector(2, 0, 0), -5, 99), 2);
    EXPECT_EQ(set.insertVertex(zj_Vector(3, 0, 0), 7, 2), 3);
}

namespace {

// The filter as a binary search over one sorted array, inserting by shifting it: the
// reference whose answers the set must give, whatever form it keeps its positions in.
class ReferenceSet {
public:
    int size() const { return int(positions.size()); }
    int insert(const zj_Vector& v) {
        int low = 0, high = size() - 1;
        if (high < 0) return insertAt(0, v);
        for (;;) {
            if (low == high) {
                const int c = zj_VertexSet::compareVertex(v, positions[size_t(low)]);
                if (c == 0) return ids[size_t(low)];
                return insertAt(c < 0 ? low : low + 1, v);
            }
            if (high == low + 1) {
                const int c = zj_VertexSet::compareVertex(v, positions[size_t(low)]);
                if (c == 0) return ids[size_t(low)];
                if (c < 0) return insertAt(low, v);
                low = high;
                continue;
            }
            const int mid = low + (high - low) / 2;
            const int c = zj_VertexSet::compareVertex(v, positions[size_t(mid)]);
            if (c == 0) return ids[size_t(mid)];
            if (c < 0)
                high = mid;
            else
                low = mid;
        }
    }

private:
    int insertAt(int i, const zj_Vector& v) {
        positions.insert(positions.begin() + i, v);
        ids.insert(ids.begin() + i, size());
        return size();
    }
    std::vector<zj_Vector> positions;
    std::vector<int> ids;
};

// A small generator of its own, so every run draws the same sequences.
struct Draw {
    uint64_t state;
    uint64_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    }
    double from(const std::vector<double>& pool) { return pool[next() % pool.size()]; }
};

void expectSameAnswers(const std::vector<double>& pool, int count, uint64_t seed, bool& sorted) {
    Draw draw{seed};
    ReferenceSet reference;
    zj_VertexSet set;
    for (int i = 0; i < count; ++i) {
        const zj_Vector v(draw.from(pool), draw.from(pool), draw.from(pool));
        const int want = reference.insert(v);
        const int got = set.insertVertex(v);
        if (got != want) {
            ADD_FAILURE() << "insert " << i << " of (" << v.x << ", " << v.y << ", " << v.z << "): " << got
                          << ", reference " << want;
            return;
        }
    }
    EXPECT_EQ(set.size(), reference.size());
    sorted = set.usesSortedArray();
}

}  // namespace

TEST(ZjVertexSet, AnswersMatchTheSortedArraySearchOnNearTies) {
    // Values within the tolerance of others without being equal to them, chains of them,
    // signed zeros and values around the range where doubles can lie that close.
    const std::vector<double> nearTies = {0.0,         -0.0,        4e-13,  9e-13,
                                          1.3e-12,     2.1e-12,     -7e-13, 1.0,
                                          1.0 + 6e-13, 1.0 - 6e-13, 2.5,    8191.999999999999,
                                          8192.0,      16384.0,     -3.0,   6.123233995736766e-17};
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        bool sorted = false;
        expectSameAnswers(nearTies, 600, seed, sorted);
        EXPECT_TRUE(sorted);
    }
}

TEST(ZjVertexSet, AnswersMatchTheSortedArraySearchWithoutNearTies) {
    // Plain coordinates: the hashed form answers alone, and must agree all the same.
    std::vector<double> plain;
    for (int k = -20; k <= 20; ++k) plain.push_back(k * 0.25);
    plain.push_back(-0.0);
    plain.push_back(1e20);
    plain.push_back(-16384.5);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        bool sorted = true;
        expectSameAnswers(plain, 20000, seed, sorted);
        EXPECT_FALSE(sorted);
    }
}

TEST(ZjVertexSet, NonFiniteCoordinatesAnswerAsTheSearchDoes) {
    // An infinity compares as less than itself and NaN as less than anything.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> pool = {0.0, 1.0, inf, -inf, std::nan(""), 2.0};
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        bool sorted = false;
        expectSameAnswers(pool, 300, seed, sorted);
    }
}
