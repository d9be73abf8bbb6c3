// The message loop driven through the real platform layer, with the offscreen
// driver and the virtual clock: each case is its own process (see CMakeLists).
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/demo.h"
#include "app/timeline.h"
#include "platform/host.h"

namespace {
void pushKey(SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void pushQuit()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// What a window manager's close gives: the window's close, then SDL's quit.
void pushWindowClose()
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    pushQuit();
}

const SDL_Keycode kCloseWindow = 0;
const SDL_Keycode kWindowManagerClose = 1;

// An event pushed while the frame numbered `atSwap` is presented (swap 0 is
// the loading screen; 1, 2, ... the timeline's frames).
struct SPush {
    int atSwap;
    SDL_Keycode key;
};

struct SLoopCase {
    const char *name;
    std::vector<SPush> pushes;
    int swaps;  // presented in all
};

const SLoopCase kLoopCases[] = {
    // The pass that takes the key renders one frame, the next takes WM_QUIT and renders none.
    {"EscapeEndsAfterOneMoreFrame", {{10, SDLK_ESCAPE}}, 12},
    {"OtherKeysDoNotEndIt", {{5, SDLK_a}, {5, SDLK_SPACE}, {40, SDLK_ESCAPE}}, 42},
    {"ClosingTheWindowEndsItTheSameWay", {{20, kCloseWindow}}, 22},
    // Both close messages are queued; the second goes with the window.
    {"WindowManagersTwoEventCloseEndsItTheSameWay", {{20, kWindowManagerClose}}, 22},
    // Queued before the assets load: then one frame each for a, b and Escape.
    {"KeysQueuedDuringLoadingAreHandledOnePerFrame", {{0, SDLK_a}, {0, SDLK_b}, {0, SDLK_ESCAPE}}, 4},
};

class LoopWithEvents : public testing::TestWithParam<SLoopCase> {};
}  // namespace

TEST_P(LoopWithEvents, EndsAfterTheFramesItShould)
{
    const SLoopCase &c = GetParam();
    int swaps = 0;
    float lastPresented = -1.0f;
    int result = hostRunHeadless({60, 1}, [&](const unsigned char *, int, int) {
        for (const SPush &push : c.pushes) {
            if (push.atSwap != swaps)
                continue;
            if (push.key == kCloseWindow)
                pushQuit();
            else if (push.key == kWindowManagerClose)
                pushWindowClose();
            else
                pushKey(push.key);
        }
        lastPresented = g_time;
        swaps++;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(swaps, c.swaps);
    // Every frame rendered was presented: none was drawn once the window was
    // gone (the clock moves on each swap, so such a frame has a later time).
    EXPECT_EQ(g_time, lastPresented);
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopWithEvents, testing::ValuesIn(kLoopCases),
                         [](const testing::TestParamInfo<SLoopCase> &info) { return info.param.name; });

TEST(Loop, TimelineEndsByItself)
{
    int swaps = 0;
    float lastTime = 0.0f;
    int result = hostRunHeadless({4, 1}, [&](const unsigned char *, int, int) {
        lastTime = g_time;
        swaps++;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(g_done);
    // The first frame past the end is still presented, and is the last.
    EXPECT_GT(lastTime, kTimelineEnd);
    EXPECT_LT(lastTime, kTimelineEnd + 0.25 + 1e-3);
    EXPECT_EQ(swaps, 1 + 601);
}
