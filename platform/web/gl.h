// The OpenGL 1.1 and GLU calls the demo makes, for the browser: declared here
// with GL's own names and values, built over WebGL in platform/web/gl.cpp.
#pragma once

#include <cstdint>

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
// GLdouble and GLclampd appear only in glClearDepth, glOrtho, gluPerspective and gluLookAt. WebGL
// shaders have no double type, so these values can reach the GPU only as floats.
typedef double GLdouble;
typedef double GLclampd;
typedef void GLvoid;

// clang-format off
#define GL_FALSE                          0
// GL_FALSE and GL_TRUE share their values with GL_ZERO and GL_ONE below. Which one is meant
// depends only on the call the number is passed to.
#define GL_TRUE                           1
// These are bits, not enums. glClear takes them OR-ed together, and GL_COLOR_BUFFER_BIT |
// GL_DEPTH_BUFFER_BIT is 0x4100.
#define GL_DEPTH_BUFFER_BIT               0x00000100
#define GL_COLOR_BUFFER_BIT               0x00004000
#define GL_TRIANGLES                      0x0004
#define GL_TRIANGLE_STRIP                 0x0005
#define GL_TRIANGLE_FAN                   0x0006
// WebGL draws only points, lines and triangles and has no primitive for GL_QUADS or GL_POLYGON.
// These must become triangles before drawing; a quad's four vertices make two.
#define GL_QUADS                          0x0007
#define GL_POLYGON                        0x0009
#define GL_LEQUAL                         0x0203
#define GL_LESS                           0x0201
#define GL_ZERO                           0
#define GL_ONE                            1
#define GL_SRC_ALPHA                      0x0302
#define GL_ONE_MINUS_SRC_ALPHA            0x0303
// These are the face argument of glMaterialfv.
#define GL_FRONT                          0x0404
#define GL_BACK                           0x0405
#define GL_FRONT_AND_BACK                 0x0408
#define GL_CULL_FACE                      0x0B44
// Of the capabilities here, only GL_CULL_FACE, GL_DEPTH_TEST and GL_BLEND are WebGL capabilities.
// GL_LIGHTING, GL_FOG, GL_NORMALIZE and texture generation are fixed-function state, matching the
// shader's uLighting, uFog, uNormalize and uSphereMap switches.
#define GL_LIGHTING                       0x0B50
#define GL_FOG                            0x0B60
// GL_FOG_DENSITY feeds the exponential fog modes, and GL_FOG_START and GL_FOG_END feed the linear
// one.
#define GL_FOG_DENSITY                    0x0B62
#define GL_FOG_START                      0x0B63
#define GL_FOG_END                        0x0B64
#define GL_FOG_MODE                       0x0B65
#define GL_FOG_COLOR                      0x0B66
#define GL_DEPTH_TEST                     0x0B71
#define GL_NORMALIZE                      0x0BA1
// With GL_VIEWPORT, glGetIntegerv writes four ints (x, y, width, height), so values needs room for
// four. GL_MAX_TEXTURE_SIZE writes one.
#define GL_VIEWPORT                       0x0BA2
#define GL_BLEND                          0x0BE2
// A hint pairs one of these targets with GL_DONT_CARE, GL_FASTEST or GL_NICEST, and it is only a
// request.
#define GL_PERSPECTIVE_CORRECTION_HINT    0x0C50
#define GL_FOG_HINT                       0x0C54
#define GL_TEXTURE_GEN_S                  0x0C60
#define GL_TEXTURE_GEN_T                  0x0C61
// Rows of uploaded pixels start at multiples of this value, which defaults to 4. An RGB row 5
// pixels wide is 15 bytes, so the next row starts at byte 16; with 1 it starts at byte 15.
#define GL_UNPACK_ALIGNMENT               0x0CF5
#define GL_MAX_TEXTURE_SIZE               0x0D33
#define GL_TEXTURE_2D                     0x0DE1
#define GL_DONT_CARE                      0x1100
#define GL_FASTEST                        0x1101
#define GL_NICEST                         0x1102
#define GL_AMBIENT                        0x1200
#define GL_DIFFUSE                        0x1201
#define GL_SPECULAR                       0x1202
#define GL_POSITION                       0x1203
#define GL_EMISSION                       0x1600
#define GL_SHININESS                      0x1601
#define GL_UNSIGNED_BYTE                  0x1401
#define GL_UNSIGNED_SHORT                 0x1403
#define GL_UNSIGNED_INT                   0x1405
#define GL_FLOAT                          0x1406
#define GL_MODELVIEW                      0x1700
#define GL_PROJECTION                     0x1701
#define GL_RGB                            0x1907
#define GL_RGBA                           0x1908
#define GL_LUMINANCE                      0x1909
#define GL_FLAT                           0x1D00
#define GL_SMOOTH                         0x1D01
#define GL_S                              0x2000
#define GL_T                              0x2001
#define GL_MODULATE                       0x2100
#define GL_DECAL                          0x2101
// GL_REPLACE is out of numeric order among the texture environment modes. The fragment shader has
// a replace path (the texel alone) and a multiply path (colour times texel).
#define GL_REPLACE                        0x1E01
#define GL_TEXTURE_ENV_MODE               0x2200
#define GL_TEXTURE_ENV                    0x2300
#define GL_EYE_LINEAR                     0x2400
#define GL_OBJECT_LINEAR                  0x2401
#define GL_SPHERE_MAP                     0x2402
#define GL_TEXTURE_GEN_MODE               0x2500
#define GL_NEAREST                        0x2600
#define GL_LINEAR                         0x2601
// These select GL's exponential fog, e to the minus density times distance, and its squared form;
// GL_LINEAR above is the third fog mode.
#define GL_EXP                            0x0800
#define GL_EXP2                           0x0801
#define GL_TEXTURE_MAG_FILTER             0x2800
#define GL_TEXTURE_MIN_FILTER             0x2801
#define GL_TEXTURE_WRAP_S                 0x2802
#define GL_TEXTURE_WRAP_T                 0x2803
#define GL_REPEAT                         0x2901
// GL_LIGHTi is GL_LIGHT0 + i, so GL_LIGHT1 is 0x4001; the shader keeps eight lights, i from 0 to
// 7.
#define GL_LIGHT0                         0x4000
#define GL_LIGHT1                         0x4001
#define GL_VERTEX_ARRAY                   0x8074
#define GL_NORMAL_ARRAY                   0x8075
#define GL_COLOR_ARRAY                    0x8076
#define GL_TEXTURE_COORD_ARRAY            0x8078
// clang-format on

#ifdef __cplusplus
extern "C" {
#endif
void glEnable(GLenum cap);
void glDisable(GLenum cap);
void glHint(GLenum target, GLenum mode);
void glShadeModel(GLenum mode);
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void glClearDepth(GLclampd depth);
void glClear(GLbitfield mask);
void glDepthFunc(GLenum func);
void glBlendFunc(GLenum source, GLenum destination);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glGetIntegerv(GLenum name, GLint *values);

void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
// Push and pop act on the stack of whichever matrix glMatrixMode last chose.
void glPushMatrix(void);
void glPopMatrix(void);
// The angle is in degrees about the axis (x, y, z). Each transform multiplies the current matrix
// on the right, so the call made last acts on vertices first.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far);
// fovy is the vertical angle in degrees and aspect is width over height; 640 by 480 gives 1.333.
// near must be above zero.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble near, GLdouble far);
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);

// glNormal3f, glTexCoord2f and glColor4f set current values that each later glVertex3f copies.
// They must therefore come before the vertex they belong to.
void glBegin(GLenum mode);
void glEnd(void);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glTexCoord2f(GLfloat s, GLfloat t);
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);

void glEnableClientState(GLenum array);
void glDisableClientState(GLenum array);
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid *pointer);
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
// count is the number of indices, not primitives. WebGL 1 takes GL_UNSIGNED_INT indices only with
// the OES_element_index_uint extension.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices);

// For GL_POSITION, a w of 0 makes the light a direction rather than a point, as the vertex
// shader's p.w test reads it.
void glLightfv(GLenum light, GLenum name, const GLfloat *values);
void glMaterialfv(GLenum face, GLenum name, const GLfloat *values);
void glFogf(GLenum name, GLfloat value);
void glFogi(GLenum name, GLint value);
void glFogfv(GLenum name, const GLfloat *values);

void glGenTextures(GLsizei count, GLuint *names);
void glBindTexture(GLenum target, GLuint name);
void glTexParameteri(GLenum target, GLenum name, GLint value);
void glTexEnvi(GLenum target, GLenum name, GLint value);
void glTexGeni(GLenum coord, GLenum name, GLint value);
void glPixelStorei(GLenum name, GLint value);
// WebGL accepts only a border of 0 and needs internalFormat to equal format.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid *pixels);
// This copies a width by height rectangle of the current framebuffer whose lower-left corner is
// (x, y), rows bottom first.
void glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                      GLsizei height, GLint border);
#ifdef __cplusplus
}
#endif
