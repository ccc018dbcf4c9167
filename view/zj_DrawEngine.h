#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <GL/gl.h>

class zj_FaceDrawer;
class zj_Image;
class zj_LineDrawer;
class zj_Matrix;
class zj_Model;
class zj_PickResult;
class zj_Plane;
class zj_PointDrawer;
class zj_SceneBase;
class zj_TextureDrawer;
class zj_Vector;

// Process-wide engine counter, 1 at program start. Each engine's init takes it as its
// number and raises it; every texture release raises it too. While it is above 2 (a second
// engine, or textures were released) the frame and the conversions re-apply the projection
// before using it, since another engine may have changed the GL state since.
extern int engineGeneration;

// Turns a scene into OpenGL 1.1 calls in the GL context its window has made current: GL set-up
// of a new context, projection, camera, up to eight lights, fog, blending, background, then
// the model list and the overlay list (depth test off). Shapes go to the texture drawer
// (numbers 23 to 26) or, by the model's draw-mode bits, to the face, point and line drawers.
// Picking reuses the traversal in GL selection mode. Angles are radians until the GL call.
// The engine owns its drawers; it never owns the scene or its models.
class zj_DrawEngine {
public:
    zj_DrawEngine();
    ~zj_DrawEngine();
    zj_DrawEngine(const zj_DrawEngine&) = delete;
    zj_DrawEngine& operator=(const zj_DrawEngine&) = delete;

    void init(int width, int height);
    void resize(int width, int height);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getEngineID() const { return engineID; }

    void setArrayMode(bool on);
    bool getArrayMode() const { return arrayMode != 0; }
    void setTextureBindCache(bool on);
    bool getTextureBindCache() const;
    // Deletes every texture the texture drawers made (the list is process-wide).
    void releaseTextures();

    void setScene(zj_SceneBase* scene) { this->scene = scene; }
    zj_SceneBase* getScene() const { return scene; }

    // The frame and its pieces; all expect the window's GL context to be current.
    void initGL();
    void drawFrame(bool picking);
    void setProjection();
    void applyCamera(zj_Model* camera);
    void applySceneCamera();
    void applyModelTransform(zj_Model* model);
    bool applyLights();
    void applyFog(zj_SceneBase* scene);
    void drawModelLists(bool picking);
    void drawModel(zj_Model* model, bool lightsOn, bool picking);
    void drawShapeByMode(zj_Model* model, bool lightsOn, bool picking);

    // Picking at window point (x, y), y from the top, through a square of `pickSize` pixels
    // (sizes below 1 count as 1). The result is cleared first; nothing for no result.
    void beginPick(int pickSize, int x, int y);
    void pick(zj_PickResult* result, int pickSize, int x, int y);

    // Window coordinates: x to the right, y down from the top-left pixel.
    void getViewMatrix(zj_Matrix& out);
    bool unprojectWindowPoint(int x, int y, zj_Vector& nearPoint, zj_Vector& farPoint);
    bool getWorldPointOnPlane(int x, int y, const zj_Plane& plane, zj_Vector& out);
    bool getWorldPointAtDistance(int x, int y, double distance, zj_Vector& out);
    // out = (window x, window y, depth in 0..1).
    bool getWindowPoint(const zj_Vector& world, zj_Vector& out);

    // Reads the window's pixels (back or front buffer) into `image`, re-created at the window
    // size when it differs. False for no image or an empty window.
    bool captureImage(zj_Image* image, bool backBuffer);

    zj_PointDrawer* getPointDrawer() { return pointDrawer.get(); }
    zj_LineDrawer* getLineDrawer() { return lineDrawer.get(); }
    zj_FaceDrawer* getFaceDrawer() { return faceDrawer.get(); }
    zj_TextureDrawer* getTextureDrawer() { return textureDrawer.get(); }

    static constexpr int kSelectionBufferSize = 2560;

private:
    void applyProjectionOfScene();
    // The divisions of the engine use these, so a zero-sized window cannot divide by zero.
    int safeWidth() const { return width < 1 ? 1 : width; }
    int safeHeight() const { return height < 1 ? 1 : height; }
    // Re-applies the projection when another engine may have changed it, or when no frame
    // has applied this scene's projection yet.
    void refreshProjectionForConversion();

    std::unique_ptr<zj_PointDrawer> pointDrawer;
    std::unique_ptr<zj_LineDrawer> lineDrawer;
    std::unique_ptr<zj_FaceDrawer> faceDrawer;
    std::unique_ptr<zj_TextureDrawer> textureDrawer;
    int engineID = 0;
    zj_SceneBase* scene = nullptr;
    int stampProjection = -1;
    int stampSceneID = -1;
    int width = 0;
    int height = 0;
    std::array<GLuint, kSelectionBufferSize> selectionBuffer{};
    unsigned char arrayMode = 0;
    unsigned char projectionDirty = 0;
    unsigned char textureOn = 0;
    std::vector<zj_Model*> pickModels;
    GLint viewport[4] = {0, 0, 0, 0};
    std::vector<std::uint8_t> pixelBuffer;
    std::vector<zj_Model*> chain;  // scratch for the parent chain of applyModelTransform
};
