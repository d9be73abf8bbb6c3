// Every picture of the data set, as painted rasters with the file each is
// for; the demo's list (app/datafiles.h) says where it goes and in which format.
#pragma once

#include <vector>

#include "tools/datagen/raster.h"

struct SPicture {
    const char *path;  // the list's path, e.g. datafile::g_texTak
    CRaster image;     // at its stored size; TGAs keep its alpha
};

// Mesh textures: the room's, blank, tunnel, svarting.
std::vector<SPicture> makeTextures();
// The finale's room: tonne, tvegg, vegg, tak, gulv.
std::vector<SPicture> makeRoomTextures();
// Full-screen pictures and overlays: loading, logo, jente, the three overlays.
std::vector<SPicture> makeScreens();
// The five credits and the four greetings.
std::vector<SPicture> makeLabels();

// Where the greetings background holds what no greeting's name may cross
// (overlay pixels on an 800 x 600 screen, y up): the girl's profile, whole at
// the right, and the closing line in a band near the bottom, which the
// scene's last seconds show alone; and the row of its horizon.
struct SScreenRect {
    int x0, y0, x1, y1;
};
const SScreenRect kGreetingsHead = {604, 0, 792, 236};
const SScreenRect kGreetingsClosing = {70, 14, 560, 50};
const int kGreetingsHorizon = 130;

// Size full-screen pictures are painted at (the screen's 4:3) and stored at.
const int kScreenWidth = 1024, kScreenHeight = 768;
const int kStoredWidth = 1024, kStoredHeight = 512;
