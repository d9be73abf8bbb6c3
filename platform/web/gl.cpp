// The demo's fixed-function OpenGL 1.1 over WebGL: GL's state kept here, and
// every draw made by one shader that does what GL 1.1 does per vertex
// (lighting, sphere-map texture coordinates, fog distance) and per fragment
// (modulated texture, fog). Immediate-mode primitives are gathered across
// glBegin/glEnd pairs and drawn together when the state next changes.
#include "platform/web/gl.h"

#include <webgl/webgl1.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "platform/web/gl_layer.h"
#include "platform/web/gl_shader.h"
#include "platform/web/matrix.h"

namespace {
// Only lights GL_LIGHT0 to GL_LIGHT0 + 7 are kept: setCapability and glLightfv ignore any other
// light, and setUniforms always sends all eight to the shader, enabled or not.
const int kLights = 8;
// glPushMatrix stops copying once a stack holds 32 matrices, the base one included, and
// glPopMatrix never removes the last one, so back() always exists.
const int kStackDepth = 32;

// Light 0's diffuse is made white in glLayerStart; every other light stays black, and the default
// position (0, 0, 1, 0) is a directional light along +z.
struct SLight {
    bool enabled = false;
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // in eye space, as GL stores it
};

// Uploaded as it stands, interleaved: drawTriangles points each attribute at its offsetof with a
// stride of sizeof(SVertex), 12 floats or 48 bytes, so a field added here also needs its attribute
// pointer there.
struct SVertex {
    float position[3];
    float normal[3];
    float texCoord[2];
    float colour[4];
};

// The whole GL 1.1 state, held once and reached through gl(); the shader reads none of it until
// setUniforms copies it at draw time.
struct SState {
    bool ready = false;
    // While false, drawTriangles, glClear, glDrawElements and glCopyTexImage2D skip their WebGL
    // work, but every state setter still records its value, so the next drawn frame starts from
    // the right state.
    bool drawing = true;  // false: the host does not want this frame
    bool texturesOff = false;
    SShaderProgram program;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;

    GLenum matrixMode = GL_MODELVIEW;
    // Each stack starts with an identity matrix and its back() is the matrix in effect.
    std::vector<SMatrix> modelview{matrixIdentity()};
    std::vector<SMatrix> projection{matrixIdentity()};

    bool lighting = false;
    bool normalize = false;
    bool texturing = false;
    bool fog = false;
    bool genS = false;
    bool genT = false;
    // Only GL_SPHERE_MAP on both coordinates changes anything (see setUniforms).
    GLint genModeS = GL_EYE_LINEAR;
    GLint genModeT = GL_EYE_LINEAR;
    GLint textureEnv = GL_MODULATE;
    SLight lights[kLights];
    float materialAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float materialDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float materialEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    GLint fogMode = GL_EXP;
    float fogDensity = 1.0f;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    float fogColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    GLuint boundTexture = 0;
    // The textures that glTexImage2D or glCopyTexImage2D gave an image; setUniforms textures a
    // draw only when the bound texture is in this set, so binding 0 or a texture with no image
    // draws untextured.
    std::set<GLuint> texturesWithImage;

    // The current vertex attributes, copied into each vertex as it is given or expanded.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    float texCoord[2] = {0.0f, 0.0f};

    bool vertexArray = false;
    bool normalArray = false;
    bool texCoordArray = false;
    const float *vertexPointer = nullptr;
    const float *normalPointer = nullptr;
    const float *texCoordPointer = nullptr;

    // glBegin .. glEnd: the primitive's vertices, then the batch of
    // triangles waiting to be drawn under the state that held at its start.
    GLenum primitive = 0;
    // glVertex3f outside glBegin/glEnd is ignored, and so is a glEnd with no glBegin before it.
    bool inside = false;
    std::vector<SVertex> primitiveVertices;
    // Also scratch space for glDrawElements, which flushes first so that it finds this empty.
    std::vector<SVertex> batch;
    std::vector<uint32_t> indices;
};

// Allocated on first use and never deleted, so any GL call, however late, still finds it.
SState &gl()
{
    static SState *state = new SState;
    return *state;
}

// Whether WebGL is there to call: before the context is made current (or
// without one) GL's calls do nothing, as GL's do without a context.
bool live()
{
    return gl().ready;
}

// Any matrix mode other than GL_PROJECTION, GL_TEXTURE included, edits the modelview stack.
SMatrix &current()
{
    SState &s = gl();
    return s.matrixMode == GL_PROJECTION ? s.projection.back() : s.modelview.back();
}

// Sends the whole state before every draw, because each batch is drawn under the state as it
// stands at the flush; lighting and fog uniforms are sent only while enabled, otherwise the
// shader's flags are off and their last values go unused.
void setUniforms(SState &s)
{
    const SShaderProgram &p = s.program;
    const SMatrix &modelview = s.modelview.back();
    emscripten_glUniformMatrix4fv(p.modelview, 1, GL_FALSE, modelview.m);
    emscripten_glUniformMatrix4fv(p.projection, 1, GL_FALSE, s.projection.back().m);
    float normalMatrix[9];
    matrixNormal(modelview, normalMatrix);
    emscripten_glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normalMatrix);
    emscripten_glUniform1i(p.lighting, s.lighting);
    emscripten_glUniform1i(p.normalize, s.normalize);
    // Only the sphere map is generated (the demo's one mode); other modes
    // keep the given coordinates.
    emscripten_glUniform1i(p.sphereMap,
                           s.genS && s.genT && s.genModeS == GL_SPHERE_MAP && s.genModeT == GL_SPHERE_MAP);
    // e.g. glEnable(GL_TEXTURE_2D) with texture 5 bound draws untextured until glTexImage2D has
    // run while 5 was bound.
    const bool textured = s.texturing && !s.texturesOff && s.texturesWithImage.count(s.boundTexture) > 0;
    emscripten_glUniform1i(p.texturing, textured);
    emscripten_glUniform1i(p.replace, s.textureEnv == GL_REPLACE);
    emscripten_glUniform1i(p.fog, s.fog);
    // GL's lighting terms that do not depend on the vertex are combined here: with the defaults,
    // the scene colour is 0 + 0.2 × 0.2 = 0.04 per channel, and its alpha is the material's
    // diffuse alpha.
    if (s.lighting) {
        float scene[4];
        for (int i = 0; i < 3; ++i)
            scene[i] = s.materialEmission[i] + s.modelAmbient[i] * s.materialAmbient[i];
        scene[3] = s.materialDiffuse[3];
        emscripten_glUniform4fv(p.sceneColour, 1, scene);
        float on[kLights];
        float positions[kLights * 4];
        float ambient[kLights * 3];
        float diffuse[kLights * 3];
        // Per-light products: light 0's default white diffuse times the default material diffuse
        // of 0.8 gives 0.8; a disabled light still sends its values, with on[l] at 0.
        for (int l = 0; l < kLights; ++l) {
            const SLight &light = s.lights[l];
            on[l] = light.enabled ? 1.0f : 0.0f;
            std::memcpy(positions + l * 4, light.position, sizeof light.position);
            for (int i = 0; i < 3; ++i) {
                ambient[l * 3 + i] = light.ambient[i] * s.materialAmbient[i];
                diffuse[l * 3 + i] = light.diffuse[i] * s.materialDiffuse[i];
            }
        }
        emscripten_glUniform1fv(p.lightOn, kLights, on);
        emscripten_glUniform4fv(p.lightPosition, kLights, positions);
        emscripten_glUniform3fv(p.lightAmbient, kLights, ambient);
        emscripten_glUniform3fv(p.lightDiffuse, kLights, diffuse);
    }
    if (s.fog) {
        // GL_LINEAR is 0, GL_EXP is 1, and any other mode, GL_EXP2 among them, is 2; fogParameters
        // packs start, end, density and an unused 0.
        const int mode = s.fogMode == GL_LINEAR ? 0 : s.fogMode == GL_EXP ? 1 : 2;
        emscripten_glUniform1i(p.fogMode, mode);
        emscripten_glUniform4f(p.fogParameters, s.fogStart, s.fogEnd, s.fogDensity, 0.0f);
        emscripten_glUniform4fv(p.fogColour, 1, s.fogColour);
    }
}

// Draws vertices as triangles (indices into them, or in order when none).
void drawTriangles(SState &s, const std::vector<SVertex> &vertices, const std::vector<uint32_t> *indices)
{
    // The caller's vertices are left as they are either way: flush still clears its batch even
    // when nothing was drawn.
    if (!s.ready || !s.drawing || vertices.empty())
        return;
    emscripten_glUseProgram(s.program.program);
    setUniforms(s);
    // The whole vertex array is uploaded again for each draw; the four attribute arrays were
    // enabled once in glLayerStart, and their pointers are set again after each bind.
    emscripten_glBindBuffer(0x8892 /* GL_ARRAY_BUFFER */, s.vertexBuffer);
    emscripten_glBufferData(0x8892, static_cast<GLsizei>(vertices.size() * sizeof(SVertex)), vertices.data(),
                            0x88E8 /* GL_DYNAMIC_DRAW */);
    const GLsizei stride = sizeof(SVertex);
    emscripten_glVertexAttribPointer(kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void *>(offsetof(SVertex, position)));
    emscripten_glVertexAttribPointer(kAttributeNormal, 3, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void *>(offsetof(SVertex, normal)));
    emscripten_glVertexAttribPointer(kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void *>(offsetof(SVertex, texCoord)));
    emscripten_glVertexAttribPointer(kAttributeColour, 4, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void *>(offsetof(SVertex, colour)));
    if (indices) {
        emscripten_glBindBuffer(0x8893 /* GL_ELEMENT_ARRAY_BUFFER */, s.indexBuffer);
        emscripten_glBufferData(0x8893, static_cast<GLsizei>(indices->size() * sizeof(uint32_t)),
                                indices->data(), 0x88E8);
        emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices->size()), GL_UNSIGNED_INT,
                                  nullptr);
    } else {
        // The batch is already a flat list of whole triangles, three vertices each.
        emscripten_glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }
}

// Draws the gathered immediate-mode triangles; every call that changes
// state (or draws otherwise) comes here first.
void flush()
{
    // Every state change comes here first, so that the triangles gathered so far take the state
    // they were given under, not the new one.
    SState &s = gl();
    if (s.batch.empty())
        return;
    drawTriangles(s, s.batch, nullptr);
    s.batch.clear();
}

// Takes the normal, texture coordinate and colour current at glVertex3f, so a glColor4f between
// two vertices colours only the later one.
SVertex currentVertex(const SState &s, float x, float y, float z)
{
    SVertex v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    std::memcpy(v.normal, s.normal, sizeof v.normal);
    std::memcpy(v.texCoord, s.texCoord, sizeof v.texCoord);
    std::memcpy(v.colour, s.colour, sizeof v.colour);
    return v;
}

// A finished primitive as triangles, onto the batch.
void addPrimitive(SState &s)
{
    // glBegin does not flush, so consecutive primitives under one state pile onto a single batch
    // and go out in one draw.
    const std::vector<SVertex> &v = s.primitiveVertices;
    const size_t n = v.size();
    switch (s.primitive) {
    case GL_TRIANGLES:
        // A trailing partial triangle is dropped: 7 vertices give two triangles, 6 vertices.
        s.batch.insert(s.batch.end(), v.begin(), v.begin() + static_cast<long>(n - n % 3));
        break;
    case GL_QUADS:
        // Quad q, q+1, q+2, q+3 becomes (q, q+1, q+2) and (q, q+2, q+3); an incomplete last quad
        // is dropped, so 4 vertices give 6.
        for (size_t q = 0; q + 3 < n; q += 4) {
            for (size_t k : {q, q + 1, q + 2, q, q + 2, q + 3})
                s.batch.push_back(v[k]);
        }
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t k = 2; k < n; ++k) {
            // Every second triangle swaps its first two vertices so that all face the same way: k
            // = 2 gives (0, 1, 2), k = 3 gives (2, 1, 3).
            const bool odd = k % 2 == 1;
            s.batch.push_back(v[odd ? k - 1 : k - 2]);
            s.batch.push_back(v[odd ? k - 2 : k - 1]);
            s.batch.push_back(v[k]);
        }
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        // Each triangle shares vertex 0: a five-vertex polygon gives (0, 1, 2), (0, 2, 3), (0, 3,
        // 4).
        for (size_t k = 2; k < n; ++k) {
            s.batch.push_back(v[0]);
            s.batch.push_back(v[k - 1]);
            s.batch.push_back(v[k]);
        }
        break;
    default:
        break;  // points and lines: the demo draws none
    }
}

// Lights and shader features are only recorded; depth test, blending and culling go straight to
// WebGL; any other capability is ignored.
void setCapability(GLenum cap, bool on)
{
    flush();
    SState &s = gl();
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) {
        s.lights[cap - GL_LIGHT0].enabled = on;
        return;
    }
    switch (cap) {
    case GL_LIGHTING:
        s.lighting = on;
        break;
    case GL_NORMALIZE:
        s.normalize = on;
        break;
    case GL_TEXTURE_2D:
        s.texturing = on;
        break;
    case GL_FOG:
        s.fog = on;
        break;
    case GL_TEXTURE_GEN_S:
        s.genS = on;
        break;
    case GL_TEXTURE_GEN_T:
        s.genT = on;
        break;
    case GL_DEPTH_TEST:
    case GL_BLEND:
    case GL_CULL_FACE:
        // These are not recorded: enabled before the context is live, they have no effect once it
        // is.
        if (!live())
            break;
        if (on)
            emscripten_glEnable(cap);
        else
            emscripten_glDisable(cap);
        break;
    default:
        break;
    }
}

// `from` must hold four floats.
void copyColour(float *to, const GLfloat *from)
{
    std::memcpy(to, from, 4 * sizeof(float));
}
}  // namespace

// Returns true at once after a success; a shader that fails to build leaves ready false, so a
// later call tries again from the start.
bool glLayerStart()
{
    SState &s = gl();
    if (s.ready)
        return true;
    if (!shaderBuild(s.program))
        return false;
    emscripten_glGenBuffers(1, &s.vertexBuffer);
    emscripten_glGenBuffers(1, &s.indexBuffer);
    for (GLuint a : {kAttributePosition, kAttributeNormal, kAttributeTexCoord, kAttributeColour})
        emscripten_glEnableVertexAttribArray(a);
    emscripten_glUseProgram(s.program.program);
    // The shader samples texture unit 0, the only unit the layer binds.
    emscripten_glUniform1i(s.program.sampler, 0);
    // GL 1.1's defaults where WebGL's differ.
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL 1.1 gives light 0 a white diffuse colour and the others black.
    s.lights[0].diffuse[0] = s.lights[0].diffuse[1] = s.lights[0].diffuse[2] = 1.0f;
    // Set last, so that live() stays false until buffers, attributes and program are all in place.
    s.ready = true;
    return true;
}

// The batch gathered so far is drawn, or dropped, under the old setting before it changes.
void glLayerSetDrawing(bool drawing)
{
    flush();
    gl().drawing = drawing;
}

void glLayerSetTexturesOff(bool off)
{
    flush();
    gl().texturesOff = off;
}

void glLayerFinishFrame()
{
    flush();
}

// Rows come back packed at alignment 1, four bytes per pixel, bottom row first as glReadPixels
// returns them.
void glLayerReadFrame(int width, int height, unsigned char *rgba)
{
    flush();
    if (live())
        emscripten_glPixelStorei(0x0D05 /* GL_PACK_ALIGNMENT */, 1);
    emscripten_glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

extern "C" {
void glEnable(GLenum cap)
{
    setCapability(cap, true);
}

void glDisable(GLenum cap)
{
    setCapability(cap, false);
}

// WebGL has neither hint (its fog and perspective are the shader's own) nor
// flat shading; the demo asks for the nicest and for smooth, which is what it gets.
void glHint(GLenum, GLenum)
{
}

void glShadeModel(GLenum)
{
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    flush();
    if (live())
        emscripten_glClearColor(r, g, b, a);
}

void glClearDepth(GLclampd depth)
{
    flush();
    if (live())
        emscripten_glClearDepthf(static_cast<float>(depth));
}

// Not cleared while the host does not want the frame, so what is on the canvas stays.
void glClear(GLbitfield mask)
{
    flush();
    if (live() && gl().drawing)
        emscripten_glClear(mask);
}

void glDepthFunc(GLenum func)
{
    flush();
    if (live())
        emscripten_glDepthFunc(func);
}

void glBlendFunc(GLenum source, GLenum destination)
{
    flush();
    if (live())
        emscripten_glBlendFunc(source, destination);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    flush();
    if (live())
        emscripten_glViewport(x, y, width, height);
}

// Without a live context `values` is left untouched.
void glGetIntegerv(GLenum name, GLint *values)
{
    flush();
    if (live())
        emscripten_glGetIntegerv(name, values);
}

void glMatrixMode(GLenum mode)
{
    flush();
    gl().matrixMode = mode;
}

// Each matrix call flushes first because setUniforms reads the stacks only at draw time.
void glLoadIdentity(void)
{
    flush();
    current() = matrixIdentity();
}

void glPushMatrix(void)
{
    flush();
    SState &s = gl();
    std::vector<SMatrix> &stack = s.matrixMode == GL_PROJECTION ? s.projection : s.modelview;
    if (stack.size() < kStackDepth)
        stack.push_back(stack.back());
}

// Pops only the stack the current mode selects, as glPushMatrix pushes it.
void glPopMatrix(void)
{
    flush();
    SState &s = gl();
    std::vector<SMatrix> &stack = s.matrixMode == GL_PROJECTION ? s.projection : s.modelview;
    if (stack.size() > 1)
        stack.pop_back();
}

// Post-multiplies, as GL does: the newest transform applies to vertices first.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    flush();
    current() = matrixMultiply(current(), matrixRotation(angle, x, y, z));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    flush();
    current() = matrixMultiply(current(), matrixTranslation(x, y, z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    flush();
    current() = matrixMultiply(current(), matrixScale(x, y, z));
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far)
{
    flush();
    current() = matrixMultiply(current(), matrixOrtho(left, right, bottom, top, near, far));
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble near, GLdouble far)
{
    flush();
    current() = matrixMultiply(current(), matrixPerspective(fovy, aspect, near, far));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    flush();
    const double eye[3] = {eyeX, eyeY, eyeZ};
    const double center[3] = {centerX, centerY, centerZ};
    const double up[3] = {upX, upY, upZ};
    current() = matrixMultiply(current(), matrixLookAt(eye, center, up));
}

// Does not flush; a second glBegin before glEnd throws away the vertices gathered so far.
void glBegin(GLenum mode)
{
    SState &s = gl();
    s.primitive = mode;
    s.inside = true;
    s.primitiveVertices.clear();
}

void glEnd(void)
{
    SState &s = gl();
    if (!s.inside)
        return;
    s.inside = false;
    addPrimitive(s);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    SState &s = gl();
    if (s.inside)
        s.primitiveVertices.push_back(currentVertex(s, x, y, z));
}

// No flush is needed: the normal is copied into each vertex, not sent as a uniform.
void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    float *n = gl().normal;
    n[0] = x;
    n[1] = y;
    n[2] = z;
}

void glTexCoord2f(GLfloat s, GLfloat t)
{
    float *c = gl().texCoord;
    c[0] = s;
    c[1] = t;
}

// The colour goes with each vertex, inside glBegin or out, as in GL.
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    float *c = gl().colour;
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

void glEnableClientState(GLenum array)
{
    glLayerClientState(array, true);
}

void glDisableClientState(GLenum array)
{
    glLayerClientState(array, false);
}

// Size, type and stride are ignored; glDrawElements reads the array as packed floats.
void glVertexPointer(GLint, GLenum, GLsizei, const GLvoid *pointer)
{
    gl().vertexPointer = static_cast<const float *>(pointer);
}

void glNormalPointer(GLenum, GLsizei, const GLvoid *pointer)
{
    gl().normalPointer = static_cast<const float *>(pointer);
}

void glTexCoordPointer(GLint, GLenum, GLsizei, const GLvoid *pointer)
{
    gl().texCoordPointer = static_cast<const float *>(pointer);
}

// Tightly packed float arrays (3 position, 3 normal, 2 texture coordinates,
// as the demo's meshes hold them) and 32-bit indices, all kept whole.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices)
{
    flush();
    SState &s = gl();
    // Only indexed triangles from an enabled vertex array are drawn; any other mode, or nothing to
    // draw, returns quietly.
    if (mode != GL_TRIANGLES || count <= 0 || !s.vertexArray || !s.vertexPointer || !s.drawing)
        return;
    s.indices.resize(static_cast<size_t>(count));
    // Index types other than unsigned int and unsigned short are read as bytes.
    if (type == GL_UNSIGNED_INT) {
        std::memcpy(s.indices.data(), indices, s.indices.size() * sizeof(uint32_t));
    } else if (type == GL_UNSIGNED_SHORT) {
        const uint16_t *from = static_cast<const uint16_t *>(indices);
        std::copy(from, from + count, s.indices.begin());
    } else {
        const uint8_t *from = static_cast<const uint8_t *>(indices);
        std::copy(from, from + count, s.indices.begin());
    }
    // count > 0, so the maximum exists; indices {0, 2, 5} copy vertices 0 to 5, six in all.
    const uint32_t vertexCount = *std::max_element(s.indices.begin(), s.indices.end()) + 1;
    std::vector<SVertex> &vertices = s.batch;
    vertices.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        SVertex &v = vertices[i];
        std::memcpy(v.position, s.vertexPointer + i * 3, sizeof v.position);
        if (s.normalArray && s.normalPointer)
            std::memcpy(v.normal, s.normalPointer + i * 3, sizeof v.normal);
        else
            std::memcpy(v.normal, s.normal, sizeof v.normal);
        if (s.texCoordArray && s.texCoordPointer)
            std::memcpy(v.texCoord, s.texCoordPointer + i * 2, sizeof v.texCoord);
        else
            std::memcpy(v.texCoord, s.texCoord, sizeof v.texCoord);
        // A single colour for the whole mesh: the current one.
        std::memcpy(v.colour, s.colour, sizeof v.colour);
    }
    drawTriangles(s, vertices, &s.indices);
    // Emptied so that the next flush does not draw these vertices again.
    vertices.clear();
}

// A light outside the eight, or a parameter other than ambient, diffuse or position, is ignored.
void glLightfv(GLenum light, GLenum name, const GLfloat *values)
{
    flush();
    SState &s = gl();
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + kLights)
        return;
    SLight &l = s.lights[light - GL_LIGHT0];
    if (name == GL_AMBIENT)
        copyColour(l.ambient, values);
    else if (name == GL_DIFFUSE)
        copyColour(l.diffuse, values);
    else if (name == GL_POSITION)
        matrixApply(s.modelview.back(), values, l.position);  // kept in eye space, as GL does
}

// The face is ignored: front and back share one material.
void glMaterialfv(GLenum, GLenum name, const GLfloat *values)
{
    flush();
    SState &s = gl();
    if (name == GL_AMBIENT)
        copyColour(s.materialAmbient, values);
    else if (name == GL_DIFFUSE)
        copyColour(s.materialDiffuse, values);
    else if (name == GL_EMISSION)
        copyColour(s.materialEmission, values);
    // GL_SHININESS: with GL's default black specular colours it changes nothing.
}

// The mode arrives as a float and is cast back; glFogi and glFogfv come here for anything but the
// colour.
void glFogf(GLenum name, GLfloat value)
{
    flush();
    SState &s = gl();
    if (name == GL_FOG_DENSITY)
        s.fogDensity = value;
    else if (name == GL_FOG_START)
        s.fogStart = value;
    else if (name == GL_FOG_END)
        s.fogEnd = value;
    else if (name == GL_FOG_MODE)
        s.fogMode = static_cast<GLint>(value);
}

void glFogi(GLenum name, GLint value)
{
    glFogf(name, static_cast<float>(value));
}

void glFogfv(GLenum name, const GLfloat *values)
{
    flush();
    // The colour takes four floats; any other name uses only the first value.
    if (name == GL_FOG_COLOR)
        copyColour(gl().fogColour, values);
    else
        glFogf(name, values[0]);
}

void glGenTextures(GLsizei count, GLuint *names)
{
    flush();
    // Without a live context every name asked for is 0, and a negative count fills nothing.
    if (live())
        emscripten_glGenTextures(count, names);
    else
        std::fill(names, names + std::max(count, 0), 0u);
}

void glBindTexture(GLenum target, GLuint name)
{
    flush();
    // Recorded even without a context, for the test in setUniforms.
    gl().boundTexture = name;
    if (live())
        emscripten_glBindTexture(target, name);
}

void glTexParameteri(GLenum target, GLenum name, GLint value)
{
    flush();
    if (live())
        emscripten_glTexParameteri(target, name, value);
}

void glTexEnvi(GLenum, GLenum name, GLint value)
{
    flush();
    // Only the mode is kept: GL_REPLACE shows the texture as it is, any other mode is treated as
    // modulate.
    if (name == GL_TEXTURE_ENV_MODE)
        gl().textureEnv = value;
}

void glTexGeni(GLenum coord, GLenum name, GLint value)
{
    flush();
    if (name != GL_TEXTURE_GEN_MODE)
        return;
    // Only the mode is kept, per coordinate; S and T must both be the sphere map for it to be
    // generated.
    if (coord == GL_S)
        gl().genModeS = value;
    else if (coord == GL_T)
        gl().genModeT = value;
}

void glPixelStorei(GLenum name, GLint value)
{
    flush();
    emscripten_glPixelStorei(name, value);
}

// GL 1.1 takes a component count (3, 4) as the internal format; WebGL wants
// the format itself, and the texel values come out the same.
void glTexImage2D(GLenum target, GLint level, GLint, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid *pixels)
{
    flush();
    if (!live())
        return;
    // The format doubles as the internal format, so an RGB upload with GL 1.1's component count of
    // 3 becomes GL_RGB.
    emscripten_glTexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type,
                            pixels);
    gl().texturesWithImage.insert(gl().boundTexture);
}

void glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                      GLsizei height, GLint border)
{
    flush();
    if (!live())
        return;
    // While not drawing, the copy is skipped but the texture is still marked as having an image.
    if (gl().drawing)
        emscripten_glCopyTexImage2D(target, level, internalFormat, x, y, width, height, border);
    gl().texturesWithImage.insert(gl().boundTexture);
}
}  // extern "C"

// Flushes because the client array flags decide how glDrawElements fills its vertices; any array
// but vertex, normal and texture coordinate is ignored.
void glLayerClientState(GLenum array, bool on)
{
    flush();
    SState &s = gl();
    if (array == GL_VERTEX_ARRAY)
        s.vertexArray = on;
    else if (array == GL_NORMAL_ARRAY)
        s.normalArray = on;
    else if (array == GL_TEXTURE_COORD_ARRAY)
        s.texCoordArray = on;
}
