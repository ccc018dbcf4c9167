/*
 * Draws a scene with fixed-function OpenGL. init and initGL prepare the engine and a fresh
 * context. drawFrame re-applies the projection when the size, the shared counter or the scene
 * stamps call for it, then sets blending, fog and the clear colour, applies the camera and walks
 * the model and overlay lists through drawModel. Each model gets its parent chain's transform and
 * goes to the texture drawer or, by its draw-mode bits, to the face, point and line drawers. pick
 * runs the same traversal in GL selection mode and decodes hit names back to models through
 * pickModels, whose indices are the GL names. The conversion methods read back the projection and
 * camera matrices to map between window and world points, and captureImage copies framebuffer
 * pixels into an image.
 */
#include "view/zj_DrawEngine.h"

#include <cmath>

#include <GL/glu.h>

#include "core/zj_Color.h"
#include "core/zj_HVector.h"
#include "core/zj_Light.h"
#include "core/zj_Material.h"
#include "core/zj_Matrix.h"
#include "core/zj_Model.h"
#include "core/zj_Plane.h"
#include "core/zj_Scene.h"
#include "shape/zj_Image.h"
#include "view/detail/zj_ModelAccess.h"
#include "view/zj_FaceDrawer.h"
#include "view/zj_LineDrawer.h"
#include "view/zj_PickResult.h"
#include "view/zj_PointDrawer.h"
#include "view/zj_TextureDrawer.h"

int engineGeneration = 1;

namespace {

constexpr double kPi = 3.141592653589793;
// Turns the model's radian angles into the degrees that glRotated, gluPerspective and
// GL_SPOT_CUTOFF take; for example pi/2 times this gives 90.
constexpr double kToDegrees = 180.0 / kPi;

// Passes the colour's RGBA float array as one light parameter, so color must not be null.
void setLightColor(GLenum light, GLenum which, const zj_Color* color) {
    glLightfv(light, which, color->getRGBA());
}

// The index order is 0 linear, 1 quadratic and 2 constant, which is not GL's constant, linear,
// quadratic order.
void setAttenuation(GLenum light, const zj_Light* shape) {
    glLightf(light, GL_LINEAR_ATTENUATION, static_cast<float>(shape->getAttenuation(0)));
    glLightf(light, GL_QUADRATIC_ATTENUATION, static_cast<float>(shape->getAttenuation(1)));
    glLightf(light, GL_CONSTANT_ATTENUATION, static_cast<float>(shape->getAttenuation(2)));
}

// GL returns matrices column by column; zj_Matrix is stored row by row.
void fromGLMatrix(const GLdouble* gl, zj_Matrix& out) {
    // Element gl[c * 4 + r] is row r, column c; for example the x translation at gl[12] lands in
    // out[0][3].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r][c] = gl[c * 4 + r];
}

// Multiplies a row-major matrix by a four-element column vector. in and out must be different
// arrays, because out[r] is written while in is still being read.
void transform(const zj_Matrix& m, const double in[4], double out[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2] + m[r][3] * in[3];
}

}  // namespace

// Each drawer is created once here and owned for the engine's lifetime; GL state is set later by
// init and initGL.
zj_DrawEngine::zj_DrawEngine()
    : pointDrawer(new zj_PointDrawer), lineDrawer(new zj_LineDrawer), faceDrawer(new zj_FaceDrawer),
      textureDrawer(new zj_TextureDrawer) {}

// Defined in this file so that unique_ptr can delete the drawer types, which the header only
// forward-declares.
zj_DrawEngine::~zj_DrawEngine() = default;

// Takes the next number from the shared counter, so engines created one after another get 1, 2, 3.
// The -1 stamps match no scene, so the first frame with a scene applies its projection.
void zj_DrawEngine::init(int width, int height) {
    engineID = engineGeneration;
    engineGeneration += 1;
    stampProjection = stampSceneID = -1;
    this->width = width;
    this->height = height;
    scene = nullptr;
    projectionDirty = 0;
    setArrayMode(true);
    textureOn = 0;
    textureDrawer->setBindCache(true);
}

// Only records the size. The viewport and projection are rebuilt at the start of the next
// drawFrame through projectionDirty.
void zj_DrawEngine::resize(int width, int height) {
    this->width = width;
    this->height = height;
    projectionDirty = 1;
}

// Keeps the engine flag and all four drawers in step; getArrayMode reads only the engine's copy.
void zj_DrawEngine::setArrayMode(bool on) {
    arrayMode = on ? 1 : 0;
    pointDrawer->setArrayMode(on);
    lineDrawer->setArrayMode(on);
    faceDrawer->setArrayMode(on);
    textureDrawer->setArrayMode(on);
}

void zj_DrawEngine::setTextureBindCache(bool on) { textureDrawer->setBindCache(on); }
bool zj_DrawEngine::getTextureBindCache() const { return textureDrawer->getBindCache(); }

// Raising the counter lifts it above 2 even with a single engine (init left it at 2), so from then
// on every engine's frames and conversions re-apply the projection.
void zj_DrawEngine::releaseTextures() {
    textureDrawer->releaseAllTextures();
    engineGeneration += 1;
}

// Baseline state for a new context: lighting is off until applyLights finds lights, back faces are
// culled, and shading is flat. The polygon offset pushes filled faces slightly deeper so lines and
// points at the same depth stay visible. Unpacking is byte-aligned, and fragments with alpha at or
// below 0.01 are discarded.
void zj_DrawEngine::initGL() {
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPolygonMode(GL_FRONT, GL_FILL);
    glDisable(GL_BLEND);
    glAlphaFunc(GL_GREATER, 0.01f);
}

void zj_DrawEngine::applyProjectionOfScene() {
    // Multiplies the matrix the caller selected (GL_PROJECTION) by the scene projection. The safe
    // sizes keep the aspect finite; for example 800 by 0 gives 800 / 1.
    double aspect = static_cast<double>(safeWidth()) / static_cast<double>(safeHeight());
    if (!scene) {
        // With no scene, a 40-degree perspective from 1 to 6000 is used. A scene without a
        // projection, or with an unmatched mode and kind, leaves the matrix unchanged.
        gluPerspective(40, aspect, 1, 6000);
        return;
    }
    const zj_Projection* projection = scene->getProjection();
    if (!projection) return;
    // The mode says which projection to apply; the kind says which class the object really
    // is, so a projection whose mode was changed by hand is never read as another class.
    int mode = projection->getMode();
    int kind = projection->getKind();
    if (mode == 1 && kind == 1) {
        auto* p = static_cast<const zj_Perspective*>(projection);
        // Fovy is stored in radians; 0.698 becomes about 40 degrees.
        gluPerspective(p->getFovy() * kToDegrees, aspect, p->getNear(), p->getFar());
    } else if ((mode == 2 || mode == 3) && (kind == 2 || kind == 3)) {
        auto* b = static_cast<const zj_ClipBox*>(projection);
        // Mode 2 builds a perspective frustum from the clip box, and mode 3 builds an orthographic
        // box from the same six values.
        if (mode == 2)
            glFrustum(b->getLeft(), b->getRight(), b->getBottom(), b->getTop(), b->getNear(), b->getFar());
        else
            glOrtho(b->getLeft(), b->getRight(), b->getBottom(), b->getTop(), b->getNear(), b->getFar());
    }
}

void zj_DrawEngine::setProjection() {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyProjectionOfScene();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // This look-at is the identity view, so the per-frame camera transform is the only view change
    // on the model-view stack.
    gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
}

void zj_DrawEngine::applyFog(zj_SceneBase* target) {
    // Only a full scene carries fog; for any other scene base the GL fog state is left as it was.
    zj_Scene* full = zj_detail::fullSceneOf(target);
    if (!full) return;
    const zj_Fog& fog = full->getFog();
    int mode = fog.getMode();
    if (mode == 3) {
        glDisable(GL_FOG);
        return;
    }
    // Fog is enabled for any mode other than 3. A mode outside 0 to 2 keeps the previous GL fog
    // mode.
    glEnable(GL_FOG);
    if (mode == 0)
        glFogi(GL_FOG_MODE, GL_LINEAR);
    else if (mode == 1 || mode == 2)
        glFogi(GL_FOG_MODE, GL_EXP);  // 2 is GL_EXP too, not EXP2
    // A hint outside 0 to 2 leaves the fog hint unchanged, but density, start, end and colour are
    // always sent.
    switch (fog.getHint()) {
    case 0: glHint(GL_FOG_HINT, GL_FASTEST); break;
    case 1: glHint(GL_FOG_HINT, GL_NICEST); break;
    case 2: glHint(GL_FOG_HINT, GL_DONT_CARE); break;
    default: break;
    }
    glFogf(GL_FOG_DENSITY, static_cast<float>(fog.getDensity()));
    glFogf(GL_FOG_START, static_cast<float>(fog.getStart()));
    glFogf(GL_FOG_END, static_cast<float>(fog.getEnd()));
    zj_Color color(0.0f, 0.0f, 0.0f);
    // getColor writes into this black colour.
    fog.getColor(color);
    glFogfv(GL_FOG_COLOR, color.getRGBA());
}

void zj_DrawEngine::drawFrame(bool picking) {
    // After a resize, or once another engine or a texture release may have changed GL state, the
    // projection is rebuilt before anything else.
    if (projectionDirty || engineGeneration > 2) {
        setProjection();
        projectionDirty = 0;
    }
    float clear[3] = {0, 0, 0};
    if (scene) {
        zj_Scene* full = zj_detail::fullSceneOf(scene);
        bool fogDue = false;
        // If the scene or its projection stamp changed, both stamps are recorded so the next frame
        // skips this branch. The projection is rebuilt and fog is forced. The fog's changed flag
        // is dropped because the fog is applied anyway.
        if (scene->getSceneID() != stampSceneID || scene->getProjectionStamp() != stampProjection) {
            stampSceneID = scene->getSceneID();
            stampProjection = scene->getProjectionStamp();
            setProjection();
            fogDue = true;
            if (full) full->getFog().testAndClearChanged();
        } else if (full) {
            // testAndClearChanged both reports and resets the flag, so fog is applied once per
            // change.
            fogDue = full->getFog().testAndClearChanged();
        }
        if (full) {
            // Blending is set every frame from the scene's flag; without a full scene, the GL
            // blend state and the black clear colour stay.
            if (full->getBlendFlag())
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            if (fogDue) applyFog(full);
            const zj_Color& background = full->getBackgroundColor();
            clear[0] = background.getR();
            clear[1] = background.getG();
            clear[2] = background.getB();
        }
    }
    glClearColor(clear[0], clear[1], clear[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The push and pop keep the camera off the stored model-view, so the next frame and
    // getViewMatrix start from setProjection's identity view.
    glPushMatrix();
    if (scene) applyCamera(scene->getCamera());
    drawModelLists(picking);
    glPopMatrix();
    glFlush();
}

void zj_DrawEngine::applyCamera(zj_Model* camera) {
    // The camera's own frame first, then each parent's, so the whole chain is undone.
    for (zj_Model* m = camera; m; m = m->getParent()) {
        zj_Angle angle = m->getAngle();
        zj_Vector position = m->getPosition();
        // This reverses applyModelTransform's per-level steps with each sign flipped. For example,
        // a head of 0.5 radians rotates by about -28.6 degrees there and by +28.6 degrees here.
        // Camera scale is never undone.
        glRotated(angle.bank * kToDegrees, 0, 0, 1);
        glRotated(-angle.pitch * kToDegrees, 1, 0, 0);
        glRotated(angle.head * kToDegrees, 0, 1, 0);
        glTranslated(-position.x, -position.y, -position.z);
    }
}

void zj_DrawEngine::applySceneCamera() {
    if (scene) applyCamera(scene->getCamera());
}

void zj_DrawEngine::applyModelTransform(zj_Model* model) {
    // Root first: walked with a list, not recursion, so a deep chain cannot exhaust the stack.
    chain.clear();
    // chain is a member reused across calls to keep its storage, so this method must not be
    // re-entered while the loop below runs.
    for (zj_Model* m = model; m; m = m->getParent()) chain.push_back(m);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        zj_Model* m = *it;
        zj_Angle angle = m->getAngle();
        zj_Vector position = m->getPosition();
        // Per level: translate, then head about y, pitch about x and bank about z, then scale. A
        // child is therefore placed in its parent's rotated, scaled frame.
        glTranslated(position.x, position.y, position.z);
        glRotated(-angle.head * kToDegrees, 0, 1, 0);
        glRotated(angle.pitch * kToDegrees, 1, 0, 0);
        glRotated(-angle.bank * kToDegrees, 0, 0, 1);
        // Scale is used only when the model's scale mode is set. The uniform scale multiplies each
        // axis; for example 2 with axis scales (1, 0.5, 1) gives (2, 1, 2).
        if (m->getScaleMode()) {
            double s = m->getScale();
            glScaled(m->getScale(0) * s, m->getScale(1) * s, m->getScale(2) * s);
        }
    }
}

bool zj_DrawEngine::applyLights() {
    // All eight GL lights are switched off first so that lights from the previous frame do not
    // stay on. The result is true whenever the list is non-empty, even if every entry is null.
    for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    if (!scene) return false;
    const auto& lights = scene->getLightList();
    if (lights.empty()) return false;
    int i = 0;
    // drawFrame calls this after applyCamera, so GL transforms each light position by the camera
    // view into eye space.
    for (zj_Model* model : lights) {
        if (i >= 8) break;  // GL 1.1 guarantees eight lights; the rest are ignored
        GLenum light = GL_LIGHT0 + i;
        ++i;
        // A null entry still uses up a GL light number, so later lights keep their index.
        if (!model) continue;
        const zj_Material* material = zj_detail::effectiveMaterial(model);
        setLightColor(light, GL_AMBIENT, material->getAmbient());
        setLightColor(light, GL_DIFFUSE, material->getDiffuse());
        setLightColor(light, GL_SPECULAR, material->getSpecular());
        if (const zj_Light* shape = zj_detail::lightOf(model->getShape())) {
            switch (shape->getLightType()) {
            // Type 0 is directional: w is 0 and the position is the negated world vector, since GL
            // takes the vector pointing toward the light.
            case 0: {
                zj_Vector d = model->getWorldVec();
                GLfloat pos[4] = {static_cast<float>(-d.x), static_cast<float>(-d.y),
                                  static_cast<float>(-d.z), 0};
                glLightfv(light, GL_POSITION, pos);
                break;
            }
            // Type 1 is a point light: w is 1, and the cutoff of 180 is GL's value for no spot
            // cone.
            case 1: {
                zj_Vector p = model->getWorldPosition();
                GLfloat pos[4] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                                  1};
                glLightfv(light, GL_POSITION, pos);
                setAttenuation(light, shape);
                glLightf(light, GL_SPOT_CUTOFF, 180);
                break;
            }
            case 2: {
                zj_Vector p = model->getWorldPosition();
                zj_Vector d = model->getWorldVec();
                GLfloat pos[4] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                                  1};
                GLfloat dir[4] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z),
                                  0};
                glLightfv(light, GL_POSITION, pos);
                glLightfv(light, GL_SPOT_DIRECTION, dir);
                setAttenuation(light, shape);
                glLightf(light, GL_SPOT_EXPONENT, static_cast<float>(shape->getSpotExponent()));
                // The cutoff is stored in radians; for example 0.5236 becomes 30 degrees. GL
                // accepts only 0 to 90 or 180.
                glLightf(light, GL_SPOT_CUTOFF, static_cast<float>(shape->getSpotCutOff() * kToDegrees));
                break;
            }
            default: break;
            }
        }
        // The light is enabled even when the shape is not a light or its type is unknown, keeping
        // only the colours just set.
        glEnable(light);
    }
    return true;
}

void zj_DrawEngine::drawModelLists(bool picking) {
    if (!scene) return;
    bool lightsOn = applyLights();
    // Names restart at 0 for each pick because drawModel uses pickModels' size as the GL name.
    if (picking) pickModels.clear();
    // Resetting the binding makes the first texture of this pass bind again rather than trust a
    // cached binding.
    textureDrawer->resetBinding();
    for (zj_Model* model : scene->getModelList()) drawModel(model, lightsOn, picking);
    const auto& overlays = scene->getOverlayList();
    if (!overlays.empty()) {
        // With the depth test off, overlays neither test nor write depth, so they cover the models
        // and later overlays cover earlier ones.
        glDisable(GL_DEPTH_TEST);
        for (zj_Model* model : overlays) drawModel(model, lightsOn, picking);
        glEnable(GL_DEPTH_TEST);
    }
}

void zj_DrawEngine::drawModel(zj_Model* model, bool lightsOn, bool picking) {
    if (!model) return;
    if (picking) {
        if (!model->isPickable()) return;
        // The model's GL name is its index in pickModels; for example the third pickable model
        // gets name 2. A model without a shape still uses up its name.
        glLoadName(static_cast<GLuint>(pickModels.size()));
        pickModels.push_back(model);
    }
    zj_Shape* shape = model->getShape();
    if (!shape) return;
    glPushMatrix();
    applyModelTransform(model);
    // preDraw and postDraw run inside this model's matrix push, after its transform is applied.
    model->preDraw();
    int type = shape->getObjectType();
    if (type >= ZJ_RECT_TEXTURE && type <= ZJ_IFS_TEXTURE) {
        textureDrawer->draw(model, lightsOn, picking);
        // The flag lets the next non-texture shape turn GL_TEXTURE_2D off once.
        textureOn = 1;
    } else {
        drawShapeByMode(model, lightsOn, picking);
    }
    model->postDraw();
    glPopMatrix();
}

void zj_DrawEngine::drawShapeByMode(zj_Model* model, bool lightsOn, bool picking) {
    int drawMode = model->getDrawFlags();
    // Draw mode 0 returns before any texture or lighting state is touched.
    if (drawMode == 0) return;
    if (textureOn) {
        glDisable(GL_TEXTURE_2D);
        textureOn = 0;
    }
    // Faces are drawn first, then points and lines; with the polygon offset from initGL, edges
    // stay visible over faces.
    if (drawMode & ZJ_DRAW_FACE) faceDrawer->draw(model, lightsOn, drawMode, picking);
    if (drawMode & ZJ_DRAW_POINT) pointDrawer->draw(model, picking);
    if (drawMode & ZJ_DRAW_LINE) lineDrawer->draw(model, picking);
    // Set after drawing, so GL_LIGHTING matches lightsOn for whatever draws next.
    if (lightsOn)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

void zj_DrawEngine::beginPick(int pickSize, int x, int y) {
    if (pickSize < 1) pickSize = 1;  // GLU ignores a non-positive size and would pick it all
    glViewport(0, 0, width, height);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(kSelectionBufferSize, selectionBuffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // One name slot that drawModel's glLoadName replaces for each model; drawers push an element
    // name under it, giving hit records with two names.
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // GL's window origin is at the bottom left, so y is flipped; for example y = 10 in a 600-high
    // window becomes 590. The pick matrix is applied before the scene projection, so only the
    // pickSize square passes.
    gluPickMatrix(x, height - y, pickSize, pickSize, viewport);
    applyProjectionOfScene();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
}

void zj_DrawEngine::pick(zj_PickResult* result, int pickSize, int x, int y) {
    if (!result) return;
    beginPick(pickSize, x, y);
    if (scene) applyCamera(scene->getCamera());
    drawModelLists(true);
    GLint hits = glRenderMode(GL_RENDER);
    result->clear();
    // Each hit record is (name count, min depth, max depth, names...). Walk by the counts,
    // inside the buffer; a negative count means the buffer overflowed and gives no hits.
    std::size_t at = 0;
    for (GLint k = 0; k < hits; ++k) {
        if (at + 3 > selectionBuffer.size()) break;
        std::size_t count = selectionBuffer[at];
        std::size_t names = at + 3;
        if (names + count > selectionBuffer.size()) break;
        at = names + count;
        if (count < 2) continue;  // no element name under the model name
        GLuint modelName = selectionBuffer[names];
        GLuint element = selectionBuffer[names + 1];
        // A model name outside this pick's list is skipped.
        if (modelName >= pickModels.size()) continue;
        // An element name is the element id times three plus its kind: remainder 0 is a loop, 1 an
        // edge and 2 a vertex. For example, name 14 is id 4 with remainder 2, a vertex.
        int kind = element % 3 == 0 ? ZJ_LOOP : (element % 3 == 1 ? ZJ_EDGE : ZJ_VERTEX);
        result->push(pickModels[modelName], static_cast<int>(element / 3), kind);
    }
    // beginPick left the pick matrix in the projection, so the normal projection is rebuilt.
    setProjection();
}

void zj_DrawEngine::getViewMatrix(zj_Matrix& out) {
    GLdouble projection[16], modelview[16];
    // The camera is applied inside a push and pop, so GL's stack is unchanged. The result,
    // projection times model-view, maps world points to clip coordinates. It also refreshes the
    // viewport member that the conversions use.
    glPushMatrix();
    if (scene) applyCamera(scene->getCamera());
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glPopMatrix();
    zj_Matrix p, m;
    fromGLMatrix(projection, p);
    fromGLMatrix(modelview, m);
    out = p * m;
}

bool zj_DrawEngine::unprojectWindowPoint(int x, int y, zj_Vector& nearPoint, zj_Vector& farPoint) {
    zj_Matrix view;
    getViewMatrix(view);
    // A singular view matrix has no inverse, so no ray can be formed.
    if (view.isSingular()) return false;
    zj_Matrix inverse = view.getInverse();
    double vw = viewport[2] < 1 ? 1 : viewport[2];
    double vh = viewport[3] < 1 ? 1 : viewport[3];
    // Maps the pixel into -1..1 over the viewport; for example x = 400 in an 800-wide viewport
    // gives 0. The row is flipped with -1 for the pixel, so y = 0 in a 600 window gives about
    // 0.997.
    double nx = (x - viewport[0]) * 2.0 / vw - 1;
    double ny = (height - y - 1 - viewport[1]) * 2.0 / vh - 1;
    // Depth -1 and +1 give the points on the near and far planes. A w near zero returns false
    // instead of dividing.
    double in[4] = {nx, ny, -1, 1}, out[4];
    transform(inverse, in, out);
    if (std::fabs(out[3]) < 1e-8) return false;
    nearPoint = zj_Vector(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
    in[2] = 1;
    transform(inverse, in, out);
    if (std::fabs(out[3]) < 1e-8) return false;
    farPoint = zj_Vector(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
    return true;
}

void zj_DrawEngine::refreshProjectionForConversion() {
    if (engineGeneration > 2 || projectionDirty ||
        (scene && (scene->getSceneID() != stampSceneID || scene->getProjectionStamp() != stampProjection)))
        setProjection();
}

bool zj_DrawEngine::getWorldPointOnPlane(int x, int y, const zj_Plane& plane, zj_Vector& out) {
    if (!scene) return false;
    refreshProjectionForConversion();
    zj_Vector nearPoint, farPoint;
    if (!unprojectWindowPoint(x, y, nearPoint, farPoint)) return false;
    // The near-to-far line is handed to the plane; the result is false when the unprojection or
    // the intersection fails.
    return plane.intersectLine(nearPoint, farPoint, out);
}

bool zj_DrawEngine::getWorldPointAtDistance(int x, int y, double distance, zj_Vector& out) {
    if (!scene) return false;
    refreshProjectionForConversion();
    zj_Vector nearPoint, farPoint;
    if (!unprojectWindowPoint(x, y, nearPoint, farPoint)) return false;
    // The direction is the normalized near-to-far ray. The start is the camera's world position,
    // or the origin without a camera; distance 10 lands 10 units along the ray.
    zj_Vector d = farPoint - nearPoint;
    d.normalize();
    zj_Model* camera = scene->getCamera();
    zj_Vector eye = camera ? zj_Vector(camera->getWorldPosition()) : zj_Vector();
    out = eye + d * distance;
    return true;
}

bool zj_DrawEngine::getWindowPoint(const zj_Vector& world, zj_Vector& out) {
    // This works without a scene, unlike the two conversions above.
    refreshProjectionForConversion();
    zj_Matrix view;
    getViewMatrix(view);
    double in[4] = {world.x, world.y, world.z, 1}, q[4];
    transform(view, in, q);
    if (std::fabs(q[3]) < 1e-8) return false;
    double qx = q[0] / q[3], qy = q[1] / q[3], qz = q[2] / q[3];
    // Divides by w, then maps into the viewport with y measured from the top. For example, qx = 0
    // in an 800-wide viewport gives 400, and qz = -1 gives depth 0.
    out.x = viewport[2] * (qx + 1) * 0.5 + viewport[0];
    out.y = viewport[1] + height - 1 - viewport[3] * (qy + 1) * 0.5;
    out.z = (qz + 1) * 0.5;
    return true;
}

bool zj_DrawEngine::captureImage(zj_Image* image, bool backBuffer) {
    if (!image || width < 1 || height < 1) return false;
    if (image->getWidth() != width || image->getHeight() != height) {
        image->create(width, height, true);
        // create's success is checked by reading the size back.
        if (image->getWidth() != width || image->getHeight() != height) return false;
    }
    // The buffer is kept between captures; for example 640 by 480 needs 921600 bytes.
    pixelBuffer.resize(static_cast<std::size_t>(width) * height * 3);
    // Rows of width * 3 bytes are not 4-aligned in general: pack tightly, or GL writes past
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(backBuffer ? GL_BACK : GL_FRONT);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixelBuffer.data());
    // Read-back row i (from the bottom) is picture row height - 1 - i, which the image
    // buffer stores bottom-up as its row i.
    std::uint8_t* buffer = image->getBufPointer();
    int bufferWidth = image->getBufferSize()->width;
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* src = pixelBuffer.data() + static_cast<std::size_t>(i) * width * 3;
        // Image rows are bufferWidth pixels of four bytes each. Columns past the window width are
        // left as they were, and alpha is set opaque.
        std::uint8_t* dst = buffer + static_cast<std::size_t>(i) * bufferWidth * 4;
        for (int j = 0; j < width; ++j, src += 3, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
        }
    }
    image->setUpdateAll();
    return true;
}
