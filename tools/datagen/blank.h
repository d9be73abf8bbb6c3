// Layout of blank.jpg, shared by the picture and by the meshes that look their
// colours up in it. The picture depends only on the distance rho from its
// centre. The disk of radius 0.5 is all that sphere mapping reads: the
// finale's glow, from a white-hot core through gold and orange to a red rim
// that grows dim, so that the sphere seen through it burns with a smooth
// fall of colour and its outline melts into the dark. The ring beyond, reached only along the
// diagonals, holds the corridor cubes' colours, one band each; the other
// three corners, off the diagonal the meshes read, hold the cubes' panels.
#pragma once

#include <cmath>

// The glow's rings: rho from 0 to kBlankDiskRadius.
const float kBlankDiskRadius = 0.5f;

// The cubes' colours, in bands from kBlankPaletteInner outward.
enum class EBlankColour { CubeFront, CubeSide, CubeInner, CubeTop, CubeBevel, Count };
const float kBlankPaletteInner = 0.56f;
const float kBlankPaletteBand = 0.026f;

// Middle of a colour's band.
inline float blankColourRadius(EBlankColour colour)
{
    return kBlankPaletteInner + (static_cast<float>(colour) + 0.5f) * kBlankPaletteBand;
}

// File texture coordinates (u, v) of the point at distance rho on the diagonal.
// The loader turns u into 1 - u, which lies at the same distance.
inline void blankUv(float rho, float &u, float &v)
{
    u = v = 0.5f + rho / std::sqrt(2.0f);
}

// The cubes' panels: squares of kBlankPanelTexels texels in three of the
// picture's corners, outside the disk and off the palette's diagonal, each
// the texture of one kind of face (front, the face toward the helix's axis,
// top and bottom). The corner the demo samples at texture coordinates (1, 0)
// holds the front's.
enum class EBlankPanel { Front, Inner, Top, Count };
const int kBlankSize = 512, kBlankPanelTexels = 64;

// Top-left texel of a panel in the picture (rows from the top).
inline void blankPanelOrigin(EBlankPanel panel, int &x, int &y)
{
    const int far = kBlankSize - kBlankPanelTexels;
    x = panel == EBlankPanel::Inner ? 0 : far;
    y = panel == EBlankPanel::Top ? far : 0;
}

// File texture coordinates of the point (a, b) of a panel, both from 0 to 1:
// texel centres only, so the filter never reaches past the panel.
inline void blankPanelUv(EBlankPanel panel, float a, float b, float &u, float &v)
{
    const float span = kBlankPanelTexels - 1.0f;
    int x0, y0;
    blankPanelOrigin(panel, x0, y0);
    u = 1.0f - (x0 + 0.5f + span * a) / kBlankSize;
    v = (y0 + 0.5f + span * b) / kBlankSize;
}

// The finale sphere's lattice cell: a right triangle in the palette's corner,
// beside its diagonal, that the sphere's cells map onto corner to corner, so
// their edges light up as a lattice. Texels, from the picture's top left: the
// right angle and the ends of the two legs.
const float kBlankCellCorner[2] = {2.5f, 449.5f};
const float kBlankCellLeg = 44.0f;

// File texture coordinates of the point of the cell with weights wb and wc
// of the corners at the ends of its legs (down and right in the picture).
inline void blankCellUv(float wb, float wc, float &u, float &v)
{
    const float x = kBlankCellCorner[0] + kBlankCellLeg * wc, y = kBlankCellCorner[1] + kBlankCellLeg * wb;
    u = 1.0f - x / kBlankSize;
    v = y / kBlankSize;
}
