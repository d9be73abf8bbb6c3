// Layout of blank.jpg, shared by the picture and by the meshes that look their
// colours up in it. The picture depends only on the distance from its centre:
// the disk of radius 0.5 is all that sphere mapping reads, and holds a glow
// that brightens toward its rim (the finale's sphere seen through it glows at
// its outline); the ring beyond, reached only along the diagonals, is a grey
// ramp from which the corridor's cubes take one tone per face.
#pragma once

#include <cmath>

// Glow: value at the centre and at the rim, in between a steep rise.
const float kBlankGlowCentre = 0.08f;
const float kBlankGlowRim = 0.8f;
const float kBlankGlowPower = 3.0f;
// Grey ramp for the cubes: tone 0 at the inner radius, 1 at the outer.
const float kBlankToneInner = 0.54f;
const float kBlankToneOuter = 0.69f;

// Glow value at distance rho (0 to 0.5) from the centre.
inline float blankGlowValue(float rho)
{
    return kBlankGlowCentre + (kBlankGlowRim - kBlankGlowCentre) * std::pow(rho / 0.5f, kBlankGlowPower);
}

// Where the glow has the given value.
inline float blankGlowRadius(float value)
{
    const float k = (value - kBlankGlowCentre) / (kBlankGlowRim - kBlankGlowCentre);
    return 0.5f * std::pow(k < 0 ? 0 : (k > 1 ? 1 : k), 1.0f / kBlankGlowPower);
}

// Where the grey ramp has the given tone (0 to 1).
inline float blankToneRadius(float tone)
{
    return kBlankToneInner + (kBlankToneOuter - kBlankToneInner) * tone;
}

// File texture coordinates (u, v) of the point at distance rho on the diagonal.
// The loader turns u into 1 - u, which stays on the same diagonal.
inline void blankUv(float rho, float &u, float &v)
{
    u = v = 0.5f + rho / std::sqrt(2.0f);
}
