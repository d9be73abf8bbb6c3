// The asset manifest: every texture, then every object with its meshes
// prepared, in a fixed order behind the loading screen.
#include "app/assets.h"

#include "image/texture.h"

#define FJOLBAR_DEFINE_TEXTURE(kind, global, path, seenAt) GLuint global = 0;
FJOLBAR_TEXTURE_FILES(FJOLBAR_DEFINE_TEXTURE)
#undef FJOLBAR_DEFINE_TEXTURE

namespace {

// Mesh i of an object, or null when the file failed to load or has fewer
// meshes: nothing is applied to a mesh that does not exist.
CMesh *meshOf(COLVBrush &object, int i)
{
    if (i < 0 || i >= object.meshCount || i >= static_cast<int>(object.meshes.size()))
        return nullptr;
    return object.meshes[i];
}

// The one texture made, not read: the glow's, black.
GLuint loadBlankTexture(const char *)
{
    return createBlankTexture(kGlowTextureSize);
}

}  // namespace

void loadTextures()
{
    // One upload per row: a file named twice gives two names, the same image.
#define FJOLBAR_LOAD_TEXTURE(kind, global, path, seenAt) global = load##kind##Texture(path);
    FJOLBAR_TEXTURE_FILES(FJOLBAR_LOAD_TEXTURE)
#undef FJOLBAR_LOAD_TEXTURE
}

void prepareObject(COLVBrush &object, const SObjectFile &row, std::initializer_list<GLuint> textures)
{
    const int prepared = row.meshes == EObjectMeshes::Every ? object.meshCount : 1;
    for (int i = 0; i < prepared; ++i) {
        CMesh *mesh = meshOf(object, i);
        if (!mesh)
            continue;
        mesh->scale(row.scale);
        if (row.look != EObjectLook::Unlit)
            mesh->computeNormals();
        // After the normals: they stay those of the outer surface.
        if (row.look == EObjectLook::LitInside)
            mesh->invert();
    }
    int i = 0;
    for (GLuint texture : textures) {
        if (CMesh *mesh = meshOf(object, i++))
            mesh->setTexture(texture);
    }
}

void loadObjects()
{
    // One load per row, in the list's order: a file named twice gives two objects.
#define FJOLBAR_LOAD_OBJECT(X, global, path, seenAt, scale, meshes, look, ...) \
    global.loadFromFile(path);                                                 \
    prepareObject(global, objectfile::global, {__VA_ARGS__});
    FJOLBAR_OBJECTS(FJOLBAR_LOAD_OBJECT, )
#undef FJOLBAR_LOAD_OBJECT
}

void loadAssets()
{
    loadTextures();
    loadObjects();
}
