#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

#include "tests/zj_Deadline.h"

// Sends everything written to one of the process's console streams (fd 1 or 2) into a
// temporary file while the object lives, so tests can read what the host's threads print.
class ConsoleCapture {
public:
    explicit ConsoleCapture(int fd) : fd(fd) {
        std::fflush(stream());
        file = std::tmpfile();
        saved = ::dup(fd);
        ::dup2(::fileno(file), fd);
    }
    ~ConsoleCapture() {
        std::fflush(stream());
        ::dup2(saved, fd);
        ::close(saved);
        std::fclose(file);
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Everything written so far.
    std::string text() const {
        std::fflush(stream());
        std::string all;
        char chunk[4096];
        off_t at = 0;
        for (;;) {
            const ssize_t n = ::pread(::fileno(file), chunk, sizeof chunk, at);
            if (n <= 0) break;
            all.append(chunk, std::size_t(n));
            at += n;
        }
        return all;
    }

    // How often `needle` occurs in the text so far.
    int count(const std::string& needle) const {
        const std::string all = text();
        int n = 0;
        for (std::size_t at = all.find(needle); at != std::string::npos;
             at = all.find(needle, at + needle.size()))
            ++n;
        return n;
    }

    // Polls until `needle` has appeared `times` times or the deadline passes.
    bool waitFor(const std::string& needle, int times = 1, int timeoutMs = 5000) const {
        return zj_waitUntil([&] { return count(needle) >= times; }, timeoutMs, 2);
    }

private:
    std::FILE* stream() const { return fd == 2 ? stderr : stdout; }

    int fd;
    std::FILE* file = nullptr;
    int saved = -1;
};
