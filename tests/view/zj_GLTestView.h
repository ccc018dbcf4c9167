#pragma once

// A shown "Host"-style top-level FLTK window holding one zj_Window, for tests that render
// under Xvfb and read the pixels back.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>  // after gtest: the X headers' macros clash with gtest's names

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "shape/zj_Block.h"
#include "shape/zj_Image.h"
#include "view/zj_Window.h"

// Opens FLTK's display once for the whole program, retrying for a while: under a shared
// Xvfb a server that lost its last client resets, and a connection made during the reset
// fails (FLTK would then end the process). Without a display every test is skipped.
class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (fl_display) return;
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        for (int attempt = 0; attempt < 100 && !fl_display; ++attempt) {
            if (Display* display = XOpenDisplay(nullptr)) {
                fl_open_display(display);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        GTEST_SKIP() << "the display could not be opened";
    }
};
inline ::testing::Environment* const kDisplayEnvironment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

struct RGB {
    int r, g, b;
};

class GLTestView {
public:
    // Other test programs put their windows at the screen's top left; a test that reads the
    // screen itself places its window elsewhere.
    GLTestView(int width = 96, int height = 96, int screenX = 0, int screenY = 0)
        : top(new Fl_Window(screenX, screenY, width, height, "Host")) {
        view = new zj_Window(0, 0, width, height, "ZJ Window");
        top->end();
        top->show();
        view->show();
        waitUntilDrawn();
    }
    ~GLTestView() {
        top->hide();
        delete top;  // deletes the view with its group
        Fl::check();
    }

    // Lets FLTK run until the view has drawn once (bounded, so a broken display fails
    // instead of hanging).
    bool waitUntilDrawn() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!view->isDrawn() && std::chrono::steady_clock::now() < end) Fl::wait(0.01);
        return view->isDrawn();
    }

    // Renders the current scene and reads it back (back-buffer mode).
    bool capture(int mode = 1) { return view->captureImage(&image, mode); }

    RGB pixel(int x, int y) const { return {image.getRed(x, y), image.getGreen(x, y), image.getBlue(x, y)}; }
    RGB centre() const { return pixel(image.getWidth() / 2, image.getHeight() / 2); }

    Fl_Window* top;
    zj_Window* view;
    zj_Image image;
};

// A 20-unit block in one material, 100 units down -z from a camera at the origin (so it
// fills the middle of the default view), alone in its scene.
struct BlockInView {
    explicit BlockInView(const zj_Material& material) {
        model.setMaterial(material);
        model.glSetPosition(0, 0, -100);
        scene.addModel(&model);
    }

    zj_Block block{20, 20, 20};
    zj_Model model{&block};
    zj_Scene scene;
};

inline bool near(const RGB& a, const RGB& b, int tolerance = 2) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline std::ostream& operator<<(std::ostream& out, const RGB& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// How many pixels of the view's last capture in x0 ... x1 by y0 ... y1 (inclusive) differ from
// those of `other` by more than 1 in a channel: 0 when two ways of drawing give one picture.
inline int differingPixels(const GLTestView& view, const zj_Image& other, int x0, int y0, int x1, int y1) {
    int differing = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!near(view.pixel(x, y), {other.getRed(x, y), other.getGreen(x, y), other.getBlue(x, y)}, 1))
                ++differing;
    return differing;
}
