// Every texture and object the scenes show, loaded once at start-up.
#pragma once

#include <initializer_list>

#include "app/datafiles.h"
#include "mesh/olvbrush.h"
#include "platform/platform.h"

const int kGlowTextureSize = 256;

// One texture name per row of the texture list, 0 until loaded.
#define FJOLBAR_DECLARE_TEXTURE(kind, global, path, seenAt) extern GLuint global;
FJOLBAR_TEXTURE_FILES(FJOLBAR_DECLARE_TEXTURE)
#undef FJOLBAR_DECLARE_TEXTURE

// One object per row of the object list; defined with the static objects
// (app/winmain.cpp), in the list's order.
#define FJOLBAR_DECLARE_OBJECT(kind, global, path, seenAt) extern COLVBrush global;
FJOLBAR_OBJECT_FILES(FJOLBAR_DECLARE_OBJECT)
#undef FJOLBAR_DECLARE_OBJECT

// Prepares an object just read as its row says: scale, normals, inside out,
// then texture i on mesh i. Steps skip meshes the object does not have.
void prepareObject(COLVBrush &object, const SObjectFile &row, std::initializer_list<GLuint> textures);

// Loads and prepares everything, in order, behind the loading screen:
// loadTextures(), then loadObjects().
void loadAssets();
void loadTextures();
void loadObjects();
