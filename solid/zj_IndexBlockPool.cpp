/*
 * Hands out blocks of consecutive indices, reusing the most recently released block of exactly the
 * requested length before growing from nextFree; blocks are never split or merged.
 */
#include "solid/zj_IndexBlockPool.h"

int zj_IndexBlockPool::allocate(int n) {
    if (n <= 0) return -1;
    if (std::size_t(n) <= released.size() && !released[std::size_t(n - 1)].empty()) {
        int start = released[std::size_t(n - 1)].back();
        released[std::size_t(n - 1)].pop_back();
        return start;
    }
    int start = nextFree;
    nextFree += n;
    return start;
}

void zj_IndexBlockPool::release(int n, int start) {
    if (n <= 0) return;
    if (released.size() < std::size_t(n)) released.resize(std::size_t(n));
    released[std::size_t(n - 1)].push_back(start);
}
