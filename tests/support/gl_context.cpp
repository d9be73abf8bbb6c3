/*
 * Opens a hidden OpenGL window on SDL's offscreen video driver for drawing tests, reads back its
 * pixels, and provides a 2 x 2 test texture and the frame loop's projection. The constructor stops
 * at the first failed step, leaving the context null so ok() reports false, and the destructor
 * frees whatever was made.
 */
#include "tests/support/gl_context.h"

#include "platform/linux/layer.h"

CTestGLContext::CTestGLContext(int w, int h) : width(w), height(h), window(nullptr), context(nullptr)
{
    // The hint must be set before the video subsystem starts to take effect.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    layerSetGLAttributes();
    window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return;
    context = SDL_GL_CreateContext(static_cast<SDL_Window *>(window));
    if (context)
        glViewport(0, 0, w, h);
}

CTestGLContext::~CTestGLContext()
{
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window)
        SDL_DestroyWindow(static_cast<SDL_Window *>(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<unsigned char> CTestGLContext::readPixels() const
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void CTestGLContext::pixel(int x, int y, unsigned char rgba[4]) const
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

GLuint makeTestTexture(const unsigned char texels[12], GLint filter)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows of two RGB texels are 6 bytes, not a multiple of 4, hence the unpack alignment of 1
    // above.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return name;
}

void useFrameProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
