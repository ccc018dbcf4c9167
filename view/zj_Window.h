#pragma once

#include <cstdint>
#include <string>

#include <FL/Fl_Gl_Window.H>

#include "core/zj_BaseObject.h"
#include "shape/zj_Image.h"
#include "view/zj_DrawEngine.h"

class zj_PickResult;
class zj_Plane;
class zj_SceneBase;
class zj_Vector;

// The toolkit's OpenGL view: an FLTK GL window that owns a drawing engine and draws the scene
// set on it whenever FLTK asks, answers key, mouse and pointer queries for the program's own
// loop, paces redraw requests to a frame period, converts between window and world
// coordinates, picks, and takes snapshots into a zj_Image.
//
// Every GL call made outside draw (capture, pick, conversions, texture release, the
// destructor) first makes this window's context current; while the window is not shown
// there is no context, and those calls answer false or do nothing.
//
// Window coordinates run x to the right and y down from the top-left pixel.
class zj_Window : public Fl_Gl_Window, public zj_BaseObject {
public:
    // A millisecond clock (unsigned 32-bit, wrapping): the pacing's time source.
    using Clock = std::uint32_t (*)();

    zj_Window(int x, int y, int width, int height, const char* label);
    ~zj_Window() override;
    zj_Window(const zj_Window&) = delete;
    zj_Window& operator=(const zj_Window&) = delete;

    // FLTK's GL window overrides.
    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int width, int height) override;
    void flush() override;
    void show() override;
    void hide() override;
    void draw_overlay() override;

    // Hooks around the GL set-up and the frame; empty here.
    virtual void preInitGL() {}
    virtual void postInitGL() {}
    virtual void preFrame() {}
    virtual void postFrame() {}

    void setScene(zj_SceneBase* scene) { engine.setScene(scene); }
    zj_SceneBase* getScene() const { return engine.getScene(); }
    bool isDrawn() const { return drawn != 0; }
    // Schedules a redraw, paced by the pacing mode. False (nothing done) for a window
    // without a parent widget; with drawNow false it only answers true.
    bool requestDraw(bool drawNow);

    void setArrayMode(bool on) { engine.setArrayMode(on); }
    bool getArrayMode() const { return engine.getArrayMode(); }
    void setTextureBindCache(bool on) { engine.setTextureBindCache(on); }
    bool getTextureBindCache() const { return engine.getTextureBindCache(); }
    void releaseTextures();
    void moveResize(int x, int y, int width, int height);

    // Pacing: bit 1 waits for the frame period, bit 2 skips frames when late.
    void setPacingMode(int mode);
    int getPacingMode() const { return pacingMode; }
    // Negative periods are ignored.
    void setFramePeriod(int ms);
    int getFramePeriod() const { return framePeriod; }
    int getSkippedFrames() const { return skipCounter - 1; }
    // Replaces the pacing clock (tests inject their own); null restores the steady clock.
    void setClock(Clock clock);

    // Keyboard and mouse, read from FLTK's event state. With insideOnly the answer is false
    // while FLTK's last event position lies outside this window.
    bool isKeyDown(char key, bool insideOnly) const;
    // Index into the special-key table (Shift, Control, Alt, Enter, arrows, F1 to F12...);
    // any index outside 0 to 31 answers false.
    bool isSpecialKeyDown(int index, bool insideOnly) const;
    unsigned char getLastKey();
    // The pointer is taken from its root position less the top-level window's position, so
    // isPointerInside and getPointerPosition agree whichever window took the last event.
    bool isPointerInside() const;
    // Buttons 0, 1, 2 are FLTK's buttons 1 to 3; others answer false.
    bool isMouseButtonDown(int button, bool insideOnly) const;
    int takeWheelSteps();
    // In pixels from the view's top-left corner; (-1, -1) with insideOnly when outside.
    void getPointerPosition(int& x, int& y, bool insideOnly) const;
    // Runs FLTK until the left button is down inside the window (or another button, or no
    // window is left); the position is the last one seen inside, (-1, -1) if none.
    void waitForClick(int& x, int& y);

    bool getWorldPointAtDistance(int x, int y, double distance, zj_Vector& out);
    bool getWorldPointOnPlane(int x, int y, const zj_Plane& plane, zj_Vector& out);
    bool getWindowPoint(const zj_Vector& world, zj_Vector& out);
    void pick(zj_PickResult* result, int pickSize, int x, int y);
    void pick(zj_PickResult* result, int pickSize);
    void pick(bool waitFirst, zj_PickResult* result, int pickSize, int& x, int& y);

    // Snapshots. Mode 2 grabs the window's rectangle from the X screen; every other mode
    // renders the frame again and reads it back (mode 0 stands for the front buffer, which
    // GL does not keep after the swap on every driver, so both read the rendered frame).
    bool grabScreen(zj_Image* image);
    bool captureImage(zj_Image* image, int mode);
    // Format 1 PNG, 2 JPEG (quality 80), anything else BMP; no alpha.
    bool captureToFile(const std::string& fileName, int format, int mode);
    zj_Image& getSnapshotImage() { return snapshotImage; }

    zj_DrawEngine& getEngine() { return engine; }

private:
    // Makes the GL context current and runs the GL set-up when the context is new; false
    // while the window has no context (not shown).
    bool prepareContext();
    void initContext();
    void renderFrame();
    // Textures live in FLTK's shared GL context group and die with its last context, so the
    // window whose context is the last to go releases the texture list first.
    void noteContext();
    void forgetContext();
    // The pointer's position in the top-level window's coordinates.
    void pointerInTopWindow(int& px, int& py) const;

    std::string labelText;  // FLTK keeps only the pointer: the window keeps the text
    zj_DrawEngine engine;
    zj_Image snapshotImage;
    unsigned char drawn = 0;
    int width, height;
    int posX, posY;
    unsigned char lastKey = 0;
    int pacingMode = 0;
    std::uint32_t pacingNow = 0;
    std::uint32_t lastFrameTime = 0;
    int framePeriod = 15;
    int skipCounter = 1;
    Clock clock;
    bool contextCounted = false;
    static int liveContexts;
};
