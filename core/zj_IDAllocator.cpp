#include "core/zj_IDAllocator.h"

#include <algorithm>
#include <climits>
#include <iterator>

zj_IDAllocator::zj_IDAllocator(int first) { reset(first); }

void zj_IDAllocator::reset(int newFirst) {
    // first - 1 must be representable: it is the "none" answer of every query.
    first = std::max(newFirst, INT_MIN + 1);
    last = first - 1;
    freed.clear();
    used.clear();
}

int zj_IDAllocator::allocate() {
    if (!freed.empty()) {
        int id = freed.back();
        freed.pop_back();
        used[std::size_t(id - first)] = 1;
        return id;
    }
    if (last == INT_MAX) return first - 1;
    ++last;
    used.push_back(1);
    return last;
}

bool zj_IDAllocator::allocate(int id) {
    if (id < first || id > last || used[std::size_t(id - first)]) return false;
    // Each released ID is listed once. Undo and redo revive the most recently released IDs
    // first, so the search runs from the back, where they are.
    auto it = std::find(freed.rbegin(), freed.rend(), id);
    if (it != freed.rend()) freed.erase(std::next(it).base());
    used[std::size_t(id - first)] = 1;
    return true;
}

bool zj_IDAllocator::release(int id) {
    if (id < first || id > last || !used[std::size_t(id - first)]) return false;
    freed.push_back(id);
    used[std::size_t(id - first)] = 0;
    return true;
}

bool zj_IDAllocator::isUsed(int id) const {
    return id >= first && id <= last && used[std::size_t(id - first)] == 1;
}

int zj_IDAllocator::getUsedCount() const { return int(used.size() - freed.size()); }

int zj_IDAllocator::getLastUsed() const {
    if (getUsedCount() == 0) return first - 1;
    for (std::size_t i = used.size(); i-- > 0;)
        if (used[i]) return first + int(i);
    return first - 1;
}

int zj_IDAllocator::getNextUsed(int id) const {
    int lastUsed = getLastUsed();
    if (id >= lastUsed) return first - 1;
    for (int k = std::max(first, id + 1); k <= lastUsed; ++k)
        if (used[std::size_t(k - first)]) return k;
    return first - 1;
}

int zj_IDAllocator::peekNext() const {
    if (!freed.empty()) return freed.back();
    return last == INT_MAX ? first - 1 : last + 1;
}

void zj_IDAllocator::resize(int n) {
    reset(first);
    if (n <= 0) return;
    // Keep last within int range.
    long long newLast = (long long)first + n - 1;
    if (newLast > INT_MAX) newLast = INT_MAX;
    last = int(newLast);
    used.assign(std::size_t(newLast - first + 1), 1);
}
