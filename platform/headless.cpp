// The one start-up of every program that runs the demo with no screen: the
// tests, the capture tool and the benchmarks. Built as its own object library
// (fjolbar_headless), so that the hook below is always linked in.
#include <utility>

#include "platform/host.h"
#include "platform/platform.h"

namespace {
// Before the demo's static objects: g_timer may show a message box while it
// is constructed, and nobody would be there to click it away. No sound unless
// the host asks for it, before the run.
struct SHeadlessDefaults {
    SHeadlessDefaults()
    {
        hostUseStderrMessageBoxes();
        hostSetSoundOutput(false);
    }
};
__attribute__((init_priority(101))) SHeadlessDefaults g_headlessDefaults;
}  // namespace

int hostRunHeadless(SFrameRate rate, HostSwapHook onSwap)
{
    hostUseOffscreenVideo(true);
    hostUseVirtualClock(rate);
    hostSetSwapHook(std::move(onSwap));
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    hostSetSwapHook(nullptr);
    return status;
}
