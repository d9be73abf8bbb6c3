// The one WebGL program that stands in for GL 1.1's fixed functions, and
// where its inputs are.
#pragma once

#include "platform/web/gl.h"

enum : GLuint { kAttributePosition = 0, kAttributeNormal = 1, kAttributeTexCoord = 2, kAttributeColour = 3 };

struct SShaderProgram {
    GLuint program = 0;
    GLint modelview = -1, projection = -1, normalMatrix = -1;
    GLint lighting = -1, normalize = -1, sphereMap = -1, texturing = -1, replace = -1, fog = -1;
    GLint sceneColour = -1, lightOn = -1, lightPosition = -1, lightAmbient = -1, lightDiffuse = -1;
    GLint fogMode = -1, fogParameters = -1, fogColour = -1, sampler = -1;
};

// Compiles and links it; false (said on the console) when WebGL refuses.
bool shaderBuild(SShaderProgram &program);
