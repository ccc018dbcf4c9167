#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "core/zj_PutStr.h"
#include "core/zj_Scene.h"
#include "tests/view/zj_GLTestView.h"
#include "tests/zj_TestFolder.h"
#include "view/zj_Window.h"

namespace {

// A clock the test drives: each read returns the current time and then moves it on by
// `clockStep` milliseconds.
std::uint32_t clockNow = 0;
std::uint32_t clockStep = 0;
int clockReads = 0;
std::uint32_t fakeClock() {
    ++clockReads;
    std::uint32_t now = clockNow;
    clockNow += clockStep;
    return now;
}
void setFakeTime(std::uint32_t now, std::uint32_t step = 0) {
    clockNow = now;
    clockStep = step;
    clockReads = 0;
}

// A view inside a top window that is never shown, paced by the fake clock every `period` ms.
struct PacedView {
    explicit PacedView(int period) {
        top.end();
        view.setClock(fakeClock);
        view.setFramePeriod(period);
    }

    Fl_Window top{0, 0, 10, 10, "Host"};
    zj_Window view{0, 0, 10, 10, "ZJ Window"};  // a child of `top`, made while it is open
};

std::string readHead(const std::string& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// XTest, reached at run time so that only this test needs the library. Fake key presses are
// seen by every program on the display, and the game host's end-to-end tests press keys
// too: this file takes their CTest lock (ZJ_TEST_USES_GAME_PORT) so the two never overlap.
using FakeKeyFn = int (*)(Display*, unsigned int, int, unsigned long);
FakeKeyFn fakeKeyEvent() {
    static void* lib = dlopen("libXtst.so.6", RTLD_NOW);
    return lib ? reinterpret_cast<FakeKeyFn>(dlsym(lib, "XTestFakeKeyEvent")) : nullptr;
}
bool pressKey(KeySym sym, bool down) {
    FakeKeyFn fake = fakeKeyEvent();
    if (!fake || !fl_display) return false;
    KeyCode code = XKeysymToKeycode(fl_display, sym);
    if (!code) return false;
    fake(fl_display, code, down ? 1 : 0, 0);
    XSync(fl_display, False);
    return true;
}

}  // namespace

TEST(ZjWindow, IsDrawnOnlyAfterTheFirstDraw) {
    Fl_Window top(0, 0, 64, 64, "Host");
    zj_Window view(0, 0, 64, 64, "ZJ Window");
    top.end();
    EXPECT_FALSE(view.isDrawn());
    EXPECT_EQ(view.getObjectType(), ZJ_WINDOW);
    top.show();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!view.isDrawn() && std::chrono::steady_clock::now() < end) Fl::wait(0.01);
    EXPECT_TRUE(view.isDrawn());
    view.redraw();
    Fl::check();
    EXPECT_TRUE(view.isDrawn());
    top.hide();
}

TEST(ZjWindow, WindowCountFollowsLifetimeAndTheLastWindowShutsPutStrDown) {
    int before = windowCount;
    {
        zj_Window a(0, 0, 10, 10, "a");
        EXPECT_EQ(windowCount, before + 1);
        {
            zj_Window b(0, 0, 10, 10, "b");
            EXPECT_EQ(windowCount, before + 2);
        }
        EXPECT_EQ(windowCount, before + 1);
        if (before == 0) {
            zj_putStrWindow("held by the PutStr window");
            EXPECT_NE(zj_getPutStrWindow(), nullptr);
        }
    }
    EXPECT_EQ(windowCount, before);
    if (before == 0) {
        EXPECT_EQ(zj_getPutStrWindow(), nullptr);
    }
}

TEST(ZjWindow, RequestDrawNeedsAParentWidget) {
    zj_Window alone(0, 0, 10, 10, "alone");
    EXPECT_FALSE(alone.requestDraw(true));
    Fl_Window top(0, 0, 10, 10, "Host");
    zj_Window child(0, 0, 10, 10, "child");
    top.end();
    EXPECT_TRUE(child.requestDraw(false));
    EXPECT_TRUE(child.requestDraw(true));
}

TEST(ZjWindow, SkipModeSkipsLateFramesAndCountsThem) {
    PacedView paced(15);
    zj_Window& view = paced.view;
    setFakeTime(1000);
    view.setPacingMode(2);                // last frame at 1000
    EXPECT_TRUE(view.requestDraw(true));  // on time: drawn, counter 1
    EXPECT_EQ(view.getSkippedFrames(), 0);
    setFakeTime(1040);
    EXPECT_TRUE(view.requestDraw(true));  // 1015 < 1040: skipped
    setFakeTime(1041);
    EXPECT_TRUE(view.requestDraw(true));  // 1030 < 1041: skipped
    EXPECT_EQ(view.getSkippedFrames(), 2);
    setFakeTime(1042);
    EXPECT_TRUE(view.requestDraw(true));  // 1045 is not below 1042: drawn
    EXPECT_EQ(view.getSkippedFrames(), 0);
}

TEST(ZjWindow, WaitModeWaitsUntil25msBeforeTheDueTime) {
    PacedView paced(100);
    zj_Window& view = paced.view;
    setFakeTime(1000);
    view.setPacingMode(1);  // last frame at 1000, due at 1100
    setFakeTime(1010, 20);  // reads give 1010, 1030, 1050, 1070, 1090
    EXPECT_TRUE(view.requestDraw(true));
    EXPECT_EQ(clockReads, 5) << "waits until the clock reaches 1075 or later";
    // The next frame is due at 1190: at 1170 it is drawn at once.
    setFakeTime(1170);
    EXPECT_TRUE(view.requestDraw(true));
    EXPECT_EQ(clockReads, 1);
}

TEST(ZjWindow, PacingSurvivesTheClockWrap) {
    PacedView paced(15);
    zj_Window& view = paced.view;
    setFakeTime(0xFFFFFFF0u);
    view.setPacingMode(2);
    setFakeTime(0xFFFFFFF8u);  // 8 ms later, across no deadline
    EXPECT_TRUE(view.requestDraw(true));
    EXPECT_EQ(view.getSkippedFrames(), 0) << "the wrapped deadline is not in the past";
}

TEST(ZjWindow, NegativeFramePeriodIsIgnored) {
    zj_Window view(0, 0, 10, 10, "v");
    view.setFramePeriod(40);
    view.setFramePeriod(-5);
    EXPECT_EQ(view.getFramePeriod(), 40);
}

TEST(ZjWindow, SpecialKeysFollowXTestPresses) {
    GLTestView view;
    ASSERT_NE(fakeKeyEvent(), nullptr) << "libXtst.so.6 is needed for key tests";
    EXPECT_FALSE(view.view->isSpecialKeyDown(18, false));
    ASSERT_TRUE(pressKey(XK_Up, true));
    EXPECT_TRUE(view.view->isSpecialKeyDown(18, false));
    EXPECT_FALSE(view.view->isSpecialKeyDown(16, false)) << "Left is not held";
    Fl::e_x = -50;  // FLTK's last event position outside the window
    Fl::e_y = -50;
    EXPECT_FALSE(view.view->isSpecialKeyDown(18, true));
    Fl::e_x = 5;
    Fl::e_y = 5;
    EXPECT_TRUE(view.view->isSpecialKeyDown(18, true));
    ASSERT_TRUE(pressKey(XK_Up, false));
    EXPECT_FALSE(view.view->isSpecialKeyDown(18, false));

    EXPECT_FALSE(view.view->isKeyDown('x', false));
    ASSERT_TRUE(pressKey(XK_x, true));
    EXPECT_TRUE(view.view->isKeyDown('x', false));
    ASSERT_TRUE(pressKey(XK_x, false));
    EXPECT_FALSE(view.view->isKeyDown('x', false));

    EXPECT_FALSE(view.view->isSpecialKeyDown(32, false));
    EXPECT_FALSE(view.view->isSpecialKeyDown(-1, false));
}

TEST(ZjWindow, MouseQueriesReadFltkEventState) {
    GLTestView view(80, 60);
    int topX = view.top->x(), topY = view.top->y();
    Fl::e_x_root = topX + 10;
    Fl::e_y_root = topY + 20;
    Fl::e_x = 10;
    Fl::e_y = 20;
    Fl::e_state = FL_BUTTON1 | FL_BUTTON3;
    EXPECT_TRUE(view.view->isPointerInside());
    EXPECT_TRUE(view.view->isMouseButtonDown(0, true));
    EXPECT_FALSE(view.view->isMouseButtonDown(1, true));
    EXPECT_TRUE(view.view->isMouseButtonDown(2, true));
    EXPECT_FALSE(view.view->isMouseButtonDown(3, false));
    int x, y;
    view.view->getPointerPosition(x, y, true);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    x = y = 0;
    // The left button is already down inside: the wait ends at once, before any position
    // is taken, so the answer is (-1, -1).
    view.view->waitForClick(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    Fl::e_state = FL_BUTTON2;  // the middle button ends the wait without a click
    view.view->waitForClick(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    Fl::e_state = FL_BUTTON1 | FL_BUTTON3;

    Fl::e_x_root = topX + 80;  // one past the right edge
    EXPECT_FALSE(view.view->isPointerInside());
    EXPECT_FALSE(view.view->isMouseButtonDown(0, true));
    EXPECT_TRUE(view.view->isMouseButtonDown(0, false));
    view.view->getPointerPosition(x, y, true);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    Fl::e_dy = 3;
    EXPECT_EQ(view.view->takeWheelSteps(), 3);
    EXPECT_EQ(view.view->takeWheelSteps(), 0);
    Fl::e_state = 0;
}

TEST(ZjWindow, PointerPositionOfAViewAwayFromTheCornerFollowsTheRootPosition) {
    // The view sits at (100, 60) inside its top-level window.
    Fl_Window top(0, 0, 240, 160, "Host");
    zj_Window* view = new zj_Window(100, 60, 80, 50, "ZJ Window");
    top.end();
    top.show();
    view->show();
    int topX = top.x(), topY = top.y();
    // FLTK's event position relative to the window that took the last event, here one
    // that disagrees with the root position, as after an event in another window.
    Fl::e_x = 3;
    Fl::e_y = 4;
    struct Case {
        const char* name;
        int rootX, rootY;  // relative to the top-level window
        bool inside;
        int x, y;  // expected, with the inside-only flag
    };
    const Case cases[] = {
        {"view's top-left pixel", 100, 60, true, 0, 0},
        {"inside", 130, 80, true, 30, 20},
        {"view's bottom-right pixel", 179, 109, true, 79, 49},
        {"left of the view, in the top-level window", 99, 80, false, -1, -1},
        {"below the view", 130, 110, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fl::e_x_root = topX + c.rootX;
        Fl::e_y_root = topY + c.rootY;
        EXPECT_EQ(view->isPointerInside(), c.inside);
        int x = 0, y = 0;
        view->getPointerPosition(x, y, true);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        // Without the flag the position is given outside too, on the same scale.
        view->getPointerPosition(x, y, false);
        EXPECT_EQ(x, c.rootX - 100);
        EXPECT_EQ(y, c.rootY - 60);
    }
    top.hide();
    Fl::check();
}

TEST(ZjWindow, EveryCaptureModeDeliversTheFramesPixels) {
    // Odd width: rows are not 4-byte aligned. Mode 2 reads the screen, so the window stays
    // clear of the windows other test programs open at the top left.
    GLTestView view(37, 29, 900, 700);
    zj_Scene scene;
    scene.setBackgroundColor(0.0f, 0.6f, 0.2f);
    view.view->setScene(&scene);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        view.image.clear();
        ASSERT_TRUE(view.view->captureImage(&view.image, mode));
        ASSERT_EQ(view.image.getWidth(), 37);
        ASSERT_EQ(view.image.getHeight(), 29);
        EXPECT_TRUE(near(view.pixel(0, 0), {0, 153, 51})) << view.pixel(0, 0);
        EXPECT_TRUE(near(view.pixel(36, 28), {0, 153, 51})) << view.pixel(36, 28);
        EXPECT_EQ(view.image.getAlpha(18, 14), 255);
    }
}

TEST(ZjWindow, CaptureOfAHiddenWindowFails) {
    zj_Window view(0, 0, 20, 20, "never shown");
    zj_Image image;
    EXPECT_FALSE(view.captureImage(&image, 0));
    EXPECT_FALSE(view.captureImage(&image, 1));
    EXPECT_FALSE(view.captureImage(&image, 2));
    EXPECT_FALSE(view.captureImage(nullptr, 1));
}

TEST(ZjWindow, CaptureToFileWritesEachFormat) {
    struct Case {
        int format;
        const char* name;
        std::string magic;
    };
    const Case cases[] = {
        {1, "png", std::string("\x89PNG", 4)},
        {2, "jpg", std::string("\xFF\xD8", 2)},
        {0, "bmp", "BM"},
        {7, "other.bmp", "BM"},
    };
    GLTestView view(40, 30);
    zj_Scene scene;
    scene.setBackgroundColor(1.0f, 0.0f, 0.0f);
    view.view->setScene(&scene);
    zjtest::TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.path(c.name);
        std::remove(path.c_str());
        ASSERT_TRUE(view.view->captureToFile(path, c.format, 1));
        EXPECT_EQ(readHead(path, c.magic.size()), c.magic);
        zj_Image back;
        bool loaded = c.format == 1   ? back.loadPNG(path)
                      : c.format == 2 ? back.loadJPG(path)
                                      : back.loadBMP(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(back.getWidth(), 40);
        EXPECT_TRUE(near({back.getRed(20, 15), back.getGreen(20, 15), back.getBlue(20, 15)}, {255, 0, 0}, 8));
        std::remove(path.c_str());
    }
}

TEST(ZjWindow, MoveResizeResizesTheViewport) {
    GLTestView view(64, 64);
    zj_Scene scene;
    scene.setBackgroundColor(0.0f, 0.0f, 1.0f);
    view.view->setScene(&scene);
    view.view->moveResize(0, 0, 32, 48);
    EXPECT_EQ(view.view->getEngine().getWidth(), 32);
    EXPECT_EQ(view.view->getEngine().getHeight(), 48);
    ASSERT_TRUE(view.capture());
    EXPECT_EQ(view.image.getWidth(), 32);
    EXPECT_EQ(view.image.getHeight(), 48);
}
