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
