// How the scenes are staged: the numbers they draw with that the data set's
// generator and the tests build on too. Each has the type the scene code
// uses it with, so its name in place of the literal leaves the arithmetic as
// it was.
#pragma once

#include "app/timeline.h"

// The demo's frame, in pixels: the window, the overlays and the captures.
const int kFrameWidth = 800;
const int kFrameHeight = 600;

// The intro's credits, each kCreditSize pixels square at its lower-left
// corner (overlay pixels), shown from a moment of the timeline on:
// X(texture, from, x, y). Credits of one moment share one overlay, in this order.
#define FJOLBAR_CREDITS(X)                              \
    X(g_texByQuenn, kCreditQuennFrom, 25, 490)          \
    X(g_texByTrosk, kCreditTroskFrom, 420, 440)         \
    X(g_texByPlimb, kCreditsPlimbVarrikFrom, 500, 4)    \
    X(g_texByVarrik, kCreditsPlimbVarrikFrom, 630, 430) \
    X(g_texByDorsel2, kCreditDorselFrom, 30, 7)
const int kCreditSize = 160;

// The greetings A to D, in drawing order: later ones lie over earlier ones.
#define FJOLBAR_GREETINGS(X) \
    X(g_texGreetBrimvale2) X(g_texGreetKestral9) X(g_texGreetOstinak) X(g_texGreetFjellbo)
const int kGreetingCount = 4;

// The corridor's helix: each cube turned kHelixTurn degrees about z from the
// one before, kHelixRadius out from the axis and kHelixStep further along it.
const int kHelixCubes = 200;
const float kHelixTurn = 31.4f;
const float kHelixRadius = 7.0f;
const float kHelixStep = 5.0f;
// Where the corridor's linear fog ends; the setting stays after the scene.
const float kFogEnd = 150.0f;

// The cameras' eyes: the spheres' and the tunnel's on the z axis, the
// finale's opening one looking at the sphere's centre.
const double kSpheresEyeZ = -5.5;
const double kTunnelEyeZ = 0.5;
const double kRoomOpeningEye[3] = {0.0, -50.0, -99.0};
const double kRoomOpeningAim[3] = {0.0, -39.0, 0.0};

// The finale's glow spread swings with the sine of this times the demo time.
const double kGlowPulse = 13.3;
