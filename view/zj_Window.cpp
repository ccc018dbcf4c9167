#include "view/zj_Window.h"

#include <cstring>
#include <memory>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "core/zj_PutStr.h"
#include "platform/zj_Clock.h"
#include "view/zj_PickResult.h"

namespace {

// FLTK key codes of the special-key table, by index.
const int kSpecialKeys[32] = {
    0xFFE2, 0xFFE1, 0xFFE4, 0xFFE3, 0xFFEA, 0xFFE9, 0xFF0D, 0xFF08,  // shifts, controls, alts...
    0xFFFF, 0xFFE5, 0xFF09, 0xFF55, 0xFF56, 0xFF50, 0xFF57, 0xFF63,  // Delete ... Insert
    0xFF51, 0xFF53, 0xFF52, 0xFF54,                                  // Left, Right, Up, Down
    0xFFBE, 0xFFBF, 0xFFC0, 0xFFC1, 0xFFC2, 0xFFC3, 0xFFC4, 0xFFC5,  // F1 ... F8
    0xFFC6, 0xFFC7, 0xFFC8, 0xFFC9,                                  // F9 ... F12
};

// True when `a` lies after `b` on the wrapping millisecond clock.
bool later(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

// Keeps X errors of a grab from reaching FLTK's handler (or ending the process): while the
// trap lives, errors only set a flag.
bool xErrorSeen = false;
int swallowXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display) : display(display) {
        XSync(display, False);
        xErrorSeen = false;
        previous = XSetErrorHandler(swallowXError);
    }
    ~XErrorTrap() {
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    bool failed() {
        XSync(display, False);
        return xErrorSeen;
    }

private:
    Display* display;
    int (*previous)(Display*, XErrorEvent*);
};

struct DestroyXImage {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// Number of bits to shift a pixel right so that the top of `mask` lands on bit 7.
int shiftFor(unsigned long mask) {
    if (!mask) return 0;
    int top = 63 - __builtin_clzl(mask);
    return top - 7;
}
unsigned channel(unsigned long pixel, unsigned long mask, int shift) {
    unsigned long bits = pixel & mask;
    return static_cast<unsigned>((shift >= 0 ? bits >> shift : bits << -shift) & 0xFF);
}

}  // namespace

int zj_Window::liveContexts = 0;

zj_Window::zj_Window(int x, int y, int width, int height, const char* label)
    : Fl_Gl_Window(x, y, width, height), zj_BaseObject(ZJ_WINDOW), width(width), height(height), posX(x),
      posY(y), clock(zj_timeGetTime) {
    copy_label(label);  // FLTK then owns its own copy of the text
    engine.init(width, height);
    setPacingMode(0);
    windowCount += 1;
}

zj_Window::~zj_Window() {
    snapshotImage.clear();
    if (shown() && context()) make_current();
    engine.releaseTextures();
    forgetContext();
    windowCount -= 1;
    if (windowCount == 0) zj_shutdownPutStrOutput();
}

void zj_Window::initContext() {
    preInitGL();
    engine.initGL();
    postInitGL();
}

void zj_Window::renderFrame() {
    preFrame();
    engine.drawFrame(false);
    postFrame();
}

void zj_Window::noteContext() {
    if (!contextCounted && context()) {
        contextCounted = true;
        ++liveContexts;
    }
}

void zj_Window::forgetContext() {
    if (!contextCounted) return;
    contextCounted = false;
    if (--liveContexts == 0 && shown() && context()) {
        make_current();
        engine.releaseTextures();
    }
}

void zj_Window::draw() {
    noteContext();
    if (!valid()) initContext();
    renderFrame();
    drawn = 1;
}

int zj_Window::handle(int event) { return Fl_Gl_Window::handle(event); }

void zj_Window::resize(int x, int y, int w, int h) {
    // However the size changes (moveResize or FLTK's layout), the engine's viewport follows.
    posX = x;
    posY = y;
    if (w != width || h != height) {
        width = w;
        height = h;
        engine.resize(w, h);
    }
    Fl_Gl_Window::resize(x, y, w, h);
}

void zj_Window::flush() { Fl_Gl_Window::flush(); }
void zj_Window::show() { Fl_Gl_Window::show(); }
void zj_Window::hide() {
    forgetContext();
    Fl_Gl_Window::hide();
}
void zj_Window::draw_overlay() {}  // no overlay planes are drawn

bool zj_Window::prepareContext() {
    if (!shown()) return false;
    make_current();
    if (!context()) return false;
    noteContext();
    if (!valid()) {
        initContext();
        valid(1);
    }
    return true;
}

void zj_Window::releaseTextures() {
    prepareContext();
    engine.releaseTextures();
}

void zj_Window::moveResize(int x, int y, int w, int h) {
    posX = x;
    posY = y;
    width = w;
    height = h;
    engine.resize(w, h);
    resize(x, y, w, h);
}

bool zj_Window::requestDraw(bool drawNow) {
    if (!parent()) return false;
    if (!drawNow) return true;
    if (pacingMode) {
        pacingNow = clock();
        if (pacingMode & 2) {
            std::uint32_t limit = lastFrameTime + static_cast<std::uint32_t>(skipCounter * framePeriod);
            if (later(pacingNow, limit)) {
                skipCounter += 1;
                return true;  // late: this frame is skipped, lastFrameTime stays
            }
            skipCounter = 1;
        }
        if (pacingMode & 1) {
            // Returns up to 25 ms before the due time, letting FLTK run meanwhile.
            std::uint32_t due = lastFrameTime + static_cast<std::uint32_t>(framePeriod);
            while (later(due, pacingNow + 25)) {
                Fl::wait((due - pacingNow - 25) / 1000.0);
                pacingNow = clock();
            }
        }
    }
    redraw();
    if (pacingMode) lastFrameTime = pacingNow;
    return true;
}

void zj_Window::setPacingMode(int mode) {
    pacingMode = mode;
    if (mode) lastFrameTime = clock();
}

void zj_Window::setFramePeriod(int ms) {
    if (ms >= 0) framePeriod = ms;
}

void zj_Window::setClock(Clock newClock) { clock = newClock ? newClock : zj_timeGetTime; }

bool zj_Window::isKeyDown(char key, bool insideOnly) const {
    if (insideOnly && !Fl::event_inside(this)) return false;
    if (!fl_display) return false;  // no display opened yet: no key can be held in it
    return Fl::get_key(static_cast<int>(static_cast<signed char>(key))) != 0;
}

bool zj_Window::isSpecialKeyDown(int index, bool insideOnly) const {
    if (index < 0 || index >= 32) return false;
    if (insideOnly && !Fl::event_inside(this)) return false;
    if (!fl_display) return false;
    return Fl::get_key(kSpecialKeys[index]) != 0;
}

unsigned char zj_Window::getLastKey() {
    if (Fl::event_inside(this)) lastKey = static_cast<unsigned char>(Fl::event_key() & 0xFF);
    return lastKey;
}

void zj_Window::pointerInTopWindow(int& px, int& py) const {
    const Fl_Window* top = top_window();
    if (!top) top = this;
    px = Fl::event_x_root() - top->x();
    py = Fl::event_y_root() - top->y();
}

bool zj_Window::isPointerInside() const {
    int px, py;
    pointerInTopWindow(px, py);
    return posX <= px && px < posX + width && posY <= py && py < posY + height;
}

bool zj_Window::isMouseButtonDown(int button, bool insideOnly) const {
    if (button < 0 || button > 2) return false;
    if (insideOnly && !isPointerInside()) return false;
    return (Fl::event_state() & (FL_BUTTON1 << button)) != 0;
}

int zj_Window::takeWheelSteps() {
    int steps = Fl::e_dy;
    Fl::e_dy = 0;
    return steps;
}

void zj_Window::getPointerPosition(int& x, int& y, bool insideOnly) const {
    if (insideOnly && !isPointerInside()) {
        x = y = -1;
        return;
    }
    // From the root position, as isPointerInside: Fl::event_x is relative to whichever
    // window took the last event, which need not be this view's top-level window.
    int px, py;
    pointerInTopWindow(px, py);
    x = px - posX;
    y = py - posY;
}

void zj_Window::waitForClick(int& x, int& y) {
    x = y = -1;
    while (!isMouseButtonDown(0, true)) {
        if (isMouseButtonDown(1, true) || isMouseButtonDown(2, true)) return;
        if (!Fl::check()) return;
        if (drawn) getPointerPosition(x, y, true);
    }
    // The position is the one taken while waiting: a button already down on entry takes
    // none, so the answer stays (-1, -1).
}

bool zj_Window::getWorldPointAtDistance(int x, int y, double distance, zj_Vector& out) {
    if (!prepareContext()) return false;
    return engine.getWorldPointAtDistance(x, y, distance, out);
}

bool zj_Window::getWorldPointOnPlane(int x, int y, const zj_Plane& plane, zj_Vector& out) {
    if (!prepareContext()) return false;
    return engine.getWorldPointOnPlane(x, y, plane, out);
}

bool zj_Window::getWindowPoint(const zj_Vector& world, zj_Vector& out) {
    if (!prepareContext()) return false;
    return engine.getWindowPoint(world, out);
}

void zj_Window::pick(zj_PickResult* result, int pickSize, int x, int y) {
    if (!result) return;
    if (!prepareContext()) {
        result->clear();
        return;
    }
    engine.pick(result, pickSize, x, y);
}

void zj_Window::pick(zj_PickResult* result, int pickSize) {
    int x, y;
    waitForClick(x, y);
    pick(result, pickSize, x, y);
}

void zj_Window::pick(bool waitFirst, zj_PickResult* result, int pickSize, int& x, int& y) {
    if (waitFirst) waitForClick(x, y);
    pick(result, pickSize, x, y);
}

bool zj_Window::grabScreen(zj_Image* image) {
    if (!image || !shown() || !fl_display) return false;
    // The frame must be on the screen before it can be read from there.
    Fl::flush();
    Display* display = fl_display;
    XErrorTrap trap(display);
    Window xid = fl_xid(this);
    XWindowAttributes attributes;
    if (!xid || !XGetWindowAttributes(display, xid, &attributes) || trap.failed()) return false;
    if (attributes.map_state != IsViewable) return false;
    Window root = RootWindow(display, fl_screen);
    int rootX = 0, rootY = 0;
    Window child;
    if (!XTranslateCoordinates(display, xid, root, 0, 0, &rootX, &rootY, &child)) return false;
    int w = attributes.width, h = attributes.height;
    int screenW = DisplayWidth(display, fl_screen), screenH = DisplayHeight(display, fl_screen);
    // Only the part on the screen can be read; the rest stays black.
    int x0 = rootX < 0 ? 0 : rootX, y0 = rootY < 0 ? 0 : rootY;
    int x1 = rootX + w > screenW ? screenW : rootX + w;
    int y1 = rootY + h > screenH ? screenH : rootY + h;
    if (w < 1 || h < 1) return false;
    if (!image->create(w, h, true)) return false;
    if (x1 > x0 && y1 > y0) {
        std::unique_ptr<XImage, DestroyXImage> grabbed(
            XGetImage(display, root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap));
        if (!grabbed || trap.failed()) return false;
        int rs = shiftFor(grabbed->red_mask), gs = shiftFor(grabbed->green_mask),
            bs = shiftFor(grabbed->blue_mask);
        for (int i = 0; i < y1 - y0; ++i)
            for (int j = 0; j < x1 - x0; ++j) {
                unsigned long pixel = XGetPixel(grabbed.get(), j, i);
                image->setPixel(x0 - rootX + j, y0 - rootY + i, channel(pixel, grabbed->red_mask, rs),
                                channel(pixel, grabbed->green_mask, gs),
                                channel(pixel, grabbed->blue_mask, bs), 255);
            }
    }
    for (int i = 0; i < h; ++i)  // alpha of the off-screen part too
        for (int j = 0; j < w; ++j) image->setAlpha(j, i, 255);
    return true;
}

bool zj_Window::captureImage(zj_Image* image, int mode) {
    if (!image) return false;
    redraw();
    if (mode == 2) return grabScreen(image);
    if (!prepareContext()) return false;
    // Render the frame again and read it from the buffer it was drawn into: after a swap
    // the front buffer need not hold the frame (Mesa gives zeros there), the drawn one does.
    renderFrame();
    glFinish();
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    return engine.captureImage(image, drawBuffer != GL_FRONT && drawBuffer != GL_FRONT_LEFT);
}

bool zj_Window::captureToFile(const std::string& fileName, int format, int mode) {
    if (!captureImage(&snapshotImage, mode)) return false;
    if (format == 1) return snapshotImage.savePNG(fileName, false);
    if (format == 2) return snapshotImage.saveJPG(fileName, 80);
    return snapshotImage.saveBMP(fileName, false);
}
