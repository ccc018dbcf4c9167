#pragma once

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

namespace zjtest {

// Calls `check(cut)` for every truncation of `whole`: each prefix from the empty one up to
// one element short of the whole, with its length in the failure trace. Each cut is a copy
// of exactly that length (a string or a byte vector, as `whole` is), so the sanitizer build
// sees any read beyond its end.
template <class Sequence, class Check>
void forEachTruncation(const Sequence& whole, Check check) {
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("truncated to " + std::to_string(length) + " of " + std::to_string(whole.size()));
        check(Sequence(whole.begin(), whole.begin() + length));
    }
}

// The same over the prefixes of `whole` that end just after a line break (the whole text
// too when it ends with one), for files too large to cut at every byte.
template <class Check>
void forEachLineTruncation(const std::string& whole, Check check) {
    for (std::size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1)) {
        SCOPED_TRACE("cut after byte " + std::to_string(at + 1) + " of " + std::to_string(whole.size()));
        check(whole.substr(0, at + 1));
    }
}

}  // namespace zjtest
