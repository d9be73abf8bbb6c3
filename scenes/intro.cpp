// The first scene: the logo fading in from black, then the credits one group
// after another.
#include "app/assets.h"
#include "app/demo.h"
#include "app/timeline.h"
#include "draw/overlay.h"
#include "scenes/scenes.h"
#include "scenes/staging.h"
#include "scenes/timing.h"
#include "window/glwindow.h"

// Falls with frame time from the first intro frame on; never reset.
float g_introFadeAlpha = 1.0f;

namespace {

struct SCredit {
    const GLuint *texture;
    double from;
    int x;
    int y;
};

#define FJOLBAR_CREDIT(texture, from, x, y) {&texture, from, x, y},
const SCredit kCredits[] = {FJOLBAR_CREDITS(FJOLBAR_CREDIT)};
#undef FJOLBAR_CREDIT
const int kCreditCount = sizeof kCredits / sizeof kCredits[0];

}  // namespace

void sceneIntro()
{
    const int w = g_window->width;
    const int h = g_window->height;

    // Untinted: the colour current here is the white the flash left behind.
    beginOverlay(w, h);
    drawImageQuad(0, 0, w, h, g_texLogo);
    endOverlay();

    // Each group of credits of one moment from that moment on, in an overlay of its own.
    for (int first = 0, end = 0; first < kCreditCount; first = end) {
        for (end = first + 1; end < kCreditCount && kCredits[end].from == kCredits[first].from;)
            ++end;
        if (!creditShown(g_time, kCredits[first].from))
            continue;
        beginOverlay(w, h);
        for (int i = first; i < end; ++i) {
            const SCredit &c = kCredits[i];
            drawBlendedImageQuad(c.x, c.y, kCreditSize, kCreditSize, *c.texture);
        }
        endOverlay();
    }

    // Drawn before the first decrease, so the first frame is fully black.
    if (g_introFadeAlpha > 0.0f) {
        drawTintQuad(0.0f, 0.0f, 0.0f, g_introFadeAlpha);
        g_introFadeAlpha = static_cast<float>(g_introFadeAlpha - g_frameDelta * 0.15);
    }
}
