/*
 * Starts the demo's own WinMain offscreen, on a virtual clock at framesPerSecond and silent, with
 * onSwap seeing each frame.
 */
#include "demo_run.h"

#include "platform/host.h"
#include "platform/platform.h"

int runDemoVirtual(int framesPerSecond, DemoFrameCheck onSwap)
{
    hostUseOffscreenVideo(true);
    hostUseVirtualClock({framesPerSecond, 1});
    hostSetSoundOutput(false);
    hostSetSwapHook(onSwap);
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    hostSetSwapHook(nullptr);
    return result;
}
