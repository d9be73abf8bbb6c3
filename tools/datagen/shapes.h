// The demo's objects, each shaped for the scale, camera and field of view of
// the scene that shows it (sizes below are in file units, before that scale).
#pragma once

#include <vector>

#include "tools/datagen/obr.h"

// Spiky ball, tips at radius 180: inside distance 1 after the 0.005 scale.
SObrMesh makeSpikie();
// Smooth, lumpy geodesic sphere of radius about 24 (9.6 after 0.4): the camera at 5.5 sits inside.
SObrMesh makeGsphere();
// Bevelled cube of side 110 (3.3 after 0.03) for the helix of radius 7.
SObrMesh makeCube();
// Geodesic sphere of radius kHisphereRadius (7 after 0.12): the finale's
// deformation stretches it up to four times, and its waves stay smooth at this
// size. Its cells map onto the lattice cell of blank.jpg, so their edges glow.
SObrMesh makeHisphere();
// Barrel along +z from its lid at z 0 to its base at z 350 (35 after 0.1).
SObrMesh makeTonne();
// The room, facing inward: walls, the screen's panel, floor, ceiling.
std::vector<SObrMesh> makeRoom();
// Open tube about the z axis from behind the tunnel's camera to a far end
// that shows as a small dark hole.
SObrMesh makeTunnel();
// Flat subdivided picture grid in the xy plane, 4:3.
SObrMesh makeBildegrid();

const float kHisphereRadius = 58.0f;
const int kHisphereFrequency = 8;

// Room extents in file units, shared with the checks of the finale's cameras.
// +z is down; the floor is where the finale's barrels stand (z 80 + their 35, after 0.1).
const float kRoomHalfWidth = 1500.0f;
const float kRoomFloorZ = 1150.0f;
const float kRoomTile = 750.0f;  // one repeat of the wall picture
const float kRoomCeilingZ = kRoomFloorZ - 5 * kRoomTile;
// The screen's two by two tiles: columns from x = +w toward -x, rows from the top.
const int kRoomScreenColumn = 1;
const int kRoomScreenRow = 2;
