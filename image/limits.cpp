// The readers' size limit from the current GL context.
#include "image/limits.h"

#include "platform/platform.h"

int largestImageSide()
{
    // Left untouched when no context is current.
    GLint renderer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &renderer);
    return renderer > 0 && renderer < kMaxImageSide ? renderer : kMaxImageSide;
}
