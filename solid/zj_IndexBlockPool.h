#pragma once

#include <vector>

// Hands out start indices of blocks of n consecutive indices from 0 upward and takes
// released blocks back, per length, the most recently released first.
class zj_IndexBlockPool {
public:
    // -1 for n <= 0.
    int allocate(int n);
    // Nothing for n <= 0.
    void release(int n, int start);

private:
    int nextFree = 0;
    std::vector<std::vector<int>> released;  // entry n - 1: starts of released blocks of length n
};
