// GL 1.1's fixed functions as the demo uses them, in GLSL ES: lighting,
// sphere-map coordinates and the fog distance per vertex (as GL computes
// them), the texture and the fog per fragment.
#include "platform/web/gl_shader.h"

#include <webgl/webgl1.h>

#include <cstdio>

namespace {
const char *const kVertexShader = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
attribute vec4 aColour;
uniform mat4 uModelview;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uNormalize;
uniform bool uSphereMap;
uniform vec4 uSceneColour;
uniform float uLightOn[8];
uniform vec4 uLightPosition[8];
uniform vec3 uLightAmbient[8];
uniform vec3 uLightDiffuse[8];
varying vec4 vColour;
varying vec2 vTexCoord;
varying float vFogDistance;
void main() {
    vec4 eye = uModelview * vec4(aPosition, 1.0);
    vec3 normal = uNormalMatrix * aNormal;
    if (uNormalize)
        normal = normalize(normal);
    if (uLighting) {
        vec3 colour = uSceneColour.rgb;
        for (int i = 0; i < 8; ++i) {
            if (uLightOn[i] == 0.0)
                continue;
            vec4 p = uLightPosition[i];
            vec3 toLight = p.w == 0.0 ? p.xyz : p.xyz / p.w - eye.xyz / eye.w;
            float diffuse = max(dot(normal, normalize(toLight)), 0.0);
            colour += uLightAmbient[i] + diffuse * uLightDiffuse[i];
        }
        vColour = vec4(clamp(colour, 0.0, 1.0), clamp(uSceneColour.a, 0.0, 1.0));
    } else {
        vColour = aColour;
    }
    if (uSphereMap) {
        vec3 u = normalize(eye.xyz);
        vec3 n = normalize(normal);
        vec3 r = u - 2.0 * n * dot(n, u);
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        vTexCoord = vec2(r.x / m + 0.5, r.y / m + 0.5);
    } else {
        vTexCoord = aTexCoord;
    }
    vFogDistance = abs(eye.z);
    gl_Position = uProjection * eye;
}
)";

// highp is declared because GLSL ES fragment shaders have no default float precision. Fog mode 0
// is linear, with x the start and y the end. Mode 1 is exp, with z the density, and any other mode
// is exp2. mix keeps the fragment's colour at f = 1 and gives pure fog colour at f = 0. For
// example, start 10, end 50 and distance 30 give f = 0.5, half fog. Alpha is never fogged.
const char *const kFragmentShader = R"(
precision highp float;
uniform sampler2D uSampler;
uniform bool uTexturing;
uniform bool uReplace;
uniform bool uFog;
uniform int uFogMode;
uniform vec4 uFogParameters;
uniform vec4 uFogColour;
varying vec4 vColour;
varying vec2 vTexCoord;
varying float vFogDistance;
void main() {
    vec4 colour = vColour;
    if (uTexturing) {
        vec4 texel = texture2D(uSampler, vTexCoord);
        colour = uReplace ? texel : colour * texel;
    }
    if (uFog) {
        float z = vFogDistance;
        float f;
        if (uFogMode == 0)
            f = (uFogParameters.y - z) / (uFogParameters.y - uFogParameters.x);
        else if (uFogMode == 1)
            f = exp(-uFogParameters.z * z);
        else
            f = exp(-(uFogParameters.z * z) * (uFogParameters.z * z));
        colour.rgb = mix(uFogColour.rgb, colour.rgb, clamp(f, 0.0, 1.0));
    }
    gl_FragColor = colour;
}
)";

// Returns the shader's name, or 0 after printing the compile log to stderr. The log is cut to 1023
// characters plus its terminator.
GLuint compile(GLenum type, const char *source)
{
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    GLint ok = 0;
    emscripten_glGetShaderiv(shader, 0x8B81 /* GL_COMPILE_STATUS */, &ok);
    if (!ok) {
        char log[1024] = "";
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL shader: %s\n", log);
        return 0;
    }
    return shader;
}
}  // namespace

// Both shaders are compiled before either result is checked, so a failure in each is reported in
// one run. On failure, p.program stays 0.
bool shaderBuild(SShaderProgram &p)
{
    const GLuint vertex = compile(0x8B31 /* GL_VERTEX_SHADER */, kVertexShader);
    const GLuint fragment = compile(0x8B30 /* GL_FRAGMENT_SHADER */, kFragmentShader);
    if (!vertex || !fragment)
        return false;
    p.program = emscripten_glCreateProgram();
    emscripten_glAttachShader(p.program, vertex);
    emscripten_glAttachShader(p.program, fragment);
    // Attribute bindings take effect only at link time, so they must come before glLinkProgram.
    // They fix the locations that the SShaderProgram enum names.
    emscripten_glBindAttribLocation(p.program, kAttributePosition, "aPosition");
    emscripten_glBindAttribLocation(p.program, kAttributeNormal, "aNormal");
    emscripten_glBindAttribLocation(p.program, kAttributeTexCoord, "aTexCoord");
    emscripten_glBindAttribLocation(p.program, kAttributeColour, "aColour");
    emscripten_glLinkProgram(p.program);
    GLint ok = 0;
    emscripten_glGetProgramiv(p.program, 0x8B82 /* GL_LINK_STATUS */, &ok);
    if (!ok) {
        char log[1024] = "";
        emscripten_glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL program: %s\n", log);
        return false;
    }
    // Locations are read only after a successful link. A uniform the compiler drops as unused
    // gives -1, and GL ignores uniform calls at -1.
    const GLuint q = p.program;
    p.modelview = emscripten_glGetUniformLocation(q, "uModelview");
    p.projection = emscripten_glGetUniformLocation(q, "uProjection");
    p.normalMatrix = emscripten_glGetUniformLocation(q, "uNormalMatrix");
    p.lighting = emscripten_glGetUniformLocation(q, "uLighting");
    p.normalize = emscripten_glGetUniformLocation(q, "uNormalize");
    p.sphereMap = emscripten_glGetUniformLocation(q, "uSphereMap");
    p.texturing = emscripten_glGetUniformLocation(q, "uTexturing");
    p.replace = emscripten_glGetUniformLocation(q, "uReplace");
    p.fog = emscripten_glGetUniformLocation(q, "uFog");
    p.sceneColour = emscripten_glGetUniformLocation(q, "uSceneColour");
    // For an array uniform, the name alone gives element 0's location, so all eight lights load in
    // one call from there.
    p.lightOn = emscripten_glGetUniformLocation(q, "uLightOn");
    p.lightPosition = emscripten_glGetUniformLocation(q, "uLightPosition");
    p.lightAmbient = emscripten_glGetUniformLocation(q, "uLightAmbient");
    p.lightDiffuse = emscripten_glGetUniformLocation(q, "uLightDiffuse");
    p.fogMode = emscripten_glGetUniformLocation(q, "uFogMode");
    p.fogParameters = emscripten_glGetUniformLocation(q, "uFogParameters");
    p.fogColour = emscripten_glGetUniformLocation(q, "uFogColour");
    // Sampler uniforms start at 0, so uSampler reads texture unit 0 until it is set.
    p.sampler = emscripten_glGetUniformLocation(q, "uSampler");
    return true;
}
