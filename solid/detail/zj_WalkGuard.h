#pragma once

namespace zj_detail {

// Guards a walk along links that should lead back to its start (a loop's halves along
// next, the halves around a vertex). A damaged chain may instead run into a cycle that
// misses the start; elements hold no link to their store, so the walk cannot be bounded by
// a count. Brent's method finds such a cycle with one saved element: the saved element
// moves up to the walk at steps 1, 2, 4, 8, ..., and the walk meeting it again means it
// goes round without the start. The walk then stops after at most about three times the
// number of distinct elements it reached.
class WalkGuard {
public:
    explicit WalkGuard(const void* start) : saved(start) {}

    // Called with each element reached after the start, once it is known not to be the
    // start: true when the walk has come round to an element it already passed.
    bool repeats(const void* element) {
        if (element == saved) return true;
        if (++steps == power) {
            saved = element;
            power *= 2;
            steps = 0;
        }
        return false;
    }

private:
    const void* saved;
    unsigned long steps = 0;
    unsigned long power = 1;
};

}  // namespace zj_detail
