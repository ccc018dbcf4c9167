/*
 * Checks that the texture drawer puts each texel of an image in the right place on a rectangle, a
 * triangle mesh and a textured face set, in array and immediate mode alike. It also checks that
 * changed image areas are sent again, clipped to the picture, and that a bigger buffer swaps the
 * texture name without changing the count. Further tests cover palette mode 3 and degenerate
 * triangles drawing nothing, a texture surviving a plain model in between, released textures being
 * rebuilt, and picking reporting faces as loops. The fixtures build a 2 x 2 image on a quad that
 * exactly fills the view, so each quadrant shows one texel. The texture count lives in the drawer
 * itself rather than in any one view, so it is shared by every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "core/zj_Material.h"
#include "core/zj_Model.h"
#include "core/zj_Scene.h"
#include "shape/zj_Block.h"
#include "shape/zj_IFSTexture.h"
#include "shape/zj_Image.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_MeshTexture.h"
#include "shape/zj_RectTexture.h"
#include "shape/zj_TriTexture.h"
#include "tests/view/zj_GLTestView.h"
#include "view/zj_PickResult.h"
#include "view/zj_TextureDrawer.h"

namespace {

const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kYellow{255, 255, 0},
    kBlack{0, 0, 0};

// At this distance a 2 x 2 quad fills a 40-degree view exactly; the quad here is 2 x 2 too.
const double kFill = 1.0 / std::tan(20.0 * 3.141592653589793 / 180.0);

// A 2 x 2 picture: red, green on the top row; blue, white below.
void fourTexels(zj_Image& image) {
    // Pixels are set as (x, y) with y counting down from the top row, so texel (0, 0) appears in
    // the view's upper left quadrant.
    image.create(2, 2);
    image.setPixel(0, 0, 255, 0, 0);
    image.setPixel(1, 0, 0, 255, 0);
    image.setPixel(0, 1, 0, 0, 255);
    image.setPixel(1, 1, 255, 255, 255);
}

struct TexturedQuad {
    zj_Image image;
    zj_RectTexture texture{nullptr};
    zj_Model model{&texture};
    zj_Scene scene;
    TexturedQuad() {
        fourTexels(image);
        texture.setImage(&image);
        texture.setEnvMode(1);     // replace: the texels themselves
        texture.setFilterMode(0);  // nearest
        // kFill is about 2.75, so the quad's half width of 1 spans tan 20° of the 40-degree view
        // and reaches the window's edges.
        model.glSetPosition(0, 0, -kFill);
        model.setPickable(true);
        scene.addModel(&model);
    }
};

}  // namespace

TEST(ZjTextureDrawer, RectangleShowsItsFourTexelsInTheRightQuadrants) {
    GLTestView view;
    TexturedQuad s;
    view.view->setScene(&s.scene);
    // Both draw paths must map the texels the same way, and the second frame draws with a texture
    // made in the first.
    for (bool arrays : {true, false}) {
        view.view->setArrayMode(arrays);
        ASSERT_TRUE(view.capture());
        EXPECT_TRUE(near(view.pixel(24, 24), kRed)) << view.pixel(24, 24);
        EXPECT_TRUE(near(view.pixel(72, 24), kGreen)) << view.pixel(72, 24);
        EXPECT_TRUE(near(view.pixel(24, 72), kBlue)) << view.pixel(24, 72);
        EXPECT_TRUE(near(view.pixel(72, 72), kWhite)) << view.pixel(72, 72);
    }
    // GL reserves name 0 for no texture, so a nonzero ID shows a texture object was made.
    EXPECT_NE(s.texture.getTextureID(), 0);
    EXPECT_FALSE(s.texture.getUpdateFlag()) << "the upload clears the update flag";
}

TEST(ZjTextureDrawer, UpdatedAreaIsSentAgainAndClippedToThePicture) {
    GLTestView view;
    TexturedQuad s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    int name = s.texture.getTextureID();

    // Only texel (1, 0) changes, and only its 1 x 1 area is marked, so the red texel beside it
    // must stay as it was.
    s.image.setPixel(1, 0, 255, 255, 0);
    s.image.setUpdateArea(1, 0, 1, 1);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(72, 24), kYellow)) << view.pixel(72, 24);
    EXPECT_TRUE(near(view.pixel(24, 24), kRed)) << view.pixel(24, 24);
    // With the buffer size unchanged, the update goes into the existing texture object rather than
    // a new one.
    EXPECT_EQ(s.texture.getTextureID(), name) << "same size: the texture object stays";

    // A rectangle reaching far past the picture is clipped, not read past the buffer.
    s.image.setPixel(1, 1, 0, 0, 0);
    s.image.setUpdateArea(1, 1, 100000, 100000);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(72, 72), kBlack)) << view.pixel(72, 72);
    s.image.setPixel(0, 1, 255, 0, 0);
    // A rectangle starting at negative coordinates is clipped at the picture's top left and must
    // still cover texel (0, 1).
    s.image.setUpdateArea(-5, -5, 6, 7);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(24, 72), kRed)) << view.pixel(24, 72);
}

TEST(ZjTextureDrawer, BiggerBufferReplacesTheTextureName) {
    GLTestView view;
    TexturedQuad s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    GLuint oldName = static_cast<GLuint>(s.texture.getTextureID());
    std::size_t count = zj_TextureDrawer::getTextureCount();

    // A 2 x 2 picture lives in a 64 x 64 buffer, so growing to 100 needs a new 128 x 128 storage.
    s.image.create(100, 100);  // buffer 128 x 128 instead of 64 x 64
    s.image.fill(0, 0, 255, 255);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kBlue)) << view.centre();
    // The old texture is released as the new one is made, so the count stays the same.
    EXPECT_EQ(zj_TextureDrawer::getTextureCount(), count);
    // glIsTexture asks the current GL context, so the view's context must be made current first.
    view.view->make_current();
    EXPECT_TRUE(zj_TextureDrawer::isTextureOf(static_cast<GLuint>(s.texture.getTextureID()), &s.image));
    // GL may hand back a deleted name for reuse, so the old name is only checked as deleted when
    // the new one differs.
    if (static_cast<GLuint>(s.texture.getTextureID()) != oldName) {
        EXPECT_EQ(glIsTexture(oldName), GL_FALSE);
    }
}

// Scaled, the coordinates end at 50 / 64 ≈ 0.78 of the buffer; unscaled, the right 14 of 64 buffer
// columns (about 22 percent of the quad) would show black.
TEST(ZjTextureDrawer, CoordinatesAreScaledFromImageToBuffer) {
    // A 50 x 50 picture in a 64 x 64 buffer, left half red, right half green: unscaled
    // coordinates would show the buffer's black spare columns at the right.
    GLTestView view;
    TexturedQuad s;
    s.image.create(50, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) s.image.setPixel(x, y, x < 25 ? 255 : 0, x < 25 ? 0 : 255, 0);
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(5, 48), kRed)) << view.pixel(5, 48);
    EXPECT_TRUE(near(view.pixel(90, 48), kGreen)) << view.pixel(90, 48);
}

TEST(ZjTextureDrawer, PaletteModeThreeDrawsNothing) {
    GLTestView view;
    TexturedQuad s;
    s.texture.setPaletteMode(3);
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.centre(), kBlack)) << view.centre();
    // Palette mode 3 returns before any upload, so the texture name stays 0.
    EXPECT_EQ(s.texture.getTextureID(), 0) << "nothing drawn, nothing uploaded";
}

// The bind cache must not take the texture as still in effect after the block, drawn without it,
// has changed the texture state.
TEST(ZjTextureDrawer, BindCacheKeepsATextureAfterAPlainModel) {
    // Texture, plain block, the same texture again: the last one must still be textured.
    GLTestView view(192, 96);
    TexturedQuad s;
    s.model.glSetPosition(-2.2, 0, -kFill * 2);
    zj_Block block(1, 1, 1);
    zj_Model plain(&block);
    plain.glSetPosition(0, 0, -kFill * 2);
    zj_Model again(&s.texture);
    again.glSetPosition(2.2, 0, -kFill * 2);
    s.scene.addModel(&plain);
    s.scene.addModel(&again);
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.view->getTextureBindCache());
    ASSERT_TRUE(view.capture());
    zj_Vector topLeftOfAgain;
    // This is model point (-0.5, 0.5) of the last quad, the middle of its upper left quadrant,
    // where the red texel lies.
    ASSERT_TRUE(view.view->getWindowPoint(zj_Vector(2.2 - 0.5, 0.5, -kFill * 2), topLeftOfAgain));
    RGB seen = view.pixel(static_cast<int>(topLeftOfAgain.x), static_cast<int>(topLeftOfAgain.y));
    EXPECT_TRUE(near(seen, kRed)) << seen;
}

TEST(ZjTextureDrawer, ReleasedTexturesAreMadeAgainOnTheNextFrame) {
    GLTestView view;
    TexturedQuad s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    ASSERT_GT(zj_TextureDrawer::getTextureCount(), 0u);
    int generation = engineGeneration;
    // Releasing empties the drawer's list and raises engineGeneration by one, which makes every
    // texture be built again on the next draw.
    view.view->releaseTextures();
    EXPECT_EQ(zj_TextureDrawer::getTextureCount(), 0u);
    EXPECT_EQ(engineGeneration, generation + 1);
    view.view->releaseTextures();  // an empty list: nothing to delete
    ASSERT_TRUE(view.capture());
    EXPECT_TRUE(near(view.pixel(24, 24), kRed)) << view.pixel(24, 24);
    // Only the one texture in use is built again.
    EXPECT_EQ(zj_TextureDrawer::getTextureCount(), 1u);
}

TEST(ZjTextureDrawer, ARectangleIsPickedAsFaceZero) {
    GLTestView view;
    TexturedQuad s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    zj_PickResult result;
    // The whole rectangle is a single face, reported as loop 0 at the view's centre.
    view.view->pick(&result, 3, 48, 48);
    ASSERT_EQ(result.getSize(), 1);
    EXPECT_EQ(result.getModel(0), &s.model);
    EXPECT_EQ(result.getID(0), 0);
    EXPECT_EQ(result.getType(0), ZJ_LOOP);
}

TEST(ZjTextureDrawer, TheLastWindowToGoReleasesTheTextureList) {
    {
        GLTestView view;
        TexturedQuad s;
        view.view->setScene(&s.scene);
        ASSERT_TRUE(view.capture());
        EXPECT_GT(zj_TextureDrawer::getTextureCount(), 0u);
    }
    // The inner block destroys the only view, and with it every texture name in the list.
    EXPECT_EQ(zj_TextureDrawer::getTextureCount(), 0u)
        << "no name may outlive the GL contexts that could delete it";
}

namespace {

// The quad (-1, -1)-(1, 1) as two triangles with image-relative coordinates.
const double kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

struct MeshQuad {
    zj_Image image;
    zj_MeshTexture texture{nullptr};
    zj_Model model{&texture};
    zj_Scene scene;
    MeshQuad() {
        fourTexels(image);
        texture.setImage(&image);
        texture.setEnvMode(1);
        texture.setFilterMode(0);
        for (int i = 0; i < 6; ++i) {
            // Entry i is corner i % 3 of triangle i / 3, and its texture coordinate maps -1..1
            // onto 0..1, so corner (1, -1) takes (1, 0).
            texture.setVertexPos(i / 3, i % 3, kCorners[i][0], kCorners[i][1], 0);
            texture.setTextureCoord(i / 3, i % 3, (kCorners[i][0] + 1) / 2, (kCorners[i][1] + 1) / 2);
        }
        model.glSetPosition(0, 0, -kFill);
        model.setPickable(true);
        scene.addModel(&model);
    }
};

// The same quad as a textured face set of one quad face (vertices 1-based in the list).
struct FaceSetQuad {
    zj_Image image;
    zj_IFSTexture texture{nullptr};
    zj_Model model{&texture};
    zj_Scene scene;
    // coordinatesSet is how many of the four vertices receive a texture coordinate, in list order.
    FaceSetQuad(int coordinatesSet = 4) {
        fourTexels(image);
        texture.setImage(&image);
        texture.setEnvMode(1);
        texture.setFilterMode(0);
        std::vector<zj_Vector> positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        std::vector<std::vector<int>> faces = {{1, 2, 3, 4}};
        texture.getIndexFaceSet()->buildFromLists(&positions, &faces, nullptr, 1);
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < coordinatesSet; ++k)
            texture.setTextureCoord(0, k, zj_TextureCoord(uv[k][0], uv[k][1]));
        model.glSetPosition(0, 0, -kFill);
        model.setPickable(true);
        scene.addModel(&model);
    }
};

void expectFourQuadrants(GLTestView& view) {
    EXPECT_TRUE(near(view.pixel(24, 24), kRed)) << view.pixel(24, 24);
    EXPECT_TRUE(near(view.pixel(72, 24), kGreen)) << view.pixel(72, 24);
    EXPECT_TRUE(near(view.pixel(24, 72), kBlue)) << view.pixel(24, 72);
    EXPECT_TRUE(near(view.pixel(72, 72), kWhite)) << view.pixel(72, 72);
}

}  // namespace

TEST(ZjTextureDrawer, MeshTextureShowsTheTexelsAndSkipsADegenerateTriangle) {
    GLTestView view;
    MeshQuad s;
    view.view->setScene(&s.scene);
    ASSERT_TRUE(view.capture());
    expectFourQuadrants(view);

    // A third triangle with no area is skipped; the other two still show.
    s.texture.setVertexPos(2, 0, 0, 0, 0);
    // Setting a vertex of triangle 2 adds a third triangle, and its other corners stay unset, so
    // it has no area.
    ASSERT_EQ(s.texture.getTriNum(), 3);
    ASSERT_TRUE(view.capture());
    expectFourQuadrants(view);

    zj_PickResult result;
    // Pixel (70, 10) lies above the diagonal y = x that splits the quad, inside triangle 1; picks
    // are numbered in triangle order from 0.
    view.view->pick(&result, 3, 70, 10);  // inside triangle 1 only
    ASSERT_EQ(result.getSize(), 1);
    EXPECT_EQ(result.getID(0), 1);
    EXPECT_EQ(result.getType(0), ZJ_LOOP);
}

TEST(ZjTextureDrawer, TexturedFaceSetIsTheSameInArrayAndImmediateMode) {
    GLTestView view;
    FaceSetQuad s;
    view.view->setScene(&s.scene);
    for (bool arrays : {true, false}) {
        SCOPED_TRACE(arrays ? "array mode" : "immediate mode");
        view.view->setArrayMode(arrays);
        ASSERT_TRUE(view.capture());
        expectFourQuadrants(view);
    }
    zj_PickResult result;
    view.view->pick(&result, 3, 48, 48);
    ASSERT_EQ(result.getSize(), 1);
    // The one quad face is reported as loop 0.
    EXPECT_EQ(result.getID(0), 0);
    EXPECT_EQ(result.getType(0), ZJ_LOOP);
}

TEST(ZjTextureDrawer, ShortCoordinateListOfAFaceSetIsPaddedWithZero) {
    // Only the first two vertices got coordinates; the other two read (0, 0), the bottom
    // left texel (blue), instead of memory past the list.
    GLTestView view;
    FaceSetQuad s(2);
    // The stored list keeps its two entries, so the padding happens only while drawing.
    ASSERT_EQ(s.texture.getTextureCoordArray().size(), 2u);
    view.view->setScene(&s.scene);
    for (bool arrays : {true, false}) {
        SCOPED_TRACE(arrays ? "array mode" : "immediate mode");
        view.view->setArrayMode(arrays);
        ASSERT_TRUE(view.capture());
        // Pixel (10, 10) lies next to vertex 4, at (-1, 1), whose coordinate is padded to (0, 0).
        EXPECT_TRUE(near(view.pixel(10, 10), kBlue)) << view.pixel(10, 10);
    }
}
