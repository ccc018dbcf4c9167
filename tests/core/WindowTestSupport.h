#pragma once

// Helpers shared by the tests of the error and PutStr text windows.

#include <fstream>
#include <sstream>
#include <string>

#include <FL/Fl.H>
#include <FL/x.H>

// Opens FLTK's display connection while a probe connection is still open: an X server that
// loses its last client resets, and a connection attempt during the reset fails.
inline bool haveDisplay() {
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) return false;
    fl_open_display();
    XCloseDisplay(probe);
    return true;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
