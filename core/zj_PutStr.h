#pragma once

#include <cstdio>
#include <string>

class Fl_Window;
class Fl_Multi_Browser;

// The PutStr text output: a sink of its own, apart from the error log. Where a string goes
// is chosen by putStrMode: 1 standard output, 2 standard error (both followed by a line
// feed and a flush), 3 the "ZJ PutStr Window" (the start value), 4 the PutStr file
// ("%s\n"; nothing while no file is open); any other value writes nothing.
extern int putStrMode;
// The PutStr file, opened for appending by zj_openPutStrFile; null while none is open.
extern std::FILE* putStrFile;

// Number of live zj_Window objects. The window class raises it in its constructor and
// lowers it in its destructor; when the count drops from 1 to 0 it must call
// zj_shutdownPutStrOutput().
extern int windowCount;

// Shuts the PutStr output down with the last window: deletes the "ZJ PutStr Window" when it
// exists (both its pointers become null) and closes and forgets putStrFile. putStrMode is
// kept; a later zj_putStrWindow makes a new window, a later zj_openPutStrFile a new file.
void zj_shutdownPutStrOutput();

void zj_setPutStrMode(int mode);
int zj_getPutStrMode();

// Closes a previous PutStr file and opens `fileName` for appending; true when it opened.
// putStrMode is left as it is.
bool zj_openPutStrFile(const std::string& fileName);

// Writes `text` to the sink chosen by putStrMode.
void zj_putStr(const std::string& text);
// printf-style, cut to 65,535 characters, then zj_putStr.
void zj_putStrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends `text` to the "ZJ PutStr Window" (made on first use), line by line, exactly as
// zj_ErrorWindow::putText does for the error window.
void zj_putStrWindow(const std::string& text);
// Removes every line of the PutStr window's browser when the window exists.
void zj_clearPutStrWindow();

// The window and its browser; null until the first zj_putStrWindow and after shutdown.
Fl_Window* zj_getPutStrWindow();
Fl_Multi_Browser* zj_getPutStrBrowser();
