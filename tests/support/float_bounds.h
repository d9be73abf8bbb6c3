// The float a demo time becomes, and its neighbours on either side: the
// scenes compare float clocks against double bounds, so tests probe each
// bound at these three.
#pragma once

#include <cmath>
#include <limits>

inline float nearest(double t)
{
    return static_cast<float>(t);
}

inline float above(double t)
{
    return std::nextafter(nearest(t), std::numeric_limits<float>::infinity());
}

inline float below(double t)
{
    return std::nextafter(nearest(t), -std::numeric_limits<float>::infinity());
}
