// Every file the demo reads, one line each, in the order it reads them:
// X(kind, global, path, seenAt), the global being what the file is read into
// and seenAt a demo time (whole seconds) at which a scene shows what the file
// holds; files no scene shows (the flash list, the track, the picture grid)
// give a time in the spheres. The manifest loads from this list, the data
// set's generator writes from it, the tests check it, and the build makes its
// per-file tests from it (through tests/fjolbar_list_data_files).
//   Flashpoints  the flash times, read while g_timer is constructed
//   Track        the soundtrack, opened by g_music
//   Jpeg, Tga    a picture, uploaded as a texture into its global
//   Blank        a texture made, not read: no file (path null)
//   Object       an object file, loaded into its COLVBrush
// A file named twice is read twice, into two globals.
#pragma once

#include <cstring>

// Read before the manifest: by static construction, the loading screen and
// the music's start-up step.
#define FJOLBAR_STARTUP_FILES(X)                               \
    X(Flashpoints, g_timer, "data/flashpoints", 30.0)          \
    X(Jpeg, g_texLoading, "data/backgrounds/loading.jpg", 0.0) \
    X(Track, g_music, "data/music/velmora.mp3", 30.0)

// The manifest's textures, strictly in this order.
#define FJOLBAR_TEXTURE_FILES(X)                                           \
    X(Jpeg, g_texBlank, "data/textures/blank.jpg", 80.0)                   \
    X(Jpeg, g_texTonne, "data/textures/tonne.jpg", 110.0)                  \
    X(Jpeg, g_texTvegg, "data/textures/tvegg.jpg", 110.0)                  \
    X(Jpeg, g_texVegg, "data/textures/vegg.jpg", 110.0)                    \
    X(Jpeg, g_texTak, "data/textures/tak.jpg", 110.0)                      \
    X(Jpeg, g_texGulv, "data/textures/gulv.jpg", 110.0)                    \
    X(Jpeg, g_texTunnel, "data/textures/tunnel.jpg", 50.0)                 \
    X(Jpeg, g_texSvarting, "data/textures/svarting.jpg", 30.0)             \
    X(Blank, g_texGlow, nullptr, 124.0)                                    \
    X(Tga, g_texGreetBrimvale, "data/textures/greet_brimvale.tga", 94.0)   \
    X(Tga, g_texGreetBrimvale2, "data/textures/greet_brimvale.tga", 94.0)  \
    X(Tga, g_texGreetOstinak, "data/textures/greet_ostinak.tga", 98.0)     \
    X(Tga, g_texGreetFjellbo, "data/textures/greet_fjellbo.tga", 100.0)    \
    X(Tga, g_texGreetKestral9, "data/textures/greet_kestral9.tga", 96.0)   \
    X(Tga, g_texByTrosk, "data/textures/by_trosk.tga", 22.0)               \
    X(Tga, g_texByPlimb, "data/textures/by_plimb.tga", 22.0)               \
    X(Tga, g_texByDorsel, "data/textures/by_dorsel.tga", 22.0)             \
    X(Tga, g_texByDorsel2, "data/textures/by_dorsel.tga", 22.0)            \
    X(Tga, g_texByQuenn, "data/textures/by_quenn.tga", 22.0)               \
    X(Tga, g_texByVarrik, "data/textures/by_varrik.tga", 22.0)             \
    X(Tga, g_texKlosserOverlay, "data/textures/klosser_overlay.tga", 80.0) \
    X(Tga, g_texTonnerOverlay, "data/textures/tonner_overlay.tga", 124.0)  \
    X(Jpeg, g_texTunnelOverlay, "data/textures/tunnel_overlay.jpg", 80.0)  \
    X(Jpeg, g_texLogo, "data/backgrounds/logo.jpg", 10.0)                  \
    X(Jpeg, g_texJente, "data/backgrounds/jente.jpg", 94.0)

// The manifest's objects, after every texture, strictly in this order, each
// with how the manifest prepares it once read:
//   O(X, global, path, seenAt, scale, meshes, look, textures...)
// `scale` multiplies the positions of the First mesh or of Every mesh; `look`
// is Unlit (no normals), Lit (normals from the scaled positions) or LitInside
// (those normals, then the mesh turned inside out, its normals staying those
// of the outer surface); mesh i gets texture i, as far as the textures go.
// The X is passed through for FJOLBAR_OBJECT_FILES.
#define FJOLBAR_OBJECTS(O, X)                                                                         \
    O(X, g_objSpikie, "data/objects/spikie.obr", 30.0, 0.005f, First, Lit, g_texSvarting)             \
    O(X, g_objGsphere, "data/objects/gsphere.obr", 30.0, 0.4f, First, LitInside, g_texTunnel)         \
    O(X, g_objCube, "data/objects/cube.obr", 80.0, 0.03f, First, Lit, g_texBlank)                     \
    O(X, g_objHisphere, "data/objects/hisphere.obr", 110.0, 0.12f, First, Lit)                        \
    O(X, g_objHisphereMorph, "data/objects/hisphere.obr", 110.0, 0.12f, First, Lit, g_texBlank)       \
    O(X, g_objBildegrid, "data/objects/bildegrid.obr", 30.0, 0.007f, First, Unlit, g_texLogo)         \
    O(X, g_objTonne, "data/objects/tonne.obr", 110.0, 0.1f, First, Lit, g_texTonne)                   \
    O(X, g_objRom, "data/objects/rom.obr", 110.0, 0.1f, Every, Lit, g_texVegg, g_texTvegg, g_texGulv, \
      g_texTak)                                                                                       \
    O(X, g_objTunnel, "data/objects/tunnel.obr", 50.0, 0.05f, First, LitInside, g_texTunnel)

#define FJOLBAR_OBJECT_FILE(X, global, path, seenAt, ...) X(Object, global, path, seenAt)
#define FJOLBAR_OBJECT_FILES(X) FJOLBAR_OBJECTS(FJOLBAR_OBJECT_FILE, X)

#define FJOLBAR_DATA_FILES(X) FJOLBAR_STARTUP_FILES(X) FJOLBAR_TEXTURE_FILES(X) FJOLBAR_OBJECT_FILES(X)

enum class EDataKind { Flashpoints, Track, Jpeg, Tga, Blank, Object };

struct SDataFile {
    EDataKind kind;
    const char *global;
    const char *path;  // null for a Blank texture
    double seenAt;
};

#define FJOLBAR_DATA_FILE_ROW(kind, global, path, seenAt) {EDataKind::kind, #global, path, seenAt},
inline constexpr SDataFile kDataFiles[] = {FJOLBAR_DATA_FILES(FJOLBAR_DATA_FILE_ROW)};
#undef FJOLBAR_DATA_FILE_ROW

// The list's first entry for a path, or null when the demo reads no such file.
inline const SDataFile *findDataFile(const char *path)
{
    for (const SDataFile &file : kDataFiles)
        if (file.path && path && std::strcmp(file.path, path) == 0)
            return &file;
    return nullptr;
}

// Written by the generator into every data set it makes, listing that set's
// files: what it finds there later it may replace. The demo never reads it.
inline constexpr const char *kDataSetMarker = ".fjolbar-datagen";

// How an object is prepared once read (see FJOLBAR_OBJECTS).
enum class EObjectMeshes { First, Every };
enum class EObjectLook { Unlit, Lit, LitInside };
struct SObjectFile {
    const char *global;
    const char *path;
    float scale;
    EObjectMeshes meshes;
    EObjectLook look;
};

// Each object's row by the global's name: objectfile::g_objTunnel.scale.
namespace objectfile {
#define FJOLBAR_OBJECT_BY_NAME(X, global, path, seenAt, scale, meshes, look, ...) \
    inline constexpr SObjectFile global = {#global, path, scale, EObjectMeshes::meshes, EObjectLook::look};
FJOLBAR_OBJECTS(FJOLBAR_OBJECT_BY_NAME, )
#undef FJOLBAR_OBJECT_BY_NAME
}  // namespace objectfile

// The file each global is read from, by the global's name: datafile::g_music.
namespace datafile {
#define FJOLBAR_DATA_FILE_PATH(kind, global, path, seenAt) inline constexpr const char *global = path;
FJOLBAR_DATA_FILES(FJOLBAR_DATA_FILE_PATH)
#undef FJOLBAR_DATA_FILE_PATH
}  // namespace datafile
