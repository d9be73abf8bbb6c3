// What the web layer asks of its GL emulation (platform/web/gl.cpp), beside
// the GL calls themselves.
#pragma once

#include "platform/web/gl.h"

// Builds the shader and buffers on the context just made current; false when
// WebGL refuses them.
bool glLayerStart();
// A frame the host does not want: its draws, clears and copies are skipped,
// its state changes kept (every frame of the demo starts with a full clear).
void glLayerSetDrawing(bool drawing);
// Textures off: every draw untextured, whatever the demo asks (the browser
// tests' control that a picture without its textures is told apart).
void glLayerSetTexturesOff(bool off);
// Draws what is still gathered, before the frame is shown or read.
void glLayerFinishFrame();
void glLayerClientState(GLenum array, bool on);
// The frame drawn so far, RGBA, bottom row first.
void glLayerReadFrame(int width, int height, unsigned char *rgba);
