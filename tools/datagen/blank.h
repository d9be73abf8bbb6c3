// Layout of blank.jpg, shared by the picture and by the meshes that look their
// colours up in it. The picture depends only on the distance from its centre:
// the disk of radius 0.5 is all that sphere mapping reads, and holds a glow
// that is brightest in the middle and fades out toward the rim, so that the
// finale's sphere seen through it is a soft orb whose outline melts into the
// dark (its hard, stepped edge in the small glow square would show otherwise);
// the ring beyond, reached only along the diagonals, is a grey ramp from which
// the corridor's cubes take one tone per face.
#pragma once

#include <cmath>

// Glow: value in the middle and at the rim of the disk.
const float kBlankGlowCentre = 0.85f;
const float kBlankGlowRim = 0.05f;
// Grey ramp for the cubes: tone 0 at the inner radius, 1 at the outer.
const float kBlankToneInner = 0.54f;
const float kBlankToneOuter = 0.69f;

// Glow value at distance rho (0 to 0.5) from the centre.
inline float blankGlowValue(float rho)
{
    const float x = rho / 0.5f, k = 1.0f - x * x;
    return kBlankGlowRim + (kBlankGlowCentre - kBlankGlowRim) * std::pow(k < 0 ? 0 : k, 1.5f);
}

// Where the glow has the given value.
inline float blankGlowRadius(float value)
{
    float k = (value - kBlankGlowRim) / (kBlankGlowCentre - kBlankGlowRim);
    k = k < 0 ? 0 : (k > 1 ? 1 : k);
    return 0.5f * std::sqrt(1.0f - std::pow(k, 1.0f / 1.5f));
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
