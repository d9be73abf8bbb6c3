// Demo clock over the performance counter; flash times and the flash overlay.
#include "timer/timer.h"

#include <cmath>
#include <fstream>
#include <locale>

#include "app/datafiles.h"
#include "app/messageboxes.h"
#include "draw/overlay.h"
#include "platform/platform.h"

// The flash times are loaded before the counter frequency is read, so a missing file shows its
// message while the clock fields are still zero.
CTimer::CTimer() : counter(0), frequency(0), secondsPerTick(0.0f), startTime(0.0f), flashCount(0)
{
    loadPoints();
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    frequency = value.QuadPart;
    // Seconds per tick is the reciprocal of the counter rate; at 10,000,000 ticks a second it is
    // 1e-7.
    secondsPerTick = static_cast<float>(1.0 / static_cast<double>(frequency));
}

CTimer::~CTimer()
{
}

double CTimer::now()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    counter = value.QuadPart;
    // The raw count is also kept in `counter`; the result is in seconds since the counter's own
    // origin, not since `start`.
    return static_cast<double>(counter) * static_cast<double>(secondsPerTick);
}

double CTimer::elapsed()
{
    // Before `start` is called, `startTime` is zero, so this equals `now`.
    return now() - static_cast<double>(startTime);
}

void CTimer::start()
{
    startTime = static_cast<float>(now());
}

bool CTimer::loadPoints()
{
    std::ifstream file(datafile::g_timer);
    // Without the file, `flashPoints` stays empty and `flashCount` zero, so `drawFlash` draws with
    // alpha 0.
    if (!file) {
        showMessageBox(nullptr, EMessageBox::NoFlashpoints);
        return false;
    }
    return readPoints(file);
}

bool CTimer::readPoints(std::istream &in)
{
    // The classic locale makes '.' the decimal point whatever the user's locale is.
    in.imbue(std::locale::classic());
    float point;
    // Reading stops quietly at the first token that is not a number, keeping the times read before
    // it.
    while (in >> point)
        flashPoints.push_back(point);
    flashCount = static_cast<int>(flashPoints.size());
    return true;
}

void CTimer::drawFlash()
{
    float alpha = 0.0f;
    if (flashCount > 0) {
        double sum = 0.0;
        for (int i = 0; i < flashCount; i++) {
            double t = elapsed();
            // The distance is in hundredths of a second, before or after the flash alike: elapsed
            // 12.345 against a flash at 12.30 gives 4.5, truncated to 4, adding 0.25.
            double d = (t - static_cast<double>(flashPoints[i])) * 100.0;
            // Truncated in floating point: a far-off time must not overflow an int.
            double m = std::fabs(std::trunc(d));
            // Closer than a hundredth of a second is full strength, not 1 / 0.
            sum += m == 0.0 ? 1.0 : 1.0 / m;
        }
        // Several near flash times add up, so alpha can exceed 1.
        alpha = static_cast<float>(sum);
    }
    drawTintQuad(1.0f, 1.0f, 1.0f, alpha);
}
