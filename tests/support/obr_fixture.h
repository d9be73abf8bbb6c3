// Object (.obr) fixtures for the loader's tests and the fuzz seeds, made by
// the generator's own writer (makeObr).
#pragma once

#include "tools/datagen/obr.h"

// One triangle (0,0,0) (1,0,0) (0,1,0) with texture coordinates (0.25,0.75) (1,0) (0,1).
inline SObrMesh makeTriangleMesh()
{
    SObrMesh mesh;
    mesh.vertices = {{0, 0, 0, 0.25f, 0.75f}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    mesh.indices = {0, 1, 2};
    return mesh;
}
