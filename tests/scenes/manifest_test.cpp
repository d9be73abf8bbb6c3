// The asset manifest: every texture loaded, every mesh prepared in its order,
// and no step applied to a mesh the object does not have.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/assets.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_boxes.h"

namespace fs = std::filesystem;

namespace {

#define FJOLBAR_TEXTURE_GLOBAL(kind, global, path, seenAt) &global,
GLuint *const kTextures[] = {FJOLBAR_TEXTURE_FILES(FJOLBAR_TEXTURE_GLOBAL)};
#undef FJOLBAR_TEXTURE_GLOBAL

// Every position of `mesh` is `factor` times the one in the file.
void expectScaledFrom(const CMesh &mesh, const CMesh &raw, float factor, const char *path)
{
    ASSERT_EQ(mesh.vertexCount, raw.vertexCount) << path;
    for (int k = 0; k < 3 * raw.vertexCount; ++k)
        ASSERT_FLOAT_EQ(mesh.positions[k], raw.positions[k] * factor) << path << " " << k;
}

void expectUnitNormals(const CMesh &mesh, const char *what)
{
    int unit = 0;
    for (int k = 0; k < mesh.vertexCount; ++k)
        unit += std::fabs(mesh.normals[k].length() - 1.0f) < 1e-4f ? 1 : 0;
    // Unreferenced or degenerate vertices may keep no normal.
    EXPECT_GT(unit, mesh.vertexCount * 9 / 10) << what;
}

TEST(AssetManifest, LoadsEveryTextureAndPreparesEveryMesh)
{
    CTestGLContext gl;
    ASSERT_TRUE(gl.ok());
    CMessageBoxRecorder boxes;
    loadAssets();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().caption << ": " << boxes.boxes.front().text;

    // Two loads of one file give two names.
    std::set<GLuint> names;
    for (GLuint *name : kTextures) {
        EXPECT_NE(*name, 0u);
        names.insert(*name);
    }
    EXPECT_EQ(names.size(), sizeof kTextures / sizeof kTextures[0]);

    // Each object as its row of the list prepares it.
    struct SRow {
        COLVBrush *object;
        SObjectFile file;
        std::vector<GLuint> textures;
    };
#define FJOLBAR_OBJECT_CASE(X, global, path, seenAt, scale, meshes, look, ...) \
    {&global, objectfile::global, {__VA_ARGS__}},
    const SRow rows[] = {FJOLBAR_OBJECTS(FJOLBAR_OBJECT_CASE, )};
#undef FJOLBAR_OBJECT_CASE
    for (const SRow &row : rows) {
        const char *path = row.file.path;
        COLVBrush file;
        ASSERT_TRUE(file.loadFromFile(path)) << path;
        ASSERT_EQ(row.object->meshCount, file.meshCount) << path;
        const int prepared = row.file.meshes == EObjectMeshes::Every ? file.meshCount : 1;
        const float factor = row.file.look == EObjectLook::LitInside ? -row.file.scale : row.file.scale;
        for (int i = 0; i < row.object->meshCount; ++i) {
            const CMesh &mesh = *row.object->meshes[i];
            expectScaledFrom(mesh, *file.meshes[i], i < prepared ? factor : 1.0f, path);
            const GLuint texture = i < static_cast<int>(row.textures.size()) ? row.textures[i] : 0;
            EXPECT_EQ(mesh.texture, texture) << path << " mesh " << i;
            if (i < prepared && row.file.look != EObjectLook::Unlit) {
                expectUnitNormals(mesh, path);
            } else {
                for (int k = 0; k < mesh.vertexCount; ++k)
                    ASSERT_EQ(mesh.normals[k].length(), 0.0f) << path;
            }
        }
    }
    // Both sphere loads, each its own object; the room's four textured meshes.
    EXPECT_NE(g_objHisphere.meshes[0]->positions, g_objHisphereMorph.meshes[0]->positions);
    EXPECT_GE(g_objRom.meshCount, 4);
}

// One triangle in one mesh: a room object with fewer meshes than the four
// the manifest textures.
void writeOneMeshObject(const fs::path &path)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const int header[4] = {1, 3, 1, 0};
    std::fwrite(header, sizeof header, 1, f);
    const float vertices[15] = {0, 0, 0, 0, 0, 10, 0, 0, 1, 0, 0, 10, 0, 0, 1};
    std::fwrite(vertices, sizeof vertices, 1, f);
    const int face[3] = {0, 1, 2};
    std::fwrite(face, sizeof face, 1, f);
    std::fclose(f);
}

TEST(AssetManifest, ShortObjectGetsOnlyTheMeshesItHas)
{
    CTestGLContext gl;
    ASSERT_TRUE(gl.ok());
    const fs::path home = fs::current_path();
    char name[] = "/tmp/fjolbar-manifest-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path dir(name);
    fs::copy(home / "data", dir / "data", fs::copy_options::recursive);
    writeOneMeshObject(dir / datafile::g_objRom);
    fs::remove(dir / datafile::g_objTunnel);

    fs::current_path(dir);
    CMessageBoxRecorder boxes;
    loadAssets();
    fs::current_path(home);
    fs::remove_all(dir);

    ASSERT_EQ(g_objRom.meshCount, 1);
    const CMesh &mesh = *g_objRom.meshes[0];
    EXPECT_EQ(mesh.texture, g_texVegg);
    EXPECT_FLOAT_EQ(mesh.positions[3], 1.0f);
    EXPECT_NEAR(mesh.normals[0].z, 1.0f, 1e-6);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], expectedBox(EMessageBox::ObjectNotOpened));
}

}  // namespace
