// The first scene: the logo fading in from black, then the credits one group
// after another.
#include "app/assets.h"
#include "app/demo.h"
#include "app/timeline.h"
#include "draw/overlay.h"
#include "scenes/scenes.h"
#include "scenes/timing.h"
#include "window/glwindow.h"

// Falls with frame time from the first intro frame on; never reset.
float g_introFadeAlpha = 1.0f;

namespace {

const int kCreditSize = 160;

struct SCredit {
    int x;
    int y;
    const GLuint *texture;
};

// Each group from its time on, in an overlay of its own.
struct SCreditGroup {
    double from;
    int count;
    SCredit credits[2];
};

const SCreditGroup kCreditGroups[] = {
    {kCreditQuennFrom, 1, {{25, 490, &g_texByQuenn}}},
    {kCreditTroskFrom, 1, {{420, 440, &g_texByTrosk}}},
    {kCreditsPlimbVarrikFrom, 2, {{500, 4, &g_texByPlimb}, {630, 430, &g_texByVarrik}}},
    {kCreditDorselFrom, 1, {{30, 7, &g_texByDorsel2}}},
};

}  // namespace

void sceneIntro()
{
    const int w = g_window->width;
    const int h = g_window->height;

    // Untinted: the colour current here is the white the flash left behind.
    beginOverlay(w, h);
    drawImageQuad(0, 0, w, h, g_texLogo);
    endOverlay();

    for (const SCreditGroup &group : kCreditGroups) {
        if (!creditShown(g_time, group.from))
            continue;
        beginOverlay(w, h);
        for (int i = 0; i < group.count; ++i) {
            const SCredit &c = group.credits[i];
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
