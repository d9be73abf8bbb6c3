// How large an image the readers take: one the renderer can hold as a single
// texture, so that nothing is decoded only to be refused by the upload.
#pragma once

// Never more per side, whatever the renderer takes: a few header bytes can
// claim any size, and nothing the demo shows comes near it.
const int kMaxImageSide = 8192;

// The renderer's GL_MAX_TEXTURE_SIZE, at most kMaxImageSide; kMaxImageSide
// when no GL context is current.
int largestImageSide();
