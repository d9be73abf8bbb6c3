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

// Mesh 0 scaled, given normals from the scaled positions, then textured.
void loadLit(COLVBrush &object, const char *path, float factor, GLuint texture)
{
    object.loadFromFile(path);
    if (CMesh *mesh = meshOf(object, 0)) {
        mesh->scale(factor);
        mesh->computeNormals();
        mesh->setTexture(texture);
    }
}

}  // namespace

void loadTextures()
{
    // One upload per row: a file named twice gives two names, the same image.
#define FJOLBAR_LOAD_TEXTURE(kind, global, path, seenAt) global = load##kind##Texture(path);
    FJOLBAR_TEXTURE_FILES(FJOLBAR_LOAD_TEXTURE)
#undef FJOLBAR_LOAD_TEXTURE
}

void loadObjects()
{
    loadLit(g_objSpikie, datafile::g_objSpikie, 0.005f, g_texSvarting);

    // Normals before the inversion: they stay those of the outer surface.
    g_objGsphere.loadFromFile(datafile::g_objGsphere);
    if (CMesh *mesh = meshOf(g_objGsphere, 0)) {
        mesh->scale(0.4f);
        mesh->computeNormals();
        mesh->invert();
        mesh->setTexture(g_texTunnel);
    }

    loadLit(g_objCube, datafile::g_objCube, 0.03f, g_texBlank);

    g_objHisphere.loadFromFile(datafile::g_objHisphere);
    if (CMesh *mesh = meshOf(g_objHisphere, 0)) {
        mesh->scale(0.12f);
        mesh->computeNormals();
    }

    loadLit(g_objHisphereMorph, datafile::g_objHisphereMorph, 0.12f, g_texBlank);

    g_objBildegrid.loadFromFile(datafile::g_objBildegrid);
    if (CMesh *mesh = meshOf(g_objBildegrid, 0)) {
        mesh->scale(0.007f);
        mesh->setTexture(g_texLogo);
    }

    loadLit(g_objTonne, datafile::g_objTonne, 0.1f, g_texTonne);

    g_objRom.loadFromFile(datafile::g_objRom);
    for (int i = 0; i < g_objRom.meshCount; ++i) {
        if (CMesh *mesh = meshOf(g_objRom, i)) {
            mesh->scale(0.1f);
            mesh->computeNormals();
        }
    }
    const GLuint romTextures[4] = {g_texVegg, g_texTvegg, g_texGulv, g_texTak};
    for (int i = 0; i < 4; ++i) {
        if (CMesh *mesh = meshOf(g_objRom, i))
            mesh->setTexture(romTextures[i]);
    }

    g_objTunnel.loadFromFile(datafile::g_objTunnel);
    if (CMesh *mesh = meshOf(g_objTunnel, 0)) {
        mesh->scale(0.05f);
        mesh->setTexture(g_texTunnel);
        mesh->computeNormals();
        mesh->invert();
    }
}

void loadAssets()
{
    loadTextures();
    loadObjects();
}
