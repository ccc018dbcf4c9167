// The game host: one window with the game scene, one remote player on TCP port 22222, and a
// 15 ms frame loop that applies the rules to both balls, draws and replies to the client.

#include <cstdint>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "core/zj_Light.h"
#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "host/CGameRules.h"
#include "host/CGameServer.h"
#include "host/HostConsole.h"
#include "platform/zj_Clock.h"
#include "shape/zj_Block.h"
#include "shape/zj_Sphere.h"
#include "view/zj_Window.h"

namespace {

constexpr std::uint32_t FRAME_PERIOD_MS = 15;

// The view's special-key indices of the arrow keys.
constexpr int KEY_LEFT = 16;
constexpr int KEY_RIGHT = 17;
constexpr int KEY_UP = 18;
constexpr int KEY_DOWN = 19;

// The host player's keys, wherever the pointer is.
HostKeys readHostKeys(const zj_Window& view) {
    HostKeys keys;
    keys.up = view.isSpecialKeyDown(KEY_UP, false);
    keys.down = view.isSpecialKeyDown(KEY_DOWN, false);
    keys.left = view.isSpecialKeyDown(KEY_LEFT, false);
    keys.right = view.isSpecialKeyDown(KEY_RIGHT, false);
    keys.jump = view.isKeyDown('X', false);
    return keys;
}

}  // namespace

int main(int, char**) {
    // Built in this order and destroyed in the reverse order.
    Fl_Window hostWindow(512, 512, "Host");
    zj_Model cameraModel;
    zj_Model lightModel;
    zj_Model floorModel;
    zj_Model ballModels[2];
    zj_Light light(0);
    zj_Block floor(1000, 10, 1000);
    zj_Sphere sphere(4, 50.0);
    zj_Scene scene;
    zj_Window viewWindow(0, 0, 512, 512, "ZJ Window");
    CGameServer server;
    // The records, velocities, jump states and previous jump bytes of both players.
    CGameRules rules(ballModels[REMOTE_PLAYER], ballModels[HOST_PLAYER], cameraModel);

    hostWindow.end();
    zj_initPredefinedMaterials();

    lightModel.setShape(&light);
    lightModel.setMaterial(zj_predefinedMaterials[35]);
    lightModel.glSetPosition(0, 0, 0);
    lightModel.glFocus(-1, -1, -1);

    floorModel.setShape(&floor);
    floorModel.setMaterial(zj_predefinedMaterials[18]);

    ballModels[0].setShape(&sphere);
    ballModels[0].setMaterial(zj_predefinedMaterials[13]);
    ballModels[0].glSetPosition(500, 10, 500);
    ballModels[0].setSmoothShading(true);
    ballModels[1].setShape(&sphere);
    ballModels[1].setMaterial(zj_predefinedMaterials[22]);
    ballModels[1].glSetPosition(-500, 10, -500);
    ballModels[1].setSmoothShading(true);

    scene.setCamera(&cameraModel);
    scene.addModel(&floorModel);
    scene.addModel(&lightModel);
    scene.addModel(&ballModels[0]);
    scene.addModel(&ballModels[1]);

    viewWindow.setScene(&scene);
    viewWindow.setArrayMode(false);

    cameraModel.glSetPosition(0, 1000, 2000);
    cameraModel.glFocus(0, 0, 0);
    cameraModel.glUpvec(0, 1, 0);
    // The camera keeps its local placement, now relative to the host's ball.
    cameraModel.setParent(&ballModels[HOST_PLAYER], false);

    hostWindow.show();
    viewWindow.show();

    zj_hostPrint("%d\n", int(RECORD_SIZE));

    server.Init();
    server.Listen(GAME_PORT);
    CPlayerThread* slot = server.GetPlayerThread(0);
    slot->Start();

    // Until a client is accepted only the window lives; FLTK's calls pace the loop.
    while (!slot->IsConnected()) {
        if (!hostWindow.visible()) {
            if (Fl::wait() == 0) break;
            continue;
        }
        if (!viewWindow.requestDraw(true)) break;
        if (Fl::check() == 0) break;
    }

    std::uint32_t lastFrameTime = zj_timeGetTime();
    for (;;) {
        if (!hostWindow.visible()) {
            if (Fl::wait() == 0) break;
            continue;
        }
        if (!viewWindow.requestDraw(true)) break;
        if (Fl::check() == 0) break;  // FLTK handles events and draws the view here
        // No rules, reply or pacing before the view has drawn once.
        if (!viewWindow.isDrawn()) continue;

        rules.RunFrame(*slot, readHostKeys(viewWindow));
        slot->SendReply(rules.GetRecords());

        // The frame's own work counts into its 15 ms.
        while (zj_timeGetTime() - lastFrameTime < FRAME_PERIOD_MS) zj_sleep(1);
        lastFrameTime = zj_timeGetTime();
    }

    // Ends and joins the player thread, so nothing runs into the objects destroyed next.
    server.Shutdown();
    return 0;
}
