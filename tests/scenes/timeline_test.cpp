// The whole timeline on the virtual clock: no GL error in any frame, the GL
// state each scene leaves behind, what the pictures of every phase must show,
// and the run ending by itself.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/assets.h"
#include "app/demo.h"
#include "app/timeline.h"
#include "platform/host.h"
#include "scenes/scenes.h"
#include "scenes/staging.h"
#include "scenes/timing.h"
#include "tests/support/frames.h"
#include "tests/support/message_boxes.h"
#include "timer/timer.h"

namespace {

const SRect kFull = {0, 0, kFrameWidth, kFrameHeight};

// The credits as drawn, and the moments they appear at.
#define FJOLBAR_CREDIT_RECT(texture, from, x, y) {x, y, x + kCreditSize, y + kCreditSize},
const SRect kCredits[] = {FJOLBAR_CREDITS(FJOLBAR_CREDIT_RECT)};
#undef FJOLBAR_CREDIT_RECT
#define FJOLBAR_CREDIT_FROM(texture, from, x, y) from,
const double kCreditFrom[] = {FJOLBAR_CREDITS(FJOLBAR_CREDIT_FROM)};
#undef FJOLBAR_CREDIT_FROM
const int kCreditCount = sizeof kCredits / sizeof kCredits[0];

// The intro's stages: the logo alone once faded in (from 7 s), then one per
// moment of the credits with those it adds, each 0.1 s clear of the moments
// around it.
struct SIntroStage {
    float from;
    float to;
    std::vector<int> added;
};
std::vector<SIntroStage> introStages()
{
    std::vector<SIntroStage> stages = {{7.0f, 0.0f, {}}};
    for (int c = 0; c < kCreditCount; ++c) {
        if (c == 0 || kCreditFrom[c] != kCreditFrom[c - 1]) {
            stages.back().to = static_cast<float>(kCreditFrom[c] - 0.1);
            stages.push_back({static_cast<float>(kCreditFrom[c] + 0.1), 0.0f, {}});
        }
        stages.back().added.push_back(c);
    }
    stages.back().to = static_cast<float>(kSpheresStart - 0.1);
    return stages;
}
const std::vector<SIntroStage> kIntroStages = introStages();

SRect rectOf(const SGreetingRect &g)
{
    return {g.x, g.y, g.x + g.w, g.y + g.h};
}

int differenceThreshold(const SKeptFrame &a, const SKeptFrame &b)
{
    const float dv = a.veil > b.veil ? a.veil - b.veil : b.veil - a.veil;
    return static_cast<int>(255.0f * dv) + 20;
}

float nearestFlashDistance(float t)
{
    float best = 1e9f;
    for (float p : g_timer.flashPoints) {
        const float d = t > p ? t - p : p - t;
        best = d < best ? d : best;
    }
    return best;
}

// The scenes in timeline order, as indices of the measures (those the checks
// name): scene i of the list is slot i + 1.
constexpr int sceneIndex(ETimelineSlot slot)
{
    return static_cast<int>(slot) - 1;
}
const int kIntro = sceneIndex(ETimelineSlot::Intro), kTunnel = sceneIndex(ETimelineSlot::Tunnel),
          kBarrels = sceneIndex(ETimelineSlot::Barrels), kRoom = sceneIndex(ETimelineSlot::Room),
          kScenes = kSceneCount;
// Frames this far from every flash count as calm: the veil barely tints them.
// Where a flash falls on every bar, the tails of all of them leave about 0.07
// between two.
const float kCalmVeil = 0.08f;
// Around the tunnel's vanishing point, while the camera looks straight down it.
const SRect kTunnelCentre = {kFrameWidth / 2 - 60, kFrameHeight / 2 - 60, kFrameWidth / 2 + 60,
                             kFrameHeight / 2 + 60};

// The corridor's cube that shows both its face toward the camera and its
// face toward the helix's axis widest, at a few moments of the corridor's
// clock (frames of the 20 frames a second run), worked out once from the
// helix and the camera's path: where the middles of the two faces land in
// the window, and the front face's smaller side on screen.
struct SShownCube {
    float L;
    float front[2];
    float inner[2];
    float frontPixels;
};
const SShownCube kShownCubes[] = {
    {2.15f, {731.5f, 93.4f}, {619.7f, 155.3f}, 179.0f},  {2.60f, {50.3f, 519.5f}, {151.6f, 450.4f}, 181.0f},
    {3.00f, {634.3f, 55.3f}, {557.5f, 130.4f}, 168.0f},  {4.20f, {752.8f, 545.1f}, {644.5f, 474.3f}, 184.0f},
    {5.40f, {762.1f, 534.8f}, {660.2f, 473.0f}, 164.0f}, {6.40f, {42.6f, 469.8f}, {167.6f, 430.4f}, 164.0f},
    {6.80f, {766.4f, 34.7f}, {665.1f, 137.1f}, 210.0f},  {7.60f, {44.6f, 79.3f}, {182.6f, 169.9f}, 248.0f},
};

struct SSceneMeasure {
    int frames = 0;
    double saturation = 0.0;  // sums over the frames
    double spread = 0.0;
    double clipped = 0.0;  // the worst frame's share
};

double meanOf(const SSceneMeasure &m, double SSceneMeasure::*sum)
{
    return m.frames ? m.*sum / m.frames : 0.0;
}

class CTimelineRun {
public:
    void onSwap(const unsigned char *rgba)
    {
        // The first swap presents the loading screen, before the clock runs.
        if (swaps++ == 0)
            return;
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            note("GL error 0x%x", static_cast<unsigned>(e));
        const float t = g_time;
        if (static_cast<double>(t) > kTimelineEnd)
            ++framesPastEnd;
        lastTime = t;
        checkStateLeftBehind(t);
        keepProbes(rgba, t);
        measureFinale(rgba, t);
        measureScenes(rgba, t);
        if (nearestFlashDistance(t) < 0.015f) {
            ++flashFrames;
            SKeptFrame f;
            f.rgba.assign(rgba, rgba + static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
            if (whiteShare(f, kFull, 250) < 0.999)
                note("flash frame not white");
        }
    }

    void note(const char *what, unsigned code = 0)
    {
        if (problems.size() < 20) {
            char line[96];
            std::snprintf(line, sizeof line, what, code);
            problems.push_back(std::string(line) + " at " + std::to_string(g_time));
        }
    }

    void checkStateLeftBehind(float t)
    {
        const bool inScene = t > 0.0f && static_cast<double>(t) < kTimelineEnd;
        if (!inScene)
            return;
        if (glIsEnabled(GL_TEXTURE_GEN_S) || glIsEnabled(GL_TEXTURE_GEN_T))
            note("texture generation left on");
        if (glIsEnabled(GL_BLEND))
            note("blending left on");
        if (glIsEnabled(GL_FOG))
            note("fog left on");
        if (!glIsEnabled(GL_DEPTH_TEST) || !glIsEnabled(GL_LIGHTING) || !glIsEnabled(GL_TEXTURE_2D))
            note("depth test, lighting or texturing left off");
        const bool inRoom = static_cast<double>(t) > kRoomStart;
        if (static_cast<bool>(glIsEnabled(GL_CULL_FACE)) != inRoom)
            note("face culling state before or in the finale");
        if (static_cast<double>(t) > kGreetingsStart) {
            GLint mode = 0;
            GLfloat end = 0.0f;
            glGetIntegerv(GL_FOG_MODE, &mode);
            glGetFloatv(GL_FOG_END, &end);
            if (mode != GL_LINEAR || end != kFogEnd)
                note("fog parameters not kept after the corridor");
        }
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        if (colour[0] != 1.0f || colour[1] != 1.0f || colour[2] != 1.0f)
            note("current colour not the flash's white");
    }

    void keepProbes(const unsigned char *rgba, float t)
    {
        const double td = t;
        if (td > kIntroStart && td < kSpheresStart) {
            if (!firstIntro.kept)
                keepLeastFlashed(firstIntro, rgba, t);
            for (size_t i = 0; i < kIntroStages.size(); ++i)
                if (t >= kIntroStages[i].from && t <= kIntroStages[i].to)
                    keepLeastFlashed(creditStages[i], rgba, t);
        }
        if (td > kBarrelsStart && td < kGreetingsStart) {
            const float L = g_barrelClock - g_frameDelta;
            if (L >= 2.0f && L <= 8.0f) {
                const float before = barrelFog.time;
                keepLeastFlashed(barrelFog, rgba, t);
                if (barrelFog.time != before) {
                    barrelFogL = L;
                    glGetFloatv(GL_FOG_COLOR, fogColour);
                    readTunnelOverlay();
                }
            }
            for (const SShownCube &cube : kShownCubes) {
                if (std::fabs(L - cube.L) > 0.01f)
                    continue;
                const float before = cubeFrame.veil;
                keepLeastFlashed(cubeFrame, rgba, t);
                if (cubeFrame.veil != before || !shownCube)
                    shownCube = &cube;
            }
            const float pulledBack[2][2] = {{10.0f, 12.0f}, {13.0f, 15.0f}};
            for (int i = 0; i < 2; ++i)
                if (L >= pulledBack[i][0] && L <= pulledBack[i][1])
                    keepLeastFlashed(barrelBars[i], rgba, t);
            if (td > 89.0) {
                // The latest one: the white-out is strongest at the end.
                barrelEnd.kept = false;
                keepLeastFlashed(barrelEnd, rgba, t);
            }
        }
        if (td > kGreetingsStart && td < kRoomStart) {
            const float gt = g_greetingsClock - g_frameDelta;
            const float windows[4][2] = {{0.3f, 1.9f}, {4.3f, 4.7f}, {7.3f, 7.7f}, {9.6f, 10.4f}};
            for (int i = 0; i < 4; ++i)
                if (gt >= windows[i][0] && gt <= windows[i][1]) {
                    const float before = greetings[i].veil;
                    keepLeastFlashed(greetings[i], rgba, t);
                    if (greetings[i].veil != before || greetingTimes[i] < 0.0f)
                        greetingTimes[i] = gt;
                }
        }
        if (td >= 125.0 && td <= 128.0) {
            const float before = glowFrame.veil;
            keepLeastFlashed(glowFrame, rgba, t);
            if (glowFrame.veil != before || glowTexture.empty())
                readGlowTexture();
        }
        if (td >= 143.0 && td <= 144.9)
            keepLeastFlashed(beforeFade, rgba, t);
        if (td >= 149.0 && td < kTimelineEnd)
            keepLeastFlashed(faded, rgba, t);
    }

    // Clipped white in every finale frame away from a flash and before the
    // fade, the worst of each branch.
    void measureFinale(const unsigned char *rgba, float t)
    {
        const double td = t;
        if (td <= kRoomStart || td >= kRoomFadeFrom || flashVeil(t) > 0.1f)
            return;
        const int branch = g_roomClock - g_frameDelta > kRoomGlowFrom ? 1 : 0;
        ++finaleFrames[branch];
        const double share = whiteShare(rgba, kFull, 250);
        if (share > finaleClipped[branch]) {
            finaleClipped[branch] = share;
            finaleClippedAt[branch] = t;
        }
    }

    // Colour, contrast and clipped white of every scene's calm frames, and
    // the change from frame to frame at the tunnel's vanishing point.
    void measureScenes(const unsigned char *rgba, float t)
    {
        const int scene = calmScene(t);
        if (scene >= 0) {
            SSceneMeasure &m = scenes[scene];
            ++m.frames;
            m.saturation += meanSaturation(rgba, kFull);
            m.spread += lumaSpread(rgba, kFull);
            m.clipped = std::max(m.clipped, whiteShare(rgba, kFull, 250));
        }
        const bool tunnelCentre = scene == kTunnel && static_cast<double>(t) < kTunnelSwingFrom;
        if (tunnelCentre && previousTunnelFrame) {
            tunnelChange += fineDetailChange(rgba, previous.data(), kTunnelCentre);
            ++tunnelPairs;
        }
        // In the swing the vanishing point sweeps across the centre.
        const bool swing = scene == kTunnel && !tunnelCentre;
        if (swing && previousSwingFrame) {
            swingChange += lumaChange(rgba, previous.data(), kTunnelCentre);
            ++swingPairs;
        }
        previousTunnelFrame = tunnelCentre;
        previousSwingFrame = swing;
        if (tunnelCentre || swing)
            previous.assign(rgba, rgba + static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    }

    // The scene of a frame away from flashes, fade-ins, white-outs and fades
    // to black, or -1.
    static int calmScene(float t)
    {
        if (flashVeil(t) > kCalmVeil)
            return -1;
        const double td = t;
        const double *starts = kSceneStarts;
        int scene = -1;
        for (int i = 0; i < kScenes; ++i)
            if (td > starts[i] && td < starts[i + 1])
                scene = i;
        if (scene == kIntro && td < kCreditQuennFrom)
            return -1;
        if (scene == kBarrels && g_barrelClock - g_frameDelta > kBarrelsWhiteOutFrom)
            return -1;
        if (scene == kRoom && td > kRoomFadeFrom)
            return -1;
        return scene;
    }

    void readGlowTexture()
    {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glowTexture.resize(kGlowTextureSize * kGlowTextureSize * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, g_texGlow);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, glowTexture.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }

    void readTunnelOverlay()
    {
        if (!tunnelOverlay.empty())
            return;
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, g_texTunnelOverlay);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tunnelOverlaySize[0]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tunnelOverlaySize[1]);
        tunnelOverlay.resize(static_cast<size_t>(tunnelOverlaySize[0]) * tunnelOverlaySize[1] * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, tunnelOverlay.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }

    int swaps = 0;
    int framesPastEnd = 0;
    int flashFrames = 0;
    float lastTime = 0.0f;
    std::vector<std::string> problems;
    SKeptFrame firstIntro;
    std::vector<SKeptFrame> creditStages = std::vector<SKeptFrame>(kIntroStages.size());
    SKeptFrame barrelFog;
    float barrelFogL = 0.0f;
    GLfloat fogColour[4] = {0, 0, 0, 0};
    std::vector<unsigned char> tunnelOverlay;  // RGB, its first row at the top of the screen
    GLint tunnelOverlaySize[2] = {0, 0};
    SKeptFrame cubeFrame;  // at one of kShownCubes
    const SShownCube *shownCube = nullptr;
    SKeptFrame barrelEnd;
    SKeptFrame barrelBars[2];
    SKeptFrame greetings[4];
    float greetingTimes[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    SKeptFrame glowFrame;
    std::vector<unsigned char> glowTexture;
    SKeptFrame beforeFade;
    SKeptFrame faded;
    SSceneMeasure scenes[kScenes];
    std::vector<unsigned char> previous;
    bool previousTunnelFrame = false;
    double tunnelChange = 0.0;
    int tunnelPairs = 0;
    bool previousSwingFrame = false;
    double swingChange = 0.0;
    int swingPairs = 0;
    int finaleFrames[2] = {0, 0};
    double finaleClipped[2] = {0.0, 0.0};
    float finaleClippedAt[2] = {0.0f, 0.0f};
};

CTimelineRun g_run;
int g_status = -1;

class Timeline : public ::testing::Test {
protected:
    // One whole run per process, shared by the checks below.
    static void SetUpTestSuite()
    {
        CMessageBoxRecorder boxes;
        g_status = hostRunHeadless({20, 1}, [](const unsigned char *rgba, int w, int h) {
            if (w == kFrameWidth && h == kFrameHeight)
                g_run.onSwap(rgba);
        });
        // The figures behind the checks, for the log.
        for (int i = 0; i < kScenes; ++i) {
            const SSceneMeasure &m = g_run.scenes[i];
            std::printf("%-10s %4d calm frames: saturation %.3f, luma spread %.3f, clipped at most %.4f\n",
                        timelineScene(i).name, m.frames, meanOf(m, &SSceneMeasure::saturation),
                        meanOf(m, &SSceneMeasure::spread) / 255.0, m.clipped);
        }
        std::printf("tunnel centre: fine detail changes %.2f a frame over %d pairs\n",
                    g_run.tunnelPairs ? g_run.tunnelChange / g_run.tunnelPairs : 0.0, g_run.tunnelPairs);
        std::printf("tunnel swing: the centre's luma changes %.2f a frame over %d pairs\n",
                    g_run.swingPairs ? g_run.swingChange / g_run.swingPairs : 0.0, g_run.swingPairs);
    }
};

TEST_F(Timeline, EndsByItselfWithCleanFrames)
{
    EXPECT_EQ(g_status, 0);
    EXPECT_GT(static_cast<double>(g_run.lastTime), kTimelineEnd);
    EXPECT_EQ(g_run.framesPastEnd, 1);
    for (const std::string &p : g_run.problems)
        ADD_FAILURE() << p;
}

TEST_F(Timeline, IntroFadesInThenShowsEachCredit)
{
    const SKeptFrame &first = g_run.firstIntro;
    ASSERT_TRUE(first.kept);
    EXPECT_LE(meanLuma(first, kFull), 255.0 * first.veil + 6.0) << "first intro frame at " << first.time;
    const SKeptFrame &logo = g_run.creditStages[0];
    ASSERT_TRUE(logo.kept);
    EXPECT_GT(meanLuma(logo, kFull), 255.0 * logo.veil + 25.0) << "logo at " << logo.time;

    // Each stage adds its credits; the rest of the picture stays.
    std::vector<SRect> allCredits(kCredits, kCredits + kCreditCount);
    const int last = static_cast<int>(kIntroStages.size()) - 1;
    for (int stage = 1; stage <= last; ++stage) {
        const SKeptFrame &before = g_run.creditStages[stage - 1];
        const SKeptFrame &after = g_run.creditStages[stage];
        ASSERT_TRUE(after.kept) << stage;
        const int threshold = differenceThreshold(before, after);
        for (int credit : kIntroStages[stage].added)
            EXPECT_GT(changedShare(before, after, shrink(kCredits[credit], 4), threshold), 0.05)
                << "credit " << credit + 1 << " at " << after.time;
        EXPECT_LT(changedShareOutside(before, after, allCredits, threshold), 0.01)
            << "outside the credits at " << after.time;
    }
    // Once shown, a credit stays to the end of the scene.
    const int threshold = differenceThreshold(logo, g_run.creditStages[last]);
    for (int credit = 0; credit < kCreditCount; ++credit)
        EXPECT_GT(changedShare(logo, g_run.creditStages[last], shrink(kCredits[credit], 4), threshold), 0.05)
            << "credit " << credit + 1 << " at the end of the intro";
}

// The corridor is its fog under the translucent overlay: wherever no cube
// stands near enough to show through the fog, the picture is the fog colour
// with the overlay laid over it at the scene's alpha (and the flash's veil
// over both). Then it whites out.
TEST_F(Timeline, CorridorIsFogUnderItsOverlayThenWhite)
{
    const SKeptFrame &fog = g_run.barrelFog;
    ASSERT_TRUE(fog.kept);
    const int tw = g_run.tunnelOverlaySize[0], th = g_run.tunnelOverlaySize[1];
    ASSERT_GT(tw * th, 0);
    const float alpha = barrelOverlayAlpha(g_run.barrelFogL);
    long matching = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            const int u = (2 * x + 1) * tw / (2 * kFrameWidth),
                      v = th - 1 - (2 * y + 1) * th / (2 * kFrameHeight);
            const unsigned char *texel = &g_run.tunnelOverlay[(static_cast<size_t>(v) * tw + u) * 3];
            const unsigned char *pixel = &fog.rgba[(static_cast<size_t>(y) * kFrameWidth + x) * 4];
            bool same = true;
            for (int c = 0; c < 3; ++c) {
                const float under = 255.0f * g_run.fogColour[c] * (1.0f - alpha) + texel[c] * alpha;
                const float expected = under * (1.0f - fog.veil) + 255.0f * fog.veil;
                same = same && std::fabs(pixel[c] - expected) <= 12.0f;
            }
            matching += same;
        }
    const double share = static_cast<double>(matching) / (kFrameWidth * kFrameHeight);
    EXPECT_GT(share, 0.4) << "at " << fog.time << ", overlay alpha " << alpha;
    std::printf("corridor: %.2f of the picture is fog under the overlay at alpha %.2f\n", share, alpha);

    const SKeptFrame &end = g_run.barrelEnd;
    ASSERT_TRUE(end.kept);
    EXPECT_GT(whiteShare(end, kFull, 250), 0.99) << "last corridor frame at " << end.time;
}

SRect around(const float *p, int radius)
{
    const int x = static_cast<int>(p[0]), y = static_cast<int>(p[1]);
    return SRect{x - radius, y - radius, x + radius + 1, y + radius + 1};
}

// The corridor's cubes read as solid blocks: on the cube whose face toward
// the helix's axis shows widest, that face and the one toward the camera
// differ clearly in brightness.
TEST_F(Timeline, CorridorCubeFacesDiffer)
{
    const SKeptFrame &f = g_run.cubeFrame;
    ASSERT_TRUE(f.kept && g_run.shownCube);
    const SShownCube &cube = *g_run.shownCube;
    const double frontLuma = meanLuma(f, around(cube.front, 2)),
                 innerLuma = meanLuma(f, around(cube.inner, 2));
    EXPECT_GT(std::fabs(frontLuma - innerLuma), 30.0)
        << "front " << frontLuma << " at " << cube.front[0] << "," << cube.front[1] << ", inner " << innerLuma
        << " at " << cube.inner[0] << "," << cube.inner[1] << ", L " << cube.L;
}

// The widest range of any channel over the disc of the given radius around
// (cx, cy).
int discRange(const SKeptFrame &f, float cx, float cy, float radius)
{
    const SRect box = around(std::array<float, 2>{cx, cy}.data(), static_cast<int>(radius) + 1);
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int y = std::max(0, box.y0); y < std::min(kFrameHeight, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(kFrameWidth, box.x1); ++x) {
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) > radius)
                continue;
            for (int c = 0; c < 3; ++c) {
                const int v = f.rgba[(static_cast<size_t>(y) * kFrameWidth + x) * 4 + c];
                low[c] = std::min(low[c], v);
                high[c] = std::max(high[c], v);
            }
        }
    return std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
}

// Nothing laid over the corridor draws lines across a cube's face (they made
// the cubes look transparent): the middle of that front face, a disc half its
// width across, is one colour; the panel's frame lies outside that disc. The
// disc may sit a few pixels off the projected middle: the fly-by camera moves
// the cube that far within a frame's time.
TEST_F(Timeline, CorridorCubeFacesAreSolid)
{
    const SKeptFrame &f = g_run.cubeFrame;
    ASSERT_TRUE(f.kept && g_run.shownCube);
    const SShownCube &cube = *g_run.shownCube;
    const float radius = cube.frontPixels / 4, slack = radius / 4;
    int range = 256;
    float at[2] = {0, 0};
    for (float dy = -slack; dy <= slack; dy += 2.0f)
        for (float dx = -slack; dx <= slack; dx += 2.0f) {
            const int r = discRange(f, cube.front[0] + dx, cube.front[1] + dy, radius);
            if (r < range) {
                range = r;
                at[0] = dx;
                at[1] = dy;
            }
        }
    EXPECT_LE(range, 16) << "over a disc of " << radius << " px near " << cube.front[0] << ","
                         << cube.front[1] << ", L " << cube.L;
    std::printf("corridor cube face: range %d over a disc of %.1f px, %.1f,%.1f off its projected middle\n",
                range, radius, at[0], at[1]);
}

// After the corridor's jump its letterbox bars are opaque: the cubes moving
// behind them never show through.
TEST_F(Timeline, CorridorBarsHideTheCubes)
{
    const SKeptFrame &a = g_run.barrelBars[0], &b = g_run.barrelBars[1];
    ASSERT_TRUE(a.kept && b.kept);
    const int threshold = differenceThreshold(a, b) - 16;
    for (const SRect &bar : {SRect{0, 2, kFrameWidth, 60}, SRect{0, 540, kFrameWidth, kFrameHeight - 2}})
        EXPECT_EQ(changedShare(a, b, bar, threshold), 0.0)
            << "rows " << bar.y0 << " to " << bar.y1 << " between " << a.time << " and " << b.time;
}

// After the jump the camcorder's wash turns the corridor from its green fog
// to violet-magenta: red and blue both clearly above green between the bars.
TEST_F(Timeline, CorridorAfterTheJumpReadsViolet)
{
    const SRect middle = {0, 80, kFrameWidth, kFrameHeight - 80};
    for (const SKeptFrame &f : g_run.barrelBars) {
        ASSERT_TRUE(f.kept);
        const double red = meanChannel(f, middle, 0), green = meanChannel(f, middle, 1),
                     blue = meanChannel(f, middle, 2);
        EXPECT_GT(red - green, 20.0) << "at " << f.time << ": " << red << ", " << green << ", " << blue;
        EXPECT_GT(blue - green, 20.0) << "at " << f.time << ": " << red << ", " << green << ", " << blue;
    }
}

TEST_F(Timeline, GreetingsInTheirRectangles)
{
    const SKeptFrame &background = g_run.greetings[0];
    ASSERT_TRUE(background.kept);
    for (int i = 1; i < 4; ++i) {
        const SKeptFrame &f = g_run.greetings[i];
        ASSERT_TRUE(f.kept) << i;
        const float gt = g_run.greetingTimes[i];
        const int threshold = differenceThreshold(background, f);
        std::vector<SRect> shown;
        for (int k = 0; k < 4; ++k) {
            const SGreetingRect g = greetingRect(k, gt);
            if (!g.shown)
                continue;
            const SRect r = rectOf(g);
            shown.push_back(shrink(r, -3));
            EXPECT_GT(changedShare(background, f, shrink(r, 4), threshold), 0.05)
                << "greeting " << k << " at scene time " << gt;
        }
        EXPECT_FALSE(shown.empty()) << gt;
        EXPECT_LT(changedShareOutside(background, f, shown, threshold), 0.01)
            << "outside the greetings at scene time " << gt;
    }
}

TEST_F(Timeline, FinaleGlowsThenFadesToBlack)
{
    ASSERT_TRUE(g_run.glowFrame.kept);
    ASSERT_FALSE(g_run.glowTexture.empty());
    // The copied corner holds the additive sphere over black.
    long lit = 0;
    for (size_t i = 0; i + 2 < g_run.glowTexture.size(); i += 3)
        lit += (g_run.glowTexture[i] + g_run.glowTexture[i + 1] + g_run.glowTexture[i + 2]) > 90;
    EXPECT_GT(lit, 200) << "glow texture at " << g_run.glowFrame.time;
    EXPECT_GT(meanLuma(g_run.glowFrame, kFull), 255.0 * g_run.glowFrame.veil + 15.0);

    const SKeptFrame &faded = g_run.faded;
    ASSERT_TRUE(faded.kept && g_run.beforeFade.kept);
    EXPECT_LE(meanLuma(faded, kFull), 255.0 * faded.veil + 4.0) << "at " << faded.time;
    EXPECT_GT(meanLuma(g_run.beforeFade, kFull), meanLuma(faded, kFull) + 15.0);
}

// The finale's additive sphere glows without burning the picture out: in
// either branch, away from flashes, little of a frame is clipped to white.
TEST_F(Timeline, FinaleKeepsClearOfClippedWhite)
{
    const char *branches[2] = {"opening", "glow"};
    for (int b = 0; b < 2; ++b) {
        EXPECT_GT(g_run.finaleFrames[b], 20) << branches[b];
        EXPECT_LE(g_run.finaleClipped[b], 0.08) << branches[b] << " branch at " << g_run.finaleClippedAt[b];
    }
}

// The finale belongs to the demo's palette: its calm frames are as colourful
// as the other scenes', not a brown box under a pale smear.
TEST_F(Timeline, FinaleIsAsColourfulAsTheRest)
{
    const SSceneMeasure &finale = g_run.scenes[kRoom];
    ASSERT_GT(finale.frames, 100);
    EXPECT_GE(meanOf(finale, &SSceneMeasure::saturation), 0.5);
}

// Down the tunnel nothing is finer than a pixel can hold, so the vanishing
// point does not sparkle as the texture scrolls.
TEST_F(Timeline, TunnelCentreDoesNotSparkle)
{
    ASSERT_GT(g_run.tunnelPairs, 100);
    EXPECT_LE(g_run.tunnelChange / g_run.tunnelPairs, 6.0);
}

// The tunnel's bands stay soft enough that the swing, which sweeps the
// vanishing point across the centre, does not strobe (an earlier tube of thin
// hard rings changed the centre's luma by 59 a frame here), yet its bands
// still stand apart: a flat wash would have a luma spread under 20.
TEST_F(Timeline, TunnelSwingDoesNotStrobeYetKeepsItsBands)
{
    ASSERT_GT(g_run.swingPairs, 100);
    EXPECT_LE(g_run.swingChange / g_run.swingPairs, 45.0);
    EXPECT_GE(meanOf(g_run.scenes[kTunnel], &SSceneMeasure::spread), 25.0);
}

// Light stays light without burning out: no calm frame of any scene is more
// than a little clipped to white.
TEST_F(Timeline, NoSceneClipsToWhite)
{
    for (int i = 0; i < kScenes; ++i) {
        EXPECT_GT(g_run.scenes[i].frames, 20) << timelineScene(i).name;
        EXPECT_LE(g_run.scenes[i].clipped, 0.08) << timelineScene(i).name;
    }
}

TEST_F(Timeline, FlashTimesTurnFramesWhite)
{
    // Frames within 0.015 s of a flash time are checked in the run itself.
    EXPECT_GT(g_run.flashFrames, 0);
}

}  // namespace
