/*
 * Keeps the PutStr state in globals and routes each string to the sink putStrMode names. The
 * window and its browser are made on first use by the error log's shared text-window helper, which
 * receives both pointers so it can fill them in. They are torn down together with the file by
 * zj_shutdownPutStrOutput. zj_putStrFormat formats into a heap buffer and then hands the string to
 * zj_putStr.
 */
#include "core/zj_PutStr.h"

#include <cstdarg>
#include <vector>

#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Window.H>

#include "core/zj_ErrorLog.h"

int putStrMode = 3;
std::FILE* putStrFile = nullptr;
int windowCount = 0;

namespace {
Fl_Window* putStrWindow = nullptr;
Fl_Multi_Browser* putStrBrowser = nullptr;

constexpr std::size_t kPutStrBuffer = 65536;
}  // namespace

void zj_shutdownPutStrOutput() {
    delete putStrWindow;  // takes its browser with it
    putStrWindow = nullptr;
    putStrBrowser = nullptr;
    if (putStrFile) std::fclose(putStrFile);
    putStrFile = nullptr;
}

void zj_setPutStrMode(int mode) { putStrMode = mode; }
int zj_getPutStrMode() { return putStrMode; }

bool zj_openPutStrFile(const std::string& fileName) {
    // If fopen fails, putStrFile ends up null, so mode 4 then writes nothing.
    if (putStrFile) std::fclose(putStrFile);
    putStrFile = std::fopen(fileName.c_str(), "a");
    return putStrFile != nullptr;
}

void zj_putStr(const std::string& text) {
    switch (putStrMode) {
    case 1:
        std::fprintf(stdout, "%s\n", text.c_str());
        std::fflush(stdout);
        break;
    case 2:
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        break;
    case 3: zj_putStrWindow(text); break;
    case 4:
        if (putStrFile) std::fprintf(putStrFile, "%s\n", text.c_str());
        break;
    default: break;
    }
}

void zj_putStrFormat(const char* format, ...) {
    // 64 KiB is too large for a comfortable stack buffer.
    std::vector<char> buffer(kPutStrBuffer);
    std::va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // vsnprintf returns a negative count on a formatting error and the buffer contents are then
    // unreliable, so an empty string is sent. A longer result is cut at the buffer size, and its
    // full length in n is not used.
    if (n < 0) buffer[0] = '\0';
    zj_putStr(std::string(buffer.data()));
}

void zj_putStrWindow(const std::string& text) {
    zj_ErrorWindow::appendToTextWindow(putStrWindow, putStrBrowser, "ZJ PutStr Window", text);
}

void zj_clearPutStrWindow() {
    // Tests the window, not the browser, because the two are created and cleared together.
    if (putStrWindow) putStrBrowser->clear();
}

Fl_Window* zj_getPutStrWindow() { return putStrWindow; }
Fl_Multi_Browser* zj_getPutStrBrowser() { return putStrBrowser; }
