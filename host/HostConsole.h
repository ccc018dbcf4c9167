#pragma once

#include <cstdarg>
#include <cstdio>

// Writes one status line of the game host to the standard output and flushes it at once, so
// a program reading the host's output through a pipe sees each line as it happens.
__attribute__((format(printf, 1, 2))) inline void zj_hostPrint(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}
