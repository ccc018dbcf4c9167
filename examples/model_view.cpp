// Reading a model file and looking at it: load the file into a face set, print its counts
// and bounding box, draw it in a window with a camera and a light, and save a snapshot.
//
//   zj_example_model <model file> <snapshot.png>
//
// The reader is chosen by the file's extension: .stl, .wrl, .dxf, .smf or .x. Drawing
// needs a display (under CI: xvfb-run). Returns 0 only when the model was read, drawn and
// saved.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "zj.h"

namespace {

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Readers report nothing: their result is the whole answer, and their headers in format/
// list what makes them return false.
bool load(zj_IndexFaceSet& mesh, const std::string& file) {
    if (endsWith(file, ".stl")) return mesh.loadSTL(file, true, 0.0);  // merge equal corners
    if (endsWith(file, ".wrl")) return mesh.loadVRML(file, false, true);
    if (endsWith(file, ".dxf")) return mesh.loadDXF(file, true);
    if (endsWith(file, ".smf")) return mesh.loadSMF(file);
    if (endsWith(file, ".x")) return mesh.loadD3DX(file, "", 1);
    std::printf("model example: no reader for %s\n", file.c_str());
    return false;
}

int fail(const char* what, const std::string& file) {
    std::printf("model example failed: %s %s\n", what, file.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: %s <model file> <snapshot.png>\n", argv[0]);
        return 2;
    }
    const std::string modelFile = argv[1], snapshotFile = argv[2];
    // Toolkit classes report refused calls to the error log, which drops every report
    // until told where to send them.
    zj_setErrorMode(ZJ_ERR_STDERR);

    zj_IndexFaceSet mesh;
    // A false read says only that it failed; the reader's header names the possible causes.
    if (!load(mesh, modelFile) || mesh.getFaceCount() == 0)
        return fail("cannot read (the reader's header in format/ lists why a read fails):", modelFile);
    zj_Vector low = mesh.getVertex(0), high = low;
    for (int i = 1; i < mesh.getVertexCount(); ++i) {
        const zj_Vector p = mesh.getVertex(i);
        low = zj_Vector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = zj_Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    std::printf("%s: %d vertices, %d %s\n", modelFile.c_str(), mesh.getVertexCount(), mesh.getFaceCount(),
                mesh.getFaceType() == 1 ? "triangles" : "quads");
    std::printf("bounding box: (%g, %g, %g) .. (%g, %g, %g)\n", low.x, low.y, low.z, high.x, high.y, high.z);

    // Without a display FLTK would end the process; say so instead.
    if (!std::getenv("DISPLAY")) {
        std::printf("no display (set DISPLAY or run under xvfb-run): no snapshot taken\n");
        return 0;
    }

    // The scene: the model, a light and a camera that sees the whole bounding box.
    zj_initPredefinedMaterials();
    zj_Model model(&mesh);
    model.setMaterial(zj_predefinedMaterials[13]);
    const zj_Vector centre = (low + high) / 2.0;
    const double radius = std::max((high - low).length() / 2.0, 1e-6);
    const double fovy = zj_Perspective::kDefaultFovy;
    const double distance = 1.2 * radius / std::sin(fovy / 2);
    zj_Vector direction(0.5, 0.6, 1.0);  // from the centre: right, above and in front
    direction.normalize();
    const zj_Vector eye = centre + direction * distance;
    zj_Model camera;
    camera.glSetPosition(eye);
    camera.glFocus(centre);
    camera.glUpvec(0, 1, 0);
    // A parallel light shining the way the camera looks.
    zj_Light light(ZJ_LIGHT_PARALLEL);
    zj_Model lightModel(&light);
    lightModel.setMaterial(zj_predefinedMaterials[35]);
    lightModel.glSetPosition(eye);
    lightModel.glFocus(centre);
    // Near and far planes around the model, so none of it is clipped.
    zj_Perspective projection(fovy, distance / 100, distance + 2 * radius);

    zj_Scene scene;
    scene.setProjection(&projection);
    scene.setBackgroundColor(0.1f, 0.1f, 0.15f);
    scene.setCamera(&camera);
    scene.addModel(&lightModel);
    scene.addModel(&model);

    // The toolkit's view lives inside an FLTK window, as the game host's does.
    Fl_Window top(320, 240, "zj model example");
    zj_Window view(0, 0, 320, 240, "ZJ Window");
    top.end();
    view.setScene(&scene);
    top.show();
    view.show();
    // FLTK draws the view from its event loop; wait (at most 10 s) for the first frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!view.isDrawn() && std::chrono::steady_clock::now() < deadline) Fl::wait(0.01);
    // Format 1 writes PNG; mode 1 renders the frame again and reads it back.
    if (!view.isDrawn() || !view.captureToFile(snapshotFile, 1, 1)) return fail("cannot save", snapshotFile);

    // How much of the picture the model covers: pixels that differ from the corner's
    // (background) colour. 0% would mean the camera missed it.
    zj_Image shot;
    if (!shot.loadPNG(snapshotFile)) return fail("cannot read back", snapshotFile);
    long covered = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (shot.getRed(x, y) != shot.getRed(0, 0) || shot.getGreen(x, y) != shot.getGreen(0, 0) ||
                shot.getBlue(x, y) != shot.getBlue(0, 0))
                ++covered;
    const long percent = covered * 100 / (long(shot.getWidth()) * shot.getHeight());
    std::printf("snapshot: %s, %d x %d, the model covers %ld%% of it\n", snapshotFile.c_str(),
                shot.getWidth(), shot.getHeight(), percent);
    top.hide();
    return covered > 0 ? 0 : 1;
}
