#pragma once

#include <list>
#include <unordered_map>

namespace zj_detail {

// Where each element sits in a draw list, so that listing an element again and taking it
// out cost constant time instead of a search (undo and redo create and delete elements one
// by one, and a search per element would make replaying a long history quadratic). The
// list itself stays a plain list that the drawers walk. The index trusts the list only as
// long as its length agrees, and is rebuilt when the list was changed from outside.
template <class T>
class ListIndex {
public:
    using List = std::list<T*>;

    // Moves e to the end, or appends it.
    void moveToEnd(List& list, T* e) {
        sync(list);
        auto found = where.find(e);
        if (found != where.end()) list.erase(found->second);
        list.push_back(e);
        where[e] = std::prev(list.end());
    }

    // Removes the first occurrence; false when absent.
    bool erase(List& list, T* e) {
        sync(list);
        auto found = where.find(e);
        if (found == where.end()) return false;
        list.erase(found->second);
        where.erase(found);
        // A second occurrence (a list extended from outside) is found by the next rebuild.
        return true;
    }

    void clear(List& list) {
        list.clear();
        where.clear();
    }

    void append(List& list, T* e) {
        list.push_back(e);
        where.emplace(e, std::prev(list.end()));
    }

private:
    void sync(List& list) {
        if (where.size() == list.size()) return;
        where.clear();
        for (auto it = list.begin(); it != list.end(); ++it) where.emplace(*it, it);
    }

    std::unordered_map<const T*, typename List::iterator> where;
};

}  // namespace zj_detail
