#pragma once

#include <vector>

// Integer IDs from a first value upward. A released ID is handed out again before any new
// one, the most recently released first; `last` only grows (until reset or resize).
// Queries that find nothing answer first - 1. Copies are deep and independent.
class zj_IDAllocator {
public:
    explicit zj_IDAllocator(int first = 0);

    // Forgets every ID: last := first - 1, nothing in use, nothing released.
    void reset(int first);
    int getFirst() const { return first; }

    // The back of the freed list, else last + 1. Returns first - 1 only when the int range
    // is exhausted.
    int allocate();
    // Takes a released ID back into use; false when it is outside first..last or in use.
    // Never extends last.
    bool allocate(int id);
    // False when the ID is outside first..last or not in use.
    bool release(int id);

    bool isUsed(int id) const;
    int getUsedCount() const;
    // Highest ID in use, first - 1 when none.
    int getLastUsed() const;
    // Smallest ID in use above `id`, first - 1 when none. Feeding each result back, from
    // any id below first, visits the IDs in use in ascending order.
    int getNextUsed(int id) const;
    // What allocate() would return, without changing anything.
    int peekNext() const;
    // Reset, then IDs first .. first + n - 1 in use; n <= 0 leaves none.
    void resize(int n);

private:
    int first = 0;
    int last = -1;
    std::vector<int> freed;           // released IDs, most recent at the back
    std::vector<unsigned char> used;  // index id - first: 1 in use, 0 released
};
