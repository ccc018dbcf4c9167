#pragma once

#include <memory>
#include <vector>

#include "core/zj_IDAllocator.h"

namespace zj_detail {

// One kind's part of the element store: an allocator from 1 and a table whose slot
// id - 1 holds the element with that ID, or a deleted object (ID -1) kept for reuse.
// `revive` is what a deleted object goes through when its ID is handed out again.
template <class T>
class ElementTable {
public:
    using Revive = void (*)(T&, int);

    explicit ElementTable(Revive revive) : ids(1), revive(revive) {}

    void clear() {
        ids.reset(1);
        slots.clear();
    }

    T* getNew() {
        int id = ids.allocate();
        if (id < 1) return nullptr;  // the int range is used up
        return take(id);
    }

    T* getNew(int id) {
        if (!ids.allocate(id)) return nullptr;
        return take(id);
    }

    bool remove(int id) {
        if (!ids.release(id)) return false;
        slots[std::size_t(id - 1)]->Clear();
        return true;
    }

    bool exist(int id) const { return ids.isUsed(id); }
    bool exist(const T* e) const {
        return e && ids.isUsed(e->getID()) && slots[std::size_t(e->getID() - 1)].get() == e;
    }
    T* get(int id) const { return ids.isUsed(id) ? slots[std::size_t(id - 1)].get() : nullptr; }

    // A null or deleted element (ID -1) starts at the first element in use.
    T* next(const T* e) const {
        int from = e ? e->getID() : 0;
        if (from < 0) from = 0;
        return get(ids.getNextUsed(from));
    }
    T* last() const { return get(ids.getLastUsed()); }
    int count() const { return ids.getUsedCount(); }

    std::size_t size() const { return slots.size(); }
    T* slot(std::size_t i) const { return slots[i].get(); }
    const zj_IDAllocator& allocator() const { return ids; }

    // Clone steps 2 and 3: the allocator state of `source` and a table of its length.
    // Surplus slots are destroyed, missing ones made with ID slot + 1.
    void shapeLike(const ElementTable& source) {
        ids = source.ids;
        if (slots.size() > source.slots.size()) slots.resize(source.slots.size());
        while (slots.size() < source.slots.size())
            slots.push_back(std::make_unique<T>(int(slots.size()) + 1));
    }

    // Elements matched by rank in ID order; element Compare decides.
    bool compare(const ElementTable& other) const {
        const T* p = next(nullptr);
        const T* q = other.next(nullptr);
        while (p) {
            if (!q || !p->Compare(q)) return false;
            p = next(p);
            q = other.next(q);
        }
        return q == nullptr;
    }

private:
    T* take(int id) {
        std::size_t index = std::size_t(id - 1);
        if (index == slots.size()) {
            slots.push_back(std::make_unique<T>(id));
        } else {
            revive(*slots[index], id);
        }
        return slots[index].get();
    }

    zj_IDAllocator ids;
    std::vector<std::unique_ptr<T>> slots;
    Revive revive;
};

}  // namespace zj_detail
