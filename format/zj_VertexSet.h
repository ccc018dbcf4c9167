#pragma once

#include <cstdint>
#include <vector>

#include "core/zj_Vector.h"

// Duplicate filter of the model readers: keeps the positions inserted so far sorted by the
// tolerant zj_Vector ordering and answers, for each new position, the ID of an equal one
// already stored or a fresh ID. IDs run from 1 in order of first insertion, so a reader that
// appends every new position to its own list finds the position's 1-based index there equal
// to its ID.
//
// The answers are those of a binary search over one sorted array (insertVertex). While no
// position has a component within 1e-12 of, yet unequal to, the one it is compared on, the
// tolerant ordering is the exact one, the array is sorted exactly, and the search finds an
// exactly equal position or none: hash tables answer that in constant time, and they tell
// when a position would break the rule. From then on the set keeps the array itself, in
// blocks, and runs the search on it; so which stored position a new one merges with is
// always the one the search probes first, and no insert shifts the whole array.
class zj_VertexSet {
public:
    zj_VertexSet() = default;
    ~zj_VertexSet() = default;

    // Forgets every position; the next one inserted gets ID 1 again.
    void clear();
    int size() const { return int(points.size()); }

    // -1, 0 or 1 by the zj_Vector ordering (components within 1e-12 count as equal).
    static int compareVertex(const zj_Vector& a, const zj_Vector& b);

    // The ID of `position`: found by a binary search over indices low ... high (callers pass
    // 0 and size() - 1), whose probing order decides which stored position counts as equal
    // under the tolerance; a position found equal to none is stored and gets ID size().
    // Bounds outside the stored range are pulled back into it.
    int insertVertex(const zj_Vector& position, int low, int high);
    // insertVertex over the whole set.
    int insertVertex(const zj_Vector& position) { return insertVertex(position, 0, size() - 1); }

    // Whether the set has left its hashed form for the block array (see above).
    bool usesSortedArray() const { return sortedMode; }

private:
    // One hash table from a key of three words to the head of a list of nodes.
    struct Key {
        uint64_t a, b, c;
        bool operator==(const Key& o) const { return a == o.a && b == o.b && c == o.c; }
    };
    struct Node {
        double value;
        int id;    // the position's ID on the last level, unused above it
        int next;  // next node of the same key, -1 at the end
    };
    class Table {
    public:
        void clear();
        // Head node of the key, -1 when the key is absent.
        int find(const Key& key) const;
        // Adds a node at the front of the key's list.
        void add(const Key& key, double value, int id);
        const Node& node(int i) const { return nodes[size_t(i)]; }

    private:
        // Slots hold only a tag from the key's hash (never 0, so a zeroed slot is empty) and
        // the key's group; keys live in the groups, each once, which keeps the table small.
        struct Slot {
            uint32_t tag;
            int group;
        };
        struct Group {
            Key key;
            int head;
        };
        void grow();
        std::vector<Slot> slots;
        std::vector<Group> groups;
        std::vector<Node> nodes;
    };

    // The sorted array, in blocks of a bounded size, with the rank each block starts at.
    struct Entry {
        zj_Vector position;
        int id;
    };
    class BlockArray {
    public:
        void clear();
        void assign(std::vector<Entry> sorted);
        int size() const { return count; }
        const zj_Vector& at(int rank) const;
        int idAt(int rank) const;
        void insert(int rank, const Entry& e);

    private:
        std::pair<size_t, size_t> locate(int rank) const;
        std::vector<std::vector<Entry>> blocks;
        std::vector<int> starts;
        int count = 0;
    };

    int insertHashed(const zj_Vector& position);
    void enterSortedMode();
    int searchSorted(const zj_Vector& position, int low, int high);

    std::vector<zj_Vector> points;  // by ID - 1
    bool sortedMode = false;
    Table xs, ys, zs;  // distinct x; y per exact x; z (with the ID) per exact x and y
    BlockArray sorted;
};
