// The textured shapes' Metasequoia loaders on real documents from another tool. Skipped when
// the shared test data is absent.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "shape/zj_IFSTexture.h"
#include "shape/zj_Image.h"
#include "shape/zj_IndexFaceSet.h"
#include "shape/zj_MeshTexture.h"
#include "tests/zj_TestFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDocuments = fs::path(ZJ_TESTDATA_DIR) / "models" / "mqo";

#define SKIP_WITHOUT_DOCUMENTS()                                                     \
    if (!fs::is_directory(kDocuments)) GTEST_SKIP() << "no " << kDocuments.string(); \
    static_assert(true, "")

std::string contentOf(const char* file) {
    std::ifstream in(kDocuments / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t copies(const zj_IFSTexture& t) {
    size_t n = 0;
    for (const std::vector<int>& list : t.getDuplicateLists()) n += list.size();
    return n;
}

}  // namespace

TEST(ZjTexturedLoaders, SeparationGivesEveryVertexAndCoordinatePairItsOwnVertex) {
    SKIP_WITHOUT_DOCUMENTS();
    struct Case {
        const char* file;
        int separated;
    };
    // normal.mqo maps each of the cube's six quads on its own, so its 8 corners carry 20
    // distinct coordinates; texture.mqo shares one coordinate per corner.
    const Case kCases[] = {{"normal.mqo", 20}, {"texture.mqo", 8}};
    zj_Image image(64, 64);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const std::string text = contentOf(c.file);
        zj_IFSTexture split(&image);
        ASSERT_TRUE(split.loadMQOData(text.c_str(), "obj1", -1, true));
        const zj_IndexFaceSet* mesh = split.getIndexFaceSet();
        EXPECT_EQ(mesh->getFaceCount(), 12);
        EXPECT_EQ(mesh->getVertexCount(), c.separated);
        ASSERT_EQ(split.getDuplicateLists().size(), 8u);
        EXPECT_EQ(copies(split), size_t(c.separated - 8));
        // Every vertex has a coordinate, inside the image.
        ASSERT_EQ(split.getTextureCoordArray().size(), size_t(c.separated));
        for (const zj_TextureCoord& uv : split.getTextureCoordArray()) {
            EXPECT_TRUE(uv.u >= 0 && uv.u <= 1 && uv.v >= 0 && uv.v <= 1);
        }
        // Smoothing gives each corner and its copies one normal, so the seams do not show.
        for (size_t v = 0; v < split.getDuplicateLists().size(); ++v)
            for (int copy : split.getDuplicateLists()[v])
                EXPECT_EQ(mesh->getVertexNormal(int(v), 0), mesh->getVertexNormal(copy, 0));

        zj_IFSTexture joined(&image);
        ASSERT_TRUE(joined.loadMQOData(text.c_str(), "obj1", -1, false));
        EXPECT_EQ(joined.getIndexFaceSet()->getVertexCount(), 8);
        EXPECT_EQ(joined.getIndexFaceSet()->getFaceCount(), 12);
    }
}

TEST(ZjTexturedLoaders, LaterFormatVersionsAreRefusedFromFiles) {
    SKIP_WITHOUT_DOCUMENTS();
    // Every document here says "Format Text Ver 1.1"; the file form reads only 1.0.
    const std::string path = (kDocuments / "normal.mqo").string();
    zj_MeshTexture mesh;
    EXPECT_FALSE(mesh.loadMQO(path, "obj1", true));
    EXPECT_EQ(mesh.getTriNum(), 0);
    zj_Image image(64, 64);
    zj_IFSTexture texture(&image);
    EXPECT_FALSE(texture.loadMQO(path, "obj1", -1, true));
    EXPECT_EQ(texture.getIndexFaceSet()->getFaceCount(), 0);
}

TEST(ZjTexturedLoaders, FileLoadersSplitAndSmoothTheRealDocument) {
    SKIP_WITHOUT_DOCUMENTS();
    // The file form reads only "Ver 1.0" headers: a temporary copy says so, with the body
    // of normal.mqo as it is.
    std::string text = contentOf("normal.mqo");
    const std::string version = "Format Text Ver 1.1";
    ASSERT_NE(text.find(version), std::string::npos);
    text.replace(text.find(version), version.size(), "Format Text Ver 1.0");
    zjtest::TestFolder dir;
    const std::string path = dir.write("normal.mqo", text);
    zj_Image image(64, 64);

    // Split with seam smoothing on (the default): every vertex and its copies, one normal.
    // Without smoothing each copy keeps the normal of its own faces.
    zj_IFSTexture split(&image);
    ASSERT_TRUE(split.loadMQO(path, "obj1", -1, true));
    zj_IFSTexture creased(&image);
    creased.setSmoothSeams(false);
    ASSERT_TRUE(creased.loadMQO(path, "obj1", -1, true));
    for (const zj_IFSTexture* t : {&split, &creased}) {
        EXPECT_EQ(t->getIndexFaceSet()->getFaceCount(), 12);
        EXPECT_EQ(t->getIndexFaceSet()->getVertexCount(), 20);
        ASSERT_EQ(t->getDuplicateLists().size(), 8u);
        EXPECT_EQ(copies(*t), 12u);
    }
    int shared = 0, creases = 0;
    for (size_t v = 0; v < 8; ++v)
        for (int copy : split.getDuplicateLists()[v]) {
            const zj_IndexFaceSet* smooth = split.getIndexFaceSet();
            const zj_IndexFaceSet* raw = creased.getIndexFaceSet();
            if (smooth->getVertexNormal(int(v), 0) == smooth->getVertexNormal(copy, 0)) ++shared;
            if (!(raw->getVertexNormal(int(v), 0) == raw->getVertexNormal(copy, 0))) ++creases;
        }
    EXPECT_EQ(shared, 12);
    EXPECT_EQ(creases, 12);

    // Separate mode off: no split, the file's 8 vertices, no duplicate lists.
    zj_IFSTexture joined(&image);
    ASSERT_TRUE(joined.loadMQO(path, "obj1", -1, false));
    EXPECT_EQ(joined.getIndexFaceSet()->getFaceCount(), 12);
    EXPECT_EQ(joined.getIndexFaceSet()->getVertexCount(), 8);
    EXPECT_TRUE(joined.getDuplicateLists().empty());
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate);
        zj_IndexFaceSet plain;
        ASSERT_TRUE(plain.loadMQO(path, "obj1", 1, separate, false));
        EXPECT_EQ(plain.getFaceCount(), 12);
        EXPECT_EQ(plain.getVertexCount(), separate ? 20 : 8);
    }
}
