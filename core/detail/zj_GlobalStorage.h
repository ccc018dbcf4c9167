#pragma once

#include <new>
#include <utility>

namespace zj_detail {

// Storage for one process-wide object that static objects of other units may use from
// their constructors and destructors. The storage is constant-initialised (no code runs to
// set it up), so a reference bound to get() at namespace scope is valid before any dynamic
// initialisation. The object is built by the first acquire and destroyed by the matching
// last release: each unit including the object's header holds a counter object whose
// constructor acquires and whose destructor releases, the scheme the standard streams
// use, so the object exists before any such unit's static objects and outlives them.
template <class T>
class GlobalStorage {
public:
    constexpr GlobalStorage() : none() {}
    // The object is destroyed by the last release, never here.
    ~GlobalStorage() {}
    GlobalStorage(const GlobalStorage&) = delete;
    GlobalStorage& operator=(const GlobalStorage&) = delete;

    constexpr T& get() { return object; }

    template <class... Args>
    void acquire(Args&&... args) {
        if (users++ == 0) new (&object) T(std::forward<Args>(args)...);
    }
    void release() {
        if (--users == 0) object.~T();
    }

private:
    union {
        char none;
        T object;
    };
    int users = 0;
};

}  // namespace zj_detail
